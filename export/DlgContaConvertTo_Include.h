#pragma once
// The accounting export's include page (dialog 5035): which accounting
// tables, cards and period tables go out, the period lengths and their
// count. Boxes of tables the file lacks are hidden and their flags cleared.

#include "export/ConvertToPage.h"

class CB_ArchiviaTo_parametri;

class DlgContaConvertTo_Include : public ConvertToPage {
public:
    static constexpr int kDialogId = 5035;
    static constexpr int kHelpTopic = 2295;
    static constexpr int kAccountsByPeriodBox = 39;
    static constexpr int kAccountsKindCombo = 40;
    static constexpr int kVatByPeriodBox = 41;
    static constexpr int kVatKindCombo = 42;
    static constexpr int kMaxPeriodsEdit = 50;
    static constexpr int kMaxPeriodsLabel = 51;

    explicit DlgContaConvertTo_Include(CB_ArchiviaTo_parametri* options);

    void SetupWindow() override;
    // Every box into its flag, the combos' values into the kinds, the
    // number into maxPeriods (at most 1000); true.
    bool SaveToOptions() override;
    void Command(int id) override;

private:
    void AddFlag(int id, bool CB_ArchiviaTo_parametri::*flag);
    void EnableCombos();
    void SelectValue(int comboId, int value);
    int SelectedValue(int comboId, int fallback) const;

    CB_ArchiviaTo_parametri* accounting_;
};
