// The grid's mouse and typed characters: tabs, the "A" and "Z" boxes,
// selecting by clicks and drags, resizing a column by its title, double
// clicks, the context menu, and typing that opens the input line.
#include "grid/ODTView.h"

#include "core/DeviceMetrics.h"
#include "core/LocaleInfo.h"
#include "document/DocumentHost.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "document/ViewList.h"
#include "grid/GridDataWindow.h"
#include "grid/WindowTestoIns.h"
#include "platform/Canvas.h"
#include "platform/GridHost.h"
#include "services/MsgMgr.h"
#include "services/ProgramSettings.h"

#include <algorithm>
#include <memory>

// Turns mouse and character events into grid actions, with MouseDown, MouseUp, MouseDoubleClick
// and MouseMove dispatching to the Ev handlers. A left press hits a tab, jumps to the first or
// last row through the two boxes, starts a column resize in a title's resize zone, or selects
// through SelectByHit. While mouseDown_ is set, moves extend the selection through DragSelect, and
// releasing ends a resize by storing the width with an undo step. Right clicks select when they
// land outside the selection, then show a menu built from where they land. Typed characters go to
// the input line, starting an edit when none is open.
void ODTView::MouseDown(MouseButton button, int modifiers, int x, int y) {
    if (button == kLeftButton)
        EvLButtonDown(modifiers, x, y);
    else if (button == kRightButton)
        EvRButtonDown(modifiers, x, y);
}

void ODTView::MouseUp(MouseButton button, int modifiers, int x, int y) {
    if (button == kLeftButton) EvLButtonUp(modifiers, x, y);
}

void ODTView::MouseDoubleClick(MouseButton button, int modifiers, int x, int y) {
    if (button == kLeftButton) EvLButtonDblClk(modifiers, x, y);
}

void ODTView::MouseMove(int modifiers, int x, int y) {
    EvMouseMove(modifiers, x, y);
}

// Tabs

bool ODTView::ClickTableTab(int x, int y) {
    // Returns false only outside the strip or when there is no tab width; any click inside the
    // strip is consumed, even one past the last tab. Tabs are the shown tables in document order,
    // each tableTabWidth_ wide.
    if (!tableTabStrip_.Contains(x, y) || tableTabWidth_ <= 0) return false;
    OrvCartella* document = GetDocument();
    int left = tableTabStrip_.left;
    for (const OrvDataUnit* unit = document->NextUnitInOrder(nullptr); unit && left <= tableTabStrip_.right;
         unit = document->NextUnitInOrder(unit)) {
        if (!unit->IsTable() || !unit->IsShown()) continue;
        // Edges are inclusive, so a click on a border opens the left tab.
        if (x >= left && x <= left + tableTabWidth_) {
            DataUnitPosition position;
            position.unitId = unit->GetUnitId();
            window_->OpenDataUnit(position);
            return true;
        }
        left += tableTabWidth_;
    }
    return true;
}

bool ODTView::ClickViewTab(int x, int y) {
    if (!viewTabStrip_.Contains(x, y) || viewTabWidth_ <= 0) return false;
    const TipoVisteList& views = table_->GetViews();
    int left = viewTabStrip_.left;
    // Only visible views get tabs, and the view number is read with the visible-only flag set.
    for (int k = 0; k < views.CountVisibleViews() && left <= viewTabStrip_.right; ++k) {
        if (x >= left && x <= left + viewTabWidth_) {
            currentView_ = views.GetViewNumberAt(k, true);
            Refresh();
            return true;
        }
        left += viewTabWidth_;
    }
    return true;
}

// Selecting by the mouse

