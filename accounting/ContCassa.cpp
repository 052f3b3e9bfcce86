#include "accounting/ContCassa.h"

#include "accounting/AccountingSchemas.h"
#include "accounting/CashBookSchemas.h"
#include "core/AmountDecimal.h"
#include "document/ColonnaList.h"
#include "document/FileTypeTriple.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"

#include <iterator>
#include <memory>

namespace {

constexpr int kOwnCommands[] = {
    ContCassa::kCmdEnhancedStatement,
    ContCassa::kCmdBalanceByPeriod,
    ContCassa::kCmdCreateNewYear,
    ContCassa::kCmdUpdateOpeningBalances,
    ContCassa::kCmdSearchTransactionDifference,
};
static_assert(std::size(kOwnCommands) == ContCassa::kCommandCount);

bool IsOwnCommand(int commandId) {
    for (int id : kOwnCommands)
        if (id == commandId) return true;
    return false;
}

} // namespace

ContCassa::ContCassa(OrvCartella* document, const NewFileDescriptor& descriptor)
    : ContBase(document, descriptor) {
    if (document) {
        document->SetMainTableId(kTransactionsId);
        document->SetKindCode(OrvCartella::kKindCashBook);
    }
    properties.accountingKind = 2;
    properties.hasVat = false;
    if (document) {
        const FileTypeTriple& type = document->GetFileType();
        const int kind = type.GetKind();
        properties.hasVat = kind == 110 || kind == 150;
        if (kind == 140 || kind == 150) {
            properties.multiCurrency = true;
            properties.secondCurrency = true;
        }
        properties.simpleAccounting = type.GetGroup() == kGroupSimple;
        if (type.GetGroup() == kGroupCashBook) properties.withAddressFields = false;
    }
    properties.mustRecalculateTotals = false;
    properties.costCentreSignFromCategory = true;
}

ContCassa::~ContCassa() = default;

// Only the difference search is built; the statement, the balances by period,
// the new year and the opening update refuse (and are greyed) until they are.
bool ContCassa::IsOwnCommandBuilt(int commandId) const {
    return commandId == kCmdSearchTransactionDifference;
}

bool ContCassa::ExecuteOwnCommand(int commandId) {
    if (!IsOwnCommand(commandId) || !IsOwnCommandBuilt(commandId)) return false;
    if (commandId == kCmdSearchTransactionDifference) {
        CmdSearchForTransactionDifference();
        return true;
    }
    return false;
}

bool ContCassa::Find(int commandId, bool enableQuery, bool& enabled) {
    if (!IsOwnCommand(commandId)) return ContBase::Find(commandId, enableQuery, enabled);
    if (enableQuery)
        enabled = IsOwnCommandBuilt(commandId);
    else
        (void)ExecuteOwnCommand(commandId);
    return true;
}

bool ContCassa::CreateTables() {
    OrvCartella* document = GetDocument();
    if (!document) return false;
    const SchemaOptions options = MakeSchemaOptions();
    const bool cashBook = !properties.simpleAccounting;

    // Each table is kept and handed to the document in the order the file lists them.
    auto add = [document](std::unique_ptr<ODTabDati> table, ODTabDati*& reference) {
        reference = table.get();
        if (!document->AddUnit(std::move(table))) reference = nullptr;
    };
    add(CashBookSchemas::CreateAccountTable(document, options, kCategoriesId, cashBook), categories);
    add(CashBookSchemas::CreateAccountTable(document, options, kAccountsId, cashBook), accounts);
    add(CashBookSchemas::CreateTransactionsTable(document, options, cashBook), transactions);
    add(CashBookSchemas::CreateAccountCardTable(document, options, cashBook), accountCard);
    if (properties.hasVat) {
        add(AccountingSchemas::CreateVatCodesTable(document, options), vatCodes);
        ColonnaList columns;
        CashBookSchemas::BuildVatReportColumns(options, cashBook, columns);
        add(AccountingSchemas::CreateVatReportTable(document, options, columns), vatReport);
    }
    return true;
}

int ContCassa::GetMenuResource(int index) {
    const bool simple = properties.simpleAccounting;
    if (index == 0) return simple ? kMenuSimple1 : kMenuCash1;
    if (index == 1) return simple ? kMenuSimple2 : kMenuCash2;
    return 0;
}

int ContCassa::GetMenuCaption(int index) {
    const bool simple = properties.simpleAccounting;
    if (index == 0) return simple ? kCaptionSimple1 : kCaptionCash1;
    if (index == 1) return simple ? kCaptionSimple2 : kCaptionCash2;
    return 0;
}

int ContCassa::FindCashAccountRow() const {
    if (!accounts) return -1;
    int row = -1;
    if (!accounts->FindRowByKey(2, CStringW(CashBookSchemas::kCashAccountCode), row)) return -1;
    return row;
}

CStringW ContCassa::GetCashAccountCell(int column) const {
    CStringW text;
    const int row = FindCashAccountRow();
    if (row >= 0) accounts->GetCellText(row, column, text);
    return text;
}

// The row marked "ACCOUNT" is taken wherever it stands, not only as the
// second row of an untouched table.
CStringW ContCassa::GetCashAccountKey() const {
    return GetCashAccountCell(1011);
}

CStringW ContCassa::NormalizeKey(const CStringW& text, bool minusSeparates) {
    CStringW key = text;
    unsigned cut = 0;
    if (text.FindChar(u':', cut) || (minusSeparates && text.FindChar(u'-', cut))) text.Mid(key, 0, cut);
    return StripBracketedCode(key);
}

CStringW ContCassa::NetAmount(const CStringW& income, const CStringW& expenses) const {
    if (!income.HasText() && !expenses.HasText()) return CStringW();
    AmountDecimal net;
    AmountDecimal part;
    if (income.HasText()) net += part.SetText(income);
    if (expenses.HasText()) net -= part.SetText(expenses);
    return FormatAmount(net);
}
