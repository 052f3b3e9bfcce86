/*
 * Holds one extraction condition as it is edited. The constructor turns the stored condition into
 * the dialog's state: the column number becomes an entry and the comparison text becomes the
 * column's editing form in the given language. Store reverses both into a copy of the condition,
 * which GetCondition returns.
 */
#include "grid/DlgScegliPerEstrazioneModel.h"

#include "document/ColumnRecord.h"

DlgScegliPerEstrazioneModel::DlgScegliPerEstrazioneModel(const ColonnaList& columns,
                                                         const ExtractionCondition& condition,
                                                         bool selectionsTable, int language)
    : columns_(columns), condition_(condition), selectionsTable_(selectionsTable), language_(language) {
    int index = 0;
    // The entry stays 0 when the column number is 0 or not among the columns.
    if (condition.GetColumn() > 0 && columns_.FindColumnIndex(condition.GetColumn(), index))
        entry_ = index + 1;
    SetConditionIndex(condition.GetCondition());
    text_ = condition.GetComparisonText();
    // With no column the text stays in its stored form.
    if (const ColumnRecord* column = entry_ > 0 ? columns_.ColumnAt(entry_ - 1) : nullptr)
        column->Type.ToEditText(text_, language_);
    ignoreCase_ = condition.IsIgnoreCase();
    invert_ = condition.IsInverted();
}

CStringW DlgScegliPerEstrazioneModel::GetEntryText(int entry) const {
    const ColumnRecord* column = entry > 0 ? columns_.ColumnAt(entry - 1) : nullptr;
    if (!column) return CStringW();
    return column->Name.HasText() ? column->Name : CStringW(u" ");
}

void DlgScegliPerEstrazioneModel::SetAllRows(bool on) {
    // In the Selections table the box stays off.
    if (IsAllRowsEnabled()) allRows_ = on;
}

void DlgScegliPerEstrazioneModel::Store() {
    const ColumnRecord* column = entry_ > 0 ? columns_.ColumnAt(entry_ - 1) : nullptr;
    condition_.SetColumn(column ? column->Number : 0);
    condition_.SetCondition(conditionIndex_);
    condition_.SetInvert(invert_);
    condition_.SetAllRows(allRows_);
    CStringW text = text_;
    // The text is parsed in a copy, so text_ keeps the editing form.
    if (column) column->Type.ParseInput(text);
    // Case folding applies to the text set after it.
    condition_.SetIgnoreCase(ignoreCase_);
    condition_.SetComparisonText(text);
}