void ODTView::SelectByHit(int x, int y) {
    const Posizione hit = HitTestCell(x, y);
    // The corner selects everything and puts the cursor at the top left of what is visible.
    if (CornerCell().Contains(x, y)) {
        selection_.Set(Posizione(0, 0), true, true);
        cursor_.MoveTo(firstRow_, firstColumn_);
    } else if (IsInRowHeaders(x, y)) {
        if (hit.row >= 0) {
            // A row header selects the whole row with the cursor in the first visible column; a
            // title likewise selects the whole column with the cursor in the first visible row.
            selection_.Set(Posizione(hit.row, -1), true, false);
            cursor_.MoveTo(hit.row, firstColumn_);
        }
    } else if (IsInColumnTitles(x, y)) {
        if (hit.column >= 0) {
            selection_.Set(Posizione(-1, hit.column), false, true);
            cursor_.MoveTo(firstRow_, hit.column);
        }
    } else if (IsInCells(x, y) && hit.row >= 0 && hit.column >= 0) {
        selection_.Set(hit, false, false);
        cursor_.MoveTo(hit.row, hit.column);
    }
}

void ODTView::EvLButtonDown(int modifiers, int x, int y) {
    // Set before anything else, so it stays set after tab and box clicks. Further down it is
    // cleared when the left button is not reported down.
    mouseDown_ = true;
    if (ClickTableTab(x, y) || ClickViewTab(x, y)) return;
    if (firstRowBox_.Contains(x, y)) {
        GoToCell(0, cursor_.column);
        return;
    }
    if (lastRowBox_.Contains(x, y)) {
        GoToCell(std::max(LastRowIndex(), 0), cursor_.column);
        return;
    }
    // Shift extends the current selection to the point instead of starting a new one.
    if (modifiers & kShift) {
        DragSelect(x, y);
    } else {
        HideCursorAndSelection();
        const Posizione hit = HitTestCell(x, y);
        // A press in the titles within kResizeZone pixels left of a column's right edge starts a
        // resize instead of a selection.
        if (IsInColumnTitles(x, y) && hit.column >= 0 && x > ColumnBand(hit.column).right - kResizeZone) {
            host_.SetCursorShape(CursorShape::kColumnResize);
            resizing_ = true;
            resizedColumn_ = hit.column;
        } else {
            SelectByHit(x, y);
        }
        ShowCursorAndSelection();
    }
    // Capture is taken only when the button is reported down; otherwise later moves are not
    // treated as a drag.
    if (modifiers & kLeftDown)
        host_.SetCapture();
    else
        mouseDown_ = false;
}

void ODTView::EvMouseMove(int modifiers, int x, int y) {
    (void)modifiers;
    if (mouseDown_) {
        DragSelect(x, y);
        return;
    }
    // With no button down only the pointer shape changes, showing the resize cursor over the same
    // zone the press tests.
    const Posizione hit = HitTestCell(x, y);
    const bool overZone =
        IsInColumnTitles(x, y) && hit.column >= 0 && x > ColumnBand(hit.column).right - kResizeZone;
    host_.SetCursorShape(overZone ? CursorShape::kColumnResize : CursorShape::kArrow);
}

void ODTView::DragSelect(int x, int y) {
    // Nothing is dragged while resizing, in an empty grid, or when the whole grid is selected.
    if (resizing_ || RowCount() == 0 || ColumnCount() == 0) return;
    const bool rows = selection_.WholeRows();
    const bool columns = selection_.WholeColumns();
    if (rows && columns) return;
    const PixelRect area = RowsArea();
    const int height = titleHeight_ > 0 ? titleHeight_ : 1;
    const bool above = y <= dataArea_.top;
    const bool below = y > dataArea_.bottom;
    // Whole-column selections do not scroll rows, and whole-row selections do not scroll columns.
    if (!columns && (above || below)) {
        // The distance past the rows area is counted in title heights and squared, so scrolling
        // speeds up the farther the pointer goes. Example: with a title height of 20, a pointer 45
        // pixels below gives n = 2 and scrolls 4 rows, while 10 pixels below gives 0.
        const int n = (above ? area.top - y : y - area.bottom) / height;
        if (above)
            ExtendSelectionUp(n * n);
        else
            ExtendSelectionDown(n * n);
        return;
    }
    const PixelRect columnsArea = ColumnsArea();
    // Past the left or right edge the selection grows by one column per move.
    if (!rows && x < columnsArea.left) {
        ExtendSelectionLeft();
        return;
    }
    if (!rows && x > columnsArea.right) {
        ExtendSelectionRight();
        return;
    }
    const Posizione hit = HitTestCell(x, y);
    const ZonaSelezione before(selection_);
    if (rows) {
        if (hit.row < 0) return;
        selection_.SetEnd(Posizione(hit.row, selection_.GetEnd().column));
    } else if (columns) {
        if (hit.column < 0) return;
        selection_.SetEnd(Posizione(selection_.GetEnd().row, hit.column));
    } else {
        // Cell selections move both ends. A whole-row or whole-column selection keeps its end
        // fixed on the other axis.
        if (hit.row < 0 || hit.column < 0 || hit == selection_.GetEnd()) return;
        selection_.SetEnd(hit);
    }
    // Repainting happens only when the end actually moved, and RedrawChange is given the previous
    // selection.
    if (selection_.GetEnd() == before.GetEnd()) return;
    selection_.RedrawChange(before);
    if (!rows && !columns) cursor_.Show();
}

