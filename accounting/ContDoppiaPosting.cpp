// ContDoppia: posting an analysed transaction into its accounts, the Totals
// by class, the debit/credit difference and the movements in currency.

#include "accounting/ContDoppia.h"
#include "accounting/TipoMovDoppia.h"
#include "accounting/TotalsHelpers.h"
#include "core/AmountDecimal.h"
#include "document/DocumentBaseData.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"

namespace {

constexpr int kTotalsKeyColumn = 1010;
constexpr int kOpeningColumn = 1024;
constexpr int kBalanceColumn = 1025;
constexpr int kBClassColumn = 1013;
constexpr int kBalanceCurrencyColumn = 1052;
constexpr int kDebitCurrencyColumn = 1060;
constexpr int kCreditCurrencyColumn = 1061;

// Operation codes handed to ApplyCellAmountNoHooks.
constexpr int kOpAdd = 1;
constexpr int kOpSubtract = 2;

// The Totals rows a class posts into, by their group key: the class row, its
// section ("01" balance sheet, "02" profit and loss) and their difference "00".
// Keys 1 to 9 take slots 0 to 8, "01" slot 9, "02" slot 10, "00" slot 11.
struct ClassKeys {
    // The Totals keys of a class, from static strings; entries past count are null.
    const CStringW* keys[3];
    // Slots in batchTotalsRows_ that cache the Totals row of each key.
    int slots[3];
    // The number of keys used: 3 for classes 1 to 4, 1 for classes 5 to 9, 0 otherwise.
    int count;
};

// For example, class 3 gives the keys "3", "02" and "00" in slots 2, 10 and 11. Class 7 gives only
// "7" in slot 6. Class 0, or any class outside 1 to 9, gives nothing, so no Totals are posted.
ClassKeys KeysOfClass(int bclass) {
    // Made once: the keys are looked up for every posting.
    static const CStringW kClassKeys[] = {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"};
    static const CStringW kBalanceSheet(u"01");
    static const CStringW kProfitAndLoss(u"02");
    static const CStringW kDifference(u"00");
    const int own = bclass - 1;
    if (bclass == 1 || bclass == 2)
        return {{&kClassKeys[own], &kBalanceSheet, &kDifference}, {own, 9, 11}, 3};
    if (bclass == 3 || bclass == 4)
        return {{&kClassKeys[own], &kProfitAndLoss, &kDifference}, {own, 10, 11}, 3};
    if (bclass >= 5 && bclass <= 9) return {{&kClassKeys[own], nullptr, nullptr}, {own, 0, 0}, 1};
    return {{nullptr, nullptr, nullptr}, {0, 0, 0}, 0};
}

} // namespace

void ContDoppia::SetReplayingAllRows(bool on) {
    // Repeating the same setting is ignored, so the batch depth cannot drift out of balance.
    if (on == replayingAllRows_) return;
    replayingAllRows_ = on;
    if (on)
        BeginPostingBatch();
    else
        EndPostingBatch();
}

void ContDoppia::BeginPostingBatch() {
    // Batches may nest. Only the outermost begin resets the cached Totals rows to -2, meaning "not
    // looked up yet", which differs from -1 for a missing row.
    if (postingBatchDepth_++ == 0) batchTotalsRows_.fill(-2);
}

void ContDoppia::EndPostingBatch() {
    // An end without a matching begin is ignored. The outermost end flushes the summed amounts
    // into their cells.
    if (postingBatchDepth_ == 0) return;
    if (--postingBatchDepth_ == 0) postingBatch_.Flush();
}

void ContDoppia::PostIntoCell(ODTabDati* table, int row, int column, const PostingOperand& operand, bool add,
                              AmountFormat format) {
    if (!table || operand.IsEmpty()) return;
    // Inside a batch the amount is summed for later. Outside a batch it is applied at once,
    // without row hooks.
    if (postingBatchDepth_ > 0)
        postingBatch_.Post(table, row, column, operand, add, format);
    else
        table->ApplyCellAmountNoHooks(row, column, operand.text, format.decimals, format.roundingType,
                                      add ? kOpAdd : kOpSubtract);
}

bool ContDoppia::PostAccountAmount(const PostingRequest& request) {
    // Outside a batch the shared PostAmount does the work; inside, the operand is built with the
    // document's amount format.
    if (postingBatchDepth_ == 0) return PostAmount(request);
    const OrvCartella* document = GetDocument();
    const PostingOperand operand(request.amount,
                                 document ? document->GetBaseData().amountFormat : AmountFormat());
    return PostAccountAmount(request, operand);
}

bool ContDoppia::PostAccountAmount(const PostingRequest& request, const PostingOperand& operand) {
    if (postingBatchDepth_ == 0) return PostAmount(request);
    // An empty amount or a kNone kind posts nothing and counts as success. A missing table or a
    // negative row is a failure.
    if (operand.IsEmpty() || request.kind == PostingRequest::kNone) return true;
    ODTabDati* table = GetAccountTable(request.tableId);
    if (!table || request.row < 0) return false;
    const OrvCartella* document = GetDocument();
    const AmountFormat format = document ? document->GetBaseData().amountFormat : AmountFormat();
    // The same cells as ContBase::PostAmount, summed in the batch.
    request.ForEachCell(operand.negative, [&](int column, bool adding) {
        PostIntoCell(table, request.row, column, operand, adding, format);
    });
    return true;
}

bool ContDoppia::PostToTotals(int bclass, const CStringW& amount, bool add, bool opening) {
    // Always returns true, including when there is nothing to post or no Totals table.
    if (!amount.HasText() || !totals) return true;
    const OrvCartella* document = GetDocument();
    const PostingOperand operand(amount, document ? document->GetBaseData().amountFormat : AmountFormat());
    PostRoundedToTotals(bclass, operand, add, opening);
    return true;
}

void ContDoppia::PostRoundedToTotals(int bclass, const PostingOperand& operand, bool add, bool opening) {
    const ClassKeys keys = KeysOfClass(bclass);
    if (keys.count == 0 || operand.IsEmpty() || !totals) return;
    const OrvCartella* document = GetDocument();
    const AmountFormat format = document ? document->GetBaseData().amountFormat : AmountFormat();
    // The key index is rebuilt only when the Totals table is keyed by the group column.
    if (totals->GetKeyColumn() == kTotalsKeyColumn) totals->RebuildKeyIndex(false);
    const int column = opening ? kOpeningColumn : kBalanceColumn;
    for (int i = 0; i < keys.count; ++i) {
        int row = -1;
        // During a batch each slot is looked up once, and the cached row is reused by every later
        // posting.
        int* known = postingBatchDepth_ > 0 ? &batchTotalsRows_[size_t(keys.slots[i])] : nullptr;
        if (known && *known != -2)
            row = *known;
        else if (!totals->FindRowByKey(kTotalsKeyColumn, *keys.keys[i], row))
            row = -1;
        // A missing row is cached as -1 too, so it is not searched for again within the batch.
        if (known) *known = row;
        // A Totals row that is missing receives nothing.
        if (row < 0) continue;
        // A negative operand reverses add into subtract and the other way round.
        PostIntoCell(totals, row, column, operand, operand.negative ? !add : add, format);
    }
}

bool ContDoppia::PostCurrencyAmount(const CStringW& amount, int tableId, int row, bool add, int kind) {
    // Only postings of the kTotals kind move currency amounts; period kinds leave the currency
    // columns untouched.
    if (!amount.HasText() || kind != PostingRequest::kTotals) return true;
    ODTabDati* table = GetAccountTable(tableId);
    if (!table || row < 0) return false;
    // Movements in the account's own currency keep the decimals of amounts in
    // currency: the document's decimals would cut them.
    const AmountFormat format = properties.currencyFormat;
    const PostingOperand operand(amount, format);
    // A negative amount goes to the currency credit column, any other to debit, with add
    // unchanged. The currency balance reverses the direction for negative amounts: with add, -50
    // is added to credit and subtracted from the balance.
    const int movementColumn = operand.negative ? kCreditCurrencyColumn : kDebitCurrencyColumn;
    PostIntoCell(table, row, movementColumn, operand, add, format);
    PostIntoCell(table, row, kBalanceCurrencyColumn, operand, operand.negative ? !add : add, format);
    return true;
}

bool ContDoppia::PostSide(const CStringW& amount, const CStringW& amountInCurrency, int tableId, int row,
                          int bclass, bool add, int kind) {
    const PostingRequest request{amount, tableId, row, add, kind};
    const OrvCartella* document = GetDocument();
    const AmountFormat format = document ? document->GetBaseData().amountFormat : AmountFormat();
    // Rounded once for the account, the Totals and the difference.
    const PostingOperand operand(amount, format);
    bool ok = PostAccountAmount(request, operand);
    // Kinds other than kTotals stop after the account; the Totals and the difference move only for
    // totals postings.
    if (kind != PostingRequest::kTotals) return ok;
    PostRoundedToTotals(bclass, operand, add, false);
    // Inside a batch the difference is summed with the same rounded operand. Outside a batch the
    // text amount is applied at once.
    if (postingBatchDepth_ > 0) {
        if (!operand.IsEmpty())
            postingBatch_.PostToTotal(&properties.debitCreditDifference, operand,
                                      operand.negative ? !add : add, format);
    } else if (amount.HasText()) {
        AddOrSubtractAmount(properties.debitCreditDifference, amount, add, format);
    }
    // The currency posting runs even after the account posting has failed; both results are
    // combined.
    if (properties.multiCurrency) ok = PostCurrencyAmount(amountInCurrency, tableId, row, add, kind) && ok;
    return ok;
}

// A cost centre: its account only, no Totals and no difference.
bool ContDoppia::PostCostCentre(int tableId, int row, const CStringW& amount,
                                const CStringW& amountInCurrency, bool add, int kind) {
    const PostingRequest request{amount, tableId, row, add, kind};
    bool ok = PostAccountAmount(request);
    if (properties.multiCurrency) ok = PostCurrencyAmount(amountInCurrency, tableId, row, add, kind) && ok;
    return ok;
}

bool ContDoppia::PostDebit(TipoMovDoppia& mov, bool add, int kind) {
    CStringW amount, amountInCurrency;
    // A side with nothing to post counts as success.
    if (!mov.GetDebitPosting(amount, amountInCurrency)) return true;
    return PostSide(amount, amountInCurrency, kAccountsId, mov.debit.row, mov.debit.bclass, add, kind);
}

bool ContDoppia::PostCredit(TipoMovDoppia& mov, bool add, int kind) {
    CStringW amount, amountInCurrency;
    if (!mov.GetCreditPosting(amount, amountInCurrency)) return true;
    return PostSide(amount, amountInCurrency, kAccountsId, mov.credit.row, mov.credit.bclass, add, kind);
}

bool ContDoppia::PostVat(TipoMovDoppia& mov, bool add, int kind) {
    CStringW amount, amountInCurrency;
    if (!mov.GetVatPosting(amount, amountInCurrency)) return true;
    // A VAT account table of 0 means the accounts table.
    const int tableId = mov.vatAccountTable != 0 ? mov.vatAccountTable : int(kAccountsId);
    CStringW bclassText;
    GetAccountCellText(tableId, mov.vatAccountRow, kBClassColumn, bclassText);
    // An empty class cell gives class 0, which posts into no Totals row.
    const int bclass = bclassText.HasText() ? bclassText.ToInt() : 0;
    return PostSide(amount, amountInCurrency, tableId, mov.vatAccountRow, bclass, add, kind);
}

bool ContDoppia::PostCostCentre1(TipoMovDoppia& mov, bool add, int kind) {
    CStringW amount, amountInCurrency;
    if (!mov.GetCostCentre1Posting(amount, amountInCurrency)) return true;
    return PostCostCentre(mov.costCentre1.tableId, mov.costCentre1.row, amount, amountInCurrency, add, kind);
}

bool ContDoppia::PostCostCentre2(TipoMovDoppia& mov, bool add, int kind) {
    CStringW amount, amountInCurrency;
    if (!mov.GetCostCentre2Posting(amount, amountInCurrency)) return true;
    return PostCostCentre(mov.costCentre2.tableId, mov.costCentre2.row, amount, amountInCurrency, add, kind);
}

bool ContDoppia::PostCostCentre3(TipoMovDoppia& mov, bool add, int kind) {
    CStringW amount, amountInCurrency;
    if (!mov.GetCostCentre3Posting(amount, amountInCurrency)) return true;
    return PostCostCentre(mov.costCentre3.tableId, mov.costCentre3.row, amount, amountInCurrency, add, kind);
}

bool ContDoppia::PostTransaction(TipoMovDoppia& mov, bool add, int kind) {
    // A transaction marked not posted succeeds without touching anything.
    if (mov.notPosted) return true;
    bool ok = true;
    // Every part is posted even after one fails, and the command succeeds only when all parts do.
    if (properties.hasVat) ok = PostVat(mov, add, kind) && ok;
    ok = PostDebit(mov, add, kind) && ok;
    ok = PostCredit(mov, add, kind) && ok;
    ok = PostCostCentre3(mov, add, kind) && ok;
    ok = PostCostCentre1(mov, add, kind) && ok;
    ok = PostCostCentre2(mov, add, kind) && ok;
    return ok;
}
