/*
 * Tests a row's text against the stored operator: ordering operators on numeric columns compare
 * decimal values, everything else compares the optionally upper-cased text, and inversion is
 * applied last on both paths. GetConditionName maps a condition number to its display string.
 */
#include "core/ExtractionCondition.h"

#include "core/AmountDecimal.h"
#include "core/LangString.h"

ExtractionCondition::ExtractionCondition() = default;

ExtractionCondition::~ExtractionCondition() = default;

ExtractionCondition& ExtractionCondition::Assign(const ExtractionCondition& other) {
    *this = other;
    return *this;
}

void ExtractionCondition::SetComparisonText(const CStringW& text) {
    comparisonText_ = text;
    if (ignoreCase_) comparisonText_.MakeUpper();
}

void ExtractionCondition::SetIgnoreCase(bool ignoreCase) {
    ignoreCase_ = ignoreCase;
    // Folding happens in whichever setter runs second, so SetComparisonText then
    // SetIgnoreCase(true) and the reverse order both store "ABC" for "abc".
    if (ignoreCase_) comparisonText_.MakeUpper();
}

namespace {

// A cell or comparison text as a number: empty or unreadable counts 0.
AmountDecimal ReadNumber(const CStringW& text) {
    AmountDecimal value;
    value.SetText(text);
    if (value.IsSpecial()) value = AmountDecimal();
    return value;
}

// -1, 0 or 1 as a compares with b.
int CompareNumbers(const CStringW& a, const CStringW& b) {
    const AmountDecimal x = ReadNumber(a);
    const AmountDecimal y = ReadNumber(b);
    // Uses only operator<, twice: 9.00 against 10 gives -1, and two equal values give 0.
    return x < y ? -1 : (y < x ? 1 : 0);
}

} // namespace

bool ExtractionCondition::Matches(const CStringW& text) const {
    // Equality, contains and blank stay on the text path even for numeric columns, so "10.0" is
    // not equal to "10".
    if (numeric_ && condition_ >= kGreater && condition_ <= kLessOrEqual) {
        const int order = CompareNumbers(text, comparisonText_);
        bool result = false;
        switch (condition_) {
        case kGreater:
            result = order > 0;
            break;
        case kLess:
            result = order < 0;
            break;
        case kGreaterOrEqual:
            result = order >= 0;
            break;
        // Only kLessOrEqual can reach here after the range test above.
        default:
            result = order <= 0;
            break;
        }
        return invert_ ? !result : result;
    }
    CStringW t(text);
    if (ignoreCase_) t.MakeUpper();
    const CStringW& c = comparisonText_;
    unsigned pos = 0;
    bool result = false;
    switch (condition_) {
    case kEqual:
        result = t == c;
        break;
    case kDifferent:
        result = t != c;
        break;
    case kGreater:
        result = t > c;
        break;
    case kLess:
        result = t < c;
        break;
    case kGreaterOrEqual:
        result = t >= c;
        break;
    case kLessOrEqual:
        result = t <= c;
        break;
    case kContains:
        // Case is already folded on both sides when asked for.
        result = t.Find(c, pos, false, wholeWord_);
        break;
    case kNotContains:
        result = !t.Find(c, pos, false, wholeWord_);
        break;
    case kBlank:
        // Blank tests the original text; folding could not change its emptiness.
        result = !text.HasText();
        break;
    case kNotBlank:
        result = text.HasText();
        break;
    default:
        result = false;
        break;
    }
    // An unknown condition that is inverted therefore matches every row.
    return invert_ ? !result : result;
}

CStringW GetConditionName(int condition) {
    int id = 0;
    // Ids for kEqual to kNotContains are consecutive, e.g. kContains (7) gives 3571; kNone and any
    // other number give the empty text.
    if (condition >= ExtractionCondition::kEqual && condition <= ExtractionCondition::kNotContains)
        id = 3564 + condition;
    else if (condition == ExtractionCondition::kBlank)
        id = 3575;
    else if (condition == ExtractionCondition::kNotBlank)
        id = 3576;
    return id ? LoadLangString(id) : CStringW();
}
