#pragma once
// Dialog 9028 "Carry forward new balances": a thin form over
// DlgCD_RiportaSaldiModel. The boxes Balance Sheet and Profit and Loss turn
// the allocation lines on and off; OK reads every control into the record.

#include "accounting/DlgCD_RiportaSaldiModel.h"
#include "app/frame/OrvDialogWindow.h"

#include <array>

class QCheckBox;
class QGroupBox;
class TLComboBox;
class TLEdit;
class TLStatic;

class DlgCD_RiportaSaldi : public OrvDialogWindow {
    Q_OBJECT
public:
    DlgCD_RiportaSaldi(QWidget* parent, ContDoppia& owner, const DlgCD_RiportaSaldi_Parametri& record,
                       const CStringW& total);

    const DlgCD_RiportaSaldi_Parametri& GetParams() const { return model_.record; }

protected:
    void SetupWindow() override;

private:
    static constexpr int kLines = DlgCD_RiportaSaldi_Parametri::kAllocationCount;
    // The names assistive tools read for line @1's account and amount: the
    // column headings above them label no single control.
    static constexpr int kTextLineAccount = 103;
    static constexpr int kTextLineAmount = DlgCD_RiportaSaldiModel::kTextLineAmount;

    void ReadControls();
    void EnableAllocation();
    void CmOk();

    DlgCD_RiportaSaldiModel model_;
    std::array<QCheckBox*, DlgCD_RiportaSaldiModel::kBoxCount> boxes_{};
    QGroupBox* allocation_;
    TLStatic* total_;
    std::array<TLComboBox*, kLines> accounts_{};
    std::array<TLEdit*, kLines> amounts_{};
};
