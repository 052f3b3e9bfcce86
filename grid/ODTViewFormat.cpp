// The grid's Format menu and the keys that leave the table: row styles, the
// document's default size, row heights, the next and previous table and
// view, hiding the current table, and help.
#include "grid/ODTView.h"

#include "document/DocumentBaseData.h"
#include "document/FontStyle.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"
#include "document/TipoVisteList.h"
#include "document/ViewList.h"
#include "document/ViewNotification.h"
#include "document/WindowList.h"
#include "grid/GridDataWindow.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Turns the Format menu's command ids into grid actions and registers them in the view's command
// table. RegisterFormatCommands binds each id to a handler. For the style items it also binds an
// enabler, which checks the item that matches the cursor row when a single row is selected. Style
// commands go through SetRowStyles: it rewrites each row of the selection block through
// NewRowStyle, saves the old rows in one undo step, then notifies the table's views. Table and
// view switching wrap around at the ends, and hiding a table moves to the previous shown one.
constexpr int kCmdDefaultStyle = 2210;
constexpr int kCmd8Points = 2211;
constexpr int kCmd14Points = 2214;
constexpr int kCmd12PointsBold = 2215;
constexpr int kCmd14PointsBold = 2216;
constexpr int kCmdBold = 2217;
constexpr int kCmdItalic = 2218;
constexpr int kCmdThisStyleAsDefault = 2219;
constexpr int kCmdCalculateRowHeight = 2222;
constexpr int kCmdCalculateAllRowHeights = 2223;
constexpr int kCmdNextTable = 2581;
constexpr int kCmdPreviousTable = 2582;
constexpr int kCmdNextView = 2583;
constexpr int kCmdPreviousView = 2584;
// Items the grid answers and does nothing for.
constexpr int kCmdEmptyFirst = 2175;
constexpr int kCmdEmptySecond = 2246;
constexpr int kTextChangeRowStyle = 3334;
constexpr int kTextPreparing = 3175;
// written here: the undo step of "This style as default".
constexpr int kTextDefaultStyle = 9567;
// The sizes of 2210..2214.
constexpr int kSizes[] = {0, 80, 100, 120, 140};

// One opener is shared by every view and built on first use. SetHelpOpener replaces it, and EvHelp
// calls it only when one is set.
ODTView::HelpOpener& HelpOpenerSlot() {
    static ODTView::HelpOpener opener;
    return opener;
}

// The new style of a row for a style command, from the row's and the current style.
int NewRowStyle(int commandId, int rowStyle, int current) {
    // Bold and italic come from the cursor row's style, not from the row being changed. So size
    // commands give every row in the block the cursor row's bold and italic, and 12 or 14 points
    // bold always drop italic. Bold and Italic keep each row's own size but set the flag to the
    // inverse of the cursor row's, so a mixed block ends up uniform. Example: 14 points with the
    // cursor row bold and italic gives MakeFontStyle(140, true, true) for each row.
    const bool bold = IsFontStyleBold(current);
    const bool italic = IsFontStyleItalic(current);
    // Ids 2210 to 2214 index kSizes by their offset from 2210, so 2213 gives 120.
    if (commandId >= kCmdDefaultStyle && commandId <= kCmd14Points)
        return MakeFontStyle(kSizes[commandId - kCmdDefaultStyle], bold, italic);
    switch (commandId) {
    case kCmd12PointsBold:
        return MakeFontStyle(120, true, false);
    case kCmd14PointsBold:
        return MakeFontStyle(140, true, false);
    case kCmdBold:
        return MakeFontStyle(FontStyleSizePercent(rowStyle), !bold, italic);
    case kCmdItalic:
        return MakeFontStyle(FontStyleSizePercent(rowStyle), bold, !italic);
    default:
        // Other ids leave the row as it is, so SetRowStyles saves nothing for it.
        return rowStyle;
    }
}

} // namespace

void ODTView::SetHelpOpener(HelpOpener opener) {
    HelpOpenerSlot() = std::move(opener);
}

