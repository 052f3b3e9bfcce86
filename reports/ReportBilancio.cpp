/*
 * Builds a balance sheet and profit-and-loss report as a list of report items from the accounts
 * table of a double-entry document. Build runs the steps in a fixed order: load the account rows,
 * add formats and page headers, analyse each row by BClass (turning signs and summing class
 * totals), derive the profit or loss and the profit-and-loss result per amount column, cross-check
 * them, compute row percentages, then emit the sections. rows_ and analysed_ are indexed alike,
 * and the bags classTotals_, loss_, profit_, balancingBase_, balanceSheetDifference_ and
 * profitAndLossResult_ carry amounts from one step to the next. A mismatch asks a yes/no question,
 * and any answer but yes stops the report before the sections are added.
 */
#include "reports/ReportBilancio.h"

#include "accounting/AccountKeyCounts.h"
#include "accounting/ContDoppia.h"
#include "accounting/TipoContiDoppia.h"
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

#include <memory>
#include <optional>

namespace {

constexpr int kDataPreparationText = 3132;
constexpr int kCaptionText = 3201;
constexpr int kTotalsMismatchText = 9280;
constexpr int kBalanceMismatchText = 9281;
constexpr int kPriorMismatchText = 9282;

// Passed to every FormatPercentage call of the report.
constexpr int kPercentageDecimals = 1;
constexpr int kPercentageLimit = 1000;

using R = ReportBilancioOpzioni;

// Section text keys of the title and the total line, by BClass 1 to 6.
constexpr int kTitleKeys[] = {0,
                              R::kSectionAssets,
                              R::kSectionLiabilities,
                              R::kSectionExpenses,
                              R::kSectionRevenues,
                              R::kSectionOffAssets,
                              R::kSectionOffLiabilities};
constexpr int kTotalKeys[] = {0,
                              R::kSectionTotalAssets,
                              R::kSectionTotalLiabilities,
                              R::kSectionTotalExpenses,
                              R::kSectionTotalRevenue,
                              R::kSectionTotalOffAssets,
                              R::kSectionTotalOffLiabilities};

// The amount columns whose signs turn and that are summed by class.
constexpr int kSummedColumns[] = {ReportBilancio::kBalanceColumn, ReportBilancio::kPeriodEndColumn,
                                  ReportBilancio::kPeriodTotalColumn, ReportBilancio::kPriorColumn};

// Decimal text of a format position, for the position key of a format item.
CStringW Number(int value) {
    CStringW text;
    text.SetInt(value, true);
    return text;
}

CStringW Get(const ContCampo& bag, int key) {
    CStringW text;
    bag.GetText(key, text);
    return text;
}

// Turns the sign of a cell's text in place: "-12.50" becomes "12.50" and "12.50" becomes "-12.50";
// an empty cell stays empty.
void ToggleSign(RowRecord& row, int column) {
    CStringW text = row.CellText(column);
    if (!text.HasText()) return;
    CStringW turned;
    if (text.GetAt(0) == u'-')
        text.TailFrom(turned, 1);
    else
        turned = CStringW(u"-") + text;
    row.SetCellText(column, turned);
}

// 0 for an empty amount, -1 for a leading '-', else 1.
int SignOf(const CStringW& amount) {
    if (!amount.HasText()) return 0;
    return amount.GetAt(0) == u'-' ? -1 : 1;
}

} // namespace

// options_ is built from the owner's document, or from null without an owner. format_ is the
// document's amount format used by AmountText, and it keeps its default when there is no owner or
// document.
ReportBilancio::ReportBilancio(ContDoppia* owner, ReportItemList* list)
    : owner_(owner), list_(list), options_(owner ? owner->GetDocument() : nullptr) {
    if (owner_ && owner_->GetDocument()) format_ = owner_->GetDocument()->GetBaseData().amountFormat;
}

// Without a period every class shows kBalanceColumn. With a period, profit-and-loss classes 3 and
// 4 take the period total, while the other classes take the balance at the period end. For
// example, class 3 with a period gives kPeriodTotalColumn.
int ReportBilancio::BalanceColumn(int bclass) const {
    if (!options_.IsPeriodSelected()) return kBalanceColumn;
    return bclass == 3 || bclass == 4 ? kPeriodTotalColumn : kPeriodEndColumn;
}

