/*
 * Records one undoable step over a table or the whole document and plays it back, building on the
 * way the step that undoes that playback. A step names its table by unit id and instance id and
 * its view by view id, so Execute finds them again each time and does nothing when the table is
 * gone. Every known kind calls MakeInverse before anything is restored, so the inverse copies
 * rows, parameters and views as they are now; RestoreParameters and RestoreViews then fill it in
 * through Target::made. Steps are linked through next_ into one chain, and an inverse never makes
 * an inverse of its own.
 */
#include "document/OperazioneUndo.h"

#include "core/ContCampo.h"
#include "document/ODTabDati.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "document/OrvDataUnit.h"
#include "document/OrvDataView.h"
#include "document/TipoVisteList.h"
#include "document/ViewList.h"
#include "document/ViewNotification.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

#include <algorithm>

namespace {

// A view id of 0 stands for no view; otherwise the id is looked up among the live views, so a
// closed view gives null.
OrvDataView* FindLiveView(uint64_t viewId) {
    if (viewId == 0) return nullptr;
    ViewList* views = GetViewList();
    return views ? views->FindViewById(viewId) : nullptr;
}

} // namespace

// What one execution works on, resolved once from the step's identities.
struct OperazioneUndo::Target {
    // The table, or null for a document-wide step.
    ODTabDati* table = nullptr;
    // Where the parameters are restored: the table's document, else the step's.
    OrvCartella* document = nullptr;
    // The document's logic, which hears of rows removed and inserted during playback; null when
    // there is no document.
    OrvAction* logic = nullptr;
    // The inverse made by this execution, null when none is being made.
    OperazioneUndo* made = nullptr;
};

// Keeps the view's id, its unit and, for a grid, the cursor, so playback can put the cursor back
// where it was when the step was recorded.
OperazioneUndo::OperazioneUndo(int kind, OrvDataView* view, int firstRow, int count)
    : kind_(kind), savedRows_(std::make_unique<RigaList>()), firstRow_(firstRow), count_(count) {
    if (!view) return;
    viewId_ = view->GetViewId();
    TakeUnit(view->GetUnit());
    if (view->IsGridView()) cursor_ = view->GetCursorPosition();
}

// Without a view, the cursor comes from the document's active grid view of the unit, when there is
// one.
OperazioneUndo::OperazioneUndo(int kind, OrvDataUnit* unit, int firstRow, int count)
    : kind_(kind), savedRows_(std::make_unique<RigaList>()), firstRow_(firstRow), count_(count) {
    TakeUnit(unit);
    if (!unit || !home_) return;
    OrvDataView* active = home_->GetActiveTableView(unit);
    if (active && active->IsGridView()) cursor_ = active->GetCursorPosition();
}

// The inverse of of refers to the same view if that view is still open, else to the same unit. It
// takes the cursor as it is now, so running the inverse puts the cursor back where it was before
// of ran. isInverse_ stops it from making an inverse of its own.
OperazioneUndo::OperazioneUndo(int kind, const OperazioneUndo& of)
    : kind_(kind), savedRows_(std::make_unique<RigaList>()), isInverse_(true), document_(of.document_) {
    if (OrvDataView* view = FindLiveView(of.viewId_)) {
        viewId_ = of.viewId_;
        TakeUnit(view->GetUnit());
        if (view->IsGridView()) cursor_ = view->GetCursorPosition();
    } else if (OrvDataUnit* unit = of.FindUnit()) {
        TakeUnit(unit);
        OrvDataView* active = home_ ? home_->GetActiveTableView(unit) : nullptr;
        if (active && active->IsGridView()) cursor_ = active->GetCursorPosition();
    }
    // When neither the view nor the unit is found, the home document still comes from of.
    if (!home_) home_ = of.home_;
}

OperazioneUndo::~OperazioneUndo() {
    // A long chain is unlinked iteratively so that deleting it never recurses deeply.
    std::unique_ptr<OperazioneUndo> rest = std::move(next_);
    while (rest)
        rest = std::move(rest->next_);
}

// The modified flag is taken now so that RestoreCursor can hand it back to the table after
// playback.
void OperazioneUndo::TakeUnit(OrvDataUnit* unit) {
    if (!unit) return;
    unitId_ = unit->GetUnitId();
    unitInstance_ = unit->GetInstanceId();
    home_ = unit->GetDocument();
    unitWasModified_ = unit->IsModified();
}

