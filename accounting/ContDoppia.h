#pragma once
// The logic of double-entry files (group 100): VAT and foreign currencies
// follow from the file kind, the tables of a new file, the double-entry
// commands and the two menu popups of the table windows.

#include "accounting/ContBase.h"
#include "accounting/CurrencyConverter.h"
#include "accounting/HookRecord.h"
#include "accounting/PostingBatch.h"
#include "accounting/TipoMovDoppia.h"

#include <array>
#include <memory>
#include <vector>

class AccountKeyCounts;
class CellCommandRequest;
class ProspettoParam;
class TipoContiDoppia;
class RowRecord;
class TipoMovDoppia;

class DlgCD_RiportaSaldi_Parametri;
class ContDoppia : public ContBase {
public:
    // Commands of this kind, searched before those of ContBase.
    static constexpr int kCmdBalanceByPeriod = 5012;
    static constexpr int kCmdExternalAccountingReport = 9006;
    static constexpr int kCmdEnhancedBalanceSheet = 9032;
    static constexpr int kCmdBalanceSheetByClasses = 9012;
    static constexpr int kCmdAccountsWithBalanceOnly = 9011;
    static constexpr int kCmdExchangeRateVariation = 9030;
    static constexpr int kCmdCreateNewYear = 5015;
    static constexpr int kCmdUpdateOpeningBalances = 5016;
    static constexpr int kCmdSearchTransactionDifference = 5018;
    static constexpr int kCommandCount = 9;

    // Menus and their captions.
    static constexpr int kMenuAccount1 = 9010;
    static constexpr int kMenuAccount2 = 9017;
    static constexpr int kCaptionAccount1 = 9001;
    static constexpr int kCaptionAccount2 = 9002;
    static constexpr int kCaptionAccount3 = 9003;

    // A menu item: a command id, or 0 for a separator.
    static constexpr int kMenu9010[] = {5013, 5017, 0,    2260, 2261, 5018, 0, 9032,
                                        5012, 9011, 9012, 9006, 0,    5004, 0, 5019};
    static constexpr int kMenu9017[] = {5002, 5003, 5010, 0,    5021, 5022, 5023, 0,
                                        5000, 5001, 0,    9030, 0,    5015, 5016};

    ContDoppia(OrvCartella* document, const NewFileDescriptor& descriptor);
    ~ContDoppia() override;

    // The menu items of menu resource id; empty for other ids.
    static std::vector<int> GetMenuItems(int menuId);

    bool IsCurrency2Prepared() const { return currency2Prepared_; }
    void SetCurrency2Prepared(bool on) { currency2Prepared_ = on; }

    // Runs a command of this kind's own table: true when carried out; false
    // outside the table or when the command is not available yet.
    bool ExecuteOwnCommand(int commandId);

    // OrvAction.
    bool Find(int commandId, bool enableQuery, bool& enabled) override;
    bool CreateTables() override;
    // A result table kept in an older file is not saved again.
    bool BindTables() override;
    int GetMenuResource(int index) override;
    int GetMenuCaption(int index) override;

