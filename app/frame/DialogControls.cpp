/*
 * Helpers that let dialog code reach Qt widgets by numeric control id, read and write their text
 * whatever the widget kind, name controls for assistive tools after their labels, and fill list
 * boxes and combos from ListaContCampo rows. A row shows its kTextKey text, stands for its kKeyKey
 * text and counts as selected while its kMarkKey text is not empty. Item index and row index are
 * the same number, so rows must keep the order they had when filled until they are read back.
 * Combo readers give the selected row's key, or the edit's text when it names no row.
 */
#include "app/frame/DialogControls.h"

#include "app/frame/QtText.h"
#include "app/frame/TLComboBox.h"
#include "app/frame/TLListBox.h"
#include "core/ContCampo.h"
#include "core/ListNode.h"
#include "core/ListaContCampo.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

QString WidgetText(const QWidget* control) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(control)) return text->toPlainText();
    if (const auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
    if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(control)) return group->title();
    // Any other widget answers with its window title, the same property SetControlText writes for
    // it; null gives an empty text.
    return control ? control->windowTitle() : QString();
}

// The row's text of a key; empty for a missing row or key.
CStringW RowText(const ListaContCampo& rows, int index, int key) {
    CStringW text;
    ContCampo row;
    // When GetAt fails, text stays empty.
    if (rows.GetAt(index, row)) row.GetText(key, text);
    return text;
}

// The rows in order: the list is linked, so walking it beats indexing.
std::vector<ContCampo*> RowsInOrder(const ListaContCampo& rows) {
    std::vector<ContCampo*> all;
    // max keeps a negative count from turning into a huge size_t reserve.
    all.reserve(size_t(std::max(0, rows.GetCount())));
    for (const ListNode* node = rows.GetFirstNode(); node; node = node->GetNext())
        all.push_back(static_cast<ContCampo*>(node->GetStorage()));
    return all;
}

// The name a control last took from its label, told from one a form gave.
constexpr const char* kNameFromLabel = "orvNameFromLabel";

void NameAfterLabel(QWidget* control, const QString& name) {
    const QString given = control->accessibleName();
    // A control is renamed only when the label gives a name and the control has none, or still has
    // the one it last took from a label. Example: a label named it "Rate" and the property holds
    // "Rate"; the label now reads "Rate %", so it is renamed. A name a form set itself differs
    // from the property and is kept.
    if (name.isEmpty() || (!given.isEmpty() && given != control->property(kNameFromLabel).toString())) return;
    control->setAccessibleName(name);
    // The property records the label's name so that the next call can tell it from one a form
    // gave.
    control->setProperty(kNameFromLabel, name);
}

} // namespace

QWidget* DialogControls::FindItem(const QWidget* window, int controlId) {
    // A control's id is its objectName written as decimal text; findChild searches the whole tree
    // below window and returns null for a null window or no match.
    return window ? window->findChild<QWidget*>(QString::number(controlId)) : nullptr;
}

void DialogControls::AddListString(QWidget* control, const CStringW& text) {
    if (auto* list = dynamic_cast<TLListBox*>(control))
        list->AddString(text);
    else if (auto* combo = dynamic_cast<TLComboBox*>(control))
        combo->AddString(text);
    else if (auto* plainList = qobject_cast<QListWidget*>(control))
        plainList->addItem(QtText::ToQString(text));
    else if (auto* plainCombo = qobject_cast<QComboBox*>(control))
        plainCombo->addItem(QtText::ToQString(text));
}

void DialogControls::SetCheckBox(QAbstractButton* box, bool checked) {
    if (box) box->setChecked(checked);
}

bool DialogControls::IsCheckBoxChecked(const QAbstractButton* box) {
    return box && box->isChecked();
}

void DialogControls::SetButtonChecked(const QWidget* window, int controlId, bool checked) {
    SetCheckBox(qobject_cast<QAbstractButton*>(FindItem(window, controlId)), checked);
}

