#pragma once
// The base of the print painters: they take fonts, pen and colour from the
// table printout that owns them.

#include "grid/CellPainterPrintout.h"
#include "grid/CellaBase.h"

class CellaBaseStampa : public CellaBase {
public:
    explicit CellaBaseStampa(CellPainterPrintout& printout) : printout_(printout) {}

    // Negative numbers printed in the text colour.
    bool noNegativeColour = false;

protected:
    FittedFonts* FittingFonts() const override { return printout_.GetFittedFonts(); }

    CellPainterPrintout& printout_;
};
