#pragma once
// The data type of a column: its kind, limits, decimals and rounding. Cells
// keep every value as text in one stored form per type ("yyyymmdd" dates,
// nine-digit times, '.' decimals, "1" or empty for true/false); the field type
// turns typed text into that form, checks it before the table stores it, and
// turns stored values into the texts of the grid, the cell editor and exports.
//
// Every operation works on the text in place; an empty text is left alone.

#include "core/AmountDecimal.h"
#include "core/CStringW.h"
#include "core/ContCampo.h"

class FieldTypeInfo {
public:
    enum Kind { kString = 0, kNumber = 1, kAmount = 2, kDate = 3, kTime = 4, kBool = 5 };
    // The length limit a MaxLength of 0 stands for.
    static constexpr int kUnlimitedLength = 10000000;

    FieldTypeInfo() : FieldTypeInfo(kString) {}
    explicit FieldTypeInfo(int type);

    // Keys 1 to 7 of the data-type record of a document file (limits, type,
    // lengths, decimals, upper case), as every file version lays them out.
    void ReadRecordBag(const ContCampo& bag);

    AmountFormat GetAmountFormat() const { return AmountFormat(Decimals, RoundingType); }
    void SetMinValue(const CStringW& text) { MinValue = text; }
    void SetMaxValue(const CStringW& text) { MaxValue = text; }

    // 0 when the text is accepted (it may have been rewritten to its stored
    // form); otherwise a validation code for ValidationMessageId.
    int Validate(CStringW& text) const;
    int ValidateString(CStringW& text) const;
    int ValidateNumber(CStringW& text) const;

    // Typed text to stored form ("1.5m": 1500); false for an unknown type,
    // for a number it cannot read (left as typed) and for a date it cannot
    // read, which mostly stays as typed: the check refuses them.
    bool ParseInput(CStringW& text) const;
    // Stored value to the grid's text; false when the caller should show the
    // value as stored (empty values, String, unknown types).
    bool FormatForDisplay(CStringW& value, const CStringW& format, int language) const;
    bool ToEditText(CStringW& value, int language) const;
    // Dates "yyyy-mm-dd", times "hh:mm:ss.iii"; other types unchanged.
    bool ToIsoText(CStringW& value) const;
    // A stored value read from outside brought to the stored form.
    bool SanitizeStoredText(CStringW& text) const;
    // As SanitizeStoredText, but times are read the way they are typed, and
    // a date whose digits give no date, or that holds more than its digits
    // and plain marks between them (IsPlainDateText), stays as it came, for
    // the check to refuse.
    bool NormalizeImportedText(CStringW& text) const;

    int Type = kString;
    int MaxLength = 256;
    int MinLength = 0;
    int Decimals = 0;
    int RoundingType = 1;
    bool UpperCase = false;
    CStringW MinValue;
    CStringW MaxValue;
};

// Validation codes; 2 is kept for callers that report it.
enum ValidationCode {
    kValidOk = 0,
    kValidUnknownType = 1,
    kValidRowInUse = 2,
    kValidNoSuchColumn = 3,
    kValidBelowMinimum = 5,
    kValidAboveMaximum = 6,
    kValidBadDate = 7,
    kValidNotNumeric = 8,
    kValidBadTime = 9,
    kValidRowTooLong = 10,
};

// 0 for a valid "yyyymmdd" date; an all-zero text and one without any digit
// are cleared and accepted; else 7 (digits among other characters too).
int ValidateDateText(CStringW& text);
// 0 for a valid nine-digit time "hhmmssiii" (24:00:00.000 included); a text
// reading as 0 is cleared and accepted; anything else 9.
int ValidateTimeText(CStringW& text);
// The string-table message of a validation code.
int ValidationMessageId(int code);
