#pragma once
// The input box with bounds: a value below the minimum or above the maximum
// is refused silently and the box stays open. The bounds are shown under
// the prompt ("Min :0  Max :10").

#include "app/frame/DlgInputBox.h"

class DlgInputBoxMinMax : public DlgInputBox {
    Q_OBJECT
public:
    static constexpr int kMinText = 3550;
    static constexpr int kMaxText = 3551;

    DlgInputBoxMinMax(QWidget* parent, const CStringW& prompt, const CStringW& initialText);

    // Numeric bounds, each cut to an integer; 0 is a bound like any other.
    void SetNumericRange(double minimum, double maximum);
    // Bounds as texts (empty: none), compared as numbers when the numeric
    // flag is on, else as texts.
    void SetRange(const CStringW& minimum, const CStringW& maximum);
    void SetNumeric(bool numeric) { numeric_ = numeric; }

    // The hint shown under the prompt.
    CStringW HintText() const;

protected:
    bool ValidateInput() override;
    void SetupWindow() override;

private:
    CStringW minimum_;
    CStringW maximum_;
};
