#include "import/CashBookImporter.h"

#include "accounting/AccountingSheets.h"
#include "accounting/ContBase.h"
#include "accounting/ContCassa.h"
#include "accounting/TipoMovCassa.h"
#include "accounting/TotalsHelpers.h"
#include "core/AmountDecimal.h"
#include "core/DateUtils.h"
#include "core/LangString.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"
#include "import/CopyRowByColumns.h"
#include "services/MsgMgr.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Cash-book column numbers. The double-entry names below reuse 1350 to 1352 for debit, credit and
// amount in the target's layout, so which name applies depends on the table a row belongs to.
constexpr int kDateColumn = 1010;
constexpr int kDocColumn = 1011;
constexpr int kDescriptionColumn = 1012;
constexpr int kNotesColumn = 1026;
constexpr int kDocLinkColumn = 1027;
constexpr int kCostCentreColumns[] = {1020, 1021, 1022};
constexpr int kVatCodeColumn = 1111;
constexpr int kVatPercentCardColumn = 1113;
constexpr int kVatPercentNonDeductibleColumn = 1116;
constexpr int kCategoryColumn = 1350;
constexpr int kIncomeColumn = 1351;
constexpr int kExpensesColumn = 1352;
constexpr int kSimpleAccountColumn = 1357;
constexpr int kAccountDebitColumn = 1350;
constexpr int kAccountCreditColumn = 1351;
constexpr int kAmountColumn = 1352;
constexpr int kExchangeCurrencyColumn = 1370;
constexpr int kAmountCurrencyColumn = 1371;
constexpr int kAccountCurrencyColumn = 1050;
constexpr int kAccountColumn = 1011;
// Every column in this range is removed from a row before it is copied for a double-entry target.
constexpr int kFirstPostingColumn = 1300;
constexpr int kLastPostingColumn = 1999;

// Text that does not read as an amount gives a default AmountDecimal instead of NaN, so one bad
// cell cannot turn a sum into NaN.
AmountDecimal Amount(const CStringW& text) {
    AmountDecimal value;
    value.SetText(text);
    if (value.IsNaN()) value = AmountDecimal();
    return value;
}

// Income minus expenses of a row.
AmountDecimal NetOf(const RowRecord& row) {
    AmountDecimal net = Amount(row.CellText(kIncomeColumn));
    net -= Amount(row.CellText(kExpensesColumn));
    return net;
}

} // namespace

CashBookImporter::CashBookImporter(ContBase& owner, const CStringW& sourcePath)
    : AccountingImporter(owner, sourcePath, false) {
    // The record is keyed by OptionsPath, the target file's name, so it is remembered per file
    // imported into.
    LoadOptions(params_, CStringW(kSection));
}

CStringW CashBookImporter::OptionsPath() const {
    // No document gives an empty path.
    const OrvCartella* document = GetDocument();
    return document ? document->GetFileName() : CStringW();
}

bool CashBookImporter::Import() {
    if (!HasActiveWindow()) return false;
    SourceDocument source(nullptr, sourcePath_);
    if (!source.Get()) return false;
    ContBase* logic = source.GetLogic();
    // The source must be a cash book with a transactions table; otherwise it is closed before the
    // report, because closing drops messages about tables that are no longer open.
    if (!logic || !logic->IsCashBook() || !logic->AsContCassa() || !logic->GetTransactions()) {
        source.Close();
        ReportSource(kNotCashBookText);
        return false;
    }
    source_ = logic->AsContCassa();
    // The next document number defaults to one above the largest in the target's document column,
    // e.g. 41 when the largest is 40; the date range defaults to the source's first and last
    // transaction dates.
    params_.nextDocumentNumber.SetInt(GetTableColumnMaxInt(owner_.GetTransactions(), kDocColumn) + 1, true);
    GetTableColumnMinimum(params_.firstDate, source_->GetTransactions(), kDateColumn, false);
    GetTableColumnMaximum(params_.lastDate, source_->GetTransactions(), kDateColumn);
    if (!GetAccountingSheets().EditImportCashBookOptions(owner_, params_)) return false;
    SaveOptions(params_, CStringW(kSection));
    // source_ is cleared after Run and before SourceDocument's destructor closes the file it
    // points into.
    const bool done = Run();
    source_ = nullptr;
    return done;
}

