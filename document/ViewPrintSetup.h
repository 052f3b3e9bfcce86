#pragma once
// The print set-up of one view: orientation, zoom, margins, what goes into the
// printout and its seven texts. Margins are in tenths of a millimetre.

#include "core/CStringW.h"

#include <array>

class ViewPrintSetup {
public:
    // The include flags in their stored order (the group "Include in printout").
    enum IncludeFlag {
        kFileHeader = 0,
        kTableHeader,
        kAutotext,
        kColumnHeaders,
        kPageNumbers,
        kPrintTime,
        kPrintDate,
        kRowNumbers,
        kGrid,
        kLargeFont,
        kIncludeFlagCount
    };
    static constexpr int kPrintTextCount = 7;

    ViewPrintSetup();

    void Assign(const ViewPrintSetup& other) { *this = other; }

    bool GetInclude(int flag) const;
    void SetInclude(int flag, bool on);
    // Print texts by number 1..7: 1 header left, 2 header right, 3..7 further
    // texts. Other numbers read empty and are not stored.
    CStringW GetPrintText(int number) const;
    void SetPrintText(int number, const CStringW& text);

    int Reserved1 = 0;
    int Reserved2 = 0;
    int Reserved3 = 0;
    bool Landscape = false;
    // Percent; negative: shrink to the page width, at the absolute value.
    int Zoom = -100;
    int Reserved4 = 0;
    int MarginLeft = 100;
    int MarginRight = 100;
    int MarginTop = 100;
    int MarginBottom = 100;
    std::array<bool, kIncludeFlagCount> Include{};
    std::array<CStringW, kPrintTextCount> PrintTexts;
};
