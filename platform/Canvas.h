#pragma once
// The program's one drawing interface: grid painting, previews and printouts
// all draw through it, onto the screen, a printer, an image or a recorder.
//
// Coordinates are device pixels. A rectangle holds its left and top edges and
// excludes its right and bottom ones; a line holds its start point and
// excludes its end point, so a line from (0, 5) to (10, 5) sets the pixels
// 0 to 9 of row 5 and consecutive lines meet without overlapping.
//
// Text is drawn with a transparent background. Drawing happens only while the
// canvas's owner paints: windows keep their state and draw all of it when
// asked (retained drawing), so nothing is drawn on a window at other times.

#include "platform/Colour.h"
#include "platform/Font.h"
#include "platform/PageGeometry.h"
#include "platform/Pen.h"
#include "platform/PixelRect.h"
#include "platform/TextFormat.h"

#include <memory>
#include <string>
#include <string_view>

class Canvas {
public:
    Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    virtual ~Canvas() = default;

    // Pixels per inch across and down; 0 when the device reports none.
    virtual int DpiX() const = 0;
    virtual int DpiY() const = 0;
    virtual bool IsPrinter() const = 0;
    // The sheet, printable area, resolution and colours of the device. This
    // default knows only the resolution.
    virtual PageGeometry GetPageGeometry() const;

    // A font realised and measured for this device.
    virtual std::unique_ptr<Font> CreateFont(const FontRequest& request) = 0;

    // Clipping: each push narrows the clip to its intersection with the
    // current one; a pop restores the clip before the matching push.
    virtual void PushClip(const PixelRect& rect) = 0;
    virtual void PopClip() = 0;

    virtual void FillRect(const PixelRect& rect, Colour colour) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2, const Pen& pen) = 0;
    // One line of text whose character cell starts at (x, y) (y is the top,
    // not the baseline), clipped to the current clip.
    virtual void DrawText(int x, int y, std::u16string_view text, const Font& font, Colour colour) = 0;
    // Text placed in the rectangle as the format says and clipped to it.
    virtual void DrawTextInRect(const PixelRect& rect, std::u16string_view text, const Font& font,
                                Colour colour, const TextFormat& format) = 0;
    // Every pixel of the rectangle takes its inverse colour.
    virtual void InvertRect(const PixelRect& rect) = 0;

    // The height of the text broken into lines within width, as
    // DrawTextInRect with word break lays it out; 0 for an empty text. A
    // width of 0 or less puts every word on a line of its own. This default
    // breaks at blanks and line feeds and counts the font's height per line.
    virtual int MeasureWrappedTextHeight(std::u16string_view text, const Font& font, int width);
    // The keyboard focus around the rectangle: a dotted frame on its edge
    // pixels. This default draws it with four dotted lines.
    virtual void DrawFocusRect(const PixelRect& rect, Colour colour);
};

// One line of text cut to fit the width: when it is wider, as much of it as
// fits followed by "..." (never half a surrogate pair); "..." alone when not
// even one character fits with it.
std::u16string FitLineWithEllipsis(std::u16string_view text, const Font& font, int width);

// The screen device that fonts and measures are made with outside painting
// (the screen drawing set, the screen font cache, row heights). The program
// installs one at start-up, tests a recording canvas. Not owned.
Canvas* CurrentScreenCanvas();
// Installs a screen device; returns the one it replaces. Null removes it.
Canvas* InstallScreenCanvas(Canvas* canvas);
