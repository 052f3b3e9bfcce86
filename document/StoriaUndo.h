#pragma once
// A document's undo history: the steps that can be undone and the ones that
// can be redone, newest first, both owned. At most kMaxSteps steps are kept
// (the program setting MaxUndo, 0 = undo off); recording a new step drops the
// oldest beyond the maximum and empties the redo list.
//
// Undo executes the newest step and each operation chained after it; the
// step then moves to the redo list when executing it recorded an inverse,
// otherwise it is dropped. Redo executes those inverses and moves the step
// back. A step keeps its inverse, so it can be undone and redone again
// without recording anew.
//
// Units are named by their unit number (0 = none); the history belongs to one
// document, so the number is enough to tell its tables apart.

#include "document/RigaList.h"

#include <deque>
#include <memory>

class OperazioneUndo;
class OrvDataUnit;

class StoriaUndo {
public:
    static constexpr int kMaxSteps = 30;

    // Maximum: the program setting MaxUndo.
    StoriaUndo();
    // A stored maximum above kMaxSteps is taken as kMaxSteps, a negative one as 0.
    explicit StoriaUndo(int maximum);
    StoriaUndo(const StoriaUndo&) = delete;
    StoriaUndo& operator=(const StoriaUndo&) = delete;
    virtual ~StoriaUndo();

    bool IsEnabled() const { return maximum_ != 0; }
    int GetMaximum() const { return maximum_; }
    // n above kMaxSteps or negative: ignored. Otherwise the maximum, dropping
    // the oldest steps beyond it; 0 clears everything.
    void SetMaximum(int n);

    // Takes the step as the newest and empties the redo list. False (the step
    // deleted) for no step or with undo off.
    bool Add(std::unique_ptr<OperazioneUndo> step);

    OperazioneUndo* TopUndo() const { return undo_.empty() ? nullptr : undo_.front().get(); }
    OperazioneUndo* TopRedo() const { return redo_.empty() ? nullptr : redo_.front().get(); }
    int GetUndoCount() const { return int(undo_.size()); }
    int GetRedoCount() const { return int(redo_.size()); }

    // The newest step is document-wide for the unit's document, or it or an
    // operation chained after it concerns the unit. False for null.
    bool CanUndo(const OrvDataUnit* unit) const;
    bool CanRedo(const OrvDataUnit* unit) const;

    // Runs the newest undo (redo) step when CanUndo (CanRedo) holds for the
    // unit, moves it to the other list and lets the unit's document follow up
    // (OrvCartella::UpdateAfterChange). False when nothing ran.
    bool Undo(OrvDataUnit* unit);
    bool Redo(OrvDataUnit* unit);

    // The newest undo step leaves the list: to the front of the redo list when
    // executing it recorded an inverse, else deleted. False when empty.
    bool MoveUndoneToRedo();
    // The newest redo step leaves the list: to the front of the undo list when
    // undo is on and it has an inverse (the redo list is kept), else deleted.
    bool MoveRedoneToUndo();
    void DropOldest();
    void ClearRedo();
    // Ends the edit in progress and deletes every step.
    void Clear();

    // The edit in progress (the grid's and the document's row operations):
    // its unit number and the rows kept for it. BeginEdit empties the rows.
    void BeginEdit(OrvDataUnit* unit);
    int GetEditUnitId() const { return editUnitId_; }
    RigaList& GetEditRows() { return *editRows_; }

private:
    static bool StepMatches(const OperazioneUndo* step, const OrvDataUnit* unit);
    static bool HasAnyInverse(const OperazioneUndo* step);
    // A redone step back on the undo list, when undo is on and it can be undone.
    void PushUndone(std::unique_ptr<OperazioneUndo> step);

    std::deque<std::unique_ptr<OperazioneUndo>> undo_;
    std::deque<std::unique_ptr<OperazioneUndo>> redo_;
    int maximum_ = 0;
    std::unique_ptr<RigaList> editRows_;
    int editUnitId_ = 0;
};