    // Recalculation and recheck (ContDoppiaRecalc.cpp, ContDoppiaGroups.cpp,
    // ContDoppiaFileInfo.cpp).
    // The row hooks around every stored cell; false refuses (re-entry).
    bool CellChanging(int tableId, int row, int column) override;
    bool CellChanged(int tableId, int row, int column) override;
    // After an edit: group totals and account states, unless recalculation is manual.
    void RecalculateIfDirty(bool afterEdit) override;
    // F9: group totals, then the account checks with their messages.
    void RecalculateAll() override;
    // Shift+F9: computed cells cleared and every row posted again.
    void RecheckAll() override;
    // Every transaction checked with dates required; error rows reported and
    // marked, nothing posted. True when a row has an error.
    bool CheckAllTransactions() override;
    // Column 1200: the number of the transaction group of each row.
    void ComputeTransactionGroups() override;
    // Group totals of an accounts table; nothing for null. False when the
    // groups sum into each other in a loop (no group then holds a total).
    bool RecalculateGroupTotals(ODTabDati* table);
    // Every row analysed, its state set (and its messages reported).
    void CheckAccountRows(ODTabDati* table, bool withMessages);
    // 1400-1403 from the posted sides, after the VAT and cost-centre cells;
    // true when a cell changed.
    bool WriteTransactionSideAmounts(RowRecord& row, const TipoMovDoppia& analysis);
    // The typed amounts re-rounded to the current decimals.
    void SetAmountDecimals();
    // The exchange-rate row (table 105) of the currency code; true with the row when found.
    bool FindCurrency(const CStringW& code, RowRecord* out) const;
    // An older file's transactions in a currency other than the basic one
    // take the multiplier (1013) of that currency's exchange-rate row into
    // 1373; only with several currencies.
    void ConvertCurrencyRows();
    // False only for a balanced file whose Totals row "00" is empty.
    bool HasAccountingDifferences() const;
    // An account of class 1 to 4 in a foreign currency with an exchange
    // difference that no transaction has booked yet.
    bool HasUnregisteredExchangeDifferences();
    // New year (ContDoppiaNewYear.cpp). 5015 and 5016: true when carried out.
    bool CmdCreateNewYear();
    bool CmdUpdateOpeningBalances();
    // 9032: the enhanced balance sheet, run again while its preview asks for
    // the sheet; nothing without an active window.
    bool CmdEnhancedBalanceSheet();
    // The year's result to allocate: Totals "01" Balance with its sign
    // inverted; empty without that row.
    CStringW ResultToAllocate();
    // On next year's file: one empty transaction, last year's balances as
    // Prior and, for the carried rows, as Opening; rows written directly.
    void ClearForNewYear(const DlgCD_RiportaSaldi_Parametri& record);
    // The allocations added to the openings of the accounts found here.
    void AddResultAllocations(const DlgCD_RiportaSaldi_Parametri& record, bool throughTable);
    // The base items, the differences and the kind's table sections.
    void AddFileInfo(FileInfoBuilder& info) override;
    // After another file's rows were merged in: what this kind lacks is
    // cleared, the headers named and everything rechecked.
    bool MergeFrom(OrvCartella* other) override;
    // While a code is typed: the matching classes or VAT codes in the info pane.
    void CellEdited(int tableId, int row, int column, const CStringW& text) override;

