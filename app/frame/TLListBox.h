#pragma once
// A list box of a dialog, bound to its control number, speaking CStringW, in
// single or multiple selection. The current selection of a single-selection
// list is its selected item; a multiple-selection list has none and ignores
// SetCurSel.

#include "core/CStringW.h"

#include <QListWidget>
#include <functional>

class TLListBox : public QListWidget {
    Q_OBJECT
public:
    TLListBox(QWidget* parent, int controlId, bool multipleSelection = false, bool sorted = false);

    bool IsMultipleSelection() const;
    bool IsSorted() const { return sorted_; }
    int AddString(const CStringW& text);
    // index -1 appends.
    int InsertString(const CStringW& text, int index);
    // As TLComboBox::SelectString; -1 without looking on a multiple-selection list.
    int SelectString(const CStringW& text, int start);
    int FindStringExact(const CStringW& text, int start) const;
    // -1 when nothing is selected, and always on a multiple-selection list.
    int GetCurSel() const;
    // Selects one item (-1: none); nothing on a multiple-selection list.
    bool SetCurSel(int index);
    bool GetSel(int index) const;
    void SetSel(int index, bool selected);
    int GetTopIndex() const;
    void SetTopIndex(int index);
    CStringW GetItemString(int index) const;

    // Shared by the list and the combo: where text goes in a sorted control
    // (after equal texts, ignoring case), and the first item after start
    // (wrapping, -1: from the top) that begins with (whole: equals) text,
    // ignoring case; -1 when none.
    static int SortedPosition(const std::function<QString(int)>& itemText, int count, const QString& text);
    static int FindFrom(const std::function<QString(int)>& itemText, int count, const QString& text,
                        int start, bool whole);

private:
    bool sorted_;
};
