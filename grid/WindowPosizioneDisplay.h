#pragma once
// The position tip's window as its model sees it: measuring in the tip's
// font, placing and showing. The widget implements it; tests record it.

#include "core/CStringW.h"

class GridHost;

class WindowPosizioneDisplay {
public:
    virtual ~WindowPosizioneDisplay() = default;
    // The text's extent in the tip's font.
    virtual void MeasureText(const CStringW& text, int& width, int& height) = 0;
    // What the window's border adds to the text's extent, each way.
    virtual int FrameSize() const { return 2; }
    // A point of the owner's client area in screen coordinates, and the
    // owner's client width; false without an owner window.
    virtual bool OwnerToScreen(GridHost& owner, int& x, int& y, int& clientWidth) = 0;
    // Screen coordinates; on top, not activated.
    virtual void Place(int left, int top, int width, int height) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void Repaint() {}
};
