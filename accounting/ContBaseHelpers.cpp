// Small row and table helpers that the double-entry and cash-book kinds share.

#include "accounting/ContBase.h"

#include "accounting/AccountSelectionList.h"
#include "accounting/AccountingSchemas.h"
#include "accounting/TipoMovBase.h"
#include "accounting/TotalsHelpers.h"
#include "core/AmountDecimal.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DataUnitPosition.h"
#include "document/DocumentBaseData.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/OrvCartella.h"
#include "document/OrvDataWindow.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"
#include "document/TipoVisteList.h"
#include "document/ViewNotification.h"
#include "services/CellCommandRequest.h"
#include "services/MessageRecord.h"
#include "services/MsgMgr.h"
#include "services/ProgressIndicator.h"

#include <initializer_list>
#include <memory>

namespace {

// kAccountColumn is the key that FindAccountRowByKey searches on and is also one of the header
// cells a new transaction copies. kDescriptionColumn is where a row inserted by
// InsertRowWithPreviousHeader puts the cursor.
constexpr int kAccountColumn = 1011;
constexpr int kDescriptionColumn = 1012;
constexpr int kDocLinkColumn = 1027;

// Texts.
constexpr int kCopyRowsText = 3327;         // "Copy rows"
// kAddFunctionalityText names the undo step that AddAddressColumns records. The view number and
// its text are passed to MakeView. kFirstAddressColumn is only tested for presence, to see whether
// the address columns already exist.
constexpr int kAddFunctionalityText = 3179; // "Add new functionality"
constexpr int kAddressViewText = 5019;      // "Address;Address"
constexpr int kAddressView = 21;
constexpr int kFirstAddressColumn = 1100;

// The header cells a new transaction takes from the one above.
constexpr int kHeaderColumns[] = {1010, 1015, 1018, 1011, 1019, 1024, 1027, 1012};
// How far up the header of an empty row is looked for.
constexpr int kHeaderSearchRows = 20;

// Cells of the amounts posted beside the two accounts.
constexpr int kVatAccountAmountColumn = 1205;
// Entry i of kCostCentreColumns belongs to GetCostCentre{i+1}Posting in WriteSideAmounts. The
// second cell of each pair is written only in multi-currency files.
struct CostCentreColumns {
    int amount;
    int amountInCurrency;
};
constexpr CostCentreColumns kCostCentreColumns[] = {{1207, 1208}, {1209, 1210}, {1211, 1212}};

// With no message manager the message is dropped and nothing else happens.
void ReportInTable(const ODTabDati* table, int textId) {
    if (MsgMgr* messages = GetMsgMgr()) messages->ReportInUnit(table, textId);
}

// Returns true only when the cell text really differs. Callers OR these results together to learn
// whether anything changed.
bool SetIfChanged(RowRecord& row, int column, const CStringW& text) {
    return row.SetCellTextIfChanged(column, text);
}

// A null table is skipped, so callers can pass table members without checking them first.
void SetHeaders(ODTabDati* table, std::initializer_list<int> columns, const CStringW& text) {
    if (!table) return;
    for (int column : columns)
        table->GetViews().SetColumnHeader2(column, text);
}

} // namespace

bool ContBase::IsCostCentreCode(const CStringW& code) {
    return AccountSelectionList::IsCostCentreCode(code);
}

// Returns an empty string when the first character is '[', and the text unchanged otherwise. For
// example, "[*]" from MultipleAccountsMarker becomes empty and "1000" stays "1000".
CStringW ContBase::StripBracketedCode(const CStringW& text) {
    return text.GetAt(0) == u'[' ? CStringW() : text;
}

CStringW ContBase::MultipleAccountsMarker() {
    return CStringW(u"[*]");
}

// Uses the document's amount format, or a default AmountFormat when there is no document.
// FormatCurrencyAmount below uses properties.currencyFormat instead.
CStringW ContBase::FormatAmount(const AmountDecimal& amount) const {
    const OrvCartella* document = GetDocument();
    const AmountFormat format = document ? document->GetBaseData().amountFormat : AmountFormat();
    CStringW text;
    text.SetDecimal(amount, format.decimals, format.roundingType, false);
    return text;
}

CStringW ContBase::FormatCurrencyAmount(const AmountDecimal& amount) const {
    CStringW text;
    text.SetDecimal(amount, properties.currencyFormat.decimals, properties.currencyFormat.roundingType,
                    false);
    return text;
}

// row is set to -1 first, so a null table leaves it at -1 and the result is false.
bool ContBase::FindAccountRowByKey(ODTabDati* table, const CStringW& code, int& row) const {
    row = -1;
    return table && table->FindRowByKey(kAccountColumn, code, row);
}

