#pragma once
// The logic shared by every accounting file kind (double entry, cash book,
// simple accounting). Never created alone: the kinds derive from it and set
// the kind flags of the properties in their constructors.
//
// The table pointers are borrowed from the document, which owns its units;
// any of them may be null (a kind without that table, or a damaged file), so
// every user tests it first.

#include "accounting/AccountingProperties.h"
#include "accounting/PostingRequest.h"
#include "core/ContCampo.h"
#include "document/OrvAction.h"
#include "document/RigaList.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

class AccountKeyCounts;
class CardRowIndex;
class ColonnaList;
class ContCampo;
class ContCassa;
class ContDoppia;
class DocumentBaseData;
class FileTypeTriple;
class OperazioneUndo;
struct TransactionLockInfo;
struct SchemaOptions;
class ListaContCampo;
class InfoPane;
class NewFileDescriptor;
class TipoMovBase;
class ODTabDati;
class OrvCartella;
class RowRecord;
class SchedaConto_Parametri;
class TipoContiBase;
class TipoRigaCodIva;

class ContBase : public OrvAction {
public:
    // Table ids.
    static constexpr int kAccountsId = 100;
    static constexpr int kCategoriesId = 101;
    static constexpr int kTransactionsId = 103;
    static constexpr int kExchangeRatesId = 105;
    static constexpr int kVatCodesId = 110;
    static constexpr int kVatReportId = 111;
    static constexpr int kAccountCardId = 120;
    static constexpr int kTotalsId = 150;

    // Commands shared by the accounting kinds.
    static constexpr int kCmdRecalculate = 2260;
    static constexpr int kCmdRecheckAccounting = 2261;
    static constexpr int kCmdLockTransactions = 5000;
    static constexpr int kCmdUnlockTransactions = 5001;
    static constexpr int kCmdSortTransactionsByDate = 5002;
    static constexpr int kCmdShowExpiryDates = 5003;
    static constexpr int kCmdVatReport = 5004;
    static constexpr int kCmdRecurringTransactions = 5010;
    static constexpr int kCmdAccountCards = 5013;
    static constexpr int kCmdJournalByPeriod = 5017;
    static constexpr int kCmdImportToAccounting = 5019;
    static constexpr int kCmdExportAccounting = 5020;
    static constexpr int kCmdAddLink = 5021;
    static constexpr int kCmdOpenLink = 5022;
    static constexpr int kCmdRemoveLink = 5023;

    // Texts.
    static constexpr int kProgramTitleText = 3201;
    static constexpr int kNewerVersionFeaturesText = 5269;
    static constexpr int kMergeVatCodeDiffersText = 5259;

    // Parameter keys of the report settings.
    static constexpr const char16_t* kReportKey1 = u"CONTBASE";
    static constexpr const char16_t* kReportKey2 = u"REPORT1";
    static constexpr const char16_t* kMarginsKey = u"Margini";
    static constexpr const char16_t* kTextsKey = u"Testi";
    static constexpr const char16_t* kVariablesKey = u"Variabili";

    // One entry of the command table: a command's handler or its enabler.
    struct CommandEntry {
        int id;
        bool isEnabler;
        // Handlers answer whether the command was carried out.
        bool (ContBase::*handler)();
        // Enablers answer whether the command is enabled.
        bool (ContBase::*enabler)() const;
    };
    static constexpr int kCommandEntryCount = 25;
    static const CommandEntry* GetCommandTable();
    // The entry of kind isEnabler for the id, or null.
    static const CommandEntry* FindCommandEntry(int commandId, bool isEnabler);

    ContBase(OrvCartella* document, const NewFileDescriptor& descriptor);
    ~ContBase() override;

    // Kind tests on the document's own logic object.
    ContDoppia* AsContDoppia() const;
    ContCassa* AsContCassa() const;
    // Cash book or simple accounting.
    bool IsCashBookFamily() const;
    bool IsDoubleEntry() const { return AsContDoppia() != nullptr; }
    bool IsSimpleAccounting() const;
    bool IsCashBook() const;
    // accounts for 100, categories for 101, null for anything else.
    ODTabDati* GetAccountTable(int tableId) const;

    AccountingProperties& GetProperties() { return properties; }
    const AccountingProperties& GetProperties() const { return properties; }
    ODTabDati* GetAccounts() const { return accounts; }
    ODTabDati* GetCategories() const { return categories; }
    ODTabDati* GetTransactions() const { return transactions; }
    ODTabDati* GetVatCodes() const { return vatCodes; }
    ODTabDati* GetExchangeRates() const { return exchangeRates; }
    ODTabDati* GetAccountCard() const { return accountCard; }
    ODTabDati* GetVatReport() const { return vatReport; }
    ODTabDati* GetTotals() const { return totals; }
    ContCampo& GetReportVariables() { return reportVariables; }
    ContCampo& GetReportMargins() { return reportMargins; }
    ContCampo& GetReportTexts() { return reportTexts; }

