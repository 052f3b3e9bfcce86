/*
 * Builds the styled report of a cash-book file in two stages. First a working row list is
 * assembled for the accounts and then for the categories. Each part gets a heading row, one line
 * row per listed account or category, and code rows for its total and result; the categories also
 * get one for the difference. shapes_ keeps each row's part and kind in step with rows_, and
 * codeRows_ keeps the indexes of the code rows. ComputeTotals lets TotalsCalculator sum the lines
 * into the code rows, derives the accounts' change and the categories' result, and asks before
 * going on when the two differ. Then the page format, formats and headers are written, and
 * AddLines turns each row into text items after computing its percentages.
 */
#include "reports/ReportSemplice.h"

#include "accounting/AccountKeyCounts.h"
#include "accounting/ContCassa.h"
#include "accounting/TipoContiCassa.h"
#include "accounting/TotalsCalculator.h"
#include "accounting/TotalsHelpers.h"
#include "core/LangString.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/PromptService.h"
#include "document/RowRecord.h"
#include "reports/ReportIntestazione.h"
#include "reports/ReportItemList.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

#include <iterator>

namespace {

constexpr int kDataPreparationText = 3132;
constexpr int kCaptionText = 3201;
constexpr int kResultsDifferText = 6100;
// Percentages get one decimal, and kPercentageLimit is handed to FormatPercentage with them.
constexpr int kPercentageDecimals = 1;
constexpr int kPercentageLimit = 1000;

// Codes of the code rows. Line rows name the first or the third code in their into cell, so the
// totals calculator adds each line into that row.
constexpr char16_t kAccountsTotal[] = u"TOT_CONTI";
constexpr char16_t kAccountsChange[] = u"UTILE_CONTI";
constexpr char16_t kCategoriesTotal[] = u"TOT_CAT";
constexpr char16_t kCategoriesResult[] = u"UTILE_CAT";
constexpr char16_t kDifferenceCode[] = u"DIFFERENZA";
// Share printed on a total row in each column that holds an amount.
const CStringW kWhole(u"100.0");
// Texts of the part and kind numbers, indexed by them. AppendLine writes kDigits[part] and
// kDigits[kKindLine] into those cells.
const CStringW kDigits[] = {u"0", u"1", u"2", u"3", u"4", u"5"};
// formatItems_[i] is named kFormatNames[i], so the format index that TextItem receives picks its
// format by this order.
const CStringW kFormatNames[] = {u"numero", u"des",      u"desTitolo", u"importo1",
                                 u"perc1",  u"importo2", u"perc2",     u"prec"};
// An item's key and length come before its value, a bag ends in a zero.
constexpr unsigned kItemHeader = 3;
// Two percentages of at most "-999.9", or "****".
constexpr unsigned kPercentagesRoom = 2 * (kItemHeader + 6);

using R = ReportSempliceOpzioni;
using S = ReportSemplice;

CStringW Number(int value) {
    CStringW text;
    text.SetInt(value, true);
    return text;
}

// What does not read as an amount counts as nothing; so does the empty text.
AmountDecimal ReadAmount(const CStringW& text) {
    // Values that Decimal reports as special become zero, so sums and differences built from them
    // never carry such a value.
    AmountDecimal value = Decimal(text);
    if (value.IsSpecial()) value = AmountDecimal();
    return value;
}

// Drops one leading minus only: "-12.50" gives "12.50", and any other text comes back unchanged.
CStringW WithoutSign(const CStringW& amount) {
    if (!amount.HasText() || amount.GetAt(0) != u'-') return amount;
    CStringW rest;
    amount.TailFrom(rest, 1);
    return rest;
}

bool IsNegative(const CStringW& amount) {
    return amount.HasText() && amount.GetAt(0) == u'-';
}

} // namespace

