#pragma once
// Collects the text of a channel element (a title or description) as the
// XML reader gives it: texts joined by one blank, "br" elements as line
// breaks. Documents are read with entities and white space left alone; the
// white space of texts is collapsed and their XML references decoded here in
// one pass with their UTF-8; CDATA sections are taken as they are.

#include "startpage/PlainTextCollector.h"

#include "core/CStringW.h"

#include <tinyxml2.h>

class RssTextVisitor : public tinyxml2::XMLVisitor {
public:
    bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* first) override;
    bool Visit(const tinyxml2::XMLText& text) override;
    // The text collected; the visitor starts again empty.
    CStringW TakeResult();

    // The element's first text, references decoded; empty when it has none.
    static CStringW ElementText(const tinyxml2::XMLElement& element);
    // An attribute's value, references decoded; false when it is missing.
    static bool AttributeText(const tinyxml2::XMLElement& element, const char* name, CStringW& out);

private:
    PlainTextCollector collector_;
};
