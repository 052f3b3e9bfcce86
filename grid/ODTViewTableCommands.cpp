// The grid's table-wide commands of the Data menu: sort rows, extract rows
// into the Selections table (also the drill-down's extraction by a value),
// set up fields, the View Manager, the column display edited from a column
// title and the page set-up of the shown view. Each asks its dialog through
// the prompt service and applies the answer with one undo step.
#include "grid/ODTView.h"

#include "core/ExtractionCondition.h"
#include "core/StruCampiChiaviSort.h"
#include "document/DerivedTables.h"
#include "document/DocumentHost.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/OrvCartella.h"
#include "document/OrvDataUnit.h"
#include "document/PromptService.h"
#include "document/TipoVisteList.h"
#include "document/ViewNotification.h"
#include "grid/GridDataWindow.h"

#include <algorithm>
#include <memory>

// Each handler clears any pending edit state with CmdKeyEsc before running its command. Sorting is
// enabled only for a table that is neither protected nor refuses sorting. Extraction and page
// set-up are always enabled, and field set-up and the View Manager get no enabler here.
void ODTView::RegisterTableCommands() {
    commands_.SetHandler(kCmdSortRows, [this] {
        CmdKeyEsc();
        SortRows();
    });
    commands_.SetEnabler(kCmdSortRows, [this](CommandState& state) {
        state.enabled = !table_->IsProtectedTable() && !table_->IsSortRefused();
    });
    commands_.SetHandler(kCmdExtractRows, [this] {
        CmdKeyEsc();
        ExtractRows(0, CStringW(), -1, true);
    });
    commands_.SetEnabler(kCmdExtractRows, [](CommandState& state) { state.enabled = true; });
    commands_.SetHandler(kCmdSetupFields, [this] {
        CmdKeyEsc();
        SetUpFields();
    });
    commands_.SetHandler(kCmdSelectView, [this] {
        CmdKeyEsc();
        RunViewManager();
    });
    commands_.SetHandler(kCmdPageSetup, [this] {
        CmdKeyEsc();
        PageSetup();
    });
    commands_.SetEnabler(kCmdPageSetup, [](CommandState& state) { state.enabled = true; });
}

// The table's modified flag is read before the change is applied. Callers must build the step
// before changing the table, so that undo can restore that flag.
std::unique_ptr<OperazioneUndo> ODTView::MakeTableStep(int kind, int textId) {
    auto step = std::make_unique<OperazioneUndo>(kind, static_cast<OrvDataView*>(this));
    step->SetName(textId);
    step->SetUnitWasModified(table_->IsModified());
    return step;
}

// Sort

bool ODTView::SortRows() {
    if (table_->IsProtectedTable()) {
        ReportInTable(kTextProtectedTable);
        return false;
    }
    // Rows of a fixed order are never sorted, whatever calls this.
    if (table_->IsSortRefused()) return false;
    // The cursor's column is offered as the first sort key.
    StruCampiChiaviSort request;
    request.key[0] = cursor_.Column().Number;
    const int top = selection_.GetTopLeft().row;
    const int bottom = selection_.GetBottomRight().row;
    // Only a selection spanning several rows limits the sort, for example to rows 3 through 8. A
    // single-row selection leaves the whole table offered.
    if (top >= 0 && bottom > top) {
        request.selectedRowsOnly = true;
        request.firstRow = top;
        request.lastRow = bottom;
    }
    if (!GetPromptService().EditSortRequest(table_->GetBaseColumns(), request)) return false;
    OrvCartella* document = GetDocument();
    StoriaUndo& history = document->GetUndoHistory();
    // The whole row list is copied into the step before sorting, so undo can bring back the old
    // order. With undo disabled, no copy is made.
    if (history.IsEnabled()) {
        auto step = MakeTableStep(OperazioneUndo::kRowListReplaced, kTextSortRows);
        step->GetSavedRows().Assign(table_->GetRows());
        history.Add(std::move(step));
    }
    table_->Sort(request);
    document->UpdateAfterChange(true);
    return true;
}

