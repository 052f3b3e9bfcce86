#pragma once
// A view tab of the strip below the grid: the current view's tab filled in
// the caption colour with bold text, the others on the face colour in light
// text; a raised frame; the text from the tab's top left, clipped to it.

#include "grid/CellaBaseWin.h"

class CellaListaViste : public CellaBaseWin {
public:
    explicit CellaListaViste(CellPainterView& view);

    void DrawBorder(Canvas& dc) override;
    void DrawContent(Canvas& dc) override;
};
