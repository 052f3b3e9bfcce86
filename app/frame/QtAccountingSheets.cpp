/*
 * Implements the Qt side of the accounting sheets and dialogs. Each method runs a modal dialog or
 * TLPropertySheet under DialogOwner::Get(). Most of them edit a working copy of the caller's
 * record and write it back only when the run ends with kIdOk, returning true; any other end
 * returns false and leaves the caller's record as it was. The import editors hand this
 * copy-and-confirm step to OptionRecordEditor::Edit through a lambda that runs the dialog on the
 * working record. The sheets create their pages with new, passing the sheet, so the pages share
 * the working copies and the sheet's closing state (closedPage, closedByExtra) is read after Run
 * returns.
 */
#include "app/frame/QtAccountingSheets.h"

#include "accounting/AccountCardSheet.h"
#include "accounting/AccountingProperties.h"
#include "accounting/AccountingPropertiesSheet.h"
#include "app/frame/AccountingOptionsPageForm.h"
#include "app/frame/AccountingPageForm.h"
#include "app/frame/AddressPageForm.h"
#include "app/frame/Currency2PageForm.h"
#include "app/frame/ForeignCurrencyPageForm.h"
#include "app/frame/PP_ChiaveTesto.h"
#include "app/frame/PP_DatiBase_Password.h"
#include "app/frame/PP_DatiBase_Varia.h"
#include "app/frame/VatPageForm.h"
#include "document/DocumentBaseData.h"
#include "accounting/BalanceByPeriodSheet.h"
#include "accounting/ContiPerPeriodo_Parametri.h"
#include "accounting/JournalOptionsSheet.h"
#include "accounting/SchedaConto_Parametri.h"
#include "accounting/TransactionLockRequest.h"
#include "app/frame/AccountCardOptionsPageForm.h"
#include "app/frame/AccountSelectionPageForm.h"
#include "app/frame/ListPageForm.h"
#include "app/frame/PP_InputBoxLista.h"
#include "app/frame/PeriodSheetPage.h"
#include "app/frame/DlgBloccaRegistrazioni_Base.h"
#include "app/frame/DlgBloccaRegistrazioni_Info.h"
#include "app/frame/Dlg_ImportaCambi.h"
#include "app/frame/Dlg_ImportaConti.h"
#include "app/frame/Dlg_ImportaFile.h"
#include "app/frame/Dlg_ImportaMov.h"
#include "document/OptionRecordEditor.h"
#include "app/frame/DlgCD_Prospetto.h"
#include "app/frame/DlgCD_RiprendiCassa.h"
#include "app/frame/ShBaseFrame.h"
#include "app/frame/TLPropertySheet.h"
#include "core/LangString.h"
#include "app/frame/DlgCD_RiportaSaldi.h"
#include "app/frame/Dlg_AggiornaSaldiApertura.h"
#include "accounting/ContBase.h"
#include "accounting/ReportBilancioOpzioni.h"
#include "app/frame/PP_ChiaveTesto.h"
#include "app/frame/PeriodPropertyPage.h"
#include "app/frame/ReportBilancioBasePage.h"
#include "app/frame/ReportMarginiPage.h"
#include "accounting/ReportSempliceOpzioni.h"
#include "app/frame/ReportSempliceBasePage.h"

#include "platform/qt/DialogOwner.h"

// Both pages are built over the same copy, so what one page changes the other sees. The caller's
// request is replaced by the whole copy only on OK.
bool QtAccountingSheets::EditTransactionLock(TransactionLockRequest& request) {
    QWidget* owner = DialogOwner::Get();
    TransactionLockRequest edit(request);
    TLPropertySheet sheet(owner, LoadLangString(kLockTitleText));
    new DlgBloccaRegistrazioni_Base(&sheet, edit);
    new DlgBloccaRegistrazioni_Info(&sheet, edit);
    if (sheet.Run() != OrvDialogWindow::kIdOk) return false;
    request = edit;
    return true;
}

