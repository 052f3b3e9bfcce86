#pragma once
// The logic of cash-book (group 130) and simple-accounting (group 110) files:
// VAT and a second currency follow from the file kind; a cash book keeps one
// cash account (the Accounts row whose SysCod is "ACCOUNT") that every
// transaction posts against.

#include "accounting/ContBase.h"
#include "accounting/HookRecord.h"
#include "accounting/PostingBatch.h"
#include "accounting/TipoMovCassa.h"

#include <array>
#include <vector>

class AccountKeyCounts;
class CellCommandRequest;
class DatiSelezionaPeriodo;
class TipoContiCassa;

class ContCassa : public ContBase {
public:
    // Commands of this kind, searched before those of ContBase.
    static constexpr int kCmdEnhancedStatement = 5011;
    static constexpr int kCmdBalanceByPeriod = 5012;
    static constexpr int kCmdCreateNewYear = 5015;
    static constexpr int kCmdUpdateOpeningBalances = 5016;
    static constexpr int kCmdSearchTransactionDifference = 5018;
    static constexpr int kCommandCount = 5;

    // Menus and their captions.
    static constexpr int kMenuCash1 = 6010;
    static constexpr int kMenuCash2 = 6011;
    static constexpr int kMenuSimple1 = 6012;
    static constexpr int kMenuSimple2 = 6013;
    static constexpr int kCaptionCash1 = 6060;
    static constexpr int kCaptionCash2 = 6061;
    static constexpr int kCaptionSimple1 = 6062;
    static constexpr int kCaptionSimple2 = 6064;

    static constexpr int kGroupSimple = 110;
    static constexpr int kGroupCashBook = 130;

    ContCassa(OrvCartella* document, const NewFileDescriptor& descriptor);
    ~ContCassa() override;

    // Runs a command of this kind's own table: true when carried out; false
    // outside the table or when the command is not available yet.
    bool ExecuteOwnCommand(int commandId);
    // Whether a command of the own table is built (enabled).
    bool IsOwnCommandBuilt(int commandId) const;
    // 5011: the enhanced statement, run again while its preview asks for the
    // sheet once more; false (nothing shown) without an active data window.
    bool CmdEnhancedStatement();

    // The four VAT options of a converted file: a file with VAT has the
    // first off and the others on.
    static constexpr int kVatOptionCount = 4;
    void SetVatOptionsForVat() { vatOptions_ = {false, true, true, true}; }
    bool GetVatOption(int index) const { return index >= 0 && index < kVatOptionCount && vatOptions_[index]; }

    // OrvAction.
    bool Find(int commandId, bool enableQuery, bool& enabled) override;
    bool CreateTables() override;
    int GetMenuResource(int index) override;
    int GetMenuCaption(int index) override;

    // The cash account: the Accounts row whose SysCod (column 2) is "ACCOUNT",
    // -1 without one; its cell (empty without it); its Account (1011).
    int FindCashAccountRow() const;
    CStringW GetCashAccountCell(int column) const;
    CStringW GetCashAccountKey() const;

    // After another file's rows were merged in: a cash book takes the other's
    // cash account; what this kind lacks is cleared; everything rechecked.
    bool MergeFrom(OrvCartella* other) override;
    // The base items, the currency settings, Accounts and Categories, the
    // transactions and the VAT codes.
    void AddFileInfo(FileInfoBuilder& info) override;

    // The account or category key a row names: cut before the first ":" (or,
    // with minusSeparates and no ":", before the first "-"); empty when it
    // then begins with "[".
    static CStringW NormalizeKey(const CStringW& text, bool minusSeparates);
    // Income minus expenses with the document's decimals; empty for zero or
    // when both are empty.
    CStringW NetAmount(const CStringW& income, const CStringW& expenses) const;

