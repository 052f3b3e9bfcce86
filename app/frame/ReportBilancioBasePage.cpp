#include "app/frame/ReportBilancioBasePage.h"

#include "app/frame/OrvDialogWindow.h"
#include "app/frame/Pr2AppWindow.h"
#include "app/frame/TLEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using Model = Dlg_ReportBilancio;
using R = ReportBilancioOpzioni;

ReportBilancioBasePage::ReportBilancioBasePage(TLPropertySheet* sheet, ReportBilancioOpzioni& options,
                                               bool hasCurrencies)
    : TLPropertyPage(sheet, Model::kDialogId, CStringW()), model_(options, hasCurrencies) {}

void ReportBilancioBasePage::SetupPage() {
    controls_.Create(this, [this](int id) { return Text(id); });

    auto* header = new QGroupBox(Text(kGroupHeader), this);
    auto* headerRows = new QGridLayout(header);
    const int headerEdits[] = {Model::kRow1, Model::kRow2, Model::kRow3, Model::kRow4};
    for (int row = 0; row < 4; ++row) {
        headerRows->addWidget(new QLabel(Text(Model::kEditControls[size_t(headerEdits[row])]), header), row,
                              0);
        headerRows->addWidget(controls_.edits[size_t(headerEdits[row])], row, 1);
    }
    auto* columns = new QGroupBox(Text(kGroupColumns), this);
    auto* columnRows = new QGridLayout(columns);
    columnRows->addWidget(new QLabel(Text(Model::kEditControls[Model::kBalanceCurrent]), columns), 0, 0);
    columnRows->addWidget(controls_.edits[Model::kBalanceCurrent], 0, 1);
    columnRows->addWidget(controls_.edits[Model::kProfitCurrent], 0, 2);
    columnRows->addWidget(new QLabel(Text(Model::kEditControls[Model::kBalancePrior]), columns), 1, 0);
    columnRows->addWidget(controls_.edits[Model::kBalancePrior], 1, 1);
    columnRows->addWidget(controls_.edits[Model::kProfitPrior], 1, 2);

    auto* pages = new QGroupBox(Text(kGroupPages), this);
    auto* pageBoxes = new QVBoxLayout(pages);
    for (int option : {R::kAssets, R::kLiabilities, R::kExpenses, R::kRevenue, R::kOffBalanceAssets,
                       R::kOffBalanceLiab, R::kLossInLiabilities, R::kFirstPage, R::kTwoClassesPerPage})
        pageBoxes->addWidget(controls_.boxes[size_t(option)]);
    auto* include = new QGroupBox(Text(kGroupInclude), this);
    auto* includeBoxes = new QVBoxLayout(include);
    for (int option : {R::kAccountNumber, R::kZeroBalance, R::kWithTransactions, R::kPriorYear,
                       R::kPercentages, R::kAccountCurrency})
        includeBoxes->addWidget(controls_.boxes[size_t(option)]);
    printer_ = new QPushButton(Text(Model::kPrinterButton), this);
    connect(printer_, &QPushButton::clicked, this, [] {
        if (Pr2AppWindow* window = GetAppWindow()) window->PrinterSetup();
    });

    auto* boxesRow = new QHBoxLayout;
    boxesRow->addWidget(pages);
    boxesRow->addWidget(include);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(columns);
    layout->addLayout(boxesRow);
    layout->addWidget(printer_, 0, Qt::AlignLeft);
    model_.LoadControls();
    controls_.Show(model_);
}

void ReportBilancioBasePage::showEvent(QShowEvent* event) {
    TLPropertyPage::showEvent(event);
    if (!IsBuilt() || !controls_.IsCreated()) return;
    model_.LoadControls();
    controls_.Show(model_);
}

bool ReportBilancioBasePage::StoreData() {
    if (!IsBuilt()) return true;
    controls_.Read(model_);
    model_.StoreOptions();
    return true;
}

void ReportBilancioBasePage::ShowHelp() {
    OrvDialogWindow::OpenProgramHelp(Model::kHelpTopic);
}
