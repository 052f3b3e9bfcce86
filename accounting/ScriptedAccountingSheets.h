#pragma once
// Accounting sheets answered from a script, for tests and runs without a
// window. The lock sheet runs its page model as the window would: the script
// gives what the user types and whether OK or Cancel is pressed; an OK the
// page refuses leaves the sheet open, and the next scripted answer (or
// Cancel when none is left) continues it. Each ask is recorded.

#include "accounting/AccountingSheets.h"
#include "accounting/ReportBilancioOpzioni.h"
#include "accounting/ReportSempliceOpzioni.h"
#include "accounting/AccountingPropertiesSheet.h"
#include "accounting/PP_SchedaConto_Base.h"
#include "accounting/PP_SchedaConto_Opzioni.h"
#include "accounting/PP_SelezionaDaLista.h"
#include "accounting/PP_SelezionaPeriodo.h"
#include "core/CStringW.h"

#include <array>
#include <deque>
#include <optional>
#include <functional>
#include <vector>

class Dlg_ReportBilancio;
class Dlg_ReportMargini;
class Dlg_ReportSemplice;

class ScriptedAccountingSheets : public AccountingSheets {
public:
    // What is typed into the new-lock page before a button is pressed; an
    // empty dateText with keepDate leaves the proposed date as it is.
    struct LockAnswer {
        bool ok = true;
        bool keepDate = true;
        CStringW dateText;
        CStringW password;
        CStringW confirmation;
    };
    // How the new-lock page looked when it was shown.
    struct LockShown {
        CStringW currentDateText;
        bool currentDateShown = false;
        CStringW proposedDateText;
        bool passwordShown = false;
        bool fieldsEnabled = false;
        int messageText = 0;
        // The information page's "Lock valid" and last number.
        CStringW validText;
        CStringW lastNumberText;
        // Static 32 after each OK that was refused.
        std::vector<int> refusals;
    };

    void ScriptLock(const LockAnswer& answer) { lockAnswers_.push_back(answer); }
    void ScriptLockCancel() {
        lockAnswers_.push_back(LockAnswer{false, true, CStringW(), CStringW(), CStringW()});
    }

    bool EditTransactionLock(TransactionLockRequest& request) override;

    std::vector<LockShown> lockShown;

    // "Import to accounting": the radio clicked (none: the kind it opens
    // with), the format chosen by code (none: the first), what is typed and
    // ticked (none: as shown), then OK or Cancel. A refused OK leaves the
    // dialog open for the next answer.
    struct ImportFileAnswer {
        bool ok = true;
        std::optional<int> kind;
        std::optional<int> formatCode;
        std::optional<CStringW> fileName;
        std::optional<bool> utf8;
        std::optional<bool> fromClipboard;
    };
    struct ImportFileShown {
        std::vector<int> kindsShown;
        std::vector<int> formatCodes;
        std::vector<CStringW> sortTexts;
        // After the answer's format was chosen.
        CStringW fileName;
        bool utf8 = false;
        bool fromClipboard = false;
        bool fileControlsShown = false;
        bool fileControlsEnabled = false;
        int refusedOks = 0;
    };
    void ScriptImportFile(const ImportFileAnswer& answer) { importFileAnswers_.push_back(answer); }
    bool EditImportFile(ContBase& owner, ImportFileChoice& choice) override;
    std::vector<ImportFileShown> importFileShown;

    // The transactions import options: typed dates (none: as shown), the
    // destination account, the boxes.
    struct ImportTransactionsAnswer {
        bool ok = true;
        std::optional<CStringW> startDate;
        std::optional<CStringW> endDate;
        std::optional<CStringW> account;
        std::optional<CStringW> documentNumber;
        std::optional<bool> skipExisting;
        std::optional<bool> completeValues;
    };
    struct ImportTransactionsShown {
        CStringW fileName;
        CStringW rowCount;
        CStringW startDate;
        CStringW endDate;
        bool skipExisting = false;
        bool completeValues = false;
        bool accountControlsEnabled = false;
        std::vector<CStringW> accounts;
        // The message of each refused OK.
        std::vector<CStringW> refusals;
    };
    void ScriptImportTransactions(const ImportTransactionsAnswer& answer) {
        importTransactionsAnswers_.push_back(answer);
    }
    bool EditImportTransactionOptions(const ContBase& owner, Dlg_ImportaMov_Parametri& params,
                                      bool withAccountList) override;
    std::vector<ImportTransactionsShown> importTransactionsShown;