void ODTView::RegisterFormatCommands() {
    // The ids 2210 through kCmdItalic, nine in all, each run SetRowStyles with their own id.
    for (int id = kCmdDefaultStyle; id <= kCmdItalic; ++id)
        commands_.SetHandler(id, [this, id] { SetRowStyles(id); });
    const auto styleState = [this](int id, CommandState& state) {
        state.enabled = true;
        // With several rows or whole columns selected, the item stays enabled and its check mark
        // is not set here.
        if (selection_.GetTopLeft().row != selection_.GetBottomRight().row || selection_.WholeColumns())
            return;
        // Size items are checked when the cursor row's size equals their kSizes entry. Only ids
        // 2210 to 2214 reach that branch, so the index stays within 0 to 4.
        const int style = CurrentStyle();
        if (id == kCmdBold)
            state.checked = IsFontStyleBold(style);
        else if (id == kCmdItalic)
            state.checked = IsFontStyleItalic(style);
        else
            state.checked = FontStyleSizePercent(style) == kSizes[id - kCmdDefaultStyle];
    };
    // The two bold size items, 2215 and 2216, get no enabler here.
    for (int id : {2210, 2211, 2212, 2213, 2214, kCmdBold, kCmdItalic})
        commands_.SetEnabler(id, [styleState, id](CommandState& state) { styleState(id, state); });
    commands_.SetHandler(kCmdThisStyleAsDefault, [this] { CmdThisStyleAsDefault(); });
    commands_.SetHandler(kCmdCalculateRowHeight, [this] {
        CmdKeyEsc();
        int firstRow, firstColumn, lastRow, lastColumn;
        SelectionBlock(firstRow, firstColumn, lastRow, lastColumn);
        RecalcRowHeights(firstRow, lastRow);
    });
    commands_.SetHandler(kCmdCalculateAllRowHeights, [this] {
        CmdKeyEsc();
        RecalcAllRowHeights();
    });
    commands_.SetHandler(kCmdNextTable, [this] { SwitchTable(true); });
    commands_.SetHandler(kCmdPreviousTable, [this] { SwitchTable(false); });
    commands_.SetHandler(kCmdNextView, [this] { SwitchView(true); });
    commands_.SetHandler(kCmdPreviousView, [this] { SwitchView(false); });
    commands_.SetHandler(kCmdHideTable, [this] { CmdHideCurrentTable(); });
    // Hiding is offered only for tables whose rows are not saved, the same test that
    // CmdHideCurrentTable and the context menu make.
    commands_.SetEnabler(kCmdHideTable,
                         [this](CommandState& state) { state.enabled = !table_->GetSaveRows(); });
    for (int id : {kCmdEmptyFirst, kCmdEmptySecond}) {
        commands_.SetHandler(id, [] {});
        commands_.SetEnabler(id, [](CommandState& state) { state.enabled = true; });
    }
}

int ODTView::CurrentStyle() const {
    const RowRecord* row = table_->GetRows().RowAt(cursor_.row);
    // Gives 0 when the cursor row has no record.
    return row ? row->GetStyle() : 0;
}

// Row styles

bool ODTView::SetRowStyles(int commandId) {
    CmdKeyEsc();
    int top, firstColumn, bottom, lastColumn;
    SelectionBlock(top, firstColumn, bottom, lastColumn);
    const int current = CurrentStyle();
    OrvCartella* document = GetDocument();
    StoriaUndo& history = document->GetUndoHistory();
    // The undo step exists only while history is enabled. It records the table's modified flag as
    // it was before this change.
    std::unique_ptr<OperazioneUndo> step;
    if (history.IsEnabled()) {
        step = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsChanged, this, top, 0);
        step->SetName(kTextChangeRowStyle);
        step->SetUnitWasModified(table_->IsModified());
    }
    RigaList& rows = table_->GetRows();
    {
        // The progress count is the number of rows in the block, or 0 when bottom is above top.
        ProgressScope progress(std::max(bottom - top + 1, 0), kTextPreparing);
        ProgressIndicator* indicator = GetProgressIndicator();
        for (int r = top; r <= bottom; ++r) {
            RowRecord* row = rows.RowAt(r);
            // The walk ends at the first row without a record.
            if (!row) break;
            const int style = NewRowStyle(commandId, row->GetStyle(), current);
            if (style != row->GetStyle()) {
                // Only rows whose style changes are saved, and they are saved before SetStyle, so
                // the step holds the old style.
                if (step) step->AddSavedRow(*row, r);
                row->SetStyle(style);
            }
            if (indicator) indicator->Step(1);
        }
    }
    // The table is marked modified and its views are redrawn whole even when no row changed.
    table_->SetModified(true);
    if (step) history.Add(std::move(step));
    if (ViewList* views = GetViewList()) views->NotifyUnitViews(table_, kNotifyWholeTable, 0, 0);
    document->UpdateAfterChange(true);
    return true;
}