// Both the unit id and the instance id must match, so a unit made again under the same id is not
// taken for the recorded one.
OrvDataUnit* OperazioneUndo::FindUnit() const {
    if (unitId_ == 0 || !home_) return nullptr;
    OrvDataUnit* unit = home_->FindUnit(unitId_);
    return unit && unit->GetInstanceId() == unitInstance_ ? unit : nullptr;
}

void OperazioneUndo::SetDocument(OrvCartella* document) {
    document_ = document;
    // home_ is set only when no unit gave one.
    if (!home_) home_ = document;
}

// Appends step at the end of the chain, walking next_ from this step.
void OperazioneUndo::Chain(std::unique_ptr<OperazioneUndo> step) {
    if (!step) return;
    OperazioneUndo* last = this;
    while (last->next_)
        last = last->next_.get();
    last->next_ = std::move(step);
}

void OperazioneUndo::AddSavedRow(const RowRecord& row, int indexTag) {
    // indexTag is kept with the copy; kRowsChanged playback reads it as the row's position in the
    // table.
    savedRows_->Append(RowRecord(row, indexTag), false);
}

void OperazioneUndo::SetSavedViews(const TipoVisteList& views) {
    savedViews_ = std::make_unique<TipoVisteList>(views);
}

void OperazioneUndo::SetSavedParams(const RigaList& params) {
    savedParams_ = std::make_unique<RigaList>(params);
}

void OperazioneUndo::SetSavedParamSection(const RigaList& params, const CStringW& key1) {
    SetSavedParams(params);
    paramSection_ = key1;
}

// True when any step of the chain, from this one on, names the unit by both id and instance.
bool OperazioneUndo::ConcernsUnit(const OrvDataUnit* unit) const {
    if (!unit) return false;
    for (const OperazioneUndo* op = this; op; op = op->next_.get())
        if (op->unitId_ != 0 && op->unitId_ == unit->GetUnitId() &&
            op->unitInstance_ == unit->GetInstanceId())
            return true;
    return false;
}

// Always answers true: a missing table or an unknown kind simply does nothing.
bool OperazioneUndo::Execute() {
    Target target;
    if (unitId_ != 0) {
        OrvDataUnit* unit = FindUnit();
        target.table = unit && unit->IsTable() ? static_cast<ODTabDati*>(unit) : nullptr;
        // The table is gone: nothing to restore and nothing to redo later.
        if (!target.table) return true;
        target.document = home_;
    } else {
        // A document-wide step restores into its own document, falling back to home_.
        target.document = document_ ? document_ : home_;
    }
    target.logic = target.document ? target.document->GetAction() : nullptr;

    switch (kind_) {
    case kRowsDeleted:
        ExecuteRowsDeleted(target);
        break;
    case kRowsInserted:
        ExecuteRowsInserted(target);
        break;
    case kRowsChanged:
        ExecuteRowsChanged(target);
        break;
    case kRowListReplaced:
        ExecuteRowListReplaced(target);
        break;
    case kRowsReordered:
        ExecuteRowsReordered(target);
        break;
    case kViewsOrParams:
        // The inverse is made before anything is restored, so it copies the parameters and views
        // as they are now.
        MakeInverse(kViewsOrParams, target);
        RestoreParameters(target);
        RestoreViews(target);
        RestoreCursor(target);
        break;
    default:
        break;
    }
    return true;
}

void OperazioneUndo::MakeInverse(int kind, Target& target) {
    // A step makes at most one inverse, and an inverse makes none, so playing back an inverse does
    // not grow a new step.
    if (inverse_ || isInverse_) return;
    inverse_.reset(new OperazioneUndo(kind, *this));
    target.made = inverse_.get();
}

void OperazioneUndo::RestoreParameters(Target& target) {
    if (!savedParams_ || !target.document) return;
    OrvCartella& document = *target.document;
    // The document's base data are written out before the parameter rows change and read back
    // afterwards.
    document.WriteBaseData();
    RigaList* current = document.GetParamRows();
    if (!current) return;
    // With a paramSection_, only that section is restored; otherwise the saved rows update the
    // matching current rows.
    if (paramSection_.HasText() ? RestoreParamSection(*current, target)
                                : RestoreParamRows(*current, target)) {
        // The parameter table changed: the file must be saved again.
        if (ODTabDati* params = document.GetTable(OrvDataUnit::kParameterTableId)) params->SetModified(true);
    }
    document.ReadBaseData();
    if (target.table) target.table->NotifyViews(kNotifyViewsRestored, 0, 0);
}

