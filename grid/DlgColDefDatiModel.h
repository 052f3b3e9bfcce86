#pragma once
// What the field data dialog (4073) holds and decides, without its window:
// name, XML name, data type, lengths, bounds, decimals and "All caps" of one
// column. A system column cannot be changed; a name that is empty or that
// another column of the table already has (name or XML name) is refused.

#include "core/CStringW.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"

class DlgColDefDatiModel {
public:
    static constexpr int kTypeCount = 6;

    // otherFields: the table's columns the names are compared with.
    DlgColDefDatiModel(const ColumnRecord& column, const ColonnaList& otherFields, bool isNewField);

    CStringW name;
    CStringW xmlName;
    int typeIndex = 0;
    CStringW maxLength;
    CStringW minLength;
    CStringW maxValue;
    CStringW minValue;
    CStringW decimals;
    bool allCaps = false;

    // The "Field number" static.
    CStringW GetFieldNumberText() const;
    bool IsNameEnabled() const { return !column_.System || isNewField_; }
    bool IsDefinitionEnabled() const { return !column_.System; }

    // False (message 3093 for the caller) when the name is refused; the
    // column is then unchanged and the typed texts stay.
    bool ValidateAndStore();
    const ColumnRecord& GetColumn() const { return column_; }

private:
    ColumnRecord column_;
    ColonnaList otherFields_;
    bool isNewField_;
};
