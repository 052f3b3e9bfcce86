/*
 * Shows the account-card sheet's account selection as a Qt page over its model. SetupPage lets the
 * model set itself up, builds the list, the four buttons and the Alphabetic box, then ShowModel
 * copies the model's lines and chosen flags into the list. The list's own selection reaches the
 * model only through TakeSelection, which runs before an Alphabetic click and in StoreData.
 * StoreData then lets the model's CanClose decide.
 */
#include "app/frame/AccountSelectionPageForm.h"

#include "accounting/PP_SchedaConto_Base.h"
#include "app/frame/OrvDialogWindow.h"
#include "app/frame/QtText.h"
#include "app/frame/TLListBox.h"
#include "app/frame/TLPropertySheet.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QItemSelection>
#include <QPushButton>
#include <QVBoxLayout>

AccountSelectionPageForm::AccountSelectionPageForm(TLPropertySheet* sheet, PP_SchedaConto_Base& model)
    : TLPropertyPage(sheet, PP_SchedaConto_Base::kDialogId, CStringW()), model_(model) {}

void AccountSelectionPageForm::SetupPage() {
    model_.Setup();
    list_ = new TLListBox(this, PP_SchedaConto_Base::kControlList, true);
    // Every line gets the same height, which lets the view skip measuring each line of a long
    // list.
    list_->setUniformItemSizes(true);
    // The buttons in their grid places; Deselect all only clears the list,
    // the rows change at CanClose.
    auto* buttons = new QGridLayout;
    const struct {
        int id;
        int row;
        int column;
    } places[] = {{PP_SchedaConto_Base::kControlSelectAccounts, 0, 0},
                  {PP_SchedaConto_Base::kControlSelectCostCentres, 0, 1},
                  {PP_SchedaConto_Base::kControlSelectAll, 1, 0},
                  {PP_SchedaConto_Base::kControlDeselectAll, 1, 1}};
    for (const auto& place : places) {
        auto* pressed = new QPushButton(Text(place.id), this);
        pressed->setObjectName(QString::number(place.id));
        pressed->setAutoDefault(false);
        buttons->addWidget(pressed, place.row, place.column);
        // The id is captured by value; Press maps it to the matching model call.
        connect(pressed, &QPushButton::clicked, this, [this, id = place.id] { Press(id); });
    }
    alphabetic_ = new QCheckBox(Text(PP_SchedaConto_Base::kControlAlphabetic), this);
    alphabetic_->setObjectName(QString::number(PP_SchedaConto_Base::kControlAlphabetic));
    alphabetic_->setChecked(model_.alphabetic);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    layout->addWidget(alphabetic_);

    // The hand-made selection goes into the model first, so the model's reaction to the click
    // starts from what the user sees. ShowModel then redraws lines and selection from the model.
    connect(alphabetic_, &QCheckBox::clicked, this, [this](bool checked) {
        TakeSelection();
        model_.ClickAlphabetic(checked);
        ShowModel();
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        if (TLPropertySheet* owner = GetSheet()) owner->Cmd200(OrvDialogWindow::kIdOk);
    });
    ShowModel();
}

void AccountSelectionPageForm::Press(int controlId) {
    switch (controlId) {
    case PP_SchedaConto_Base::kControlSelectAll:
        model_.SelectAll();
        break;
    case PP_SchedaConto_Base::kControlSelectAccounts:
        model_.SelectAccounts();
        break;
    case PP_SchedaConto_Base::kControlSelectCostCentres:
        model_.SelectCostCentres();
        break;
    // Deselect all falls here: it clears only the list and returns without ShowModel, so the model
    // keeps its flags until TakeSelection runs in StoreData.
    default:
        list_->clearSelection();
        return;
    }
    ShowModel();
}

void AccountSelectionPageForm::ShowModel() {
    // Signals stay blocked while the list is cleared and refilled, so no handler sees the
    // half-built list.
    const QSignalBlocker quiet(list_);
    list_->clear();
    QStringList texts;
    texts.reserve(int(model_.lines.size()));
    for (const CStringW& line : model_.lines)
        texts.push_back(QtText::ToQString(line));
    list_->addItems(texts);
    // One selection call over runs of chosen lines: a long list would be
    // slow to select line by line.
    QItemSelection selection;
    QAbstractItemModel* items = list_->model();
    const int count = int(model_.selected.size());
    // For flags 0,1,1,0,1 the loop adds rows 1 to 2, then row 4 to 4; i jumps to the end of each
    // run.
    for (int i = 0; i < count; ++i) {
        if (!model_.selected[size_t(i)]) continue;
        int last = i;
        while (last + 1 < count && model_.selected[size_t(last + 1)]) ++last;
        selection.select(items->index(i, 0), items->index(last, 0));
        i = last;
    }
    list_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void AccountSelectionPageForm::TakeSelection() {
    model_.DeselectAll();
    for (const QModelIndex& index : list_->selectionModel()->selectedIndexes())
        model_.SetSelected(index.row(), true);
}

bool AccountSelectionPageForm::StoreData() {
    // A page never set up has no list and nothing to store, so it lets the sheet close.
    if (!list_) return true;
    TakeSelection();
    model_.alphabetic = alphabetic_->isChecked();
    return model_.CanClose();
}

void AccountSelectionPageForm::ShowHelp() {
    OrvDialogWindow::OpenProgramHelp(PP_SchedaConto_Base::kHelpTopic);
}
