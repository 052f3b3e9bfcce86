#pragma once
// What a screen cell painter needs of the grid view that owns it: the font of
// a style, the screen drawing set and the document's formatting language.
// The grid view implements it.

#include "platform/PixelRect.h"

class DrawingSet;
class FontCacheEntry;

class CellPainterView {
public:
    virtual ~CellPainterView() = default;
    // Null when no font can be made (no screen device).
    virtual const FontCacheEntry* FontForStyle(int style) = 0;
    virtual const DrawingSet& GetDrawingSet() const = 0;
    // The language whose texts and formats display values take.
    virtual int FormattingLanguage() const = 0;
};