// The lambda runs the dialog over the working record that OptionRecordEditor::Edit hands it. It
// returns false for any close other than OK. On OK it overwrites that record with the dialog's
// choice, so the dialog's edits reach the record only through GetChoice.
bool QtAccountingSheets::EditImportFile(ContBase& owner, ImportFileChoice& choice) {
    return OptionRecordEditor::Edit(choice, [&](ImportFileChoice& working) {
        Dlg_ImportaFile dialog(DialogOwner::Get(), owner, working);
        if (dialog.Run() != OrvDialogWindow::kIdOk) return false;
        working = dialog.GetChoice();
        return true;
    });
}

// Same pattern as the file import. withAccountList is passed through to the dialog unchanged.
bool QtAccountingSheets::EditImportTransactionOptions(const ContBase& owner, Dlg_ImportaMov_Parametri& params,
                                                      bool withAccountList) {
    return OptionRecordEditor::Edit(params, [&](Dlg_ImportaMov_Parametri& working) {
        Dlg_ImportaMov dialog(DialogOwner::Get(), owner, working, withAccountList);
        if (dialog.Run() != OrvDialogWindow::kIdOk) return false;
        working = dialog.GetParams();
        return true;
    });
}

// Same pattern. forCategories is passed through to the dialog unchanged.
bool QtAccountingSheets::EditImportAccountOptions(Dlg_ImportaConti_Parametri& params, bool forCategories) {
    return OptionRecordEditor::Edit(params, [&](Dlg_ImportaConti_Parametri& working) {
        Dlg_ImportaConti dialog(DialogOwner::Get(), working, forCategories);
        if (dialog.Run() != OrvDialogWindow::kIdOk) return false;
        working = dialog.GetParams();
        return true;
    });
}

// Same pattern. The date rows are handed to the dialog as they are.
bool QtAccountingSheets::EditImportRateOptions(Dlg_ImportaCambi_Parametri& params, const ListaContCampo& dateRows) {
    return OptionRecordEditor::Edit(params, [&](Dlg_ImportaCambi_Parametri& working) {
        Dlg_ImportaCambi dialog(DialogOwner::Get(), working, dateRows);
        if (dialog.Run() != OrvDialogWindow::kIdOk) return false;
        working = dialog.GetParams();
        return true;
    });
}

// The form is given the caller's items themselves, not a copy, and owner is not used. The result
// says only whether the form closed with OK.
bool QtAccountingSheets::EditExternalAccountingReport(ContBase& /*owner*/, ProspettoItems& dialog) {
    DlgCD_Prospetto form(DialogOwner::Get(), dialog);
    return form.Run() == OrvDialogWindow::kIdOk;
}

bool QtAccountingSheets::EditImportCashBookOptions(const ContBase& owner, DlgCD_RiprendiCassa_Parametri& params) {
    return OptionRecordEditor::Edit(params, [&](DlgCD_RiprendiCassa_Parametri& working) {
        DlgCD_RiprendiCassa dialog(DialogOwner::Get(), owner, working);
        if (dialog.Run() != OrvDialogWindow::kIdOk) return false;
        working = dialog.GetParams();
        return true;
    });
}

// Runs the dialog directly, without OptionRecordEditor. params is replaced by the dialog's
// parameters only on OK.
bool QtAccountingSheets::EditCarryForwardBalances(ContDoppia& owner, DlgCD_RiportaSaldi_Parametri& params,
                                                  const CStringW& total) {
    DlgCD_RiportaSaldi dialog(DialogOwner::Get(), owner, params, total);
    if (dialog.Run() != OrvDialogWindow::kIdOk) return false;
    params = dialog.GetParams();
    return true;
}

// The dialog gets the owner's document and the current name. fileName changes only on OK.
bool QtAccountingSheets::EditPreviousYearFile(ContBase& owner, CStringW& fileName) {
    Dlg_AggiornaSaldiApertura dialog(DialogOwner::Get(), owner.GetDocument(), fileName);
    if (dialog.Run() != OrvDialogWindow::kIdOk) return false;
    fileName = dialog.GetFileName();
    return true;
}

