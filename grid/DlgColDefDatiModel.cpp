/*
 * Holds the field data dialog's values. The constructor turns the column's type into edit texts.
 * ValidateAndStore builds an edited copy from those texts and checks its name against the other
 * columns. Only when the check passes does the copy replace the stored column.
 */
#include "grid/DlgColDefDatiModel.h"

#include <algorithm>

namespace {

CStringW NumberOrEmpty(int value) {
    CStringW text;
    text.SetInt(value, false);
    return text;
}

// A typed count: not a number is 0, and a negative one means nothing.
int ReadCount(const CStringW& text) {
    return std::max(text.ToInt(), 0);
}

} // namespace

DlgColDefDatiModel::DlgColDefDatiModel(const ColumnRecord& column, const ColonnaList& otherFields,
                                       bool isNewField)
    : column_(column), otherFields_(otherFields), isNewField_(isNewField) {
    name = column.Name;
    xmlName = column.ID;
    // Type indexes outside 0 to 5 are held to the nearest end, here and again in ValidateAndStore.
    typeIndex = std::clamp(column.Type.Type, 0, kTypeCount - 1);
    maxLength = NumberOrEmpty(column.Type.MaxLength);
    minLength = NumberOrEmpty(column.Type.MinLength);
    maxValue = column.Type.MaxValue;
    minValue = column.Type.MinValue;
    decimals.SetInt(column.Type.Decimals, true);
    allCaps = column.Type.UpperCase;
}

CStringW DlgColDefDatiModel::GetFieldNumberText() const {
    return NumberOrEmpty(column_.Number);
}

bool DlgColDefDatiModel::ValidateAndStore() {
    ColumnRecord edited(column_);
    FieldTypeInfo type(column_.Type);
    type.Type = std::clamp(typeIndex, 0, kTypeCount - 1);
    edited.SetName(name, true);
    // A new field also takes its name as its first header and its description.
    if (isNewField_) {
        edited.Header1 = name;
        edited.Description = name;
    }
    if (xmlName.HasText()) edited.SetId(xmlName);
    type.MaxLength = ReadCount(maxLength);
    type.MinLength = ReadCount(minLength);
    type.Decimals = ReadCount(decimals);
    type.MaxValue = maxValue;
    type.MinValue = minValue;
    type.UpperCase = allCaps;
    edited.Type = type;

    if (!edited.Name.HasText()) return false;
    for (int i = 0; const ColumnRecord* other = otherFields_.ColumnAt(i); ++i) {
        // The edited column itself is found in the list by its number and skipped.
        if (other->Number == edited.Number) continue;
        // A conflict is the same name, or the same XML name when the other column has one.
        if (other->Name == edited.Name || (other->ID.HasText() && other->ID == edited.ID)) return false;
    }
    // The stored column changes only after every check has passed.
    column_ = edited;
    return true;
}