// The progress budget is the row count times one plus the number of enabled sections among assets,
// liabilities, expenses and revenue. For example, assets and revenue on with 200 rows gives 3 ×
// 200 = 600 steps.
bool ReportBilancio::Build() {
    if (!owner_ || !list_) return false;
    const ODTabDati* accounts = owner_->GetAccounts();
    int passes = 1;
    for (int option : {R::kAssets, R::kLiabilities, R::kExpenses, R::kRevenue})
        if (options_.options[size_t(option)]) ++passes;
    ProgressScope progress(passes * (accounts ? accounts->GetRowCount() : 0), kDataPreparationText);
    // Without multi-currency the account currency option is forced off, so ShowsAccountCurrency
    // can no longer add currency amounts.
    if (!owner_->GetProperties().multiCurrency) options_.options[R::kAccountCurrency] = false;

    // The order matters: results need the class totals, and percentages need balancingBase_ from
    // the results.
    LoadAccountRows();
    ApplyPageFormat();
    AddFormats();
    if (options_.options[R::kFirstPage]) AddCoverPage();
    AddPageHeader();
    ComputeClassTotals();
    ComputeResults();
    CheckTotalsTable();
    ComputePercentages();
    // Checked only after every question has been asked; on a No the list keeps the formats and
    // headers but no sections.
    if (cancelled_) return false;
    AddSections();
    return true;
}

void ReportBilancio::LoadAccountRows() {
    ODTabDati* accounts = owner_->GetAccounts();
    // Period balances are calculated before the rows are taken, so the period columns hold values.
    if (options_.IsPeriodSelected()) owner_->CalculatePeriodBalances(options_.period, false);
    rows_ = accounts ? accounts->GetRows() : RigaList();
    // One Analysed entry per row, so index i refers to the same account in rows_ and analysed_.
    analysed_.assign(size_t(rows_.GetCount()), Analysed());
}

void ReportBilancio::ApplyPageFormat() {
    ReportIntestazione::ApplyPageFormat(*list_, options_.margins);
}

// Positions shift right when columns are dropped. For example, with the number on and both
// percentages and prior off: saldo = 1210 + 150 + 200 = 1560, saldodiv = 810 + 100 + 100 = 1010,
// perc = 1360 + 200 = 1560, and prec stays 1660.
void ReportBilancio::AddFormats() {
    const bool number = options_.options[R::kAccountNumber];
    const bool percentages = options_.options[R::kPercentages];
    const bool prior = options_.ShowsPriorYear();
    int des = number ? 160 : 0;
    int saldo = number ? 1210 : 1050;
    int saldodiv = number ? 810 : 650;
    int perc = number ? 1360 : 1200;
    int prec = number ? 1660 : 1500;
    if (!percentages) {
        saldo += 150;
        saldodiv += 100;
    }
    if (!prior) {
        saldo += 200;
        perc += 200;
        saldodiv += 100;
    }
    // With all three columns on, a tighter fixed set replaces the values computed above.
    if (number && prior && percentages) {
        des = 160;
        saldo = 1150;
        saldodiv = 750;
        perc = 1300;
        prec = 1600;
    }
    struct Format {
        const char16_t* name;
        const char16_t* base;
        int position;
        const char16_t* width;
        const char16_t* alignment;
        const char16_t* size;
    };
    // Every format except "0" derives from "0", the 12-point base; every format gets the report's
    // font face.
    const Format formats[] = {
        {u"0", nullptr, 0, nullptr, nullptr, u"12"},
        {u"numero", u"0", 0, u"150", nullptr, u"9"},
        {u"desTitolo", u"0", 0, u"150", nullptr, nullptr},
        {u"des", u"0", des, u"750", u"wordbreak", nullptr},
        {u"saldo", u"0", saldo, u"750", u"right", nullptr},
        {u"saldodiv", u"0", saldodiv, u"750", u"right", u"10"},
        {u"perc", u"0", perc, u"750", u"right", u"9"},
        {u"prec", u"0", prec, u"750", u"right", u"10"},
    };
    for (const Format& format : formats) {
        ReportItem item(ReportItem::kFormat);
        item.Set(ReportItem::kKeyFormatName, format.name);
        if (format.base) item.Set(ReportItem::kKeyBaseFormat, format.base);
        // A position of 0 (the description when there are no account numbers) sets no position
        // key.
        if (format.position != 0) item.Set(ReportItem::kKeyPosition, Number(format.position));
        if (format.width) item.Set(ReportItem::kKeyWidth, format.width);
        if (format.alignment) item.Set(ReportItem::kKeyAlignment, format.alignment);
        item.Set(ReportItem::kKeyFontFace, options_.fontName);
        if (format.size) item.Set(ReportItem::kKeyFontSize, format.size);
        Add(item);
    }
}