bool CashBookImporter::Run() {
    ODTabDati* transactions = owner_.GetTransactions();
    OrvCartella* document = GetDocument();
    if (!source_ || !source_->GetTransactions() || !transactions || !document) return false;
    if (MsgMgr* messages = GetMsgMgr()) {
        // Earlier messages are cleared, so the message window shows this import's messages.
        messages->Clear(false);
        messages->SetWarningDialogOn(true);
    }
    RigaList rows;
    rows.Assign(source_->GetTransactions()->GetRows());
    RemoveRowsOutsideRange(&rows, params_.startDate, params_.endDate, kDateColumn);
    // VAT columns are removed only when the source uses VAT and the target does not.
    if (!owner_.GetProperties().hasVat && source_->GetProperties().hasVat)
        for (int i = 0; i < rows.GetCount(); ++i)
            for (int column : {kVatCodeColumn, kVatPercentCardColumn, kVatPercentNonDeductibleColumn})
                rows.RowAt(i)->RemoveColumn(column);
    // A period of one or more months groups the movements; 0 or less keeps one row per movement.
    if (params_.periodMonths > 0)
        GroupByPeriod(rows);
    else
        OneRowPerMovement(rows);
    // Grouping happens first, so the double-entry or simple conversion sees the totals and their
    // kTotalGroupCell marker.
    if (owner_.IsDoubleEntry())
        ToDoubleEntryRows(rows);
    else
        ToSimpleRows(rows);
    owner_.ProcessImportedRows(ContBase::kTransactionsId, &rows);
    // Nothing to insert is no change and no undo step.
    if (rows.GetCount() == 0) return true;
    // All rows are inserted in one call under one undo text.
    document->InsertRows(transactions, kUndoText, true, &rows, -1);
    return true;
}

CStringW CashBookImporter::TargetCategory(const CStringW& resolved, int table, int row) const {
    // The source row found for the category, in Categories or Accounts, may carry its own text in
    // column 1350. That text replaces the resolved code; otherwise the resolved code stays.
    const ODTabDati* categories = table == ContBase::kCategoriesId ? source_->GetCategories()
                                  : table == ContBase::kAccountsId ? source_->GetAccounts()
                                                                   : nullptr;
    // A row outside the table, or a table other than these two, keeps resolved.
    if (categories && row >= 0 && row < categories->GetRowCount()) {
        const CStringW category2 = categories->GetRows().RowAt(row)->CellText(kCategoryColumn);
        if (category2.HasText()) return category2;
    }
    return resolved;
}

void CashBookImporter::OneRowPerMovement(RigaList& rows) {
    RigaList movements;
    movements.Assign(rows);
    rows.Clear();
    ProgressScope progress(movements.GetCount(), 0);
    for (int i = 0; i < movements.GetCount(); ++i) {
        StepProgress();
        const RowRecord& movement = *movements.RowAt(i);
        TipoMovCassa mov;
        source_->AnalyseTransactionRow(i, movement, mov);
        RowRecord out(movement);
        // Notes and the document link are dropped, and Notes then holds the movement's net amount
        // as the source formats it.
        out.RemoveColumn(kNotesColumn);
        out.RemoveColumn(kDocLinkColumn);
        out.SetCellText(kNotesColumn, source_->NetAmount(movement.CellText(kIncomeColumn), movement.CellText(kExpensesColumn)));
        // The category is rewritten only when AnalyseTransactionRow found it; otherwise the
        // written text stays.
        if (mov.categoryFound) {
            const CStringW category = TargetCategory(movement.CellText(kCategoryColumn), mov.categoryTable,
                                                     mov.categoryRow);
            out.SetCellText(kCategoryColumn, category);
        }
        rows.Append(out, true);
    }
}

