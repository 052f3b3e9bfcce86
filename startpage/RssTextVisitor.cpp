/*
 * Feeds tinyxml2 text nodes into a PlainTextCollector: the visitor turns each "br" element into a
 * line break and each text node into UTF-16 units, while the two static helpers read one element's
 * first text or one attribute without walking the tree. CDATA bytes are only converted from UTF-8;
 * other texts also get their white space collapsed and their references decoded.
 */
#include "startpage/RssTextVisitor.h"

#include "startpage/RssPlainText.h"

#include "core/Utf8.h"

#include <cstring>

namespace {

// Writes what a text node holds (see XmlTextToUnits; CDATA as it is).
void CollectNodeText(PlainTextCollector& collector, const tinyxml2::XMLText& text) {
    const char* value = text.Value();
    if (!value) return;
    const std::string_view bytes(value);
    const bool cdata = text.CData();
    // The byte count is passed as the room the writer needs, which is what Utf8ToUnits and
    // XmlTextToUnits both require of out.
    collector.TextFrom(bytes.size(), [bytes, cdata](char16_t* out) {
        return cdata ? Utf8ToUnits(out, bytes) : XmlTextToUnits(out, bytes);
    });
}

} // namespace

bool RssTextVisitor::VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute*) {
    if (std::strcmp(element.Name(), "br") == 0) collector_.LineBreak();
    return true;
}

bool RssTextVisitor::Visit(const tinyxml2::XMLText& text) {
    CollectNodeText(collector_, text);
    return true;
}

CStringW RssTextVisitor::TakeResult() {
    return collector_.TakeResult();
}

CStringW RssTextVisitor::ElementText(const tinyxml2::XMLElement& element) {
    const tinyxml2::XMLNode* child = element.FirstChild();
    // Only the first child counts: an element that begins with a child element or a comment gives
    // an empty text even when text follows it.
    const tinyxml2::XMLText* text = child ? child->ToText() : nullptr;
    if (!text) return CStringW();
    PlainTextCollector collector;
    CollectNodeText(collector, *text);
    return collector.TakeResult();
}

bool RssTextVisitor::AttributeText(const tinyxml2::XMLElement& element, const char* name, CStringW& out) {
    const char* value = element.Attribute(name);
    if (!value) return false;
    // Attribute values come as stored, so their references are decoded here before the UTF-16
    // conversion; their white space is not collapsed.
    out = Utf8ToText(DecodeXmlReferences(value));
    return true;
}
