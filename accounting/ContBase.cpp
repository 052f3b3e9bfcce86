/*
 * Holds the accounting logic shared by the file kinds: a static command table that binds command
 * ids to handler and enabler member pointers, the dispatch behind Find, kind tests made on the
 * document's own logic object, and the binding of the table pointers. Find claims only ids that
 * have a handler entry and passes every other id to OrvAction::Find. BindTables fills each table
 * pointer from the document by id, marks the tables that take a merged file's rows, and answers
 * whether the tables this kind needs are present. Several virtual operations are empty here and
 * answer nothing useful until a kind overrides them.
 */
#include "accounting/ContBase.h"

#include "accounting/AccountingExportLauncher.h"
#include "accounting/AccountingSheets.h"
#include "accounting/CardRowIndex.h"
#include "accounting/ContCassa.h"
#include "accounting/ContDoppia.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"

#include <iterator>

namespace {

// Table order matters only for the count check below; Find goes by id.
constexpr ContBase::CommandEntry kCommands[] = {
    {ContBase::kCmdRecalculate, false, &ContBase::CmdRecalculate, nullptr},
    {ContBase::kCmdRecheckAccounting, false, &ContBase::CmdRecheckAccounting, nullptr},
    {ContBase::kCmdLockTransactions, false, &ContBase::CmdLockTransactions, nullptr},
    {ContBase::kCmdLockTransactions, true, nullptr, &ContBase::CeLockTransactions},
    {ContBase::kCmdUnlockTransactions, false, &ContBase::CmdUnlockTransactions, nullptr},
    {ContBase::kCmdUnlockTransactions, true, nullptr, &ContBase::CeUnlockTransactions},
    {ContBase::kCmdSortTransactionsByDate, false, &ContBase::CmdSortTransactionsByDate, nullptr},
    {ContBase::kCmdShowExpiryDates, false, &ContBase::CmdShowExpiryDates, nullptr},
    {ContBase::kCmdShowExpiryDates, true, nullptr, &ContBase::CeShowExpiryDates},
    {ContBase::kCmdVatReport, false, &ContBase::CmdVATSalesTaxReport, nullptr},
    {ContBase::kCmdVatReport, true, nullptr, &ContBase::CeVATSalesTaxReport},
    {ContBase::kCmdRecurringTransactions, false, &ContBase::CmdRecurringTransactions, nullptr},
    {ContBase::kCmdAccountCards, false, &ContBase::CmdAccountCategoryCards, nullptr},
    {ContBase::kCmdAccountCards, true, nullptr, &ContBase::CeAccountCategoryCards},
    {ContBase::kCmdJournalByPeriod, false, &ContBase::CmdJournalByPeriod, nullptr},
    {ContBase::kCmdImportToAccounting, false, &ContBase::CmdImportToAccounting, nullptr},
    {ContBase::kCmdImportToAccounting, true, nullptr, &ContBase::CeImportToAccounting},
    {ContBase::kCmdExportAccounting, false, &ContBase::CmdExportAccounting, nullptr},
    {ContBase::kCmdExportAccounting, true, nullptr, &ContBase::CeExportAccounting},
    {ContBase::kCmdAddLink, false, &ContBase::CmdAddLink, nullptr},
    {ContBase::kCmdAddLink, true, nullptr, &ContBase::CeAddLink},
    {ContBase::kCmdOpenLink, false, &ContBase::CmdOpenLink, nullptr},
    {ContBase::kCmdOpenLink, true, nullptr, &ContBase::CeOpenLink},
    {ContBase::kCmdRemoveLink, false, &ContBase::CmdRemoveLink, nullptr},
    {ContBase::kCmdRemoveLink, true, nullptr, &ContBase::CeRemoveLink},
};
// Keeps kCommandEntryCount in step with the table: adding or removing an entry fails to compile
// until the constant is changed too.
static_assert(std::size(kCommands) == ContBase::kCommandEntryCount);

} // namespace

const ContBase::CommandEntry* ContBase::GetCommandTable() {
    return kCommands;
}

// A linear scan where the first match wins; the table holds at most one handler entry and one
// enabler entry per id.
const ContBase::CommandEntry* ContBase::FindCommandEntry(int commandId, bool isEnabler) {
    for (const CommandEntry& entry : kCommands)
        if (entry.id == commandId && entry.isEnabler == isEnabler) return &entry;
    return nullptr;
}

ContBase::ContBase(OrvCartella* document, const NewFileDescriptor& descriptor)
    : OrvAction(document, &descriptor), properties(descriptor) {
    // accountingKind is reset to 0 after the properties are built from the descriptor.
    properties.accountingKind = 0;
    // Transactions is the document's main table; a null document is tolerated here and in the kind
    // tests.
    if (document) document->SetMainTableId(kTransactionsId);
}

ContBase::~ContBase() = default;

// The cast is made on the document's current logic object, not on this, and answers null without a
// document or for another kind.
ContDoppia* ContBase::AsContDoppia() const {
    const OrvCartella* document = GetDocument();
    return document ? dynamic_cast<ContDoppia*>(document->GetAction()) : nullptr;
}

ContCassa* ContBase::AsContCassa() const {
    const OrvCartella* document = GetDocument();
    return document ? dynamic_cast<ContCassa*>(document->GetAction()) : nullptr;
}

bool ContBase::IsCashBookFamily() const {
    return AsContCassa() != nullptr;
}

bool ContBase::IsSimpleAccounting() const {
    // simpleAccounting counts only inside the cash-book family, so a double-entry file answers
    // false to both this and IsCashBook.
    return IsCashBookFamily() && properties.simpleAccounting;
}

