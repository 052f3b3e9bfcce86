#include "startpage/RssTextVisitor.h"

#include "startpage/RssPlainText.h"

#include "core/Utf8.h"

#include <cstring>

namespace {

std::string NodeText(const tinyxml2::XMLText& text) {
    const char* value = text.Value();
    if (!value) return std::string();
    return text.CData() ? std::string(value) : DecodeXmlReferences(value);
}

} // namespace

bool RssTextVisitor::VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute*) {
    if (std::strcmp(element.Name(), "br") == 0) collector_.LineBreak();
    return true;
}

bool RssTextVisitor::Visit(const tinyxml2::XMLText& text) {
    collector_.Text(Utf8ToText(NodeText(text)).Units());
    return true;
}

CStringW RssTextVisitor::Result() const {
    CStringW out;
    out.SetText(collector_.Result().data(), static_cast<unsigned>(collector_.Result().size()));
    return out;
}

CStringW RssTextVisitor::ElementText(const tinyxml2::XMLElement& element) {
    const tinyxml2::XMLNode* child = element.FirstChild();
    const tinyxml2::XMLText* text = child ? child->ToText() : nullptr;
    return text ? Utf8ToText(NodeText(*text)) : CStringW();
}

bool RssTextVisitor::AttributeText(const tinyxml2::XMLElement& element, const char* name, CStringW& out) {
    const char* value = element.Attribute(name);
    if (!value) return false;
    out = Utf8ToText(DecodeXmlReferences(value));
    return true;
}
