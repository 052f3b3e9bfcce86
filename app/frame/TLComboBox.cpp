/*
 * Wraps QComboBox with the list-style calls dialogs use, converting between CStringW and QString
 * at each call. Sorted positions and searches come from TLListBox's static helpers, which read
 * item texts through a lambda. In an editable combo the current index counts as a selection only
 * while the edit text still equals that item. Inserts keep an empty selection empty and leave the
 * typed text in place.
 */
#include "app/frame/TLComboBox.h"

#include "app/frame/QtText.h"
#include "app/frame/TLListBox.h"

#include <QLineEdit>

TLComboBox::TLComboBox(QWidget* parent, int controlId, bool editable, bool sorted)
    : QComboBox(parent), sorted_(sorted) {
    setObjectName(QString::number(controlId));
    setEditable(editable);
    if (editable) {
        // Typed texts stay in the edit field; they never become items.
        setInsertPolicy(QComboBox::NoInsert);
        // With no completer, typing is not completed from the items.
        setCompleter(nullptr);
    }
    setMaxVisibleItems(12);
}

int TLComboBox::GetCurSel() const {
    const int index = currentIndex();
    if (index < 0) return -1;
    // currentIndex still points at an item after the user edits the text. A different edit text
    // therefore reports no selection.
    if (isEditable() && lineEdit() && lineEdit()->text() != itemText(index)) return -1;
    return index;
}

bool TLComboBox::SetCurSel(int index) {
    if (index < -1 || index >= count()) return false;
    setCurrentIndex(index);
    return true;
}

CStringW TLComboBox::GetText(int maximum) const {
    const int index = GetCurSel();
    if (index < 0) return CStringW();
    QString text = itemText(index);
    if (maximum > 0 && text.size() > maximum) text.truncate(maximum);
    return QtText::FromQString(text);
}

CStringW TLComboBox::GetWindowText(int length) const {
    QString text = currentText();
    if (length > 0 && text.size() > length) text.truncate(length);
    return QtText::FromQString(text);
}

int TLComboBox::AddString(const CStringW& text) {
    const QString item = QtText::ToQString(text);
    int at = count();
    // The binary search puts the new item after items equal to it ignoring case. With items "a"
    // and "c", "B" goes to position 1.
    if (sorted_) at = TLListBox::SortedPosition([this](int i) { return itemText(i); }, count(), item);
    const QString shown = isEditable() ? currentText() : QString();
    const int selected = currentIndex();
    insertItem(at, item);
    // An insert must not change what the user sees or typed.
    if (selected < 0) {
        setCurrentIndex(-1);
        if (isEditable()) setEditText(shown);
    }
    return at;
}

int TLComboBox::InsertString(const CStringW& text, int index) {
    // Any out-of-range index, -1 included, appends.
    const int at = index < 0 || index > count() ? count() : index;
    const int selected = currentIndex();
    insertItem(at, QtText::ToQString(text));
    if (selected < 0) setCurrentIndex(-1);
    return at;
}

int TLComboBox::SelectString(const CStringW& text, int start) {
    const int found = TLListBox::FindFrom([this](int i) { return itemText(i); }, count(),
                                          QtText::ToQString(text), start, false);
    // The search starts one past start and wraps, so passing the selected index moves to the next
    // match.
    if (found >= 0) setCurrentIndex(found);
    return found;
}

int TLComboBox::FindStringExact(const CStringW& text, int start) const {
    return TLListBox::FindFrom([this](int i) { return itemText(i); }, count(), QtText::ToQString(text), start,
                               true);
}

void TLComboBox::SetText(const CStringW& text) {
    // A start of -1 searches from the top.
    const int found = FindStringExact(text, -1);
    if (found >= 0) {
        setCurrentIndex(found);
        return;
    }
    if (!isEditable()) return;
    // The selection is cleared first, so the typed text is not tied to any item.
    setCurrentIndex(-1);
    setEditText(QtText::ToQString(text));
    lineEdit()->selectAll();
}

void TLComboBox::SetEditSel(int start, int end) {
    if (!isEditable()) return;
    const int length = int(lineEdit()->text().size());
    // Negative positions mean the end of the text, and positions past the end are clamped to it;
    // (0, -1) selects everything.
    const int from = start < 0 ? length : std::min(start, length);
    const int to = end < 0 ? length : std::min(end, length);
    lineEdit()->setSelection(from, to - from);
}
