#include "accounting/AccountingPropertiesSheet.h"

#include "accounting/AccountingProperties.h"
#include "accounting/ContBase.h"

AccountingPropertiesSheet::AccountingPropertiesSheet(const ContBase& owner, DocumentBaseData& baseData,
                                                     AccountingProperties& properties)
    : accounting(owner, baseData, properties), options(owner, baseData, properties), address(owner, properties) {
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
    if (foreignCurrency) foreignCurrency->CanClose();
    if (currency2) currency2->CanClose();
    if (vat) vat->CanClose();
    return true;
}
