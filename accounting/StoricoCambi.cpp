/*
 * Builds and drives the exchange-rate history document. The constructor tags the document with the
 * rates table id and its kind. CreateRatesTable builds a new file's table, CreateTables hands it
 * to the document, and BindTables finds it in a loaded one; each leaves rates_ pointing at the
 * table. The popup commands need rates_: a new series appends dated copies of the undated rows as
 * one undo step, and the two sorts reorder the whole table after the undo history is dropped.
 */
#include "accounting/StoricoCambi.h"

#include "accounting/ContBase.h"

#include "accounting/AccountingSchemas.h"
#include "core/DateUtils.h"
#include "core/StruCampiChiaviSort.h"
#include "document/ColonnaList.h"
#include "document/FontStyle.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/PromptService.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/TipoVisteList.h"
#include "services/InfoPane.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

namespace {

// Columns of the rate rows.
constexpr int kCurrency = 1010;
constexpr int kDescription = 1011;
constexpr int kRateMin = 1016;
constexpr int kRateMax = 1017;
constexpr int kCurrencyReference = 1018;
constexpr int kDate = 1019;

constexpr int kCompleteView = 12;
constexpr int kListOrder = 1;

bool HasCell(const RowRecord& row, int column) {
    CStringW text;
    row.GetCellText(column, text);
    return text.HasText();
}

} // namespace

StoricoCambi::StoricoCambi(OrvCartella* document, const NewFileDescriptor& descriptor)
    : OrvAction(document, &descriptor) {
    if (document) {
        document->SetMainTableId(kRatesTableId);
        document->SetKindCode(OrvCartella::kKindExchangeRates);
    }
}

// The table belongs to the document.
StoricoCambi::~StoricoCambi() = default;

std::unique_ptr<ODTabDati> StoricoCambi::CreateRatesTable(OrvCartella* document) {
    SchemaOptions options;
    if (document) options.language = document->GetBaseData().LangID_current;
    auto table = std::make_unique<ODTabDati>(document, kRatesTableId);
    table->SetNamesFromString(5229);
    ColonnaList base;
    AccountingSchemas::BuildExchangeRateColumns(options, true, base);
    // View 12 is derived from view 1, not from the base columns, and then shows the minimum and
    // maximum rate columns.
    ColonnaList view1 = AccountingSchemas::MakeView(options, base, TipoVisteList::kBaseView,
                                                    AccountingSchemas::kBaseViewText);
    ColonnaList view12 =
        AccountingSchemas::MakeView(options, view1, kCompleteView, AccountingSchemas::kCompleteViewText);
    AccountingSchemas::SetColumnsVisible(view12, {kRateMin, kRateMax}, true);
    TipoVisteList& views = table->GetViews();
    views.SetView(view1);
    views.SetView(view12);
    views.SetView(view1);
    views.SetCurrentView(TipoVisteList::kBaseView);
    views.SetLinesPerRow(2);
    table->SetSaveRows(true);
    table->SetShown(true);
    table->SetDisplayOrder(kListOrder);
    // The empty row goes in before SetModified(false), so a new file does not start out marked as
    // changed.
    table->AppendEmptyRow();
    table->SetModified(false);
    return table;
}

bool StoricoCambi::Find(int commandId, bool enableQuery, bool& enabled) {
    switch (commandId) {
    case kCmdCreateNewExchangeRateSeries:
    case kCmdSortByDate:
    case kCmdSortByCurrency:
        break;
    default:
        return OrvAction::Find(commandId, enableQuery, enabled);
    }
    // No enablers: the three commands are always enabled.
    if (enableQuery) {
        enabled = true;
        return true;
    }
    // Once dispatched, the command counts as found whatever it returned, including Cancel or
    // nothing appended.
    if (commandId == kCmdCreateNewExchangeRateSeries)
        (void)CmdCreateNewExchangeRateSeries();
    else if (commandId == kCmdSortByDate)
        (void)CmdSortByDate();
    else
        (void)CmdSortByCurrency();
    return true;
}

bool StoricoCambi::CreateTables() {
    OrvCartella* document = GetDocument();
    if (!document) return false;
    std::unique_ptr<ODTabDati> table = CreateRatesTable(document);
    // The raw pointer is taken before the move empties table. If the document refuses the unit,
    // rates_ goes back to null and every command returns false.
    rates_ = table.get();
    if (!document->AddUnit(std::move(table))) rates_ = nullptr;
    return true;
}