// The sheet opens on the copy's start page. OK is relabelled as preview and the extra button as
// print. Both end the run with kIdOk, so print tells the two apart through closedByExtra, and
// lastPage reports the page shown when the sheet closed.
bool QtAccountingSheets::EditEnhancedBalanceSheet(ReportBilancioOpzioni& options, bool hasCurrencies, bool& print,
                                                  int& lastPage) {
    ReportBilancioOpzioni edit(options);
    TLPropertySheet sheet(DialogOwner::Get(), LoadLangString(kBalanceSheetTitleText), edit.GetStartPage());
    sheet.okCaption = LoadLangString(kPreviewCaptionText);
    sheet.extraCaption = LoadLangString(kPrintCaptionText);
    new ReportBilancioBasePage(&sheet, edit, hasCurrencies);
    new PeriodPropertyPage(&sheet, edit.period, 0);
    new ReportMarginiPage(&sheet, edit.margins);
    // The texts page edits the copy's default and current section texts side by side.
    auto* texts = new PP_ChiaveTesto(&sheet, edit.defaultSectionTexts, edit.sectionTexts);
    texts->helpTopic = kSectionTextsHelpTopic;
    if (sheet.Run() != OrvDialogWindow::kIdOk) return false;
    // A period chosen while the base page was never shown still names its texts.
    Dlg_ReportBilancio(edit, hasCurrencies).SyncPeriod();
    // The copy goes back only after its period texts are synced, so the caller never gets a period
    // whose texts lag behind it.
    options = edit;
    print = sheet.closedByExtra;
    lastPage = sheet.closedPage;
    return true;
}

// A BalanceByPeriodSheet model is built over the working copy. The table choice page is added only
// when the model asks for it, and it is prefilled with the model's rows and current key.
bool QtAccountingSheets::EditBalanceByPeriodOptions(ContBase& owner, ContiPerPeriodo_Parametri& options) {
    ContiPerPeriodo_Parametri working(options);
    BalanceByPeriodSheet model(owner, working);
    TLPropertySheet sheet(DialogOwner::Get(), LoadLangString(BalanceByPeriodSheet::kTitleText),
                          working.GetStartPage());
    PP_InputBoxLista* tables = nullptr;
    if (model.withTableChoice) {
        tables = new PP_InputBoxLista(&sheet, LoadLangString(BalanceByPeriodSheet::kTablePromptText));
        tables->helpTopic = BalanceByPeriodSheet::kHelpTopic;
        tables->Choice().rows = model.tableRows;
        tables->Choice().result = model.tableKey;
    }
    new PeriodSheetPage(&sheet, working.period, BalanceByPeriodSheet::kHelpTopic);
    if (sheet.Run() != OrvDialogWindow::kIdOk) return false;
    // With no table page the model's own key is passed back unchanged. Finish also gets the closed
    // page so that it can be kept as the start page.
    model.Finish(sheet.closedPage, tables ? tables->Choice().result : model.tableKey);
    options = working;
    return true;
}

// The period is edited on a copy. The sort page works on the model's sortPage, and Finish applies
// it with the closed page before the copy replaces the caller's period.
bool QtAccountingSheets::EditJournalOptions(ContBase& owner, DatiSelezionaPeriodo& period) {
    DatiSelezionaPeriodo working(period);
    JournalOptionsSheet model(owner, working);
    TLPropertySheet sheet(DialogOwner::Get(), LoadLangString(JournalOptionsSheet::kTitleText),
                          working.GetStartPage());
    new PeriodSheetPage(&sheet, working, JournalOptionsSheet::kPeriodHelpTopic);
    new ListPageForm(&sheet, model.sortPage, LoadLangString(PP_SelezionaDaLista::kSortFieldsText));
    if (sheet.Run() != OrvDialogWindow::kIdOk) return false;
    model.Finish(sheet.closedPage);
    period = working;
    return true;
}