    // Runs the handler of a command of this table: true when it was carried
    // out; false for an id outside the table or a command not available.
    bool ExecuteCommand(int commandId);
    // The enabler's answer; true for a command without one; false outside the table.
    bool IsCommandEnabled(int commandId) const;

    // OrvAction.
    bool Find(int commandId, bool enableQuery, bool& enabled) override;
    bool CreateTables() override;
    void FillNewFileDescriptor(NewFileDescriptor& descriptor) override;
    bool PrepareNewRow(ODTabDati* table, RowRecord& row) override;
    void RecalculateAll() override;
    void RecheckAll() override;
    void LoadKindSettings() override;
    void SaveKindSettings() override;
    bool ConfirmOpen(bool showMessages) override;
    // Exact names: "acc_accountcard" (one card into table 120),
    // "acc_balanceperiod" (table 151) and "acc_vatreport" (the VAT report
    // from the stored options and the request's vat_op, vat_text and
    // vat_sort); every accounting property is as before afterwards. Other
    // names: untouched.
    void RunNamedCommand(CmdExecute_param& request) override;
    // An account cell opens its card, a VAT code or rate the VAT report
    // restricted to it, a DocLink its document (an empty one in Transactions
    // asks for one); anything else gets the plain table behaviour.
    void DrillDown(OrvDataWindow* window, int tableId, int row, int column) override;
    // Typing help (ContBaseTyping.cpp): codes cleaned before they are stored,
    // and the info pane's suggestions while the user types.
    void NormalizeCellText(int tableId, int column, CStringW& text) override;
    void CellEdited(int tableId, int row, int column, const CStringW& text) override;
    // F6 (kind 1) and Shift+F6 (kind 2) in a cell (ContBaseCellCommands.cpp).
    bool ExecuteCellCommand(CellCommandRequest& request) override;
    bool BindTables() override;
    void UpgradeAfterLoad() override;
    // Files of program versions 3.00 and 4.00 (ContBaseOldVersions.cpp).
    void RenumberOldColumnIds(ContCampo* bags) override;
    bool ConvertOldTransactions300() override;
    void ConvertOldSettings(int version, const ContCampo* bags, OrvCartella& old,
                            const RigaList* oldParams) override;
    void ConvertOldTables(int version) override;
    void FinishOldConversion300() override;
    bool ConvertOldLayouts400(OrvCartella& templateDocument) override;

    // Operations of the accounting kinds.
    virtual bool CheckAllTransactions();
    virtual void ComputeTransactionGroups();
    // Balances by period (ContBasePeriods.cpp): the period columns 1030-1034 of
    // Accounts and Categories cleared, PeriodBegin set from the openings, the
    // kind's postings of the period made, the end balances and headers set.
    virtual void CalculatePeriodBalances(const DatiSelezionaPeriodo& period, bool withMessages);
    // Posts every transaction before the period into PeriodBegin and every one
    // inside it into PeriodDebit/PeriodCredit; the base has no transactions to post.
    virtual void PostPeriodTransactions(const DatiSelezionaPeriodo& period, bool withMessages);
    // The steps after the postings of CalculatePeriodBalances: end balances,
    // headers and the period stored in both account tables.
    void FinishPeriodBalances(const DatiSelezionaPeriodo& period);

    // The document's amounts and both currency formats.
    void SetRoundingType(int roundingType);

    // Row messages: the findings of an analysed row go to the message manager
    // at the row, column 0. Transactions of table (null: nothing); VAT codes of
    // the VAT codes table. Both answer true.
    bool ReportTransactionMessages(ODTabDati* table, const TipoMovBase& mov);
    bool ReportVatCodeRowMessages(const TipoRigaCodIva& row);
    // State 2 when any of the six error flags of the account row is set.
    bool SetAccountRowErrorState(TipoContiBase& row);
    // The analysis of the file's kind; without one the record is reset for
    // the row and the answer is false.
    bool AnalyseAccountRowByKind(ODTabDati* table, int rowIndex, const RowRecord& row, TipoContiBase& out);
    bool AnalyseTransactionRowByKind(int rowIndex, RowRecord& row, TipoMovBase& out);
    // An empty analysed transaction of the file's kind for
    // AnalyseTransactionRowByKind; null for a kind without one.
    std::unique_ptr<TipoMovBase> NewTransactionAnalysis() const;
    // The kinds' own analyses behind the dispatch above: false when the
    // record is not the kind's own (the base has none).
    virtual bool AnalyseKindAccountRow(ODTabDati* table, int rowIndex, const RowRecord& row,
                                       TipoContiBase& out);
    virtual bool AnalyseKindTransactionRow(int rowIndex, RowRecord& row, TipoMovBase& out);