// A missing table or a negative row gives an empty description, which then clears the target cell.
// The result is true only when the target cell's text actually changed.
bool ContBase::CopyAccountDescription(int accountRow, int tableId, RowRecord& target,
                                      int targetColumn) const {
    CStringW description;
    const ODTabDati* table = GetAccountTable(tableId);
    const RowRecord* account = table && accountRow >= 0 ? table->GetRows().RowAt(accountRow) : nullptr;
    if (account) account->GetCellTextInPassing(kDescriptionColumn, description);
    return target.SetCellTextIfChanged(targetColumn, description);
}

// Views are notified only when the cell changed, so false means either no row or nothing to
// update.
bool ContBase::SetDescriptionFromAccount(int accountRow, int tableId, int targetRow, int targetColumn) {
    if (!transactions) return false;
    RowRecord* target = transactions->GetRows().RowAt(targetRow);
    if (!target || !CopyAccountDescription(accountRow, tableId, *target, targetColumn)) return false;
    transactions->NotifyViews(kNotifyCell, targetRow, targetColumn);
    return true;
}

namespace {

// Position i receives the description of costCentre{i+1} in CopyCostCentreDescriptions.
constexpr int kCostCentreDescriptionColumns[] = {1028, 1029, 1025};

} // namespace

// Returns early only when no centre names an account and the target holds none of the three
// description cells. Otherwise all three are written: a centre without an account gets an empty
// description, which clears a stale one. changed receives only the columns whose text changed.
void ContBase::CopyCostCentreDescriptions(const TipoMovBase& mov, RowRecord& target,
                                          std::vector<int>& changed) const {
    // Most rows name no cost centre and hold no description of one.
    const TipoMovBase::CostCentre* centres[] = {&mov.costCentre1, &mov.costCentre2, &mov.costCentre3};
    const bool anyCentre =
        centres[0]->account.HasText() || centres[1]->account.HasText() || centres[2]->account.HasText();
    if (!anyCentre && !target.HasAnyColumn(kCostCentreDescriptionColumns[0], kCostCentreDescriptionColumns[1],
                                           kCostCentreDescriptionColumns[2]))
        return;
    for (int i = 0; i < 3; ++i)
        if (CopyAccountDescription(centres[i]->row, centres[i]->tableId, target,
                                   kCostCentreDescriptionColumns[i]))
            changed.push_back(kCostCentreDescriptionColumns[i]);
}

// Sends one cell notification for each description column that CopyCostCentreDescriptions reports
// as changed.
void ContBase::SetCostCentreDescriptions(const TipoMovBase& mov, int targetRow) {
    if (!transactions) return;
    RowRecord* target = transactions->GetRows().RowAt(targetRow);
    if (!target) return;
    std::vector<int> changed;
    CopyCostCentreDescriptions(mov, *target, changed);
    for (int column : changed)
        transactions->NotifyViews(kNotifyCell, targetRow, column);
}

// Calls RowInserted on every row from the top, re-reading the row count on each pass. The first
// row that fails is reported at column 0 and ends the replay with false. A null table counts as
// success.
bool ContBase::ReplayRows(ODTabDati* table, bool stepProgress) {
    static constexpr int kInterruptedText = 3129; // "Recalculation interrupted"
    if (!table) return true;
    for (int row = 0; row < table->GetRowCount(); ++row) {
        if (stepProgress) StepProgress();
        if (RowInserted(table->GetUnitId(), row)) continue;
        if (MsgMgr* messages = GetMsgMgr()) messages->ReportAt(table->GetUnitRef(), kInterruptedText, row, 0);
        return false;
    }
    return true;
}

// firstRow is zero-based and shown plus one, while lastRowNumber is shown as given. For example,
// firstRow 4 and lastRowNumber 9 put "5" and "9" in place of @1 and @2. The message is anchored at
// firstRow of transactions, with the sum formatted in the document's amount format as its subject.
void ContBase::ReportPossibleDifference(int firstRow, int lastRowNumber, const AmountDecimal& sum) {
    static constexpr int kPossibleDifferenceText = 5265;
    OrvCartella* document = GetDocument();
    MsgMgr* messages = GetMsgMgr();
    if (!document || !messages) return;
    auto number = [](int value) {
        CStringW text;
        text.SetInt(value, true);
        return text;
    };
    CStringW text = document->GetLangText(kPossibleDifferenceText);
    text.ReplaceFirst(CStringW(u"@1"), number(firstRow + 1));
    text.ReplaceFirst(CStringW(u"@2"), number(lastRowNumber));
    const AmountFormat format = document->GetBaseData().amountFormat;
    CStringW subject;
    subject.SetDecimal(sum, format.decimals, format.roundingType, false);
    messages->AddMessage(MessageRecord(transactions, firstRow, 0, subject, text, kPossibleDifferenceText));
}