// The options are built for the owner's document, or for null without an owner. The amount format
// is the document's when there is one; otherwise format_ keeps its default.
ReportSemplice::ReportSemplice(ContCassa* owner, ReportItemList* list)
    : owner_(owner), list_(list), options_(owner ? owner->GetDocument() : nullptr) {
    if (owner_ && owner_->GetDocument()) format_ = owner_->GetDocument()->GetBaseData().amountFormat;
}

bool ReportSemplice::Build() {
    // Without an owner or a list nothing is built, and the caller sees false just as after a
    // declined check.
    if (!owner_ || !list_) return false;
    const ODTabDati* accounts = owner_->GetAccounts();
    const ODTabDati* categories = owner_->GetCategories();
    const int tableRows =
        (accounts ? accounts->GetRowCount() : 0) + (categories ? categories->GetRowCount() : 0);
    // The table passes, then one over the report rows for the percentages and the lines.
    ProgressScope progress(2 * tableRows, kDataPreparationText);
    // Period balances are calculated before the tables are read, since the parts take their period
    // amounts from the period columns.
    if (options_.IsPeriodSelected()) owner_->CalculatePeriodBalances(options_.period, false);
    AddAccountsPart();
    AddCategoriesPart();
    // A failed or declined total ends the build before anything is added to the list.
    if (!ComputeTotals()) return false;
    ReportIntestazione::ApplyPageFormat(*list_, options_.margins);
    AddFormats();
    // Row 4 depends on the period: with a period, the period's own row 4 text is used instead of
    // the plain one.
    const ReportIntestazione::Rows rows = {
        options_.texts[R::kHeaderRow1], options_.texts[R::kHeaderRow2], options_.texts[R::kHeaderRow3],
        options_.texts[options_.IsPeriodSelected() ? R::kHeaderRow4Period : R::kHeaderRow4]};
    if (options_.options[R::kFirstPage]) ReportIntestazione::AddCoverPage(*list_, rows);
    ReportIntestazione::AddPageHeader(*list_, rows);
    AddLines();
    return true;
}

// A row with only its part and kind cells set; callers add the rest.
RowRecord ReportSemplice::PartRow(int part, int kind) const {
    RowRecord row;
    row.SetCellInt(kCellPart, part);
    row.SetCellInt(kCellKind, kind);
    return row;
}

// Every row goes through here, so shapes_ stays index for index with rows_. ComputePercentages and
// AddLines rely on that.
void ReportSemplice::AppendRow(const RowRecord& row, int part, int kind) {
    shapes_.push_back({part, kind});
    rows_.Append(row, true);
}

// Sizes the line's bag before filling it. For each cell it reserves three units of key and length
// plus the text, one for the closing zero, and room for the two percentages that
// ComputePercentages adds later. For example, eight cells with 40 characters in all give 1 + 18 +
// 24 + 40 = 83.
void ReportSemplice::AppendLine(int part, const CStringW& into, const CStringW& number, const CStringW& text,
                                const CStringW& amount1, const CStringW& amount2, const CStringW& prior) {
    const CStringW* const cells[] = {
        &kDigits[part], &kDigits[kKindLine], &into, &number, &text, &amount1, &amount2, &prior};
    constexpr int kColumns[] = {kCellPart, kCellKind,    kCellInto,    kCellNumber,
                                kCellText, kCellAmount1, kCellAmount2, kCellPrior};
    unsigned room = 1 + kPercentagesRoom;
    for (const CStringW* cell : cells)
        room += kItemHeader + cell->GetLength();
    // One buffer for the row's whole life: the percentages fit in it too.
    ContCampo values;
    values.Reserve(room);
    for (size_t i = 0; i < std::size(cells); ++i)
        values.AppendNewKey(kColumns[i], *cells[i]);
    // The list keeps a copy; the same row carries every line there.
    line_.SetValues(values);
    AppendRow(line_, part, kKindLine);
}

