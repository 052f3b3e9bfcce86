#pragma once
// The "VAT/Sales tax" page (dialog 5065) of the properties sheet, without a
// window: the VAT account, the rounding and the amount each cost centre
// takes.

#include "core/CStringW.h"

#include <array>

class AccountingProperties;
class ContBase;

class PP_DatiBase_ContBase_Iva {
public:
    static constexpr int kDialogId = 5065;
    static constexpr int kHelpTopic = 2290;
    static constexpr int kControlVatAccount = 50;
    static constexpr int kControlRounding = 52;
    static constexpr std::array<int, 3> kCostCentreControls = {53, 55, 57};
    // The three choices of each cost-centre combo, in list order.
    static constexpr std::array<int, 3> kChoiceTexts = {5317, 5318, 5319};

    PP_DatiBase_ContBase_Iva(const ContBase& owner, AccountingProperties& properties);

    void Setup();
    // False, with errorMessage naming the field, when the rounding is no
    // amount a cell would take; nothing is stored then.
    bool CanClose();

    std::array<CStringW, 3> choices;
    CStringW vatAccountText;
    CStringW roundingText;
    // The list index chosen in each cost-centre combo.
    std::array<int, 3> costCentreChoice{};
    CStringW errorMessage;

private:
    const ContBase& owner_;
    AccountingProperties& properties_;
};