// The fourth header row text depends on whether a period is selected.
ReportIntestazione::Rows ReportBilancio::HeaderRows() const {
    const bool period = options_.IsPeriodSelected();
    return {options_.texts[R::kHeaderRow1], options_.texts[R::kHeaderRow2], options_.texts[R::kHeaderRow3],
            options_.texts[period ? R::kHeaderRow4Period : R::kHeaderRow4]};
}

void ReportBilancio::AddCoverPage() {
    ReportIntestazione::AddCoverPage(*list_, HeaderRows());
}

void ReportBilancio::AddPageHeader() {
    ReportIntestazione::AddPageHeader(*list_, HeaderRows());
}

void ReportBilancio::ComputeClassTotals() {
    ODTabDati* accounts = owner_->GetAccounts();
    if (!accounts) return;
    // The key counts are built once from all rows and lent to each row's analysis.
    const AccountKeyCounts counts(accounts->GetRows());
    for (int i = 0; i < rows_.GetCount(); ++i) {
        StepProgress();
        RowRecord& row = *rows_.RowAt(i);
        TipoContiDoppia account;
        owner_->AnalyseAccountRow(accounts, i, row, account, &counts);
        Analysed& kept = analysed_[size_t(i)];
        kept.normal = account.isOrdinaryAccount;
        // An account without BClass text counts as class 0.
        kept.bclass = account.bclassText.HasText() ? account.bclassText.ToInt() : 0;
        // Signs turn for ordinary class-2 accounts and for every class-4 or class-6 account,
        // before summing, so the totals of classes 2, 4 and 6 hold turned amounts; the currency
        // balance column is turned but never summed.
        if ((kept.normal && kept.bclass == 2) || kept.bclass == 4 || kept.bclass == 6) {
            for (int column : kSummedColumns)
                ToggleSign(row, column);
            ToggleSign(row, kBalanceCurrencyColumn);
        }
        // Non-ordinary accounts and classes outside 0 to 9 are left out of the totals; class-0
        // accounts add into classTotals_[0].
        if (!kept.normal || kept.bclass < 0 || kept.bclass > 9) continue;
        for (int column : kSummedColumns)
            AddAmount(classTotals_[size_t(kept.bclass)], column, row.CellText(column));
    }
}

// All balance-sheet results come first, because each profit-and-loss result is compared with
// balanceSheetDifference_ of the same column.
void ReportBilancio::ComputeResults() {
    const int columns[] = {kBalanceColumn, kPriorColumn, kPeriodEndColumn, kPeriodTotalColumn};
    for (int column : columns)
        ComputeBalanceSheetResult(column);
    for (int column : columns)
        ComputeProfitAndLossResult(column);
}

// The difference is assets minus liabilities. Example: assets 1000 and liabilities 1200 give −200.
// With kLossInLiabilities off, loss_ gets 200, the base is 1200 and the percentage is 200 against
// 1200. With the option on, profit_ gets −200 and the base is 1000. The base later prints as the
// total of both sides, and a percentage is made only for the column the report shows.
void ReportBilancio::ComputeBalanceSheetResult(int column) {
    const CStringW assets = Get(classTotals_[1], column);
    const CStringW liabilities = Get(classTotals_[2], column);
    AmountDecimal difference;
    DecimalDifference(difference, ReadAmount(assets), ReadAmount(liabilities));
    const CStringW d = AmountText(difference);
    balanceSheetDifference_.SetText(column, d);
    const bool period = options_.IsPeriodSelected();
    const bool withPercentage =
        (column == kBalanceColumn && !period) || (column == kPeriodEndColumn && period);
    CStringW percentage;
    if (difference.Sign() < 0 && !options_.options[R::kLossInLiabilities]) {
        AmountDecimal lost;
        difference.Negated(lost);
        const CStringW loss = AmountText(lost);
        loss_.SetText(column, loss);
        balancingBase_.SetText(column, liabilities);
        if (withPercentage) {
            FormatPercentage(percentage, loss, liabilities, kPercentageDecimals, kPercentageLimit);
            loss_.SetText(kPercentageColumn, percentage);
        }
        return;
    }
    profit_.SetText(column, d);
    balancingBase_.SetText(column, assets);
    if (withPercentage) {
        FormatPercentage(percentage, d, assets, kPercentageDecimals, kPercentageLimit);
        profit_.SetText(kPercentageColumn, percentage);
    }
}

