#pragma once
// One element of a styled report's item list: a text cell, a named format, a
// page break, a section gap, a heading, header or spare line cell, the page
// format or a command that clears one of the printout's lists. Its attributes
// are texts by key; measures are decimal numbers in tenths of a millimetre.

#include "core/ContCampo.h"

class ReportItem {
public:
    enum Kind {
        kText = 0,
        kFormat = 1,
        kPageBreak = 2,
        kSectionGap = 3,
        kHeadingLine = 4,
        kHeaderLine = 5,
        kSpareLine = 7,
        kPageFormat = 8,
        kClearFormats = 11,
        kClearHeadingLines = 12,
        kClearHeaderLines = 13,
        kClearSpareList = 14,
    };

    // Attribute keys of text items and formats. Keys 3 to 16 are inherited
    // from formats; 1, 2 and 128 are not.
    static constexpr int kKeyFormatName = 1;
    static constexpr int kKeyBaseFormat = 2;
    static constexpr int kKeyPosition = 3;
    static constexpr int kKeyWidth = 4;
    static constexpr int kKeySpaceAbove = 6;
    static constexpr int kKeySpaceBelow = 7;
    // Words "right", "center", "wordbreak".
    static constexpr int kKeyAlignment = 8;
    static constexpr int kKeyFontFace = 9;
    static constexpr int kKeyFontSize = 10;
    // Words "bold", "italic", "underline".
    static constexpr int kKeyFontStyle = 11;
    // "red" or "blue"; anything else black.
    static constexpr int kKeyColour = 12;
    static constexpr int kKeyHidden = 15;
    static constexpr int kKeyText = 128;
    static constexpr int kFirstInheritedKey = 3;
    static constexpr int kLastInheritedKey = 16;

    // Keys of the page format, measured from the sheet's edges.
    static constexpr int kPageBodyTop = 1;
    static constexpr int kPageBottomMargin = 2;
    static constexpr int kPageBodyLeft = 3;
    static constexpr int kPageRightMargin = 4;
    // Not empty: landscape (the callers set the printer from it).
    static constexpr int kPageLandscape = 6;
    static constexpr int kPageHeadingTop = 7;
    // Top of the page's footer line (print date, page number), from the bottom edge.
    static constexpr int kPageFooter = 8;
    // Space that must remain below a section gap and its header lines.
    static constexpr int kPageMinimumSpace = 10;

    ReportItem() = default;
    explicit ReportItem(int itemKind, bool endsLine = false) : kind(itemKind), lineEnd(endsLine) {}

    // Shorthands for the builders.
    ReportItem& Set(int key, const CStringW& value);
    ReportItem& Set(int key, const char16_t* value) { return Set(key, CStringW(value)); }
    CStringW Get(int key) const;

    // 0 not placed, -1 dropped by pagination, else the page it prints on.
    int page = 0;
    int kind = kText;
    // On the last cell of a printed line.
    bool lineEnd = false;
    ContCampo attributes;
};
