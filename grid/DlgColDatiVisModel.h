#pragma once
// What the column display dialog (4070) holds and decides, without its
// window: the edit texts, the style row, alignment, wrap, protection and
// visibility of one column. OK always closes.

#include "core/CStringW.h"
#include "document/ColumnRecord.h"

class DlgColDatiVisModel {
public:
    // The mouse resize's least width; a narrower column would hide.
    static constexpr int kMinWidth = 25;
    // Ten metres: wider widths are no layout and would overflow the sums of widths.
    static constexpr int kMaxWidth = 100000;
    static constexpr int kStyleRowCount = 9;

    explicit DlgColDatiVisModel(const ColumnRecord& column);

    // The style code of a row and its text ("10 points bold").
    static int StyleCode(int row);
    static CStringW StyleText(int row);

    // The controls' contents, read and written by the form.
    CStringW name;
    CStringW xmlName;
    CStringW header1;
    CStringW header2;
    CStringW description;
    CStringW format;
    CStringW width;
    // -1: no row lists the column's style; OK then keeps it.
    int styleRow = -1;
    int alignment = 0;
    bool wrap = false;
    bool protectedField = false;
    bool visible = true;

    bool IsProtectedEnabled() const { return !column_.SystemProtected; }
    void Store();
    const ColumnRecord& GetColumn() const { return column_; }

private:
    ColumnRecord column_;
};
