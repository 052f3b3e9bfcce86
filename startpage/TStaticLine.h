#pragma once
// A one-line link label ("Open file", "Create new file"): its text underlines
// under the mouse, shows the action in the status bar and runs the action on a
// click or Enter. Only the text's own rectangle reacts. Qt-free, like
// ItemListBox.

#include "startpage/TSharedStaticLine.h"

#include <functional>
#include <string>

class TAction;

class TStaticLine {
public:
    using HintSink = std::function<void(const std::u16string&)>;
    using Invalidator = std::function<void()>;

    // The text is measured on the given device (not owned).
    TStaticLine(Canvas& measure, std::u16string_view text, int width, int height,
                const TSharedStaticLine* style);
    TStaticLine(const TStaticLine&) = delete;
    TStaticLine& operator=(const TStaticLine&) = delete;
    virtual ~TStaticLine() = default;

    void SetAction(TAction* action, std::u16string_view data);
    void SetText(std::u16string_view text);
    void SetHintSink(HintSink sink) { hint_ = std::move(sink); }
    void SetInvalidator(Invalidator invalidate) { invalidate_ = std::move(invalidate); }
    void UpdateTextRect(int width, int height);

    const std::u16string& Text() const { return text_; }
    const PixelRect& TextRect() const { return textRect_; }
    bool IsHover() const { return hover_; }
    bool HasFocus() const { return focus_; }
    bool HandCursor() const { return hover_; }

    void Paint(Canvas& canvas, Colour textColour) const { PaintAt(canvas, 0, 0, textColour); }
    void PaintAt(Canvas& canvas, int x, int y, Colour textColour) const;
    void EvSize(int width, int height);
    void EvMouseMove(int x, int y);
    void EvMouseLeave();
    void EvLButtonDown(int x, int y);
    void EvKeyDown(int key);
    void EvSetFocus();
    void EvKillFocus();

private:
    void Invalidate() const;
    void ShowHint(const std::u16string& text) const;

    Canvas& measure_;
    bool hover_ = false;
    bool focus_ = false;
    std::u16string text_;
    const TSharedStaticLine* style_;
    int width_;
    int height_;
    PixelRect textRect_;
    std::u16string data_;
    TAction* action_ = nullptr;
    HintSink hint_;
    Invalidator invalidate_;
};
