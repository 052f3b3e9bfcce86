#pragma once
// The base of the screen painters: they find their fonts, drawing set and
// formatting language through the grid view that owns them.

#include "grid/CellPainterView.h"
#include "grid/CellaBase.h"

class Font;

class CellaBaseWin : public CellaBase {
public:
    explicit CellaBaseWin(CellPainterView& view) : view_(view) {}

    // Tabs: drawn as not the current one.
    bool inactive = false;

protected:
    FittedFonts* FittingFonts() const override;
    // Tabs: button-highlight lines along the top and left, button-shadow
    // lines along the bottom and right of the frame.
    void DrawTabFrame(Canvas& dc, const PixelRect& frame) const;
    // Tabs: bold 9-point in the caption-text colour for the current one,
    // light 9-point in the button-text colour for the others.
    const Font* TabFont() const;
    Colour TabTextColour() const;

    CellPainterView& view_;
};
