#pragma once
// One entry of an ItemListBox: a first line that reacts like a link and an
// optional second line (a news entry's description). Styles are shared and
// not owned; an item without a style draws nothing and takes no room.

#include "startpage/TSharedStaticLine.h"

#include <string>

class ListBoxItem {
public:
    // Longest text kept; longer ones are cut, so a huge entry still lays out.
    static constexpr std::size_t kMaxTextLength = 4096;

    ListBoxItem(std::u16string_view text, const TSharedStaticLine* style, bool hasAction,
                std::u16string_view data, std::u16string_view tooltip);
    ListBoxItem(const ListBoxItem&) = delete;
    ListBoxItem& operator=(const ListBoxItem&) = delete;
    virtual ~ListBoxItem() = default;

    void SetSecondLine(std::u16string_view text, const TSharedStaticLine* style);

    // Lays the item out at the width and answers its height.
    int Measure(Canvas& canvas, int width);
    // The first line's width and height with the style's spacing.
    TextSize FirstLineSize() const;
    // Whether the point (relative to the entry's corner) is on the first line's text.
    bool TextContains(int x, int y) const;
    // Draws the item in the entry rectangle; the second line only on a full redraw.
    void Draw(Canvas& canvas, const PixelRect& entry, bool fullRedraw, int state, Colour colour) const;

    const std::u16string& Text() const { return text_; }
    const std::u16string& Tooltip() const { return tooltip_; }
    const std::u16string& Data() const { return data_; }
    bool HasAction() const { return hasAction_; }
    bool HasSecondLine() const { return hasSecondLine_; }
    const std::u16string& SecondText() const { return secondText_; }

private:
    std::u16string text_;
    const TSharedStaticLine* style_ = nullptr;
    int textWidth_ = 0;
    int textHeight_ = 0;
    std::u16string tooltip_;
    bool hasSecondLine_ = false;
    std::u16string secondText_;
    const TSharedStaticLine* secondStyle_ = nullptr;
    bool hasAction_ = false;
    std::u16string data_;
};

// The text as an entry shows it: control characters become blanks (line
// feeds too when single is set) and it is cut to ListBoxItem::kMaxTextLength.
std::u16string EntryText(std::u16string_view text, bool single);