bool DialogControls::IsButtonChecked(const QWidget* window, int controlId) {
    return IsCheckBoxChecked(qobject_cast<QAbstractButton*>(FindItem(window, controlId)));
}

void DialogControls::EnableDialogItem(const QWidget* window, int controlId, bool enable) {
    if (QWidget* item = FindItem(window, controlId)) item->setEnabled(enable);
}

int DialogControls::ShowDialogItem(const QWidget* window, int controlId, bool show) {
    QWidget* item = FindItem(window, controlId);
    // The result tells whether the control was found, not whether it was visible before.
    if (!item) return 0;
    item->setVisible(show);
    return 1;
}

CStringW DialogControls::GetItemText(const QWidget* window, int controlId, int bufferSize) {
    const QWidget* item = FindItem(window, controlId);
    if (!item) return CStringW();
    // bufferSize counts one place beyond the text, so at most size - 1 characters come back: with
    // 10, a 15-character text keeps 9. Zero or less uses kDefaultBufferSize.
    const int size = bufferSize > 0 ? bufferSize : kDefaultBufferSize;
    QString text = WidgetText(item);
    if (text.size() > size - 1) text.truncate(size - 1);
    return QtText::FromQString(text);
}

bool DialogControls::SetItemText(const QWidget* window, int controlId, const CStringW& text) {
    QWidget* item = FindItem(window, controlId);
    if (!item) return false;
    SetControlText(item, QtText::ToQString(text));
    return true;
}

void DialogControls::SetControlText(QWidget* control, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        plain->setPlainText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->setEditText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
        // The accessible name follows the new text, without mnemonic markers.
        button->setAccessibleName(QtText::WithoutMnemonics(text));
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(text);
        group->setAccessibleName(QtText::WithoutMnemonics(text));
    } else if (control) {
        control->setWindowTitle(text);
    }
}

QLabel* DialogControls::MakeLabel(QWidget* parent, const QString& caption, QWidget* buddy) {
    // With a buddy the caption keeps its mnemonic, whose key moves focus to the buddy; without one
    // the markers are stripped.
    auto* label = new QLabel(buddy ? caption : QtText::WithoutMnemonics(caption), parent);
    if (buddy) label->setBuddy(buddy);
    return label;
}

void DialogControls::NameControls(QWidget* root) {
    if (!root) return;
    // The labels are collected once for the whole tree below root; labels outside it are never
    // matched.
    const QList<QLabel*> labels = root->findChildren<QLabel*>();
    // The label whose buddy the control is; without one, the title of the
    // group box it stands in (as Qt names an edit there), else of its page or
    // window, so that nothing is read out without a name.
    const auto labelOf = [&labels](const QWidget* control) {
        for (const QLabel* label : labels)
            if (label->buddy() == control) return QtText::WithoutMnemonics(label->text()).trimmed();
        // Only the control's direct parent counts as its group box.
        if (const auto* group = qobject_cast<const QGroupBox*>(control->parentWidget());
            group && !group->title().trimmed().isEmpty())
            return QtText::WithoutMnemonics(group->title()).trimmed();
        // The climb may go past root, up to the top-level window.
        for (const QWidget* up = control->parentWidget(); up; up = up->parentWidget())
            if (!up->windowTitle().trimmed().isEmpty()) return QtText::WithoutMnemonics(up->windowTitle()).trimmed();
        return QString();
    };
    for (QComboBox* combo : root->findChildren<QComboBox*>()) {
        NameAfterLabel(combo, labelOf(combo));
        // A combo's line edit takes the combo's resulting name, and keeps following it only while
        // it still carries the name it took last time.
        if (QLineEdit* edit = combo->lineEdit()) NameAfterLabel(edit, combo->accessibleName());
    }
    for (QListView* list : root->findChildren<QListView*>()) {
        // A combo's drop-down is a list of its own, read as part of the combo.
        bool inCombo = false;
        // The climb stops at root, so a combo above root does not count.
        for (const QWidget* up = list->parentWidget(); up && up != root && !inCombo; up = up->parentWidget())
            inCombo = qobject_cast<const QComboBox*>(up) != nullptr;
        if (!inCombo) NameAfterLabel(list, labelOf(list));
    }
}

