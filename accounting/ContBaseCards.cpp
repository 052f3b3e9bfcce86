// The account and category cards shared by every accounting kind: the options
// sheet, several cards strung together for printing, the expiry-date list,
// the drill-down of an account cell and the named commands of the command
// language that build a card or the balances by period without a window.

#include "accounting/AccountingSheets.h"
#include "accounting/CardRowIndex.h"
#include "accounting/ContBase.h"
#include "accounting/ContiPerPeriodo_Parametri.h"
#include "accounting/TotalsHelpers.h"
#include "accounting/VatReportLauncher.h"
#include "core/DateUtils.h"
#include "core/LangString.h"
#include "core/StruCampiChiaviSort.h"
#include "document/ColonnaList.h"
#include "document/DataUnitPosition.h"
#include "document/FontStyle.h"
#include "document/NameParts.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/OrvDataView.h"
#include "document/OrvDataWindow.h"
#include "document/RowRecord.h"
#include "document/TipoVisteList.h"
#include "document/ViewNotification.h"
#include "document/WindowList.h"
#include "services/CmdExecute_param.h"
#include "services/MsgMgr.h"
#include "services/NamedValues.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

namespace {

// Column numbers of the rows handled below. kKindColumn and the 20x columns are written only into
// the marker rows that BuildAccountCards puts around the cards.
constexpr int kKindColumn = 3;
constexpr int kDescriptionColumn = 1012;
constexpr int kPrintTitleColumn = 203;
constexpr int kSectionBreakColumn = 204;
constexpr int kLinesBeforeEndColumn = 205;
constexpr int kDateDocumentColumn = 1015;
constexpr int kDateExpirationColumn = 1016;
constexpr int kDatePaymentColumn = 1017;
constexpr int kAccountColumn = 1011;
constexpr int kVatCodeAccountColumn = 1017;
constexpr int kCostCentre1Column = 1020;
constexpr int kCostCentre2Column = 1021;
constexpr int kCostCentre3Column = 1022;
constexpr int kVatAccountColumn = 1114;
constexpr int kDocLinkColumn = 1027;

// kExpiryView is the view opened on the expiry-date table, and kCardPrintTitle is the print-text
// index that CardTitle reads from the view's print setup.
constexpr int kExpiryView = 12;
constexpr int kCardPrintTitle = 5;

constexpr int kDataPreparationText = 3132; // "Data preparation"
constexpr int kInvalidDateText = 3024;     // "Invalid date "
constexpr int kAccountCardText = 5202;     // "AccountCard;Account card"

// The text of the cell under the view's cursor; empty when there is none.
// The cursor's column counts the columns the view shows.
CStringW CursorCellText(const OrvDataView& view) {
    const auto* table = dynamic_cast<const ODTabDati*>(view.GetUnit());
    if (!table) return CStringW();
    DataUnitPosition position;
    view.GetPosition(position);
    ColonnaList shown;
    // GetColumnNumberAt maps an index counted among the shown columns to the table's own column
    // number, and removing hidden columns first is what makes the two counts agree. For example,
    // with columns A, hidden B and C, cursor column 1 is C, not B.
    table->GetViews().GetView(shown, position.viewIndex);
    shown.RemoveHiddenColumns();
    int column = 0;
    CStringW text;
    // A negative row, meaning no cursor row, or a cursor column outside the view leaves the text
    // empty.
    if (position.row >= 0 && shown.GetColumnNumberAt(position.column, column))
        table->GetCellText(position.row, column, text);
    return text;
}

// The rows BuildAccountCards puts around the cards: protected, generated.
RowRecord MakeMarkerRow(const char16_t* kind) {
    RowRecord row;
    row.SetProtection(RowRecord::kProtected);
    // kGeneratedRowKind lets ShowAccountCards skip these rows when it looks for a card row by its
    // source row.
    row.SetReservedA(ContBase::kGeneratedRowKind);
    row.SetCellText(kKindColumn, CStringW(kind));
    return row;
}

// The title the kind's builder gave the card: the print title of the
// table's current view.
CStringW CardTitle(const ODTabDati& card) {
    const TipoVisteList& views = card.GetViews();
    const ColonnaList* view = views.FindView(views.GetCurrentViewNumber());
    // Falls back to the first view when the current view number is not found; with no views at all
    // the title is empty.
    if (!view) view = views.ViewAt(0);
    return view ? view->PrintSetup().GetPrintText(kCardPrintTitle) : CStringW();
}

// "yyyy-mm-dd" with a real calendar day; the command language's only date form.
bool IsCommandDate(const CStringW& text) {
    // The length check makes indices 0 to 9 valid and limits the year part to four digits.
    if (text.GetLength() != 10) return false;
    int parts[3] = {0, 0, 0};
    int part = 0;
    for (unsigned i = 0; i < 10; ++i) {
        const char16_t c = text.GetAt(i);
        // Positions 4 and 7 must be dashes, each moving on to the next part; every other position
        // must be a digit. A month of 13 parses here and is then rejected by IsValidDate.
        if (i == 4 || i == 7) {
            if (c != u'-') return false;
            ++part;
        } else if (c >= u'0' && c <= u'9') {
            parts[part] = parts[part] * 10 + (c - u'0');
        } else {
            return false;
        }
    }
    return IsValidDate(parts[0], parts[1], parts[2]);
}

// A period of the request that is not a date: 3024 with the value, and false.
bool CheckCommandPeriod(CmdExecute_param& request) {
    // Both ends are checked in turn, and only the first invalid one is reported.
    for (const char16_t* name : {u"period_begin", u"period_end"}) {
        CStringW value;
        // An empty value leaves that end of the period open.
        if (!request.values.TryGetValue(name, value) || !value.HasText() || IsCommandDate(value)) continue;
        // The value goes to the message manager when there is one, and it is also set as the
        // request's error, so the caller sees it either way.
        if (MsgMgr* messages = GetMsgMgr()) messages->ReportValue(value, kInvalidDateText);
        CStringW detail = LoadLangString(kInvalidDateText);
        detail += value;
        request.SetError(CmdExecute_param::kErrorNotCarriedOut, detail);
        return false;
    }
    return true;
}

} // namespace

