#pragma once
// The grid's cell cursor: the current cell, copies of its row and column and
// the texts the in-cell editor and the info pane follow. On screen it is the
// cell drawn on the window colour with a frame; the view draws it from this
// state whenever it paints, so showing, hiding and moving it only
// invalidate the cell where it is.

#include "core/CStringW.h"
#include "core/Posizione.h"
#include "document/ColumnRecord.h"
#include "document/RowRecord.h"
#include "grid/OggettiODTView.h"
#include "platform/PixelRect.h"

class Canvas;
struct Pen;
class ODTView;

class Cursore : public Posizione, public OggettiODTView {
public:
    Cursore(ODTView& view, int row, int column);

    // Set, then Update.
    void MoveTo(int row, int column);
    // Row and column held to the table and the view's columns (0 when there
    // are none), then Update.
    void Clamp();
    // Load, then, in the document's active window, the edit position, the
    // status bar and the info pane follow.
    void Update();
    // Copies of the row and view column under the cursor and their texts.
    void Load();
    // The input line shows the cell: its edit text, length limit and protection.
    void HandToEditor();
    // The table has rows, the view has columns and the cell is on screen;
    // also stores the cell's rectangle.
    bool IsVisible();

    void Show();
    void Hide();
    // The cell's content on the window colour, and the frame while shown.
    void Draw(Canvas& dc);
    // The same with the in-cell editor's text as typed and the editing frame.
    void DrawWhileEditing(Canvas& dc, const CStringW& editorText);
    // Marks the cell's rectangle for repainting when it is on screen.
    void Invalidate();

    bool IsShown() const { return shown_; }
    bool IsProtected() const { return protected_; }
    const PixelRect& CellRectangle() const { return rect_; }
    const ColumnRecord& Column() const { return column_; }
    const RowRecord& Row() const { return row_; }
    const CStringW& Value() const { return value_; }
    const CStringW& InputText() const { return inputText_; }
    const CStringW& EditText() const { return editText_; }
    int Style() const { return style_; }

private:
    void DrawCell(Canvas& dc, const CStringW& text, bool typed, const Pen& framePen);

    PixelRect rect_;
    bool shown_ = false;
    bool protected_ = false;
    ColumnRecord column_;
    RowRecord row_;
    CStringW inputText_;
    CStringW value_;
    CStringW editText_;
    int style_ = 0;
};