CStringW DialogControls::GetEditText(const QWidget* edit, int length) {
    if (!edit) return CStringW();
    QString text = WidgetText(edit);
    // A length of zero or less keeps the whole text; unlike GetItemText, length is the number of
    // characters kept.
    if (length > 0 && text.size() > length) text.truncate(length);
    return QtText::FromQString(text);
}

void DialogControls::SetEditText(QWidget* edit, const CStringW& text) {
    // Any other kind of widget is left as it is.
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->setText(QtText::ToQString(text));
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
        plain->setPlainText(QtText::ToQString(text));
}

void DialogControls::FillListFromRows(QWidget* control, ListaContCampo& rows, const CStringW& selectKey,
                                      bool sort, bool firstWhenNoKey) {
    auto* list = dynamic_cast<TLListBox*>(control);
    auto* combo = dynamic_cast<TLComboBox*>(control);
    // Any other control leaves the rows unsorted and untouched.
    if (!list && !combo) return;
    // Sorting changes rows in place before they are read, so item i is row i in the sorted order.
    if (sort) rows.SortByKey4(true);
    const std::vector<ContCampo*> all = RowsInOrder(rows);
    const int count = int(all.size());
    QStringList texts;
    texts.reserve(count);
    int found = -1;
    int top = -1;
    std::vector<int> marked;
    const CStringW noText;
    for (int i = 0; i < count; ++i) {
        const ContCampo* row = all[size_t(i)];
        CStringW text;
        row->GetText(kTextKey, text);
        texts.push_back(QtText::ToQString(text));
        // Compared in place: a long list must not copy every key.
        const bool isFound = found < 0 && row->TextEquals(kKeyKey, selectKey);
        const bool isMarked = !row->TextEquals(kMarkKey, noText);
        if (isFound) found = i;
        if (isMarked) marked.push_back(i);
        // The list scrolls to the first row that is found or marked.
        if (top < 0 && (isFound || isMarked)) top = i;
    }
    // The items go in in one call: a long list must not be laid out per row.
    if (list) {
        list->clear();
        list->addItems(texts);
        for (const int i : marked)
            list->SetSel(i, true);
        list->SetTopIndex(top < 0 ? 0 : top);
    } else {
        combo->clear();
        combo->addItems(texts);
        // Adding items to an empty combo selects the first one; this clears that selection.
        combo->setCurrentIndex(-1);
    }
    // While any row is marked, the marks alone are the selection; the key and firstWhenNoKey are
    // ignored.
    if (!marked.empty()) return;
    // Example: with an empty key, no row found and firstWhenNoKey set, found becomes 0 and the
    // first item is selected when there is one. A key that matches no row selects nothing.
    if (found < 0 && !selectKey.HasText() && firstWhenNoKey) found = 0;
    if (count > 0 && found >= 0) {
        if (list)
            list->SetCurSel(found);
        else
            combo->SetCurSel(found);
    }
}

void DialogControls::FillComboWithText(TLComboBox* combo, ListaContCampo& rows, const CStringW& text,
                                       bool sort) {
    if (!combo) return;
    // A combo stands for a stored value: nothing stored selects nothing, or
    // an untouched OK would store the first row.
    FillListFromRows(combo, rows, text, sort, false);
    // When the text names no row, the edit shows it with the spaces trimmed; blank text leaves the
    // edit empty.
    if (combo->GetCurSel() >= 0) return;
    CStringW trimmed = text;
    trimmed.TrimChar(u' ');
    if (!trimmed.HasText()) return;
    combo->SetText(trimmed);
    combo->SetEditSel(-1, -1);
}

CStringW DialogControls::FillComboKeepingText(TLComboBox* combo, ListaContCampo& rows, const CStringW& text) {
    FillComboWithText(combo, rows, text, false);
    // The key read straight after filling is what a later ReadComboKeepingText takes as untouched.
    return GetComboSelectedKey(combo, rows, false);
}

