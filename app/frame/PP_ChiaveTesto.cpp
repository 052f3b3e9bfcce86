/*
 * Edits two parallel ContCampo collections, keys and values numbered from 1, on a property page.
 * The constructor copies them into rows_; each row holds the key, the value, a sort copy of the
 * key and the shown line. Fill redraws the list from rows_, and Evaluate picks from the two edits
 * which button applies. StoreData writes rows_ back, numbered from 1.
 */
#include "app/frame/PP_ChiaveTesto.h"

#include "app/frame/DialogControls.h"
#include "app/frame/OrvDialogWindow.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLListBox.h"
#include "core/ContCampo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kKey = DialogControls::kKeyKey;
constexpr int kText = DialogControls::kTextKey;
constexpr int kSort = DialogControls::kSortKey;

// A tab or a line break would break the list's "key, blank, tab, value" form.
bool HasBreaks(const CStringW& text) {
    for (unsigned i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text.GetAt(i);
        if (c == u'\t' || c == u'\n' || c == u'\r') return true;
    }
    return false;
}

ContCampo MakeRow(const CStringW& key, const CStringW& value) {
    ContCampo row;
    row.SetText(kKey, key);
    row.SetText(PP_ChiaveTesto::kValueKey, value);
    row.SetText(kSort, key);
    CStringW shown(key);
    // Key "A" with value "x" is shown as "A \tx".
    shown += CStringW(u" \t");
    shown += value;
    row.SetText(kText, shown);
    return row;
}

CStringW TextOf(const ContCampo& row, int key) {
    CStringW text;
    row.GetText(key, text);
    return text;
}

} // namespace

PP_ChiaveTesto::PP_ChiaveTesto(TLPropertySheet* sheet, ContCampo& keys, ContCampo& values)
    : TLPropertyPage(sheet, kDialogId, CStringW()), keys_(keys), values_(values) {
    const int highest = keys_.MaxKey();
    for (int i = 1; i <= highest; ++i)
        rows_.Add(MakeRow(TextOf(keys_, i), TextOf(values_, i)));
}