CStringW EncloseInBrackets(const CStringW& text) {
    // Empty text gives empty text rather than "[]"; otherwise "ab" becomes "[ab]".
    if (!text.HasText()) return CStringW();
    CStringW out(u"[");
    out += text;
    out += u']';
    return out;
}

// Returns false for a row to drop because its date in the period's date column is after the period
// end. When that column is empty the row first takes its document date, so it is judged by that
// date. A dateColumn of 0 or less skips the date handling, and every kept row is protected and
// loses its page break.
bool ApplyCardDateColumn(const SchedaConto_Parametri& options, RowRecord& row) {
    const DatiSelezionaPeriodo& period = options.period;
    const int column = period.dateColumn;
    if (column > 0) {
        const CStringW documentDate = row.CellText(kDateDocumentColumn);
        if (documentDate.HasText() && !row.CellText(column).HasText()) row.SetCellText(column, documentDate);
        if (period.IsAfterEnd(row.CellText(column))) return false;
    }
    row.SetProtection(RowRecord::kProtected);
    row.SetPageBreak(false);
    return true;
}

// Builds no table here; every caller below ignores the return value and reads accountCard and the
// options afterwards.
ODTabDati* ContBase::BuildAccountCard(SchedaConto_Parametri& /*options*/) {
    return nullptr;
}

// Indexes nothing and fails, so BeginCardRun drops the index it made.
bool ContBase::IndexCardRows(CardRowIndex& /*index*/) {
    return false;
}

// After this call, a null cardRows_ means there is no index, either because none was asked for or
// because IndexCardRows failed.
void ContBase::BeginCardRun() {
    cardRows_ = std::make_unique<CardRowIndex>();
    if (!IndexCardRows(*cardRows_)) cardRows_.reset();
}

void ContBase::EndCardRun() {
    // Resetting an empty pointer does nothing, so ending a run that kept no index has no effect.
    cardRows_.reset();
}

// 5013.
bool ContBase::CmdAccountCategoryCards() {
    OrvCartella* document = GetDocument();
    // An active window is needed because ShowAccountCards opens the card in it. The empty code
    // leads to the options sheet, and row -1 puts the cursor on the first row.
    if (!document || !document->GetActiveWindow()) return false;
    ShowAccountCards(CStringW(), -1);
    return true;
}

