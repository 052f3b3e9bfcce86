/*
 * Backs the VAT page. Setup loads the combo choice texts and shows the stored VAT account,
 * rounding and each cost centre's choice. CanClose reads the rounding as an amount in the
 * document's format, falling back to a default format without a document. Only then does it store
 * everything.
 */
#include "accounting/PP_DatiBase_ContBase_Iva.h"

#include "accounting/AccountingProperties.h"
#include "accounting/ContBase.h"
#include "accounting/PP_DatiBase_Cassa_Multi.h"
#include "core/AmountDecimal.h"
#include "core/LangString.h"
#include "document/OrvCartella.h"
#include "document/TypedAmountReader.h"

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
    const OrvCartella* document = owner_.GetDocument();
    const AmountFormat format = document ? document->GetBaseData().amountFormat : AmountFormat();
    CStringW rounding;
    errorMessage.Clear();
    // A refused rounding returns before any property is written, so the VAT account and
    // cost-centre choices stay as stored too.
    if (!TypedAmountReader(format).ReadField(roundingText, LoadDialogControlCaption(kDialogId, kControlRounding),
                                             rounding, errorMessage))
        return false;
    // The account is stored trimmed and in upper case, whatever was typed.
    CStringW account(vatAccountText);
    account.TrimChar(u' ');
    account.MakeUpper();
    properties_.vatAccount = account;
    properties_.vatRounding = rounding;
    properties_.cc1VatAmount = costCentreChoice[0];
    properties_.cc2VatAmount = costCentreChoice[1];
    properties_.cc3VatAmount = costCentreChoice[2];
    return true;
}