    // The accounts import options: the five boxes (none: as shown).
    struct ImportAccountsAnswer {
        bool ok = true;
        std::optional<std::array<bool, 5>> boxes;
    };
    struct ImportAccountsShown {
        std::array<bool, 5> boxes{};
        std::array<bool, 5> shown{};
    };
    void ScriptImportAccounts(const ImportAccountsAnswer& answer) { importAccountsAnswers_.push_back(answer); }
    bool EditImportAccountOptions(Dlg_ImportaConti_Parametri& params, bool forCategories) override;
    std::vector<ImportAccountsShown> importAccountsShown;

    // The rates import options: the date entry chosen by its position (-1:
    // none, which OK refuses), the boxes.
    struct ImportRatesAnswer {
        bool ok = true;
        int dateEntry = 0;
        std::optional<bool> replaceRates;
        std::optional<bool> addRows;
    };
    struct ImportRatesShown {
        std::vector<CStringW> dates;
        std::vector<CStringW> texts;
        bool replaceRates = false;
        bool addRows = false;
    };
    void ScriptImportRates(const ImportRatesAnswer& answer) { importRatesAnswers_.push_back(answer); }
    bool EditImportRateOptions(Dlg_ImportaCambi_Parametri& params, const ListaContCampo& dateRows) override;
    std::vector<ImportRatesShown> importRatesShown;
    // How many times OK was refused for want of a date.
    int importRatesRefused = 0;
    // Dialog 9016: the script presses the model's handlers as a user would
    // and answers whether Calculate ended it; without a script, Cancel.
    std::function<bool(ProspettoItems& dialog)> externalReport;
    int externalReportAsks = 0;
    bool EditExternalAccountingReport(ContBase& owner, ProspettoItems& dialog) override;

    // Dialog 9028: boxes clicked in box order (none: as shown), then the
    // allocation lines typed (none: as shown), then OK or Cancel. An OK the
    // dialog refuses leaves it open: the next answer's lines are typed over
    // (its boxes are not clicked), and without one it is cancelled.
    struct CarryForwardAnswer {
        bool ok = true;
        std::optional<std::array<bool, 6>> boxes;
        std::optional<std::array<CStringW, 3>> accounts;
        std::optional<std::array<CStringW, 3>> amounts;
    };
    struct CarryForwardShown {
        CStringW totalText;
        CStringW resultToAllocate;
        std::array<bool, 6> boxes{};
        std::vector<CStringW> accountCodes;
        // After the answer's boxes.
        bool allocationEnabled = false;
        // The amount edits as shown.
        std::array<CStringW, 3> amounts;
        // The message of each refused OK.
        std::vector<CStringW> refusals;
    };
    void ScriptCarryForward(const CarryForwardAnswer& answer) { carryForwardAnswers_.push_back(answer); }
    bool EditCarryForwardBalances(ContDoppia& owner, DlgCD_RiportaSaldi_Parametri& params,
                                  const CStringW& total) override;
    std::vector<CarryForwardShown> carryForwardShown;

    // Dialog 5090: a name typed or a file browsed to (none: as shown), then
    // OK or Cancel; a refused OK leaves it open for the next answer.
    struct PreviousYearAnswer {
        bool ok = true;
        std::optional<CStringW> typed;
        std::optional<CStringW> browsed;
    };
    struct PreviousYearShown {
        CStringW fileName;
        int refusedOks = 0;
    };
    void ScriptPreviousYear(const PreviousYearAnswer& answer) { previousYearAnswers_.push_back(answer); }
    bool EditPreviousYearFile(ContBase& owner, CStringW& fileName) override;
    std::vector<PreviousYearShown> previousYearShown;

