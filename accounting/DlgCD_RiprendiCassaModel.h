#pragma once
// The cash-book import options (9008) without their window: the destination
// account (an empty entry, this file's accounts, then its categories), the
// document number (the saved one, then the next free one), start and end
// date (the saved date, then the cash book's first or last date), the
// period as radio buttons and "One transaction per account", which has no
// meaning for single movements. An OK with a date that is no calendar day
// keeps the dialog open with "Invalid date ", one whose destination account
// names none of the accounts offered with "Account not found".

#include "accounting/DlgCD_RiprendiCassa_Parametri.h"
#include "core/ListaContCampo.h"

#include <vector>

class ContBase;

class DlgCD_RiprendiCassaModel {
public:
    static constexpr int kDialogId = 9008;
    static constexpr int kControlStartDate = 20;
    static constexpr int kControlEndDate = 21;
    static constexpr int kControlAll = 22;
    static constexpr int kControlMonthly = 23;
    static constexpr int kControlQuarterly = 24;
    static constexpr int kControlSemester = 25;
    static constexpr int kControlYearly = 26;
    static constexpr int kControlAccount = 27;
    static constexpr int kControlDocument = 28;
    static constexpr int kControlOnePerAccount = 29;
    // The labels of the four combo boxes.
    static constexpr int kLabelStartDate = 30;
    static constexpr int kLabelEndDate = 31;
    static constexpr int kLabelAccount = 32;
    static constexpr int kLabelDocument = 33;
    static constexpr int kInvalidDateText = 3024;

    DlgCD_RiprendiCassaModel(const ContBase& owner, const DlgCD_RiprendiCassa_Parametri& params);

    // Period months of the radio buttons 22-26 in order.
    static const std::vector<int>& PeriodChoices();
    // A radio button: its period; the check box follows.
    void SetPeriodMonths(int months);
    int GetPeriodMonths() const { return params_.periodMonths; }
    bool IsOnePerAccountEnabled() const { return params_.periodMonths != 0; }

    // Key 1 the account, key 3 the line shown.
    ListaContCampo accountRows;
    std::vector<CStringW> documentTexts;
    // Shown in the user's short date form with the full year.
    std::vector<CStringW> startDateTexts;
    std::vector<CStringW> endDateTexts;
    // The controls as they are now (first entries when the dialog opens).
    CStringW accountText;
    CStringW documentText;
    CStringW startDateText;
    CStringW endDateText;
    bool onePerAccount = true;

    // OK: false keeps the dialog open and sets message.
    bool Ok();
    CStringW message;

    const DlgCD_RiprendiCassa_Parametri& GetParams() const { return params_; }

private:
    DlgCD_RiprendiCassa_Parametri params_;
};