// The result is revenues (class 4) minus expenses (class 3), with its percentage against revenues.
// A mismatch with the balance-sheet difference asks only for the balance column, and for the prior
// column when the prior year is shown; the period columns never ask.
void ReportBilancio::ComputeProfitAndLossResult(int column) {
    const CStringW revenues = Get(classTotals_[4], column);
    AmountDecimal result;
    DecimalDifference(result, ReadAmount(revenues), ReadAmount(Get(classTotals_[3], column)));
    const CStringW p = AmountText(result);
    profitAndLossResult_.SetText(column, p);
    const bool period = options_.IsPeriodSelected();
    if ((column == kBalanceColumn && !period) || (column == kPeriodTotalColumn && period)) {
        CStringW percentage;
        FormatPercentage(percentage, p, revenues, kPercentageDecimals, kPercentageLimit);
        profitAndLossResult_.SetText(kPercentageColumn, percentage);
    }
    // Compared as amounts: "100" and "100.00" are the same result.
    if (ReadAmount(Get(balanceSheetDifference_, column)) == result) return;
    if (column == kBalanceColumn)
        Ask(kBalanceMismatchText);
    else if (column == kPriorColumn && options_.ShowsPriorYear())
        Ask(kPriorMismatchText);
}

void ReportBilancio::CheckTotalsTable() {
    // The result row is found by its key: the engine posts by it, and a
    // moved row must not be mistaken for it.
    const ODTabDati* totals = owner_->GetTotals();
    if (!totals) return;
    const RigaList& rows = totals->GetRows();
    // Only the first row of group "01" is checked; without such a row nothing is compared.
    for (int i = 0; i < rows.GetCount(); ++i) {
        const RowRecord& row = *rows.RowAt(i);
        if (row.CellText(kTotalsGroupColumn) != CStringW(u"01")) continue;
        if (!(ReadAmount(row.CellText(kBalanceColumn)) ==
              ReadAmount(Get(balanceSheetDifference_, kBalanceColumn))))
            Ask(kTotalsMismatchText);
        return;
    }
}

// Each ordinary account's share of its base goes into the row's percentage column. Classes 1 and 2
// use the balancing base of their column, and other classes use their own class total.
void ReportBilancio::ComputePercentages() {
    for (int i = 0; i < rows_.GetCount(); ++i) {
        StepProgress();
        const Analysed& kept = analysed_[size_t(i)];
        if (!kept.normal || kept.bclass < 0 || kept.bclass > 9) continue;
        RowRecord& row = *rows_.RowAt(i);
        const int column = BalanceColumn(kept.bclass);
        const CStringW base = kept.bclass == 1 || kept.bclass == 2
                                  ? Get(balancingBase_, column)
                                  : Get(classTotals_[size_t(kept.bclass)], column);
        CStringW percentage;
        FormatPercentage(percentage, row.CellText(column), base, kPercentageDecimals, kPercentageLimit);
        row.SetCellText(kPercentageColumn, percentage);
    }
}

// With twoPerPage, assets run on into liabilities without a break only when liabilities is printed
// too; the same holds for expenses with revenue, and for off-balance assets with off-balance
// liabilities.
void ReportBilancio::AddSections() {
    const auto& on = options_.options;
    const bool twoPerPage = on[R::kTwoClassesPerPage];
    const ReportItem pageBreak(ReportItem::kPageBreak);
    if (on[R::kAssets]) {
        AddSectionTitle(1);
        AddAccountLines(1);
        AddBalanceSheetResultLine(1);
        AddSectionTotalLine(1);
        if (!(on[R::kLiabilities] && twoPerPage)) Add(pageBreak);
    }
    if (on[R::kLiabilities]) {
        AddSectionTitle(2);
        AddAccountLines(2);
        AddBalanceSheetResultLine(2);
        AddSectionTotalLine(2);
        Add(pageBreak);
    }
    if (on[R::kExpenses]) {
        AddSectionTitle(3);
        AddAccountLines(3);
        AddSectionTotalLine(3);
        if (!(on[R::kRevenue] && twoPerPage)) Add(pageBreak);
    }
    if (on[R::kRevenue]) {
        AddSectionTitle(4);
        AddAccountLines(4);
        AddSectionTotalLine(4);
        AddProfitAndLossResult();
        Add(pageBreak);
    }
    if (on[R::kOffBalanceAssets]) {
        AddSectionTitle(5);
        AddAccountLines(5);
        AddSectionTotalLine(5);
        if (!(on[R::kOffBalanceLiab] && twoPerPage)) Add(pageBreak);
    }
    if (on[R::kOffBalanceLiab]) {
        AddSectionTitle(6);
        AddAccountLines(6);
        AddSectionTotalLine(6);
        Add(pageBreak);
    }
}