bool OperazioneUndo::RestoreParamRows(RigaList& current, Target& target) {
    if (target.made && !target.made->savedParams_) {
        // The inverse's copy starts from the saved rows and takes the current values, so it holds
        // exactly the parameters this step will overwrite, as they are now.
        target.made->savedParams_ = std::make_unique<RigaList>(*savedParams_);
        target.made->savedParams_->UpdateParamsFrom(current);
    }
    return current.UpdateParamsFrom(*savedParams_);
}

bool OperazioneUndo::RestoreParamSection(RigaList& current, Target& target) {
    const CStringW none;
    RigaList before;
    before.CopyParamsFrom(current, paramSection_, none, none);
    if (target.made && !target.made->savedParams_) target.made->SetSavedParamSection(before, paramSection_);
    // The section is left alone when it already matches: same row count, and each saved row found
    // in it with equal values. Then the answer is false and the parameter table is not marked
    // modified.
    bool same = before.GetCount() == savedParams_->GetCount();
    for (int i = 0; same && i < savedParams_->GetCount(); ++i) {
        ContCampo bag(savedParams_->RowAt(i)->Values());
        same = before.FindParamRow(bag) && bag.Equals(savedParams_->RowAt(i)->Values());
    }
    if (same) return false;
    // Otherwise the whole section is deleted and the saved one is copied in.
    current.DeleteParams(paramSection_, none, none);
    current.CopyParamsFrom(*savedParams_, paramSection_, none, none);
    return true;
}

void OperazioneUndo::RestoreViews(Target& target) {
    if (!savedViews_ || !target.table) return;
    // The inverse keeps the views as they are before the saved ones replace them.
    if (target.made && !target.made->savedViews_)
        target.made->savedViews_ = std::make_unique<TipoVisteList>(target.table->GetViews());
    target.table->SetViews(*savedViews_);
    target.table->NotifyViews(kNotifyViewsRestored, 0, 0);
}

void OperazioneUndo::RestoreCursor(Target& target) {
    if (target.table) {
        // Marking it changed first keeps the key index right and the
        // document modified; then the table takes its recorded flag.
        target.table->SetModified(true);
        target.table->SetModified(unitWasModified_);
    }
    // A negative row means no cursor was recorded.
    if (cursor_.row < 0) return;
    OrvDataView* view = FindLiveView(viewId_);
    if (!view || !view->IsGridView()) return;
    OrvCartella* document = target.document ? target.document : home_;
    // Only the active view scrolls to show the cursor; any other view just has it placed.
    if (document && document->GetActiveView() == view)
        view->MoveCursorVisibly(cursor_.row, cursor_.column);
    else
        view->PlaceCursor(cursor_.row, cursor_.column);
}

void OperazioneUndo::ExecuteRowsDeleted(Target& target) {
    ODTabDati* table = target.table;
    const int saved = savedRows_->GetCount();
    // The insertion point is clamped to the current rows: firstRow_ 10 with 4 rows left puts the
    // rows back at 4.
    const int at = table ? std::clamp(firstRow_, 0, table->GetRowCount()) : 0;
    MakeInverse(kRowsInserted, target);
    if (target.made) {
        target.made->firstRow_ = at;
        // count_ is one less than the number of rows: 3 saved rows give an inverse that removes
        // rows at through at + 2.
        target.made->count_ = saved - 1;
    }
    RestoreParameters(target);
    RestoreViews(target);
    if (!table) return;

    ProgressScope progress(saved, kRestoreTextId);
    // Views stay silent during the insert and the hook calls, then are told once about the whole
    // table.
    const bool notify = table->IsNotifyViews();
    table->SetNotifyViews(false);
    // The rows go back in one move of the rows below, then the logic hears
    // of each, last first, as when they were put back one at a time.
    table->InsertRows(at, *savedRows_, false);
    for (int i = saved - 1; i >= 0; --i) {
        if (target.logic) target.logic->RowInserted(unitId_, at + i);
        StepProgress();
    }
    RestoreCursor(target);
    table->SetNotifyViews(notify);
    table->NotifyViews(kNotifyWholeTable, 0, 0);
}

