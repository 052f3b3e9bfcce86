/*
 * Drives the accounting whole-file export. The constructor records which accounting tables exist.
 * Export copies the export period into the VAT, balance and journal options, adds the
 * transactions' computed group columns, and builds the journal and VAT report. It then passes the
 * chosen tables, plus period copies of Accounts and Categories, to WriteOutputFile, with parts
 * that stream the VAT report per period and every account card while the file is written. Each
 * step that changes the document first saves what it touches and puts it back through a ScopeExit,
 * so the restore also runs on early returns.
 */
#include "export/CB_ArchiviaTo.h"

#include "accounting/AccountingProperties.h"
#include "accounting/ContBase.h"
#include "accounting/SchedaConto_Parametri.h"
#include "accounting/VatReportLauncher.h"
#include "core/DateUtils.h"
#include "core/LangString.h"
#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/FileInfo.h"
#include "document/FileInfoBuilder.h"
#include "document/ODTabDati.h"
#include "document/OptionRecordEditor.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/TipoVisteList.h"
#include "document/ViewNotification.h"
#include "export/CB_ArchiviaTo_parametri.h"
#include "export/ConvertTabellaToHtml.h"

#include <algorithm>
#include <string>

namespace {

// Accounts and Categories hold their period values in these five consecutive columns; each
// period's balance calculation refills them, so they are saved first and restored afterwards.
constexpr int kPeriodBeginColumn = 1030;
constexpr int kPeriodColumnCount = 5;
// The transactions' computed group column, removed from every row when Export ends.
constexpr int kProbableGroupColumn = 1200;
// Attribute set to "1" on the second and third period columns of each copied period.
constexpr int kHiddenInSpreadsheet = 200;

// Runs its action when the scope ends, however it ends.
template <class Fn> class ScopeExit {
public:
    explicit ScopeExit(Fn fn) : fn_(std::move(fn)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    // The action runs in a destructor, so it must not throw.
    ~ScopeExit() { fn_(); }

private:
    Fn fn_;
};

// Only an 8-character text whose year, month and day form a valid date passes; any other length is
// rejected before it is split.
bool IsDate(const CStringW& date) {
    return date.GetLength() == 8 && IsValidDate(GetDateYear(date), GetDateMonth(date), GetDateDay(date));
}

// The period columns of Accounts or Categories as they were before the
// period part: the cells, the headers and the period the table keeps.
class PeriodColumnsState {
public:
    // A null table saves nothing and makes Restore do nothing.
    explicit PeriodColumnsState(ODTabDati* table) : table_(table) {
        if (!table_) return;
        views_ = table_->GetViews();
        properties_ = table_->GetProperties();
        const RigaList& rows = table_->GetRows();
        // One slot per row and period column, row by row: row r, column i sits at r*5+i, so row
        // 2's third column is slot 12.
        cells_.resize(size_t(rows.GetCount()) * kPeriodColumnCount);
        for (int row = 0; row < rows.GetCount(); ++row)
            for (int i = 0; i < kPeriodColumnCount; ++i) {
                Cell& cell = cells_[size_t(row) * kPeriodColumnCount + size_t(i)];
                // present records whether the row had the cell at all; Restore removes a cell that
                // was absent or empty instead of writing empty text into it.
                cell.present = rows.GetCellText(row, kPeriodBeginColumn + i, cell.text);
            }
    }
    void Restore() {
        if (!table_) return;
        table_->SetViews(views_);
        table_->SetProperties(properties_);
        RigaList& rows = table_->GetRows();
        // Only rows that existed when the state was saved are restored; if rows were removed
        // since, the extra saved slots are ignored.
        const int count = std::min(rows.GetCount(), int(cells_.size() / kPeriodColumnCount));
        for (int row = 0; row < count; ++row)
            for (int i = 0; i < kPeriodColumnCount; ++i) {
                const Cell& cell = cells_[size_t(row) * kPeriodColumnCount + size_t(i)];
                if (cell.present && cell.text.HasText())
                    rows.SetCellText(row, kPeriodBeginColumn + i, cell.text);
                else
                    rows.RemoveCell(row, kPeriodBeginColumn + i);
            }
    }

private:
    struct Cell {
        bool present = false;
        CStringW text;
    };
    ODTabDati* table_;
    TipoVisteList views_;
    ContCampo properties_;
    std::vector<Cell> cells_;
};

// The copy's new columns of period d from the source's period columns,
// then the source rows' period values into them.
void AppendPeriodColumns(int d, const ODTabDati& source, ODTabDati& copy) {
    // Period d's columns are numbered d*10 + kFirstPeriodColumn + i, so period 1 takes 15000 to
    // 15004 and period 2 takes 15010 to 15014, leaving five unused numbers between groups.
    ColonnaList added;
    for (int i = 0; i < kPeriodColumnCount; ++i) {
        ColumnRecord column;
        // A period column the source lacks is skipped, so a period can add fewer than five
        // columns.
        if (!source.GetBaseColumns().GetColumn(kPeriodBeginColumn + i, column)) continue;
        column.Number = d * 10 + CB_ArchiviaTo::kFirstPeriodColumn + i;
        column.Visible = true;
        if (i == 1 || i == 2) column.SetAttribute(kHiddenInSpreadsheet, CStringW(u"1"));
        added.InsertColumn(column, -1);
    }
    // The columns go into every view of the copy; the source's views are not touched.
    copy.GetViews().AppendColumnsToAll(added);
    const RigaList& from = source.GetRows();
    RigaList& to = copy.GetRows();
    // Rows are paired by index, and only as far as both tables reach.
    const int rows = std::min(from.GetCount(), to.GetCount());
    CStringW text;
    for (int row = 0; row < rows; ++row)
        for (int i = 0; i < kPeriodColumnCount; ++i) {
            text.Clear();
            // An absent or empty value leaves the copy's cell unset.
            if (from.GetCellText(row, kPeriodBeginColumn + i, text) && text.HasText())
                to.SetCellText(row, d * 10 + CB_ArchiviaTo::kFirstPeriodColumn + i, text);
        }
}

} // namespace

// Each has* flag records whether the document has that accounting table; without a document they
// keep their defaults.
CB_ArchiviaTo::CB_ArchiviaTo(OrvCartella* document, int type) : ArchiviaTo(document, type) {
    keyPrefix_ = CStringW(u"Archivia");
    static const int kTitles[] = {3215, 3216, 3214};
    title_ = LoadLangString(kTitles[(type >= 1 && type <= 3) ? type - 1 : 0]);
    auto options = std::make_unique<CB_ArchiviaTo_parametri>(type);
    // logic_ stays null when the document's action is not accounting logic, and Export then fails
    // at once.
    logic_ = document ? dynamic_cast<ContBase*>(document->GetAction()) : nullptr;
    if (document) {
        options->hasVatCodes = document->GetTable(ContBase::kVatCodesId) != nullptr;
        options->hasAccounts = document->GetTable(ContBase::kAccountsId) != nullptr;
        options->hasCategories = document->GetTable(ContBase::kCategoriesId) != nullptr;
        options->hasExchangeRates = document->GetTable(ContBase::kExchangeRatesId) != nullptr;
        options->hasTotals = document->GetTable(ContBase::kTotalsId) != nullptr;
    }
    options_ = std::move(options);
}

CB_ArchiviaTo::~CB_ArchiviaTo() = default;

CB_ArchiviaTo_parametri& CB_ArchiviaTo::GetAccountingOptions() {
    // The constructor stores a CB_ArchiviaTo_parametri in options_, and this cast relies on that.
    return static_cast<CB_ArchiviaTo_parametri&>(*options_);
}

void CB_ArchiviaTo::ReadCommandParameters(const NamedValues& parameters) {
    if (!options_) return;
    options_->ReadCommandParameters(parameters);
    // A command export never opens the file it wrote.
    options_->displayFile = false;
}

// Types 2 and 3 get their own first page, any other type the default one. For example, type 1 with
// VAT gives 4040, 5035, 5010, 4041, 5001.
std::vector<int> CB_ArchiviaTo::AccountingSheetPages(int type, bool hasVat) {
    std::vector<int> pages;
    pages.push_back(type == 2 ? 4042 : type == 3 ? 4043 : 4040);
    pages.push_back(5035);
    pages.push_back(5010);
    if (type == 1) pages.push_back(4041);
    if (hasVat) pages.push_back(5001);
    return pages;
}

bool CB_ArchiviaTo::AskOptions() {
    // The VAT page is added only when the accounting logic exists and its properties report VAT.
    return RunOptionSheet(AccountingSheetPages(options_->type, logic_ && logic_->GetProperties().hasVat),
                          true);
}

bool CB_ArchiviaTo::EditOptionsInSheet(const PromptService::ExportSheet& sheet) {
    auto& stored = GetAccountingOptions();
    const bool confirmed = OptionRecordEditor::Edit(stored, [&](CB_ArchiviaTo_parametri& working) {
        // The period page starts from the transactions' dates.
        if (logic_ && logic_->GetTransactions())
            working.period.InitFromTable(logic_->GetProperties(), logic_->GetTransactions());
        return GetPromptService().EditExportOptions(sheet, working);
    });
    // Once the sheet is accepted, the VAT options take the export period, so the VAT report covers
    // the period chosen on the sheet.
    if (confirmed) stored.vatOptions.period.CopyPeriodFrom(stored.period);
    return confirmed;
}

bool CB_ArchiviaTo::ShouldExportUnit(const OrvDataUnit* unit) const {
    if (!unit) return false;
    const auto& options = static_cast<const CB_ArchiviaTo_parametri&>(*options_);
    // The journal this export built and the VAT report are forced in when their include option is
    // set, even where the base rule would leave them out. Each accounting table then also needs
    // its own include flag, and units with other ids follow the base rule alone.
    bool write = ArchiviaTo::ShouldExportUnit(unit);
    if (unit == journal_ && options.includeJournal) write = true;
    if (unit->GetUnitId() == ContBase::kVatReportId && options.includeVatReport) write = true;
    switch (unit->GetUnitId()) {
    case ContBase::kAccountsId:
        return write && options.includeAccounts;
    case ContBase::kCategoriesId:
        return write && options.includeCategories;
    case ContBase::kTransactionsId:
        return write && options.includeTransactions;
    case ContBase::kTotalsId:
        return write && options.includeTotals;
    case ContBase::kVatCodesId:
        // The VAT codes table follows the VAT report option, not a flag of its own.
        return write && options.includeVatReport;
    case ContBase::kExchangeRatesId:
        return write && options.includeExchangeRates;
    default:
        return write;
    }
}

bool CB_ArchiviaTo::ResolveExportPeriod(DatiSelezionaPeriodo& out, bool wholeYears) const {
    const auto& options = static_cast<const CB_ArchiviaTo_parametri&>(*options_);
    out = options.period;
    // Without an export period the range comes from the transactions' dates, and the accounting's
    // opening and closing dates win where they are set. For example, an opening date with no
    // closing date gives the opening date to the last usable transaction date.
    if (!out.periodOn) {
        if (!logic_) return false;
        const AccountingProperties& properties = logic_->GetProperties();
        out.InitFromTable(properties, logic_->GetTransactions());
        out.periodOn = true;
        out.begin = properties.openingDate.HasText() ? properties.openingDate : out.usableFirstDate;
        out.end = properties.closingDate.HasText() ? properties.closingDate : out.usableLastDate;
        // When only one end is found, the range is that single day.
        if (!out.begin.HasText()) out.begin = out.end;
        if (!out.end.HasText()) out.end = out.begin;
    }
    // An end before the begin, or either end not a valid 8-character date, means no usable range.
    if (!IsDate(out.begin) || !IsDate(out.end) || out.end < out.begin) return false;
    // For example, a range from mid-March of one year to February of the next becomes January 1 of
    // the first year to December 31 of the second.
    if (wholeYears) {
        out.begin = MakeDate(GetDateYear(out.begin), 1, 1);
        out.end = MakeDate(GetDateYear(out.end), 12, 31);
    }
    return true;
}

void CB_ArchiviaTo::BuildAccountsPeriods(std::vector<ODTabDati*>& tables) {
    auto& options = GetAccountingOptions();
    const int kind = options.UsedAccountsPeriodKind();
    const int maxPeriods = options.UsedMaxPeriods();
    ODTabDati* sources[] = {logic_->GetAccounts(), logic_->GetCategories()};
    // Nothing is built when both Accounts and Categories are missing, when the kind is 0 or when
    // fewer than one period is allowed.
    if ((!sources[0] && !sources[1]) || kind == 0 || maxPeriods < 1) return;
    DatiSelezionaPeriodo range;
    if (!ResolveExportPeriod(range, options.wholeYears)) return;
    // The real tables get their period columns back (values, headers, the
    // period they show) before they are written, on every path.
    PeriodColumnsState accountsState(sources[0]);
    // Both states are taken before any period is calculated, because each calculation below
    // overwrites the real tables' period columns.
    PeriodColumnsState categoriesState(sources[1]);
    // Declared after the two states, so it is destroyed first and restores them while they still
    // exist.
    ScopeExit restore([&] {
        accountsState.Restore();
        categoriesState.Restore();
    });

    static const int kNames[] = {kAccountsPeriodsName, kCategoriesPeriodsName};
    std::vector<std::pair<ODTabDati*, ODTabDati*>> pairs;
    for (int i = 0; i < 2; ++i) {
        if (!sources[i]) continue;
        // Each copy starts as a full copy of its source and gets its own names. periodTables_ owns
        // it, while pairs and tables hold only raw pointers.
        auto copy = std::make_unique<ODTabDati>(*sources[i]);
        copy->SetNamesFromString(kNames[i]);
        // Only the period view goes out, widened by the period columns.
        ColonnaList periodView;
        copy->GetViews().GetView(periodView, kPeriodView);
        TipoVisteList reduced;
        reduced.SetView(periodView);
        // The copy keeps only the period view, so the columns added and removed later change only
        // that view.
        copy->SetViews(reduced);
        pairs.emplace_back(sources[i], copy.get());
        periodTables_.push_back(std::move(copy));
    }

    DatiSelezionaPeriodo period;
    period.periodOn = true;
    period.frequency = kind;
    CStringW cursor = range.begin;
    // One step per period from the range's begin, at most maxPeriods steps. A negative kind makes
    // every period a single day; otherwise PeriodStartDate and PeriodEndDate give the period of
    // that kind around the cursor.
    for (int d = 1; d <= maxPeriods; ++d) {
        period.periodText = Utf8ToText(std::to_string(d));
        if (kind < 0) {
            period.begin = period.end = cursor;
        } else {
            period.begin = PeriodStartDate(cursor, kind);
            period.end = PeriodEndDate(cursor, kind);
        }
        // Recalculates the real tables' period columns for this period; AppendPeriodColumns then
        // copies them into period d's group in each copy.
        logic_->CalculatePeriodBalances(period, false);
        for (auto& [source, copy] : pairs)
            AppendPeriodColumns(d, *source, *copy);
        // Stops once a period reaches the range's end, so a range ending inside a period still
        // gets that period. For example, monthly from January 1 to March 10 gives three periods.
        if (!(range.end > period.end)) break;
        // Daily periods advance one day; the others start again at the month after the period's
        // end.
        cursor = kind < 0 ? AddDays(period.end, 1) : NextMonthStartDate(period.end);
    }
    for (auto& [source, copy] : pairs) {
        (void)source;
        for (int i = 0; i < kPeriodColumnCount; ++i)
            copy->GetViews().RemoveColumnFromAll(kPeriodBeginColumn + i);
        copy->GetViews().SetCurrentView(kPeriodView);
        tables.push_back(copy);
    }
}

bool CB_ArchiviaTo::WriteVatReportPeriods(ConvertTabellaTo& writer, ExportText& out) {
    ODTabDati* report = logic_->GetVatReport();
    auto& options = GetAccountingOptions();
    const int kind = options.UsedVatPeriodKind();
    const int maxPeriods = options.UsedMaxPeriods();
    DatiSelezionaPeriodo range;
    // No report, a VAT kind of 0, fewer than one period or no usable range skips this part without
    // failing the export.
    if (!report || kind == 0 || maxPeriods < 1 || !ResolveExportPeriod(range, options.wholeYears))
        return true;
    const bool xml = options.type == 2;
    // The report goes back to what it held before this part, whatever happens.
    // Its views too, whose headings name the period built.
    const ContCampo savedProperties = report->GetProperties();
    const TipoVisteList savedViews = report->GetViews();
    const RigaList savedRows = report->GetRows();
    // Besides the saved properties, views and rows, the restore clears repeated-table mode. It
    // marks the key index dirty because the rows were replaced wholesale, and tells the report's
    // views that the whole table changed.
    ScopeExit restore([&] {
        writer.SetRepeatedTable(false);
        report->SetProperties(savedProperties);
        report->SetViews(savedViews);
        report->GetRows() = savedRows;
        report->MarkKeyIndexDirty();
        report->NotifyViews(kNotifyWholeTable, 0, 0);
    });
    if (xml) {
        ConvertTabellaTo::AppendStartTag(out, u"VatReportPeriods");
        // In XML the column definitions are written once, before any period's rows.
        if (!writer.WriteTableColumns(out, report)) return false;
    }
    writer.SetRepeatedTable(true);
    // Each period is set on a copy of the stored VAT options, so options.vatOptions itself is not
    // changed here.
    RiassuntoIva_Parametri vatOptions = options.vatOptions;
    DatiSelezionaPeriodo& period = vatOptions.period;
    period.periodOn = true;
    period.frequency = kind;
    CStringW cursor = range.begin;
    for (int d = 1; d <= maxPeriods; ++d) {
        period.periodText = Utf8ToText(std::to_string(d));
        // Unlike the accounts periods, VAT periods are never single days: UsedVatPeriodKind never
        // returns a negative kind.
        period.begin = PeriodStartDate(cursor, kind);
        period.end = PeriodEndDate(cursor, kind);
        // A failed build or write fails the whole export; the restore still runs on the way out.
        if (!GetVatReportLauncher().BuildWithOptions(*logic_, vatOptions)) return false;
        if (!writer.WriteTable(out, report) || writer.HasWriteFailed()) return false;
        if (!(range.end > period.end)) break;
        cursor = NextMonthStartDate(period.end);
    }
    // The closing tag is written only after every period succeeded.
    if (xml) ConvertTabellaTo::AppendEndTag(out, u"VatReportPeriods");
    return true;
}

bool CB_ArchiviaTo::WriteAccountCards(ConvertTabellaTo& writer, ExportText& out) {
    ODTabDati* card = logic_->GetAccountCard();
    // Without a card table there is nothing to write, which is not a failure.
    if (!card) return true;
    const bool xml = GetAccountingOptions().type == 2;
    // Only the HTML writer gets a contents heading for the cards.
    if (auto* html = dynamic_cast<ConvertTabellaToHtml*>(&writer))
        html->AddContentsHeading(document_->GetLangText(kAccountCardsHeading));
    if (xml) {
        ConvertTabellaTo::AppendStartTag(out, u"AccountsCards");
        if (!writer.WriteTableColumns(out, card)) return false;
    }
    // The card's windows are told once, when every card is written.
    const bool notify = card->IsNotifyViews();
    card->SetNotifyViews(false);
    // The cards read Transactions once between them.
    logic_->BeginCardRun();
    // The restore ends the card run, clears repeated-table mode and puts back the notify setting
    // before sending one whole-table notification.
    ScopeExit restore([&] {
        logic_->EndCardRun();
        writer.SetRepeatedTable(false);
        card->SetNotifyViews(notify);
        card->NotifyViews(kNotifyWholeTable, 0, 0);
    });
    // The stored card options with the export period; their own filters
    // choose among the accounts and categories.
    SchedaConto_Parametri cardOptions = logic_->GetProperties().accountCardOptions;
    cardOptions.period.CopyPeriodFrom(GetAccountingOptions().period);
    // The selection is emptied and refilled from Accounts and then Categories, so the cards follow
    // that order.
    cardOptions.selection.items.RemoveAll();
    cardOptions.selection.Fill(logic_->GetAccounts(), -1, -1, CStringW(), true);
    cardOptions.selection.Fill(logic_->GetCategories(), -1, -1, CStringW(), true);
    // The items are copied before the loop, while cardOptions itself goes to BuildAccountCard on
    // each step.
    const ListaContCampo chosen = cardOptions.selection.items;
    writer.SetRepeatedTable(true);
    ContCampo item;
    for (int i = 0; i < chosen.GetCount(); ++i) {
        chosen.GetAt(i, item);
        // Cleared first so that an item without a key code does not keep the previous account.
        cardOptions.currentAccount.Clear();
        item.GetText(AccountSelectionList::kKeyCode, cardOptions.currentAccount);
        // An account whose card cannot be built is skipped; only a failed write stops the part.
        if (!logic_->BuildAccountCard(cardOptions)) continue;
        if (!writer.WriteTable(out, card) || writer.HasWriteFailed()) return false;
    }
    if (xml) ConvertTabellaTo::AppendEndTag(out, u"AccountsCards");
    return true;
}

bool CB_ArchiviaTo::Export() {
    // logic_ is checked here, so the helpers below use it without checking again.
    if (!document_ || !writer_ || !logic_) return false;
    auto& options = GetAccountingOptions();
    // Period copies left from an earlier run are dropped before this one starts.
    periodTables_.clear();

    // What the parts change in the document comes back on every path.
    const AccountingProperties savedProperties = logic_->GetProperties();
    ODTabDati* transactions = logic_->GetTransactions();
    // The computed columns are added only when transactions go out, and the restore removes them
    // only in that case.
    const bool computedColumns = transactions && options.includeTransactions;
    const TipoVisteList savedTransactionViews = transactions ? transactions->GetViews() : TipoVisteList();
    // The restore drops the period copies, removes the group column from every transaction row and
    // puts back the saved transaction views and accounting properties.
    ScopeExit restore([&] {
        periodTables_.clear();
        if (computedColumns) {
            RigaList& rows = transactions->GetRows();
            for (int row = 0; row < rows.GetCount(); ++row)
                rows.RemoveCell(row, kProbableGroupColumn);
            transactions->SetViews(savedTransactionViews);
        }
        logic_->GetProperties() = savedProperties;
    });

    AccountingProperties& properties = logic_->GetProperties();
    // The export period goes into the VAT options, the balance-by-period options and the journal
    // period before anything is built from them.
    options.vatOptions.period.CopyPeriodFrom(options.period);
    properties.balanceByPeriodOptions.period.CopyPeriodFrom(options.period);
    properties.journalPeriod.CopyPeriodFrom(options.period);

    if (computedColumns) {
        logic_->ComputeTransactionGroups();
        ColonnaList computed;
        logic_->GetComputedTransactionColumns(computed);
        transactions->GetViews().AppendColumnsToAll(computed);
    }
    MakeFileInfoUnit();
    // journal_ is set only when the journal is included; ShouldExportUnit then forces that table
    // in.
    if (options.includeJournal) journal_ = logic_->BuildJournalTable(false);
    // The VAT report of the export period stays in the document. Without
    // transactions or codes there is no report to make.
    const bool vat =
        properties.hasVat && logic_->GetVatReport() && logic_->GetVatCodes() && logic_->GetTransactions();
    if (vat && options.includeVatReport &&
        !GetVatReportLauncher().BuildWithOptions(*logic_, options.vatOptions))
        return ReportSaveFailed();

    // Gathered after the file-information unit, the journal and the VAT report exist, so
    // ShouldExportUnit can choose them.
    std::vector<ODTabDati*> tables = TablesToWrite();
    if (options.includeAccountsByPeriod) BuildAccountsPeriods(tables);
    std::vector<ExportPart> parts;
    // The parts run only inside WriteOutputFile, after the tables. They capture this and must not
    // outlive that call.
    if (vat && options.includeVatByPeriod)
        parts.push_back(
            [this](ConvertTabellaTo& writer, ExportText& out) { return WriteVatReportPeriods(writer, out); });
    if (options.includeAllAccountCards)
        parts.push_back(
            [this](ConvertTabellaTo& writer, ExportText& out) { return WriteAccountCards(writer, out); });
    return WriteOutputFile(tables, parts);
}
