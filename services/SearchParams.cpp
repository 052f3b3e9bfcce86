#include "services/SearchParams.h"

SearchParams SearchParams::ForView(OrvDataView* forView, bool replaceMode) {
    SearchParams params;
    params.view = forView;
    params.replaceMode = replaceMode;
    params.ignoreCase = !replaceMode;
    return params;
}

SearchParams SearchParams::ForView(int forUnitId, bool replaceMode) {
    SearchParams params = ForView(static_cast<OrvDataView*>(nullptr), replaceMode);
    params.unitId = forUnitId;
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
        const unsigned length = unsigned(compareText.Characters().size());
        replacedText.ReplaceRange(pos, pos + length, replaceText);
    }
    return true;
}
