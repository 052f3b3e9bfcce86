/*
 * Builds the base page of the balance-sheet report dialog: the shared report controls, a header
 * group of four edits, a columns group with the Balance and Profit and Loss headings for the
 * current and prior year, two option groups and the printer button. The model carries values
 * between the options and the controls. It is loaded and shown when the page is built and on each
 * later showing, then read back and stored when the page's data is stored.
 */
#include "app/frame/ReportBilancioBasePage.h"

#include "app/frame/DialogControls.h"
#include "app/frame/OrvDialogWindow.h"
#include "app/frame/TLEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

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
        TLEdit* edit = controls_.edits[size_t(headerEdits[row])];
        headerRows->addWidget(
            DialogControls::MakeLabel(header, Text(Model::kEditControls[size_t(headerEdits[row])]), edit), row, 0);
        headerRows->addWidget(edit, row, 1);
    }
    auto* columns = new QGroupBox(Text(kGroupColumns), this);
    // Row 0 holds the current year and row 1 the prior one; column 0 holds the label, column 1 the
    // Balance edit and column 2 the Profit and Loss edit.
    auto* columnRows = new QGridLayout(columns);
    columnRows->addWidget(DialogControls::MakeLabel(columns, Text(Model::kEditControls[Model::kBalanceCurrent]),
                                                    controls_.edits[Model::kBalanceCurrent]),
                          0, 0);
    columnRows->addWidget(controls_.edits[Model::kBalanceCurrent], 0, 1);
    columnRows->addWidget(controls_.edits[Model::kProfitCurrent], 0, 2);
    columnRows->addWidget(DialogControls::MakeLabel(columns, Text(Model::kEditControls[Model::kBalancePrior]),
                                                    controls_.edits[Model::kBalancePrior]),
                          1, 0);
    columnRows->addWidget(controls_.edits[Model::kBalancePrior], 1, 1);
    columnRows->addWidget(controls_.edits[Model::kProfitPrior], 1, 2);
    // The Profit and Loss headings stand beside the Balance ones, under their
    // labels: they are read by names of their own.
    for (const Model::Edit profit : {Model::kProfitCurrent, Model::kProfitPrior})
        controls_.edits[profit]->setAccessibleName(Text(Model::kEditControls[profit]));

    printer_ =
        controls_.Arrange(this, [this](int id) { return Text(id); }, header, columns, kGroupPages,
                          {R::kAssets, R::kLiabilities, R::kExpenses, R::kRevenue, R::kOffBalanceAssets,
                           R::kOffBalanceLiab, R::kLossInLiabilities, R::kFirstPage, R::kTwoClassesPerPage},
                          kGroupInclude,
                          {R::kAccountNumber, R::kZeroBalance, R::kWithTransactions, R::kPriorYear,
                           R::kPercentages, R::kAccountCurrency});
    // The model is filled from the options first, so Show puts the current values into the new
    // controls.
    model_.LoadControls();
    controls_.Show(model_);
}

void ReportBilancioBasePage::showEvent(QShowEvent* event) {
    TLPropertyPage::showEvent(event);
    // A show that comes before SetupPage has made the controls has nothing to fill.
    if (!IsBuilt() || !controls_.IsCreated()) return;
    model_.LoadControls();
    controls_.Show(model_);
}

bool ReportBilancioBasePage::StoreData() {
    // A page that was never built leaves the options as they were; the method returns true in
    // every case.
    if (!IsBuilt()) return true;
    controls_.Read(model_);
    model_.StoreOptions();
    return true;
}

void ReportBilancioBasePage::ShowHelp() {
    OrvDialogWindow::OpenProgramHelp(Model::kHelpTopic);
}
