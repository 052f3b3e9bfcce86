// ContCassa: the analysis of a Transactions row and of an account or category
// row, their messages, the cells the analysis completes, the change hooks,
// imported rows and the F6 swap between Income and Expenses.

#include "accounting/AccountKeyCounts.h"
#include "accounting/CalcoloIva.h"
#include "accounting/ContCassa.h"
#include "accounting/ExchangeRates.h"
#include "accounting/TipoContiCassa.h"
#include "accounting/TotalsHelpers.h"
#include "core/AmountDecimal.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DataUnitPosition.h"
#include "document/DocumentBaseData.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/OrvDataView.h"
#include "document/RowRecord.h"
#include "document/TipoVisteList.h"
#include "document/ViewNotification.h"
#include "services/CellCommandRequest.h"
#include "services/MsgMgr.h"
#include "services/StackNotifyChange.h"

#include <initializer_list>
#include <vector>

namespace {

// Transactions.
constexpr int kDateColumn = 1010;
constexpr int kCategoryColumn = 1350;
constexpr int kIncomeColumn = 1351;
constexpr int kExpensesColumn = 1352;
// Both side columns hold the amount that ComputeDerivedCells writes for that side, with a leading
// minus when negative. AnalyseTransactionRow splits the minus off with Magnitude and keeps it in a
// separate flag.
constexpr int kAccountAmountColumn = 1354;
constexpr int kCategoryAmountColumn = 1355;
constexpr int kCategoryDescriptionColumn = 1356;
constexpr int kAccountColumn = 1357;
constexpr int kAccountDescriptionColumn = 1358;
// Holds the NetAmount of income and expenses as ComputeDerivedCells writes it. The analysis takes
// the row's amount from this cell, not from the typed income and expenses.
constexpr int kNetAmountColumn = 1359;
constexpr int kAmountCurrency2Column = 1360;
// Holds the category text after NormalizeKey, written by ComputeDerivedCells together with the
// amounts.
constexpr int kCategoryKeyColumn = 1123;
// SetComputedAmountColumns writes the signed amount each side posts into these two columns, and
// removes the cell when that side does not post.
constexpr int kAccountSideColumn = 1400;
constexpr int kCategorySideColumn = 1401;
constexpr int kVatAccountDescriptionColumn = 1120;
// When ClearLockColumnsOfUnlockedRow reports a change, all four are put in the list of changed
// columns together.
constexpr int kLockColumns[] = {1050, 1052, 1051, 1053};
// All eight are listed as changed whenever ComputeDerivedCells rewrites anything, even when only
// the net amount or a side amount moved.
constexpr int kVatPartColumns[] = {1100, 1114, 1112, 1119, 1115, 1126, 1142, 1117};
// Accounts and Categories.
constexpr int kGroupColumn = 1010;
// Ids are per table, so a column of Accounts and Categories may carry the same number as one of
// Transactions, as kGroupColumn and kDateColumn do.
constexpr int kKeyColumn = 1011;
constexpr int kGrColumn = 1014;
constexpr int kOpeningColumn = 1024;
// AccountRowChanged recomputes this cell as opening plus the income total minus the expenses
// total.
constexpr int kBalanceColumn = 1025;
constexpr int kIncomeTotalColumn = 1026;
constexpr int kExpensesTotalColumn = 1027;
// An edit to the budget or prior column only flags the totals for recalculation: the row is not
// reanalysed and no messages are reported.
constexpr int kBudgetColumn = 1035;
constexpr int kPriorColumn = 1037;
constexpr int kVatCodeOfAccountColumn = 1042;
// Rate row of the second currency.
constexpr int kRateMultiplierColumn = 1013;
// These are cells of a scratch RowRecord that the conversions build from the properties. That row
// is local to each conversion, so its ids do not clash with the account columns.
constexpr int kRateColumn = 1014;

// Messages.
constexpr int kUnbalancedText = 6070;
// These are text ids passed to MsgMgr::ReportValueAt. Each Report method chooses the subject shown
// with its text.
constexpr int kCategoryNotFoundText = 6071;
constexpr int kAccountNotFoundText = 6072;
constexpr int kDuplicateKeyText = 5351;
constexpr int kDuplicateGroupText = 5349;
constexpr int kGroupAndAccountText = 5354;
constexpr int kGrIsOwnGroupText = 5353;
constexpr int kGrNotFoundText = 5352;
constexpr int kOpeningWithoutAccountText = 5367;

// ExecuteCellCommand handles this command id only after the base class has declined the request.
constexpr int kF6 = 1;

// The sign goes into the flag, the text keeps the magnitude.
CStringW Magnitude(const CStringW& text, bool& negative) {
    CStringW magnitude = text;
    negative = false;
    while (magnitude.HasText() && magnitude.GetAt(0) == u'-') {
        magnitude.DeleteFirst();
        negative = true;
    }
    return magnitude;
}

// Only these columns make TransactionChanged reanalyse, rewrite and repost a row, and -1 is
// accepted with them. An edit to any other column returns there before the row is read.
bool IsHandledTransactionColumn(int column) {
    switch (column) {
    case -1:
    case kDateColumn:
    case TipoMovBase::kCostCentre1Column:
    case TipoMovBase::kCostCentre2Column:
    case TipoMovBase::kCostCentre3Column:
    case CalcoloIva::kVatCodeColumn:
    case CalcoloIva::kCardPercentageColumn:
    case CalcoloIva::kNonDeductiblePercentageColumn:
    case kCategoryColumn:
    case kIncomeColumn:
    case kExpensesColumn:
    case kAccountColumn:
        return true;
    default:
        return false;
    }
}

// Returns what SetCellTextIfChanged returns, so callers can OR the result into their own change
// flags.
bool WriteOrRemove(RowRecord& row, int column, const CStringW& text) {
    return row.SetCellTextIfChanged(column, text);
}

} // namespace

