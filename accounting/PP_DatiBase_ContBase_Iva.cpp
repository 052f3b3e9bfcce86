#include "accounting/PP_DatiBase_ContBase_Iva.h"

#include "accounting/AccountingProperties.h"
#include "accounting/ContBase.h"
#include "accounting/PP_DatiBase_Cassa_Multi.h"
#include "core/AmountDecimal.h"
#include "core/LangString.h"
#include "document/OrvCartella.h"

PP_DatiBase_ContBase_Iva::PP_DatiBase_ContBase_Iva(const ContBase& owner, AccountingProperties& properties)
    : owner_(owner), properties_(properties) {}

void PP_DatiBase_ContBase_Iva::Setup() {
    for (size_t i = 0; i < choices.size(); ++i)
        choices[i] = LoadLangString(kChoiceTexts[i]);
    vatAccountText = properties_.vatAccount;
    roundingText = PP_DatiBase_Cassa_Multi::ShownNumber(properties_.vatRounding, true);
    costCentreChoice = {properties_.cc1VatAmount, properties_.cc2VatAmount, properties_.cc3VatAmount};
}

bool PP_DatiBase_ContBase_Iva::CanClose() {
    CStringW account(vatAccountText);
    account.TrimChar(u' ');
    account.MakeUpper();
    properties_.vatAccount = account;
    const OrvCartella* document = owner_.GetDocument();
    const AmountFormat format = document ? document->GetBaseData().amountFormat : AmountFormat();
    properties_.vatRounding = PP_DatiBase_Cassa_Multi::ReadNumberInput(roundingText, format.decimals,
                                                                       format.roundingType);
    properties_.cc1VatAmount = costCentreChoice[0];
    properties_.cc2VatAmount = costCentreChoice[1];
    properties_.cc3VatAmount = costCentreChoice[2];
    return true;
}
