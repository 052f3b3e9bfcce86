/*
 * Draws one data cell on screen from the view's drawing set and the font of the cell's style. As
 * with the printed cell, CountWrappedLines measures the display form and then restores the stored
 * text. DrawContent draws any page-break line before it checks the text, so empty cells still show
 * it.
 */
#include "grid/CellaNormale.h"

#include "grid/DrawingSet.h"
#include "grid/FontCache.h"
#include "platform/Canvas.h"

CellaNormale::CellaNormale(CellPainterView& view) : CellaBaseWin(view) {
    border = true;
}

bool CellaNormale::SelectStyleFont() {
    const FontCacheEntry* entry = view_.FontForStyle(style);
    SelectFont(entry ? &entry->GetFont() : nullptr);
    lineHeight = entry ? entry->LineHeight() : 0;
    return entry != nullptr;
}

int CellaNormale::CountWrappedLines(Canvas& dc) {
    const CStringW stored = GetText();
    ConvertTextToDisplay(view_.FormattingLanguage());
    const int count = SelectStyleFont() ? CellaBase::CountWrappedLines(dc) : 0;
    SetText(stored);
    return count;
}

void CellaNormale::DrawBorder(Canvas& dc) {
    const Pen& pen = view_.GetDrawingSet().gridPen;
    dc.DrawLine(rect.left, rect.bottom - 1, rect.right, rect.bottom - 1, pen);
    // The right line runs up to one pixel above the cell's top.
    dc.DrawLine(rect.right - 1, rect.bottom - 1, rect.right - 1, rect.top - 1, pen);
}

void CellaNormale::DrawContent(Canvas& dc) {
    const DrawingSet& set = view_.GetDrawingSet();
    // This comes before the early returns, so a page break shows even on an empty cell or when the
    // style has no font.
    if (pageBreak) dc.DrawLine(rect.left, rect.top, rect.right, rect.top, set.pageBreakPen);
    if (!GetText().HasText()) return;
    if (!SelectStyleFont()) return;
    ConvertTextToDisplay(view_.FormattingLanguage());
    SelectTextColour(IsNegativeNumber() ? set.negativeColour : set.textColour);

    if (wrap && lines >= 2) {
        CStringW line;
        for (int i = 0; i < lines && NextWrappedLine(line); ++i)
            DrawTextLine(line, rect.top + 2 + i * lineHeight, dc);
    } else {
        DrawTextLine(GetText(), rect.top + 2, dc);
    }
}
