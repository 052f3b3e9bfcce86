// Account lookup, code parts, posting into account rows and the checks every
// kind makes on an account or category row.

#include "accounting/AccountKeyCounts.h"
#include "accounting/ContBase.h"
#include "accounting/TipoContiBase.h"
#include "accounting/TotalsHelpers.h"
#include "core/AmountDecimal.h"
#include "document/DocumentBaseData.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"

#include <optional>

namespace {

constexpr int kGroupColumn = 1010;
constexpr int kAccountColumn = 1011;
constexpr int kGrColumn = 1014;
constexpr int kOpeningColumn = 1024;
constexpr int kBalanceColumn = 1025;

constexpr int kOpAdd = 1;
constexpr int kOpSubtract = 2;

// Looks the code up through the table's key index, made on first use: the
// analysis of every transaction looks accounts up, so a scan per lookup would
// make a recheck quadratic.
bool FindCode(ODTabDati* table, const CStringW& code, int& row) {
    row = -1;
    if (!table) return false;
    if (table->GetKeyColumn() == kAccountColumn) table->RebuildKeyIndex(false);
    return table->FindRowByKey(kAccountColumn, code, row);
}

} // namespace

bool ContBase::FindAccount(const CStringW& code, int& row) const {
    return FindCode(accounts, code, row);
}

bool ContBase::FindAccountOrCategory(const CStringW& code, int& tableId, int& row) const {
    row = -1;
    tableId = 0;
    if (!categories && !accounts) return false;
    // A code held by both tables is the category.
    if (FindCode(categories, code, row)) {
        tableId = kCategoriesId;
        return true;
    }
    if (FindAccount(code, row)) {
        tableId = kAccountsId;
        return true;
    }
    return false;
}

bool ContBase::GetAccountCellText(int tableId, int row, int column, CStringW& out) const {
    out.Clear();
    const ODTabDati* table = GetAccountTable(tableId);
    return table && table->GetCellText(row, column, out);
}

void ContBase::GetAccountCodePart(CStringW& out, const CStringW& code, int part) const {
    if (!code.HasText() || part < 0) {
        out = code;
        return;
    }
    char16_t separator = 0;
    if (code.ContainsChar(u':'))
        separator = u':';
    else if (properties.minusAsSegmentSeparator && code.ContainsChar(u'-'))
        separator = u'-';
    if (separator == 0) {
        out = code;
        return;
    }
    code.GetField(unsigned(part), separator, out);
}

bool ContBase::PostAmount(PostingRequest request) {
    if (!request.amount.HasText() || request.kind == PostingRequest::kNone) return true;
    CStringW magnitude = request.amount;
    bool negative = false;
    while (magnitude.HasText() && magnitude.GetAt(0) == u'-') {
        magnitude.DeleteFirst();
        negative = true;
    }
    ODTabDati* table = GetAccountTable(request.tableId);
    if (!table) return false;
    if (request.kind != PostingRequest::kTotals && request.kind != PostingRequest::kPeriodBegin &&
        request.kind != PostingRequest::kPeriodMovement)
        return true;

    AmountFormat format;
    if (const OrvCartella* document = GetDocument()) format = document->GetBaseData().amountFormat;
    // The operand is rounded to the file's format before it is applied, so that
    // taking a posting out subtracts exactly what was added: rounding only the
    // sum would let an amount with more decimals leave a remainder behind.
    AmountDecimal value;
    magnitude.ToDecimal(value);
    CStringW operand;
    operand.SetDecimal(value, format.decimals, format.roundingType, false);
    if (!operand.HasText()) return true;

    bool ok = true;
    request.ForEachCell(negative, [&](int column, bool adding) {
        ok = table->ApplyCellAmountNoHooks(request.row, column, operand, format.decimals, format.roundingType,
                                           adding ? kOpAdd : kOpSubtract) &&
             ok;
    });
    return ok;
}

bool ContBase::AnalyseAccountRowBase(ODTabDati* table, int rowIndex, const RowRecord& row, TipoContiBase& out,
                                     const AccountKeyCounts* counts) const {
    out.Reset(rowIndex);
    if (!table) return false;

    out.group = GetKeyPartOfCell(row, kGroupColumn, 0);
    row.GetCellText(kAccountColumn, out.account);
    row.GetCellText(kGrColumn, out.gr);
    row.GetCellText(kOpeningColumn, out.opening);
    row.GetCellText(kBalanceColumn, out.balance);

    if (out.account.HasText()) {
        switch (out.account.GetAt(0)) {
        case u'.':
            out.isCostCentre1 = true;
            break;
        case u',':
            out.isCostCentre2 = true;
            break;
        case u';':
            out.isCostCentre3 = true;
            break;
        case u':':
            out.isSegment = true;
            break;
        default:
            out.isOrdinaryAccount = true;
            break;
        }
    }
    if (!out.account.HasText() && !out.group.HasText() && out.opening.HasText())
        out.openingWithoutAccount = true;

    const bool needsCounts = out.group.HasText() || out.gr.HasText() || out.account.HasText();
    if (!needsCounts) return true;
    // A single edit counts on the spot; a pass hands in the counts it made once.
    std::optional<AccountKeyCounts> ownCounts;
    if (!counts) counts = AccountKeyCounts::HeldFor(table->GetRows(), kGroupColumn, kAccountColumn);
    if (!counts)
        counts = &ownCounts.emplace(table->GetRows(), kGroupColumn, kAccountColumn, out.group, out.gr,
                                    out.account);

    if (out.group.HasText()) {
        out.groupAndAccount = out.account.HasText();
        out.duplicateGroup = counts->IsGroupRepeated(out.group);
    }
    if (out.gr.HasText()) {
        out.grRow = counts->FirstGroupRow(out.gr);
        out.grNotFound = out.grRow < 0;
        out.grIsOwnGroup = out.gr == out.group;
    }
    if (out.account.HasText()) out.duplicateAccount = counts->IsCodeRepeated(out.account);
    return true;
}

CStringW NormalizeCostCentreCode(const CStringW& code, bool negative) {
    if (!code.HasText()) return code;
    CStringW result = code;
    result.RemoveChar(u'[');
    result.RemoveChar(u']');
    while (result.HasText()) {
        const char16_t first = result.GetAt(0);
        if (first != u'.' && first != u',' && first != u';' && first != u'-') break;
        result.DeleteFirst();
    }
    if (result.HasText() && negative) result.InsertChar(u'-', 0);
    return result;
}