// Opens the transactions table at the given row and column 0 in the active window. Nothing happens
// without a window.
void ContBase::ShowTransactionsAt(int row) {
    OrvCartella* document = GetDocument();
    OrvDataWindow* window = document ? document->GetActiveWindow() : nullptr;
    if (!window) return;
    DataUnitPosition position;
    position.unitId = kTransactionsId;
    position.row = row;
    position.column = 0;
    window->OpenDataUnit(position);
}

// A row-state notification replaces the per-cell ones, so when stateChanged is true the listed
// columns are not notified one by one.
void ContBase::NotifyTransactionRowChanged(int row, bool stateChanged,
                                           const std::vector<int>& changedColumns) {
    if (!transactions) return;
    if (stateChanged) {
        transactions->NotifyViews(kNotifyRowState, row, 0);
        return;
    }
    for (int column : changedColumns)
        transactions->NotifyViews(kNotifyCell, row, column);
}

// Acts only for a whole-row request, where column is -1. Every system-protected column numbered
// 1000 through 1999 is removed from the row. Views are notified only for cells that held text,
// because removing an empty cell changes nothing on screen.
void ContBase::ClearSystemProtectedCells(int tableId, int row, int column) {
    if (column != -1) return;
    const OrvCartella* document = GetDocument();
    ODTabDati* table = document ? document->GetTable(tableId) : nullptr;
    RowRecord* record = table ? table->GetRows().RowAt(row) : nullptr;
    if (!record) return;
    const ColonnaList& columns = table->GetBaseColumns();
    ColumnRecord definition;
    for (int i = 0; i < columns.GetCount(); ++i) {
        if (!columns.GetColumnAt(i, definition)) continue;
        if (!definition.SystemProtected || definition.Number < 1000 || definition.Number > 1999) continue;
        CStringW value;
        record->GetCellText(definition.Number, value);
        record->RemoveColumn(definition.Number);
        if (value.HasText()) table->NotifyViews(kNotifyCell, row, definition.Number);
    }
}

// The VAT cell is considered only when properties.hasVat is set. Once the early exit is passed,
// every cell is rewritten, and those of non-posting entries become empty so that stale amounts are
// cleared. Returns whether any cell changed.
bool ContBase::WriteSideAmounts(RowRecord& row, const TipoMovBase& analysis) const {
    // Most rows post no VAT and no cost centre and hold none of these cells:
    // one walk over the row settles it.
    CStringW amount, inCurrency;
    const bool posts = (properties.hasVat && analysis.GetVatPosting(amount, inCurrency)) ||
                       analysis.GetCostCentre1Posting(amount, inCurrency) ||
                       analysis.GetCostCentre2Posting(amount, inCurrency) ||
                       analysis.GetCostCentre3Posting(amount, inCurrency);
    if (!posts && !row.HasAnyColumn({kVatAccountAmountColumn, kCostCentreColumns[0].amount,
                                     kCostCentreColumns[0].amountInCurrency, kCostCentreColumns[1].amount,
                                     kCostCentreColumns[1].amountInCurrency, kCostCentreColumns[2].amount,
                                     kCostCentreColumns[2].amountInCurrency}))
        return false;
    bool changed = false;
    if (properties.hasVat) {
        // Queried again because the check above may have short-circuited, leaving amount holding
        // another posting's value.
        if (!analysis.GetVatPosting(amount, inCurrency)) amount = CStringW();
        changed |= SetIfChanged(row, kVatAccountAmountColumn, amount);
    }
    for (int i = 0; i < 3; ++i) {
        const bool posted = i == 0   ? analysis.GetCostCentre1Posting(amount, inCurrency)
                            : i == 1 ? analysis.GetCostCentre2Posting(amount, inCurrency)
                                     : analysis.GetCostCentre3Posting(amount, inCurrency);
        // Both strings are cleared so that a centre that does not post empties its cells instead
        // of inheriting the previous centre's values.
        if (!posted) amount = inCurrency = CStringW();
        changed |= SetIfChanged(row, kCostCentreColumns[i].amount, amount);
        if (properties.multiCurrency)
            changed |= SetIfChanged(row, kCostCentreColumns[i].amountInCurrency, inCurrency);
    }
    return changed;
}