// A row is listed when it has an amount, when zero balances are wanted, when the prior column
// shows and the row has a prior amount, or when rows with transactions are wanted and it has a
// debit or a credit.
bool ReportSemplice::IsListed(const RowRecord& row, bool hasAmount) const {
    return hasAmount || options_.options[R::kZeroBalance] ||
           (options_.ShowsPriorYear() && row.CellText(kPriorColumn).HasText()) ||
           (options_.options[R::kWithTransactions] &&
            (row.CellText(kDebitColumn).HasText() || row.CellText(kCreditColumn).HasText()));
}

void ReportSemplice::AddAccountsPart() {
    const bool period = options_.IsPeriodSelected();
    RowRecord heading = PartRow(kPartAccounts, kKindHeading);
    heading.SetCellText(kCellText, RowText(R::kRowEstate));
    // The amount headings name the two ends: the period's texts with a period, the dates' texts
    // otherwise.
    heading.SetCellText(kCellAmount1, options_.texts[period ? R::kInitialPeriod : R::kInitialDate]);
    heading.SetCellText(kCellPercent1, RowText(R::kRowPercent));
    heading.SetCellText(kCellAmount2, options_.texts[period ? R::kFinalPeriod : R::kFinalDate]);
    heading.SetCellText(kCellPercent2, RowText(R::kRowPercent));
    AppendRow(heading, kPartAccounts, kKindHeading);

    if (ODTabDati* accounts = owner_->GetAccounts()) {
        const RigaList& rows = accounts->GetRows();
        // Only the flag, the number and the balances of the analysis are
        // read here, none of what the key counts decide: nothing is counted.
        const AccountKeyCounts counts;
        TipoContiCassa account;
        CStringW periodStart, periodEnd, description;
        const CStringW none, into(kAccountsTotal);
        for (int i = 0; i < rows.GetCount(); ++i) {
            StepProgress();
            const RowRecord& row = *rows.RowAt(i);
            // The analysis fills account with the flag, number, opening and balance used below.
            // Rows that are not ordinary accounts are left out.
            owner_->AnalyseAccountRow(accounts, i, row, account, &counts);
            if (!account.isOrdinaryAccount) continue;
            // The analysis holds the opening and the balance already.
            if (period) {
                row.GetCellText(kPeriodBeginColumn, periodStart);
                row.GetCellText(kPeriodEndColumn, periodEnd);
            }
            // With a period, the period's begin and end columns replace the opening and the
            // balance.
            const CStringW& start = period ? periodStart : account.opening;
            const CStringW& end = period ? periodEnd : account.balance;
            // An account with neither amount is still listed when IsListed finds another reason.
            if (!IsListed(row, start.HasText() || end.HasText())) continue;
            row.GetCellText(kDescriptionColumn, description);
            // The line is added into the accounts total through its into cell, and it has no prior
            // amount.
            AppendLine(kPartAccounts, into, account.account, description, start, end, none);
        }
    }

    RowRecord total = PartRow(kPartAccounts, kKindTotal);
    total.SetCellText(kCellCode, kAccountsTotal);
    total.SetCellText(kCellText, RowText(R::kRowAccountsTotal));
    // Code rows are recorded so that CodeRow finds them after the totals. The change row gets its
    // text and amount only in ComputeTotals.
    AppendCodeRow(total, kPartAccounts, kKindTotal);
    RowRecord change = PartRow(kPartAccounts, kKindResult);
    change.SetCellText(kCellCode, kAccountsChange);
    AppendCodeRow(change, kPartAccounts, kKindResult);
}