void CashBookImporter::GroupByPeriod(RigaList& rows) {
    RigaList movements;
    movements.Assign(rows);
    rows.Clear();
    const int months = params_.periodMonths;
    const CStringW totalText = LoadLangString(kTotalImportedText);
    struct Total {
        RowRecord row;
        CStringW sortKey;
        AmountDecimal income;
        AmountDecimal expenses;
    };
    std::vector<Total> totals;
    // Group key -> its total, found by hash whatever the number of groups.
    std::unordered_map<std::u16string, size_t> byKey;
    // Progress counts source movements, not groups.
    ProgressScope progress(movements.GetCount(), kPreparationText);
    for (int i = 0; i < movements.GetCount(); ++i) {
        StepProgress();
        const RowRecord& movement = *movements.RowAt(i);
        TipoMovCassa mov;
        source_->AnalyseTransactionRow(i, movement, mov);
        const CStringW written = movement.CellText(kCategoryColumn);
        const CStringW vatCode = movement.CellText(kVatCodeColumn);
        const CStringW nonDeductible = movement.CellText(kVatPercentNonDeductibleColumn);
        const CStringW card = movement.CellText(kVatPercentCardColumn);
        CStringW centres[3];
        for (int c = 0; c < 3; ++c)
            centres[c] = movement.CellText(kCostCentreColumns[c]);
        // PeriodEndDate moves each movement's date to the end of its period of months; that date
        // is part of the key and becomes the total's date.
        const CStringW periodEnd = PeriodEndDate(movement.CellText(kDateColumn), months);
        const CStringW category =
            mov.categoryFound ? TargetCategory(mov.categoryKey, mov.categoryTable, mov.categoryRow) : mov.categoryKey;
        // The key is the category, '$', the written category when totals are one per account, then
        // '$' and each of the VAT code, non-deductible percent, card percent, the three cost
        // centres and the period end. Example: category 3000, VAT code V1, everything else empty
        // and period end E give 3000$$V1$$$$$$E.
        std::u16string key(category.Units());
        key += u'$';
        if (params_.onePerAccount) key += written.Units();
        for (const CStringW* part : std::initializer_list<const CStringW*>{&vatCode, &nonDeductible, &card, &centres[0], &centres[1], &centres[2], &periodEnd}) {
            key += u'$';
            key += part->Units();
        }
        const auto found = byKey.find(key);
        // A movement that matches an existing group only adds to its income and expenses; the
        // group's other cells come from its first movement.
        if (found != byKey.end()) {
            totals[found->second].income += Amount(movement.CellText(kIncomeColumn));
            totals[found->second].expenses += Amount(movement.CellText(kExpensesColumn));
            continue;
        }
        Total total{RowRecord(movement), CStringW(), Amount(movement.CellText(kIncomeColumn)),
                    Amount(movement.CellText(kExpensesColumn))};
        RowRecord& row = total.row;
        row.SetCellText(kDateColumn, periodEnd);
        row.SetCellText(kCategoryColumn, category);
        // The description is the total text; with one total per account, the written category and
        // the category's description from the source table follow it, each after a space.
        CStringW description = totalText;
        if (params_.onePerAccount) {
            CStringW categoryDescription;
            const ODTabDati* table = mov.categoryTable == ContBase::kCategoriesId ? source_->GetCategories()
                                     : mov.categoryTable == ContBase::kAccountsId ? source_->GetAccounts()
                                                                                   : nullptr;
            if (mov.categoryFound && table && mov.categoryRow >= 0 && mov.categoryRow < table->GetRowCount())
                categoryDescription = table->GetRows().RowAt(mov.categoryRow)->CellText(kDescriptionColumn);
            description += u' ';
            description += written;
            description += u' ';
            description += categoryDescription;
        }
        row.SetCellText(kDescriptionColumn, description);
        // A total has no document number of its own.
        row.RemoveColumn(kDocColumn);
        row.SetCellText(kTotalGroupCell, CStringW(key.c_str()));
        // The sort key is the period end, ".A.", the category's 1-based row number when found,
        // then '.' and the VAT code, non-deductible percent and cost centres. The card percent and
        // written category are not part of it, so groups that differ only in those keep their
        // first-seen order.
        std::u16string sort(periodEnd.Units());
        sort += u".A.";
        if (mov.categoryFound && mov.categoryRow >= 0) {
            CStringW number;
            number.SetInt(mov.categoryRow + 1, true);
            sort += number.Units();
        }
        for (const CStringW* part : std::initializer_list<const CStringW*>{&vatCode, &nonDeductible, &centres[0], &centres[1], &centres[2]}) {
            sort += u'.';
            sort += part->Units();
        }
        total.sortKey = CStringW(sort.c_str());
        byKey.emplace(std::move(key), totals.size());
        totals.push_back(std::move(total));
    }
    std::vector<size_t> order(totals.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // stable_sort with a natural comparison keeps groups with equal sort keys in the order they
    // were first met.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return totals[a].sortKey.CompareNatural(totals[b].sortKey) < 0;
    });
    for (size_t index : order) {
        Total& total = totals[index];
        // Sums are formatted only here, after every movement has been added, using the source's
        // format.
        total.row.SetCellText(kIncomeColumn, source_->FormatAmount(total.income));
        total.row.SetCellText(kExpensesColumn, source_->FormatAmount(total.expenses));
        rows.Append(total.row, true);
    }
}