// Conversions

void ContCassa::ConvertToCurrency2(const CStringW& amount, CStringW& out) const {
    // The amount is converted with the second currency's multiplier and rate and rounded to that
    // currency's format. out stays empty when the amount or the rate is empty, or when the
    // conversion fails.
    out.Clear();
    if (!amount.HasText() || !properties.currency2Rate.HasText()) return;
    // ConvertFromReference takes the rate as a row, so one is built from the stored multiplier and
    // rate.
    RowRecord rate;
    rate.SetCellText(kRateMultiplierColumn, properties.currency2Multiplier);
    rate.SetCellText(kRateColumn, properties.currency2Rate);
    const AmountFormat format = properties.currency2Format;
    if (!ConvertFromReference(format.decimals, format.roundingType, rate, amount, out)) out.Clear();
}

void ContCassa::ConvertFromCurrency2(CStringW& out, const CStringW& amountCurrency2) const {
    out.Clear();
    if (!amountCurrency2.HasText() || !properties.currency2Rate.HasText()) return;
    RowRecord rate;
    rate.SetCellText(kRateMultiplierColumn, properties.currency2Multiplier);
    rate.SetCellText(kRateColumn, properties.currency2Rate);
    const OrvCartella* document = GetDocument();
    // The result is in the base currency, so it is rounded with the document's amount format, or
    // with a default format when there is no document.
    const AmountFormat format = document ? document->GetBaseData().amountFormat : AmountFormat();
    if (!ConvertToReference(format.decimals, format.roundingType, rate, amountCurrency2, out)) out.Clear();
}

// Transactions

void ContCassa::ReadTransactionSides(int row, const RowRecord& rowData, const CStringW& cashAccountKey,
                                     TipoMovCassa& out) {
    // Only the keys, the amount and the cost centres are read here, not a full analysis. A
    // generated row returns with out as Reset left it.
    out.Reset(row);
    if (rowData.GetReservedA() == kGeneratedRowKind) return;
    out.amount = rowData.CellText(kNetAmountColumn);
    out.categoryText = rowData.CellText(kCategoryColumn);
    out.accountText = rowData.CellText(kAccountColumn);
    // In a cash book, a row with data posts against the cash account key passed in. In simple
    // accounting, or on a row without data, the key comes from the typed account text.
    if (!properties.simpleAccounting && !IsRowWithoutData(rowData))
        out.accountKey = cashAccountKey;
    else
        out.accountKey = NormalizeKey(out.accountText, properties.minusAsSegmentSeparator);
    out.ReadCostCentres(rowData, *this);
    // As the analysis does: a found cost centre takes the minus of the account's amount.
    if (!properties.costCentreSignFromCategory) return;
    // Example: an account amount of "-12.00" marks every found cost centre (row >= 0) negative,
    // while "12.00" or an empty cell leaves the centres as ReadCostCentres set them.
    const CStringW accountAmount = rowData.CellText(kAccountAmountColumn);
    if (!accountAmount.HasText() || accountAmount.GetAt(0) != u'-') return;
    for (TipoMovBase::CostCentre* centre : {&out.costCentre1, &out.costCentre2, &out.costCentre3})
        if (centre->row >= 0) centre->negative = true;
}

