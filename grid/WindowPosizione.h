#pragma once
// The position tip: a small text window the grid shows beside the vertical
// scroll bar while the thumb is dragged, with the row reached. It grows to
// its text in steps of ten characters and never shrinks while shown, so it
// does not flicker as the digits change.

#include "core/CStringW.h"

class GridHost;
class WindowPosizioneDisplay;

class WindowPosizione {
public:
    WindowPosizione() = default;
    WindowPosizione(const WindowPosizione&) = delete;
    WindowPosizione& operator=(const WindowPosizione&) = delete;
    ~WindowPosizione();

    // Not owned; null: nothing is shown.
    void SetDisplay(WindowPosizioneDisplay* display) { display_ = display; }

    void SetText(const CStringW& text);
    // At a point of the owner's client area: right-aligned, the tip's right
    // edge is there and it is at most x wide; else its left edge, at most
    // the rest of the owner's width.
    void ShowAt(GridHost& owner, int x, int y, bool rightAligned);
    void Hide();
    void SetMaxWidth(int width) { maxWidth_ = width; }

    bool IsShown() const { return shown_; }
    const CStringW& GetText() const { return text_; }
    // The text measured for the size: padded with "A" to the next multiple of ten above its length.
    CStringW MeasuringText() const;
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }

private:
    void FitToText();

    WindowPosizioneDisplay* display_ = nullptr;
    CStringW text_;
    int anchorX_ = 0;
    int anchorY_ = 0;
    bool rightAligned_ = false;
    int maxWidth_ = 0;
    bool shown_ = false;
    int width_ = 0;
    int height_ = 0;
};

// The program's position tip (not owned); null while there is none.
WindowPosizione* GetPositionTip();
WindowPosizione* SetPositionTip(WindowPosizione* tip);