void OperazioneUndo::ExecuteRowsInserted(Target& target) {
    ODTabDati* table = target.table;
    MakeInverse(kRowsDeleted, target);
    // count_ + 1 rows were inserted; the progress range doubles when an inverse also copies them.
    int total = count_ + 1;
    if (target.made && table) {
        target.made->firstRow_ = firstRow_;
        for (int i = firstRow_; i <= firstRow_ + count_; ++i)
            if (const RowRecord* row = table->GetRows().RowAt(i)) target.made->AddSavedRow(*row, 0);
        total *= 2;
    }
    ProgressScope progress(std::max(total, 0), kRestoreTextId);
    RestoreParameters(target);
    RestoreViews(target);
    if (!table) return;

    // Only rows that are there are removed: the logic may have changed the
    // table meanwhile. They go in one move of the rows below.
    if (firstRow_ >= 0 && firstRow_ < table->GetRowCount()) {
        // For example, firstRow_ 5 and count_ 2 with 6 rows removes only row 5. The logic hears
        // RowRemoving for each row before it goes.
        const int n = std::min(count_ + 1, table->GetRowCount() - firstRow_);
        for (int i = 0; i < n; ++i) {
            if (target.logic) target.logic->RowRemoving(unitId_, firstRow_ + i);
            StepProgress();
        }
        table->RemoveRows(firstRow_, std::min(count_ + 1, table->GetRowCount() - firstRow_));
    }
    RestoreCursor(target);
    table->NotifyViews(kNotifyRowsDeleted, firstRow_, count_);
}

void OperazioneUndo::ExecuteRowsChanged(Target& target) {
    ODTabDati* table = target.table;
    MakeInverse(kRowsChanged, target);
    if (target.made) {
        // The inverse works by the index tags of its saved rows, so its range is zero.
        target.made->firstRow_ = 0;
        target.made->count_ = 0;
    }
    const int saved = savedRows_->GetCount();
    ProgressScope progress(2 * saved, kRestoreTextId);
    if (table) {
        // First pass: the logic hears RowRemoving for each saved row whose position is still in
        // the table, before parameters and views are restored.
        for (int i = saved - 1; i >= 0; --i) {
            const int tag = savedRows_->RowAt(i)->GetIndexTag();
            if (target.logic && tag >= 0 && tag < table->GetRowCount())
                target.logic->RowRemoving(unitId_, tag);
            StepProgress();
        }
    }
    RestoreParameters(target);
    RestoreViews(target);
    if (!table) return;

    for (int i = saved - 1; i >= 0; --i) {
        const RowRecord& row = *savedRows_->RowAt(i);
        const int tag = row.GetIndexTag();
        const RowRecord* current = table->GetRows().RowAt(tag);
        StepProgress();
        // A tag past the end of the table is skipped.
        if (!current) continue;
        // The inverse keeps the current row under the same tag; then the saved row replaces it and
        // the logic hears RowInserted.
        if (target.made) target.made->AddSavedRow(*current, tag);
        table->ReplaceRowAt(tag, row);
        if (target.logic) target.logic->RowInserted(unitId_, tag);
    }
    RestoreCursor(target);
    table->NotifyViews(kNotifyWholeTable, 0, 0);
}

void OperazioneUndo::ExecuteRowListReplaced(Target& target) {
    ODTabDati* table = target.table;
    MakeInverse(kRowListReplaced, target);
    // The inverse keeps the whole current list, and no logic hooks run for this kind.
    if (target.made && table) target.made->savedRows_->Assign(table->GetRows());
    RestoreParameters(target);
    if (table) table->ReplaceAllRows(*savedRows_);
    RestoreViews(target);
    if (!table) return;
    RestoreCursor(target);
    table->NotifyViews(kNotifyWholeTable, 0, 0);
}

void OperazioneUndo::ExecuteRowsReordered(Target& target) {
    ODTabDati* table = target.table;
    MakeInverse(kRowsReordered, target);
    if (target.made && table) target.made->savedRows_->Assign(table->GetRows());
    RestoreParameters(target);
    if (table) {
        // One progress step for each row the logic hears of, first out and then in.
        ProgressScope progress(table->GetRowCount() + savedRows_->GetCount(), 0);
        for (int i = 0; i < table->GetRowCount(); ++i) {
            if (target.logic) target.logic->RowRemoving(unitId_, i);
            StepProgress();
        }
        // The logic has heard of every current row being removed; next it hears of every row of
        // the restored order being inserted.
        table->ReplaceAllRows(*savedRows_);
        for (int i = 0; i < table->GetRowCount(); ++i) {
            if (target.logic) target.logic->RowInserted(unitId_, i);
            StepProgress();
        }
    }
    RestoreViews(target);
    if (!table) return;
    RestoreCursor(target);
    table->NotifyViews(kNotifyWholeTable, 0, 0);
}