// Fills out from the row without changing the row and returns true on every path. Problems are
// kept as flags and in rowState, which ReportTransactionMessages and TransactionChanged act on.
bool ContCassa::AnalyseTransactionRow(int row, const RowRecord& rowData, TipoMovCassa& out) {
    out.Reset(row);
    // Generated rows of account cards are neither checked nor posted.
    if (!out.AnalyseCommon(rowData, *this)) return true;
    const bool cashBook = !properties.simpleAccounting;
    const bool minusSeparates = properties.minusAsSegmentSeparator;

    // The side amounts come from the derived cells, so they reflect the last ComputeDerivedCells
    // run on this row.
    out.income = rowData.CellText(kIncomeColumn);
    out.expenses = rowData.CellText(kExpensesColumn);
    out.amount = rowData.CellText(kNetAmountColumn);
    out.accountAmount = Magnitude(rowData.CellText(kAccountAmountColumn), out.accountAmountNegative);
    out.categoryAmount = Magnitude(rowData.CellText(kCategoryAmountColumn), out.categoryAmountNegative);
    out.categoryText = rowData.CellText(kCategoryColumn);
    out.accountText = rowData.CellText(kAccountColumn);
    out.categoryKey = NormalizeKey(out.categoryText, minusSeparates);
    out.accountKey = NormalizeKey(out.accountText, minusSeparates);

    // Every row of a cash book posts against its one cash account.
    if (cashBook && !IsRowWithoutData(rowData)) out.accountKey = GetCashAccountKey();

    // Only a cash book with a second currency checks that currency: a converted account amount
    // with a negative sign is an error. With rateValidFromBaseCurrency, the error is cleared when
    // the typed second-currency amount converted back equals the row's NetAmount.
    if (cashBook && properties.multiCurrency) {
        out.amountCurrency2 = rowData.CellText(kAmountCurrency2Column);
        ConvertToCurrency2(out.accountAmount, out.equivalentCurrency2);
        out.currency2Error = out.equivalentCurrency2.GetSign() < 0;
        if (out.currency2Error && properties.rateValidFromBaseCurrency) {
            CStringW back;
            ConvertFromCurrency2(back, out.amountCurrency2);
            if (Decimal(NetAmount(out.income, out.expenses)) == Decimal(back)) out.currency2Error = false;
        }
    }

    // An empty key leaves both found and not-found false, so that side is neither added to the
    // difference nor reported.
    if (out.accountKey.HasText()) {
        if (FindAccountRowByKey(accounts, out.accountKey, out.accountRow)) {
            out.accountFound = true;
        } else {
            out.accountRow = -1;
            out.accountNotFound = true;
        }
    }

    // FindAccountOrCategory fills categoryTable and categoryRow. On every failure they are put
    // back to 0 and -1, so later lookups by row find nothing.
    if (out.categoryKey.HasText()) {
        if (!FindAccountOrCategory(out.categoryKey, out.categoryTable, out.categoryRow)) {
            out.categoryNotFound = true;
            out.categoryTable = 0;
            out.categoryRow = -1;
        } else if (cashBook && out.categoryTable == kAccountsId) {
            // A cash book's category must be a category, never an account.
            out.categoryNotFound = true;
            out.categoryTable = 0;
            out.categoryRow = -1;
        } else {
            out.categoryFound = true;
            // A transfer between two accounts: the other account takes the opposite side.
            if (out.categoryTable == kAccountsId) out.categoryAmountNegative = !out.categoryAmountNegative;
        }
    }

    // Option 1 takes the gross amount and option 2 the gross less posted VAT, both only when the
    // file has VAT and the row has posted VAT text. Otherwise a centre takes the net amount
    // without its sign.
    const int vatOptions[] = {properties.cc1VatAmount, properties.cc2VatAmount, properties.cc3VatAmount};
    TipoMovBase::CostCentre* centres[] = {&out.costCentre1, &out.costCentre2, &out.costCentre3};
    const bool withVat = properties.hasVat && out.postedVat.HasText();
    for (int i = 0; i < 3; ++i) {
        TipoMovBase::CostCentre& centre = *centres[i];
        if (centre.row < 0) continue;
        // This repeats, under the same option, the sign rule ReadTransactionSides applies to found
        // cost centres.
        if (properties.costCentreSignFromCategory && out.accountAmountNegative) centre.negative = true;
        if (withVat && vatOptions[i] == 1) {
            centre.amount = rowData.CellText(CalcoloIva::kGrossColumn);
        } else if (withVat && vatOptions[i] == 2) {
            centre.amount = rowData.CellText(CalcoloIva::kGrossLessPostedVatColumn);
        } else {
            bool negative = false;
            centre.amount = Magnitude(out.amount, negative);
        }
    }

    // DecidePostings settles the VAT account, postVat and the sides that post. The checks below
    // read what it set.
    out.DecidePostings(rowData, properties.hasVat);

    // The VAT account is flagged when its key equals the account key or the category key of the
    // same row.
    if (properties.hasVat && !out.noWarning && out.postVat)
        out.vatAccountUsedTwice = out.vatAccount == out.accountKey || out.vatAccount == out.categoryKey;
    // VAT posted to a category has its sign flipped, just as the category side is flipped in the
    // difference below.
    if (out.postVat && out.vatAccountTable == kCategoriesId) out.vatNegative = !out.vatNegative;

    const OrvCartella* document = GetDocument();
    const AmountFormat format = document ? document->GetBaseData().amountFormat : AmountFormat();
    // The found sides and the posted VAT are summed. Example: account +100 and a Categories side
    // of 100 not negative, which is negated to -100, give 0 when no VAT posts. The check below
    // counts any text in difference as an imbalance.
    AmountDecimal difference;
    if (out.accountFound) difference += Decimal(out.SignedAccountAmount());
    if (out.categoryFound) {
        AmountDecimal category = Decimal(out.categoryAmount);
        bool negate = out.categoryAmountNegative;
        // A category posts with the opposite sign of an account, so its negate flag is flipped
        // once more here.
        if (out.categoryTable == kCategoriesId) negate = !negate;
        if (negate)
            difference -= category;
        else
            difference += category;
    }
    // vatMarkedNegative, not vatNegative, decides whether the posted VAT is added or subtracted.
    if (out.postVat) {
        if (out.vatMarkedNegative)
            difference -= Decimal(out.postedVat);
        else
            difference += Decimal(out.postedVat);
    }
    out.difference.SetDecimal(difference, format.decimals, format.roundingType, false);

    // Only a cash book that posts VAT is marked unbalanced. In other cases the difference is kept
    // on the row but is not an error.
    if (cashBook && out.postVat && out.difference.HasText()) out.unbalanced = true;

    // Recoverable VAT (not marked negative) is wrong on a positive Categories side or a negative
    // Accounts side. Due VAT is wrong in the two opposite cases.
    if (properties.hasVat && out.vatAccount.HasText() && out.categoryAmount.HasText() &&
        out.postedVat.HasText() && !out.noWarning) {
        const bool inCategories = out.categoryTable == kCategoriesId;
        const bool inAccounts = out.categoryTable == kAccountsId;
        const bool positive = !out.categoryAmountNegative;
        if (!out.vatMarkedNegative)
            out.recoverableVatWrong = (inCategories && positive) || (inAccounts && !positive);
        else
            out.dueVatWrong = (inCategories && !positive) || (inAccounts && positive);
    }

    // A row counts as having postings as soon as it names a category or a VAT account, or carries
    // an account amount or an amount in the second currency.
    if (out.categoryKey.HasText() || out.vatAccount.HasText() || out.accountAmount.HasText() ||
        out.amountCurrency2.HasText())
        out.hasPostings = true;

    // Only these four flags set the error state. CheckCommon then runs on the result.
    if (out.unbalanced || out.categoryNotFound || out.accountNotFound || out.currency2Error)
        out.rowState = RowRecord::kStateError;
    out.CheckCommon(rowData, *this);
    return true;
}

