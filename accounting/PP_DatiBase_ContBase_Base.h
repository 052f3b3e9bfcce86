#pragma once
// The "Accounting" page (dialog 5045) of the properties sheet, without a
// window: the two headers, the opening and closing dates and the basic
// currency over the working copies. The only accounting page that refuses:
// an invalid date keeps it open with a message.

#include "core/CStringW.h"
#include "core/ListaContCampo.h"

class AccountingProperties;
class ContBase;
class DocumentBaseData;

class PP_DatiBase_ContBase_Base {
public:
    static constexpr int kDialogId = 5045;
    static constexpr int kHelpTopic = 2284;
    static constexpr int kControlHeaderLeft = 21;
    static constexpr int kControlHeaderRight = 23;
    static constexpr int kControlOpeningDate = 25;
    static constexpr int kControlClosingDate = 26;
    static constexpr int kControlCurrency = 52;
    static constexpr int kInvalidDateText = 3024;
    static constexpr int kProgramTitleText = 3201;

    PP_DatiBase_ContBase_Base(const ContBase& owner, DocumentBaseData& baseData, AccountingProperties& properties);

    void Setup();
    // False, with errorMessage set, when a date is invalid; the headers are
    // stored either way.
    bool CanClose();

    // Rows of the currency list: key 1 the code, 3 the text, 4 the sort text.
    ListaContCampo currencyRows;
    CStringW headerLeft;
    CStringW headerRight;
    CStringW openingDateText;
    CStringW closingDateText;
    // The code of the currency chosen, or the text typed.
    CStringW currencyText;
    bool currencyEnabled = true;
    CStringW errorMessage;

private:
    DocumentBaseData& baseData_;
    AccountingProperties& properties_;
};
