/*
 * Draws a printed column title with no frame, centred and word-broken from the top of its
 * rectangle in the printout's title font and text colour; an empty text or a missing title font
 * draws nothing.
 */
#include "grid/CellaTitoloStampa.h"

#include "platform/Canvas.h"

CellaTitoloStampa::CellaTitoloStampa(CellPainterPrintout& printout) : CellaBaseStampa(printout) {
    alignment = kCentre;
    border = true;
}

// Printed titles have no frame.
void CellaTitoloStampa::DrawBorder(Canvas& /*dc*/) {}

void CellaTitoloStampa::DrawContent(Canvas& dc) {
    if (!GetText().HasText()) return;
    const Font* font = printout_.TitleFont();
    if (!font) return;
    TextFormat format;
    format.horizontal = TextFormat::kCentre;
    format.vertical = TextFormat::kTop;
    format.wordBreak = true;
    dc.DrawTextInRect(rect, GetText().Units(), *font, printout_.TextColour(), format);
}