    // A merged file's accounts, categories, transactions, VAT codes and rates
    // join these tables' rows (each through PrepareNewRow); called once the
    // tables are made or bound.
    void MarkMergedTables();

    // Whether opening the file needs the user's consent: sections in Accounts
    // or segmented account codes in Transactions.
    bool NeedsOpenConfirmation() const;

    // When the file loses VAT/Sales tax (copied into or merged with a kind
    // without it): the VAT properties and every VAT cell of Accounts,
    // Categories and Transactions are cleared.
    void ClearVatData();
    // The address cells of every account; company and address code stay.
    void ClearAddressData();

    // Conversions into a new file of another kind (ContBaseConversion.cpp).
    // The settings of another accounting file (mode 0 also its report texts);
    // the lock, the kind flags and the amount formats never come along.
    void CopySettingsFrom(OrvCartella* other, int mode) override;
    // The currency names into the second header line of the amount columns;
    // with an undo step, one step per table holding its old headers is
    // chained behind it.
    void ApplyCurrencyNamesToHeaders(OperazioneUndo* undo);
    // A multi-currency target needs a basic currency: without one, message
    // 9435 in a box and false. sourceHasCurrencies: this file keeps its own
    // currencies (a multi-currency double-entry file), nothing is asked.
    bool CheckBaseCurrencyFor(const FileTypeTriple& target, bool sourceHasCurrencies);
    // The target kinds offered in the list, this file's own preselected; the
    // descriptor of a new file like this one of the chosen kind. False on
    // Cancel, without an active window or for a choice that does not parse.
    bool ChooseConversionTarget(std::initializer_list<FileTypeTriple> kinds, NewFileDescriptor& descriptor);
    // A new document of the descriptor's kind (the settings dialog when
    // asked) whose logic is a Kind, with the properties of source (mode 1);
    // one of another logic is closed again.
    template <class Kind>
    static Kind* NewConvertedDocument(const NewFileDescriptor& descriptor, bool askSettings, ContBase* source);
    // A new file of the same family takes source's tables: their columns
    // merged, and a table whose rows are all empty takes copies of the
    // source's rows (and memorized rows); tables the kind filled itself
    // (Totals) and reports keep theirs.
    void TakeCopyOfFile(OrvCartella& source);
    // What the new file's kind lacks and the source had: VAT and addresses.
    void DropWhatTheKindLacks(const AccountingProperties& source);
    // The last steps of every conversion on the new file: no locked row, no
    // lock date or password, everything rechecked, currency names in the headers.
    void FinishConvertedFile();

