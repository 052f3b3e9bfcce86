/*
 * Fills an item from an "item" element in one pass over its children, chosen by name; children of
 * other names are skipped.
 */
#include "startpage/Rss2Item.h"

#include "startpage/RssTextVisitor.h"

#include "core/Utf8.h"

#include <cstring>

namespace {

CStringW VisitedText(const tinyxml2::XMLElement& element) {
    RssTextVisitor visitor;
    element.Accept(&visitor);
    return visitor.TakeResult();
}

} // namespace

bool Rss2Item::Parse(const tinyxml2::XMLElement& element) {
    valid = false;
    if (std::strcmp(element.Name(), "item") != 0) return false;
    for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        const std::string_view name = child->Name();
        if (name == "title") {
            title = VisitedText(*child);
        } else if (name == "description") {
            description = VisitedText(*child);
        } else if (name == "link") {
            link = RssTextVisitor::ElementText(*child);
        } else if (name == "guid") {
            guid = RssTextVisitor::ElementText(*child);
        } else if (name == "pubDate") {
            // The date is converted to UTF-8 because ParseRssDate reads bytes; it resets every
            // date field, so a later pubDate replaces an earlier one.
            pubDate.ParseRssDate(TextToUtf8(RssTextVisitor::ElementText(*child)).c_str());
        } else if (name == "category") {
            categories.push_back(RssTextVisitor::ElementText(*child));
        } else if (name == "enclosure") {
            Rss2Enclosure enclosure;
            // An enclosure whose Parse fails is still appended with valid false, so users check
            // IsValid.
            enclosure.Parse(*child);
            enclosures.push_back(enclosure);
        }
    }
    valid = true;
    return true;
}

bool Rss2Item::HasCategory(const CStringW& category) const {
    for (const CStringW& c : categories)
        if (c.Units() == category.Units()) return true;
    return false;
}