void PP_ChiaveTesto::SetupPage() {
    list_ = new TLListBox(this, kControlList);
    key_ = new TLEdit(this, kControlKey);
    value_ = new TLEdit(this, kControlValue);
    add_ = new QPushButton(Text(kControlAdd), this);
    modify_ = new QPushButton(Text(kControlModify), this);
    remove_ = new QPushButton(Text(kControlRemove), this);
    valueIsKey_ = new QPushButton(Text(kControlValueIsKey), this);
    add_->setObjectName(QString::number(kControlAdd));
    modify_->setObjectName(QString::number(kControlModify));
    remove_->setObjectName(QString::number(kControlRemove));
    valueIsKey_->setObjectName(QString::number(kControlValueIsKey));

    auto* fields = new QGridLayout;
    // The '&' of a label marks the key that moves to its field, so each label has one.
    auto* keyLabel = new QLabel(Text(kControlKey), this);
    keyLabel->setBuddy(key_);
    auto* valueLabel = new QLabel(Text(kControlValue), this);
    valueLabel->setBuddy(value_);
    fields->addWidget(keyLabel, 0, 0);
    fields->addWidget(key_, 0, 1);
    fields->addWidget(valueLabel, 1, 0);
    fields->addWidget(value_, 1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {add_, modify_, remove_, valueIsKey_})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // With either side locked, Add and Remove are hidden and the key edit follows keysEditable.
    // With values locked, Modify and value-is-key are hidden too, and both edits are disabled.
    if (!keysEditable || !valuesEditable) {
        add_->hide();
        remove_->hide();
        key_->setEnabled(keysEditable);
    }
    if (!valuesEditable) {
        modify_->hide();
        valueIsKey_->hide();
        key_->setEnabled(false);
        value_->setEnabled(false);
    }
    // All actions start disabled; UpdateButtons enables the one Evaluate picks once an edit
    // changes.
    add_->setEnabled(false);
    modify_->setEnabled(false);
    remove_->setEnabled(false);

    connect(list_, &QListWidget::itemSelectionChanged, this, [this] { ShowRow(list_->GetCurSel()); });
    connect(key_, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(value_, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(add_, &QPushButton::clicked, this, [this] { AddOrModify(); });
    connect(modify_, &QPushButton::clicked, this, [this] { AddOrModify(); });
    connect(remove_, &QPushButton::clicked, this, [this] { Remove(); });
    connect(valueIsKey_, &QPushButton::clicked, this, [this] { ValueIsKey(); });
    Fill(rows_.GetCount() > 0 ? 0 : -1);
}

void PP_ChiaveTesto::Fill(int select) {
    // Sorting before the rebuild keeps list index i equal to row i of rows_.
    if (sorted) rows_.SortByKey4(true);
    // The blocker keeps clear and SetCurSel from reaching ShowRow through itemSelectionChanged;
    // ShowRow runs once at the end instead.
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (int i = 0; i < rows_.GetCount(); ++i) {
        ContCampo row;
        rows_.GetAt(i, row);
        list_->AddString(TextOf(row, kText));
    }
    list_->SetCurSel(select);
    ShowRow(select);
}

void PP_ChiaveTesto::ShowRow(int index) {
    ContCampo row;
    // When there is no row at index, such as -1, the edits stay as they are.
    if (!rows_.GetAt(index, row)) return;
    key_->SetText(TextOf(row, kKey));
    value_->SetText(TextOf(row, kValueKey));
}

PP_ChiaveTesto::EditState PP_ChiaveTesto::Evaluate() const {
    const CStringW key = key_->GetText();
    const CStringW value = value_->GetText();
    // An empty key, or a tab or line break in either edit, allows nothing. An unknown key allows
    // Add. A known key allows Remove when the value matches and Modify when it differs. With key
    // "A" stored as "x", typing "y" gives kModify and "x" gives kRemove.
    if (!key.HasText() || HasBreaks(key) || HasBreaks(value)) return EditState::kNone;
    ContCampo row;
    if (!rows_.GetAt(rows_.FindRow(kKey, key), row)) return EditState::kAdd;
    return TextOf(row, kValueKey) == value ? EditState::kRemove : EditState::kModify;
}

void PP_ChiaveTesto::UpdateButtons() {
    const EditState state = Evaluate();
    add_->setEnabled(state == EditState::kAdd);
    modify_->setEnabled(state == EditState::kModify);
    remove_->setEnabled(state == EditState::kRemove);
}

void PP_ChiaveTesto::AddOrModify() {
    const CStringW key = key_->GetText();
    // Repeats Evaluate's check, so no call, from a button or from StoreData, stores an empty key
    // or a text with breaks.
    if (!key.HasText() || Evaluate() == EditState::kNone) return;
    const ContCampo row = MakeRow(key, value_->GetText());
    int index = rows_.FindRow(kKey, key);
    if (index >= 0) {
        rows_.SetAt(index, row);
    } else {
        rows_.Add(row);
    }
    if (sorted) rows_.SortByKey4(true);
    // Sorting may have moved the row, so its index is looked up again for the selection.
    index = rows_.FindRow(kKey, key);
    Fill(index);
    UpdateButtons();
}

void PP_ChiaveTesto::Remove() {
    const int index = rows_.FindRow(kKey, key_->GetText());
    if (index < 0) return;
    rows_.RemoveAt(index);
    const int count = rows_.GetCount();
    // Selects the row that moved into the removed one's place, or the new last row. Removing index
    // 3 of 4 rows leaves 3 rows and selects index 2.
    Fill(count == 0 ? -1 : std::min(index, count - 1));
    UpdateButtons();
}

void PP_ChiaveTesto::ValueIsKey() {
    const int index = list_->GetCurSel();
    ContCampo row;
    if (!rows_.GetAt(index, row)) return;
    const CStringW key = TextOf(row, kKey);
    rows_.SetAt(index, MakeRow(key, key));
    Fill(index);
    UpdateButtons();
}

bool PP_ChiaveTesto::StoreData() {
    // Before the page was built, the collections stay as they were.
    if (!IsBuilt()) return true;
    const EditState state = Evaluate();
    // A pending Add or Modify is applied, so text typed into the edits is kept when the sheet
    // closes.
    if (state == EditState::kAdd || state == EditState::kModify) AddOrModify();
    // Both collections are rebuilt, so removed rows disappear and the i-th row is stored under
    // number i + 1.
    keys_ = ContCampo();
    values_ = ContCampo();
    for (int i = 0; i < rows_.GetCount(); ++i) {
        ContCampo row;
        rows_.GetAt(i, row);
        keys_.SetText(i + 1, TextOf(row, kKey));
        values_.SetText(i + 1, TextOf(row, kValueKey));
    }
    return true;
}

void PP_ChiaveTesto::ShowHelp() {
    OrvDialogWindow::OpenProgramHelp(helpTopic);
}