// The four pages open in order: accounts, period, options, sort. The period page edits the copy's
// period, and the other three edit parts of the model that Finish folds back on OK.
bool QtAccountingSheets::EditAccountCardOptions(ContBase& owner, SchedaConto_Parametri& params) {
    SchedaConto_Parametri working(params);
    AccountCardSheet model(owner, working);
    TLPropertySheet sheet(DialogOwner::Get(), LoadLangString(AccountCardSheet::kTitleText),
                          working.GetStartPage());
    new AccountSelectionPageForm(&sheet, model.accountsPage);
    new PeriodSheetPage(&sheet, working.period, AccountCardSheet::kPeriodHelpTopic);
    new AccountCardOptionsPageForm(&sheet, model.optionsPage);
    new ListPageForm(&sheet, model.sortPage, LoadLangString(PP_SelezionaDaLista::kSortFieldsText));
    if (sheet.Run() != OrvDialogWindow::kIdOk) return false;
    model.Finish(sheet.closedPage);
    params = working;
    return true;
}

// Two working copies are edited together. The sheet opens on the base data's lastPage.
bool QtAccountingSheets::EditAccountingProperties(ContBase& owner, DocumentBaseData& baseData,
                                                  AccountingProperties& properties) {
    DocumentBaseData workingBase(baseData);
    AccountingProperties working(properties);
    AccountingPropertiesSheet pages(owner, workingBase, working);
    TLPropertySheet sheet(DialogOwner::Get(), LoadLangString(AccountingPropertiesSheet::kTitleText),
                          workingBase.lastPage);
    new AccountingPageForm(&sheet, pages.accounting);
    new AccountingOptionsPageForm(&sheet, pages.options);
    new AddressPageForm(&sheet, pages.address);
    // Each of these pages exists only when the model holds a non-null part for it.
    if (pages.foreignCurrency) new ForeignCurrencyPageForm(&sheet, *pages.foreignCurrency);
    if (pages.currency2) new Currency2PageForm(&sheet, *pages.currency2);
    if (pages.vat) new VatPageForm(&sheet, *pages.vat);
    new PP_DatiBase_Varia(&sheet, workingBase);
    new PP_DatiBase_Password(&sheet, workingBase);
    // The free-text page edits both keys and values of the working base data.
    auto* texts = new PP_ChiaveTesto(&sheet, workingBase.ccVarLibereChiave, workingBase.ccVarLibereValore);
    texts->helpTopic = AccountingPropertiesSheet::kTextsHelpTopic;
    texts->keysEditable = true;
    texts->valuesEditable = true;
    if (sheet.Run() != OrvDialogWindow::kIdOk) return false;
    // The page shown last is stored before the copy is written back, so the next run opens on it.
    workingBase.lastPage = sheet.closedPage;
    baseData = workingBase;
    properties = working;
    return true;
}

// Same shape as the balance sheet editor. The base page's pointer is kept so that its model can be
// used after the run.
bool QtAccountingSheets::EditEnhancedStatement(ReportSempliceOpzioni& options, bool& print, int& lastPage) {
    ReportSempliceOpzioni edit(options);
    TLPropertySheet sheet(DialogOwner::Get(), LoadLangString(kStatementTitleText), edit.GetStartPage());
    sheet.okCaption = LoadLangString(kPreviewCaptionText);
    sheet.extraCaption = LoadLangString(kPrintCaptionText);
    auto* base = new ReportSempliceBasePage(&sheet, edit);
    new PeriodPropertyPage(&sheet, edit.period, 0);
    new ReportMarginiPage(&sheet, edit.margins);
    auto* texts = new PP_ChiaveTesto(&sheet, edit.defaultRowTexts, edit.rowTexts);
    texts->helpTopic = kSectionTextsHelpTopic;
    if (sheet.Run() != OrvDialogWindow::kIdOk) return false;
    // A period chosen while the base page was not shown again still names its texts.
    base->Model().UpdatePeriodTexts();
    // The copy is written back only after the period texts are updated, and print and lastPage
    // report how and where the sheet closed.
    options = edit;
    print = sheet.closedByExtra;
    lastPage = sheet.closedPage;
    return true;
}