    // Row analysis and posting (ContCassaTransactions.cpp, ContCassaPosting.cpp).
    // A transaction row decoded and checked; the tables are not changed. True.
    bool AnalyseTransactionRow(int row, const RowRecord& rowData, TipoMovCassa& out);
    // Only what a conversion into double entry takes from a row: the amount,
    // the category and account texts and keys, the cost centres; no checks and
    // no look-ups but the cost centres'. cashAccountKey is GetCashAccountKey().
    void ReadTransactionSides(int row, const RowRecord& rowData, const CStringW& cashAccountKey,
                              TipoMovCassa& out);
    using ContBase::ReportTransactionMessages;
    bool ReportTransactionMessages(const TipoMovCassa& mov);
    // 1359, 1354, 1355 and 1123 (and the VAT cells); true when written.
    bool ComputeDerivedCells(RowRecord& row, int rowIndex);
    // The side amounts of ContBase, then 1400 and 1401; true when any changed.
    bool SetComputedAmountColumns(RowRecord& row, const TipoMovCassa& mov);
    // 1111 from the VatCode of the category's row; true when written.
    bool TakeVatCodeFromCategory(RowRecord& row, int rowIndex, bool force);
    // One side of an analysed row; mode as PostingRequest (2 also moves
    // transactionsDifference). True when there was something to post.
    bool PostAccount(TipoMovCassa& mov, bool add, int mode);
    bool PostCategory(TipoMovCassa& mov, bool add, int mode);
    bool PostVat(TipoMovCassa& mov, bool add, int mode);
    bool PostCostCentre1(TipoMovCassa& mov, bool add, int mode);
    bool PostCostCentre2(TipoMovCassa& mov, bool add, int mode);
    bool PostCostCentre3(TipoMovCassa& mov, bool add, int mode);
    // All sides in their order; nothing for a row marked not posted.
    void PostTransaction(TipoMovCassa& mov, bool add, int mode);
    // Around a change of a Transactions cell (column -1: the whole row):
    // before it the row's postings go out, after it the row is completed,
    // checked and posted again.
    void TransactionChanged(bool after, int row, int column);
    // After a change of an Accounts or Categories cell.
    void AccountRowChanged(bool after, int tableId, int row, int column);
    // An account or category row decoded and checked; counts: the table's
    // keys counted once by a pass, or null for a single edit.
    bool AnalyseAccountRow(ODTabDati* table, int row, const RowRecord& rowData, TipoContiCassa& out,
                           const AccountKeyCounts* counts = nullptr);
    void ReportAccountRowMessages(ODTabDati* table, const TipoContiCassa& account);
    void CheckAccountRows(ODTabDati* table, bool reportMessages);
    // Income and expenses of a row from a net amount (see the F6 command);
    // false when the view shows neither column.
    bool SetIncomeExpenseCells(RowRecord& row, CStringW income, CStringW expenses, bool hasIncomeColumn,
                               bool hasExpenseColumn) const;
    // The second currency at the fixed rate of the properties; empty for an
    // empty amount or rate.
    void ConvertToCurrency2(const CStringW& amount, CStringW& out) const;
    void ConvertFromCurrency2(CStringW& out, const CStringW& amountCurrency2) const;

    // OrvAction hooks.
    bool CellChanging(int tableId, int row, int column) override;
    bool CellChanged(int tableId, int row, int column) override;
    void ProcessImportedRow(int tableId, RowRecord* row) override;
    bool ExecuteCellCommand(CellCommandRequest& request) override;
    // The base's lists, then the accounts of the Account column and the
    // categories of the Category column.
    void CellEdited(int tableId, int row, int column, const CStringW& text) override;

    // Recalculation, recheck and the difference search (ContCassaRecalc.cpp).
    void RecalculateIfDirty(bool afterChange) override;
    void RecalculateAll() override;
    void RecheckAll() override;
    // A version-2.02 simple-accounting, VAT-report or cash-book file
    // (ContCassaVersion2.cpp), each by its own column maps, then rechecked.
    bool ConvertVersion2Document(OrvCartella& old, const ContCampo& documentBag, int& failedTable) override;
    bool CheckAllTransactions() override;
    void ComputeTransactionGroups() override;
    void RecalculateRunningBalance(bool reportMessages);
    void RecalculateAccountTotals();
    void ConvertAccountsToCurrency2(ODTabDati* table);
    bool CmdSearchForTransactionDifference();
    // New year (ContCassaNewYear.cpp): 5015 and 5016, true when carried out.
    bool CmdCreateNewYear();
    bool CmdUpdateOpeningBalances();
    // Prior (and for Accounts Opening) of table taken from previous's balances,
    // written through the table; a key missing here is reported.
    void TakeOverPreviousYearBalances(ContCassa* previous, int tableId);
    // Last year's Balance into Prior and, with alsoOpening, into Opening;
    // rows written directly.
    void CarryBalancesForward(ODTabDati* table, bool alsoOpening);
    void CalculatePeriodBalances(const DatiSelezionaPeriodo& period, bool reportMessages) override;
    void PostPeriodTransactions(const DatiSelezionaPeriodo& period, bool reportMessages) override;

