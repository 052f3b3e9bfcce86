#pragma once
// What a grid host tells the view living in it. The codes and modifier bits
// are the program's own; the host translates the window system's events.

#include "platform/Canvas.h"
#include "platform/GridHost.h"
#include "platform/PixelRect.h"

#include <string>

class GridHostClient {
public:
    enum ScrollCode {
        kLineUp = 0, // line left for the horizontal bar
        kLineDown,
        kPageUp,
        kPageDown,
        kThumbPosition, // the thumb was released at the position
        kThumbTrack,    // the thumb is being dragged over the position
        kTop,
        kBottom,
        kEndScroll // the mouse left the bar's controls
    };
    enum MouseButton { kLeftButton = 0, kRightButton = 1, kMiddleButton = 2 };
    // Bits of the modifiers argument: keys and buttons held during the event.
    enum Modifier {
        kLeftDown = 1,
        kRightDown = 2,
        kShift = 4,
        kControl = 8,
        kMiddleDown = 0x10,
        kAlt = 0x20
    };

    // The keypad's decimal key, told apart from the full stop.
    static constexpr int kKeyDecimal = 110;

    virtual ~GridHostClient() = default;

    // Draw everything that lies in update from the client's state; the canvas
    // is clipped to update.
    virtual void Paint(Canvas& canvas, const PixelRect& update) = 0;
    // The hint of a tool area (GridHost::SetTool); empty for none.
    virtual std::u16string HintText(int toolId) = 0;

    virtual void Size(int /*width*/, int /*height*/) {}
    virtual void MouseDown(MouseButton /*button*/, int /*modifiers*/, int /*x*/, int /*y*/) {}
    virtual void MouseUp(MouseButton /*button*/, int /*modifiers*/, int /*x*/, int /*y*/) {}
    virtual void MouseDoubleClick(MouseButton /*button*/, int /*modifiers*/, int /*x*/, int /*y*/) {}
    virtual void MouseMove(int /*modifiers*/, int /*x*/, int /*y*/) {}
    // delta: 120 per notch, positive when the wheel turns away from the user.
    virtual void Wheel(int /*modifiers*/, int /*delta*/, int /*x*/, int /*y*/) {}
    // A scroll bar action. After line, page, top and bottom actions the
    // bar's position is left where it was: the client sets it
    // (GridHost::SetScrollPos) when it scrolled. A dragged thumb follows the
    // mouse (kThumbTrack) and stays where it was released (kThumbPosition)
    // unless the client sets another position.
    virtual void Scroll(GridHost::ScrollBar /*bar*/, ScrollCode /*code*/, int /*position*/) {}
    // A key went down, before its character (if any) comes: the host's key
    // code (kKeyDecimal for the keypad's decimal key, else the window
    // system's code), with the modifier bits.
    virtual void KeyDown(int /*key*/, int /*modifiers*/) {}
    virtual void Char(char16_t /*ch*/, int /*repeat*/) {}
    virtual void FocusChanged(bool /*hasFocus*/) {}
};
