#pragma once
// Where the progress indicator draws: the status bar of the main window. The
// indicator decides what is drawn and when; the window layer implements the
// drawing. Coordinates are the status bar's client coordinates in pixels.

#include "core/CStringW.h"

struct ProgressRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool IsZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    bool operator==(const ProgressRect& other) const = default;
};

class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;

    // The status bar's client rectangle and its line height; false when there
    // is no status bar or it has no window yet (nothing is drawn then).
    virtual bool GetArea(ProgressRect& client, int& lineHeight) = 0;
    // Width in pixels of text in the status bar's font.
    virtual int GetTextWidth(const CStringW& text) = 0;
    // Fills client with the button-face colour and draws message at (x, y),
    // opaque, clipped to client.
    virtual void DrawMessage(const ProgressRect& client, const CStringW& message, int x, int y) = 0;
    // The empty bar: a one-pixel outline in the button-face colour, white inside.
    virtual void DrawBarFrame(const ProgressRect& bar) = 0;
    // Fills the rectangle with the active-caption colour.
    virtual void FillBar(const ProgressRect& filled) = 0;
    // Repaints the status bar as it is without progress (its own texts).
    virtual void RepaintStatusBar() = 0;

    // A wait the user may stop (an outside program that runs): while shown,
    // the window offers Cancel beside message, keeps painting and takes no
    // other input. A display without it never cancels.
    virtual void ShowCancel(bool /*shown*/, const CStringW& /*message*/) {}
    // Lets the window handle its pending events; true once Cancel was
    // pressed since it was shown.
    virtual bool PollCancel() { return false; }
};
