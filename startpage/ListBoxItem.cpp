/*
 * Holds an entry's texts, cleaned by EntryText, and lays them out with their shared styles.
 * Measure caches the first line's size, and FirstLineSize, TextContains and Draw reuse that cache,
 * so their answers follow the last Measure. The height is the first line plus its spacing, plus
 * the second line and its spacing when both that line and its style are set.
 */
#include "startpage/ListBoxItem.h"
#include <algorithm>

std::u16string EntryText(std::u16string_view text, bool single) {
    std::u16string out(text.substr(0, ListBoxItem::kMaxTextLength));
    // Do not leave half a surrogate pair at the cut.
    if (text.size() > out.size() && !out.empty() && out.back() >= 0xD800 && out.back() < 0xDC00)
        out.pop_back();
    for (char16_t& c : out) {
        // Line feeds survive only in multi-line texts, which are the tooltip and the second line.
        // Tab, carriage return and DEL become blanks, so "a\tb" gives "a b".
        if (c == u'\n' && !single) continue;
        if (c < 0x20 || c == 0x7F) c = u' ';
    }
    return out;
}

ListBoxItem::ListBoxItem(std::u16string_view text, const TSharedStaticLine* style, bool hasAction,
                         std::u16string_view data, std::u16string_view tooltip)
    : text_(EntryText(text, true)), style_(style), tooltip_(EntryText(tooltip, false)), hasAction_(hasAction),
      data_(data) {}

void ListBoxItem::SetSecondLine(std::u16string_view text, const TSharedStaticLine* style) {
    secondText_ = EntryText(text, false);
    secondStyle_ = style;
    hasSecondLine_ = true;
}

int ListBoxItem::Measure(Canvas& canvas, int width) {
    int height = 0;
    if (style_) {
        const TextSize size = style_->MeasureText(canvas, text_, width);
        textWidth_ = size.width;
        textHeight_ = size.height;
        height = textHeight_ + style_->Spacing();
    }
    if (hasSecondLine_ && secondStyle_)
        height += secondStyle_->MeasureHeight(canvas, secondText_, width) + secondStyle_->Spacing();
    return height;
}

TextSize ListBoxItem::FirstLineSize() const {
    return {textWidth_, textHeight_ + (style_ ? style_->Spacing() : 0)};
}

bool ListBoxItem::TextContains(int x, int y) const {
    // When the item has a style, the hit area starts 2 pixels below the entry's top.
    const int top = style_ ? 2 : 0;
    return PixelRect::FromSize(0, top, textWidth_, textHeight_).Contains(x, y);
}

void ListBoxItem::Draw(Canvas& canvas, const PixelRect& entry, bool fullRedraw, int state,
                       Colour colour) const {
    if (style_)
        style_->Draw(canvas, PixelRect::FromSize(entry.left, entry.top, textWidth_, textHeight_), text_,
                     state, colour);
    // The second line starts below the first line and its spacing and reaches the entry's right
    // side. Max keeps its bottom from lying above its top when the entry is shorter.
    if (fullRedraw && hasSecondLine_ && secondStyle_ && style_) {
        const PixelRect second = entry.Offset(0, textHeight_ + style_->Spacing());
        secondStyle_->Draw(canvas, {second.left, second.top, entry.right, std::max(second.top, entry.bottom)},
                           secondText_, 0, colour);
    }
}