bool ContBase::IsCashBook() const {
    return IsCashBookFamily() && !properties.simpleAccounting;
}

ODTabDati* ContBase::GetAccountTable(int tableId) const {
    if (tableId == kAccountsId) return accounts;
    if (tableId == kCategoriesId) return categories;
    return nullptr;
}

bool ContBase::ExecuteCommand(int commandId) {
    const CommandEntry* entry = FindCommandEntry(commandId, false);
    // Every non-enabler entry in kCommands has a handler, so the member pointer called here is
    // never null; an unknown id answers false.
    return entry && (this->*entry->handler)();
}

bool ContBase::IsCommandEnabled(int commandId) const {
    if (!FindCommandEntry(commandId, false)) return false;
    const CommandEntry* enabler = FindCommandEntry(commandId, true);
    // A command with no enabler entry, such as kCmdRecalculate, is always enabled.
    return !enabler || (this->*enabler->enabler)();
}

bool ContBase::Find(int commandId, bool enableQuery, bool& enabled) {
    // Ids this table does not handle go to the base class unchanged.
    if (!FindCommandEntry(commandId, false)) return OrvAction::Find(commandId, enableQuery, enabled);
    if (enableQuery)
        enabled = IsCommandEnabled(commandId);
    else
        (void)ExecuteCommand(commandId);
    return true;
}

bool ContBase::CreateTables() {
    // The base makes no tables and reports failure.
    return false;
}

void ContBase::FillNewFileDescriptor(NewFileDescriptor& descriptor) {
    OrvAction::FillNewFileDescriptor(descriptor);
    descriptor.withAddressColumns = properties.withAddressFields;
    descriptor.withCostCentres = properties.withCostCentres;
    descriptor.withSecondCurrency = properties.withCurrency2;
    // The base class's fields are filled first, then the accounting ones overwrite or add theirs.
    descriptor.currencyDecimals = properties.currencyFormat.decimals;
}

void ContBase::SetRoundingType(int roundingType) {
    // Without a document only the two currency formats change.
    if (OrvCartella* document = GetDocument())
        document->GetBaseData().amountFormat.roundingType = roundingType;
    properties.currencyFormat.roundingType = roundingType;
    properties.currency2Format.roundingType = roundingType;
}

void ContBase::RecalculateAll() {}

void ContBase::RecheckAll() {}

bool ContBase::CheckAllTransactions() {
    return false;
}

void ContBase::ComputeTransactionGroups() {}

bool ContBase::BindTables() {
    OrvCartella* document = GetDocument();
    // GetTable answers null for a unit that is no table.
    auto lookup = [document](int id) { return document ? document->GetTable(id) : nullptr; };
    accounts = lookup(kAccountsId);
    categories = lookup(kCategoriesId);
    transactions = lookup(kTransactionsId);
    vatCodes = lookup(kVatCodesId);
    accountCard = lookup(kAccountCardId);
    vatReport = lookup(kVatReportId);
    totals = lookup(kTotalsId);
    exchangeRates = lookup(kExchangeRatesId);
    // The Totals rows are posted into by their keys and keep their order.
    if (totals) totals->SetSortRefused(true);
    // The merged tables are marked before the checks below, so a file that fails them still has
    // its own-import flags set.
    MarkMergedTables();

    bool usable = true;
    // Accounts, Transactions and the card are needed by every kind; VAT codes and the VAT report
    // only when the file has VAT.
    if (!accounts || !transactions || !accountCard) usable = false;
    if (properties.hasVat && (!vatCodes || !vatReport)) usable = false;
    if (IsCashBookFamily() && !categories) usable = false;
    if (IsDoubleEntry() && !totals) usable = false;
    // For example, a multi-currency double-entry file without table 105 answers false even when
    // all the other tables are bound.
    if (IsDoubleEntry() && properties.multiCurrency && !exchangeRates) usable = false;
    return usable;
}

void ContBase::MarkMergedTables() {
    // The tables the kind fills itself (totals, cards, reports) take only
    // the structure of a merged file.
    for (ODTabDati* table : {accounts, categories, transactions, vatCodes, exchangeRates})
        if (table) table->SetOwnImport(true);
}

// Handlers. 2260 and 2261 only hand over to the kind and 5020 to the export layer; 5002, 5004
// and 5010 are in ContBaseCommands.cpp, 5000 and 5001 in ContBaseLock.cpp, 5003 and 5013 in
// ContBaseCards.cpp, 5017 in ContBasePeriods.cpp, 5019 in ContBaseImport.cpp, 5021-5023 in
// ContBaseLinks.cpp.
bool ContBase::CmdRecalculate() {
    // RecalculateAll is empty in the base; the kinds supply the work, and the handler answers true
    // either way.
    RecalculateAll();
    return true;
}

bool ContBase::CmdRecheckAccounting() {
    RecheckAll();
    return true;
}

// The dialog and the writer live in the export layer, reached through its launcher.
bool ContBase::CmdExportAccounting() {
    OrvCartella* document = GetDocument();
    // The export runs only with a document that has an active window; otherwise the command is not
    // carried out.
    if (!document || !document->GetActiveWindow()) return false;
    return GetAccountingExportLauncher().Run(*this);
}

bool ContBase::CeLockTransactions() const {
    return true;
}
bool ContBase::CeAccountCategoryCards() const {
    return GetAccountingSheets().CanEditAccountCardOptions();
}
bool ContBase::CeShowExpiryDates() const {
    return true;
}
bool ContBase::CeVATSalesTaxReport() const {
    // The VAT report is enabled only for files with VAT.
    return properties.hasVat;
}
bool ContBase::CeImportToAccounting() const {
    return true;
}
bool ContBase::CeExportAccounting() const {
    return true;
}