void ODTView::ExtendSelectionUp(int n) {
    if (firstRow_ <= 0) return;
    const ZonaSelezione before(selection_);
    // Nothing changes at the top row or when no scroll happens; otherwise the end row becomes the
    // new first visible row.
    if (!ScrollRowsUp(n)) return;
    selection_.SetEnd(Posizione(firstRow_, selection_.GetEnd().column));
    selection_.RedrawChange(before);
}

void ODTView::ExtendSelectionDown(int n) {
    // Stops once the last row is fully visible. The end goes to the last row that shows at all.
    if (LastVisibleRow(true) >= LastRowIndex()) return;
    const ZonaSelezione before(selection_);
    if (!ScrollRowsDown(n)) return;
    selection_.SetEnd(Posizione(LastVisibleRow(false), selection_.GetEnd().column));
    selection_.RedrawChange(before);
}

void ODTView::ExtendSelectionLeft() {
    const ZonaSelezione before(selection_);
    // The end column is set even when no scroll happened, so at the edge it snaps to the first
    // visible column; the right-hand case snaps to the last visible one.
    if (firstColumn_ > 0) ScrollColumnsLeft(1);
    selection_.SetEnd(Posizione(selection_.GetEnd().row, firstColumn_));
    selection_.RedrawChange(before);
}

void ODTView::ExtendSelectionRight() {
    const ZonaSelezione before(selection_);
    if (LastVisibleColumn(true) < LastColumnIndex()) ScrollColumnsRight(1);
    selection_.SetEnd(Posizione(selection_.GetEnd().row, LastVisibleColumn(false)));
    selection_.RedrawChange(before);
}

// Releasing: the end of a column resize

void ODTView::EvLButtonUp(int /*modifiers*/, int x, int /*y*/) {
    mouseDown_ = false;
    host_.ReleaseCapture();
    // Only a resize needs finishing; capture is released either way.
    if (!resizing_) return;
    CommitColumnResize(x);
    resizedColumn_ = -1;
    resizing_ = false;
}

