/*
 * Drives accounting dialog models and property sheets from scripted answers. Each Edit method sets
 * up the pages, records what they show in its own log of shown states, and then takes answers from
 * its own queue. Each answer is typed into the pages and followed by an attempt to close. A
 * refused OK is usually added to the refusals of the latest log entry, and the next answer is
 * taken. An empty queue, a Cancel answer or a callback that returns false ends the edit with
 * false. Several methods work on a copy and copy it back to the caller only on success.
 */
#include "accounting/ScriptedAccountingSheets.h"

#include "accounting/Dlg_ReportBilancio.h"
#include "accounting/Dlg_ReportMargini.h"
#include "accounting/Dlg_ReportSemplice.h"

#include "accounting/AccountCardSheet.h"
#include "accounting/AccountingProperties.h"
#include "document/DocumentBaseData.h"
#include "accounting/BalanceByPeriodSheet.h"
#include "accounting/ContiPerPeriodo_Parametri.h"
#include "accounting/JournalOptionsSheet.h"
#include "accounting/PP_BloccaRegistrazioni_Base.h"
#include "accounting/SchedaConto_Parametri.h"
#include "accounting/PP_BloccaRegistrazioni_Info.h"
#include "accounting/TransactionLockRequest.h"
#include "accounting/Dlg_ImportaCambiModel.h"
#include "accounting/Dlg_ImportaContiModel.h"
#include "accounting/Dlg_ImportaFileModel.h"
#include "accounting/DlgCD_RiprendiCassaModel.h"
#include "accounting/Dlg_ImportaMovModel.h"
#include "accounting/ContDoppia.h"
#include "accounting/DlgCD_RiportaSaldiModel.h"
#include "accounting/Dlg_AggiornaSaldiAperturaModel.h"
#include "core/ContCampo.h"
#include "document/OptionRecordEditor.h"

#include <iterator>

