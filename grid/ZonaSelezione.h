#pragma once
// The grid's selection: the block between an anchor and an end cell, with
// marks for whole rows and whole columns, shown inverted. A single cell is
// never inverted (the cursor shows it). The view inverts the block from this
// state whenever it paints; showing and hiding invalidate its rectangle.

#include "core/Posizione.h"
#include "grid/OggettiODTView.h"
#include "platform/PixelRect.h"

class Canvas;
class ODTView;

class ZonaSelezione : public OggettiODTView {
public:
    explicit ZonaSelezione(ODTView& view);
    ZonaSelezione(const ZonaSelezione& other) = default;
    ZonaSelezione& operator=(const ZonaSelezione&) = delete;
    ~ZonaSelezione() override = default;

    // The screen rectangle of the block (stored); false with an empty one
    // for a single cell, a block off screen, or no rows or columns.
    virtual bool ComputeRect();
    // Anchor and end held to the table after rows or columns changed.
    virtual void Revalidate();
    // The inversion, clipped to the data area, while shown.
    virtual void Draw(Canvas& dc);
    virtual void Show();
    virtual void Hide();

    // Anchor and end from p and the marks (whole rows: p's row in every
    // column; whole columns: p's column in every row; both: everything).
    void Set(const Posizione& p, bool wholeRows, bool wholeColumns);
    // Moves the end, keeping the marks.
    void SetEnd(const Posizione& p);
    void Normalize();
    // -1 for the row or the column tests the other alone; both -1: false.
    bool Contains(int row, int column) const;
    bool IsSingleCell() const { return topLeft_ == bottomRight_; }
    bool IntersectsVisibleArea() const;
    // A protected or locked row, or a protected view column, inside the block.
    bool IsProtected() const;
    // The block as the destination of a paste of rows x columns: a block of
    // several rows (columns) must be a multiple of the source's, a single row
    // (column) grows to the source's from the anchor; false when it does not
    // fit or then runs past the last row or column.
    bool FitToSource(int rows, int columns);

    // Keyboard selection: moves the end by a move code (the cursor's codes;
    // 13 whole rows, 14 whole columns); the cursor stays where it is.
    void Extend(int code);
    // What changed on screen against the selection as it was before, then
    // the selection's sum in the status bar.
    void RedrawChange(const ZonaSelezione& previous);

    bool IsShown() const { return shown_; }
    bool WholeRows() const { return wholeRows_; }
    bool WholeColumns() const { return wholeColumns_; }
    const Posizione& GetAnchor() const { return anchor_; }
    const Posizione& GetEnd() const { return end_; }
    const Posizione& GetTopLeft() const { return topLeft_; }
    const Posizione& GetBottomRight() const { return bottomRight_; }
    const PixelRect& Rect() const { return rect_; }

protected:
    bool shown_ = false;
    Posizione anchor_;
    Posizione end_;
    Posizione topLeft_;
    Posizione bottomRight_;
    PixelRect rect_{-1, -1, -1, -1};
    bool wholeRows_ = false;
    bool wholeColumns_ = false;
};
