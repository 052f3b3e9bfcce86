/*
 * Fills a channel from a "channel" element in one pass over its children: title and description go
 * through the text visitor, link and language are read as element text, and each "item" is parsed
 * and appended.
 */
#include "startpage/Rss2Channel.h"

#include "startpage/RssTextVisitor.h"

#include <cstring>
#include <string_view>

bool Rss2Channel::Parse(const tinyxml2::XMLElement& element) {
    valid = false;
    if (std::strcmp(element.Name(), "channel") != 0) return false;
    for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        const std::string_view name = child->Name();
        if (name == "title" || name == "description") {
            RssTextVisitor visitor;
            child->Accept(&visitor);
            (name == "title" ? title : description) = visitor.TakeResult();
        } else if (name == "link") {
            link = RssTextVisitor::ElementText(*child);
        } else if (name == "language") {
            language = RssTextVisitor::ElementText(*child);
        } else if (name == "item") {
            Rss2Item item;
            item.Parse(*child);
            // Nothing is cleared first, so items add to any already held and a repeated child
            // replaces the earlier value.
            items.push_back(item);
        }
    }
    valid = true;
    return true;
}
