/*
 * Keeps the program-wide indicator pointer and implements the phase counting and drawing of
 * ProgressIndicator. Begin and End bracket a phase by depth; Step and SetPosition move the
 * position and call Draw. Draw calls LayOut on the first drawing after a new layout to paint the
 * message and the empty frame, then fills the bar in proportion to position over total. An
 * all-zero barRect_ marks that a layout is needed, and a drawnWidth_ of -1 marks that nothing has
 * been filled in it yet.
 */
#include "services/ProgressIndicator.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

ProgressIndicator* g_progressIndicator = nullptr;

// Adds in 64 bits and clamps to the int range, so a growing total or position saturates instead of
// wrapping: INT_MAX plus 5 stays INT_MAX.
int SaturatedSum(int a, int b) {
    return int(std::clamp<int64_t>(int64_t(a) + b, INT_MIN, INT_MAX));
}

} // namespace

ProgressIndicator* GetProgressIndicator() {
    return g_progressIndicator;
}

void StepProgress() {
    if (g_progressIndicator) g_progressIndicator->Step(1);
}

ProgressIndicator* SetProgressIndicator(ProgressIndicator* indicator) {
    ProgressIndicator* previous = g_progressIndicator;
    g_progressIndicator = indicator;
    return previous;
}

void ProgressIndicator::Begin(const CStringW& message, int total) {
    if (message.HasText()) message_ = message;
    ++depth_;
    total_ = SaturatedSum(total_, total);
    // Clearing the rectangle makes the next Draw lay out again, because the message and the total
    // may have changed.
    barRect_ = ProgressRect();
    drawnWidth_ = -1;
    barWidth_ = 0;
}

void ProgressIndicator::Step(int n) {
    position_ = SaturatedSum(position_, n);
    // With a period of 15, steps of 1 draw at 15, 30 and so on; a larger step that jumps over a
    // multiple draws nothing until a later position lands on one.
    if (position_ % kRedrawPeriod == 0) Draw();
}

void ProgressIndicator::SetPosition(int n) {
    position_ = n;
    Draw();
}

void ProgressIndicator::End() {
    // An End without a matching Begin keeps the depth at 0 and clears the phase again.
    if (depth_ > 0) --depth_;
    if (depth_ == 0) {
        total_ = 0;
        position_ = 0;
        message_.Clear();
        RepaintStatusBar();
    }
    // An inner End also drops the layout, so the outer scope's next Draw paints its own message
    // over the inner one.
    barRect_ = ProgressRect();
}

void ProgressIndicator::BeginCancellable() {
    // Only the outermost call clears the cancelled flag and shows Cancel; nested calls only count.
    if (cancellableDepth_++ == 0) {
        cancelled_ = false;
        if (display_) display_->ShowCancel(true, message_);
    }
}

void ProgressIndicator::EndCancellable() {
    if (cancellableDepth_ == 0) return;
    if (--cancellableDepth_ == 0) {
        cancelled_ = false;
        if (display_) display_->ShowCancel(false, CStringW());
    }
}

bool ProgressIndicator::KeepWaiting() {
    if (cancellableDepth_ == 0 || !display_) return true;
    // Once set, the flag stays set and PollCancel is no longer asked until the outermost
    // EndCancellable clears it.
    if (!cancelled_ && display_->PollCancel()) cancelled_ = true;
    return !cancelled_;
}

void ProgressIndicator::Reset() {
    depth_ = 0;
    total_ = 0;
    position_ = 0;
    barRect_ = ProgressRect();
    message_.Clear();
    RepaintStatusBar();
}

void ProgressIndicator::RepaintStatusBar() {
    if (display_) display_->RepaintStatusBar();
}

void ProgressIndicator::Draw() {
    if (!enabled_ || !display_) return;
    ProgressRect client;
    int lineHeight = 0;
    if (!display_->GetArea(client, lineHeight)) return;
    // Centres the line vertically: a client bottom of 22 and a line height of 16 give y = 3.
    const int y = (client.bottom - lineHeight) / 2;
    if (barRect_.IsZero()) LayOut(*display_, client, lineHeight, y);
    if (total_ == 0) return;
    // A position past the total (or a negative one) never draws outside the bar.
    const int width = int(std::clamp<int64_t>(int64_t(position_) * barWidth_ / total_, 0, barWidth_));
    // Nothing is drawn when the width is unchanged, or when nothing has been filled in this layout
    // and the width is still 0.
    if ((drawnWidth_ == -1 && width == 0) || width == drawnWidth_) return;
    // The fill stays inside the one-pixel frame; a width of 1 gives an empty rectangle, which the
    // next line skips.
    const ProgressRect filled{barRect_.left + 1, barRect_.top + 1, barRect_.left + width,
                              barRect_.bottom - 1};
    if (filled.right > filled.left && filled.bottom > filled.top) display_->FillBar(filled);
    drawnWidth_ = width;
}

void ProgressIndicator::LayOut(ProgressDisplay& display, const ProgressRect& client, int lineHeight, int y) {
    display.DrawMessage(client, message_, 5, y);
    // The bar starts 10 pixels past the text width. With 300 pixels and a text of 90, textEnd is
    // 100 and the bar is 100 wide. With 120 pixels, a third is 40, but 120 < 140, so the bar
    // shrinks to 20.
    const int textEnd = std::max(0, display.GetTextWidth(message_)) + 10;
    const int available = client.right - client.left;
    barWidth_ = available / 3;
    if (available < textEnd)
        barWidth_ = 0;
    else if (available < barWidth_ + textEnd)
        barWidth_ = available - textEnd;
    barRect_ = ProgressRect{textEnd, y, textEnd + barWidth_, y + lineHeight};
    // A status bar too narrow for the message keeps no room for a bar.
    if (barWidth_ > 0) display.DrawBarFrame(barRect_);
    // Forces the next Draw to fill even a width already drawn in the old layout.
    drawnWidth_ = -1;
}