// Extraction

bool ODTView::ExtractRows(int column, const CStringW& text, int row, bool ask) {
    ExtractionCondition condition;
    // A column number of 0 or less takes the cursor's column. An empty text is read from that
    // column in the cursor's row.
    condition.SetColumn(column > 0 ? column : cursor_.Column().Number);
    condition.SetCondition(ExtractionCondition::kEqual);
    CStringW compared = text;
    if (!compared.HasText()) table_->GetCellText(cursor_.row, condition.GetColumn(), compared);
    condition.SetComparisonText(compared);
    const bool selections = table_->GetUnitId() == OrvDataUnit::kDerivedTableId;
    // A negative row means the cursor's row. In the Selections table it is translated to the
    // source row it was copied from, so the matching row can be found again after filtering.
    if (row < 0) {
        row = cursor_.row;
        // In the Selections table a row is known by the row it came from.
        const RowRecord* record = selections ? table_->GetRows().RowAt(row) : nullptr;
        if (record) row = record->GetSourceRow();
    }
    // The dialog is skipped only when the caller passes ask=false and there is text to compare.
    // Cancelling the dialog extracts nothing.
    if (!compared.HasText() || ask) {
        if (!GetPromptService().EditExtraction(table_->GetBaseColumns(), selections, FormattingLanguage(),
                                               condition))
            return false;
    }
    return RunExtraction(condition, row);
}

bool ODTView::RunExtraction(const ExtractionCondition& condition, int sourceRow) {
    ExtractionCondition test(condition);
    FieldTypeInfo type;
    // Number and amount columns compare numerically. If the column's type is not found, the test
    // keeps the condition's own setting.
    if (table_->GetColumnType(test.GetColumn(), type))
        test.SetNumeric(type.Type == FieldTypeInfo::kNumber || type.Type == FieldTypeInfo::kAmount);
    ODTabDati* selections = nullptr;
    if (table_->GetUnitId() == OrvDataUnit::kDerivedTableId) {
        // The Selections table filters itself.
        selections = table_;
        // Rows not matching are removed from this table's own list in place.
        selections->GetRows().RemoveRowsNotMatching(test);
    } else {
        // Only the matching rows are copied into the Selections table.
        selections = ShowRowsAsSelection(*GetDocument(), table_->GetUnitId(), &test);
    }
    if (!selections) return false;
    selections->NotifyViews(kNotifyWholeTable, 0, 0);

    DataUnitPosition position;
    position.unitId = selections->GetUnitId();
    position.row = 0;
    position.column = 0;
    const RigaList& rows = selections->GetRows();
    // The cursor lands on the first extracted row that came from sourceRow, keeping the current
    // column. Without a match, or with a negative sourceRow, it stays at row 0, column 0.
    for (int i = 0; sourceRow >= 0 && i < rows.GetCount(); ++i) {
        if (rows.RowAt(i)->GetSourceRow() != sourceRow) continue;
        position.row = i;
        position.column = std::max(cursor_.column, 0);
        break;
    }
    window_->OpenDataUnit(position);
    return true;
}

// This is the drill-down path: the dialog appears only when the text compared comes out empty.
void ODTView::ExtractByValue(int column, const CStringW& text, int row) {
    ExtractRows(column, text, row, false);
}

// Fields and views

