#pragma once
// A data cell on screen: grid lines on its bottom and right, the value in its
// display form in the font of its style, negative numbers in red, wrapped
// over the row's lines when the column wraps.

#include "grid/CellaBaseWin.h"

class CellaNormale : public CellaBaseWin {
public:
    explicit CellaNormale(CellPainterView& view);

    // Counts the lines of the display form in the style's font.
    int CountWrappedLines(Canvas& dc) override;
    void DrawBorder(Canvas& dc) override;
    void DrawContent(Canvas& dc) override;

private:
    // Font and line height of the cell's style; false when there is no font.
    bool SelectStyleFont();
};
