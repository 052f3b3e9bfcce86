#pragma once
// A number typed into a dialog (an amount, a rate, a multiplier, a rounding)
// read exactly as a cell of that type reads what is typed into it: the
// field type's input reader, then its check. A dialog that reads its numbers
// here accepts what a cell accepts and refuses, naming its field, what a
// cell refuses; nothing is cut short or dropped on the way.

#include "core/AmountDecimal.h"
#include "core/CStringW.h"
#include "document/FieldTypeInfo.h"

class TypedAmountReader {
public:
    // The kind is FieldTypeInfo::kAmount or kNumber; the stored form has the
    // format's decimals, rounded by its rounding type.
    explicit TypedAmountReader(const AmountFormat& format, int kind = FieldTypeInfo::kAmount);

    // kValidOk with stored set to the stored form ('.' decimals; empty for a
    // text of blanks and for zero, as a cell keeps them); otherwise the
    // validation code of the refusal, stored left alone.
    int Read(const CStringW& typed, CStringW& stored) const;
    // True when typed is read (stored set as by Read); otherwise false with
    // refusal set to RefusalMessage for the field.
    bool ReadField(const CStringW& typed, const CStringW& field, CStringW& stored, CStringW& refusal) const;

    // "<field> (<typed>): <the check's text for code>", from text 3036.
    static CStringW RefusalMessage(const CStringW& field, const CStringW& typed, int code);
    // A stored number as the user types it back: the user's decimal mark.
    static CStringW EditText(const CStringW& stored);

    static constexpr int kRefusalText = 3036;

private:
    FieldTypeInfo type_;
};