    // Row analysis and posting (ContDoppiaAccounts.cpp, ContDoppiaTransactions.cpp,
    // ContDoppiaPosting.cpp, ContDoppiaCurrency.cpp).
    // An account row of table decoded and checked; false only for a null table.
    // counts: the table's keys counted once by a pass over many rows, or null.
    bool AnalyseAccountRow(ODTabDati* table, int row, const RowRecord& rowData, TipoContiDoppia& out,
                           const AccountKeyCounts* counts = nullptr);
    bool ReportAccountMessages(ODTabDati* table, const TipoContiDoppia& account);
    // Around a change of an Accounts cell: after = false takes the row's class
    // totals out, after = true puts them back. column -1: the whole row.
    void AccountRowHook(bool after, int row, int column);
    // A transaction row decoded and checked (the row is not changed). True.
    bool AnalyseTransactionRow(int rowIndex, RowRecord& rowData, TipoMovDoppia& out);
    using ContBase::ReportTransactionMessages;
    bool ReportTransactionMessages(ODTabDati* table, const TipoMovDoppia& mov);
    // The VAT cells and 1353, 1354, 1123 of the row; true when a cell changed.
    bool StoreVatAndSideAmounts(RowRecord& row, int rowIndex);
    // The typed amount (1352) with the document's decimals, as the sides post it.
    CStringW FormattedRowAmount(const CStringW& typed) const;
    // 1111 from the VatCode of the debit or credit account; true when changed.
    bool SuggestVatCode(RowRecord& row, int rowIndex, bool force);
    bool AnalyseAndCompleteCurrency(RowRecord& row, int rowIndex);
    // Around a change of a Transactions cell: remove (after = false) or
    // complete, report and post again (after = true). column -1: the whole row.
    void TransactionRowHook(bool after, int row, int column);
    // A negative Amount or AmountCurrency of a Transactions row is stored
    // positive with the row turned round, so that it books what the minus
    // meant: debit and credit accounts (and their descriptions) change
    // places, the VAT code and the cost centres change sign. The minus of a
    // row with neither account gives no direction, nor do two amounts written
    // with different signs: they are refused.
    static void TurnRowRound(RowRecord& row);
    // What a turned row keeps for the typing that goes on in it: its accounts.
    static TurnMarks TypedTurnMarks(const RowRecord& turned);
    // Typed, pasted, replaced or filled into a cell: a negative amount is held
    // until the change has written the row's other cells; the row is then
    // decided once, reported at the row.
    CellInRow PrepareCellTextInRow(int tableId, const RowChange& change, int column, CStringW& text) override;
    RowDecision FinishRowChange(int tableId, const RowChange& change, RowRecord& withRow) override;
    // What the decision about a row has to tell, at the row; ofTheTurn: it
    // announces the turn (or a code turned with it), true only once stored.
    struct RowMessage {
        CStringW subject;
        int textId = 0;
        int column = -1;
        bool ofTheTurn = false;
    };
    // FinishRowChange of the Transactions table without telling: the caller
    // tells the messages, those of the turn once the row is stored.
    RowDecision DecideRowChange(const RowChange& change, RowRecord& withRow, std::vector<RowMessage>& messages);
    void TellRowMessages(int row, const std::vector<RowMessage>& messages, bool withTurn);
    // Imported (cells in stored form): the same decision, the refused amounts
    // left out, the row named; a negative amount the cell refuses without its
    // sign is refused first and turns nothing, as when typed.
    void PrepareImportedRow(int tableId, RowRecord& row, int tableRow) override;
    // Posting of an analysed transaction; kind as PostingRequest (2 also
    // posts into Totals, the debit/credit difference and the currency cells).
    bool PostDebit(TipoMovDoppia& mov, bool add, int kind);
    bool PostCredit(TipoMovDoppia& mov, bool add, int kind);
    bool PostVat(TipoMovDoppia& mov, bool add, int kind);
    bool PostCostCentre1(TipoMovDoppia& mov, bool add, int kind);
    bool PostCostCentre2(TipoMovDoppia& mov, bool add, int kind);
    bool PostCostCentre3(TipoMovDoppia& mov, bool add, int kind);
    // All six above (VAT with hasVat only); nothing for a row marked not posted.
    bool PostTransaction(TipoMovDoppia& mov, bool add, int kind);
    // Into the Totals rows keyed by the class and its groups ("1" -> "1", "01",
    // "00"; "5" -> "5"); opening: column 1024, else 1025. True.
    bool PostToTotals(int bclass, const CStringW& amount, bool add, bool opening);
    bool PostCurrencyAmount(const CStringW& amount, int tableId, int row, bool add, int kind);
    // While set (by the recheck replaying every row) the account hook does not
    // look for transactions that name a changed account code, and the
    // postings are summed in a batch written when it is switched off.
    void SetReplayingAllRows(bool on);
    bool IsReplayingAllRows() const { return replayingAllRows_; }
    // Between these, postings are summed in memory and written once per cell
    // by the end (nested pairs: the outermost end writes). For passes over
    // every row that read no balance cell before the end.
    void BeginPostingBatch();
    void EndPostingBatch();

    // Currency conversions, through the converter (made on first use).
    CurrencyConverter& GetCurrencyConverter();
    void SetCurrencyConverter(std::unique_ptr<CurrencyConverter> converter);
    bool GetCurrencyRate(const CStringW& currency, RowRecord& rateRow);
    bool ConvertToBasic(const RowRecord& rateRow, const CStringW& amount, CStringW& out);
    bool ConvertToBasicAtOpeningRate(const RowRecord& rateRow, const CStringW& amount, CStringW& out);
    bool ConvertFromBasic(const RowRecord& rateRow, const CStringW& amount, CStringW& out);
    void RoundToBasicDecimals(const CStringW& amount, CStringW& out);
    void CompleteTransactionCurrency(RowRecord& row, const TipoMovDoppia& analysis);
    void RevalueForeignCurrencyAccounts(ODTabDati* table, bool report);
    // The second currency's rate and decimals read from the Exchange rates
    // table, then amounts (in currency, and in basic currency) converted into
    // it; false, out empty, while it is not prepared.
    void PrepareCurrency2();
    bool ConvertToCurrency2(const CStringW& currency, const CStringW& amountInCurrency,
                            const CStringW& amountInBasic, CStringW& out);