bool ODTView::CmdThisStyleAsDefault() {
    CmdKeyEsc();
    OrvCartella* document = GetDocument();
    // Only the size of the cursor row's style becomes the default; bold and italic are dropped.
    const int size = FontStyleSizePercent(CurrentStyle());
    // Base data is written once before the parameter rows are copied into the undo step, and again
    // after the new default is set.
    document->WriteBaseData();
    StoriaUndo& history = document->GetUndoHistory();
    std::unique_ptr<OperazioneUndo> step;
    if (history.IsEnabled()) {
        step = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsChanged,
                                                static_cast<OrvDataUnit*>(nullptr));
        step->SetDocument(document);
        step->SetName(kTextDefaultStyle);
        if (const RigaList* params = document->GetParamRows()) {
            RigaList saved;
            saved.CopyParamsFrom(*params, CStringW(u"CARTELLA"), CStringW(u"DATIBASECARTELLA"), CStringW());
            step->SetSavedParams(saved);
        }
    }
    document->GetBaseData().StileDefault = size;
    document->WriteBaseData();
    document->SetModified(true);
    if (step) history.Add(std::move(step));
    // Every window of the document is notified, not only this table's views.
    if (WindowList* windows = GetWindowList())
        windows->NotifyDocumentWindows(document, kWindowDerivedTable, 0, 0);
    return true;
}

// Switching

bool ODTView::SwitchTable(bool next) {
    OrvCartella* document = GetDocument();
    // step moves forward or back in the document's unit order; the loops below skip units that are
    // not shown tables.
    const auto step = [&](const OrvDataUnit* from) {
        return next ? document->NextUnitInOrder(from) : document->PreviousUnitInOrder(from);
    };
    const auto shownTable = [](const OrvDataUnit* unit) { return unit->IsTable() && unit->IsShown(); };
    const OrvDataUnit* target = step(table_);
    while (target && !shownTable(target))
        target = step(target);
    // Past the end (start): the first (last) shown table.
    if (!target) {
        target = step(nullptr);
        while (target && !shownTable(target))
            target = step(target);
    }
    // If this table is the only shown one, the wrap finds it again and reopens it. False comes
    // back only when no table is shown.
    if (!target) return false;
    DataUnitPosition position;
    position.unitId = target->GetUnitId();
    return window_->OpenDataUnit(position);
}

bool ODTView::SwitchView(bool next) {
    // Every view of the table, in the list's order.
    const TipoVisteList& views = table_->GetViews();
    std::vector<int> numbers;
    // The list is read until ViewAt returns null, and views numbered 0 are left out.
    for (int i = 0; views.ViewAt(i); ++i)
        if (const int number = views.GetViewNumberAt(i, false); number != 0) numbers.push_back(number);
    if (numbers.empty()) return false;
    // Previous works on the reversed list, so the same forward search finds the view before the
    // current one.
    if (!next) std::reverse(numbers.begin(), numbers.end());
    int target = numbers.front();
    // The view after the current one is taken; when the current view is last or not in the list,
    // the first is taken. Example: with views 3, 5, 9 and 9 current, next gives 3. Going back, the
    // reversed list is 9, 5, 3 with 3 last, so 9 is chosen.
    for (size_t i = 0; i + 1 < numbers.size(); ++i)
        if (numbers[i] == currentView_) {
            target = numbers[i + 1];
            break;
        }
    // A single view that is already current yields false and no refresh.
    if (target == currentView_) return false;
    currentView_ = target;
    Refresh();
    return true;
}

bool ODTView::CmdHideCurrentTable() {
    if (table_->GetSaveRows()) return false;
    // The table is hidden first so the search cannot pick it. With no other shown table it stays
    // hidden and false is returned.
    table_->SetShown(false);
    return SwitchTable(false);
}

void ODTView::EvHelp() {
    // The opener is called with 0.
    if (HelpOpenerSlot()) HelpOpenerSlot()(0);
}
