#pragma once
// The "Address" page (dialog 5040) of the properties sheet, without a
// window: fourteen texts stored as typed.

#include "core/CStringW.h"

#include <array>

class AccountingProperties;
class ContBase;

class PP_DatiBase_ContBase_Address {
public:
    static constexpr int kDialogId = 5040;
    static constexpr int kHelpTopic = 2286;
    static constexpr int kFieldCount = 14;
    // The edits in the order of the texts below.
    static constexpr std::array<int, kFieldCount> kControls = {21, 24, 25, 30, 32, 33, 34,
                                                               35, 37, 36, 40, 41, 42, 43};

    PP_DatiBase_ContBase_Address(const ContBase& owner, AccountingProperties& properties);

    void Setup();
    bool CanClose();

    // Company, name, streets 1 and 2, postal code, city, region, country,
    // web, e-mail, phone, fax, fiscal number, VAT number.
    std::array<CStringW, kFieldCount> texts;

private:
    std::array<CStringW*, kFieldCount> Members();

    AccountingProperties& properties_;
};