void ReportBilancio::AddSectionTitle(int bclass) {
    const bool period = options_.IsPeriodSelected();
    const bool profitAndLoss = bclass == 3 || bclass == 4;
    // Clearing first makes each section's headings replace those of the previous section.
    Add(ReportItem(ReportItem::kClearHeaderLines));
    auto header = [](const char16_t* format, const CStringW& text) {
        ReportItem item(ReportItem::kHeaderLine);
        item.Set(ReportItem::kKeyFormatName, format);
        item.Set(ReportItem::kKeyFontStyle, u"bold");
        item.Set(ReportItem::kKeyText, text);
        return item;
    };
    ReportItem title = header(u"desTitolo", SectionText(kTitleKeys[bclass]));
    title.Set(ReportItem::kKeyFontSize, u"16");
    Add(title);
    // The balance heading text depends on profit-and-loss versus balance sheet and on whether a
    // period is selected.
    const int current = profitAndLoss ? (period ? R::kProfitPeriod : R::kProfitCurrent)
                                      : (period ? R::kBalancePeriod : R::kBalanceCurrent);
    ReportItem balance = header(u"saldo", options_.texts[size_t(current)]);
    Add(balance);
    if (options_.options[R::kPercentages]) Add(header(u"perc", CStringW(u"%")));
    if (options_.ShowsPriorYear())
        Add(header(u"prec", options_.texts[profitAndLoss ? R::kProfitPrior : R::kBalancePrior]));
    // Ends the first header line.
    Add(ReportItem(ReportItem::kHeaderLine, true));
    // A blank second header line, as high as the headings.
    balance.Set(ReportItem::kKeyText, u" ");
    balance.lineEnd = true;
    Add(balance);
    ReportItem gap(ReportItem::kSectionGap);
    gap.Set(ReportItem::kKeySpaceAbove, u"100");
    Add(gap);
}

// Rows match by BClass alone. A row prints when its shown balance has text, when the zero-balance
// option is on, when the prior year is shown and has a balance, or when the transactions option is
// on and debit or credit has text.
void ReportBilancio::AddAccountLines(int bclass) {
    const int column = BalanceColumn(bclass);
    const bool prior = options_.ShowsPriorYear();
    const bool currencies = options_.ShowsAccountCurrency();
    const CStringW& basicCurrency = owner_->GetProperties().baseCurrency;
    for (int i = 0; i < rows_.GetCount(); ++i) {
        StepProgress();
        if (analysed_[size_t(i)].bclass != bclass) continue;
        const RowRecord& row = *rows_.RowAt(i);
        const CStringW balance = row.CellText(column);
        const CStringW priorBalance = row.CellText(kPriorColumn);
        const bool printed =
            balance.HasText() || options_.options[R::kZeroBalance] || (prior && priorBalance.HasText()) ||
            (options_.options[R::kWithTransactions] &&
             (row.CellText(kDebitColumn).HasText() || row.CellText(kCreditColumn).HasText()));
        if (!printed) continue;
        const CStringW currency = row.CellText(kCurrencyColumn);
        const CStringW inCurrency = row.CellText(kBalanceCurrencyColumn);
        // A currency amount shows only with the option on, a currency other than the base
        // currency, and a currency balance present; the description item then ends its line.
        const bool showCurrency = currencies && currency != basicCurrency && inCurrency.HasText();
        if (options_.options[R::kAccountNumber]) Add(TextItem(u"numero", row.CellText(kAccountColumn)));
        Add(TextItem(u"des", row.CellText(kDescriptionColumn), showCurrency));
        if (showCurrency)
            Add(TextItem(u"saldodiv", currency + CStringW(u" ") + PrintedAmount(inCurrency, false)));
        // An empty balance prints the empty-amount section text, while an empty prior balance
        // prints nothing.
        Add(TextItem(u"saldo", PrintedAmount(balance, true)));
        const CStringW percentage = row.CellText(kPercentageColumn);
        if (options_.options[R::kPercentages] && percentage.HasText())
            Add(TextItem(u"perc", PrintedPercentage(percentage)));
        if (prior) Add(TextItem(u"prec", PrintedAmount(priorBalance, false)));
        Add(ReportItem(ReportItem::kText, true));
    }
}