void ReportSemplice::AddCategoriesPart() {
    const bool period = options_.IsPeriodSelected();
    RowRecord heading = PartRow(kPartCategories, kKindHeading);
    heading.SetCellText(kCellText, RowText(R::kRowOperatingResult));
    heading.SetCellText(kCellAmount1, RowText(R::kRowIncome));
    heading.SetCellText(kCellPercent1, RowText(R::kRowPercent));
    heading.SetCellText(kCellAmount2, RowText(R::kRowExpenses));
    heading.SetCellText(kCellPercent2, RowText(R::kRowPercent));
    heading.SetCellText(kCellPrior, options_.texts[R::kPreviousYear]);
    AppendRow(heading, kPartCategories, kKindHeading);

    if (ODTabDati* categories = owner_->GetCategories()) {
        const RigaList& rows = categories->GetRows();
        // As for the accounts: nothing the key counts decide is read.
        const AccountKeyCounts counts;
        TipoContiCassa category;
        CStringW periodTotal, description, prior;
        const CStringW none, into(kCategoriesTotal);
        for (int i = 0; i < rows.GetCount(); ++i) {
            StepProgress();
            const RowRecord& row = *rows.RowAt(i);
            owner_->AnalyseAccountRow(categories, i, row, category, &counts);
            if (!category.isOrdinaryAccount) continue;
            // The year's balance decides the column, also for a period's amount.
            if (!IsListed(row, category.balance.HasText())) continue;
            if (period) row.GetCellText(kPeriodTotalColumn, periodTotal);
            const CStringW& amount = period ? periodTotal : category.balance;
            row.GetCellText(kDescriptionColumn, description);
            row.GetCellText(kPriorColumn, prior);
            // The balance's sign chooses the column. A negative balance goes to expenses without
            // its minus, and any other balance goes to income. For example, "-50" prints as 50
            // under expenses. With a period, the period total is placed by the same rule, since
            // the year's sign decides.
            if (IsNegative(category.balance))
                AppendLine(kPartCategories, into, category.account, description, none, WithoutSign(amount),
                           prior);
            else
                AppendLine(kPartCategories, into, category.account, description, amount, none, prior);
        }
    }

    RowRecord total = PartRow(kPartCategories, kKindTotal);
    total.SetCellText(kCellCode, kCategoriesTotal);
    total.SetCellText(kCellText, RowText(R::kRowCategoriesTotal));
    AppendCodeRow(total, kPartCategories, kKindTotal);
    RowRecord result = PartRow(kPartCategories, kKindResult);
    result.SetCellText(kCellCode, kCategoriesResult);
    AppendCodeRow(result, kPartCategories, kKindResult);
    // The difference row is always added, but AddLines prints it only when ComputeTotals has set a
    // difference.
    RowRecord difference = PartRow(kPartCategories, kKindDifference);
    difference.SetCellText(kCellCode, kDifferenceCode);
    difference.SetCellText(kCellText, RowText(R::kRowDifference));
    AppendCodeRow(difference, kPartCategories, kKindDifference);
}

RowRecord* ReportSemplice::CodeRow(const char16_t* code) {
    // The code rows stand where the parts put them: the totals never move rows.
    const CStringW wanted(code);
    // Indexes out of range are skipped, and the first code row with the wanted code wins. The
    // result is null when none matches.
    for (int i : codeRows_)
        if (i >= 0 && i < rows_.GetCount() && rows_.RowAt(i)->CellText(kCellCode) == wanted)
            return rows_.RowAt(i);
    return nullptr;
}

// The recorded index is the row's position before the append.
void ReportSemplice::AppendCodeRow(const RowRecord& row, int part, int kind) {
    codeRows_.push_back(rows_.GetCount());
    AppendRow(row, part, kind);
}