    // Exchange differences and the difference search (ContDoppiaExchangeCommands.cpp).
    // 9030 and 5018; false for other commands.
    bool ExecuteExchangeOrDifferenceCommand(int commandId);
    // One transaction row per account of class 1 to 4 with an exchange
    // difference (a positive one is a loss), dated date.
    bool BuildExchangeDifferenceTransactions(const CStringW& date, RigaList& out);
    // Those rows appended to Transactions as one undo step; an empty date is
    // asked first. False when the date is cancelled.
    bool CreateExchangeDifferenceTransactions(CStringW& date);
    // 9030: nothing without an active window.
    bool CmdCreateTransactionForExchangeRateVariation();
    // 5018: the unbalanced runs of transaction rows reported.
    bool CmdSearchForTransactionDifference();

    // An imported Transactions row completed (option A): its VAT part, and
    // in a multi-currency file its currency cells (ContDoppiaImport.cpp).
    void ProcessImportedRow(int tableId, RowRecord* row) override;

    // ContBase: the dispatch of a row to the analyses above.
    bool AnalyseKindAccountRow(ODTabDati* table, int rowIndex, const RowRecord& row,
                               TipoContiBase& out) override;
    bool AnalyseKindTransactionRow(int rowIndex, RowRecord& row, TipoMovBase& out) override;

    // Balances by period (ContDoppiaPeriods.cpp): the common calculation, then
    // the group totals of Accounts (period columns included) and two text
    // lines per grid row in its views.
    void CalculatePeriodBalances(const DatiSelezionaPeriodo& period, bool withMessages) override;
    // Transactions before the period into PeriodBegin, those inside it into
    // PeriodDebit/PeriodCredit; rows after it, undated rows when dates are
    // required and rows with an error post nothing.
    void PostPeriodTransactions(const DatiSelezionaPeriodo& period, bool withMessages) override;
    // The period posting of one analysed transaction with its date; false
    // when the row posts nothing into the period columns.
    bool PostPeriodTransaction(TipoMovDoppia& mov, const DatiSelezionaPeriodo& period);

    // Account and cost-centre cards (ContDoppiaCards.cpp): table 120 refilled
    // with the card of options.currentAccount; a code beginning with '.', ','
    // or ';' is a cost centre.
    ODTabDati* BuildAccountCard(SchedaConto_Parametri& options) override;
    // Title, opening row, headers and period of the card; accountRow is the
    // account's row in Accounts, or -1.
    void PrepareAccountCard(SchedaConto_Parametri& options, int& accountRow);
    void BuildAccountCardRows(SchedaConto_Parametri& options);
    void BuildCostCentreCardRows(SchedaConto_Parametri& options, int costCentreColumn);
    // Every Transactions row analysed in table order, with the contra a card
    // shows for a row that names one side only (the account of the group the
    // row opens or continues); empty for a row with both sides or none.
    using CardRowVisit =
        std::function<void(int row, RowRecord& data, TipoMovDoppia& mov, const CStringW& contra)>;
    void ReadCardTransactions(const CardRowVisit& visit);
    // The line of an analysed row on the card of options.currentAccount,
    // appended to the card when the row moves that account.
    void AddAccountCardRow(SchedaConto_Parametri& options, int i, const RowRecord& row,
                           const TipoMovDoppia& mov, const CStringW& missingContra,
                           const CStringW& vatPrefix);
    // The line of an analysed row on the card of a cost centre (column
    // 1020-1022), appended when the row's centre is options.currentAccount.
    void AddCostCentreCardRow(SchedaConto_Parametri& options, int costCentreColumn, int i,
                              const RowRecord& row, const TipoMovDoppia& mov);
    // One reading of Transactions for a run of cards: the rows of every
    // account, VAT account and cost centre, and the one-sided rows' contras.
    bool IndexCardRows(CardRowIndex& index) override;
    // Sorted, running balances, carry-forward and totals rows, and the check
    // of the final balance against the account's.
    void FinishAccountCard(SchedaConto_Parametri& options, int accountRow);
    // A negative amount goes without its sign into the credit columns, any
    // other into the debit columns (currency and second currency too).
    void AddCardAmount(RowRecord& row, const CStringW& amount, const CStringW& amountInCurrency,
                       const CStringW& currency);

