/*
 * Keeps the history as two deques whose front is the newest step, so trimming with DropOldest
 * always takes from the back. Add, PushUndone and SetMaximum are the only places that trim. Undo
 * runs Execute on each operation of the chain, and Redo runs only their inverses. Both then hand
 * the step to the other list and call the document's UpdateAfterChange. The edit in progress is
 * just a unit number plus a row list, both reset by BeginEdit.
 */
#include "document/StoriaUndo.h"

#include "services/ProgramSettings.h"
#include "document/DocumentHost.h"
#include "document/OperazioneUndo.h"
#include "document/OrvCartella.h"
#include "document/OrvDataUnit.h"

#include <algorithm>

StoriaUndo::StoriaUndo() : StoriaUndo(CurrentProgramSettings().MaxUndo) {}

StoriaUndo::StoriaUndo(int maximum)
    : maximum_(std::clamp(maximum, 0, kMaxSteps)), editRows_(std::make_unique<RigaList>()) {}

StoriaUndo::~StoriaUndo() {
    Clear();
}

void StoriaUndo::SetMaximum(int n) {
    // Unlike the constructor, an out-of-range value is not clamped here: the old maximum stays.
    if (n > kMaxSteps || n < 0) return;
    maximum_ = n;
    if (n == 0) {
        Clear();
        ClearRedo();
        return;
    }
    // For example, with 10 steps and n = 4 the 6 oldest go, and the redo list is kept.
    while (int(undo_.size()) > n)
        DropOldest();
}

bool StoriaUndo::Add(std::unique_ptr<OperazioneUndo> step) {
    if (!step) return false;
    if (maximum_ == 0) return false; // the step goes with the argument
    // The >= makes room for the step being pushed: with maximum 3 and 3 steps held, one is
    // dropped, so 3 remain after the push.
    while (int(undo_.size()) >= maximum_)
        DropOldest();
    undo_.push_front(std::move(step));
    ClearRedo();
    return true;
}

bool StoriaUndo::StepMatches(const OperazioneUndo* step, const OrvDataUnit* unit) {
    if (!step || !unit) return false;
    // A step without a document never matches document-wide and falls back to ConcernsUnit.
    if (step->GetDocument() && step->GetDocument() == unit->GetDocument()) return true;
    return step->ConcernsUnit(unit);
}

bool StoriaUndo::CanUndo(const OrvDataUnit* unit) const {
    return StepMatches(TopUndo(), unit);
}

bool StoriaUndo::CanRedo(const OrvDataUnit* unit) const {
    return StepMatches(TopRedo(), unit);
}

bool StoriaUndo::HasAnyInverse(const OperazioneUndo* step) {
    for (; step; step = step->GetNext())
        if (step->GetInverse()) return true;
    return false;
}

bool StoriaUndo::Undo(OrvDataUnit* unit) {
    if (!CanUndo(unit)) return false;
    // The step leaves the list before it runs: the logic's hooks may record
    // or clear steps meanwhile, and must never reach this one.
    std::unique_ptr<OperazioneUndo> step = std::move(undo_.front());
    undo_.pop_front();
    // The head runs first, then each chained operation in order.
    for (OperazioneUndo* op = step.get(); op; op = op->GetNext())
        op->Execute();
    // A chain whose every table is gone recorded no inverse: nothing to redo.
    if (HasAnyInverse(step.get())) redo_.push_front(std::move(step));
    // unit is non-null here, since CanUndo answered false for null.
    if (OrvCartella* document = unit->GetDocument()) document->UpdateAfterChange();
    return true;
}

bool StoriaUndo::Redo(OrvDataUnit* unit) {
    if (!CanRedo(unit)) return false;
    std::unique_ptr<OperazioneUndo> step = std::move(redo_.front());
    redo_.pop_front();
    for (OperazioneUndo* op = step.get(); op; op = op->GetNext())
        if (OperazioneUndo* inverse = op->GetInverse()) inverse->Execute();
    PushUndone(std::move(step));
    if (OrvCartella* document = unit->GetDocument()) document->UpdateAfterChange();
    return true;
}

void StoriaUndo::PushUndone(std::unique_ptr<OperazioneUndo> step) {
    // With maximum_ 0 the loop below would never end, since DropOldest on an empty list removes
    // nothing; a step that is not kept is deleted on return.
    if (!IsEnabled() || !HasAnyInverse(step.get())) return;
    while (int(undo_.size()) >= maximum_)
        DropOldest();
    undo_.push_front(std::move(step));
}

bool StoriaUndo::MoveUndoneToRedo() {
    if (undo_.empty()) return false;
    std::unique_ptr<OperazioneUndo> step = std::move(undo_.front());
    undo_.pop_front();
    // A chain whose every table is gone recorded no inverse: nothing to redo.
    if (HasAnyInverse(step.get())) redo_.push_front(std::move(step));
    return true;
}

bool StoriaUndo::MoveRedoneToUndo() {
    if (redo_.empty()) return false;
    std::unique_ptr<OperazioneUndo> step = std::move(redo_.front());
    redo_.pop_front();
    PushUndone(std::move(step));
    return true;
}

void StoriaUndo::DropOldest() {
    if (!undo_.empty()) undo_.pop_back();
}

void StoriaUndo::ClearRedo() {
    redo_.clear();
}

void StoriaUndo::Clear() {
    // Resets the edit unit number to 0 and empties its rows.
    BeginEdit(nullptr);
    undo_.clear();
    redo_.clear();
}

void StoriaUndo::BeginEdit(OrvDataUnit* unit) {
    editUnitId_ = unit ? unit->GetUnitId() : 0;
    editRows_->Clear();
}
