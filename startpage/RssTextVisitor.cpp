#include "startpage/RssTextVisitor.h"

#include "startpage/RssPlainText.h"

#include "core/Utf8.h"

#include <cstring>

namespace {

// tinyxml2 keeps a text as a span of its copy of the document and makes it a
// C string, normalising line ends in a pass of its own over the span, only
// when it is first asked for. A text that is not CDATA has its white space
// collapsed by XmlTextToUnits, for which CR LF, CR and LF are alike, so the
// span as it stands gives the same result: it is read without that pass.
// The span is not part of tinyxml2's interface; the names below, checked by
// the compiler, reach it (an explicit instantiation may name them).
static_assert(TIXML2_MAJOR_VERSION == 9, "the text span is read as tinyxml2 9 keeps it");

template <typename Tag, typename Tag::Type member>
struct Reach {
    friend typename Tag::Type Get(Tag) { return member; }
};
struct NodeValue {
    using Type = tinyxml2::StrPair tinyxml2::XMLNode::*;
    friend Type Get(NodeValue);
};
struct SpanFlags {
    using Type = int tinyxml2::StrPair::*;
    friend Type Get(SpanFlags);
};
struct SpanStart {
    using Type = char* tinyxml2::StrPair::*;
    friend Type Get(SpanStart);
};
struct SpanEnd {
    using Type = char* tinyxml2::StrPair::*;
    friend Type Get(SpanEnd);
};
template struct Reach<NodeValue, &tinyxml2::XMLNode::_value>;
template struct Reach<SpanFlags, &tinyxml2::StrPair::_flags>;
template struct Reach<SpanStart, &tinyxml2::StrPair::_start>;
template struct Reach<SpanEnd, &tinyxml2::StrPair::_end>;

// The text's bytes: the span when it is no CDATA and tinyxml2 has not yet
// made it a C string and would do no more than normalise its line ends, else
// the C string.
std::string_view TextBytes(const tinyxml2::XMLText& text) {
    // Its own value 0x100 (the span is still to be made a C string) and the
    // line end normalisation of a text read with entities left alone.
    constexpr int kUnflushedText = 0x100 | tinyxml2::StrPair::TEXT_ELEMENT_LEAVE_ENTITIES;
    const tinyxml2::StrPair& span = text.*Get(NodeValue());
    if (!text.CData() && span.*Get(SpanFlags()) == kUnflushedText && span.*Get(SpanStart()) && span.*Get(SpanEnd()))
        return std::string_view(span.*Get(SpanStart()), size_t(span.*Get(SpanEnd()) - span.*Get(SpanStart())));
    const char* value = text.Value();
    return value ? std::string_view(value) : std::string_view();
}

// Writes what a text node holds (see XmlTextToUnits; CDATA as it is).
void CollectNodeText(PlainTextCollector& collector, const tinyxml2::XMLText& text) {
    const bool cdata = text.CData();
    const std::string_view bytes = TextBytes(text);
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
    const tinyxml2::XMLText* text = child ? child->ToText() : nullptr;
    if (!text) return CStringW();
    PlainTextCollector collector;
    CollectNodeText(collector, *text);
    return collector.TakeResult();
}

bool RssTextVisitor::AttributeText(const tinyxml2::XMLElement& element, const char* name, CStringW& out) {
    const char* value = element.Attribute(name);
    if (!value) return false;
    out = Utf8ToText(DecodeXmlReferences(value));
    return true;
}
