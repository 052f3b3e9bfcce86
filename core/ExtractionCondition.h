#pragma once
// A condition that selects rows by one column's text: one operator, optionally
// inverted, case-insensitive and (for the "contains" operators) whole words
// only. While ignoreCase is set the comparison text is kept upper-cased, so a
// match upper-cases only the row's text.

#include "core/CStringW.h"

class ExtractionCondition {
public:
    enum Condition {
        kNone = 0,
        kEqual = 1,
        kDifferent = 2,
        kGreater = 3,
        kLess = 4,
        kGreaterOrEqual = 5,
        kLessOrEqual = 6,
        kContains = 7,
        kNotContains = 8,
        kBlank = 9,
        kNotBlank = 10,
    };

    // Empty texts, column 0, no condition, every flag off.
    ExtractionCondition();
    ExtractionCondition(const ExtractionCondition& other) = default;
    ExtractionCondition& operator=(const ExtractionCondition& other) = default;
    ~ExtractionCondition();

    // Copies both texts and every other field.
    ExtractionCondition& Assign(const ExtractionCondition& other);

    const CStringW& GetName() const { return name_; }
    void SetName(const CStringW& name) { name_ = name; }
    int GetColumn() const { return column_; }
    void SetColumn(int column) { column_ = column; }
    int GetCondition() const { return condition_; }
    void SetCondition(int condition) { condition_ = condition; }
    bool IsInverted() const { return invert_; }
    void SetInvert(bool invert) { invert_ = invert; }
    // Upper-cased on the way in while ignoreCase is set.
    const CStringW& GetComparisonText() const { return comparisonText_; }
    void SetComparisonText(const CStringW& text);
    bool IsIgnoreCase() const { return ignoreCase_; }
    // Setting it upper-cases the comparison text; clearing it keeps the text as it is.
    void SetIgnoreCase(bool ignoreCase);
    bool IsWholeWord() const { return wholeWord_; }
    void SetWholeWord(bool wholeWord) { wholeWord_ = wholeWord; }
    // Kept for the callers that store it; the test itself ignores it.
    bool GetSpareFlag() const { return spare_; }
    void SetSpareFlag(bool spare) { spare_ = spare; }
    // All rows: the extraction commands then keep every row.
    bool IsAllRows() const { return allRows_; }
    void SetAllRows(bool allRows) { allRows_ = allRows; }
    // Set by the caller for a Number or Amount column: the ordering operators
    // then compare decimal values (an empty or unreadable text counts 0), so
    // "> 10" does not keep 9.00. Not stored with the condition.
    bool IsNumeric() const { return numeric_; }
    void SetNumeric(bool numeric) { numeric_ = numeric; }

    // Whether a row whose column holds text satisfies the condition. The
    // ordering operators compare texts unit by unit, not numbers ("10" < "9");
    // an unknown condition matches nothing (before inversion). Numeric
    // conditions compare the ordering operators as decimals.
    bool Matches(const CStringW& text) const;

private:
    CStringW name_;
    int column_ = 0;
    int condition_ = kNone;
    bool invert_ = false;
    CStringW comparisonText_;
    bool ignoreCase_ = false;
    bool wholeWord_ = false;
    bool spare_ = false;
    bool allRows_ = false;
    bool numeric_ = false;
};

// The display text of a condition ("= Equal" ... "Not blank") in the current
// language; empty for a number that is no condition.
CStringW GetConditionName(int condition);