// Side 1 (assets) shows the loss and side 2 shows the profit, and the line is skipped when neither
// amount has text. On side 2 a negative amount, possible only with kLossInLiabilities, takes the
// loss title. If the signs of the current and prior amounts differ, for example −200 against 150,
// it takes the combined title.
void ReportBilancio::AddBalanceSheetResultLine(int side) {
    const int column = BalanceColumn(side);
    const ContCampo& source = side == 1 ? loss_ : profit_;
    const bool prior = options_.ShowsPriorYear();
    const CStringW amount = Get(source, column);
    const CStringW priorAmount = Get(source, kPriorColumn);
    if (!amount.HasText() && !(prior && priorAmount.HasText())) return;
    CStringW title;
    if (side == 1) {
        title = SectionText(R::kSectionLoss);
    } else {
        title = SectionText(SignOf(amount) < 0 ? R::kSectionLoss : R::kSectionProfit);
        if (options_.options[R::kLossInLiabilities] && prior && SignOf(amount) != SignOf(priorAmount))
            title = SectionText(R::kSectionProfitAndLoss);
    }
    title += PeriodSuffix();
    const char16_t* space = options_.options[R::kTwoClassesPerPage] ? u"35" : u"55";
    ReportItem head = TextItem(u"desTitolo", title);
    head.Set(ReportItem::kKeyFontStyle, u"bold");
    head.Set(ReportItem::kKeySpaceAbove, space);
    Add(head);
    ReportItem value = TextItem(u"saldo", PrintedAmount(amount, true));
    value.Set(ReportItem::kKeyFontStyle, u"bold");
    Add(value);
    const CStringW percentage = Get(source, kPercentageColumn);
    if (options_.options[R::kPercentages] && percentage.HasText())
        Add(TextItem(u"perc", PrintedPercentage(percentage)));
    // The prior item always ends the line, and it stays empty without the prior year.
    ReportItem last = TextItem(u"prec", CStringW(), true);
    if (prior) {
        last.Set(ReportItem::kKeyText, PrintedAmount(priorAmount, true));
        last.Set(ReportItem::kKeyFontStyle, u"bold");
    }
    Add(last);
}

void ReportBilancio::AddSectionTotalLine(int bclass) {
    const int column = BalanceColumn(bclass);
    // Classes 1 and 2 print the balancing base, so both balance-sheet sides show the same total.
    const ContCampo& source = bclass == 1 || bclass == 2 ? balancingBase_ : classTotals_[size_t(bclass)];
    const bool prior = options_.ShowsPriorYear();
    auto styled = [](ReportItem item) {
        item.Set(ReportItem::kKeyFontStyle, u"underline,bold");
        item.Set(ReportItem::kKeyFontSize, u"12");
        return item;
    };
    ReportItem head = styled(TextItem(u"desTitolo", SectionText(kTotalKeys[bclass])));
    head.Set(ReportItem::kKeySpaceAbove, options_.options[R::kTwoClassesPerPage] ? u"35" : u"55");
    Add(head);
    Add(styled(TextItem(u"saldo", PrintedAmount(Get(source, column), true))));
    if (prior)
        Add(styled(TextItem(u"prec", PrintedAmount(Get(source, kPriorColumn), true), true)));
    else
        Add(TextItem(u"prec", CStringW(), true));
}

