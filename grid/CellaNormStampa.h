#pragma once
// A data cell of a table printout: a frame on all four sides, the value in its
// display form in the printout's font of its style, shortened (not clipped)
// to its cell, negative numbers in red unless the printout is without colour.

#include "grid/CellaBaseStampa.h"

class CellaNormStampa : public CellaBaseStampa {
public:
    explicit CellaNormStampa(CellPainterPrintout& printout);

    // Counts the lines of the display form in the printout's font.
    int CountWrappedLines(Canvas& dc) override;
    void DrawBorder(Canvas& dc) override;
    void DrawContent(Canvas& dc) override;

private:
    bool SelectStyleFont();
};
