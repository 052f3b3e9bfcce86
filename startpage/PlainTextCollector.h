#pragma once
// Collects the plain text of a channel's markup: adjacent texts joined by one
// blank, a line break starting a new line without a blank after it.

#include <string>
#include <string_view>

class PlainTextCollector {
public:
    void LineBreak();
    void Text(std::u16string_view text);
    // The stand-in for the link to the item's own page.
    void Ellipsis();
    const std::u16string& Result() const { return out_; }

private:
    std::u16string out_;
    bool separatorPending_ = false;
};
