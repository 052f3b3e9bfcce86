#pragma once
// A combo box of a dialog, bound to its control number, speaking CStringW.
// The list behaviour dialogs rely on is built here once: selecting by the
// start of a text, finding a whole text ignoring case, sorted inserts.
// "Selected" is the list item shown in the edit field; a typed text that no
// longer equals that item leaves nothing selected.

#include "core/CStringW.h"

#include <QComboBox>

class TLComboBox : public QComboBox {
    Q_OBJECT
public:
    // editable: a combo with an edit field; sorted: items are inserted in order.
    TLComboBox(QWidget* parent, int controlId, bool editable, bool sorted = false);

    bool IsSorted() const { return sorted_; }
    // Index of the selected item; -1 when none.
    int GetCurSel() const;
    // Selects an item (-1: none); false when the index is out of range.
    bool SetCurSel(int index);
    // Text of the selected item cut at maximum; empty when nothing is selected.
    CStringW GetText(int maximum = 256) const;
    // The edit field's text (length 0: the whole text).
    CStringW GetWindowText(int length = 0) const;
    int AddString(const CStringW& text);
    // index -1 appends.
    int InsertString(const CStringW& text, int index);
    // The first item after start (wrapping; -1: from the top) whose text begins
    // with text, ignoring case, is selected; its index or -1.
    int SelectString(const CStringW& text, int start);
    // The first item after start whose whole text equals text, ignoring case; -1 when none.
    int FindStringExact(const CStringW& text, int start) const;
    // Selects the item equal to text ignoring case, else puts the text into
    // the edit field, all of it selected.
    void SetText(const CStringW& text);
    void SetEditSel(int start, int end);

private:
    bool sorted_;
};
