/*
 * Shows a PP_SelezionaDaLista model as a property page. SetupPage lets the model prepare itself,
 * then builds the value entry, the list and the help text. It copies the model's lines, selection
 * flags and current line into the list. StoreData copies the list's selection and current row back
 * and lets the model decide whether the sheet may close. A double click records the row in the
 * model and presses the sheet's OK.
 */
#include "app/frame/ListPageForm.h"

#include "accounting/PP_SelezionaDaLista.h"
#include "app/frame/OrvDialogWindow.h"
#include "app/frame/QtText.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLListBox.h"
#include "app/frame/TLPropertySheet.h"
#include "app/frame/TLStatic.h"

#include <QVBoxLayout>

ListPageForm::ListPageForm(TLPropertySheet* sheet, PP_SelezionaDaLista& model, const CStringW& title)
    : TLPropertyPage(sheet, PP_SelezionaDaLista::kDialogId, title), model_(model) {}

void ListPageForm::SetupPage() {
    model_.Setup();
    auto* valueLabel = new TLStatic(this, kControlValueLabel);
    valueLabel->setText(Text(kControlValueLabel));
    auto* value = new TLEdit(this, kControlValue);
    list_ = new TLListBox(this, kControlList, model_.multipleSelection);
    auto* help = new TLStatic(this, kControlHelpText);
    help->SetText(model_.helpText);
    valueLabel->setVisible(model_.showValueEntry);
    value->setVisible(model_.showValueEntry);
    help->setVisible(model_.helpText.HasText());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(valueLabel);
    layout->addWidget(value);
    layout->addWidget(list_, 1);
    layout->addWidget(help);

    QStringList texts;
    for (const CStringW& line : model_.lines)
        texts.push_back(QtText::ToQString(line));
    list_->addItems(texts);
    // Flags are applied by index, so selected[i] marks the row showing lines[i].
    for (int i = 0; i < int(model_.selected.size()); ++i)
        if (model_.selected[size_t(i)]) list_->SetSel(i, true);
    // NoUpdate moves the current row without disturbing the selection just restored.
    if (model_.currentLine >= 0) list_->setCurrentRow(model_.currentLine, QItemSelectionModel::NoUpdate);

    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        model_.DoubleClick(list_->row(item));
        if (TLPropertySheet* owner = GetSheet()) owner->Cmd200(OrvDialogWindow::kIdOk);
    });
}

bool ListPageForm::StoreData() {
    // Before SetupPage has run there is no list; the model keeps what it holds and closing is
    // allowed.
    if (!list_) return true;
    // Bounded by both sizes, so neither the flags nor the list are indexed past their end.
    for (int i = 0; i < int(model_.selected.size()) && i < list_->count(); ++i)
        model_.selected[size_t(i)] = list_->GetSel(i);
    model_.currentLine = model_.multipleSelection ? list_->currentRow() : list_->GetCurSel();
    return model_.CanClose();
}

void ListPageForm::ShowHelp() {
    OrvDialogWindow::OpenProgramHelp(model_.helpTopic);
}
