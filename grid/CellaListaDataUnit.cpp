/*
 * Paints a table tab. DrawBorder fills the current tab in the caption colour and frames it from 2
 * pixels right of the cell's left edge. DrawContent draws the text, cut with an ellipsis when fit
 * is set, inside an inset area.
 */
#include "grid/CellaListaDataUnit.h"

#include "grid/DrawingSet.h"
#include "platform/Canvas.h"
#include "platform/SystemColours.h"

CellaListaDataUnit::CellaListaDataUnit(CellPainterView& view) : CellaBaseWin(view) {
    alignment = kCentre;
    border = true;
    inactive = false;
}

void CellaListaDataUnit::DrawBorder(Canvas& dc) {
    PixelRect frame = rect;
    frame.left += 2;
    if (!inactive) dc.FillRect(frame, CurrentSystemColours().Get(SystemColours::kActiveCaption));
    DrawTabFrame(dc, frame);
}

void CellaListaDataUnit::DrawContent(Canvas& dc) {
    const Font* font = TabFont();
    if (!font || !GetText().HasText()) return;
    SelectFont(font);
    // Inset 4 pixels on the left, 2 at the top and 3 on the right, and reaching 3 pixels below the
    // cell.
    const PixelRect area{rect.left + 4, rect.top + 2, rect.right - 3, rect.bottom + 3};
    const CStringW text = fit ? FitWithEllipsis(GetText(), area.left, area.right) : GetText();
    TextFormat format;
    format.horizontal = alignment == kRight  ? TextFormat::kRight
                        : alignment == kLeft ? TextFormat::kLeft
                                             : TextFormat::kCentre;
    dc.DrawTextInRect(area, text.Units(), *font, TabTextColour(), format);
}
