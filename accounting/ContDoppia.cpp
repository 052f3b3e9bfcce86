/*
 * Double-entry file logic. The constructor marks the document as double-entry and derives two
 * flags from its file type: VAT and multiple currencies. CreateTables reads those flags to decide
 * whether the VAT code, exchange rate and VAT report tables are built. Find intercepts the command
 * ids listed in kOwnCommands and either answers an enable query or runs the command through
 * ExecuteOwnCommand; any other id goes to ContBase. The menu methods map popup indexes to resource
 * and caption ids.
 */
#include "accounting/ContDoppia.h"

#include "accounting/AccountingSchemas.h"
#include "accounting/DoubleEntrySchemas.h"
#include "accounting/EnhancedReportLauncher.h"
#include "document/ColonnaList.h"
#include "document/FileTypeTriple.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"

#include <iterator>
#include <memory>

namespace {

constexpr int kOwnCommands[] = {
    ContDoppia::kCmdBalanceByPeriod,
    ContDoppia::kCmdExternalAccountingReport,
    ContDoppia::kCmdEnhancedBalanceSheet,
    ContDoppia::kCmdBalanceSheetByClasses,
    ContDoppia::kCmdAccountsWithBalanceOnly,
    ContDoppia::kCmdExchangeRateVariation,
    ContDoppia::kCmdCreateNewYear,
    ContDoppia::kCmdUpdateOpeningBalances,
    ContDoppia::kCmdSearchTransactionDifference,
};
// The assert keeps this list and kCommandCount the same length, so a new command id cannot be left
// out of Find.
static_assert(std::size(kOwnCommands) == ContDoppia::kCommandCount);

bool IsOwnCommand(int commandId) {
    for (int id : kOwnCommands)
        if (id == commandId) return true;
    return false;
}

// Group and kind decide; the variant is never compared.
bool IsKindOf(const FileTypeTriple& type, std::initializer_list<int> kinds) {
    // Examples: group 100 with kind 130 gives both VAT and currencies, kind 110 gives VAT only,
    // kind 120 gives currencies only, and any other group gives neither.
    if (type.GetGroup() != 100) return false;
    for (int kind : kinds)
        if (type.GetKind() == kind) return true;
    return false;
}

} // namespace

ContDoppia::ContDoppia(OrvCartella* document, const NewFileDescriptor& descriptor)
    : ContBase(document, descriptor) {
    if (document) {
        document->SetMainTableId(kTransactionsId);
        document->SetKindCode(OrvCartella::kKindDoubleEntry);
    }
    // The defaults are set first, so a null document yields a file with neither VAT nor
    // currencies.
    properties.accountingKind = 1;
    properties.hasVat = false;
    properties.multiCurrency = false;
    if (document) {
        const FileTypeTriple& type = document->GetFileType();
        properties.multiCurrency = IsKindOf(type, {120, 130, 140, 150});
        properties.hasVat = IsKindOf(type, {110, 130, 150});
    }
    currency2Prepared_ = false;
}

ContDoppia::~ContDoppia() = default;

std::vector<int> ContDoppia::GetMenuItems(int menuId) {
    // The result is a copy of the static array, with 0 entries kept as separators.
    if (menuId == kMenuAccount1) return std::vector<int>(std::begin(kMenu9010), std::end(kMenu9010));
    if (menuId == kMenuAccount2) return std::vector<int>(std::begin(kMenu9017), std::end(kMenu9017));
    return {};
}

// The commands of the double-entry kind; the exchange-rate ones go on to their own table.
bool ContDoppia::ExecuteOwnCommand(int commandId) {
    switch (commandId) {
    case kCmdBalanceByPeriod:
        return CmdCalculateBalanceByPeriod();
    case kCmdExternalAccountingReport:
        return CmdExternalAccountingReport();
    case kCmdAccountsWithBalanceOnly:
        return CmdAccountsWithBalanceOnly();
    case kCmdBalanceSheetByClasses:
        return CmdBalanceSheetByClasses();
    case kCmdCreateNewYear:
        return CmdCreateNewYear();
    case kCmdUpdateOpeningBalances:
        return CmdUpdateOpeningBalances();
    case kCmdEnhancedBalanceSheet:
        return CmdEnhancedBalanceSheet();
    default:
        // The exchange-rate variation and difference-search ids both reach this default.
        return ExecuteExchangeOrDifferenceCommand(commandId);
    }
}

bool ContDoppia::CmdEnhancedBalanceSheet() {
    return RunEnhancedReport(*this, [this](EnhancedReportLauncher& launcher, bool& again) {
        launcher.RunBalanceSheet(*this, again);
    });
}

bool ContDoppia::Find(int commandId, bool enableQuery, bool& enabled) {
    // For an own command, the result of running it is discarded; true only means the id was
    // handled here.
    if (!IsOwnCommand(commandId)) return ContBase::Find(commandId, enableQuery, enabled);
    // No enablers here: every command of this table is enabled.
    if (enableQuery)
        enabled = true;
    else
        (void)ExecuteOwnCommand(commandId);
    return true;
}

bool ContDoppia::CreateTables() {
    OrvCartella* document = GetDocument();
    if (!document) return false;
    const SchemaOptions options = MakeSchemaOptions();

    // Each table is kept and handed to the document in the order the file lists them.
    auto add = [document](std::unique_ptr<ODTabDati> table, ODTabDati*& reference) {
        // The pointer is taken before the move empties the unique_ptr. If AddUnit refuses the
        // table, the member is reset to null, so later code sees no table.
        reference = table.get();
        if (!document->AddUnit(std::move(table))) reference = nullptr;
    };
    // Tables are added in this order: accounts, transactions, totals, VAT codes, exchange rates,
    // account card, VAT report. The VAT and exchange-rate tables are added only when their flags
    // are set.
    add(DoubleEntrySchemas::CreateAccountsTable(document, options), accounts);
    add(DoubleEntrySchemas::CreateTransactionsTable(document, options), transactions);
    add(DoubleEntrySchemas::CreateTotalsTable(document, options), totals);
    if (properties.hasVat) add(AccountingSchemas::CreateVatCodesTable(document, options), vatCodes);
    if (properties.multiCurrency)
        add(DoubleEntrySchemas::CreateExchangeRatesTable(document, options), exchangeRates);
    add(DoubleEntrySchemas::CreateAccountCardTable(document, options), accountCard);
    if (properties.hasVat) {
        ColonnaList columns;
        DoubleEntrySchemas::BuildVatReportColumns(options, columns);
        add(AccountingSchemas::CreateVatReportTable(document, options, columns), vatReport);
    }
    // Merging is marked once all tables have been added. The method returns true even when AddUnit
    // refused some of them.
    MarkMergedTables();
    return true;
}

int ContDoppia::GetMenuResource(int index) {
    if (index == 0) return kMenuAccount1;
    if (index == 1) return kMenuAccount2;
    // Only indexes 0 and 1 have a resource. GetMenuCaption also answers index 2.
    return 0;
}

int ContDoppia::GetMenuCaption(int index) {
    switch (index) {
    case 0:
        return kCaptionAccount1;
    case 1:
        return kCaptionAccount2;
    case 2:
        return kCaptionAccount3;
    default:
        return 0;
    }
}
