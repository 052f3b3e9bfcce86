/*
 * An input box with bounds. The setters keep the minimum and maximum as texts, and `SetupWindow`
 * shows them in the hint line. `ValidateInput` runs the base check and then the `PromptService`
 * bounds test under the numeric flag. The bounds must be set before the box is shown.
 */
#include "app/frame/DlgInputBoxMinMax.h"

#include "app/frame/TLStatic.h"
#include "core/LangString.h"
#include "document/PromptService.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

// The integer part of a bound as a text; past the range of a 64-bit
// integer the bound is held at its end.
CStringW BoundText(double bound) {
    // 9.2e18 is just under 2^63, so the cast cannot overflow. For example, 1e20 gives
    // "9200000000000000000", -3.7 gives "-3" and NaN gives "0".
    constexpr double kLimit = 9.2e18;
    const double whole = std::isnan(bound) ? 0.0 : std::trunc(std::fmax(-kLimit, std::fmin(kLimit, bound)));
    const std::string digits = std::to_string(static_cast<long long>(whole));
    // The digits are ASCII, so each byte widens to one UTF-16 unit.
    const std::u16string units(digits.begin(), digits.end());
    return CStringW(units.c_str());
}

} // namespace

DlgInputBoxMinMax::DlgInputBoxMinMax(QWidget* parent, const CStringW& prompt, const CStringW& initialText)
    : DlgInputBox(parent, prompt, initialText) {}

void DlgInputBoxMinMax::SetNumericRange(double minimum, double maximum) {
    // Numeric bounds also switch the comparison to numbers.
    numeric_ = true;
    minimum_ = BoundText(minimum);
    maximum_ = BoundText(maximum);
}

void DlgInputBoxMinMax::SetRange(const CStringW& minimum, const CStringW& maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
}

CStringW DlgInputBoxMinMax::HintText() const {
    CStringW hint;
    // An empty bound is left out. The minimum is followed by two spaces, so bounds "0" and "10"
    // give the min text, "0", two spaces, the max text and "10"; with only a maximum there are no
    // leading spaces.
    if (minimum_.HasText()) {
        hint = LoadLangString(kMinText);
        hint += minimum_;
        hint += CStringW(u"  ");
    }
    if (maximum_.HasText()) {
        hint += LoadLangString(kMaxText);
        hint += maximum_;
    }
    return hint;
}

void DlgInputBoxMinMax::SetupWindow() {
    // The base method hides the hint, so showing it must come after that call.
    DlgInputBox::SetupWindow();
    hint_->SetText(HintText());
    hint_->show();
}

bool DlgInputBoxMinMax::ValidateInput() {
    if (!DlgInputBox::ValidateInput()) return false;
    // A base refusal, such as a bad date, stops before the bounds test.
    return PromptService::IsWithinBounds(value_, minimum_, maximum_, numeric_);
}