// The calculator adds the two amount columns and the prior column into the rows named by each
// line's into cell. Each of the three slots uses the document's amount format.
bool ReportSemplice::ComputeTotals() {
    TotalsCalculator totals;
    for (int slot : {0, 1, 2})
        totals.amountFormats[slot] = format_;
    totals.amountColumns[0] = kCellAmount1;
    totals.amountColumns[1] = kCellAmount2;
    totals.amountColumns[2] = kCellPrior;
    totals.groupColumn = kCellCode;
    totals.totalsIntoColumn = kCellInto;
    if (!totals.RecalculateGroupTotals(&rows_, nullptr)) return false;

    RowRecord* accountsTotal = CodeRow(kAccountsTotal);
    RowRecord* accountsChange = CodeRow(kAccountsChange);
    RowRecord* categoriesTotal = CodeRow(kCategoriesTotal);
    RowRecord* categoriesResult = CodeRow(kCategoriesResult);
    RowRecord* difference = CodeRow(kDifferenceCode);
    // Any code row not found ends the build with false.
    if (!accountsTotal || !accountsChange || !categoriesTotal || !categoriesResult || !difference)
        return false;

    // A total row shows 100.0 only in the columns where its total has an amount.
    auto wholeShares = [](RowRecord& total, const CStringW& first, const CStringW& second) {
        if (first.HasText()) total.SetCellText(kCellPercent1, kWhole);
        if (second.HasText()) total.SetCellText(kCellPercent2, kWhole);
    };
    accountsStart_ = accountsTotal->CellText(kCellAmount1);
    accountsEnd_ = accountsTotal->CellText(kCellAmount2);
    AmountDecimal change;
    // The change is the end total minus the start total. For example, a start of 1000 and an end
    // of 1200 give 200.
    DecimalDifference(change, ReadAmount(accountsEnd_), ReadAmount(accountsStart_));
    accountsChange_ = owner_->FormatAmount(change);
    wholeShares(*accountsTotal, accountsStart_, accountsEnd_);

    incomeTotal_ = categoriesTotal->CellText(kCellAmount1);
    expensesTotal_ = categoriesTotal->CellText(kCellAmount2);
    priorTotal_ = categoriesTotal->CellText(kCellPrior);
    // The prior total is kept in priorTotal_ and taken off the total row; it is printed on the
    // result row instead.
    categoriesTotal->RemoveColumn(kCellPrior);
    AmountDecimal result;
    // The result is income minus expenses. For example, income 500 and expenses 300 give 200,
    // which matches a change of 200, so nothing is asked.
    DecimalDifference(result, ReadAmount(incomeTotal_), ReadAmount(expensesTotal_));
    categoriesResult_ = owner_->FormatAmount(result);
    wholeShares(*categoriesTotal, incomeTotal_, expensesTotal_);

    // Compared as amounts: "200" and "200.00" are the same result. Without a
    // categorised transaction the categories cannot explain the accounts.
    if (!(change == result) && AnyTransactionHasCategory()) {
        const int answer =
            GetPromptService().AskYesNo(LoadLangString(kResultsDifferText), LoadLangString(kCaptionText));
        // Any answer but Yes cancels the build.
        if (answer != PromptService::kYes) return false;
        // The difference starts from the change, and ApplyAmountOp applies the categories' result
        // to it with the document's decimals and rounding.
        difference_ = accountsChange_;
        difference_.ApplyAmountOp(categoriesResult_, format_.decimals, format_.roundingType, 2);
    }

    // The sign decides the row text: an amount formatted with a leading minus gets the decrease or
    // loss text, any other amount the increase or profit text.
    accountsChange->SetCellText(kCellAmount2, accountsChange_);
    accountsChange->SetCellText(
        kCellText, RowText(IsNegative(accountsChange_) ? R::kRowEstateDecrease : R::kRowEstateIncrease));
    categoriesResult->SetCellText(kCellAmount2, categoriesResult_);
    categoriesResult->SetCellText(kCellText,
                                  RowText(IsNegative(categoriesResult_) ? R::kRowLoss : R::kRowProfit));
    categoriesResult->SetCellText(kCellPrior, priorTotal_);
    // Empty unless the check found a difference and Yes was given.
    difference->SetCellText(kCellAmount2, difference_);
    return true;
}

// True at the first transaction with a category cell; false when there is no transactions table.
bool ReportSemplice::AnyTransactionHasCategory() const {
    const ODTabDati* transactions = owner_->GetTransactions();
    if (!transactions) return false;
    const RigaList& rows = transactions->GetRows();
    for (int i = 0; i < rows.GetCount(); ++i)
        if (rows.RowAt(i)->CellText(kCategoryColumn).HasText()) return true;
    return false;
}