    // The info pane for the cell under the cursor (ContDoppiaInfoPane.cpp):
    // emptied, filled by table, repainted. Nothing while there is no pane.
    void UpdateInfoPane(int tableId, int row, int column) override;
    void ShowAccountRowInfo(int row, int column);
    // The file's state and the row's findings from line 0; the next free line.
    int ShowAccountRowMessages(const TipoContiDoppia& account);
    void ShowTransactionRowInfo(int tableId, int row, int column);
    int ShowTransactionRowMessages(const TipoMovDoppia& mov);
    // One line: the account's code, description, the amount and its balance,
    // with the currency columns for an account in a foreign currency. False
    // (nothing added) for an empty code or one that names no account.
    bool ShowPostingLine(const CStringW& code, const CStringW& amount, const CStringW& amountInCurrency,
                         int line);
    void ShowExchangeRateInfo(int row, int column);
    // Conversions (ContDoppiaConversion.cpp). 2235: the target kind chosen,
    // the new file made and shown; null on Cancel or refusal.
    OrvCartella* CreateFileCopyingData() override;
    // False, after message 9435, for a multi-currency target without a
    // basic currency; false without an active window.
    bool CanCreateKind(const FileTypeTriple& target);
    // A new double-entry file with this file's settings and data.
    OrvCartella* CreateDoubleEntryCopy(const NewFileDescriptor& descriptor, bool askSettings);
    // A new double-entry file with the data of a cash book or simple accounting.
    static OrvCartella* CreateFromCashBook(ContCassa* source, const NewFileDescriptor& descriptor,
                                           bool askSettings);
    // The source's VAT codes, accounts, categories and transactions appended
    // to this (new) file's tables, each row on its own.
    void TakeOverCashBookData(ContCassa* source);
    // The file becomes multi-currency: every amount in the basic currency.
    void PrepareCurrencyData();
    // The file stops being multi-currency: every currency cell removed.
    void ClearCurrencyData();

    // F6 in Transactions (ContDoppiaCellCommands.cpp): the accounts swapped,
    // or the currency columns completed from the cell's text. Each command
    // replaces the row as one undo step; one that cannot compute its values
    // changes nothing and answers false.
    bool ExecuteCellCommand(CellCommandRequest& request) override;
    bool SwapAccounts(int row);
    // The row as typing the request's amount would leave it (edited): read
    // and checked as the cell reads it, then decided with the row's typed
    // cells (a minus turns it round once, two signs are refused, with the
    // messages of typing). False when refused or empty. The turn's messages
    // come back untold: the command tells them when it stores the row.
    bool RowWithTypedAmount(CellCommandRequest& request, RowRecord& edited, std::vector<RowMessage>& turn);
    // From edited, the row with the amount in currency (or the amount) the
    // request's text gave.
    bool CompleteFromAmountInCurrency(int row, RowRecord edited);
    bool RateFromAmount(int row, const RowRecord& edited);
    bool AmountFromRate(int row, const CStringW& text);
    bool RateFromCurrency(int row, const CStringW& text);
    // The external accounting report and the account reports
    // (ContDoppiaReports.cpp). All three build the table "AccountingReport"
    // (unit 151), which is not saved with the file.
    static constexpr int kAccountingReportId = 151;
    // 9006: the report items edited (dialog 9016), then the report of the
    // chosen item computed and shown. False when nothing was shown.
    bool CmdExternalAccountingReport();
    // 9011 and 9012.
    bool CmdAccountsWithBalanceOnly();
    bool CmdBalanceSheetByClasses();
    // Unit 151 made afresh with the rows of the report file p names; null,
    // with its message, when the file is missing, no accounting-report file
    // or cannot be opened.
    ODTabDati* OpenAccountingReport(const ProspettoParam& p);
    // The accounts attached to the report's groups, summed and filtered;
    // may set p.groupingColumn. False (the table emptied) when the groups
    // sum into each other in a loop.
    bool ComputeAccountingReport(ODTabDati* report, ProspettoParam& p);
    // "acc_externalreport", then the named commands of every kind.
    void RunNamedCommand(CmdExecute_param& request) override;
    // A version-2.02 double-entry file (ContDoppiaVersion2.cpp): accounts,
    // transactions, with several currencies the rates, and a VAT code row for
    // every code the transactions use; then everything rechecked.
    bool ConvertVersion2Document(OrvCartella& old, const ContCampo& documentBag, int& failedTable) override;

private:
    // Unit 151 emptied, or made, as a result table with the Accounts views.
    ODTabDati* CreateAccountingReportTable();
    // The finished unit 151 told to its views and opened in the active window.
    void ShowAccountingReport(ODTabDati* report);
    // A refused report leaves no table behind: emptied, hidden, and no window
    // left on it.
    void WithdrawAccountingReport();
    // The report file's path as found on disk, or empty when none is there.
    CStringW FindReportFile(const CStringW& reportFile) const;

