/*
 * Keeps a link label's text and measured rectangle in step with its size and style, tracks hover
 * and focus from forwarded events, and hands clicks and Enter to its action with the stored data.
 * Redraws and status-bar hints go through callbacks the owner sets; without them the state changes
 * are only stored.
 */
#include "startpage/TStaticLine.h"

#include "startpage/ItemListBox.h"
#include "startpage/TAction.h"

// The text rectangle is measured here on the measuring canvas, so hover and clicks work before the
// first paint.
TStaticLine::TStaticLine(Canvas& measure, std::u16string_view text, int width, int height,
                         const TSharedStaticLine* style)
    : measure_(measure), text_(EntryText(text, true)), style_(style), width_(width), height_(height) {
    UpdateTextRect(width, height);
}

// The action is only pointed to and must outlive the label; data is given to Execute and to the
// hint.
void TStaticLine::SetAction(TAction* action, std::u16string_view data) {
    action_ = action;
    data_ = data;
}

void TStaticLine::SetText(std::u16string_view text) {
    text_ = EntryText(text, true);
    UpdateTextRect(width_, height_);
    Invalidate();
}

// Without a style the whole given area reacts; with one only the measured text at the top left
// does, so a 200-wide label whose text measures 80 reacts only over x 0 to 80.
void TStaticLine::UpdateTextRect(int width, int height) {
    if (!style_) {
        textRect_ = PixelRect::FromSize(0, 0, width, height);
        return;
    }
    const TextSize size = style_->MeasureText(measure_, text_, width);
    textRect_ = PixelRect::FromSize(0, 0, size.width, size.height);
}

// Hover and focus flags become the style's state bits; the text rectangle is moved by x and y.
void TStaticLine::PaintAt(Canvas& canvas, int x, int y, Colour textColour) const {
    if (!style_) return;
    const int state =
        (hover_ ? TSharedStaticLine::kStateHover : 0) | (focus_ ? TSharedStaticLine::kStateFocus : 0);
    style_->Draw(canvas, textRect_.Offset(x, y), text_, state, textColour);
}

void TStaticLine::EvSize(int width, int height) {
    width_ = width;
    height_ = height;
    UpdateTextRect(width, height);
}

// Acts only when the mouse crosses the text rectangle's edge, so moves inside it repeat no hint or
// redraw; entering shows the action's hint when there is an action, leaving clears it.
void TStaticLine::EvMouseMove(int x, int y) {
    const bool inside = textRect_.Contains(x, y);
    if (inside == hover_) return;
    ShowHint(inside && action_ ? action_->HintFor(data_) : std::u16string());
    hover_ = inside;
    Invalidate();
}

// Clears hover and the hint whether or not the mouse was over the text.
void TStaticLine::EvMouseLeave() {
    hover_ = false;
    ShowHint({});
    Invalidate();
}

// A click outside the text rectangle, or with no action set, does nothing.
void TStaticLine::EvLButtonDown(int x, int y) {
    if (action_ && textRect_.Contains(x, y)) action_->Execute(data_);
}

// Enter runs the action whatever the hover or focus state; which label receives keys is the
// owner's choice.
void TStaticLine::EvKeyDown(int key) {
    if (key == ItemListBox::kKeyEnter && action_) action_->Execute(data_);
}

void TStaticLine::EvSetFocus() {
    focus_ = true;
    Invalidate();
}

void TStaticLine::EvKillFocus() {
    focus_ = false;
    Invalidate();
}

void TStaticLine::Invalidate() const {
    if (invalidate_) invalidate_();
}

void TStaticLine::ShowHint(const std::u16string& text) const {
    if (hint_) hint_(text);
}