// Only line rows and result rows of the two parts get percentages. Each amount is taken against
// its column's base in bases_, which AddLines fills before its loop. A column with no amount or no
// base gets an empty percentage.
void ReportSemplice::ComputePercentages(int index) {
    const RowShape shape = shapes_[size_t(index)];
    if ((shape.kind != kKindLine && shape.kind != kKindResult) ||
        (shape.part != kPartAccounts && shape.part != kPartCategories))
        return;
    RowRecord& row = *rows_.RowAt(index);
    // bases_ is indexed by part minus one. Its first pair holds the accounts' start and end
    // totals, its second the income and expenses totals.
    const Base* bases = bases_[shape.part - 1];
    AmountDecimal value;
    for (int column : {kCellAmount1, kCellAmount2}) {
        const Base& base = bases[column == kCellAmount1 ? 0 : 1];
        row.GetCellText(column, amount_);
        // Cleared first, so that a column without a percentage is written as an empty cell.
        percentage_.Clear();
        if (amount_.HasText() && base.given)
            FormatPercentage(percentage_, amount_.ToDecimal(value), base.value, kPercentageDecimals,
                             kPercentageLimit);
        row.SetCellText(column == kCellAmount1 ? kCellPercent1 : kCellPercent2, percentage_);
    }
}

// Positions and widths are in tenths of a millimetre. Without the prior column, the amount columns
// move right and the description widens by 100. For example, with account numbers and no prior
// year, des starts at 120 and is 600 wide, and importo1 sits at 1000.
void ReportSemplice::AddFormats() {
    const bool number = options_.options[R::kAccountNumber];
    const bool percentages = options_.options[R::kPercentages];
    const bool prior = options_.ShowsPriorYear();
    const int des = number ? 120 : 0;
    int width = number ? 500 : 620;
    int importo1 = 900, perc1 = 1030, importo2 = 1300, perc2 = 1430;
    if (!prior) {
        width += 100;
        importo1 = 1000;
        perc1 = 1180;
        importo2 = 1500;
        perc2 = 1680;
    }
    const CStringW desWidth = Number(width);
    struct Format {
        const char16_t* name;
        int position;
        const char16_t* width; // null: the description's width
        const char16_t* alignment;
        const char16_t* size;
        bool hidden;
    };
    const Format formats[] = {
        {u"numero", 0, u"150", nullptr, u"9", !number},
        {u"desTitolo", 0, u"150", nullptr, nullptr, false},
        {u"des", des, nullptr, u"wordbreak", nullptr, false},
        {u"importo1", importo1, nullptr, u"right", nullptr, false},
        {u"perc1", perc1, nullptr, u"right", u"9", !percentages},
        {u"importo2", importo2, nullptr, u"right", nullptr, false},
        {u"perc2", perc2, nullptr, u"right", u"9", !percentages},
        {u"prec", 1650, nullptr, u"right", u"10", !prior},
    };
    // Format "0" carries the font, and every other format names it as its base. Its size is 11
    // only when the number, prior and percentage columns all show.
    ReportItem base(ReportItem::kFormat);
    base.Set(ReportItem::kKeyFormatName, u"0");
    base.Set(ReportItem::kKeyFontFace, options_.fontName);
    base.Set(ReportItem::kKeyFontSize, number && prior && percentages ? u"11" : u"12");
    list_->Add(base);
    for (const Format& format : formats) {
        ReportItem item(ReportItem::kFormat);
        item.Set(ReportItem::kKeyFormatName, format.name);
        item.Set(ReportItem::kKeyBaseFormat, u"0");
        // A position of 0 is not written, so such formats carry no position key of their own.
        if (format.position != 0) item.Set(ReportItem::kKeyPosition, Number(format.position));
        item.Set(ReportItem::kKeyWidth, format.width ? CStringW(format.width) : desWidth);
        if (format.alignment) item.Set(ReportItem::kKeyAlignment, format.alignment);
        item.Set(ReportItem::kKeyFontFace, options_.fontName);
        if (format.size) item.Set(ReportItem::kKeyFontSize, format.size);
        // Columns switched off are marked hidden rather than left out of the formats, so every
        // line still names all seven formats.
        if (format.hidden) item.Set(ReportItem::kKeyHidden, u"1");
        list_->Add(item);
    }
}

