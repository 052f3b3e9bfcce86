#pragma once
// A column title of a table printout: no frame, the title centred with word
// breaks at the top of its rectangle in the title font.

#include "grid/CellaBaseStampa.h"

class CellaTitoloStampa : public CellaBaseStampa {
public:
    explicit CellaTitoloStampa(CellPainterPrintout& printout);

    void DrawBorder(Canvas& dc) override;
    void DrawContent(Canvas& dc) override;
};