    // Shared commands and helpers (ContBaseCommands.cpp, ContBaseFileInfo.cpp).
    // Table 151: balances by period, a protected copy of Accounts or Categories.
    static constexpr int kPeriodTableId = 151;
    static constexpr int kPeriodTableOrder = 99;
    static constexpr int kPeriodView = 15;
    // The leading int of the generated opening, carry-forward and totals rows.
    static constexpr int kGeneratedRowKind = 2;
    // Section, items and sections of the file information: the accounting base
    // data first; exchange rates and VAT codes are added by the kinds.
    void AddFileInfo(FileInfoBuilder& info) override;
    void AddExchangeRatesFileInfo(FileInfoBuilder& info);
    // The section of an account table (Accounts, or Categories of a cash
    // book): counts of groups, accounts and accounts with a balance, and the
    // digest of the balances; Accounts also its openings. Nothing for null.
    void AddAccountFileInfo(FileInfoBuilder& info, ODTabDati* table);
    // Identifiers of account, VAT-code, VAT-report and rate rows (cell names
    // of the exports); false for other tables.
    bool GetRowDisplayText(ODTabDati* table, const RowRecord& row, const CStringW& prefix,
                           CStringW& out) override;
    // The scroll tip of a transaction, account or rate row; false for a row
    // outside its table or of another table.
    bool GetKeyDescription(int tableId, int row, CStringW& out) override;
    // The properties sheet over the document's base data and properties;
    // its OK applied by ApplyPropertiesChange. False on Cancel.
    bool ShowPropertiesDialog(DialogParent* parent) override;
    // The sheet's OK (Qt-free, so the sheet and the tests share it): the
    // document takes workingBase, with lastPage = shownPage, and
    // workingProperties; before is the record as the sheet found it. With undo
    // on, one step 3342 takes back base data and properties, and the column
    // headers when a currency name changed. False only without a document.
    bool ApplyPropertiesChange(DocumentBaseData workingBase, const AccountingProperties& workingProperties,
                               const AccountingProperties& before, int shownPage);
    // The columns the transaction analysis writes (side amounts of the VAT
    // account, cost centres and accounts), as system columns 220 wide in the
    // document's language, for the accounting export; out is emptied first.
    virtual void GetComputedTransactionColumns(ColonnaList& out) const;
    // Transactions of the previous year's file read for the descriptions
    // (empty until they are wanted).
    const RigaList& GetPreviousYearRows() const { return previousYearRows; }
    // 2238: the address fields of Accounts on choice "1"; never in a cash
    // book, nor twice.
    void AddNewFunctionalities() override;
    bool CanAddNewFunctionalities() override;
    void AddVatCodesFileInfo(FileInfoBuilder& info);
    // Table 120 emptied for a new card, marked as built from Transactions.
    void StartAccountCardTable(SchedaConto_Parametri& options);
    // The card's caption, key (property 6) and period stored in table 120, and
    // its print title with the period line, which also heads the description.
    void SetCardTitle(const CStringW& title, const CStringW& key, SchedaConto_Parametri& options);
    // The generated rows of a card: protected, kind 2, a fixed system code.
    void MakeOpeningRow(RowRecord& out, const SchedaConto_Parametri& options) const;
    void MakeCarryForwardRow(RowRecord& out, const SchedaConto_Parametri& options) const;
    void MakeTotalsRow(RowRecord& out, const SchedaConto_Parametri& options) const;
    // The kind's card of options.currentAccount refilled into table 120
    // (sets cardHasTransactions); null in the base, which has no card.
    virtual ODTabDati* BuildAccountCard(SchedaConto_Parametri& options);
    // Cards (ContBaseCards.cpp). An empty code asks the options sheet; the
    // cards are shown in the active window on the card row of originalRow.
    void ShowAccountCards(const CStringW& code, int originalRow);
    // The options sheet over the active window; false on Cancel or without one.
    bool AskAccountCardOptions(SchedaConto_Parametri& options);
    // Table 120 filled with the cards of the chosen accounts: with several,
    // a header row before each and a separator between them.
    bool BuildAccountCards(SchedaConto_Parametri& options);
    // A run of cards over transactions that stay as they are until EndCardRun:
    // the kind reads Transactions once here and each card of the run takes
    // only its own rows from that reading. A kind without such a reading
    // reads the whole table for each card, as outside a run.
    void BeginCardRun();
    void EndCardRun();
    // Table 1000: the transactions with an expiry date and no payment date,
    // by expiry date; null without Transactions or when it cannot be made.
    ODTabDati* BuildExpiryDateTable();
    // The text cell of an account in a drill-down: its column prefix ('.',
    // ',' or ';' for cost centres, 0 for plain accounts); false for a cell
    // that holds no account.
    bool IsAccountDrillDownCell(int tableId, int column, char16_t& prefix) const;
    // Key indexes of Accounts, Categories and VAT codes, each when present.
    void RebuildKeyIndexes(bool force);
    // Table 151 made or emptied from Categories (when the options ask for it
    // and it exists) or Accounts, shown in the active window; the source table,
    // or null when there is none or table 151 could not be made.
    ODTabDati* CreatePeriodTable(const ContiPerPeriodo_Parametri& options);
    // PeriodBegin = Opening in every account and category row.
    void InitPeriodBegin();
    // PeriodEnd = PeriodBegin + PeriodDebit - PeriodCredit and PeriodTotal =
    // PeriodDebit - PeriodCredit in every account and category row.
    void ComputePeriodEnd();
    // The period cells of both account tables removed, an empty period stored
    // in each and their period headers cleared.
    void ClearPeriodColumns();
    // New year (ContBaseNewYear.cpp). The accounting dates one year on (29
    // February closing on 28 February, opening on 1 March), the closing year
    // replaced by the next in the headers and report texts, the stored
    // report periods off and the enhanced report options back to defaults.
    void MoveToNextYear();
    // Dialog 5090 over the active window: the previous year's file as typed
    // (empty on Cancel or without a window).
    CStringW AskPreviousYearFile();
    // A new file made from this one keeps no transaction lock: date,
    // password and check emptied in the properties and the parameter rows.
    void ClearLockOfNewFile();
    // The base data written out, then a copy of the parameter rows of
    // "CONTADATIBASE" / "VARIA" for an undo step.
    RigaList CopyVariousParams();
    // Table 160: copies of the transactions inside journalPeriod, sorted by its
    // date column when one is chosen; null without Transactions.
    static constexpr int kJournalTableId = 160;
    static constexpr int kJournalTableOrder = 97;
    ODTabDati* BuildJournalTable(bool recalculateFirst);
    // Table 1001 exists and holds the memorized rows of Transactions.
    bool IsTransactionMemorizedTexts(int tableId) const;
    // Row and table helpers of the kinds (ContBaseHelpers.cpp).
    // A code whose first character is '.', ',' or ';'.
    static bool IsCostCentreCode(const CStringW& code);
    // Empty for a text that begins with '[', else the text.
    static CStringW StripBracketedCode(const CStringW& text);
    // Written in place of an account code where many accounts meet: "[*]".
    static CStringW MultipleAccountsMarker();
    // With the document's amount format, or with currencyFormat; zero is empty.
    CStringW FormatAmount(const AmountDecimal& amount) const;
    CStringW FormatCurrencyAmount(const AmountDecimal& amount) const;
    // The row whose Account (1011) holds the code, through the key index.
    bool FindAccountRowByKey(ODTabDati* table, const CStringW& code, int& row) const;
    // Description of an account row (100 or 101) into a Transactions cell when
    // it differs; no change hooks (callers run inside them). True when changed.
    bool SetDescriptionFromAccount(int accountRow, int tableId, int targetRow, int targetColumn);
    // The same into a row being worked on, telling nobody.
    bool CopyAccountDescription(int accountRow, int tableId, RowRecord& target, int targetColumn) const;
    // The descriptions of the row's three cost centres (1028, 1029, 1025), each
    // as SetDescriptionFromAccount; skipped when the row names none and holds none.
    void SetCostCentreDescriptions(const TipoMovBase& mov, int targetRow);
    // The same into a row being worked on; the columns that changed are added to changed.
    void CopyCostCentreDescriptions(const TipoMovBase& mov, RowRecord& target,
                                    std::vector<int>& changed) const;
    // Tells the Transactions views of a row a hook rewrote: the whole row when
    // its state changed, else each changed cell.
    void NotifyTransactionRowChanged(int row, bool stateChanged, const std::vector<int>& changedColumns);
    // Every row of the table through RowInserted, as if it came in anew (a
    // recheck), stepping the progress indicator when asked. False when a row
    // is refused: the rows after it are left and the row is reported as where
    // the recalculation was interrupted.
    bool ReplayRows(ODTabDati* table, bool stepProgress);
    // The search for a transaction difference: one message "possible
    // difference" for the rows firstRow .. lastRowNumber - 1 (numbers from 1
    // in the text) with the unbalanced sum; and the Transactions shown at a row
    // in the active window.
    void ReportPossibleDifference(int firstRow, int lastRowNumber, const AmountDecimal& sum);
    void ShowTransactionsAt(int row);
    // After a whole row changed (column -1): the row loses its cells of
    // system-protected columns 1000-1999. Other columns: nothing.
    void ClearSystemProtectedCells(int tableId, int row, int column);
    // The amounts posted to the VAT account and the cost centres into the
    // row's cells 1205 and 1207-1212; true when a cell changed.
    bool WriteSideAmounts(RowRecord& row, const TipoMovBase& analysis) const;
    // Shift+F6: a new transaction under (or at an empty) row with the header
    // cells of the row or of the nearest filled one above; one undo step.
    bool InsertRowWithPreviousHeader(ODTabDati* table, CellCommandRequest& request);
    // The DocLink of a Transactions row removed with undo; refusals reported.
    bool RemoveLinkFromRow(ODTabDati* table, int row);
    // The currency names in the second header line of the amount columns.
    void SetCurrencyHeadersDoubleEntry(const CStringW& basic, const CStringW& second);
    void SetCurrencyHeadersCashBook(const CStringW& basic, const CStringW& second);
    void SetCurrencyHeadersVat(const CStringW& basic, const CStringW& second);
    // A VAT code (its brackets and leading '-' dropped) or rate (emptied, rates
    // are not searched) of a drill-down; false for any other column.
    static bool PrepareVatDrillDownText(int tableId, int column, CStringW& text);
    // The address columns added (hidden) to Accounts with their view 21, as
    // one undo step; nothing when Accounts has them already.
    void AddAddressColumns();
    // The schema builders' options for this file: its language, amount formats
    // and kind flags. Empty defaults without a document.
    SchemaOptions MakeSchemaOptions() const;
    // A new table 100 of the kind's standard layout; the caller adds it.
    std::unique_ptr<ODTabDati> CreateAccountsTable() const;
    // The kind's standard columns of the transactions table.
    void GetStandardTransactionColumns(ColonnaList& out) const;
    // The settings are read from these rows instead of the parameter table
    // (null: from the table again).
    void SetSettingsSource(const RigaList* rows) { settingsSource_ = rows; }
    // Set when a converted file's accounts table had more than 200 rows.
    bool IsLargeFile() const { return largeFile_; }

