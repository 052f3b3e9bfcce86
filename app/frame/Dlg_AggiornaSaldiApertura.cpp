/*
 * Asks for one file name, with a Browse button, and keeps the name in the model: each button first
 * copies the edit's text into model_.fileName, so the model always judges the text as typed.
 * Browse writes back only when the model reports a choice, and OK closes only when CanClose
 * agrees; otherwise the dialog stays.
 */
#include "app/frame/Dlg_AggiornaSaldiApertura.h"

#include "app/frame/TLEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using Model = Dlg_AggiornaSaldiAperturaModel;

Dlg_AggiornaSaldiApertura::Dlg_AggiornaSaldiApertura(QWidget* parent, const OrvCartella* document,
                                                     const CStringW& fileName)
    : OrvDialogWindow(parent, Model::kDialogId), model_(document, fileName),
      fileName_(new TLEdit(this, Model::kControlFileName)) {
    helpTopic = Model::kHelpTopic;
    fileName_->setMinimumWidth(320);
    QPushButton* browse = MakeButton(Model::kControlBrowse);
    auto* body = new QGridLayout;
    // The label spans both columns above the edit and the Browse button.
    body->addWidget(MakeLabel(Model::kLabelFileName, fileName_), 0, 0, 1, 2);
    body->addWidget(fileName_, 1, 0);
    body->addWidget(browse, 1, 1);
    connect(browse, &QPushButton::clicked, this, [this] {
        model_.fileName = fileName_->GetText();
        if (model_.Browse()) fileName_->SetText(model_.fileName);
    });
    QPushButton* ok = MakeButton(kIdOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        model_.fileName = fileName_->GetText();
        if (model_.CanClose()) done(kIdOk);
    });
    LayOutWithButtonColumn(body, ok);
}

void Dlg_AggiornaSaldiApertura::SetupWindow() {
    // Shows the model's file name, which the buttons later read back from this edit.
    fileName_->SetText(model_.fileName);
}
