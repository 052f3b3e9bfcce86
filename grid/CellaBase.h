#pragma once
// The base of the cell painters: short-lived objects made on the stack for one
// cell, filled with its rectangle, text and attributes, told to paint, then
// dropped. The base holds every attribute any painter reads, the word wrap and
// text fitting they share, and the font and colour the painter has selected
// for its text; its own border and content draw nothing.

#include "core/CStringW.h"
#include "document/FieldTypeInfo.h"
#include "platform/Colour.h"
#include "platform/PixelRect.h"

#include <string_view>

class Canvas;
class FittedFonts;
class Font;

class CellaBase {
public:
    enum Alignment { kLeft = 0, kRight = 1, kCentre = 2 };
    // Title text placement; any other value puts the text at the bottom.
    enum Placement { kPlaceTop = 0, kPlaceMiddle = 2 };
    enum HighlightSide { kHighlightLeft = 0, kHighlightTop = 1 };

    CellaBase() = default;
    CellaBase(const CellaBase&) = delete;
    CellaBase& operator=(const CellaBase&) = delete;
    virtual ~CellaBase() = default;

    // The lines the text wraps into with the selected font when that is 2 or
    // more; 0 otherwise (also for an empty text). The text is kept.
    virtual int CountWrappedLines(Canvas& dc);
    // DrawBorder when the border flag is set, then DrawContent.
    virtual void Paint(Canvas& dc);
    virtual void DrawBorder(Canvas& dc);
    virtual void DrawContent(Canvas& dc);

    void SetRect(int x, int y, int width, int height) { rect = PixelRect::FromSize(x, y, width, height); }
    void SetFormat(const CStringW& text) { format = text; }
    // Setting the text starts its word wrap again.
    void SetText(const CStringW& text) {
        text_ = text;
        wrapStart_ = 0;
    }
    const CStringW& GetText() const { return text_; }

    // The next line of the text's remaining part (see the source for the
    // rule); false when nothing more fits or nothing is left.
    bool NextWrappedLine(CStringW& line);
    // The text as it is when it fits into right - left pixels, else cut from
    // its end with "..." appended until it fits ("..." alone at worst).
    CStringW FitWithEllipsis(const CStringW& text, int left, int right) const;
    // Screen: one line placed by the alignment, clipped to the cell.
    void DrawTextLine(const CStringW& line, int y, Canvas& dc) const;
    // Print: one line shortened until it fits the cell (its end cut, or
    // alternately its end and beginning when centred), drawn without
    // clipping; nothing in a rectangle without width.
    void DrawTextLineFitted(const CStringW& line, int y, Canvas& dc) const;
    // Both draw a line wider than the cell in a smaller size of the font
    // first, on the same baseline: a figure (number, amount, date, time) as
    // small as it takes to show it whole, any other text at most a quarter
    // smaller before it is cut.

    int lineHeight = 0;
    int alignment = kLeft;
    int titlePlacement = kPlaceTop;
    int lines = 0;
    bool wrap = false;
    CStringW format;
    bool marked = false;
    bool error = false;
    bool message = false;
    FieldTypeInfo dataType;
    bool pageBreak = false;
    int style = 0;
    bool border = false;
    PixelRect rect;
    bool link = false;
    int highlightSide = kHighlightLeft;
    bool topLine = false;
    bool leftLine = false;
    bool bottomLine = false;
    bool fit = false;
    // Titles: lines break at blanks only, never inside a word, and the font
    // gets smaller until every word and all the lines fit the cell, down to a
    // readable size; a word that still does not fit is cut at its end.
    bool wholeWords = false;

protected:
    // Smaller sizes of the fonts, for texts shown whole; null: none, texts
    // are cut as they are.
    virtual FittedFonts* FittingFonts() const { return nullptr; }
    // The font a line is drawn with in space pixels (see DrawTextLine).
    const Font& FontForLine(std::u16string_view line, int space, Canvas& dc) const;
    // Titles: selects the font with which the words and at most maxLines
    // lines fit the cell (the selected one or a smaller size) and answers the
    // line height for it, given lineHeight for the selected one.
    int SelectWholeWordsFont(Canvas& dc, int maxLines);
    // The font and colour text is measured and drawn with (null: no text).
    void SelectFont(const Font* font) { font_ = font; }
    void SelectTextColour(Colour colour) { textColour_ = colour; }
    const Font* SelectedFont() const { return font_; }
    Colour SelectedTextColour() const { return textColour_; }
    // The text in its display form for the cell's data type; stored values
    // the type cannot format (strings, broken dates) stay as they are.
    void ConvertTextToDisplay(int language);
    // A Number or Amount whose display text starts with a minus sign.
    bool IsNegativeNumber() const;

private:
    CStringW text_;
    // Units of the text already taken by NextWrappedLine.
    unsigned wrapStart_ = 0;
    const Font* font_ = nullptr;
    Colour textColour_;
};
