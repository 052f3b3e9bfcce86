/*
 * Reads an "enclosure" element that must have url, type and length attributes; a length that does
 * not parse becomes 0 and the enclosure is still valid.
 */
#include "startpage/Rss2Enclosure.h"

#include "startpage/RssTextVisitor.h"

#include <charconv>
#include <cstring>

bool Rss2Enclosure::Parse(const tinyxml2::XMLElement& element) {
    valid = false;
    if (std::strcmp(element.Name(), "enclosure") != 0) return false;
    const char* lengthText = element.Attribute("length");
    if (!RssTextVisitor::AttributeText(element, "url", url) || !RssTextVisitor::AttributeText(element, "type", type) ||
        !lengthText)
        return false;
    length = 0;
    const char* end = lengthText + std::strlen(lengthText);
    if (std::from_chars(lengthText, end, length).ec != std::errc()) length = 0;
    valid = true;
    return true;
}
