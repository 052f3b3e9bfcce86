/*
 * Parses an RSS 2.0 document: ParseBytes reads the bytes with white space preserved, then Parse
 * checks for an "rss" root with a version and hands its first "channel" to the channel parser.
 */
#include "startpage/Rss2File.h"

#include "startpage/RssTextVisitor.h"

#include <tinyxml2.h>

#include <cstring>

bool Rss2File::Parse(const tinyxml2::XMLDocument& document) {
    valid = false;
    // Every field is reset first, so a failed parse keeps nothing of an earlier document and the
    // channel's items do not accumulate.
    version = CStringW();
    xmlBase = CStringW();
    channel = Rss2Channel();
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    if (!root || std::strcmp(root->Name(), "rss") != 0) return false;
    if (!RssTextVisitor::AttributeText(*root, "version", version)) return false;
    RssTextVisitor::AttributeText(*root, "xml:base", xmlBase);
    const tinyxml2::XMLElement* channelElement = root->FirstChildElement("channel");
    if (!channelElement || !channel.Parse(*channelElement)) return false;
    valid = true;
    return true;
}

bool Rss2File::ReadDocument(std::string_view bytes, tinyxml2::XMLDocument& document) {
    return document.Parse(bytes.data(), bytes.size()) == tinyxml2::XML_SUCCESS;
}

bool Rss2File::ParseBytes(std::string_view bytes) {
    tinyxml2::XMLDocument document(false, tinyxml2::PRESERVE_WHITESPACE);
    if (!ReadDocument(bytes, document)) return false;
    return Parse(document);
}
