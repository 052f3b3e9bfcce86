#pragma once
// One undoable step of a document's history, or one operation of a chain of
// them (the operations chained after the first are undone with it, in order).
// A step keeps what puts its table back as it was: copies of rows, the
// table's views, the document's parameter rows, the cursor. Executing it
// restores that state and, the first time, records the opposite step (its
// inverse), which is what a redo executes.
//
// A step names its table and view by identity, never by address: the unit
// number with the unit object's instance id, and the view's id. Units and
// views may be deleted while the history still holds steps about them; a
// step whose table is gone does nothing (and records no inverse, so the
// history drops it), and one whose view is gone leaves the cursor alone.
//
// The document is held by address: a step lives in its document's history
// and never outlives it.

#include "core/Posizione.h"
#include "document/RigaList.h"

#include <cstdint>
#include <memory>

class ODTabDati;
class OrvCartella;
class OrvDataUnit;
class OrvDataView;
class RowRecord;
class TipoVisteList;

class OperazioneUndo {
public:
    enum Kind {
        kRowsDeleted = 1,
        kRowsInserted = 2,
        kRowsChanged = 3,
        kRowListReplaced = 4,
        kRowsReordered = 5,
        kViewsOrParams = 6,
    };
    // Progress text of the row restores: "Restore".
    static constexpr int kRestoreTextId = 3134;

    // A step recorded from a view: its unit, and its cursor when it is a grid view.
    OperazioneUndo(int kind, OrvDataView* view, int firstRow = -1, int count = 0);
    // A step recorded from a unit (null: a document-wide step, whose document
    // the recording code sets): the cursor of the document's active grid view
    // when that view shows the unit.
    OperazioneUndo(int kind, OrvDataUnit* unit, int firstRow = -1, int count = 0);
    OperazioneUndo(const OperazioneUndo&) = delete;
    OperazioneUndo& operator=(const OperazioneUndo&) = delete;
    // Destroys the saved rows, views and parameters, the chain after it and its inverse.
    virtual ~OperazioneUndo();

    int GetKind() const { return kind_; }
    // The unit number of the table the step concerns; 0 for a document-wide step.
    int GetUnitId() const { return unitId_; }
    // The unit when its document still holds that very unit object, else null.
    OrvDataUnit* FindUnit() const;
    // Set for document-wide steps by the code that records them.
    OrvCartella* GetDocument() const { return document_; }
    void SetDocument(OrvCartella* document);
    bool IsInverse() const { return isInverse_; }
    bool HasView() const { return viewId_ != 0; }

    // The chain: Chain appends step at the end of it (ownership taken).
    OperazioneUndo* GetNext() const { return next_.get(); }
    void Chain(std::unique_ptr<OperazioneUndo> step);
    OperazioneUndo* GetInverse() const { return inverse_.get(); }

    RigaList& GetSavedRows() { return *savedRows_; }
    const RigaList& GetSavedRows() const { return *savedRows_; }
    // Appends a copy of row with the index tag.
    void AddSavedRow(const RowRecord& row, int indexTag);
    // Null when the step does not touch views or parameters.
    const TipoVisteList* GetSavedViews() const { return savedViews_.get(); }
    void SetSavedViews(const TipoVisteList& views);
    const RigaList* GetSavedParams() const { return savedParams_.get(); }
    void SetSavedParams(const RigaList& params);
    // The saved rows are the whole section key1 of the parameter rows: a
    // restore puts back exactly those rows, so rows removed since come back
    // and rows added since go (SetSavedParams only updates rows still there).
    void SetSavedParamSection(const RigaList& params, const CStringW& key1);

    bool GetUnitWasModified() const { return unitWasModified_; }
    void SetUnitWasModified(bool modified) { unitWasModified_ = modified; }
    // (-1, -1) when not recorded.
    const Posizione& GetCursor() const { return cursor_; }
    void SetCursor(const Posizione& cursor) { cursor_ = cursor; }
    int GetFirstRow() const { return firstRow_; }
    void SetFirstRow(int row) { firstRow_ = row; }
    // For kind 2 the number of inserted rows less one.
    int GetCount() const { return count_; }
    void SetCount(int count) { count_ = count; }
    // String id of the name shown in the menu ("Edit", "Delete rows"); 0 = none.
    int GetName() const { return name_; }
    void SetName(int textId) { name_ = textId; }

    // This operation or one chained after it concerns the unit.
    bool ConcernsUnit(const OrvDataUnit* unit) const;
    // Runs this one operation (not its chain) by kind. True; an unknown kind does nothing.
    bool Execute();

private:
    struct Target;
    // The inverse's own constructor: same document, unit and view, marked as inverse.
    OperazioneUndo(int kind, const OperazioneUndo& of);
    void TakeUnit(OrvDataUnit* unit);

    void MakeInverse(int kind, Target& target);
    void RestoreParameters(Target& target);
    // Both true when the parameter rows changed.
    bool RestoreParamRows(RigaList& current, Target& target);
    bool RestoreParamSection(RigaList& current, Target& target);
    void RestoreViews(Target& target);
    void RestoreCursor(Target& target);
    void ExecuteRowsDeleted(Target& target);
    void ExecuteRowsInserted(Target& target);
    void ExecuteRowsChanged(Target& target);
    void ExecuteRowListReplaced(Target& target);
    void ExecuteRowsReordered(Target& target);

    int kind_;
    int unitId_ = 0;
    // The unit object's instance id; 0 with no unit.
    uint64_t unitInstance_ = 0;
    // The document the unit belongs to (the one whose history holds the step).
    OrvCartella* home_ = nullptr;
    std::unique_ptr<RigaList> savedRows_;
    bool isInverse_ = false;
    OrvCartella* document_ = nullptr;
    std::unique_ptr<OperazioneUndo> next_;
    std::unique_ptr<OperazioneUndo> inverse_;
    // The view's id; 0 with no view.
    uint64_t viewId_ = 0;
    std::unique_ptr<TipoVisteList> savedViews_;
    std::unique_ptr<RigaList> savedParams_;
    // Key 1 of the section the saved parameter rows replace whole; empty: none.
    CStringW paramSection_;
    bool unitWasModified_ = false;
    Posizione cursor_{-1, -1};
    int firstRow_ = -1;
    int count_ = 0;
    int name_ = 0;
};