void ReportSemplice::AddLines() {
    // The bases without their signs: the change is a share of the end total,
    // the result one of the expenses.
    const CStringW* totals[2][2] = {{&accountsStart_, &accountsEnd_}, {&incomeTotal_, &expensesTotal_}};
    for (int part : {0, 1})
        for (int column : {0, 1}) {
            // Bases lose their sign, and given records whether the total had any text. For
            // example, an end total of "-1000" gives a base of 1000.
            const CStringW base = WithoutSign(*totals[part][column]);
            bases_[part][column].given = base.HasText();
            base.ToDecimal(bases_[part][column].value);
        }
    emptyAmount_ = RowText(R::kRowEmptyAmount);
    // One template item per format, holding only its name; TextItem starts every cell from one of
    // these.
    for (size_t i = 0; i < formatItems_.size(); ++i) {
        formatItems_[i] = ReportItem(ReportItem::kText);
        formatItems_[i].Set(ReportItem::kKeyFormatName, kFormatNames[i]);
    }
    // A line's seven cells and its end; headings and totals take a few more.
    list_->Reserve(list_->Count() + 8 * rows_.GetCount() + 64);
    CStringW cell, printed;
    for (int i = 0; i < rows_.GetCount(); ++i) {
        StepProgress();
        // Percentages are computed for every row, including rows of parts that are switched off,
        // before the part test skips them.
        ComputePercentages(i);
        const RowShape shape = shapes_[size_t(i)];
        if ((shape.part == kPartAccounts && !options_.options[R::kAccounts]) ||
            (shape.part == kPartCategories && !options_.options[R::kCategories]))
            continue;
        const RowRecord& row = *rows_.RowAt(i);
        // With amount 0 the cell is printed as it is. With 1 it is printed as an amount that shows
        // the empty-amount text when missing, and with -1 as an amount that stays empty when
        // missing.
        auto add = [&](int format, int column, int amount) {
            row.GetCellText(column, cell);
            list_->Add(TextItem(format, amount == 0 ? cell : PrintedAmount(cell, amount > 0, printed)));
        };
        switch (shape.kind) {
        case kKindLine:
            add(kNumero, kCellNumber, 0);
            add(kDes, kCellText, 0);
            add(kImporto1, kCellAmount1, 1);
            add(kPerc1, kCellPercent1, 0);
            add(kImporto2, kCellAmount2, 1);
            add(kPerc2, kCellPercent2, 0);
            add(kPrec, kCellPrior, -1);
            // An empty item that ends the printed line.
            list_->Add(ReportItem(ReportItem::kText, true));
            break;
        case kKindHeading:
            // Only the categories' heading can start a new page.
            if (options_.options[R::kPageBreak] && shape.part == kPartCategories)
                list_->Add(ReportItem(ReportItem::kPageBreak));
            AddHeadingLine(row);
            break;
        case kKindTotal:
        case kKindResult:
            AddTotalLine(row);
            break;
        case kKindDifference:
            if (difference_.HasText()) AddTotalLine(row);
            break;
        default:
            break;
        }
    }
}

