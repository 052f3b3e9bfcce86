// ContCassa: posting an analysed transaction into its account, its category,
// its VAT account and its cost centres, and the file's transactionsDifference.

#include "accounting/ContCassa.h"
#include "accounting/TotalsHelpers.h"
#include "core/AmountDecimal.h"
#include "document/DocumentBaseData.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"

// Batches can nest; only the outermost EndPostingBatch flushes the sums that were collected.
void ContCassa::BeginPostingBatch() {
    ++postingBatchDepth_;
}

void ContCassa::EndPostingBatch() {
    // An End with no open batch is ignored, so the depth never goes below zero.
    if (postingBatchDepth_ == 0) return;
    if (--postingBatchDepth_ == 0) postingBatch_.Flush();
}

// Outside a batch the request goes straight to PostAmount. Inside one, nothing is posted when the
// table is missing, the row is negative, or the amount or parsed operand is empty. Otherwise each
// target cell is added to the batch and written at the flush.
void ContCassa::PostToAccountTable(const CStringW& amount, int tableId, int row, bool add, int mode) {
    const PostingRequest request{amount, tableId, row, add, mode};
    if (postingBatchDepth_ == 0) {
        PostAmount(request);
        return;
    }
    ODTabDati* table = GetAccountTable(tableId);
    if (!table || row < 0 || !amount.HasText()) return;
    const OrvCartella* document = GetDocument();
    // Without a document, the default AmountFormat is used.
    const AmountFormat format = document ? document->GetBaseData().amountFormat : AmountFormat();
    const PostingOperand operand(amount, format);
    if (!operand.text.HasText()) return;
    // The same cells as ContBase::PostAmount, summed in the batch.
    request.ForEachCell(operand.negative, [&](int column, bool adding) {
        postingBatch_.Post(table, row, column, operand, adding, format);
    });
}

// Outside a batch the difference changes at once. Inside one a negative operand is posted in the
// opposite direction, so adding -30 is posted as subtracting the operand.
void ContCassa::MoveTransactionsDifference(const CStringW& amount, bool add) {
    if (!amount.HasText()) return;
    const OrvCartella* document = GetDocument();
    const AmountFormat format = document ? document->GetBaseData().amountFormat : AmountFormat();
    if (postingBatchDepth_ == 0) {
        AddOrSubtractAmount(properties.transactionsDifference, amount, add, format);
        return;
    }
    const PostingOperand operand(amount, format);
    if (operand.text.HasText())
        postingBatch_.PostToTotal(&properties.transactionsDifference, operand, operand.negative ? !add : add,
                                  format);
}

// Only totals mode moves the file difference; a period posting changes the account table alone.
bool ContCassa::PostAccount(TipoMovCassa& mov, bool add, int mode) {
    if (!mov.PostsAccount()) return false;
    const CStringW amount = mov.SignedAccountAmount();
    if (mode == PostingRequest::kTotals) MoveTransactionsDifference(amount, add);
    PostToAccountTable(amount, kAccountsId, mov.accountRow, add, mode);
    return true;
}

// Returns false without posting anything when the transaction has no category posting.
bool ContCassa::PostCategory(TipoMovCassa& mov, bool add, int mode) {
    if (!mov.PostsCategory()) return false;
    const CStringW amount = mov.SignedCategoryAmount();
    // A category takes the opposite side of the account; an account named as
    // category (a transfer) the same side as its amount already turned.
    if (mode == PostingRequest::kTotals)
        MoveTransactionsDifference(amount, mov.categoryTable == kCategoriesId ? !add : add);
    PostToAccountTable(amount, mov.categoryTable, mov.categoryRow, add, mode);
    return true;
}

// A VAT posting also needs a resolved VAT account row. A table id of 0 means Accounts, and
// Categories take the opposite side of the difference, as a category does.
bool ContCassa::PostVat(TipoMovCassa& mov, bool add, int mode) {
    CStringW amount, amountInCurrency;
    if (!mov.GetVatPosting(amount, amountInCurrency) || mov.vatAccountRow < 0) return false;
    const int tableId = mov.vatAccountTable != 0 ? mov.vatAccountTable : int(kAccountsId);
    if (mode == PostingRequest::kTotals)
        MoveTransactionsDifference(amount, tableId == kCategoriesId ? !add : add);
    PostToAccountTable(amount, tableId, mov.vatAccountRow, add, mode);
    return true;
}

// Cost centres never move the transactions difference; they only add to their own table row.
bool ContCassa::PostCostCentre1(TipoMovCassa& mov, bool add, int mode) {
    CStringW amount, amountInCurrency;
    if (!mov.GetCostCentre1Posting(amount, amountInCurrency)) return false;
    PostToAccountTable(amount, mov.costCentre1.tableId, mov.costCentre1.row, add, mode);
    return true;
}

bool ContCassa::PostCostCentre2(TipoMovCassa& mov, bool add, int mode) {
    CStringW amount, amountInCurrency;
    if (!mov.GetCostCentre2Posting(amount, amountInCurrency)) return false;
    PostToAccountTable(amount, mov.costCentre2.tableId, mov.costCentre2.row, add, mode);
    return true;
}

bool ContCassa::PostCostCentre3(TipoMovCassa& mov, bool add, int mode) {
    CStringW amount, amountInCurrency;
    if (!mov.GetCostCentre3Posting(amount, amountInCurrency)) return false;
    PostToAccountTable(amount, mov.costCentre3.tableId, mov.costCentre3.row, add, mode);
    return true;
}

// A transaction marked notPosted changes nothing. Otherwise the account, category and cost centres
// 3, 1 and 2 are posted, and VAT only when the file has VAT. Each part skips itself when it has
// nothing to post.
void ContCassa::PostTransaction(TipoMovCassa& mov, bool add, int mode) {
    if (mov.notPosted) return;
    PostAccount(mov, add, mode);
    PostCategory(mov, add, mode);
    PostCostCentre3(mov, add, mode);
    PostCostCentre1(mov, add, mode);
    PostCostCentre2(mov, add, mode);
    if (properties.hasVat) PostVat(mov, add, mode);
}
