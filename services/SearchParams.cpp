/*
 * Holds the program-wide kept parameters and implements building them for a view, preparing the
 * compare text, and matching one cell text. In replace mode, a match also yields the replaced text
 * and the matched span.
 */
#include "services/SearchParams.h"

#include <utility>

namespace {

SearchParams* keptParams = nullptr;

} // namespace

SearchParams* GetKeptSearchParams() {
    return keptParams;
}

SearchParams* SetKeptSearchParams(SearchParams* params) {
    // Stores the new pointer and returns the old one; the application owns both.
    return std::exchange(keptParams, params);
}

SearchParams SearchParams::ForView(const DataUnitRef& forUnit, bool replaceMode) {
    SearchParams params;
    params.unit = forUnit;
    params.replaceMode = replaceMode;
    // Find ignores case by default; replace respects it.
    params.ignoreCase = !replaceMode;
    return params;
}

void SearchParams::SetSearchText(const CStringW& text) {
    searchText = text;
    compareText = text;
    if (ignoreCase) compareText.MakeUpper();
}

bool SearchParams::Match(const CStringW& text) {
    lastText = text;
    CStringW examined(text);
    if (ignoreCase) examined.MakeUpper();
    unsigned pos = 0;
    if (!examined.Find(compareText, pos, false, wholeWords)) return false;
    if (replaceMode) {
        // Upper-casing maps unit for unit, so the position holds in the original text.
        replacedText = text;
        matchAt = pos;
        // For example, "ab" matched in "x ab" with case ignored gives matchAt 2 and matchLength 2,
        // and units 2 to 4 of the original are replaced.
        matchLength = unsigned(compareText.Characters().size());
        replacedText.ReplaceRange(pos, pos + matchLength, replaceText);
    }
    return true;
}
