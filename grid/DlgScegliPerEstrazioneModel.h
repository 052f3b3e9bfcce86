#pragma once
// What the extraction dialog (4067) holds and decides, without its window:
// the field entry (0 the empty entry), the condition index, the comparison
// text in the column's editing form, the case and invert boxes and "All
// rows", which switches the selection controls off. In the Selections table
// "All rows" cannot be chosen: that table filters itself.

#include "core/CStringW.h"
#include "core/ExtractionCondition.h"
#include "document/ColonnaList.h"

class DlgScegliPerEstrazioneModel {
public:
    static constexpr int kConditionCount = 11;

    // language: the document's formatting language, for the editing form.
    DlgScegliPerEstrazioneModel(const ColonnaList& columns, const ExtractionCondition& condition,
                                bool selectionsTable, int language);

    int GetEntryCount() const { return columns_.GetCount() + 1; }
    CStringW GetEntryText(int entry) const;
    int GetEntry() const { return entry_; }
    void SetEntry(int entry) { entry_ = entry >= 0 && entry < GetEntryCount() ? entry : 0; }
    int GetConditionIndex() const { return conditionIndex_; }
    void SetConditionIndex(int index) { conditionIndex_ = index >= 0 && index < kConditionCount ? index : 0; }
    const CStringW& GetComparisonText() const { return text_; }
    void SetComparisonText(const CStringW& text) { text_ = text; }
    bool GetIgnoreCase() const { return ignoreCase_; }
    void SetIgnoreCase(bool on) { ignoreCase_ = on; }
    bool GetInvert() const { return invert_; }
    void SetInvert(bool on) { invert_ = on; }
    bool GetAllRows() const { return allRows_; }
    bool IsAllRowsEnabled() const { return !selectionsTable_; }
    void SetAllRows(bool on);
    // Controls 20 to 27 and 30.
    bool IsSelectionEnabled() const { return !allRows_; }

    // OK: no checks; the comparison text goes back to the column's stored form.
    void Store();
    const ExtractionCondition& GetCondition() const { return condition_; }

private:
    ColonnaList columns_;
    ExtractionCondition condition_;
    bool selectionsTable_;
    int language_;
    int entry_ = 0;
    int conditionIndex_ = 0;
    CStringW text_;
    bool ignoreCase_ = false;
    bool invert_ = false;
    bool allRows_ = false;
};