CStringW DialogControls::ReadComboKeepingText(const TLComboBox* combo, const ListaContCampo& rows,
                                              const CStringW& text, const CStringW& untouched) {
    const CStringW read = GetComboSelectedKey(combo, rows, false);
    // If the combo reads as it did just after filling, the caller's original text comes back
    // unchanged. Example: " X " matches no row, so the edit shows "X" and untouched is "X". Left
    // alone, the combo reads "X" again, so " X " is returned and the spaces survive.
    return read == untouched ? text : read;
}

void DialogControls::FillMultiSelectList(QWidget* control, const ListaContCampo& rows,
                                         const CStringW& currentKey) {
    auto* list = dynamic_cast<TLListBox*>(control);
    if (!list) return;
    int current = -1;
    int top = -1;
    bool anySelected = false;
    const std::vector<ContCampo*> all = RowsInOrder(rows);
    // The walk stops at the shorter of rows and items, so the list must already hold the rows'
    // items in the same order, as FillListFromRows leaves it.
    for (int i = 0; i < int(all.size()) && i < list->count(); ++i) {
        CStringW mark;
        CStringW key;
        all[size_t(i)]->GetText(kMarkKey, mark);
        all[size_t(i)]->GetText(kKeyKey, key);
        const bool selected = mark.HasText();
        list->SetSel(i, selected);
        anySelected = anySelected || selected;
        if (current < 0 && key == currentKey) current = i;
        if (top < 0 && (selected || current == i)) top = i;
    }
    list->SetTopIndex(top < 0 ? 0 : top);
    // A current item is set only when nothing is selected: the row with currentKey, else the
    // first.
    if (!anySelected && list->count() > 0) list->SetCurSel(current < 0 ? 0 : current);
}

CStringW DialogControls::StoreListSelection(QWidget* control, ListaContCampo& rows) {
    auto* list = dynamic_cast<TLListBox*>(control);
    if (!list) return CStringW();
    const std::vector<ContCampo*> all = RowsInOrder(rows);
    for (int i = 0; i < int(all.size()); ++i) {
        ContCampo* row = all[size_t(i)];
        // Selected rows get the mark "1" and all others lose their mark, so the rows hold exactly
        // what the list shows.
        if (list->GetSel(i))
            row->SetText(kMarkKey, CStringW(u"1"));
        else
            row->RemoveKey(kMarkKey);
    }
    const int selected = list->GetCurSel();
    // The result is the current item's key, or empty when there is no current item.
    return selected < 0 ? CStringW() : RowText(rows, selected, kKeyKey);
}

CStringW DialogControls::GetComboSelectedKey(const TLComboBox* combo, const ListaContCampo& rows,
                                             bool typedMustBeKey) {
    if (!combo) return CStringW();
    // One rule for every combo: what its edit shows is the answer when it is
    // not the selected row's text, however it got there (typed, pasted, set
    // by assistive tools); the list's row otherwise.
    int selected = combo->currentIndex();
    const QLineEdit* edit = combo->isEditable() ? combo->lineEdit() : nullptr;
    // An edit text that differs from the selected item's text counts, so the selection is dropped.
    if (edit && selected >= 0 && edit->text() != combo->itemText(selected)) selected = -1;
    // A row's whole text in the edit names that row.
    if (edit && selected < 0) selected = combo->findText(edit->text(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (selected >= 0) return RowText(rows, selected, kKeyKey);
    QString shown = edit ? edit->text() : QString();
    // The typed text is cut to kDefaultBufferSize - 1 characters, as GetItemText cuts it by
    // default.
    if (shown.size() > kDefaultBufferSize - 1) shown.truncate(kDefaultBufferSize - 1);
    CStringW typed = QtText::FromQString(shown);
    // With typedMustBeKey, typed text is returned only when some row has it as its key, and an
    // empty text otherwise.
    if (typedMustBeKey && rows.FindRow(kKeyKey, typed) < 0) typed.Clear();
    return typed;
}