    // ContBase: the dispatch of a row to the analyses above.
    bool AnalyseKindAccountRow(ODTabDati* table, int rowIndex, const RowRecord& row,
                               TipoContiBase& out) override;
    bool AnalyseKindTransactionRow(int rowIndex, RowRecord& row, TipoMovBase& out) override;

    // Transactions column of the running balance of a cash book.
    static constexpr int kRunningBalanceColumn = 1353;

    // Account cards (the last block of ContCassa.cpp): table 120 refilled
    // with the card of an account, a category or a cost centre ('.', ',', ';').
    ODTabDati* BuildAccountCard(SchedaConto_Parametri& options) override;
    // Title, opening row, caption and period of the card; the table (100 or
    // 101) and row where the key was found, or 0 and -1.
    void StartAccountCard(SchedaConto_Parametri& options, int& tableId, int& row);
    // A positive amount adds to Income, any other (without its sign) to
    // Expenses; with a second currency its conversion adds to 1360.
    void SetCardAmounts(RowRecord& row, const CStringW& amount);
    // Sorted, running balances, balance-before-period and totals rows, and
    // the check of the final balance against the key's row.
    void FinishAccountCard(SchedaConto_Parametri& options, int tableId, int row);
    // One reading of Transactions for a run of cards: the rows of every
    // account, category, VAT account and cost centre, and the account a
    // category-only row belongs to.
    bool IndexCardRows(CardRowIndex& index) override;

    // The transaction lock (ContCassaLock.cpp): the running amount on Income
    // minus Expenses; a cash book leaves its running balance out of the digests.
    LockRules GetLockRules() const override;

    // The info pane for the cell under the cursor (ContCassaInfoPane.cpp):
    // emptied, filled by table, repainted. Nothing while there is no pane.
    void UpdateInfoPane(int tableId, int row, int column) override;
    // A row of Accounts or Categories (tableId 100 or 101).
    void ShowAccountInfo(int tableId, int row, int column);
    void ShowTransactionInfo(int tableId, int row, int column);
    // Conversions (ContCassaConversion.cpp). 2235: the target kind chosen,
    // the new file made and shown; null on Cancel or refusal.
    OrvCartella* CreateFileCopyingData() override;
    // A new cash-book or simple-accounting file with this file's data.
    OrvCartella* CopyIntoNewFile(const NewFileDescriptor& descriptor, bool askSettings);
    // A new cash-book or simple-accounting file with a double-entry file's data.
    static OrvCartella* CreateFromDoubleEntry(ContDoppia* source, const NewFileDescriptor& descriptor,
                                              bool askSettings);
    // The source's accounts split into Accounts and Categories and each
    // transaction turned into one row (two for two categories).
    void TakeOverDoubleEntryData(ContDoppia* source);
    // The amount columns re-rounded with the document's format.
    void ReformatAmountColumns();
    // Every transaction unprotected, without SysCod, with Income and Expenses
    // as the Transactions table's columns hold them.
    void NormaliseTransactionRows();

private:
    std::array<bool, kVatOptionCount> vatOptions_{};
    // The hooks of one table behind CellChanging and CellChanged, inside the
    // change-notification guard; false when the guard refuses.
    bool RunHook(int tableId, int row, int column, bool after);
    // Before an Accounts or Categories key leaves its row (renamed, row
    // deleted or replaced): postings on it set mustRecalculateAll.
    void NoteAccountKeyLeaving(int tableId, int row, int column);
    // The key a row had before its change, so that the pass after it can
    // tell a renamed key from one that stayed (an undo replaces whole rows).
    struct PendingKeyChange {
        bool valid = false;
        int tableId = 0;
        int row = -1;
        // The row's own key: a row inserted where a deleted one stood has another.
        int rowKey = 0;
        CStringW key;
        bool recalculateAllBefore = false;
    };
    PendingKeyChange pendingKeyChange_;
    // Some transaction in error names key as category, account or VAT account.
    bool TransactionsNameKey(const CStringW& key) const;
    // While the recheck replays a table: its keys counted once.
    const AccountKeyCounts* replayCounts_ = nullptr;
    // Postings of a pass over every row are summed and written once per cell.
    void BeginPostingBatch();
    void EndPostingBatch();
    // One signed amount into the account row (PostAmount, or the open batch).
    void PostToAccountTable(const CStringW& amount, int tableId, int row, bool add, int mode);
    void MoveTransactionsDifference(const CStringW& amount, bool add);
    PostingBatch postingBatch_;
    int postingBatchDepth_ = 0;
    // The record the transaction hook analyses into, kept from row to row.
    HookRecord<TipoMovCassa> hookRecord_;
};