void ODTView::CommitColumnResize(int x) {
    const ColumnRecord* column = ColumnAtIndex(resizedColumn_);
    if (!column) return;
    // The new width runs from the column's left edge to the release point. Zero or negative
    // widths, and widths that match the current one, are ignored.
    const int width = x - ColumnBand(resizedColumn_).left;
    if (width < 1 || column->WidthPx == width) return;
    DeviceMetrics screen;
    const Canvas* device = CurrentScreenCanvas();
    // The screen DPI comes from the current screen canvas, or from the measuring canvas when there
    // is none.
    screen.pixelsPerInchX = device ? device->DpiX() : host_.MeasureCanvas().DpiX();
    const double perTenth = PixelsPerTenthMmX(screen, CurrentProgramSettings().Zoom);
    if (perTenth <= 0) return;
    ColumnRecord changed = *column;
    // Width is stored in tenths of a millimetre at the current zoom, never below kMinColumnWidth,
    // while WidthPx keeps the pixel width. Example: 120 pixels at 0.4 pixels per tenth gives 300.
    changed.Width = std::max(int(width / perTenth), kMinColumnWidth);
    changed.WidthPx = width;

    OrvCartella* document = GetDocument();
    auto step = std::make_unique<OperazioneUndo>(OperazioneUndo::kViewsOrParams, this);
    step->SetName(kTextEditView);
    // The views are saved into the undo step before UpdateColumn changes them.
    step->SetSavedViews(table_->GetViews());
    document->GetUndoHistory().Add(std::move(step));
    table_->SetModified(true);
    columns_.UpdateColumn(changed, true);
    RebuildColumnCache();
    // After the column cache is rebuilt, the layout is written back to the table's views, and the
    // table's other views are told which view changed.
    table_->GetViews().ApplyViewLayout(columns_, false);
    host_.SetCursorShape(CursorShape::kArrow);
    if (ViewList* views = GetViewList()) views->NotifyUnitViews(table_, kNotifyViewLayout, currentView_, 0);
}

// Double clicks

void ODTView::EvLButtonDblClk(int modifiers, int x, int y) {
    resizing_ = false;
    const bool plain = (modifiers & (kShift | kAlt | kControl)) == 0;
    const Posizione hit = HitTestCell(x, y);
    if (CornerCell().Contains(x, y)) {
        // The corner toggles between one and two title lines, stores the choice with the views,
        // and moves selection and cursor to the top left.
        titleLines_ = titleLines_ == 1 ? 2 : 1;
        table_->GetViews().SetLinesPerRow(titleLines_);
        selection_.Set(Posizione(firstRow_, firstColumn_), false, false);
        cursor_.MoveTo(firstRow_, firstColumn_);
        Refresh();
    } else if (IsInColumnTitles(x, y)) {
        if (hit.column >= 0) EditColumnDisplayAt(hit.column);
    } else if (IsInRowHeaders(x, y)) {
        // Row headers act only on derived tables, where GetDerived gives the source unit. The
        // source row is opened when the row has one.
        if (hit.row < 0 || table_->GetDerived() <= 0) return;
        GoToCell(hit.row, firstColumn_);
        const RowRecord* row = table_->GetRows().RowAt(hit.row);
        if (row && row->GetSourceRow() >= 0) {
            DataUnitPosition position;
            position.unitId = table_->GetDerived();
            position.row = row->GetSourceRow();
            window_->OpenDataUnit(position);
        }
    } else if (IsInCells(x, y) && hit.row >= 0 && hit.column >= 0) {
        // A plain double click on a cell hands the document's action a drill-down with the
        // column's number. Alt alone starts editing unless the cell is protected, and other
        // combinations do nothing.
        if (plain) {
            if (OrvAction* logic = GetDocument()->GetAction())
                logic->DrillDown(window_, table_->GetUnitId(), hit.row, ColumnAtIndex(hit.column)->Number);
        } else if ((modifiers & (kShift | kAlt | kControl)) == kAlt) {
            GoToCell(hit.row, hit.column);
            if (cursor_.IsProtected())
                Report(kTextProtectedCell);
            else
                CmdKeyF2();
        }
    }
}

// Right button and the context menu

void ODTView::EvRButtonDown(int modifiers, int x, int y) {
    // Right clicks with Shift, Alt or Control are ignored.
    if (modifiers & (kShift | kAlt | kControl)) return;
    const Posizione hit = HitTestCell(x, y);
    bool outside = !selection_.Contains(hit.row, hit.column);
    // In the corner a click counts as inside only when the whole grid is selected. A click inside
    // the selection keeps it, so the menu acts on it.
    if (CornerCell().Contains(x, y)) outside = !(selection_.WholeRows() && selection_.WholeColumns());
    if (ClickTableTab(x, y) || ClickViewTab(x, y)) return;
    // Either row box jumps to the first or last row in the cursor's column, with no menu.
    if (firstRowBox_.Contains(x, y) || lastRowBox_.Contains(x, y)) {
        GoToCell(firstRowBox_.Contains(x, y) ? 0 : std::max(LastRowIndex(), 0), cursor_.column);
        return;
    }
    if (outside) {
        HideCursorAndSelection();
        SelectByHit(x, y);
        ShowCursorAndSelection();
    }
    ShowContextMenu(x, y);
}