    // Command handlers (false: not carried out or not available yet).
    bool CmdRecalculate();
    bool CmdRecheckAccounting();
    bool CmdLockTransactions();
    bool CmdUnlockTransactions();
    bool CmdSortTransactionsByDate();
    bool CmdShowExpiryDates();
    bool CmdVATSalesTaxReport();
    bool CmdRecurringTransactions();
    bool CmdAccountCategoryCards();
    bool CmdJournalByPeriod();
    // 5012, bound by both kinds' own command tables.
    bool CmdCalculateBalanceByPeriod();
    bool CmdImportToAccounting();
    bool CmdExportAccounting();
    bool CmdAddLink();
    bool CmdOpenLink();
    bool CmdRemoveLink();
    // Enablers.
    bool CeLockTransactions() const;
    bool CeUnlockTransactions() const;
    // Greyed while no options sheet can be asked (the window has none yet).
    bool CeAccountCategoryCards() const;
    bool CeShowExpiryDates() const;
    bool CeVATSalesTaxReport() const;
    bool CeImportToAccounting() const;
    bool CeExportAccounting() const;
    bool CeAddLink() const;
    bool CeOpenLink() const;
    bool CeRemoveLink() const;

    // Typing help (ContBaseTyping.cpp).
    // Full-width digits and the full-width marks "-,:;." (and the ideographic
    // full stop) become their ASCII forms; nothing else changes.
    static void NormalizeFullWidthText(CStringW& text);
    // Accounts and categories (cost centres when prefix is '.', ',' or ';')
    // matching text; nothing above the smart-fill limit.
    void ShowAccountSuggestions(const CStringW& text, char16_t prefix, bool withAccounts,
                                bool withCategories);
    // This file's descriptions, then the previous year's when it is taken over.
    void ShowDescriptionSuggestions(const CStringW& text);
    // The Exchange rates currencies, the base currency and reference
    // currencies without a row of their own.
    void ShowCurrencySuggestions(const CStringW& text);
    // previousYearRows read from previousYearFile when they are wanted and
    // not yet read from that path; a failure reports 5264 once and clears the
    // option.
    void LoadPreviousYearRows();
    // previousYearFile as a path to read: "\" as "/", a relative path
    // beside this document (empty for an unsaved document), and when nothing
    // is there the file name beside the document.
    CStringW ResolvePreviousYearPath() const;
    // The digest that lets the previous year's file be read without asking
    // its password again; over the stored (protected) forms of both passwords.
    static CStringW PreviousYearAccessDigest(const CStringW& path, const OrvCartella& previous,
                                             const OrvCartella& current);

