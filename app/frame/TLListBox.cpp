/*
 * Wraps QListWidget with the list-box calls dialogs use, converting CStringW at each call. It also
 * holds the two static helpers the combo box shares: a binary search for a sorted insert position,
 * and a wrapping search by prefix or whole text. Both ignore case and read item texts through a
 * callback. Calls built on one current selection refuse on a multiple-selection list, while GetSel
 * and SetSel work on each row.
 */
#include "app/frame/TLListBox.h"

#include "app/frame/QtText.h"

#include <QScrollBar>

TLListBox::TLListBox(QWidget* parent, int controlId, bool multipleSelection, bool sorted)
    : QListWidget(parent), sorted_(sorted) {
    setObjectName(QString::number(controlId));
    setSelectionMode(multipleSelection ? QAbstractItemView::MultiSelection
                                       : QAbstractItemView::SingleSelection);
    // Every row has the same height: long lists are laid out at once.
    setUniformItemSizes(true);
}

bool TLListBox::IsMultipleSelection() const {
    // ExtendedSelection also counts as multiple, though the constructor sets only MultiSelection
    // or SingleSelection.
    return selectionMode() == QAbstractItemView::MultiSelection ||
           selectionMode() == QAbstractItemView::ExtendedSelection;
}

int TLListBox::AddString(const CStringW& text) {
    const QString item = QtText::ToQString(text);
    const int at =
        sorted_ ? SortedPosition([this](int i) { return this->item(i)->text(); }, count(), item) : count();
    insertItem(at, item);
    return at;
}

int TLListBox::InsertString(const CStringW& text, int index) {
    const int at = index < 0 || index > count() ? count() : index;
    insertItem(at, QtText::ToQString(text));
    return at;
}

int TLListBox::SelectString(const CStringW& text, int start) {
    if (IsMultipleSelection()) return -1;
    const int found =
        FindFrom([this](int i) { return item(i)->text(); }, count(), QtText::ToQString(text), start, false);
    if (found >= 0) SetCurSel(found);
    return found;
}

int TLListBox::FindStringExact(const CStringW& text, int start) const {
    return FindFrom([this](int i) { return item(i)->text(); }, count(), QtText::ToQString(text), start, true);
}

int TLListBox::GetCurSel() const {
    if (IsMultipleSelection()) return -1;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    // In single selection at most one index is selected, so the first one is the selected row.
    return selected.isEmpty() ? -1 : selected.first().row();
}

bool TLListBox::SetCurSel(int index) {
    if (IsMultipleSelection() || index < -1 || index >= count()) return false;
    // -1 clears the selection instead of selecting a row.
    if (index < 0) {
        clearSelection();
        return true;
    }
    // ClearAndSelect makes the row current and replaces any earlier selection in one step.
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    return true;
}

bool TLListBox::GetSel(int index) const {
    const QListWidgetItem* row = item(index);
    return row && row->isSelected();
}

void TLListBox::SetSel(int index, bool selected) {
    if (QListWidgetItem* row = item(index)) row->setSelected(selected);
}

int TLListBox::GetTopIndex() const {
    // The row under a point just inside the viewport's top-left corner is the first visible one;
    // an empty list gives 0.
    const QModelIndex top = indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

void TLListBox::SetTopIndex(int index) {
    if (QListWidgetItem* row = item(index)) scrollToItem(row, QAbstractItemView::PositionAtTop);
}

CStringW TLListBox::GetItemString(int index) const {
    const QListWidgetItem* row = item(index);
    return row ? QtText::FromQString(row->text()) : CStringW();
}

// This is an upper-bound binary search and needs the items already in case-insensitive order. For
// items "a", "b", "b", "c" and text "B": middle 2 is not greater, so low becomes 3; middle 3 is
// greater, so high becomes 3. The result is 3, after both "b".
int TLListBox::SortedPosition(const std::function<QString(int)>& itemText, int count, const QString& text) {
    int low = 0;
    int high = count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (QString::compare(itemText(middle), text, Qt::CaseInsensitive) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int TLListBox::FindFrom(const std::function<QString(int)>& itemText, int count, const QString& text,
                        int start, bool whole) {
    // An empty list has no match.
    if (count <= 0) return -1;
    // The search begins one past start, so repeated calls step through the matches, and start
    // itself is checked last. With count 5 and start 3 the order is 4, 0, 1, 2, 3.
    const int first = start < 0 || start >= count ? 0 : start + 1;
    for (int step = 0; step < count; ++step) {
        const int i = (first + step) % count;
        const QString item = itemText(i);
        if (whole ? QString::compare(item, text, Qt::CaseInsensitive) == 0
                  : item.startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}