// The new row copies the header cells of a source row. If the cursor row is filled, that row is
// the source and the new row goes below it. Otherwise the nearest filled row above is the source
// and the new row takes the cursor's place. The request then points at the new row's description
// cell.
bool ContBase::InsertRowWithPreviousHeader(ODTabDati* table, CellCommandRequest& request) {
    OrvCartella* document = GetDocument();
    if (!document || !table) return false;
    if (OrvCartella::RefuseProtectedTable(table)) return false;
    const RigaList& rows = table->GetRows();
    const int count = rows.GetCount();
    // A cursor outside the table stands below the last row.
    const int current = request.row < 0 || request.row > count ? count : request.row;
    auto filled = [&rows](int index) {
        const RowRecord* row = rows.RowAt(index);
        return row && !row->IsEmpty();
    };

    const RowRecord* source = nullptr;
    if (filled(current)) {
        source = rows.RowAt(current);
    } else {
        // Searches at most kHeaderSearchRows rows upward. For example, with current 30 it checks
        // rows 29 down to 10. If none is filled, the inserted row is blank.
        for (int index = current - 1; index >= 0 && index >= current - kHeaderSearchRows; --index)
            if (filled(index)) {
                source = rows.RowAt(index);
                break;
            }
    }
    // Example: with current 7 empty and row 5 filled, the source is row 5 and the row is inserted
    // at 7. With current 7 filled, it is inserted at 8.
    const int at = filled(current) ? current + 1 : current;

    RowRecord made;
    if (source)
        for (int column : kHeaderColumns)
            made.CopyCell(column, *source);
    RigaList inserted;
    inserted.Append(made, false);
    if (!document->InsertRows(table, kCopyRowsText, true, &inserted, at)) return false;

    request.resultRow = at;
    request.targetColumn = kDescriptionColumn;
    request.after = false;
    return true;
}

// Works only on the transactions table. A protected table is refused, and a protected row is
// reported and refused. The link is dropped from a copy of the row, which then replaces the
// original through the document.
bool ContBase::RemoveLinkFromRow(ODTabDati* table, int row) {
    OrvCartella* document = GetDocument();
    if (!document || !table || table->GetUnitId() != kTransactionsId) return false;
    const RowRecord* current = table->GetRows().RowAt(row);
    if (!current) return false;
    if (OrvCartella::RefuseProtectedTable(table)) return false;
    if (current->GetProtection() != RowRecord::kNotProtected) {
        ReportInTable(table, OrvCartella::kProtectedRowsMessage);
        return false;
    }
    RowRecord changed(*current);
    changed.RemoveColumn(kDocLinkColumn);
    if (!document->ReplaceRow(table, row, changed)) return false;
    document->UpdateAfterChange(true);
    return true;
}

// basic labels the base-currency columns and second labels the second-currency ones, which are set
// only in multi-currency files. The transactions header takes properties.baseCurrency rather than
// basic.
void ContBase::SetCurrencyHeadersDoubleEntry(const CStringW& basic, const CStringW& second) {
    const CStringW& own = properties.baseCurrency;
    SetHeaders(accounts, {1024, 1026, 1027, 1025, 1035, 1036, 1037, 1038}, basic);
    if (properties.multiCurrency) {
        SetHeaders(accounts, {1055, 1056, 1057, 1058, 1059}, second);
        SetHeaders(accounts, {1053, 1054}, basic);
    }
    SetHeaders(transactions, {1352}, own);
    SetHeaders(totals, {1025, 1024}, basic);
    SetHeaders(accountCard, {1352, 1360, 1361, 1362}, basic);
    if (properties.multiCurrency) SetHeaders(accountCard, {1378, 1379, 1380}, second);
}

// The second-currency headers of transactions are set only in multi-currency files that are not
// simple accounting.
void ContBase::SetCurrencyHeadersCashBook(const CStringW& basic, const CStringW& second) {
    const CStringW& own = properties.baseCurrency;
    SetHeaders(accounts, {1026, 1027, 1025, 1035, 1036}, basic);
    if (properties.multiCurrency) SetHeaders(accounts, {1055, 1056, 1057, 1058}, second);
    SetHeaders(categories, {1055}, second);
    SetHeaders(categories, {1026, 1027, 1025, 1035, 1036}, basic);
    if (properties.multiCurrency) SetHeaders(categories, {1056, 1057, 1058}, second);
    SetHeaders(transactions, {1351, 1352, 1353}, own);
    if (properties.multiCurrency && !properties.simpleAccounting)
        SetHeaders(transactions, {1360, 1361}, second);
    SetHeaders(accountCard, {1351, 1352, 1353}, basic);
    if (properties.multiCurrency) SetHeaders(accountCard, {1360, 1361}, second);
}