// Without twoPerPage, the expenses total line is repeated above the result. The title is profit
// when neither sign is negative, combined when one sign is negative and the other positive (500
// against −100), and loss otherwise. An empty amount has sign 0.
void ReportBilancio::AddProfitAndLossResult() {
    const int column = options_.IsPeriodSelected() ? kPeriodTotalColumn : kBalanceColumn;
    const bool prior = options_.ShowsPriorYear();
    const CStringW amount = Get(profitAndLossResult_, column);
    const CStringW priorAmount = Get(profitAndLossResult_, kPriorColumn);
    if (!amount.HasText() && !(prior && priorAmount.HasText())) return;
    const bool twoPerPage = options_.options[R::kTwoClassesPerPage];
    if (!twoPerPage) AddSectionTotalLine(3);
    const int signs[] = {SignOf(amount), prior ? SignOf(priorAmount) : 0};
    const bool negative = signs[0] < 0 || signs[1] < 0;
    const bool positive = signs[0] > 0 || signs[1] > 0;
    CStringW title =
        SectionText(!negative ? R::kSectionProfit : (positive ? R::kSectionProfitAndLoss : R::kSectionLoss));
    title += PeriodSuffix();
    ReportItem head = TextItem(u"desTitolo", title);
    head.Set(ReportItem::kKeyFontStyle, u"bold,underline");
    head.Set(ReportItem::kKeySpaceAbove, twoPerPage ? u"35" : u"55");
    Add(head);
    ReportItem value = TextItem(u"saldo", PrintedAmount(amount, true));
    value.Set(ReportItem::kKeyFontStyle, u"bold");
    Add(value);
    const CStringW percentage = Get(profitAndLossResult_, kPercentageColumn);
    if (options_.options[R::kPercentages] && percentage.HasText())
        Add(TextItem(u"perc", PrintedPercentage(percentage)));
    if (prior) {
        ReportItem previous = TextItem(u"prec", PrintedAmount(priorAmount, true));
        previous.Set(ReportItem::kKeyFontStyle, u"bold");
        Add(previous);
    }
    Add(ReportItem(ReportItem::kText, true));
}

// Any answer but yes cancels. The questions that follow are still asked, because cancelled_ is
// only read at the end of Build.
void ReportBilancio::Ask(int textId) {
    const int answer = GetPromptService().AskYesNo(LoadLangString(textId), LoadLangString(kCaptionText));
    if (answer != PromptService::kYes) cancelled_ = true;
}

CStringW ReportBilancio::SectionText(int key) const {
    return Get(options_.sectionTexts, key);
}

// An empty amount gives the empty-amount section text when placeholder is set, and an empty text
// otherwise. An amount with text gets thousands separators.
CStringW ReportBilancio::PrintedAmount(const CStringW& amount, bool placeholder) const {
    if (!amount.HasText()) return placeholder ? SectionText(R::kSectionEmptyAmount) : CStringW();
    CStringW text(amount);
    text.InsertThousandsSeparators();
    return text;
}

// Applies the locale's decimal point, then appends '%'.
CStringW ReportBilancio::PrintedPercentage(const CStringW& percentage) {
    CStringW text(percentage);
    text.ApplyLocaleDecimalPoint();
    text += u'%';
    return text;
}

// " [period text]" with a period, empty without one.
CStringW ReportBilancio::PeriodSuffix() const {
    if (!options_.IsPeriodSelected()) return CStringW();
    return CStringW(u" [") + options_.period.GetPeriodText() + CStringW(u"]");
}

// Rounds to text in the document's amount format.
CStringW ReportBilancio::AmountText(const AmountDecimal& value) const {
    CStringW text;
    RoundDecimalToText(value, text, format_, false);
    return text;
}

AmountDecimal ReportBilancio::ReadAmount(const CStringW& text) {
    AmountDecimal value;
    value.SetText(text);
    // What does not read as an amount counts as nothing.
    if (value.IsSpecial()) value = AmountDecimal();
    return value;
}

// Keeps a running sum under key in bag; text that does not read as an amount, stored or added,
// adds nothing.
void ReportBilancio::AddAmount(ContCampo& bag, int key, const CStringW& amount) const {
    AmountDecimal sum;
    DecimalSum(sum, ReadAmount(Get(bag, key)), ReadAmount(amount));
    bag.SetText(key, AmountText(sum));
}

void ReportBilancio::Add(const ReportItem& item) {
    list_->Add(item);
}

ReportItem ReportBilancio::TextItem(const char16_t* format, const CStringW& text, bool lineEnd) const {
    ReportItem item(ReportItem::kText, lineEnd);
    item.Set(ReportItem::kKeyFormatName, format);
    // An empty text sets no text key on the item.
    if (text.HasText()) item.Set(ReportItem::kKeyText, text);
    return item;
}