    // Dialog 9008: the period (none: as shown), the controls typed (none: the
    // first entries), then OK or Cancel; a refused OK leaves it open.
    struct CashBookAnswer {
        bool ok = true;
        std::optional<int> periodMonths;
        std::optional<bool> onePerAccount;
        std::optional<CStringW> account;
        std::optional<CStringW> documentNumber;
        std::optional<CStringW> startDate;
        std::optional<CStringW> endDate;
    };
    struct CashBookShown {
        std::vector<CStringW> accounts;
        std::vector<CStringW> documentTexts;
        std::vector<CStringW> startDateTexts;
        std::vector<CStringW> endDateTexts;
        int periodMonths = 0;
        bool onePerAccount = false;
        std::vector<CStringW> refusals;
    };
    void ScriptCashBook(const CashBookAnswer& answer) { cashBookAnswers_.push_back(answer); }
    bool EditImportCashBookOptions(const ContBase& owner, DlgCD_RiprendiCassa_Parametri& params) override;
    std::vector<CashBookShown> cashBookShown;

    // Sheet 9249: the script works the pages as a user would (the base and
    // margins models set up, the record's period and section texts at hand;
    // after a period change call base.LoadControls() as showing the page
    // does), then "P&rint", "Previe&w" or Cancel on the page given.
    struct EnhancedSheetAnswer {
        bool ok = true;
        bool print = false;
        int page = 0;
        std::function<void(Dlg_ReportBilancio& base, Dlg_ReportMargini& margins, ReportBilancioOpzioni& record)>
            edit;
    };
    struct EnhancedSheetShown {
        // The record as the sheet got it, and the pages' controls set up.
        ReportBilancioOpzioni record;
        std::array<CStringW, 8> baseEdits;
        std::array<bool, 8> baseEditEnabled{};
        std::array<bool, ReportBilancioOpzioni::kOptionCount> boxEnabled{};
        std::array<bool, ReportBilancioOpzioni::kOptionCount> boxShown{};
        std::array<CStringW, 7> marginEdits;
        int startPage = 0;
    };
    void ScriptEnhancedSheet(const EnhancedSheetAnswer& answer) { enhancedSheetAnswers_.push_back(answer); }
    bool EditEnhancedBalanceSheet(ReportBilancioOpzioni& options, bool hasCurrencies, bool& print,
                                  int& lastPage) override;
    std::vector<EnhancedSheetShown> enhancedSheetShown;

    // The command sheets 5205, 5321 and 5341. Each scripted answer acts on
    // the pages as a user would (pages hold what the controls show), sets
    // the page shown, and answers true for OK; an OK a page refuses leaves
    // the sheet open for the next answer; none left is Cancel.
    struct CommandSheetShown {
        int titleText = 0;
        // The pages' dialogs and help topics, in sheet order.
        std::vector<int> pageDialogs;
        std::vector<int> helpTopics;
        int startPage = 0;
        // The message of each refused OK.
        std::vector<CStringW> refusals;
    };
    struct BalanceByPeriodPages {
        // Choice rows of the table page (empty in double entry), key 1 the
        // table id; tableKey the id chosen, preselected as the sheet opens.
        const ListaContCampo& tableRows;
        CStringW& tableKey;
        PP_SelezionaPeriodo& period;
        int& currentPage;
    };
    using BalanceByPeriodAnswer = std::function<bool(BalanceByPeriodPages&)>;
    void ScriptBalanceByPeriod(BalanceByPeriodAnswer answer) { balanceAnswers_.push_back(std::move(answer)); }
    bool EditBalanceByPeriodOptions(ContBase& owner, ContiPerPeriodo_Parametri& options) override;
    std::vector<CommandSheetShown> balanceByPeriodShown;