void ReportSemplice::AddHeadingLine(const RowRecord& row) {
    // Each part's header lines replace the previous part's, so the clear item must come before
    // them.
    list_->Add(ReportItem(ReportItem::kClearHeaderLines));
    auto header = [](const char16_t* format, const CStringW& text, const char16_t* size) {
        ReportItem item(ReportItem::kHeaderLine);
        item.Set(ReportItem::kKeyFormatName, format);
        item.Set(ReportItem::kKeyFontStyle, u"bold");
        item.Set(ReportItem::kKeyFontSize, size);
        item.Set(ReportItem::kKeyText, text);
        return item;
    };
    list_->Add(header(u"desTitolo", row.CellText(kCellText), u"16"));
    // Kept so that the blank second line can reuse its format and size.
    ReportItem first = header(u"importo1", row.CellText(kCellAmount1), u"11");
    list_->Add(first);
    list_->Add(header(u"perc1", row.CellText(kCellPercent1), u"11"));
    list_->Add(header(u"importo2", row.CellText(kCellAmount2), u"11"));
    list_->Add(header(u"perc2", row.CellText(kCellPercent2), u"11"));
    list_->Add(header(u"prec", row.CellText(kCellPrior), u"11"));
    list_->Add(ReportItem(ReportItem::kHeaderLine, true));
    // A blank second header line, as high as the headings.
    first.Set(ReportItem::kKeyText, u" ");
    first.lineEnd = true;
    list_->Add(first);
    ReportItem gap(ReportItem::kSectionGap);
    gap.Set(ReportItem::kKeySpaceAbove, u"100");
    list_->Add(gap);
}

void ReportSemplice::AddTotalLine(const RowRecord& row) {
    // Room for the style, size and space a total's items are given.
    constexpr unsigned kStyleRoom = 48;
    // Takes its item by value, so each item is styled on its own copy.
    auto strong = [](ReportItem item) {
        item.Set(ReportItem::kKeyFontStyle, u"underline,bold");
        return item;
    };
    CStringW printed;
    auto amount = [&](int format, int column) {
        return strong(
            TextItem(format, PrintedAmount(row.CellText(column), true, printed), false, kStyleRoom));
    };
    // Size and space are set after the style, within the room TextItem reserved.
    ReportItem title = strong(TextItem(kDesTitolo, row.CellText(kCellText), false, kStyleRoom));
    title.Set(ReportItem::kKeyFontSize, u"12");
    title.Set(ReportItem::kKeySpaceAbove, u"40");
    list_->Add(title);
    list_->Add(amount(kImporto1, kCellAmount1));
    // Percentage cells are printed without the amount style.
    list_->Add(TextItem(kPerc1, row.CellText(kCellPercent1)));
    list_->Add(amount(kImporto2, kCellAmount2));
    list_->Add(TextItem(kPerc2, row.CellText(kCellPercent2)));
    list_->Add(amount(kPrec, kCellPrior));
    list_->Add(ReportItem(ReportItem::kText, true));
}

// Row captions come from the options' rowTexts bag by key.
CStringW ReportSemplice::RowText(int key) const {
    CStringW text;
    options_.rowTexts.GetText(key, text);
    return text;
}

// An empty amount returns the empty-amount text when placeholder is set, and otherwise the empty
// amount itself. Any other amount is copied into out with thousands separators. The reference
// returned may be out, so it must be used before out is passed again.
const CStringW& ReportSemplice::PrintedAmount(const CStringW& amount, bool placeholder, CStringW& out) const {
    if (!amount.HasText()) return placeholder ? emptyAmount_ : amount;
    out.SetText(amount.GetData(), amount.GetLength());
    out.InsertThousandsSeparators();
    return out;
}

ReportItem ReportSemplice::TextItem(int format, const CStringW& text, bool lineEnd, unsigned room) const {
    // An item without a text shares its format's own bag; one with a text
    // gets a copy of it with room for exactly the text, plus what the
    // caller adds later.
    ReportItem item = formatItems_[size_t(format)];
    item.lineEnd = lineEnd;
    if (!text.HasText()) return item;
    // For example, a template bag of 30 units and a 12-character text reserve 30 + 3 + 12 + 1 +
    // room.
    item.attributes.Reserve(item.attributes.GetLength() + kItemHeader + text.GetLength() + 1 + room);
    item.attributes.AppendNewKey(ReportItem::kKeyText, text);
    return item;
}