void ContBase::ShowAccountCards(const CStringW& code, int originalRow) {
    OrvCartella* document = GetDocument();
    OrvDataWindow* window = document ? document->GetActiveWindow() : nullptr;
    if (!window || !accountCard) return;
    CStringW account;
    // When part 0 of the code is empty the options sheet is shown; otherwise only that account is
    // built, with no sheet.
    GetAccountCodePart(account, code, 0);

    // Starts from the stored options but with no chosen accounts, so earlier choices do not carry
    // over.
    SchedaConto_Parametri options(properties.accountCardOptions);
    options.selection.Clear();
    if (!account.HasText()) {
        // The rows of the selection in an account table come up chosen;
        // elsewhere the account named by the cell under the cursor.
        const OrvDataView* view = window->GetCurrentView();
        const CStringW current = view ? CursorCellText(*view) : CStringW();
        // The table the view shows is filled with its selected row range; the other table is
        // filled using the text under the cursor instead.
        for (ODTabDati* table : {accounts, categories}) {
            if (!table) continue;
            int first = -1;
            int last = -1;
            if (view && view->GetUnit() == table && view->GetSelectedRowRange(first, last))
                options.selection.Fill(table, first, last, CStringW(), true);
            else
                options.selection.Fill(table, -1, -1, current, true);
        }
        if (!AskAccountCardOptions(options)) return;
        // A confirmed sheet with no chosen account still stores its other options but builds
        // nothing.
        if (options.selection.items.GetCount() == 0) {
            properties.accountCardOptions = options;
            return;
        }
    } else {
        options.selection.AddItem(account);
    }
    if (!BuildAccountCards(options)) return;
    // The chosen accounts are not kept.
    options.selection.Clear();
    properties.accountCardOptions = options;

    // The cursor goes to row 0, column 0, unless originalRow matches the source row of a card row
    // that is not generated; then it goes to the first such row with column -1.
    DataUnitPosition position;
    position.unitId = kAccountCardId;
    position.viewIndex = accountCard->GetViews().GetCurrentViewNumber();
    position.row = 0;
    position.column = 0;
    const RigaList& rows = accountCard->GetRows();
    for (int i = 0; originalRow >= 0 && i < rows.GetCount(); ++i) {
        const RowRecord* row = rows.RowAt(i);
        if (row->GetReservedA() != kGeneratedRowKind && row->GetSourceRow() == originalRow) {
            position.row = i;
            position.column = -1;
            break;
        }
    }
    accountCard->SetShown(true);
    if (WindowList* windows = GetWindowList())
        windows->NotifyDocumentWindows(document, kWindowDerivedTable, 0, 0);
    window->OpenDataUnit(position);
}

bool ContBase::AskAccountCardOptions(SchedaConto_Parametri& options) {
    OrvCartella* document = GetDocument();
    if (!document || !document->GetActiveWindow()) return false;
    // The period page offers the dates the transactions hold.
    options.period.InitFromTable(properties, transactions);
    // The sheet edits a copy, so cancelling it leaves options as they were.
    SchedaConto_Parametri edited(options);
    if (!GetAccountingSheets().EditAccountCardOptions(*this, edited)) return false;
    // Only the items whose chosen key is "1" are kept, so the selection holds just the accounts
    // ticked on the sheet.
    edited.selection.items.RemoveRowsNotMatching(AccountSelectionList::kKeyChosen, CStringW(u"1"));
    options = edited;
    return true;
}

bool ContBase::BuildAccountCards(SchedaConto_Parametri& options) {
    OrvCartella* document = GetDocument();
    if (!document || !accountCard) return false;

    // The separator goes between kept cards, and the header goes before each card when there are
    // several; the header carries its print settings as cell texts.
    const RowRecord separator = MakeMarkerRow(u"NOPRINT");
    RowRecord header = MakeMarkerRow(u"SECTION_HEADER");
    header.SetStyle(BoldFontStyle());
    // Zero lines before the end of the page leaves that column empty.
    if (options.linesBeforeEndOfPage != 0) {
        CStringW lines;
        lines.SetInt(options.linesBeforeEndOfPage, false);
        header.SetCellText(kLinesBeforeEndColumn, lines);
    }
    if (!options.repeatColumnHeaders) header.SetCellText(kSectionBreakColumn, CStringW(u"NO_INTCOLSEZ"));
    header.SetPageBreak(options.oneAccountPerPage);

    if (options.alphabeticOrder)
        options.selection.SortByCode();
    else
        options.selection.SortByTableOrder();

    // One notification at the end instead of one per card.
    const bool notifying = accountCard->IsNotifyViews();
    accountCard->SetNotifyViews(false);
    const int count = options.selection.items.GetCount();
    // With zero or one account there is no header, a card without transactions is kept, and the
    // caption stays as it is.
    const bool single = count <= 1;
    // Several cards read Transactions once between them; a run already
    // begun by the caller is the caller's to end.
    struct RunEnd {
        // The guard ends the run on every way out of this method, but only when this call began
        // it: several accounts and no index already present.
        ContBase* logic;
        ~RunEnd() {
            if (logic) logic->EndCardRun();
        }
    } runEnd{!single && !cardRows_ ? this : nullptr};
    if (runEnd.logic) BeginCardRun();
    RigaList collected;
    bool anyKept = false;
    for (int i = 0; i < count; ++i) {
        ContCampo item;
        options.selection.items.GetAt(i, item);
        item.GetText(AccountSelectionList::kKeyCode, options.currentAccount);
        BuildAccountCard(options);
        // A card is skipped only when several are built, cards without transactions are not
        // wanted, and the builder reported none; a skipped card adds no separator.
        if (!options.includeWithoutTransactions && !single && !options.cardHasTransactions) continue;
        // The separator goes only between kept cards. For cards A, B and C with B skipped, the
        // rows are header A, A, separator, header C, C.
        if (anyKept) collected.Append(separator, true);
        anyKept = true;
        const CStringW title = CardTitle(*accountCard);
        header.SetCellText(kDescriptionColumn, title);
        header.SetCellText(kPrintTitleColumn, title);
        if (!single) collected.Append(header, true);
        // Each pass copies the card's current rows into collected; accountCard gets the whole set
        // only after the loop.
        collected.AppendAll(accountCard->GetRows(), true);
    }
    // When no account was chosen or every card was skipped, the card is left with no rows.
    accountCard->ReplaceAllRows(collected);
    accountCard->SetNotifyViews(notifying);
    if (!single)
        accountCard->SetCaption(NameParts(kAccountCardText, document->GetBaseData().LangID_current).Header);
    // Views were silenced during the loop, so one whole-table notice now refreshes them.
    accountCard->NotifyViews(kNotifyWholeTable, 0, 0);
    return true;
}

