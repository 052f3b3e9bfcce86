/*
 * Shows the accounts or categories import options as a column of check boxes numbered on from the
 * model's kFirstBox. SetupWindow checks and shows each box from the model; OK writes back only the
 * shown boxes, calls the model's Ok and closes.
 */
#include "app/frame/Dlg_ImportaConti.h"

#include "app/frame/TLStatic.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

using Model = Dlg_ImportaContiModel;

Dlg_ImportaConti::Dlg_ImportaConti(QWidget* parent, const Dlg_ImportaConti_Parametri& params,
                                   bool forCategories)
    : OrvDialogWindow(parent, Model::kDialogId), model_(params, forCategories) {
    helpTopic = Model::kHelpTopic;
    auto* body = new QVBoxLayout;
    auto* fileName = new TLStatic(this, Model::kControlFileName);
    fileName->SetText(model_.fileNameText);
    body->addWidget(fileName);
    for (int i = 0; i < Model::kBoxCount; ++i) {
        boxes_[i] = new QCheckBox(Text(Model::kFirstBox + i), this);
        Number(boxes_[i], Model::kFirstBox + i);
        body->addWidget(boxes_[i]);
    }
    QPushButton* ok = MakeButton(kIdOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < Model::kBoxCount; ++i)
            if (model_.IsBoxShown(i)) model_.boxes[i] = boxes_[i]->isChecked();
        model_.Ok();
        // Closing does not depend on anything returned by the model's Ok.
        done(kIdOk);
    });
    LayOutWithButtonColumn(body, ok);
}

void Dlg_ImportaConti::SetupWindow() {
    for (int i = 0; i < Model::kBoxCount; ++i) {
        boxes_[i]->setChecked(model_.boxes[i]);
        boxes_[i]->setVisible(model_.IsBoxShown(i));
    }
}
