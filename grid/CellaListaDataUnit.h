#pragma once
// A table tab of the strip above the grid: the current table's tab filled in
// the caption colour with bold text, the others in light text; a raised frame
// starting 2 pixels in from the tab's left edge.

#include "grid/CellaBaseWin.h"

class CellaListaDataUnit : public CellaBaseWin {
public:
    explicit CellaListaDataUnit(CellPainterView& view);

    void DrawBorder(Canvas& dc) override;
    void DrawContent(Canvas& dc) override;
};
