#pragma once
// The input line's window as its model sees it: repainting, measuring the
// text in the line's font, the beep, the caret's window and the few things
// only a window can do. The widget implements it; tests record it.

#include "core/CStringW.h"

#include <vector>

class CaretWindow;

class WindowTestoInsDisplay {
public:
    virtual ~WindowTestoInsDisplay() = default;
    virtual void Repaint() {}
    virtual void Beep() {}
    // Width in pixels of text in the line's font.
    virtual int TextWidth(const CStringW& text) = 0;
    // Where the text starts, less 2: six widths of the font's widest character.
    virtual int Margin() const = 0;
    virtual int ClientWidth() const = 0;
    virtual CaretWindow* CaretOwner() { return nullptr; }
    virtual void SetIBeam(bool /*iBeam*/) {}
    virtual void SetCapture(bool /*capture*/) {}
    // A popup of commands (texts as in the menu bar); the chosen id or 0.
    virtual int TrackPopup(const std::vector<int>& /*commands*/, int /*x*/, int /*y*/) { return 0; }
};