// 5003.
bool ContBase::CmdShowExpiryDates() {
    OrvCartella* document = GetDocument();
    ODTabDati* table = BuildExpiryDateTable();
    if (!table) return false;
    if (OrvDataWindow* window = document->GetActiveWindow()) {
        DataUnitPosition position;
        position.unitId = table->GetUnitId();
        position.viewIndex = kExpiryView;
        window->OpenDataUnit(position);
    }
    return true;
}

ODTabDati* ContBase::BuildExpiryDateTable() {
    OrvCartella* document = GetDocument();
    if (!document || !transactions) return nullptr;
    // A new table derived from Transactions, whose caption gets the transactions' name in
    // brackets.
    ODTabDati* table = document->CreateDerivedTable(OrvDataUnit::kDerivedTableId, kTransactionsId);
    if (!table) return nullptr;
    CStringW caption = table->GetCaption();
    caption += u'(';
    caption += transactions->GetName();
    caption += u')';
    table->SetCaption(caption);
    table->SetSourceTable(kTransactionsId);

    const RigaList& source = transactions->GetRows();
    RigaList rows;
    {
        // The progress scope spans only the copying loop, ending before the sort and the display.
        ProgressScope progress(source.GetCount(), kDataPreparationText);
        ProgressIndicator* indicator = GetProgressIndicator();
        for (int i = 0; i < source.GetCount(); ++i) {
            if (indicator) indicator->Step(1);
            const RowRecord* row = source.RowAt(i);
            // Only rows that have an expiry date and no payment date are listed.
            if (!row->CellText(kDateExpirationColumn).HasText() ||
                row->CellText(kDatePaymentColumn).HasText())
                continue;
            RowRecord copy(*row);
            // Records each copy's index in Transactions.
            copy.SetSourceRow(i);
            copy.SetProtection(RowRecord::kProtected);
            rows.Append(copy, true);
        }
    }
    // An empty result still gets one blank row, so the table always has a row.
    if (rows.IsEmpty()) rows.Append(RowRecord(), true);
    StruCampiChiaviSort keys;
    // Sorted on the expiry-date column alone.
    keys.key[0] = kDateExpirationColumn;
    rows.Sort(keys);
    table->ReplaceAllRows(rows);
    table->SetShown(true);
    table->NotifyViews(kNotifyWholeTable, 0, 0);
    if (WindowList* windows = GetWindowList())
        windows->NotifyDocumentWindows(document, kWindowDerivedTable, 0, 0);
    return table;
}

// Named commands.