namespace {

// Pops and answers the front answer, or nothing once the queue is empty; each call uses up one
// scripted answer.
template <class Answer> std::optional<Answer> NextAnswer(std::deque<Answer>& answers) {
    if (answers.empty()) return std::nullopt;
    Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

// The enhanced reports' sheets (Base, Period, Margins, Texts) worked alike:
// the base and margins pages set up and recorded as shown, the next answer
// typed in, the pages stored on OK.
template <class Base, class Record, class Shown, class Answer>
bool AnswerReportSheet(Base& base, Record& options, std::vector<Shown>& shownLog, std::deque<Answer>& answers,
                       bool& print, int& lastPage) {
    // The sheet has four pages, so a stored start page outside 0 to 3 is shown as 0.
    constexpr int kPages = 4;
    Dlg_ReportMargini margins(options.margins);
    base.LoadControls();
    margins.Setup();
    Shown shown;
    shown.record = options;
    shown.baseEdits = base.edits;
    shown.baseEditEnabled = base.editEnabled;
    shown.boxEnabled = base.boxEnabled;
    // The requires checks let one template serve record types with and without these members; a
    // type lacking them skips the copy.
    if constexpr (requires { shown.boxShown; }) shown.boxShown = base.boxShown;
    if constexpr (requires { shown.boxes; }) shown.boxes = base.boxes;
    shown.marginEdits = margins.edits;
    const int start = options.GetStartPage();
    shown.startPage = start >= 0 && start < kPages ? start : 0;
    shownLog.push_back(shown);
    // Only one answer is taken: if it is missing, or is not an OK after the edit hook, the sheet
    // ends with false and nothing is stored.
    const auto answer = NextAnswer(answers);
    if (!answer) return false;
    // The edit hook changes the live pages before OK, so the stored options include its changes.
    if (answer->edit) answer->edit(base, margins, options);
    if (!answer->ok) return false;
    // Both pages store only after an OK answer, with the base page before the margins.
    base.StoreOptions();
    margins.StoreOptions();
    print = answer->print;
    lastPage = answer->page;
    return true;
}

// Answers an empty text when GetAt can't supply the row, for example when the index is past the
// end.
CStringW RowText(const ListaContCampo& rows, int index, int key) {
    ContCampo row;
    CStringW text;
    if (rows.GetAt(index, row)) row.GetText(key, text);
    return text;
}

} // namespace

bool ScriptedAccountingSheets::EditTransactionLock(TransactionLockRequest& request) {
    // The sheet works on a copy: Cancel leaves the request untouched.
    TransactionLockRequest edit(request);
    // The pages are set up from the copy, and the log entry takes their texts before any answer is
    // typed.
    PP_BloccaRegistrazioni_Base page(edit);
    page.Setup();
    PP_BloccaRegistrazioni_Info info;
    info.Setup(edit.lockInfo);
    LockShown shown;
    shown.currentDateText = page.currentDateText;
    shown.currentDateShown = page.currentDateShown;
    shown.proposedDateText = page.newDateText;
    shown.passwordShown = page.passwordShown;
    shown.fieldsEnabled = page.fieldsEnabled;
    shown.messageText = page.messageText;
    shown.validText = info.validText;
    shown.lastNumberText = info.lastNumberText;
    lockShown.push_back(shown);

    // Each answer is one attempt at OK; a refused attempt adds the page's message to this entry's
    // refusals, and the next answer is taken.
    while (!lockAnswers_.empty()) {
        const LockAnswer answer = lockAnswers_.front();
        lockAnswers_.pop_front();
        // A Cancel answer ends at once and leaves request unchanged.
        if (!answer.ok) return false;
        // Disabled fields take nothing typed; a hidden one neither.
        if (page.fieldsEnabled) {
            // With keepDate set, the date the page proposed during setup stays.
            if (!answer.keepDate) page.newDateText = answer.dateText;
            if (page.passwordShown) page.passwordText = answer.password;
            page.confirmationText = answer.confirmation;
        }
        // Only a passing CanClose copies the edited request back to the caller.
        if (page.CanClose()) {
            request = edit;
            return true;
        }
        lockShown.back().refusals.push_back(page.messageText);
    }
    // Running out of answers counts as Cancel.
    return false;
}

bool ScriptedAccountingSheets::EditImportFile(ContBase& owner, ImportFileChoice& choice) {
    // The lambda works on the record that OptionRecordEditor::Edit hands it, and it answers true
    // only after the model accepts an OK.
    return OptionRecordEditor::Edit(choice, [&](ImportFileChoice& working) {
        Dlg_ImportaFileModel model(owner, working);
        model.Setup();
        ImportFileShown shown;
        // Logs which of the four import kinds the model offers.
        for (int kind : {ImportFileChoice::kKindTransactions, ImportFileChoice::kKindAccounts,
                         ImportFileChoice::kKindCategories, ImportFileChoice::kKindExchangeRates})
            if (model.IsKindShown(kind)) shown.kindsShown.push_back(kind);
        importFileShown.push_back(shown);
        while (auto answer = NextAnswer(importFileAnswers_)) {
            // The kind and the format are applied before the log entry is refreshed, so the entry
            // shows the rows and settings that follow from them.
            if (answer->kind) model.SetKind(*answer->kind);
            if (answer->formatCode) {
                const CStringW code = [&] {
                    CStringW text;
                    text.SetInt(*answer->formatCode, true);
                    return text;
                }();
                // The format code is turned into text and matched against the code column of the
                // format rows, and the row found is selected.
                model.Select(model.GetFormatRows().FindRow(Dlg_ImportaFileModel::kRowCode, code));
            }
            // The same log entry is overwritten for each answer, so it ends with the state of the
            // last attempt.
            ImportFileShown& now = importFileShown.back();
            now.formatCodes.clear();
            now.sortTexts.clear();
            for (int i = 0; i < model.GetFormatRows().GetCount(); ++i) {
                now.formatCodes.push_back(RowText(model.GetFormatRows(), i, Dlg_ImportaFileModel::kRowCode).ToLong());
                now.sortTexts.push_back(RowText(model.GetFormatRows(), i, Dlg_ImportaFileModel::kRowSort));
            }
            now.fileName = model.GetFileName();
            now.utf8 = model.GetUtf8();
            now.fromClipboard = model.GetFromClipboard();
            now.fileControlsShown = model.AreFileControlsShown();
            // When the answer gives no clipboard choice, the current one stays; a change goes
            // through ClickClipboard, which is why fileControlsEnabled is read only after it.
            const bool clipboard = answer->fromClipboard.value_or(model.GetFromClipboard());
            if (clipboard != model.GetFromClipboard())
                model.ClickClipboard(model.GetFileName(), model.GetUtf8(), clipboard);
            now.fileControlsEnabled = model.AreFileControlsEnabled();
            // A Cancel answer still has its kind, format and clipboard choice applied and logged
            // before false is returned.
            if (!answer->ok) return false;
            // Disabled controls take nothing typed.
            const CStringW fileName =
                model.AreFileControlsEnabled() ? answer->fileName.value_or(model.GetFileName()) : model.GetFileName();
            const bool utf8 = model.AreFileControlsEnabled() ? answer->utf8.value_or(model.GetUtf8()) : model.GetUtf8();
            // The file name and UTF-8 choice are taken from the answer only while the file
            // controls are enabled.
            if (model.Ok(fileName, utf8, clipboard)) {
                working = model.GetChoice();
                return true;
            }
            // Each OK the model turns down is counted here, and the next answer is taken.
            ++now.refusedOks;
        }
        return false;
    });
}

bool ScriptedAccountingSheets::EditImportTransactionOptions(const ContBase& owner, Dlg_ImportaMov_Parametri& params,
                                                            bool withAccountList) {
    return OptionRecordEditor::Edit(params, [&](Dlg_ImportaMov_Parametri& working) {
        // The log records the texts and states the model starts with, including column 1 of each
        // account row.
        Dlg_ImportaMovModel model(&owner, working, withAccountList);
        ImportTransactionsShown shown;
        shown.fileName = model.fileNameText;
        shown.rowCount = model.rowCountText;
        shown.startDate = model.startDateText;
        shown.endDate = model.endDateText;
        shown.skipExisting = model.skipExisting;
        shown.completeValues = model.completeValues;
        shown.accountControlsEnabled = model.accountControlsEnabled;
        for (int i = 0; i < model.accountRows.GetCount(); ++i)
            shown.accounts.push_back(RowText(model.accountRows, i, 1));
        importTransactionsShown.push_back(shown);
        while (auto answer = NextAnswer(importTransactionsAnswers_)) {
            // Cancel is checked before anything from the answer is typed.
            if (!answer->ok) return false;
            if (answer->startDate) model.startDateText = *answer->startDate;
            if (answer->endDate) model.endDateText = *answer->endDate;
            // The account and the document number are typed only while the account controls are
            // enabled; otherwise those parts of the answer are dropped.
            if (answer->account && model.accountControlsEnabled) model.accountText = *answer->account;
            if (answer->documentNumber && model.accountControlsEnabled)
                model.documentNumberText = *answer->documentNumber;
            if (answer->skipExisting) model.skipExisting = *answer->skipExisting;
            if (answer->completeValues) model.completeValues = *answer->completeValues;
            if (model.Ok()) {
                working = model.GetParams();
                return true;
            }
            // A refused OK logs the model's message, and the next answer is tried.
            importTransactionsShown.back().refusals.push_back(model.message);
        }
        return false;
    });
}

bool ScriptedAccountingSheets::EditImportAccountOptions(Dlg_ImportaConti_Parametri& params, bool forCategories) {
    return OptionRecordEditor::Edit(params, [&](Dlg_ImportaConti_Parametri& working) {
        Dlg_ImportaContiModel model(working, forCategories);
        ImportAccountsShown shown;
        // Each box is logged together with whether the model shows it for this kind of import.
        for (int i = 0; i < Dlg_ImportaContiModel::kBoxCount; ++i) {
            shown.boxes[size_t(i)] = model.boxes[i];
            shown.shown[size_t(i)] = model.IsBoxShown(i);
        }
        importAccountsShown.push_back(shown);
        // A single answer decides: none at all, or Cancel, gives false.
        const auto answer = NextAnswer(importAccountsAnswers_);
        if (!answer || !answer->ok) return false;
        // A hidden box keeps its state.
        if (answer->boxes)
            for (int i = 0; i < Dlg_ImportaContiModel::kBoxCount; ++i)
                if (model.IsBoxShown(i)) model.boxes[i] = (*answer->boxes)[size_t(i)];
        // Ok's result is not checked, so one OK answer always succeeds.
        model.Ok();
        working = model.GetParams();
        return true;
    });
}

bool ScriptedAccountingSheets::EditImportRateOptions(Dlg_ImportaCambi_Parametri& params,
                                                     const ListaContCampo& dateRows) {
    return OptionRecordEditor::Edit(params, [&](Dlg_ImportaCambi_Parametri& working) {
        Dlg_ImportaCambiModel model(working, dateRows);
        ImportRatesShown shown;
        // Columns 1 and 3 of each date row are logged as the date and its text.
        for (int i = 0; i < model.dateRows.GetCount(); ++i) {
            shown.dates.push_back(RowText(model.dateRows, i, 1));
            shown.texts.push_back(RowText(model.dateRows, i, 3));
        }
        shown.replaceRates = model.replaceRates;
        shown.addRows = model.addRows;
        importRatesShown.push_back(shown);
        // OK without a date is refused and the dialog stays: the next answer is taken.
        for (;;) {
            const auto answer = NextAnswer(importRatesAnswers_);
            if (!answer || !answer->ok) return false;
            // The date selection is set from every answer, even when the other two options are
            // left alone.
            model.selection = answer->dateEntry;
            if (answer->replaceRates) model.replaceRates = *answer->replaceRates;
            if (answer->addRows) model.addRows = *answer->addRows;
            if (model.Ok()) break;
            // Refusals are counted in importRatesRefused, not in the log entry.
            ++importRatesRefused;
        }
        working = model.GetParams();
        return true;
    });
}

bool ScriptedAccountingSheets::EditExternalAccountingReport(ContBase& /*owner*/, ProspettoItems& dialog) {
    // Counts every request and leaves the answer to the externalReport callback; without a
    // callback the report is declined.
    ++externalReportAsks;
    return externalReport ? externalReport(dialog) : false;
}

bool ScriptedAccountingSheets::EditCarryForwardBalances(ContDoppia& owner, DlgCD_RiportaSaldi_Parametri& params,
                                                        const CStringW& total) {
    DlgCD_RiportaSaldiModel model(owner, params, total);
    CarryForwardShown shown;
    shown.totalText = model.totalText;
    shown.resultToAllocate = model.record.resultToAllocate;
    shown.boxes = model.boxes;
    shown.accountCodes = model.accountCodes;
    // The first answer's boxes are applied, and BoxChanged runs, before the log entry is pushed,
    // so allocationEnabled and the amounts show the state after that change.
    const auto answer = NextAnswer(carryForwardAnswers_);
    if (answer && answer->boxes) {
        model.boxes = *answer->boxes;
        model.BoxChanged();
    }
    shown.allocationEnabled = model.allocationEnabled;
    shown.amounts = model.amounts;
    carryForwardShown.push_back(shown);
    // A refused OK leaves the dialog open for the next answer's lines.
    for (auto typing = answer; typing && typing->ok; typing = NextAnswer(carryForwardAnswers_)) {
        if (typing->accounts) model.accounts = *typing->accounts;
        if (typing->amounts) model.amounts = *typing->amounts;
        // ReadControls decides whether the OK is accepted; on success the model's record replaces
        // params, and on refusal its refusal text is logged.
        if (model.ReadControls()) {
            params = model.record;
            return true;
        }
        carryForwardShown.back().refusals.push_back(model.refusal);
    }
    return false;
}

bool ScriptedAccountingSheets::EditPreviousYearFile(ContBase& owner, CStringW& fileName) {
    Dlg_AggiornaSaldiAperturaModel model(owner.GetDocument(), fileName);
    PreviousYearShown shown;
    shown.fileName = model.fileName;
    bool ok = false;
    // A typed name and a browsed file are both applied before the answer's OK or Cancel is looked
    // at, so a later browse overrides an earlier typed name within the same answer.
    while (auto answer = NextAnswer(previousYearAnswers_)) {
        if (answer->typed) model.fileName = *answer->typed;
        if (answer->browsed) model.Browsed(*answer->browsed);
        if (!answer->ok) break;
        if (model.CanClose()) {
            ok = true;
            break;
        }
        ++shown.refusedOks;
    }
    // Here the log entry is pushed only after the answers end, so it carries the final count of
    // refusedOks.
    previousYearShown.push_back(shown);
    // fileName changes only after an accepted OK.
    if (ok) fileName = model.fileName;
    return ok;
}

bool ScriptedAccountingSheets::EditImportCashBookOptions(const ContBase& owner, DlgCD_RiprendiCassa_Parametri& params) {
    return OptionRecordEditor::Edit(params, [&](DlgCD_RiprendiCassa_Parametri& working) {
        DlgCD_RiprendiCassaModel model(owner, working);
        CashBookShown shown;
        // Column 1 of each account row is logged as the account.
        for (int i = 0; i < model.accountRows.GetCount(); ++i)
            shown.accounts.push_back(RowText(model.accountRows, i, 1));
        shown.documentTexts = model.documentTexts;
        shown.startDateTexts = model.startDateTexts;
        shown.endDateTexts = model.endDateTexts;
        shown.periodMonths = model.GetPeriodMonths();
        shown.onePerAccount = model.onePerAccount;
        cashBookShown.push_back(shown);
        while (auto answer = NextAnswer(cashBookAnswers_)) {
            if (!answer->ok) return false;
            // Each field the answer leaves empty keeps the model's value.
            if (answer->periodMonths) model.SetPeriodMonths(*answer->periodMonths);
            if (answer->onePerAccount) model.onePerAccount = *answer->onePerAccount;
            if (answer->account) model.accountText = *answer->account;
            if (answer->documentNumber) model.documentText = *answer->documentNumber;
            if (answer->startDate) model.startDateText = *answer->startDate;
            if (answer->endDate) model.endDateText = *answer->endDate;
            if (model.Ok()) {
                working = model.GetParams();
                return true;
            }
            // A refused OK logs the model's message, and the next answer is tried.
            cashBookShown.back().refusals.push_back(model.message);
        }
        return false;
    });
}

bool ScriptedAccountingSheets::EditEnhancedBalanceSheet(ReportBilancioOpzioni& options, bool hasCurrencies,
                                                        bool& print, int& lastPage) {
    // Shares AnswerReportSheet with the statement sheet; hasCurrencies goes only to the base page.
    Dlg_ReportBilancio base(options, hasCurrencies);
    return AnswerReportSheet(base, options, enhancedSheetShown, enhancedSheetAnswers_, print, lastPage);
}

bool ScriptedAccountingSheets::EditBalanceByPeriodOptions(ContBase& owner, ContiPerPeriodo_Parametri& options) {
    // The sheet works on a copy, so a cancelled or unfinished sheet leaves options as they were.
    ContiPerPeriodo_Parametri working(options);
    BalanceByPeriodSheet sheet(owner, working);
    PP_SelezionaPeriodo period(working.period);
    period.helpTopic = BalanceByPeriodSheet::kHelpTopic;
    period.Setup();
    CStringW tableKey = sheet.tableKey;
    int current = working.GetStartPage();
    // The table-choice page is there only when the sheet offers it, so there are one or two pages;
    // a start page outside that range is shown as 0.
    const int pageCount = sheet.withTableChoice ? 2 : 1;
    if (current < 0 || current >= pageCount) current = 0;
    CommandSheetShown shown;
    shown.titleText = BalanceByPeriodSheet::kTitleText;
    if (sheet.withTableChoice) {
        shown.pageDialogs.push_back(4025);
        shown.helpTopics.push_back(BalanceByPeriodSheet::kHelpTopic);
    }
    shown.pageDialogs.push_back(PP_SelezionaPeriodo::kDialogId);
    shown.helpTopics.push_back(period.helpTopic);
    shown.startPage = current;
    balanceByPeriodShown.push_back(shown);
    while (auto answer = NextAnswer(balanceAnswers_)) {
        // The answer callback gets the live table rows, the table key, the period page and the
        // current page index, and it may change any of them; a false return cancels.
        BalanceByPeriodPages pages{sheet.tableRows, tableKey, period, current};
        if (!(*answer)(pages)) return false;
        // Only the period page can refuse here; its error message is logged, and the next answer
        // is taken.
        if (period.CanClose()) {
            // Finish receives the page index and table key that the answer left.
            sheet.Finish(current, tableKey);
            options = working;
            return true;
        }
        balanceByPeriodShown.back().refusals.push_back(period.errorMessage);
    }
    return false;
}

bool ScriptedAccountingSheets::EditJournalOptions(ContBase& owner, DatiSelezionaPeriodo& period) {
    DatiSelezionaPeriodo working(period);
    JournalOptionsSheet sheet(owner, working);
    PP_SelezionaPeriodo periodPage(working);
    periodPage.helpTopic = JournalOptionsSheet::kPeriodHelpTopic;
    periodPage.Setup();
    sheet.sortPage.Setup();
    int current = working.GetStartPage();
    // There are two pages, the period and then the sort, so any other start page is shown as 0.
    if (current < 0 || current >= 2) current = 0;
    CommandSheetShown shown;
    shown.titleText = JournalOptionsSheet::kTitleText;
    shown.pageDialogs = {PP_SelezionaPeriodo::kDialogId, PP_SelezionaDaLista::kDialogId};
    shown.helpTopics = {periodPage.helpTopic, sheet.sortPage.helpTopic};
    shown.startPage = current;
    journalShown.push_back(shown);
    while (auto answer = NextAnswer(journalAnswers_)) {
        JournalPages pages{periodPage, sheet.sortPage, current};
        if (!(*answer)(pages)) return false;
        // The sort page's CanClose result is not checked; only the period page can refuse.
        sheet.sortPage.CanClose();
        if (periodPage.CanClose()) {
            sheet.Finish(current);
            period = working;
            return true;
        }
        journalShown.back().refusals.push_back(periodPage.errorMessage);
    }
    return false;
}

bool ScriptedAccountingSheets::EditAccountCardOptions(ContBase& owner, SchedaConto_Parametri& params) {
    SchedaConto_Parametri working(params);
    AccountCardSheet sheet(owner, working);
    PP_SelezionaPeriodo periodPage(working.period);
    periodPage.helpTopic = AccountCardSheet::kPeriodHelpTopic;
    sheet.accountsPage.Setup();
    periodPage.Setup();
    sheet.optionsPage.Setup();
    sheet.sortPage.Setup();
    int current = working.GetStartPage();
    // There are four pages, so a start page outside 0 to 3 is shown as 0.
    if (current < 0 || current >= 4) current = 0;
    CommandSheetShown shown;
    shown.titleText = AccountCardSheet::kTitleText;
    shown.pageDialogs.assign(std::begin(AccountCardSheet::kPageDialogs), std::end(AccountCardSheet::kPageDialogs));
    shown.helpTopics = {PP_SchedaConto_Base::kHelpTopic, periodPage.helpTopic, PP_SchedaConto_Opzioni::kHelpTopic,
                        sheet.sortPage.helpTopic};
    shown.startPage = current;
    accountCardShown.push_back(shown);
    while (auto answer = NextAnswer(accountCardAnswers_)) {
        AccountCardPages pages{sheet.accountsPage, periodPage, sheet.optionsPage, sheet.sortPage, current};
        // A double-click reported by the callback counts as OK even when the callback returns
        // false.
        if (!(*answer)(pages) && !pages.doubleClicked) return false;
        // These pages' CanClose results are not checked; only the period page can keep the sheet
        // open.
        sheet.accountsPage.CanClose();
        sheet.optionsPage.CanClose();
        sheet.sortPage.CanClose();
        if (periodPage.CanClose()) {
            sheet.Finish(current);
            params = working;
            return true;
        }
        accountCardShown.back().refusals.push_back(periodPage.errorMessage);
    }
    return false;
}

bool ScriptedAccountingSheets::EditAccountingProperties(ContBase& owner, DocumentBaseData& baseData,
                                                        AccountingProperties& properties) {
    DocumentBaseData workingBase(baseData);
    AccountingProperties working(properties);
    AccountingPropertiesSheet sheet(owner, workingBase, working);
    sheet.Setup();
    const std::vector<int> dialogs = sheet.PageDialogs();
    // The start page is the document's stored last page, and it falls back to 0 when it lies
    // outside the sheet's page list.
    int current = workingBase.lastPage;
    if (current < 0 || current >= int(dialogs.size())) current = 0;
    CommandSheetShown shown;
    shown.titleText = AccountingPropertiesSheet::kTitleText;
    shown.pageDialogs = dialogs;
    shown.startPage = current;
    propertiesShown.push_back(shown);
    while (auto answer = NextAnswer(propertiesAnswers_)) {
        PropertiesPages pages{sheet, workingBase, current};
        if (!(*answer)(pages)) return false;
        int refused = -1;
        // On refusal the sheet moves to the page CanClose named and logs that page's message, so
        // the next answer starts there.
        if (sheet.CanClose(refused)) {
            // The page left open is stored as lastPage only on success, together with both copies.
            workingBase.lastPage = current;
            baseData = workingBase;
            properties = working;
            return true;
        }
        current = refused;
        propertiesShown.back().refusals.push_back(sheet.RefusalMessage(refused));
    }
    return false;
}

bool ScriptedAccountingSheets::EditEnhancedStatement(ReportSempliceOpzioni& options, bool& print, int& lastPage) {
    // Follows the same flow as the balance sheet, with the statement's base page and its own log
    // and answer queue.
    Dlg_ReportSemplice base(options);
    return AnswerReportSheet(base, options, statementSheetShown, statementSheetAnswers_, print, lastPage);
}
