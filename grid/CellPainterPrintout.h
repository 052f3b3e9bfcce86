#pragma once
// What a print cell painter needs of the table printout that owns it: the
// printer font of a style, the grid pen and text colour of the printout's
// drawing set, the title font and the document's formatting language.
// The table printout implements it.

#include "platform/Colour.h"
#include "platform/Pen.h"

class FittedFonts;
class Font;
class FontCacheEntry;

class CellPainterPrintout {
public:
    virtual ~CellPainterPrintout() = default;
    // The printout's font entry (font and line height) of a style; null when
    // none can be made.
    virtual const FontCacheEntry* GetFont(int style) = 0;
    virtual Pen GridPen() const = 0;
    virtual Colour TextColour() const = 0;
    // The font of printed column titles: the screen set's 9-point font, as
    // large on paper as the printout's mapping makes it. Null when none.
    virtual const Font* TitleFont() const = 0;
    virtual int FormattingLanguage() const = 0;
    // Smaller sizes of the printout's fonts, for texts that must be printed
    // whole; null: texts are cut to fit.
    virtual FittedFonts* GetFittedFonts() { return nullptr; }
};