void CashBookImporter::ToDoubleEntryRows(RigaList& rows) {
    ODTabDati* transactions = owner_.GetTransactions();
    const ODTabDati* from = source_->GetTransactions();
    RigaList in;
    in.Assign(rows);
    rows.Clear();
    const bool currencies = owner_.GetProperties().multiCurrency;
    CStringW currency;
    // With multiple currencies the rows take the currency of the destination account, found in the
    // target's Accounts; if the account is not found the currency stays empty.
    if (currencies)
        if (ODTabDati* accounts = owner_.GetAccounts(); accounts) {
            int row = -1;
            if (accounts->FindRowByKey(kAccountColumn, params_.destinationAccount, row) && row >= 0)
                currency = accounts->GetRows().RowAt(row)->CellText(kAccountCurrencyColumn);
        }
    // Here the cost-centre sign comes from the source's setting alone.
    const bool signFromCategory = source_->GetProperties().costCentreSignFromCategory;
    ProgressScope progress(in.GetCount(), kPreparationText);
    for (int i = 0; i < in.GetCount(); ++i) {
        StepProgress();
        RowRecord row(*in.RowAt(i));
        // Category, net amount, total flag and cost centres are read before the posting columns
        // are removed.
        const CStringW category = row.CellText(kCategoryColumn);
        const AmountDecimal amount = NetOf(row);
        const bool total = row.CellText(kTotalGroupCell).HasText();
        CStringW centres[3];
        for (int c = 0; c < 3; ++c)
            centres[c] = row.CellText(kCostCentreColumns[c]);
        for (int column = kFirstPostingColumn; column <= kLastPostingColumn; ++column)
            row.RemoveColumn(column);
        RowRecord out;
        CopyRowByColumns(*from, row, *transactions, out, false);
        if (params_.documentNumber.HasText()) out.SetCellText(kDocColumn, params_.documentNumber);
        AmountDecimal magnitude = amount;
        // magnitude is the absolute net, and the side it is booked on carries the sign. Example:
        // income 20 and expenses 70 give a net of -50, so 50 is booked with the category in debit
        // and the destination account in credit.
        if (amount.Sign() < 0) amount.Negated(magnitude);
        const CStringW amountText = owner_.FormatAmount(magnitude);
        // For an expense, when the source takes cost-centre signs from the category, each cost
        // centre that is set is rewritten by NormalizeCostCentreCode with true.
        if (amount.Sign() < 0 && signFromCategory)
            for (int c = 0; c < 3; ++c)
                if (centres[c].HasText())
                    out.SetCellText(kCostCentreColumns[c], NormalizeCostCentreCode(centres[c], true));
        // Accounts are set only when the amount formats to some text; a net of zero or more counts
        // as income.
        if (amountText.HasText()) {
            const bool income = amount.Sign() >= 0;
            out.SetCellText(kAccountDebitColumn, income ? params_.destinationAccount : category);
            out.SetCellText(kAccountCreditColumn, income ? category : params_.destinationAccount);
        }
        // With multiple currencies the amount goes to the currency amount column, together with
        // the destination account's currency; otherwise it goes to the plain amount column.
        if (currencies) {
            out.SetCellText(kExchangeCurrencyColumn, currency);
            out.SetCellText(kAmountCurrencyColumn, amountText);
        } else {
            out.SetCellText(kAmountColumn, amountText);
        }
        // A total of zero says nothing; a single movement is kept whatever it holds.
        if (amountText.HasText() || !total) rows.Append(out, true);
    }
}

void CashBookImporter::ToSimpleRows(RigaList& rows) {
    ODTabDati* transactions = owner_.GetTransactions();
    const ODTabDati* from = source_->GetTransactions();
    RigaList in;
    in.Assign(rows);
    rows.Clear();
    // Cost centres are rewritten only when the source takes their sign from the category and the
    // target does not.
    const bool signFromCategory =
        source_->GetProperties().costCentreSignFromCategory && !owner_.GetProperties().costCentreSignFromCategory;
    ProgressScope progress(in.GetCount(), kPreparationText);
    for (int i = 0; i < in.GetCount(); ++i) {
        StepProgress();
        const RowRecord& row = *in.RowAt(i);
        RowRecord out;
        CopyRowByColumns(*from, row, *transactions, out, false);
        if (params_.documentNumber.HasText()) out.SetCellText(kDocColumn, params_.documentNumber);
        const AmountDecimal amount = NetOf(row);
        // The simple layout keeps one signed amount: e.g. income 100 and expenses 30 become income
        // 70 with no expenses cell, and the destination account goes to its own column.
        out.SetCellText(kIncomeColumn, owner_.FormatAmount(amount));
        out.RemoveColumn(kExpensesColumn);
        out.SetCellText(kSimpleAccountColumn, params_.destinationAccount);
        if (amount.Sign() < 0 && signFromCategory)
            for (int c = 0; c < 3; ++c) {
                const CStringW centre = row.CellText(kCostCentreColumns[c]);
                if (centre.HasText()) out.SetCellText(kCostCentreColumns[c], NormalizeCostCentreCode(centre, true));
            }
        rows.Append(out, true);
    }
}