// Reports the base messages first, then those of this class, each at the analysed row and column
// 0. The subject is the difference or the key that was not found. The method returns true in every
// case.
bool ContCassa::ReportTransactionMessages(const TipoMovCassa& mov) {
    ContBase::ReportTransactionMessages(transactions, static_cast<const TipoMovBase&>(mov));
    MsgMgr* messages = GetMsgMgr();
    if (!messages || !transactions) return true;
    auto report = [&](bool flag, int text, const CStringW& subject) {
        if (flag) messages->ReportValueAt(transactions->GetUnitRef(), subject, text, mov.rowIndex, 0);
    };
    report(mov.unbalanced, kUnbalancedText, mov.difference);
    report(mov.accountNotFound, kAccountNotFoundText, mov.accountKey);
    report(mov.categoryNotFound, kCategoryNotFoundText, mov.categoryKey);
    return true;
}

// Recomputes the net amount, both side amounts and the category key from income, expenses and
// category. Returns true only when any of them, or the VAT cells, differ from the row, and then
// writes all four.
bool ContCassa::ComputeDerivedCells(RowRecord& row, int /*rowIndex*/) {
    const CStringW net = NetAmount(row.CellText(kIncomeColumn), row.CellText(kExpensesColumn));
    const CStringW categoryKey =
        NormalizeKey(row.CellText(kCategoryColumn), properties.minusAsSegmentSeparator);
    CStringW accountAmount = net;
    CStringW categoryAmount = net;
    bool vatChanged = false;
    // Without VAT, or on a row that holds none, both sides take the net amount as it is.
    if (properties.hasVat && !CalcoloIva::RowHoldsNoVat(row)) {
        CalcoloIva vat(this);
        const bool calculated = vat.CalculateAndStore(row, net);
        vatChanged = vat.rowChanged;
        if (calculated) {
            bool netNegative = false;
            Magnitude(net, netNegative);
            const bool vatNegative = vat.postedVat.GetSign() < 0;
            bool ignored = false;
            const CStringW gross = Magnitude(vat.grossAmount, ignored);
            const CStringW grossLess = Magnitude(vat.grossLessPostedVat, ignored);
            // The side the VAT belongs to is the one that posts without it.
            accountAmount = vatNegative == netNegative ? grossLess : gross;
            categoryAmount = vatNegative == netNegative ? gross : grossLess;
            if (netNegative) {
                if (accountAmount.HasText()) accountAmount.MakeNegative();
                if (categoryAmount.HasText()) categoryAmount.MakeNegative();
            }
        }
    }
    // vatChanged comes from CalculateAndStore, which may have written the VAT cells into row
    // already.
    const bool changed = vatChanged || row.CellText(kNetAmountColumn) != net ||
                         row.CellText(kAccountAmountColumn) != accountAmount ||
                         row.CellText(kCategoryAmountColumn) != categoryAmount ||
                         row.CellText(kCategoryKeyColumn) != categoryKey;
    if (!changed) return false;
    WriteOrRemove(row, kNetAmountColumn, net);
    WriteOrRemove(row, kAccountAmountColumn, accountAmount);
    WriteOrRemove(row, kCategoryAmountColumn, categoryAmount);
    WriteOrRemove(row, kCategoryKeyColumn, categoryKey);
    return true;
}

