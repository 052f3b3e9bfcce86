/*
 * Builds the accounting pages of the properties sheet over one shared properties record. The base,
 * options and address pages always exist; the foreign-currency page exists only for multi-currency
 * double-entry files, the second-currency page only for multi-currency cash-book files, and the
 * VAT page only when VAT is on. PageDialogs lists the dialogs in that same order, followed by the
 * file's own three pages. CanClose walks the pages in the same order, so the index it reports is a
 * position in PageDialogs, and RefusalMessage turns that index back into the refusing page's error
 * text.
 */
#include "accounting/AccountingPropertiesSheet.h"

#include "accounting/AccountingProperties.h"
#include "accounting/ContBase.h"

AccountingPropertiesSheet::AccountingPropertiesSheet(const ContBase& owner, DocumentBaseData& baseData,
                                                     AccountingProperties& properties)
    : accounting(owner, baseData, properties), options(owner, baseData, properties), address(owner, properties) {
    // Each optional page is created here or not at all; PageDialogs, Setup and CanClose all test
    // the same optionals, so the three stay in step.
    if (properties.multiCurrency && owner.IsDoubleEntry()) foreignCurrency.emplace(owner, properties);
    if (properties.multiCurrency && owner.IsCashBookFamily()) currency2.emplace(owner, properties);
    if (properties.hasVat) vat.emplace(owner, properties);
}

std::vector<int> AccountingPropertiesSheet::PageDialogs() const {
    std::vector<int> dialogs = {PP_DatiBase_ContBase_Base::kDialogId, PP_DatiBase_ContBase_Opzioni::kDialogId,
                                PP_DatiBase_ContBase_Address::kDialogId};
    if (foreignCurrency) dialogs.push_back(PP_DatiBase_Doppia_Multi::kDialogId);
    if (currency2) dialogs.push_back(PP_DatiBase_Cassa_Multi::kDialogId);
    if (vat) dialogs.push_back(PP_DatiBase_ContBase_Iva::kDialogId);
    dialogs.insert(dialogs.end(), {kOtherPageDialog, kPasswordPageDialog, kTextsPageDialog});
    return dialogs;
}

void AccountingPropertiesSheet::Setup() {
    accounting.Setup();
    options.Setup();
    address.Setup();
    if (foreignCurrency) foreignCurrency->Setup();
    if (currency2) currency2->Setup();
    if (vat) vat->Setup();
}

bool AccountingPropertiesSheet::CanClose(int& refusedPage) {
    refusedPage = -1;
    if (!accounting.CanClose()) {
        refusedPage = 0;
        return false;
    }
    options.CanClose();
    address.CanClose();
    // The pages after Address, in the order PageDialogs gives them.
    int page = 3;
    if (foreignCurrency) {
        foreignCurrency->CanClose();
        // Each optional page that is present moves the index on, so it stays equal to the page's
        // position: with foreign currency and VAT, Base=0, Options=1, Address=2, foreign
        // currency=3, and VAT refuses at 4.
        ++page;
    }
    if (currency2) {
        if (!currency2->CanClose()) {
            refusedPage = page;
            return false;
        }
        ++page;
    }
    if (vat && !vat->CanClose()) {
        refusedPage = page;
        return false;
    }
    return true;
}

CStringW AccountingPropertiesSheet::RefusalMessage(int refusedPage) const {
    const std::vector<int> dialogs = PageDialogs();
    // An index of -1 (nothing refused) or one past the list gives an empty message.
    if (refusedPage < 0 || size_t(refusedPage) >= dialogs.size()) return CStringW();
    // Switches on the dialog id rather than the index, so the message follows whichever page sits
    // at that position.
    switch (dialogs[size_t(refusedPage)]) {
    case PP_DatiBase_ContBase_Base::kDialogId:
        return accounting.errorMessage;
    case PP_DatiBase_Cassa_Multi::kDialogId:
        return currency2 ? currency2->errorMessage : CStringW();
    case PP_DatiBase_ContBase_Iva::kDialogId:
        return vat ? vat->errorMessage : CStringW();
    default:
        return CStringW();
    }
}
