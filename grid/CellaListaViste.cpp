/*
 * Paints a view tab over its whole cell: the face brush for an inactive tab, the caption colour
 * for the current one, then a raised frame, and the text drawn clipped to the cell.
 */
#include "grid/CellaListaViste.h"

#include "grid/DrawingSet.h"
#include "platform/Canvas.h"
#include "platform/SystemColours.h"

CellaListaViste::CellaListaViste(CellPainterView& view) : CellaBaseWin(view) {
    alignment = kCentre;
    border = true;
    inactive = false;
}

void CellaListaViste::DrawBorder(Canvas& dc) {
    dc.FillRect(rect, inactive ? view_.GetDrawingSet().faceBrush
                               : CurrentSystemColours().Get(SystemColours::kActiveCaption));
    DrawTabFrame(dc, rect);
}

void CellaListaViste::DrawContent(Canvas& dc) {
    const Font* font = TabFont();
    if (!font || !GetText().HasText()) return;
    SelectFont(font);
    // Fits between 2-pixel margins on each side.
    const CStringW text = fit ? FitWithEllipsis(GetText(), rect.left + 2, rect.right - 2) : GetText();
    dc.PushClip(rect);
    dc.DrawText(rect.left + 2, rect.top + 2, text.Units(), *font, TabTextColour());
    dc.PopClip();
}