    // Cell commands (ContBaseCellCommands.cpp); each answers whether it did something.
    bool ToggleAmountSign(int tableId, int row, CStringW text, int column);
    bool NextDayCellCommand(ODTabDati* table, int row, int column, CStringW text);
    bool DocCellCommand(ODTabDati* table, int row, CStringW text);
    bool DescriptionCellCommand(int row, CStringW text);
    bool VatCodeCellCommand(ODTabDati* table, int row, CStringW text);

    // Links to documents (ContBaseLinks.cpp).
    // The file dialog over the active window, then the chosen file stored in
    // the row's DocLink (relative inside the document's folder) with undo.
    bool AddLinkToRow(ODTabDati* table, int row);
    // Hands a web address or a file with a secure extension to the desktop;
    // any other file is refused with 3142.
    bool OpenLink(const CStringW& link);
    // What OpenLink hands over: an "http://" or "https://" address as it
    // stands, else the absolute path of the file (empty: nothing to open).
    CStringW ResolveLinkTarget(const CStringW& link) const;

    // Account lookup and posting. Codes are looked up in Categories first,
    // then in Accounts; row -1 and tableId 0 when not found.
    bool FindAccountOrCategory(const CStringW& code, int& tableId, int& row) const;
    bool FindAccount(const CStringW& code, int& row) const;
    bool GetAccountCellText(int tableId, int row, int column, CStringW& out) const;
    // Part 0 of a segmented code is the account, parts 1 and up its segments.
    void GetAccountCodePart(CStringW& out, const CStringW& code, int part) const;
    // Posts through the hook-free store: it runs inside the tables' change hooks.
    bool PostAmount(PostingRequest request);
    // The checks every kind makes on an account or category row. counts: the
    // table's keys counted once for a pass over many rows; null counts on the
    // spot (one scan, for a single edit).
    bool AnalyseAccountRowBase(ODTabDati* table, int rowIndex, const RowRecord& row, TipoContiBase& out,
                               const AccountKeyCounts* counts = nullptr) const;
    // A transaction row that is not locked (protection 2) keeps no lock
    // values: with a LockNumber its 1050, 1051, 1052 and 1053 go. True when
    // it changed (ContBaseLockColumns.cpp).
    static bool ClearLockColumnsOfUnlockedRow(RowRecord& row);

