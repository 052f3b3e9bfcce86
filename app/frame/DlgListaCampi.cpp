/*
 * A field-list form whose editing all happens in `DlgListaCampiModel` on a working copy of the
 * view. Each button and the double click go through `Act`: it tells the model which line is
 * selected, runs the action and rebuilds the list from the model. The display and data editors are
 * `std::function` members. They default to the nested dialogs, can be replaced through the
 * setters, and are handed to the model on each call.
 */
#include "app/frame/DlgListaCampi.h"

#include "app/frame/DlgColDatiVis.h"
#include "app/frame/DlgColDefDati.h"
#include "app/frame/TLListBox.h"
#include "core/LangString.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DlgListaCampi::DlgListaCampi(QWidget* parent, const ColonnaList& view, int initialLine, bool fixedStructure)
    : OrvDialogWindow(parent, kDialogId), model_(view, initialLine, fixedStructure),
      list_(new TLListBox(this, kControlList)) {
    helpTopic = kHelpTopic;
    CStringW caption = LoadLangString(kViewText);
    caption += CStringW(u" ");
    caption += view.GetName();
    SetWindowCaption(caption);
    // On Cancel the column is left untouched and false returned; on OK it is replaced by the box's
    // result.
    displayEditor_ = [this](ColumnRecord& column) {
        DlgColDatiVis box(this, column);
        if (box.Run() != kIdOk) return false;
        column = box.GetColumn();
        return true;
    };
    dataEditor_ = [this](ColumnRecord& column, const ColonnaList& others, bool isNew) {
        DlgColDefDati box(this, column, others, isNew);
        if (box.Run() != kIdOk) return false;
        column = box.GetColumn();
        return true;
    };
    // A double click does the same as the edit-attributes button; the lambdas read the editors
    // through `this` when run, so an editor set later is the one used.
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this] { Act([this] { model_.EditAttributes(displayEditor_); }); });

    auto* buttons = new QVBoxLayout;
    // `add` captures `buttons` by reference and is used only within the constructor; the action is
    // copied into each click lambda.
    const auto add = [&](int id, const std::function<void()>& action) {
        QPushButton* button = MakeButton(id);
        connect(button, &QPushButton::clicked, this, [this, action] { Act(action); });
        buttons->addWidget(button);
        return button;
    };
    add(kControlMoveUp, [this] { model_.MoveUp(); });
    add(kControlMoveDown, [this] { model_.MoveDown(); });
    add(kControlEditAttributes, [this] { model_.EditAttributes(displayEditor_); });
    // The buttons that change the structure are hidden when it is fixed.
    add(kControlEditData, [this] { model_.EditData(dataEditor_); })->setVisible(!fixedStructure);
    add(kControlAddField, [this] { model_.AddField(dataEditor_); })->setVisible(!fixedStructure);
    add(kControlDeleteField, [this] { model_.DeleteField(); })->setVisible(!fixedStructure);
    add(kControlPageFormat, [this] { model_.PageFormat(); });
    QPushButton* ok = MakeButton(kIdOk, kIdOk);
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(MakeButton(kIdCancel));
    buttons->addWidget(MakeButton(kIdHelp));
    buttons->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(MakeLabel(kControlList, list_));
    left->addWidget(list_, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
}

void DlgListaCampi::SetupWindow() {
    FillFieldList();
}

void DlgListaCampi::FillFieldList() {
    list_->clear();
    for (int line = 0; line < model_.GetLineCount(); ++line)
        list_->AddString(model_.GetLineText(line));
    // The selection is taken from the model, so it follows a moved, added or deleted line.
    list_->SetCurSel(model_.GetSelection());
}

void DlgListaCampi::Act(const std::function<void()>& action) {
    // Selecting first makes the model act on the line the user sees highlighted.
    model_.Select(list_->GetCurSel());
    action();
    FillFieldList();
}
