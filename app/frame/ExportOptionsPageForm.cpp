/*
 * Builds an export option page from the list of controls its ConvertToPage model describes and
 * keeps the widgets in step with it. SetupPage creates one widget per described control, placing
 * it in its group box's layout or in a row beside another control, then lets the model set itself
 * up and draws its state. Input goes to the model through the widgets' signals; check boxes and
 * buttons redraw the whole page afterwards, and showing_ keeps the redraw's own signals away from
 * the model. Saving goes through SaveToOptions once the page was built.
 */
#include "app/frame/ExportOptionsPageForm.h"

#include "app/frame/OrvDialogWindow.h"
#include "app/frame/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The dialog id is read from model inside the base's initializer, which runs before model_ takes
// ownership, so model is still valid there.
ExportOptionsPageForm::ExportOptionsPageForm(TLPropertySheet* sheet, std::unique_ptr<ConvertToPage> model)
    : TLPropertyPage(sheet, model->GetDialogId(), CStringW()), model_(std::move(model)) {}

QWidget* ExportOptionsPageForm::Control(int id) const {
    const auto found = widgets_.find(id);
    return found == widgets_.end() ? nullptr : found->second;
}

void ExportOptionsPageForm::SetupPage() {
    auto* page = new QVBoxLayout(this);
    // groups maps a group box's id to its inner layout and rows maps a control's id to the row it
    // sits in; both are filled in one pass, so a control must come after its group and after the
    // control it stands beside.
    std::map<int, QVBoxLayout*> groups;
    std::map<int, QHBoxLayout*> rows;
    for (const ConvertToPage::Control& control : model_->Controls()) {
        QVBoxLayout* column = page;
        // A control whose group was not created earlier goes into the page's own column.
        if (const auto group = groups.find(control.group); group != groups.end()) column = group->second;
        QWidget* widget = nullptr;
        switch (control.kind) {
        case ConvertToPage::Kind::kCheck: {
            auto* box = new QCheckBox(Text(control.id), this);
            // The click stores the state, runs the control's command in the model, then redraws
            // every widget from the result.
            connect(box, &QCheckBox::clicked, this, [this, id = control.id](bool on) {
                if (showing_) return;
                model_->SetChecked(id, on);
                model_->Command(id);
                ShowModel();
            });
            widget = box;
            break;
        }
        case ConvertToPage::Kind::kEdit: {
            auto* edit = new QLineEdit(this);
            // Typing only stores the text and does not redraw, so an edit is never rewritten while
            // the user types in it.
            connect(edit, &QLineEdit::textChanged, this, [this, id = control.id](const QString& text) {
                if (!showing_) model_->SetText(id, QtText::FromQString(text));
            });
            // The control named by beside becomes the edit's buddy when it is a label, so the
            // label's mnemonic focuses the edit.
            if (auto* label = qobject_cast<QLabel*>(Control(control.beside))) label->setBuddy(edit);
            widget = edit;
            break;
        }
        case ConvertToPage::Kind::kButton: {
            auto* button = new QPushButton(Text(control.id), this);
            // With auto-default off, the button does not become the default one when it gets
            // focus, so Enter does not press it.
            button->setAutoDefault(false);
            connect(button, &QPushButton::clicked, this, [this, id = control.id] {
                model_->Command(id);
                ShowModel();
            });
            widget = button;
            break;
        }
        case ConvertToPage::Kind::kLabel:
            widget = new QLabel(Text(control.id), this);
            break;
        case ConvertToPage::Kind::kCombo: {
            auto* combo = new QComboBox(this);
            // Only each choice's text (second) is shown; the model hears the chosen row by index.
            for (const auto& choice : control.choices) combo->addItem(QtText::ToQString(choice.second));
            connect(combo, &QComboBox::currentIndexChanged, this, [this, id = control.id](int row) {
                if (!showing_) model_->SetSelected(id, row);
            });
            widget = combo;
            break;
        }
        case ConvertToPage::Kind::kGroup: {
            auto* group = new QGroupBox(Text(control.id), this);
            // Later controls whose group is this id go into this box's layout.
            groups[control.id] = new QVBoxLayout(group);
            widget = group;
            break;
        }
        }
        widget->setObjectName(QString::number(control.id));
        widgets_[control.id] = widget;
        // A control beside another joins its row; anything else starts a row.
        if (const auto row = rows.find(control.beside); control.beside && row != rows.end()) {
            row->second->addWidget(widget, control.kind == ConvertToPage::Kind::kEdit ? 1 : 0);
            rows[control.id] = row->second;
        } else if (control.kind == ConvertToPage::Kind::kLabel) {
            auto* row = new QHBoxLayout;
            row->addWidget(widget);
            column->addLayout(row);
            rows[control.id] = row;
        } else {
            column->addWidget(widget);
        }
    }
    // The stretch keeps the controls packed at the top of the page.
    page->addStretch(1);
    // The model is set up only after every widget exists, and ShowModel then draws its state.
    model_->SetupWindow();
    ShowModel();
}

void ExportOptionsPageForm::ShowModel() {
    showing_ = true;
    for (const ConvertToPage::Control& control : model_->Controls()) {
        QWidget* widget = Control(control.id);
        if (!widget) continue;
        widget->setEnabled(control.enabled);
        widget->setVisible(control.visible);
        if (auto* box = qobject_cast<QCheckBox*>(widget)) box->setChecked(control.checked);
        // setCurrentIndex and setText emit signals; with showing_ set, the handlers drop them.
        if (auto* combo = qobject_cast<QComboBox*>(widget)) combo->setCurrentIndex(control.selected);
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            const QString text = QtText::ToQString(control.text);
            // Text is set only when different, so an unchanged edit keeps its cursor and
            // selection.
            if (edit->text() != text) edit->setText(text);
        }
    }
    showing_ = false;
}

bool ExportOptionsPageForm::StoreData() {
    return !IsBuilt() || model_->SaveToOptions();
}

bool ExportOptionsPageForm::CanClose() {
    return StoreData();
}

void ExportOptionsPageForm::ShowHelp() {
    OrvDialogWindow::OpenProgramHelp(model_->GetHelpTopic());
}