bool ODTView::SetUpFields() {
    ColonnaList view;
    table_->GetViews().GetView(view, currentView_);
    int index = 0;
    // The cursor's column is preselected in the dialog; a column not in the view starts the dialog
    // at the first one.
    if (!view.FindColumnIndex(cursor_.Column().Number, index)) index = 0;
    // A table that takes its columns from another cannot change their definitions.
    const bool fixedStructure = table_->GetReservedNumber() != 0;
    if (!GetPromptService().EditFieldList(view, index, fixedStructure)) return false;

    // The scan stops at the first index where ColumnAt gives null. Any column marked for deletion
    // makes the step also save the rows, since deleting a column changes the rows' data.
    bool deletes = false;
    for (int i = 0; const ColumnRecord* column = view.ColumnAt(i); ++i)
        deletes = deletes || column->DeleteMark;
    OrvCartella* document = GetDocument();
    auto step = MakeTableStep(deletes ? OperazioneUndo::kRowListReplaced : OperazioneUndo::kViewsOrParams,
                              kTextEditView);
    step->SetSavedViews(table_->GetViews());
    if (deletes) step->GetSavedRows().Assign(table_->GetRows());
    document->GetUndoHistory().Add(std::move(step));

    // The edited view is stored, applied to this table's columns and then passed to the document
    // for its other tables, before the views are told to lay out again.
    table_->SetModified(true);
    table_->GetViews().SetView(view);
    table_->ApplyColumnEdits(view);
    document->ApplyColumnEditsToTables(table_->GetUnitId(), view);
    table_->NotifyViews(kNotifyViewLayout, currentView_, 0);
    document->UpdateAfterChange(true);
    return true;
}

// The dialog edits a copy, and the old views are saved into the step before the copy replaces
// them. The view left current by the dialog is then selected.
bool ODTView::RunViewManager() {
    TipoVisteList views(table_->GetViews());
    if (!GetPromptService().EditViews(*table_, views)) return false;
    OrvCartella* document = GetDocument();
    auto step = MakeTableStep(OperazioneUndo::kViewsOrParams, kTextEditView);
    step->SetSavedViews(table_->GetViews());
    document->GetUndoHistory().Add(std::move(step));
    table_->SetModified(true);
    table_->SetViews(views);
    SelectView(views.GetCurrentViewNumber());
    table_->NotifyViews(kNotifyViewsRestored, 0, 0);
    document->UpdateAfterChange(true);
    return true;
}

bool ODTView::PageSetup() {
    ColonnaList view;
    table_->GetViews().GetView(view, currentView_);
    // The print set-up is edited on a copy and written back into the view only when the dialog is
    // confirmed.
    ViewPrintSetup setup(view.PrintSetup());
    if (!GetPromptService().EditPageSetup(setup, view.GetName())) return false;
    OrvCartella* document = GetDocument();
    auto step = MakeTableStep(OperazioneUndo::kViewsOrParams, kTextEditView);
    step->SetSavedViews(table_->GetViews());
    document->GetUndoHistory().Add(std::move(step));
    table_->SetModified(true);
    view.PrintSetup().Assign(setup);
    table_->GetViews().SetView(view);
    table_->NotifyViews(kNotifyViewLayout, currentView_, 0);
    document->UpdateAfterChange(true);
    return true;
}

bool ODTView::EditColumnDisplayAt(int columnIndex) {
    const ColumnRecord* shown = ColumnAtIndex(columnIndex);
    // An index with no column changes nothing and records no step.
    if (!shown) return false;
    const int number = shown->Number;
    ColonnaList view;
    table_->GetViews().GetView(view, currentView_);
    ColumnRecord column;
    bool stored = false;
    if (view.GetColumn(number, column) && GetPromptService().EditColumnDisplay(column)) {
        auto step = MakeTableStep(OperazioneUndo::kViewsOrParams, kTextEditView);
        step->SetSavedViews(table_->GetViews());
        GetDocument()->GetUndoHistory().Add(std::move(step));
        view.UpdateColumn(column, false);
        table_->SetModified(true);
        table_->GetViews().SetView(view);
        stored = true;
    }
    // The layout is refreshed and the cursor is reset even when the dialog is cancelled or the
    // column is missing from the view.
    table_->NotifyViews(kNotifyViewLayout, currentView_, 0);
    int index = columnIndex;
    // The column is found again by its number. If it is gone, the old index is kept but capped at
    // the last column, with a floor of 0. The cursor and selection then go to that column in the
    // first row shown.
    if (!columns_.FindColumnIndex(number, index))
        index = std::min(columnIndex, std::max(LastColumnIndex(), 0));
    selection_.Set(Posizione(firstRow_, index), false, false);
    cursor_.MoveTo(firstRow_, index);
    return stored;
}
