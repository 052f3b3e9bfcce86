#include "grid/CellaTitolo.h"

#include "grid/DrawingSet.h"
#include "platform/Canvas.h"
#include "platform/FittedFonts.h"
#include "platform/SystemColours.h"

CellaTitolo::CellaTitolo(CellPainterView& view) : CellaBaseWin(view) {
    alignment = kCentre;
    titlePlacement = kPlaceMiddle;
    border = true;
}

// Shadow lines on the sides asked for and always on the right; the highlight
// line runs just inside the shadow lines, on the left or along the top.
void CellaTitolo::DrawBorder(Canvas& dc) {
    const SystemColours& system = CurrentSystemColours();
    dc.FillRect(rect, view_.GetDrawingSet().faceBrush);
    const Pen shadow(system.Get(SystemColours::kButtonShadow));
    if (topLine) dc.DrawLine(rect.left, rect.top, rect.right, rect.top, shadow);
    if (bottomLine) dc.DrawLine(rect.left, rect.bottom - 1, rect.right, rect.bottom - 1, shadow);
    if (leftLine) dc.DrawLine(rect.left, rect.top, rect.left, rect.bottom, shadow);
    dc.DrawLine(rect.right - 1, rect.top, rect.right - 1, rect.bottom, shadow);

    const Pen highlight(system.Get(SystemColours::kButtonHighlight));
    const int x = rect.left + (leftLine ? 1 : 0);
    const int y = rect.top + (topLine ? 1 : 0);
    if (highlightSide == kHighlightTop)
        dc.DrawLine(x, y, rect.right - 2, y, highlight);
    else
        dc.DrawLine(x, y, x, rect.bottom - (bottomLine ? 1 : 0), highlight);
}

void CellaTitolo::DrawContent(Canvas& dc) {
    if (!GetText().HasText()) return;
    const DrawingSet& set = view_.GetDrawingSet();
    const Font* font = link ? set.font9Underline.get() : set.font9.get();
    if (!font) return;

    PixelRect area = rect;
    if (area.Width() > 4) {
        area.left += 2;
        area.right -= 2;
    }
    if (area.Height() > 4) area.top += 2;

    const SystemColours& system = CurrentSystemColours();
    Colour colour;
    if (error)
        colour = Colour(255, 0, 0);
    else if (message)
        colour = Colour(255, 255, 0);
    else if (marked)
        colour = system.Get(SystemColours::kGrayText);
    else
        colour = system.Get(SystemColours::kButtonText);

    TextFormat format;
    format.horizontal = TextFormat::kCentre;
    format.wordBreak = true;
    format.vertical = titlePlacement == kPlaceTop      ? TextFormat::kTop
                      : titlePlacement == kPlaceMiddle ? TextFormat::kMiddle
                                                       : TextFormat::kBottom;
    // A title too wide or too tall for its cell is drawn smaller, but never
    // below a readable size; a word still too wide is then cut at its end.
    const Font& shown = view_.GetDrawingSet().fittedFonts.ForWrapped(
        dc, *font, GetText().Units(), area.Width(), area.Height(), ReadableHeight(*font));
    const std::u16string drawn = CutWordsToWidth(GetText().Units(), shown, area.Width());
    dc.DrawTextInRect(area, drawn, shown, colour, format);
}
