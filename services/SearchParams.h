#pragma once
// The find and replace parameters: filled by the grid's search commands and
// the find and replace dialogs, and kept program-wide as the last search so
// that it can be offered again and continued in another table.
//
// The compare text is prepared once (upper-cased when ignoring case) by
// SetSearchText; Match then upper-cases only the cell text it examines.

#include "core/CStringW.h"
#include "core/ListaCStringW.h"
#include "core/Posizione.h"
#include "services/DataUnitRef.h"

class SearchParams {
public:
    SearchParams() = default;
    SearchParams(const SearchParams& other) = default;
    SearchParams& operator=(const SearchParams& other) = default;

    void Assign(const SearchParams& other) { *this = other; }

    // Fresh parameters for a table: ignore case on, off in replace mode.
    static SearchParams ForView(const DataUnitRef& forUnit, bool replaceMode);

    // searchText = text; compareText = text, upper-cased when ignoreCase is set.
    void SetSearchText(const CStringW& text);
    // Looks for the compare text in text (whole words and case as set); lastText
    // = text. In replace mode a match also gives replacedText: text with its
    // first occurrence replaced by replaceText.
    bool Match(const CStringW& text);
    bool Matches(const CStringW& cellText) { return Match(cellText); }

    CStringW compareText;
    // Where the grid searches: the area's first and last cell, the position to
    // go on from and the cell found (row, view column).
    Posizione areaFirst;
    Posizione areaLast;
    Posizione current;
    Posizione found;
    CStringW searchText;
    CStringW replaceText;
    CStringW lastText;
    CStringW replacedText;
    // Where the compare text was found in the last text (replace mode).
    unsigned matchAt = 0;
    unsigned matchLength = 0;
    ListaCStringW searchHistory;
    ListaCStringW replaceHistory;
    bool wholeWords = false;
    bool ignoreCase = true;
    bool selectedArea = false;
    bool replaceMode = false;
    // The table the parameters were made for, by document serial and unit
    // number: a view may have closed, and a unit number alone would take
    // another file's table for it.
    DataUnitRef unit;
};

// The program-wide kept parameters, owned by the application; null until it
// installs them. Install returns the previous ones.
SearchParams* GetKeptSearchParams();
SearchParams* SetKeptSearchParams(SearchParams* params);
