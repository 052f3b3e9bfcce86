/*
 * Draws one data cell of a printed table with the printout's grid pen, fonts, text colour and
 * formatting language. Both counting and drawing first pick the font of the cell's style through
 * SelectStyleFont, and a missing font gives zero lines and no text. CountWrappedLines measures the
 * display form of the text and then puts the stored text back.
 */
#include "grid/CellaNormStampa.h"

#include "grid/DrawingSet.h"
#include "grid/FontCache.h"
#include "platform/Canvas.h"

#include <algorithm>

CellaNormStampa::CellaNormStampa(CellPainterPrintout& printout) : CellaBaseStampa(printout) {
    alignment = kCentre;
}

bool CellaNormStampa::SelectStyleFont() {
    const FontCacheEntry* entry = printout_.GetFont(style);
    SelectFont(entry ? &entry->GetFont() : nullptr);
    lineHeight = entry ? entry->LineHeight() : 0;
    return entry != nullptr;
}

int CellaNormStampa::CountWrappedLines(Canvas& dc) {
    const CStringW stored = GetText();
    ConvertTextToDisplay(printout_.FormattingLanguage());
    const int count = SelectStyleFont() ? CellaBase::CountWrappedLines(dc) : 0;
    // The stored text is restored, so after counting the cell still holds its stored value and not
    // the converted display form.
    SetText(stored);
    return count;
}

void CellaNormStampa::DrawBorder(Canvas& dc) {
    const Pen pen = printout_.GridPen();
    dc.DrawLine(rect.left, rect.top, rect.right, rect.top, pen);
    dc.DrawLine(rect.left, rect.bottom - 1, rect.right, rect.bottom - 1, pen);
    dc.DrawLine(rect.left, rect.top, rect.left, rect.bottom, pen);
    dc.DrawLine(rect.right - 1, rect.top, rect.right - 1, rect.bottom, pen);
}

void CellaNormStampa::DrawContent(Canvas& dc) {
    if (!GetText().HasText()) return;
    if (!SelectStyleFont()) return;
    ConvertTextToDisplay(printout_.FormattingLanguage());
    // Negative numbers take the fixed negative colour unless noNegativeColour is set; everything
    // else takes the printout's text colour.
    SelectTextColour(!noNegativeColour && IsNegativeNumber() ? DrawingSet::kNegativeColour
                                                             : printout_.TextColour());
    if (wrap && lines >= 2) {
        // With wholeWords the distance between lines comes from the font SelectWholeWordsFont
        // picks for the given number of lines; otherwise it is the style font's line height.
        const int step = wholeWords ? SelectWholeWordsFont(dc, lines) : lineHeight;
        CStringW line;
        for (int i = 0; i < lines && NextWrappedLine(line); ++i)
            DrawTextLineFitted(line, rect.top + 2 + i * step, dc);
    } else {
        // A single line starts at least 2 pixels below the top, or a tenth of the line height when
        // that is more: a line height of 40 gives 4.
        DrawTextLineFitted(GetText(), rect.top + std::max(2, lineHeight / 10), dc);
    }
}
