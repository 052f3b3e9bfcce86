/*
 * A view-manager form over `DlgListaVisteModel`, which holds the views and the fields of the
 * selected one (`name`, `xmlName`, `visible`). A selection change calls `Select` and then
 * `ShowSelected`. Typing marks the texts edited, and leaving the name edit reads both edits and
 * applies them. Each button selects the current row, runs its action and rebuilds the list.
 * `FillViewList` blocks the list's signals while rebuilding, so the rebuild does not re-enter the
 * row-change handler.
 */
#include "app/frame/DlgListaViste.h"

#include "app/frame/QtText.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLListBox.h"
#include "document/PromptService.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DlgListaViste::DlgListaViste(QWidget* parent, const CStringW& tableName, const CStringW& tableXmlName,
                             const TipoVisteList& views)
    : OrvDialogWindow(parent, kDialogId), model_(tableName, tableXmlName, views),
      list_(new TLListBox(this, kControlList)), name_(new TLEdit(this, kControlName)),
      xmlName_(new TLEdit(this, kControlXmlName)), visible_(new QCheckBox(Text(kControlVisible), this)),
      system_(new QCheckBox(Text(kControlSystem), this)) {
    helpTopic = kHelpTopic;
    Number(visible_, kControlVisible);
    Number(system_, kControlSystem);
    // The system box only shows the model's flag; the user cannot change it.
    system_->setEnabled(false);

    connect(list_, &QListWidget::currentRowChanged, this, [this](int line) {
        // Clearing the list gives -1, and reselecting the same line would reload the edits over
        // unsaved typing; both are ignored.
        if (line < 0 || line == model_.GetSelection()) return;
        model_.Select(line);
        ShowSelected();
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        // The model decides whether a double click accepts the dialog.
        if (model_.DoubleClick(list_->GetCurSel())) done(kIdOk);
    });
    for (TLEdit* edit : {name_, xmlName_})
        connect(edit, &QLineEdit::textEdited, this, [this] { model_.MarkTextsEdited(); });
    connect(name_, &QLineEdit::editingFinished, this, [this] {
        ReadEdits();
        model_.ApplyViewTexts();
        FillViewList();
    });
    // `clicked`, unlike `toggled`, is not emitted by `setChecked`, so `ShowSelected` does not feed
    // back into the model.
    connect(visible_, &QCheckBox::clicked, this, [this](bool on) {
        model_.SetVisible(on);
        FillViewList();
    });

    auto* top = new QGridLayout;
    int row = 0;
    for (const auto& [id, text] :
         {std::pair{kControlTableName, tableName}, std::pair{kControlTableXmlName, tableXmlName}}) {
        // Plain-text format keeps markup in a table name from being rendered.
        auto* value = new QLabel(QtText::ToQString(text), this);
        value->setTextFormat(Qt::PlainText);
        top->addWidget(new QLabel(Text(id), this), row, 0);
        top->addWidget(value, row++, 1);
    }
    auto* edits = new QGridLayout;
    edits->addWidget(MakeLabel(kControlName, name_), 0, 0);
    edits->addWidget(name_, 0, 1);
    edits->addWidget(MakeLabel(kControlXmlName, xmlName_), 1, 0);
    edits->addWidget(xmlName_, 1, 1);
    edits->addWidget(visible_, 2, 0);
    edits->addWidget(system_, 2, 1);

    auto* buttons = new QVBoxLayout;
    const auto add = [&](int id, const std::function<void()>& action) {
        QPushButton* button = MakeButton(id);
        connect(button, &QPushButton::clicked, this, [this, action] {
            // The current row is pushed to the model before the action, so the action works on the
            // line shown.
            model_.Select(list_->GetCurSel());
            action();
            FillViewList();
        });
        buttons->addWidget(button);
        return button;
    };
    QPushButton* ok = MakeButton(kIdOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        // Reading the edits first carries pending typing in either edit into the model before
        // `Finish`.
        ReadEdits();
        model_.Finish();
        done(kIdOk);
    });
    buttons->addWidget(ok);
    buttons->addWidget(MakeButton(kIdCancel));
    add(kControlSelectView, [this] { model_.SelectView(); });
    add(kControlAdd, [this] {
        CStringW typed;
        // The name is asked for through the prompt service; a cancelled prompt adds nothing.
        if (GetPromptService().AskText(CStringW(), CStringW(), 0, typed)) model_.AddView(typed);
    });
    add(kControlDelete, [this] { model_.DeleteView(); });
    add(kControlPageFormat, [this] { model_.PageFormat(); });
    buttons->addWidget(MakeButton(kIdHelp));
    buttons->addStretch();

    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(list_, 1);
    left->addLayout(edits);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
}

void DlgListaViste::SetupWindow() {
    FillViewList();
}

void DlgListaViste::ReadEdits() {
    model_.name = name_->GetText();
    model_.xmlName = xmlName_->GetText();
}

void DlgListaViste::FillViewList() {
    // The model's selection is read before the rebuild, because clearing the list resets its
    // current row.
    const int line = model_.GetSelection();
    {
        const QSignalBlocker quiet(list_);
        list_->clear();
        for (int i = 0; i < model_.GetLineCount(); ++i)
            list_->AddString(model_.GetLineText(i));
        list_->SetCurSel(line);
    }
    // `Select` is called as the row-change handler calls it, before `ShowSelected` reads the
    // model's fields, since that handler is blocked during the rebuild.
    model_.Select(line);
    ShowSelected();
}

void DlgListaViste::ShowSelected() {
    name_->SetText(model_.name);
    xmlName_->SetText(model_.xmlName);
    // Whether the XML name may be changed is the model's decision for the selected view.
    xmlName_->setEnabled(model_.IsXmlNameEnabled());
    visible_->setChecked(model_.visible);
    system_->setChecked(model_.IsSystem());
}
