#pragma once
// The option sheets of the accounting commands. Their records belong to the
// accounting code, which the prompt service below it cannot know, so the
// sheets are asked here: the window installs its Qt sheets, tests install
// scripted ones, and a run without a window keeps the plain service, whose
// every ask answers Cancel.

class ContBase;
class ProspettoItems;
class SchedaConto_Parametri;
struct TransactionLockRequest;
class Dlg_ImportaCambi_Parametri;
class Dlg_ImportaConti_Parametri;
class Dlg_ImportaMov_Parametri;
struct ImportFileChoice;
class ListaContCampo;
class ContDoppia;
class CStringW;
class DlgCD_RiportaSaldi_Parametri;
class DlgCD_RiprendiCassa_Parametri;
class ReportBilancioOpzioni;
class ReportSempliceOpzioni;
class ContiPerPeriodo_Parametri;
class DatiSelezionaPeriodo;
class DocumentBaseData;
class AccountingProperties;

class AccountingSheets {
public:
    AccountingSheets() = default;
    AccountingSheets(const AccountingSheets&) = delete;
    AccountingSheets& operator=(const AccountingSheets&) = delete;
    virtual ~AccountingSheets();

    // Each sheet's ask follows: the record in and out, true on OK. The plain
    // service answers false (Cancel) and leaves the record as it was.

    // "Lock transactions": the new-lock page (5025) and the information
    // page (5026) over the request.
    virtual bool EditTransactionLock(TransactionLockRequest& request);

    // Sheet 5341 "Account/Category cards": accounts chosen (field 6 "1"),
    // period, options and sort column, start page.
    virtual bool EditAccountCardOptions(ContBase& owner, SchedaConto_Parametri& params);
    // Whether the sheet above can be asked: the command that needs it is
    // greyed while it cannot. The plain service cannot.
    virtual bool CanEditAccountCardOptions() const;

    // "Import to accounting" (5070): kind, format and source of the owner's
    // import; the choice's parameter rows hold the last choices per format.
    virtual bool EditImportFile(ContBase& owner, ImportFileChoice& choice);
    // The transactions import options (5080); withAccountList offers the
    // owner's accounts and categories as destination.
    virtual bool EditImportTransactionOptions(const ContBase& owner, Dlg_ImportaMov_Parametri& params,
                                              bool withAccountList);
    // The accounts or categories import options (5085).
    virtual bool EditImportAccountOptions(Dlg_ImportaConti_Parametri& params, bool forCategories);
    // The exchange-rates import options (5095) over the dates of the import.
    virtual bool EditImportRateOptions(Dlg_ImportaCambi_Parametri& params, const ListaContCampo& dateRows);
    // Dialog 9016 "External accounting report" over its item model, set up
    // by the caller (parameter rows and Accounts columns in); on Calculate
    // the model's rows and current item are the answer.
    virtual bool EditExternalAccountingReport(ContBase& owner, ProspettoItems& dialog);
    // Dialog 9028 "Carry forward new balances" over the owner's accounts;
    // total: the result to allocate, as the command found it.
    virtual bool EditCarryForwardBalances(ContDoppia& owner, DlgCD_RiportaSaldi_Parametri& params,
                                          const CStringW& total);
    // Dialog 5090 "Update opening balances": the previous year's file name.
    virtual bool EditPreviousYearFile(ContBase& owner, CStringW& fileName);
    // Dialog 9008 "Import cash/bank transactions" over owner's accounts.
    virtual bool EditImportCashBookOptions(const ContBase& owner, DlgCD_RiprendiCassa_Parametri& params);
    // Sheet 9249 "Enhanced balance sheet" (Base, Period, Margins, Texts) over
    // the record, opened at its start page (the first when out of range);
    // hasCurrencies shows the foreign-currency box. On OK print tells "P&rint"
    // from "Previe&w" and lastPage is the page current when it closed.
    virtual bool EditEnhancedBalanceSheet(ReportBilancioOpzioni& options, bool hasCurrencies, bool& print,
                                          int& lastPage);
    // Sheet 5205 "Calculate balances by period": in a cash book or simple
    // accounting the table first, then the period; the start page.
    virtual bool EditBalanceByPeriodOptions(ContBase& owner, ContiPerPeriodo_Parametri& options);
    // Sheet 5321 "Journal by period": the period, the sort column and the
    // start page.
    virtual bool EditJournalOptions(ContBase& owner, DatiSelezionaPeriodo& period);
    // Sheet 3210 "File and accounting properties": the accounting pages, then
    // the file's, over the working copies; true on OK (the caller applies
    // them), the page shown last in the base data's lastPage. The plain
    // service has the document host ask the file's pages alone.
    virtual bool EditAccountingProperties(ContBase& owner, DocumentBaseData& baseData,
                                          AccountingProperties& properties);
    // Sheet 6101 "Enhanced statement" (Base, Period, Margins, Texts) over the
    // record, opened at its start page (the first when out of range). On OK
    // the base page has brought the period texts up to date, print tells
    // "P&rint" from "Previe&w" and lastPage is the page current when it closed.
    virtual bool EditEnhancedStatement(ReportSempliceOpzioni& options, bool& print, int& lastPage);
};

// The installed sheets, or the plain ones.
AccountingSheets& GetAccountingSheets();
// Installs sheets (not owned; null restores the plain ones); returns the
// previous ones (null when none were installed).
AccountingSheets* SetAccountingSheets(AccountingSheets* sheets);
