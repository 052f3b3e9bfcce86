/*
 * Shows the margins model as seven edits and writes them back: SetupPage lets the model fill its
 * texts and enabled flags before making one edit per entry, and StoreData copies the texts back
 * and has the model store them.
 */
#include "app/frame/ReportMarginiPage.h"

#include "app/frame/OrvDialogWindow.h"
#include "app/frame/TLEdit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

using Model = Dlg_ReportMargini;

ReportMarginiPage::ReportMarginiPage(TLPropertySheet* sheet, ContCampo& margins)
    : TLPropertyPage(sheet, Model::kDialogId, CStringW()), model_(margins) {}

void ReportMarginiPage::SetupPage() {
    model_.Setup();
    // Top, bottom, left and right begin the accounts; header, footer and the
    // section space are the page's margins.
    auto* begin = new QGroupBox(Text(kGroupBegin), this);
    auto* margins = new QGroupBox(Text(kGroupMargins), this);
    auto* beginRows = new QFormLayout(begin);
    auto* marginRows = new QFormLayout(margins);
    // Indices 0 to 3 go in the first group and 4 to 6 in the second; each row is labelled with the
    // text of its edit's control id.
    for (size_t i = 0; i < edits_.size(); ++i) {
        edits_[i] = new TLEdit(this, Model::kEditControls[i]);
        edits_[i]->SetText(model_.edits[i]);
        edits_[i]->setEnabled(model_.editEnabled[i]);
        (i < 4 ? beginRows : marginRows)->addRow(Text(Model::kEditControls[i]), edits_[i]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(begin);
    layout->addWidget(margins);
    layout->addStretch();
}

bool ReportMarginiPage::StoreData() {
    // An unbuilt page has no edits to read, so the model is left as it was and storing still
    // succeeds.
    if (!IsBuilt()) return true;
    for (size_t i = 0; i < edits_.size(); ++i)
        model_.edits[i] = edits_[i]->GetText();
    model_.StoreOptions();
    return true;
}

void ReportMarginiPage::ShowHelp() {
    OrvDialogWindow::OpenProgramHelp(Model::kHelpTopic);
}