    // Transaction lock (ContBaseLock.cpp). The chain of digests over the
    // locked rows is a file format: the digests must stay byte-exact.
    static constexpr int kLockNumberColumn = 1050;
    static constexpr int kLockProgressiveColumn = 1051;
    static constexpr int kLockAmountColumn = 1052;
    static constexpr int kLockLineColumn = 1053;
    // The kind's part of the lock: a column left out of the digests (0: none)
    // and the columns added to and subtracted from the running amount (0: none).
    struct LockRules {
        int skippedColumn = 0;
        int addedColumn = 0;
        int subtractedColumn = 0;
    };
    // Double entry: nothing skipped, Amount (1352) added. The cash-book kinds
    // answer CashBookLockRules.
    virtual LockRules GetLockRules() const;
    // Income (1351) added, Expenses (1352) subtracted; the running balance
    // (1353) left out of the digests in a cash book, not in simple accounting.
    static LockRules CashBookLockRules(bool cashBook);
    // The Transactions columns by ascending number; empty without the table.
    std::vector<int> GetLockDigestColumns() const;
    // Both digests of a row: progressive in, the previous row's, and out,
    // this row's; line out. Columns below 1, the lock columns and the skipped
    // column add nothing. Always true.
    static bool ComputeLockDigests(const std::vector<int>& columns, const RowRecord& row,
                                   CStringW& progressive, CStringW& line, int skippedColumn);
    bool ComputeLockDigests(const std::vector<int>& columns, const RowRecord& row, CStringW& progressive,
                            CStringW& line) const;
    // Locks every unlocked transaction dated up to newDate, stores the date
    // and the password (empty keeps a stored one); false when nothing was done.
    bool ApplyTransactionLock(const CStringW& newDate, const CStringW& newPassword);
    // True when there is no lock or the chain checks out; info filled.
    bool VerifyTransactionLock(TransactionLockInfo& info);
    // Every locked row unlocked, date and password cleared; false without
    // Transactions or without a lock.
    bool RemoveTransactionLock(bool recordUndo);
    // The password (when one is stored) and the confirmation; true to unlock.
    bool ConfirmUnlock();
    // The "Lock info" table shown in the active window.
    void ShowLockInfoReport(const TransactionLockInfo& info);
    // The Transactions section of the file information: the table with the
    // hash columns, its first and last dates and the lock's state.
    void AddTransactionFileInfo(FileInfoBuilder& info, const ContCampo& hashColumns);
    // The stored form of a lock password: salted, hashed as typed; empty for
    // an empty text. A stored value without the marker is an older file's
    // plain password, compared as typed.
    static CStringW ProtectLockPassword(const CStringW& typed);
    static bool LockPasswordMatches(const CStringW& stored, const CStringW& typed);
    // The parameter row that records what the last lock wrote, so that
    // removing the last locked rows is noticed.
    static constexpr const char16_t* kLockCheckKey = u"BloccoRegistrazioni_Check";

    // VAT codes table. False only without that table.
    bool AnalyseVatCodeRow(int rowIndex, const RowRecord& row, TipoRigaCodIva& out,
                           const AccountKeyCounts* counts = nullptr) const;
    void VatCodeRowChanged(bool after, int row, int column);
    void ShowVatCodeRowInfo(int row, int column);

    // Info-pane pieces both kinds share (ContBaseInfoPane.cpp).
    // The program-wide pane switched to its text mode and emptied; null
    // while there is none.
    static InfoPane* StartInfoPane();
    // The row under the cursor in a table of the document; null for none.
    const RowRecord* GetInfoPaneRow(int tableId, int row) const;
    // Tables whose rows are transactions: 103, 120, 111, 160 and the
    // memorized texts made from Transactions.
    bool ShowsTransactionInfo(int tableId) const;
    // At most one status entry on line: red 5254 (recheck), else red 5255
    // (table has rows in error), else blue 5253 when totalsNotUpdated
    // answers true (asked only then).
    // Answers the next free line.
    int AddFileStateEntry(InfoPane& pane, int line, const ODTabDati* table,
                          const std::function<bool()>& totalsNotUpdated) const;
    // A difference (start 55) and the red text textId (start 1) on line.
    static void AddDifferenceEntries(InfoPane& pane, int line, const CStringW& difference, int textId);
    // The hint textId across the pane (start 1, width 150) on line.
    static void AddHintEntry(InfoPane& pane, int line, int textId);
    // One posting: the key, Description and Balance of the row of table
    // (100 or 101) with the amount between them; false (nothing added) when
    // there is no such row.
    bool AddAccountLineEntries(InfoPane& pane, int line, int tableId, int row, const CStringW& amount) const;
    // A memorized text is no complete transaction: it is not judged on its
    // date, the lock or its stored VAT values.
    static void ClearMemorizedTextFlags(TipoMovBase& mov);
    // With VAT and the row's VAT code found: the code and its Description.
    void AddVatCodeEntry(InfoPane& pane, int line, const TipoMovBase& mov) const;
    // The F6 hint of the date, document-date, Doc and Description columns of
    // Transactions, which both kinds share; 0 for other columns.
    static int CommonTransactionHint(int column);
    // For a row totalled into a group (Gr): "This is the '@CN' account (or
    // group) that will be added to the '@GN' group" across line. False
    // (nothing added) for a row without a Gr or without a code and a group.
    static bool AddGroupClosingEntry(InfoPane& pane, int line, const TipoContiBase& row);

protected:
    AccountingProperties properties;
    RigaList previousYearRows;
    // The path previousYearRows were read from: a new previousYearFile reads again.
    CStringW previousYearRowsFile;
    ContCampo reportVariables;
    ContCampo reportMargins;
    ContCampo reportTexts;
    ODTabDati* accounts = nullptr;
    ODTabDati* categories = nullptr;
    ODTabDati* transactions = nullptr;
    ODTabDati* vatCodes = nullptr;
    ODTabDati* exchangeRates = nullptr;
    ODTabDati* accountCard = nullptr;
    ODTabDati* vatReport = nullptr;
    ODTabDati* totals = nullptr;
    const RigaList* settingsSource_ = nullptr;
    bool largeFile_ = false;
    // The rows of each code while a card run lasts; null outside one.
    std::unique_ptr<CardRowIndex> cardRows_;
    // The kind's one reading of Transactions for a card run; false (no
    // reading kept) in the base.
    virtual bool IndexCardRows(CardRowIndex& index);
};