std::vector<int> ODTView::ContextMenuItems(int x, int y) {
    std::vector<int> items;
    const bool canUndo = GetDocument()->GetUndoHistory().CanUndo(table_);
    const RowRecord* row = table_->GetRows().RowAt(cursor_.row);
    const bool showSource = table_->GetDerived() > 0 && row && row->GetSourceRow() >= 0;
    // View tabs and column titles get view items, row headers get row items, and cells get edit
    // and row items, with a 0 placed between groups.
    if (viewTabStrip_.Contains(x, y) || IsInColumnTitles(x, y)) {
        items = {kCmdSetupFields, kCmdSelectView};
    } else if (IsInRowHeaders(x, y) && !tableTabStrip_.Contains(x, y)) {
        // Undo heads the menu only when the history can undo for this table.
        if (canUndo) items = {kCmdUndo, 0};
        items.insert(items.end(), {kCmdInsertRows, kCmdAddRows, kCmdCopyRows, kCmdDeleteRows,
                                   kCmdPasteRows, 0, kCmdProtectRows, kCmdUnprotectRows});
        // The source-row item is added only for derived tables whose cursor row has a source row.
        if (showSource) items.insert(items.end(), {0, kCmdShowSourceRow});
    } else if (IsInCells(x, y)) {
        if (canUndo) items = {kCmdUndo, 0};
        items.insert(items.end(), {kCmdCut, kCmdCopy, kCmdPaste, 0, kCmdCopyFromAbove, 0, kCmdAddRow,
                                   kCmdCopyRows, kCmdPasteRows});
        if (showSource) items.insert(items.end(), {0, kCmdShowSourceRow});
    }
    // Hide table ends every menu of a table whose rows are not saved, even when nothing else
    // applies.
    if (!table_->GetSaveRows()) {
        if (!items.empty()) items.push_back(0);
        items.push_back(kCmdHideTable);
    }
    return items;
}

void ODTView::ShowContextMenu(int x, int y) {
    const std::vector<int> items = ContextMenuItems(x, y);
    if (!items.empty()) window_->ShowPopupMenu(items, x, y);
}

// Typing

void ODTView::EvChar(char16_t ch, int repeat) {
    // Typed ahead while a commit runs: no cell is the one it was meant for.
    if (WindowTestoIns::IsEndingEdit()) return;
    // A protected cursor cell stops every character, and this check comes before any open edit
    // gets the character.
    if (cursor_.IsProtected()) {
        Report(kTextProtectedCell);
        return;
    }
    WindowTestoIns* editor = Editor();
    if (!editor) return;
    // An open edit gets every character, control characters included, together with the last key
    // pressed.
    if (editor->IsEditing()) {
        editor->EvChar(ch, repeat, window_->GetLastKeyDown());
        return;
    }
    // Otherwise control characters do not start an edit.
    if (ch < 32) return;
    // A dot from the keypad's decimal key becomes the locale's decimal character when the locale
    // has a separator.
    if (ch == u'.' && window_->GetLastKeyDown() == WindowTestoIns::kKeyDecimal)
        if (const LocaleInfo* locale = GetLocaleInfoCache(); locale && locale->DecimalSeparator().HasText())
            ch = locale->DecimalChar();
    // An editor that belongs to another view is handed to this cursor first.
    if (editor->GetView() != this) cursor_.HandToEditor();
    // A repeat count becomes that many copies of the character, and at least one.
    const std::u16string typed(size_t(std::max(repeat, 1)), ch);
    editor->StartEditWithText(CStringW(typed.c_str()));
}