    struct JournalPages {
        PP_SelezionaPeriodo& period;
        PP_SelezionaDaLista& sort;
        int& currentPage;
    };
    using JournalAnswer = std::function<bool(JournalPages&)>;
    void ScriptJournal(JournalAnswer answer) { journalAnswers_.push_back(std::move(answer)); }
    bool EditJournalOptions(ContBase& owner, DatiSelezionaPeriodo& period) override;
    std::vector<CommandSheetShown> journalShown;

    struct AccountCardPages {
        PP_SchedaConto_Base& accounts;
        PP_SelezionaPeriodo& period;
        PP_SchedaConto_Opzioni& options;
        PP_SelezionaDaLista& sort;
        int& currentPage;
        // Set by a double click on the accounts list: it presses OK.
        bool doubleClicked = false;
    };
    using AccountCardAnswer = std::function<bool(AccountCardPages&)>;
    void ScriptAccountCards(AccountCardAnswer answer) { accountCardAnswers_.push_back(std::move(answer)); }
    bool CanEditAccountCardOptions() const override { return true; }
    bool EditAccountCardOptions(ContBase& owner, SchedaConto_Parametri& params) override;
    std::vector<CommandSheetShown> accountCardShown;

    // Sheet 3210: the answer types into the accounting pages and the
    // working base data (the file's pages), sets the page shown, and answers
    // true for OK. An OK the Accounting page refuses leaves the sheet open
    // on it for the next answer.
    struct PropertiesPages {
        AccountingPropertiesSheet& pages;
        DocumentBaseData& baseData;
        int& currentPage;
    };
    using PropertiesAnswer = std::function<bool(PropertiesPages&)>;
    void ScriptProperties(PropertiesAnswer answer) { propertiesAnswers_.push_back(std::move(answer)); }
    bool EditAccountingProperties(ContBase& owner, DocumentBaseData& baseData,
                                  AccountingProperties& properties) override;
    std::vector<CommandSheetShown> propertiesShown;

    // Sheet 6101, worked as sheet 9249 above: the base and margins models set
    // up, the record at hand (call base.LoadControls() after a period change,
    // as showing the page does), then "P&rint", "Previe&w" or Cancel.
    struct StatementSheetAnswer {
        bool ok = true;
        bool print = false;
        int page = 0;
        std::function<void(Dlg_ReportSemplice& base, Dlg_ReportMargini& margins, ReportSempliceOpzioni& record)>
            edit;
    };
    struct StatementSheetShown {
        // The record as the sheet got it, and the pages' controls set up.
        ReportSempliceOpzioni record;
        std::array<CStringW, 7> baseEdits;
        std::array<bool, 7> baseEditEnabled{};
        std::array<bool, ReportSempliceOpzioni::kOptionCount> boxes{};
        std::array<bool, ReportSempliceOpzioni::kOptionCount> boxEnabled{};
        std::array<CStringW, 7> marginEdits;
        int startPage = 0;
    };
    void ScriptStatementSheet(const StatementSheetAnswer& answer) { statementSheetAnswers_.push_back(answer); }
    bool EditEnhancedStatement(ReportSempliceOpzioni& options, bool& print, int& lastPage) override;
    std::vector<StatementSheetShown> statementSheetShown;

private:
    std::deque<EnhancedSheetAnswer> enhancedSheetAnswers_;
    std::deque<LockAnswer> lockAnswers_;
    std::deque<ImportFileAnswer> importFileAnswers_;
    std::deque<ImportTransactionsAnswer> importTransactionsAnswers_;
    std::deque<ImportAccountsAnswer> importAccountsAnswers_;
    std::deque<ImportRatesAnswer> importRatesAnswers_;
    std::deque<CarryForwardAnswer> carryForwardAnswers_;
    std::deque<PreviousYearAnswer> previousYearAnswers_;
    std::deque<CashBookAnswer> cashBookAnswers_;
    std::deque<PropertiesAnswer> propertiesAnswers_;
    std::deque<BalanceByPeriodAnswer> balanceAnswers_;
    std::deque<JournalAnswer> journalAnswers_;
    std::deque<AccountCardAnswer> accountCardAnswers_;
    std::deque<StatementSheetAnswer> statementSheetAnswers_;
};
