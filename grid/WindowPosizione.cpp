/*
 * Implements sizing and placement for the position tip on top of a WindowPosizioneDisplay, and
 * holds the one installed tip that GetPositionTip returns. ShowAt turns the anchor into screen
 * coordinates, sets the width limit and then shows the window. FitToText measures the padded text,
 * adds the frame on both sides and places the window. SetText refits the tip and repaints it.
 */
#include "grid/WindowPosizione.h"

#include "grid/WindowPosizioneDisplay.h"

#include <string>

namespace {
WindowPosizione* installedTip = nullptr;
}

WindowPosizione* GetPositionTip() {
    return installedTip;
}

WindowPosizione* SetPositionTip(WindowPosizione* tip) {
    WindowPosizione* previous = installedTip;
    installedTip = tip;
    return previous;
}

// The global is cleared only while it still points here, so GetPositionTip never returns a
// destroyed tip.
WindowPosizione::~WindowPosizione() {
    if (installedTip == this) installedTip = nullptr;
}

CStringW WindowPosizione::MeasuringText() const {
    std::u16string text(text_.Characters());
    // With 7 characters the target is (0+1)*10 = 10, so three "A"s are appended. With exactly 10
    // characters the target is 20, so ten are added.
    const size_t target = (text.size() / 10 + 1) * 10;
    text.append(target - text.size(), u'A');
    return CStringW(text.c_str());
}

void WindowPosizione::SetText(const CStringW& text) {
    text_ = text;
    FitToText();
    if (display_) display_->Repaint();
}

void WindowPosizione::ShowAt(GridHost& owner, int x, int y, bool rightAligned) {
    if (!display_) return;
    int screenX = x;
    int screenY = y;
    int clientWidth = 0;
    if (!display_->OwnerToScreen(owner, screenX, screenY, clientWidth)) return;
    rightAligned_ = rightAligned;
    maxWidth_ = rightAligned ? x : clientWidth - x;
    anchorX_ = screenX;
    anchorY_ = screenY;
    FitToText();
    display_->SetVisible(true);
    shown_ = true;
}

void WindowPosizione::Hide() {
    if (display_) display_->SetVisible(false);
    shown_ = false;
}

void WindowPosizione::FitToText() {
    if (!display_) return;
    int width = 0;
    int height = 0;
    display_->MeasureText(MeasuringText(), width, height);
    width += 2 * display_->FrameSize();
    height += 2 * display_->FrameSize();
    if (maxWidth_ > 0 && maxWidth_ < width) width = maxWidth_;
    // Once the tip is shown, a window at least as large as the new measure keeps its size and
    // place, so the tip only grows.
    if (shown_ && width_ >= width && height_ >= height) return;
    width_ = width;
    height_ = height;
    display_->Place(rightAligned_ ? anchorX_ - width : anchorX_, anchorY_, width, height);
}