    bool currency2Prepared_ = false;
    bool replayingAllRows_ = false;
    PostingBatch postingBatch_;
    int postingBatchDepth_ = 0;
    // The Totals rows of the class keys, looked up once per batch (nothing
    // inserts or deletes Totals rows while a batch is open); -2 not yet.
    std::array<int, 12> batchTotalsRows_{};
    // One cell posting of an operand rounded to format: written now or
    // summed into the open batch.
    void PostIntoCell(ODTabDati* table, int row, int column, const PostingOperand& operand, bool add,
                      AmountFormat format);
    // ContBase::PostAmount, summed into the open batch when there is one;
    // the second form takes the amount already rounded.
    bool PostAccountAmount(const PostingRequest& request);
    bool PostAccountAmount(const PostingRequest& request, const PostingOperand& operand);
    // PostToTotals of an amount already rounded.
    void PostRoundedToTotals(int bclass, const PostingOperand& operand, bool add, bool opening);
    // An account side (account, and with kind 2 Totals, difference and
    // currency cells) and a cost centre (its account and currency cells).
    bool PostSide(const CStringW& amount, const CStringW& amountInCurrency, int tableId, int row, int bclass,
                  bool add, int kind);
    bool PostCostCentre(int tableId, int row, const CStringW& amount, const CStringW& amountInCurrency,
                        bool add, int kind);
    std::unique_ptr<CurrencyConverter> currencyConverter_;
    // The account code an Accounts row had before its change, so that the
    // pass after it can tell a renamed code from one that stayed.
    struct PendingAccountChange {
        bool valid = false;
        int row = -1;
        int column = 0;
        CStringW code;
        bool recalculateAllBefore = false;
    };
    PendingAccountChange pendingAccountChange_;
    // The record the transaction hook analyses into, kept from row to row: a
    // recheck would otherwise make and drop its fifty texts for every row.
    HookRecord<TipoMovDoppia> hookRecord_;
    // While the recheck replays the transactions: the period whose columns
    // each replayed row also posts into, so no row is analysed a second time.
    const DatiSelezionaPeriodo* replayPeriod_ = nullptr;
    // The period columns after a replay that posted them: end balances,
    // headers, group totals.
    void FinishPeriodBalancesOfReplay(const DatiSelezionaPeriodo& period);
    // Sets mustRecalculateAll when a change of an account code leaves
    // postings behind that the row hooks cannot move (ContDoppiaAccounts.cpp).
    void NoteAccountCodeChange(bool after, int row, int column, const CStringW& code,
                               const RowRecord& stored);
    // Some transaction in error names code as debit, credit, VAT account or cost centre.
    bool TransactionsNameAccount(const CStringW& code) const;
};

// Decimal comparison of two amounts: true when they are not equal.
bool AmountsDiffer(const AmountDecimal& a, const AmountDecimal& b);

// A contra account as Accounts knows it: its first '[' and first ']'
// removed, unless it is empty or the multiple-accounts marker "[*]".
CStringW StripBracketsUnlessMarker(const CStringW& text);
