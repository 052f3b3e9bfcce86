/*
 * Shows the found text and an editable replacement and ends with the result of the button pressed.
 * Each of the three choice buttons goes through Finish, which saves the dialog's geometry and the
 * edited replacement before done; Cancel and Esc skip Finish, so rect and replacement keep their
 * input values.
 */
#include "app/frame/DlgReplaceSingle.h"

#include "app/frame/TLEdit.h"
#include "app/frame/TLStatic.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DlgReplaceSingle::DlgReplaceSingle(QWidget* parent)
    : OrvDialogWindow(parent, kDialogId), found_(new TLStatic(this, kControlFound)),
      edit_(new TLEdit(this, kControlReplacement)) {
    helpTopic = kHelpTopic;
    SetCancelResult(0);
    auto* fields = new QFormLayout;
    fields->addRow(MakeLabel(kLabelFound, found_), found_);
    fields->addRow(MakeLabel(kLabelReplacement, edit_), edit_);
    auto* buttons = new QHBoxLayout;
    const struct {
        int control;
        int result;
    } choices[] = {{kControlFind, 1}, {kControlReplace, 2}, {kControlReplaceAll, 3}};
    for (const auto& choice : choices) {
        QPushButton* button = MakeButton(choice.control);
        const int result = choice.result;
        connect(button, &QPushButton::clicked, this, [this, result] { Finish(result); });
        // Replace is the default, so Enter replaces this occurrence.
        if (choice.control == kControlReplace) button->setDefault(true);
        buttons->addWidget(button);
    }
    buttons->addWidget(MakeButton(kIdCancel));
    buttons->addWidget(MakeButton(kIdHelp));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    edit_->setMinimumWidth(240);
}

void DlgReplaceSingle::SetupWindow() {
    found_->SetText(found);
    edit_->SetText(replacement);
}

void DlgReplaceSingle::Placed() {
    OrvDialogWindow::Placed();
    // Applied after the base placement, so a remembered rectangle overrides it; an empty rect
    // leaves the base's place.
    if (!rect.IsEmpty()) setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
}

void DlgReplaceSingle::Finish(int result) {
    const QRect place = geometry();
    rect = PixelRect::FromSize(place.x(), place.y(), place.width(), place.height());
    // Read only here, so a cancelled dialog leaves replacement as it came in.
    replacement = edit_->GetText();
    done(result);
}