// A side that stops posting has its column removed, so an old amount does not stay on the row.
bool ContCassa::SetComputedAmountColumns(RowRecord& row, const TipoMovCassa& mov) {
    bool changed = WriteSideAmounts(row, mov);
    changed |=
        WriteOrRemove(row, kAccountSideColumn, mov.PostsAccount() ? mov.SignedAccountAmount() : CStringW());
    changed |= WriteOrRemove(row, kCategorySideColumn,
                             mov.PostsCategory() ? mov.SignedCategoryAmount() : CStringW());
    return changed;
}

// The row is analysed only to find its category, whose VAT code is then copied in. Without force,
// an existing code is kept. Returns true only when the cell was written.
bool ContCassa::TakeVatCodeFromCategory(RowRecord& row, int rowIndex, bool force) {
    TipoMovCassa mov;
    AnalyseTransactionRow(rowIndex, row, mov);
    if (!force && row.CellText(CalcoloIva::kVatCodeColumn).HasText()) return false;
    if (mov.categoryRow < 0) return false;
    CStringW code;
    GetAccountCellText(mov.categoryTable, mov.categoryRow, kVatCodeOfAccountColumn, code);
    if (!code.HasText() || code == row.CellText(CalcoloIva::kVatCodeColumn)) return false;
    row.SetCellText(CalcoloIva::kVatCodeColumn, code);
    return true;
}

// Runs before and after a cell edit. Before, the stored row is analysed so that its postings can
// be taken out. After, a copy is recomputed, analysed, stored back when changed and posted in.
// Both calls post through the leased record.
void ContCassa::TransactionChanged(bool after, int row, int column) {
    if (!transactions || !IsHandledTransactionColumn(column)) return;
    RowRecord* stored = transactions->GetRows().RowAt(row);
    if (!stored || stored->GetReservedA() == kGeneratedRowKind) return;

    HookRecord<TipoMovCassa>::Lease lease(hookRecord_);
    TipoMovCassa& mov = *lease;

    if (!after) {
        // Taking out uses the row as it was posted.
        AnalyseTransactionRow(row, *stored, mov);
    } else {
        // The work is done on a copy, so the stored row is replaced in one call, and only when
        // something changed.
        RowRecord copy(*stored);
        const bool locked = copy.GetProtection() == RowRecord::kLocked;
        std::vector<int> changed;
        auto mark = [&changed](std::initializer_list<int> columns) {
            for (int id : columns)
                changed.push_back(id);
        };
        // A locked row is posted as it stands: its cells are never rewritten.
        if (!locked) {
            if (ClearLockColumnsOfUnlockedRow(copy))
                mark({kLockColumns[0], kLockColumns[1], kLockColumns[2], kLockColumns[3]});
            // This runs before ComputeDerivedCells, so the VAT is calculated with the code just
            // taken from the category. Only an edit of the category column forces it.
            if (properties.hasVat && column == kCategoryColumn && TakeVatCodeFromCategory(copy, row, true))
                mark({CalcoloIva::kVatCodeColumn});
            if (ComputeDerivedCells(copy, row))
                mark({kVatPartColumns[0], kVatPartColumns[1], kVatPartColumns[2], kVatPartColumns[3],
                      kVatPartColumns[4], kVatPartColumns[5], kVatPartColumns[6], kVatPartColumns[7]});
        }
        // The row is analysed after the cells are recomputed, so its state and postings use the
        // new amounts.
        AnalyseTransactionRow(row, copy, mov);
        if (mov.rowState != RowRecord::kStateNormal) ReportTransactionMessages(mov);
        const bool stateChanged = copy.GetState() != mov.rowState;
        if (stateChanged) copy.SetState(mov.rowState);
        bool rowChanged = stateChanged || !changed.empty();
        // A locked row keeps its side columns. Only its state may be rewritten.
        if (!locked && SetComputedAmountColumns(copy, mov)) rowChanged = true;
        if (rowChanged) transactions->ReplaceRowAt(row, copy);
        if (!locked) {
            // Each copies the description into the stored row and tells the views itself.
            if (properties.simpleAccounting)
                SetDescriptionFromAccount(mov.accountRow, kAccountsId, row, kAccountDescriptionColumn);
            SetDescriptionFromAccount(mov.categoryRow, mov.categoryTable, row, kCategoryDescriptionColumn);
            if (properties.hasVat)
                SetDescriptionFromAccount(mov.vatAccountRow, mov.vatAccountTable, row,
                                          kVatAccountDescriptionColumn);
            SetCostCentreDescriptions(mov, row);
        }
        NotifyTransactionRowChanged(row, stateChanged, changed);
    }

    // A row marked notPosted neither flags the totals nor posts, in either call.
    if (mov.notPosted) return;
    properties.mustRecalculateTotals = true;
    PostTransaction(mov, after, PostingRequest::kTotals);
}

