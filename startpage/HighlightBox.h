#pragma once
// The "Highlights" box: one link per item of the highlights channel.

#include "startpage/InfoBox.h"

class HighlightBox : public InfoBox {
public:
    HighlightBox(Canvas& measure, StartPageHost& host, const StartPageStyles& styles);
    void AddHighlight(const std::u16string& text, const std::u16string& link);

private:
    OpenUrlAction action_;
};
