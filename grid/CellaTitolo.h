#pragma once
// A title cell on screen (column titles, row numbers, the corner and the
// first/last-row boxes): a raised face with shadow and highlight lines and a
// centred, word-wrapped text coloured by the row's marks.

#include "grid/CellaBaseWin.h"

class CellaTitolo : public CellaBaseWin {
public:
    explicit CellaTitolo(CellPainterView& view);

    void DrawBorder(Canvas& dc) override;
    void DrawContent(Canvas& dc) override;
};