// Returns false when out is not a TipoMovCassa, so no analysis is made for any other kind.
bool ContCassa::AnalyseKindTransactionRow(int rowIndex, RowRecord& row, TipoMovBase& out) {
    auto* own = dynamic_cast<TipoMovCassa*>(&out);
    return own && AnalyseTransactionRow(rowIndex, row, *own);
}

// Accounts and Categories

bool ContCassa::AnalyseAccountRow(ODTabDati* table, int row, const RowRecord& rowData, TipoContiCassa& out,
                                  const AccountKeyCounts* counts) {
    // AnalyseKindAccountRow calls this without counts. CheckAccountRows passes counts built once
    // for its whole pass.
    out.Reset(row);
    if (!AnalyseAccountRowBase(table, row, rowData, out, counts)) return false;
    // A key may not stand in both tables: the transactions could not tell them apart.
    if (out.account.HasText() && !out.duplicateAccount) {
        // Only Accounts and Categories are checked against each other. Any other table skips the
        // search.
        ODTabDati* other = table == accounts ? categories : table == categories ? accounts : nullptr;
        int found = -1;
        if (other && FindAccountRowByKey(other, out.account, found)) out.duplicateAccount = true;
    }
    // The error state is set after the search in the other table, so a duplicate found there also
    // counts.
    SetAccountRowErrorState(out);
    return true;
}

// Each flag set on the analysed row reports its own text, with the key, group or gr as subject, or
// no subject.
void ContCassa::ReportAccountRowMessages(ODTabDati* table, const TipoContiCassa& account) {
    MsgMgr* messages = GetMsgMgr();
    if (!messages || !table) return;
    auto report = [&](bool flag, int text, const CStringW& subject) {
        if (flag) messages->ReportValueAt(table->GetUnitRef(), subject, text, account.rowIndex, 0);
    };
    const CStringW none;
    report(account.duplicateAccount, kDuplicateKeyText, account.account);
    report(account.duplicateGroup, kDuplicateGroupText, account.group);
    report(account.groupAndAccount, kGroupAndAccountText, none);
    report(account.grIsOwnGroup, kGrIsOwnGroupText, account.gr);
    report(account.grNotFound, kGrNotFoundText, account.gr);
    report(account.openingWithoutAccount, kOpeningWithoutAccountText, none);
}

void ContCassa::CheckAccountRows(ODTabDati* table, bool reportMessages) {
    if (!table) return;
    RigaList& rows = table->GetRows();
    // The keys are counted once for the pass; nothing below changes them.
    const AccountKeyCounts counts(rows);
    // One record serves every row, since AnalyseAccountRow resets it first. A row's state is
    // written only when it differs.
    TipoContiCassa account;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const RowRecord* row = rows.RowAt(i);
        if (!row) continue;
        AnalyseAccountRow(table, i, *row, account, &counts);
        if (reportMessages) ReportAccountRowMessages(table, account);
        if (row->GetState() != account.rowState) table->SetRowState(i, account.rowState);
    }
}

bool ContCassa::AnalyseKindAccountRow(ODTabDati* table, int rowIndex, const RowRecord& row,
                                      TipoContiBase& out) {
    auto* own = dynamic_cast<TipoContiCassa*>(&out);
    return own && AnalyseAccountRow(table, rowIndex, row, *own);
}

