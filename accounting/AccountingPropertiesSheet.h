#pragma once
// The window-free half of sheet 3210 "File and accounting properties" of an
// accounting file: the accounting pages over the working copies, in the
// order the sheet adds them, before the file's own pages (other settings,
// password, free texts).

#include "accounting/PP_DatiBase_Cassa_Multi.h"
#include "accounting/PP_DatiBase_ContBase_Address.h"
#include "accounting/PP_DatiBase_ContBase_Base.h"
#include "accounting/PP_DatiBase_ContBase_Iva.h"
#include "accounting/PP_DatiBase_ContBase_Opzioni.h"
#include "accounting/PP_DatiBase_Doppia_Multi.h"

#include <optional>
#include <vector>

class AccountingPropertiesSheet {
public:
    static constexpr int kTitleText = 3210;
    // The file's pages after the accounting ones, and the free texts' help.
    static constexpr int kOtherPageDialog = 4031;
    static constexpr int kPasswordPageDialog = 4034;
    static constexpr int kTextsPageDialog = 4090;
    static constexpr int kTextsHelpTopic = 2207;

    AccountingPropertiesSheet(const ContBase& owner, DocumentBaseData& baseData, AccountingProperties& properties);

    // The dialogs of every page, accounting pages first.
    std::vector<int> PageDialogs() const;
    // Every accounting page set up, as the sheet shows them.
    void Setup();
    // The accounting pages' checks in sheet order; false at the first that
    // refuses, with its index in refusedPage.
    bool CanClose(int& refusedPage);
    // The message of the page at refusedPage that refused (empty for a page
    // that never refuses).
    CStringW RefusalMessage(int refusedPage) const;

    PP_DatiBase_ContBase_Base accounting;
    PP_DatiBase_ContBase_Opzioni options;
    PP_DatiBase_ContBase_Address address;
    std::optional<PP_DatiBase_Doppia_Multi> foreignCurrency;
    std::optional<PP_DatiBase_Cassa_Multi> currency2;
    std::optional<PP_DatiBase_ContBase_Iva> vat;
};
