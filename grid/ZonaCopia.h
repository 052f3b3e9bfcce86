#pragma once
// The block last copied in a grid view: marked with a dotted frame while it
// is the program's copy source, and read by a paste anywhere in the program
// cell by cell, or whole as clipboard text or as an XHTML page. The copy
// zone never inverts; a single cell counts as a block here.

#include "grid/ZonaSelezione.h"
#include "services/SorgenteCopy.h"

class ZonaCopia : public ZonaSelezione, public SorgenteCopy {
public:
    explicit ZonaCopia(ODTView& view);
    ZonaCopia(const ZonaCopia&) = delete;
    ZonaCopia& operator=(const ZonaCopia&) = delete;
    ~ZonaCopia() override = default;

    // Takes the selection's corners and marks; not shown.
    void AssignFrom(const ZonaSelezione& selection);

    // The block's outer edges, each replaced by the cells area's edge where
    // the block runs off screen; false when no part of it is visible.
    bool ComputeRect() override;
    // After rows went away: a block starting past the last row is no longer
    // shown, one running past it ends at it.
    void Revalidate() override;
    // The frame, only while this zone is the program's copy source.
    void Draw(Canvas& dc) override;
    void Show() override;
    void Hide() override;

    // Tab-separated rows of the cells in edit form, each cell quoted as the
    // rows text writer quotes a field; a block of two or more rows ends each
    // row with LF. False when the text cannot be held.
    bool GetText(CStringW& out) const;
    // The block as the program's XHTML page; false without a page writer.
    bool GetHtml(CStringW& out) const;

    // SorgenteCopy.
    int ColumnCount() override;
    int RowCount() override;
    bool GetData(CStringW& out, int format) override;
    bool GetCellText(int rowOffset, int columnOffset, CStringW& out) override;
    void Release() override;

private:
    // The frame's area on screen (one pixel beyond the block on every side).
    void InvalidateFrame();

    // Which sides of the rectangle are the block's own edges.
    bool drawLeft_ = false;
    bool drawTop_ = false;
    bool drawRight_ = false;
    bool drawBottom_ = false;
};