// Only the call after the change does work here. RunHook sends the call before it to
// NoteAccountKeyLeaving instead.
void ContCassa::AccountRowChanged(bool after, int tableId, int row, int column) {
    if (!after) return;
    ODTabDati* table = GetAccountTable(tableId);
    if (!table) return;
    if (column == kBudgetColumn || column == kPriorColumn) {
        properties.mustRecalculateTotals = true;
        return;
    }
    if (column != -1 && column != kGroupColumn && column != kKeyColumn && column != kGrColumn &&
        column != kOpeningColumn)
        return;
    const RowRecord* stored = table->GetRows().RowAt(row);
    if (!stored) return;
    // The key index is marked dirty before the analysis, so that later lookups do not rely on the
    // old key.
    if (column == -1 || column == kKeyColumn) table->MarkKeyIndexDirty();

    TipoContiCassa analysed;
    // replayCounts_ may be null. Later, a non-null value also skips the scan of the transactions
    // for the new key.
    AnalyseAccountRow(table, row, *stored, analysed, replayCounts_);
    if (column == -1 || column == kOpeningColumn) {
        // The postings of a recheck may still wait in the batch: they go in first.
        if (postingBatchDepth_ > 0 && !postingBatch_.IsEmpty()) postingBatch_.Flush();
        // Example: opening 1000, income total 250 and expenses total 400 give a balance of 850,
        // written without running the hooks. A result without text removes the cell instead.
        const OrvCartella* document = GetDocument();
        const AmountFormat format = document ? document->GetBaseData().amountFormat : AmountFormat();
        AmountDecimal balance = Decimal(analysed.opening);
        balance += Decimal(stored->CellText(kIncomeTotalColumn));
        balance -= Decimal(stored->CellText(kExpensesTotalColumn));
        CStringW text;
        text.SetDecimal(balance, format.decimals, format.roundingType, false);
        constexpr int kOpStore = 0;
        constexpr int kOpRemove = 3;
        table->ApplyCellAmountNoHooks(row, kBalanceColumn, text, format.decimals, format.roundingType,
                                      text.HasText() ? kOpStore : kOpRemove);
    }
    properties.mustRecalculateTotals = true;
    // The pending record is read once and cleared. When the call before the change saw the same
    // row with the same key, the recalculate-all flag is put back to what it was then.
    if (column == -1 || column == kKeyColumn) {
        PendingKeyChange& pending = pendingKeyChange_;
        const bool paired = pending.valid && pending.tableId == tableId && pending.row == row &&
                            pending.rowKey == stored->GetRowKey();
        pending.valid = false;
        if (paired && pending.key == analysed.account) {
            properties.mustRecalculateAll = pending.recalculateAllBefore;
        } else if (!replayCounts_ && analysed.account.HasText() && TransactionsNameKey(analysed.account)) {
            // A key that transactions in error name may now be found: their
            // postings are missing until a recheck.
            properties.mustRecalculateAll = true;
        }
    }
    ReportAccountRowMessages(table, analysed);
    // The row is looked up again after the balance write, to compare its state.
    const RowRecord* current = table->GetRows().RowAt(row);
    if (current && current->GetState() != analysed.rowState) table->SetRowState(row, analysed.rowState);
}

// Accounts have no hook before a change, so a renamed or deleted key that
// carries postings leaves them on its row: the file needs a recheck.
void ContCassa::NoteAccountKeyLeaving(int tableId, int row, int column) {
    // Only a key edit or a whole-row change (-1) is noted, and only on a row whose key cell has
    // text.
    if (column != -1 && column != kKeyColumn) return;
    const ODTabDati* table = GetAccountTable(tableId);
    const RowRecord* stored = table ? table->GetRows().RowAt(row) : nullptr;
    if (!stored || !stored->CellText(kKeyColumn).HasText()) return;
    // Stores the table, the row, its row key, the key about to leave and the recalculate-all flag
    // as it stood, for AccountRowChanged to compare.
    pendingKeyChange_ = {
        true, tableId, row, stored->GetRowKey(), stored->CellText(kKeyColumn), properties.mustRecalculateAll};
    // A deletion has no pass after it: the flag is set here and put back by
    // the pass after the change when the key stayed the same.
    if (stored->HasAnyColumn(kIncomeTotalColumn, kExpensesTotalColumn, 0))
        properties.mustRecalculateAll = true;
}

// Scans every transaction row, but only rows in error state are compared. Each of their category,
// account and VAT account cells is normalized first. An empty key returns false.
bool ContCassa::TransactionsNameKey(const CStringW& key) const {
    if (!transactions || !key.HasText()) return false;
    const RigaList& rows = transactions->GetRows();
    const bool minusSeparates = properties.minusAsSegmentSeparator;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const RowRecord& row = *rows.RowAt(i);
        // A row naming a key that no table had is in error: only those are read.
        if (row.GetState() != RowRecord::kStateError) continue;
        for (int column : {kCategoryColumn, kAccountColumn, CalcoloIva::kVatAccountColumn})
            if (NormalizeKey(row.CellText(column), minusSeparates) == key) return true;
    }
    return false;
}

// The hooks

bool ContCassa::CellChanging(int tableId, int row, int column) {
    // This is the call before the change; RunHook receives after = false.
    return RunHook(tableId, row, column, false);
}

bool ContCassa::CellChanged(int tableId, int row, int column) {
    return RunHook(tableId, row, column, true);
}

// Returns true without handling anything when the table has no unit. A refused push stops the hook
// with false. Otherwise the change is dispatched by table and the result of LeaveLevel is
// returned.
bool ContCassa::RunHook(int tableId, int row, int column, bool after) {
    OrvCartella* document = GetDocument();
    OrvDataUnit* unit = document ? document->FindUnit(tableId) : nullptr;
    if (!unit) return true;
    StackNotifyChange* guard = GetStackNotifyChange();
    // The last argument is true for the call before the change.
    if (guard && !guard->Push(unit->GetUnitRef(), row, column, !after)) return false;
    switch (tableId) {
    case kAccountsId:
    case kCategoriesId:
        if (after)
            AccountRowChanged(true, tableId, row, column);
        else
            NoteAccountKeyLeaving(tableId, row, column);
        break;
    case kTransactionsId:
        TransactionChanged(after, row, column);
        break;
    case kVatCodesId:
        VatCodeRowChanged(after, row, column);
        break;
    case kMemorizedTextTableId:
        if (after) ClearSystemProtectedCells(tableId, row, column);
        break;
    default:
        break;
    }
    return guard ? guard->LeaveLevel() : true;
}

