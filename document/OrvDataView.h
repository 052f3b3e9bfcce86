#pragma once
// A view of one data unit inside one data window. The grid view implements
// it; the table model never calls a view directly but through the view list,
// and the undo history keeps a view's id rather than its address, so a step
// recorded from a view that has since closed finds nothing instead of freed
// memory.

#include "core/CStringW.h"
#include "core/Posizione.h"
#include "document/DataUnitPosition.h"

#include <cstdint>

class OrvDataUnit;
class OrvDataWindow;
struct TypedRow;

class OrvDataView {
public:
    OrvDataView(OrvDataUnit* unit, OrvDataWindow* window);
    OrvDataView(const OrvDataView&) = delete;
    OrvDataView& operator=(const OrvDataView&) = delete;
    virtual ~OrvDataView();

    OrvDataUnit* GetUnit() const { return unit_; }
    OrvDataWindow* GetWindow() const { return window_; }
    // Unique among all views made while the program runs; never 0.
    uint64_t GetViewId() const { return viewId_; }

    // A notification of ViewNotification (kind, a, b).
    virtual void Notify(int kind, int a, int b) = 0;
    // The view's view index, row and column.
    virtual void GetPosition(DataUnitPosition& out) const = 0;
    // The page set-up of the view's print setup; false when nothing changed.
    virtual bool PageSetup() { return false; }

    // The grid view's cursor, read and set by the undo history. Other views
    // have none.
    virtual bool IsGridView() const { return false; }
    virtual Posizione GetCursorPosition() const { return Posizione(-1, -1); }
    // Sets cursor and selection without redrawing (a view in the background).
    virtual void PlaceCursor(int row, int column);
    // Moves the visible cursor and brings the cell into sight (the active view).
    virtual void MoveCursorVisibly(int row, int column);
    // Extracts the rows whose column holds text, positioned on row (drill-down).
    virtual void ExtractByValue(int column, const CStringW& text, int row);
    // Measures every row again (rows rebuilt under the view); false for a
    // view without row heights.
    virtual bool RecalcAllRowHeights() { return false; }
    // The rows of the view's selection (indexes, inclusive); false, with -1
    // and -1, for a view without one.
    virtual bool GetSelectedRowRange(int& firstRow, int& lastRow) const {
        firstRow = lastRow = -1;
        return false;
    }

    // Typing: what the cells typed into row wrote since the cursor came to it,
    // while nothing else changed the row; null when nothing was typed there.
    virtual const TypedRow* GetTypedRow(int /*row*/) const { return nullptr; }

private:
    OrvDataUnit* unit_;
    OrvDataWindow* window_;
    uint64_t viewId_;
};