// Brings the table and column texts of document up to date from templateDocument,
// a new file of the same kind: captions, unit names, column ids (and names when
// both were created in the same language), view names; column 1 of every view
// becomes system-protected. Tables the template lacks stay as they are.
void UpdateTableTextsFrom(OrvCartella& document, const OrvCartella& templateDocument);

// The marker of a cash book that stands for a VAT report ("DICHIVA" under key
// 2000 of the document bag): every transaction's 1350 moves to 1351. Nothing
// for other documents.
void ApplyVatReportMarker(OrvCartella& document);
// The exchange rates (table 105) of a 3.00 or 2.02 file: a multiplier that
// is empty or zero becomes -1, any other changes its sign; a double entry
// also drops the old column 1019.
void ConvertExchangeRateRows(OrvCartella& document, bool doubleEntry);

// The second header lines and the period attributes (101-104) of the period
// columns 1030-1034 of table, all empty when the period is off. Nothing without a table.
void SetPeriodColumnHeaders(ODTabDati* table, const DatiSelezionaPeriodo& period);

// The choices of a date column: "None" without a key, then every date column
// of the table in column order, keyed by its number.
void BuildDateColumnChoices(const ODTabDati* table, ListaContCampo& choices);

// A candidate card row: an empty sort-column date takes its DateDocument; a
// row dated after the period's end is refused (false); a kept row is
// protected and has no page break.
bool ApplyCardDateColumn(const SchedaConto_Parametri& options, RowRecord& row);

// "[" text "]" for a non-empty text, else empty.
CStringW EncloseInBrackets(const CStringW& text);

// Removes the cells the posting of a row writes (columns 1350 to 1499).
void RemovePostingColumns(RowRecord& row);

// The row other than skip whose Description (1012) begins with text, ignoring
// case; among several the one whose description sorts first. False when none.
bool FindRowByDescriptionStart(const RigaList& rows, int skip, const CStringW& text, RowRecord& out);

// The in-cell editor's proposal for a date typed into column of table at row:
// the typed parts completed from the nearest date above (or the opening
// date) in the user's short date pattern, following the typed characters.
void ProposeDateCompletion(ODTabDati* table, const AccountingProperties& properties, CStringW typedText,
                           int row, int column);

// A cash-book cost-centre reference as a double-entry cost-centre cell: no
// brackets, no leading kind marks; "-" in front when negative.
CStringW NormalizeCostCentreCode(const CStringW& code, bool negative);

// Every account and category of source compared with the same code in target
// (the larger amount decimals of the two, an account compared with a category
// with the opposite sign and debit and credit exchanged); each difference
// and each code missing in target reported as 5430 at the source's row.
// False when any was reported; neither file changes.
bool CompareAccountBalances(ContBase* source, ContBase* target, bool compareDebitCredit);

// The columns numbered from key 1 in their order, as the file information's
// digests take them.
ContCampo NumberedColumns(std::span<const int> columns);

// The text into the row's cell; an empty text removes the cell.
void SetOrRemoveCell(RowRecord& row, int column, const CStringW& text);
// The other's user columns added to a table; nothing when either is missing.
void AddUserColumnsOf(ODTabDati* table, const ODTabDati* other);
// Deletes the empty row a new table starts with once others follow it.
void RemoveStartingRow(ODTabDati* table);

// The logic of a new document for a conversion, with the properties of
// source; null on Cancel or without a source.
OrvAction* NewDocumentForConversion(const NewFileDescriptor& descriptor, bool askSettings, ContBase* source);
// Closes a document made for a conversion that cannot go on.
void DiscardConvertedDocument(OrvAction* logic);

template <class Kind>
Kind* ContBase::NewConvertedDocument(const NewFileDescriptor& descriptor, bool askSettings, ContBase* source) {
    OrvAction* created = NewDocumentForConversion(descriptor, askSettings, source);
    Kind* logic = dynamic_cast<Kind*>(created);
    if (created && !logic) DiscardConvertedDocument(created);
    return logic;
}
