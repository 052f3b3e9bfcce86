#pragma once
// The logic shared by every accounting file kind (double entry, cash book,
// simple accounting). Never created alone: the kinds derive from it and set
// the kind flags of the properties in their constructors.
//
// The table pointers are borrowed from the document, which owns its units;
// any of them may be null (a kind without that table, or a damaged file), so
// every user tests it first.

#include "accounting/AccountingProperties.h"
#include "core/ContCampo.h"
#include "document/OrvAction.h"
#include "document/RigaList.h"

class ContDoppia;
class NewFileDescriptor;
class ODTabDati;
class OrvCartella;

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
    static constexpr int kCommandEntryCount = 24;
    static const CommandEntry* GetCommandTable();
    // The entry of kind isEnabler for the id, or null.
    static const CommandEntry* FindCommandEntry(int commandId, bool isEnabler);

    ContBase(OrvCartella* document, const NewFileDescriptor& descriptor);
    ~ContBase() override;

    // Kind tests on the document's own logic object.
    ContDoppia* AsContDoppia() const;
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
    bool BindTables() override;
    void UpgradeAfterLoad() override;

    // Operations of the accounting kinds.
    virtual bool CheckAllTransactions();
    virtual void ComputeTransactionGroups();
    virtual void PostPeriodTransactions();

    // The document's amounts and both currency formats.
    void SetRoundingType(int roundingType);

    // Whether opening the file needs the user's consent: sections in Accounts
    // or segmented account codes in Transactions.
    bool NeedsOpenConfirmation() const;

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
    bool CmdImportToAccounting();
    bool CmdExportAccounting();
    bool CmdAddLink();
    bool CmdOpenLink();
    bool CmdRemoveLink();
    // Enablers.
    bool CeLockTransactions() const;
    bool CeUnlockTransactions() const;
    bool CeShowExpiryDates() const;
    bool CeVATSalesTaxReport() const;
    bool CeImportToAccounting() const;
    bool CeExportAccounting() const;
    bool CeAddLink() const;
    bool CeOpenLink() const;
    bool CeRemoveLink() const;

protected:
    AccountingProperties properties;
    RigaList previousYearRows;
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
};

// Brings the table and column texts of document up to date from templateDocument,
// a new file of the same kind: captions, unit names, column ids (and names when
// both were created in the same language), view names; column 1 of every view
// becomes system-protected. Tables the template lacks stay as they are.
void UpdateTableTextsFrom(OrvCartella& document, const OrvCartella& templateDocument);