void StoricoCambi::NormalizeCellText(int tableId, int /*column*/, CStringW& text) {
    // Only the rates table's cells go through TrimChar; other tables' text is left as typed.
    if (tableId == kRatesTableId) text.TrimChar(u' ');
}

void StoricoCambi::UpdateInfoPane(int /*tableId*/, int /*row*/, int /*column*/) {
    if (InfoPane* pane = GetInfoPane()) {
        pane->SetMode(InfoPane::kModeText);
        pane->Clear();
    }
}

int StoricoCambi::GetMenuResource(int index) {
    return index == 0 ? kMenuExchange : 0;
}

int StoricoCambi::GetMenuCaption(int index) {
    return index == 0 ? kCaptionExchange : 0;
}

bool StoricoCambi::BindTables() {
    OrvCartella* document = GetDocument();
    // If the document has no table 105, rates_ stays null and false is returned.
    rates_ = document ? document->GetTable(kRatesTableId) : nullptr;
    return rates_ != nullptr;
}

bool StoricoCambi::CmdCreateNewExchangeRateSeries() {
    OrvCartella* document = GetDocument();
    if (!document || !rates_) return false;
    // Today is proposed; AskDate returns false on Cancel and otherwise leaves the edited text in
    // date.
    CStringW date = GetTodayDate();
    if (!GetPromptService().AskDate(document->GetLangText(kInsertDateText),
                                    document->GetLangText(kProgramTitleText), date))
        return false;
    // The answer is outside input: only a real date may be written into the rows
    // (an empty one would make the copies current rates again).
    if (!CheckDateText(date) || !date.HasText()) return false;
    return CreateNewExchangeRateSeries(date);
}

bool StoricoCambi::CreateNewExchangeRateSeries(const CStringW& date) {
    OrvCartella* document = GetDocument();
    if (!document || !rates_) return false;
    const RigaList& rows = rates_->GetRows();
    // n is fixed before anything is appended, so only existing rows are scanned and the new ones
    // go in from index n.
    const int n = rows.GetCount();
    RigaList appended;
    {
        ProgressScope progress(n, kCopyRowsText);
        for (int i = 0; i < n; ++i) {
            StepProgress();
            const RowRecord* row = rows.RowAt(i);
            // A dated row already belongs to an older series, and a row with neither currency nor
            // reference currency holds no rate.
            if (!row || HasCell(*row, kDate)) continue;
            if (!HasCell(*row, kCurrency) && !HasCell(*row, kCurrencyReference)) continue;
            // The separator and bold header are added once, before the first copy, so with no
            // current rate nothing is inserted. Example: rows [USD undated, USD dated, empty]
            // append three rows: empty, header, then a copy of the first row.
            if (appended.GetCount() == 0) {
                appended.Append(RowRecord(), false);
                RowRecord header;
                header.SetCellText(kDescription, document->GetLangText(kNewSeriesText));
                header.SetCellText(kDate, date);
                header.SetStyle(BoldFontStyle());
                appended.Append(header, false);
            }
            RowRecord copy(*row);
            // The copies become the dated series, while the undated originals stay the current
            // rates.
            copy.SetProtection(RowRecord::kNotProtected);
            copy.SetCellText(kDate, date);
            appended.Append(copy, false);
        }
    }
    if (appended.GetCount() == 0) return false;
    // One undo step over the appended rows from index n; undoing it puts the
    // table's modified state back as it was before the command.
    return document->InsertRows(rates_, kInsertRowsUndoText, true, &appended, n);
}

bool StoricoCambi::CmdSortByDate() {
    return SortRates(kDate, kCurrencyReference, kCurrency);
}

bool StoricoCambi::CmdSortByCurrency() {
    return SortRates(kCurrencyReference, kCurrency, kDate);
}

bool StoricoCambi::SortRates(int first, int second, int third) {
    OrvCartella* document = GetDocument();
    if (!document || !rates_) return false;
    // The sort moves every row, which no undo step records: the history goes first.
    document->GetUndoHistory().Clear();
    StruCampiChiaviSort request;
    request.key[0] = first;
    request.key[1] = second;
    request.key[2] = third;
    // By date means date, then reference currency, then currency; by currency means reference
    // currency, currency, then date.
    for (int i = 0; i < 3; ++i)
        request.ascending[i] = true;
    rates_->Sort(request);
    return true;
}

bool StoricoCambi::ConvertOldTransactions300() {
    // True is returned even without a document.
    if (OrvCartella* document = GetDocument()) ConvertExchangeRateRows(*document, false);
    return true;
}