void ContBase::RunNamedCommand(CmdExecute_param& request) {
    // Names are compared exactly: "ACC_ACCOUNTCARD" is left to the command interface.
    const bool card = request.cmd == CStringW(u"acc_accountcard");
    const bool periods = request.cmd == CStringW(u"acc_balanceperiod");
    const bool vat = request.cmd == CStringW(u"acc_vatreport");
    // Any other command is not marked handled and is left to other handlers.
    if (!card && !periods && !vat) return;
    request.handled = true;
    // A named command never changes a stored choice or any other property.
    const AccountingProperties kept(properties);
    if (vat) {
        // A file without VAT has no report to build; the request is still
        // answered. A report that could not be built must not leave an older
        // one to be read as this one.
        if (properties.hasVat && !GetVatReportLauncher().BuildForCommand(*this, request.values))
            request.SetError(CmdExecute_param::kErrorNotCarriedOut, request.cmd);
    } else if (CheckCommandPeriod(request)) {
        // Reached only when both period values are empty or valid dates.
        if (card) {
            SchedaConto_Parametri options;
            options.ReadCommandParameters(request.values);
            // The default date column stays unless cmd_p2 holds the id of a base column of the
            // card; an unknown id keeps the default without an error.
            options.period.dateColumn = DatiSelezionaPeriodo::kDefaultDateColumn;
            CStringW id;
            int column = 0;
            if (accountCard && request.values.TryGetValue(u"cmd_p2", id) && id.HasText() &&
                accountCard->GetBaseColumns().FindColumnById(id, column, true))
                options.period.dateColumn = column;
            BuildAccountCard(options);
        } else {
            ContiPerPeriodo_Parametri options;
            options.ReadCommandParameters(request.values);
            // Balances are computed for the requested period before the period table is created
            // from the same options.
            CalculatePeriodBalances(options.period, false);
            CreatePeriodTable(options);
        }
    }
    // Restores every property saved at the start, whichever branch ran.
    properties = kept;
}

// Drill-down.

bool ContBase::IsAccountDrillDownCell(int tableId, int column, char16_t& prefix) const {
    // Reset first, so a false answer always leaves the prefix at 0.
    prefix = 0;
    const bool transactionLike =
        tableId == kTransactionsId || tableId == kAccountCardId || tableId == kVatReportId;
    if (transactionLike) {
        if (column == kVatAccountColumn) return true;
        // Which account columns count depends on IsDoubleEntry; column 1350 counts in both cases.
        if (IsDoubleEntry() && (column == 1350 || column == 1351 || column == 1355)) return true;
        if (!IsDoubleEntry() && (column == 1350 || column == 1357)) return true;
        // Cost-centre columns are drill-down cells too, each with its own prefix character; any
        // other column in these tables returns false.
        if (column == kCostCentre1Column) prefix = u'.';
        if (column == kCostCentre2Column) prefix = u',';
        if (column == kCostCentre3Column) prefix = u';';
        return prefix != 0;
    }
    if ((tableId == kAccountsId || tableId == kCategoriesId) && column == kAccountColumn) return true;
    return tableId == kVatCodesId && column == kVatCodeAccountColumn;
}

void ContBase::DrillDown(OrvDataWindow* window, int tableId, int row, int column) {
    OrvCartella* document = GetDocument();
    ODTabDati* table = document ? document->GetTable(tableId) : nullptr;
    if (!table) return;
    CStringW text;
    table->GetCellText(row, column, text);
    // A table derived from Accounts is handled as Accounts itself; any other table keeps its own
    // id.
    const int asTable = table->GetSourceTable() == kAccountsId ? kAccountsId : tableId;

    char16_t prefix = 0;
    if (IsAccountDrillDownCell(asTable, column, prefix)) {
        // The marker for several accounts becomes empty text, so ShowAccountCards shows the
        // options sheet instead.
        if (text == MultipleAccountsMarker()) text.Clear();
        TakeSignPrefix(text, prefix);
        int originalRow = -1;
        // In Transactions the row itself is the original row. In the card and the VAT report each
        // row carries its source row. Elsewhere -1 puts the cursor on row 0.
        if (asTable == kTransactionsId) {
            originalRow = row;
        } else if (asTable == kAccountCardId || asTable == kVatReportId) {
            const RowRecord* record = table->GetRows().RowAt(row);
            originalRow = record ? record->GetSourceRow() : -1;
        }
        ShowAccountCards(text, originalRow);
        return;
    }
    // Other cells are handled as VAT drill-downs only when the file has VAT and
    // PrepareVatDrillDownText accepts the cell.
    if (properties.hasVat && PrepareVatDrillDownText(asTable, column, text)) {
        GetVatReportLauncher().Run(*this, text);
        return;
    }
    const bool linkTable = asTable == kTransactionsId || asTable == kAccountCardId ||
                           asTable == kVatReportId || asTable == kJournalTableId;
    // A link cell with text opens the link; an empty one calls AddLinkToRow only in Transactions
    // and does nothing in the other tables.
    if (linkTable && column == kDocLinkColumn) {
        if (text.HasText())
            OpenLink(text);
        else if (asTable == kTransactionsId)
            AddLinkToRow(table, row);
        return;
    }
    // Every other cell goes to the generic drill-down of OrvAction.
    OrvAction::DrillDown(window, tableId, row, column);
}