// Imported rows, F6

void ContCassa::ProcessImportedRow(int tableId, RowRecord* row) {
    // Only Transactions rows are changed on import.
    if (tableId != kTransactionsId || !row) return;
    // The running balance is the file's own: an imported one is dropped.
    row->RemoveColumn(kRunningBalanceColumn);
    // Without force, a VAT code already on the imported row is kept. -1 is passed as the row
    // index.
    if (properties.hasVat) TakeVatCodeFromCategory(*row, -1, false);
}

// income and expenses are taken by value, so they serve as work texts. Returns false when neither
// column is shown, and then the row is untouched.
bool ContCassa::SetIncomeExpenseCells(RowRecord& row, CStringW income, CStringW expenses,
                                      bool hasIncomeColumn, bool hasExpenseColumn) const {
    if (!hasIncomeColumn && !hasExpenseColumn) return false;
    const OrvCartella* document = GetDocument();
    const AmountFormat format = document ? document->GetBaseData().amountFormat : AmountFormat();
    AmountDecimal net = Decimal(income);
    net -= Decimal(expenses);
    income.SetDecimal(net, format.decimals, format.roundingType, false);
    expenses.Clear();
    // Example: a net of -50 with both columns shown gives expenses 50 and an empty income. With
    // only the income column shown, income keeps -50. With only the expenses column shown, a net
    // of 50 becomes expenses -50.
    if (hasExpenseColumn && (!hasIncomeColumn || income.GetSign() < 0)) {
        expenses = income;
        if (expenses.HasText()) expenses.ToggleSign();
        income.Clear();
    }
    WriteOrRemove(row, kIncomeColumn, income);
    WriteOrRemove(row, kExpensesColumn, expenses);
    return true;
}

// The typed text is upper-cased before the base class sees it, and before the suggestions use it.
void ContCassa::CellEdited(int tableId, int row, int column, const CStringW& text) {
    CStringW typed = text;
    typed.MakeUpper();
    ContBase::CellEdited(tableId, row, column, typed);
    // Suggestions are shown only for Transactions and the transaction memorized texts: account
    // suggestions for the account column, category suggestions for the category column.
    if (tableId != kTransactionsId && !IsTransactionMemorizedTexts(tableId)) return;
    if (column == kAccountColumn)
        ShowAccountSuggestions(typed, 0, true, false);
    else if (column == kCategoryColumn)
        ShowAccountSuggestions(typed, 0, false, true);
}

// F6 on income or expenses flips the row's net sign and splits it again over the columns the view
// shows. Example: income 100 becomes expenses 100 when that column is shown, or income -100 when
// only income is.
bool ContCassa::ExecuteCellCommand(CellCommandRequest& request) {
    if (ContBase::ExecuteCellCommand(request)) return true;
    if (request.commandId != kF6 || request.tableId != kTransactionsId || !transactions || !request.view)
        return false;
    if (request.column != kIncomeColumn && request.column != kExpensesColumn) return false;
    const RowRecord* stored = transactions->GetRows().RowAt(request.row);
    OrvCartella* document = GetDocument();
    if (!stored || !document) return false;
    DataUnitPosition position;
    request.view->GetPosition(position);
    // The position names the view by its number, not by its place in the list.
    const ColonnaList* view = transactions->GetViews().FindView(position.viewIndex);
    if (!view) view = transactions->GetViews().FindView(transactions->GetViews().GetCurrentViewNumber());
    // A column counts as shown only when the view has it and it is visible. With no view, neither
    // column is shown and the command declines.
    auto shows = [view](int column) {
        const ColumnRecord* record = view ? view->FindColumn(column) : nullptr;
        return record && record->Visible;
    };
    // The sign is toggled only on a net with text, so an empty row stays empty.
    CStringW net = NetAmount(stored->CellText(kIncomeColumn), stored->CellText(kExpensesColumn));
    if (net.HasText()) net.ToggleSign();
    RowRecord row(*stored);
    if (!SetIncomeExpenseCells(row, net, CStringW(), shows(kIncomeColumn), shows(kExpensesColumn)))
        return false;
    // The copy replaces the row through the document, and the document is then updated.
    if (!document->ReplaceRow(transactions, request.row, row)) return false;
    document->UpdateAfterChange();
    // A refresh is asked of the caller once the row has been replaced.
    request.refreshRequest = 1;
    return true;
}