void ContBase::SetCurrencyHeadersVat(const CStringW& basic, const CStringW& second) {
    SetHeaders(transactions, {1100, 1115, 1117}, basic);
    SetHeaders(accountCard, {1100, 1115, 1117}, basic);
    SetHeaders(vatReport, {1100, 1115, 1117, 1132, 1133, 1134}, basic);
    if (properties.multiCurrency) SetHeaders(vatReport, {1137, 1138, 1139, 1140}, second);
}

// Returns true when it handled the column. Column 1111 of transaction-like tables, or 1011 of VAT
// codes, goes through TakeSignPrefix. Columns 1112 and 1016 are emptied. Any other column leaves
// text untouched.
bool ContBase::PrepareVatDrillDownText(int tableId, int column, CStringW& text) {
    const bool transactionLike =
        tableId == kTransactionsId || tableId == kVatReportId || tableId == kAccountCardId;
    if ((transactionLike && column == 1111) || (tableId == kVatCodesId && column == 1011)) {
        TakeSignPrefix(text, 0);
        return true;
    }
    if ((transactionLike && column == 1112) || (tableId == kVatCodesId && column == 1016)) {
        text = CStringW();
        return true;
    }
    return false;
}

// Runs in this order: write base data, record an undo step holding the accounts' current rows and
// views, then change the schema. The flag must be set before MakeSchemaOptions, because
// options.withAddress is read from it. The new columns are appended hidden to every view and are
// shown only in the new address view built from the base view.
void ContBase::AddAddressColumns() {
    OrvCartella* document = GetDocument();
    // Twice would put every address column in the table twice.
    if (!document || !accounts || accounts->GetBaseColumns().HasColumn(kFirstAddressColumn)) return;
    document->WriteBaseData();

    StoriaUndo& history = document->GetUndoHistory();
    if (history.IsEnabled()) {
        auto step = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowListReplaced,
                                                     static_cast<OrvDataUnit*>(accounts));
        step->SetName(kAddFunctionalityText);
        step->GetSavedRows().Assign(accounts->GetRows());
        step->SetSavedViews(accounts->GetViews());
        history.Add(std::move(step));
    }
    properties.withAddressFields = true;

    const SchemaOptions options = MakeSchemaOptions();
    ColonnaList columns;
    AccountingSchemas::BuildAddressColumns(options, columns);
    columns.HideAllColumns();
    TipoVisteList& views = accounts->GetViews();
    views.AppendColumnsToAll(columns);

    ColonnaList first;
    views.GetView(first, TipoVisteList::kBaseView);
    ColonnaList address = AccountingSchemas::MakeView(options, first, kAddressView, kAddressViewText);
    AccountingSchemas::SetAddressViewColumns(address);
    address.SetVisible(true);
    views.SetView(address);

    accounts->SetModified(true);
    accounts->NotifyViews(kNotifyViewsRestored, 0, 0);
    document->UpdateAfterChange(true);
}

// Matches rows whose description starts with text, ignoring case by upper-casing both, and skips
// index skip. Among the matches it keeps the smallest upper-cased description, and the first one
// on ties. For example, "ba" against "Bank" and "Bar" picks "Bank". When nothing matches, out is
// left untouched.
bool FindRowByDescriptionStart(const RigaList& rows, int skip, const CStringW& text, RowRecord& out) {
    CStringW start(text);
    start.MakeUpper();
    CStringW best;
    bool found = false;
    CStringW description;
    for (int i = 0; i < rows.GetCount(); ++i) {
        if (i == skip) continue;
        const RowRecord* row = rows.RowAt(i);
        row->GetCellText(kDescriptionColumn, description);
        description.MakeUpper();
        if (!description.StartsWith(start)) continue;
        if (found && !(description < best)) continue;
        best = description;
        out = *row;
        found = true;
    }
    return found;
}

// With no document the default options are returned. Otherwise the document's language and amount
// format are combined with this accounting's currency format and its VAT, multi-currency and
// address flags.
SchemaOptions ContBase::MakeSchemaOptions() const {
    SchemaOptions options;
    const OrvCartella* document = GetDocument();
    if (!document) return options;
    const DocumentBaseData& base = document->GetBaseData();
    options.language = base.LangID_current;
    options.amountDecimals = base.amountFormat.decimals;
    options.amountRounding = base.amountFormat.roundingType;
    options.currencyDecimals = properties.currencyFormat.decimals;
    options.currencyRounding = properties.currencyFormat.roundingType;
    options.hasVat = properties.hasVat;
    options.multiCurrency = properties.multiCurrency;
    options.withAddress = properties.withAddressFields;
    return options;
}
