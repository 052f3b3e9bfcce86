/*
 * Shows the Options page as a Qt page over its model: SetupPage builds five check boxes and the
 * previous year's file edit with Browse, and ShowModel puts the model's values in them. The order
 * of kBoxes is the order of boxes_, of the states in ShowModel and of the fields StoreData writes,
 * so all three must change together.
 */
#include "app/frame/AccountingOptionsPageForm.h"

#include "accounting/PP_DatiBase_ContBase_Opzioni.h"
#include "app/frame/OrvDialogWindow.h"
#include "app/frame/TLEdit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Page = PP_DatiBase_ContBase_Opzioni;
constexpr std::array<int, 5> kBoxes = {Page::kControlDateRequired, Page::kControlManualRecalculation,
                                       Page::kControlSmartFill, Page::kControlCostCentreSign,
                                       Page::kControlMinusSeparator};

} // namespace

AccountingOptionsPageForm::AccountingOptionsPageForm(TLPropertySheet* sheet, PP_DatiBase_ContBase_Opzioni& model)
    : TLPropertyPage(sheet, Page::kDialogId, CStringW()), model_(model) {}

void AccountingOptionsPageForm::SetupPage() {
    model_.Setup();
    for (size_t i = 0; i < kBoxes.size(); ++i) {
        boxes_[i] = new QCheckBox(Text(kBoxes[i]), this);
        boxes_[i]->setObjectName(QString::number(kBoxes[i]));
    }
    auto* group = new QGroupBox(Text(60), this);
    file_ = new TLEdit(group, Page::kControlPreviousYearFile);
    auto* browse = new QPushButton(Text(Page::kControlBrowse), group);
    browse->setObjectName(QString::number(Page::kControlBrowse));
    browse->setAutoDefault(false);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(browse);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(fileRow);
    // Box 2 (smart fill) sits inside the group under the file row; the other boxes stand on the
    // page.
    groupLayout->addWidget(boxes_[2]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(boxes_[0]);
    layout->addWidget(boxes_[1]);
    layout->addWidget(group);
    layout->addWidget(boxes_[3]);
    layout->addWidget(boxes_[4]);
    layout->addStretch();

    // The model decides whether the date box may be changed and whether the cost-centre sign box
    // is shown; StoreData still reads both either way.
    boxes_[0]->setEnabled(model_.dateRequiredEnabled);
    boxes_[3]->setVisible(model_.costCentreSignShown);
    // The page's current entries go to the model before Browse so they are not lost, and ShowModel
    // then shows what Browse left. StoreData's result is not used here.
    connect(browse, &QPushButton::clicked, this, [this] {
        StoreData();
        model_.Browse();
        ShowModel();
    });
    ShowModel();
}

void AccountingOptionsPageForm::ShowModel() {
    file_->SetText(model_.previousYearFile);
    const std::array<bool, 5> states = {model_.dateRequired, model_.manualRecalculation, model_.smartFill,
                                        model_.costCentreSign, model_.minusAsSeparator};
    for (size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setChecked(states[i]);
}

bool AccountingOptionsPageForm::StoreData() {
    // Without SetupPage there are no controls to read, so the sheet may close.
    if (!file_) return true;
    model_.previousYearFile = file_->GetText();
    model_.dateRequired = boxes_[0]->isChecked();
    model_.manualRecalculation = boxes_[1]->isChecked();
    model_.smartFill = boxes_[2]->isChecked();
    model_.costCentreSign = boxes_[3]->isChecked();
    model_.minusAsSeparator = boxes_[4]->isChecked();
    return model_.CanClose();
}

void AccountingOptionsPageForm::ShowHelp() {
    OrvDialogWindow::OpenProgramHelp(Page::kHelpTopic);
}
