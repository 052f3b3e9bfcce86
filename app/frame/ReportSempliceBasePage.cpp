/*
 * Shows the statement options model through the shared base-page controls. SetupPage creates the
 * edits and boxes, groups the edits into the header and column boxes, and lets the shared controls
 * lay out the rest and hand back the printer button. Only then is the model loaded into the
 * controls. Each later showing reloads the model, and StoreData reads the controls back before the
 * model stores its options.
 */
#include "app/frame/ReportSempliceBasePage.h"

#include "app/frame/DialogControls.h"
#include "app/frame/OrvDialogWindow.h"
#include "app/frame/TLEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

using Model = Dlg_ReportSemplice;
using R = ReportSempliceOpzioni;

ReportSempliceBasePage::ReportSempliceBasePage(TLPropertySheet* sheet, ReportSempliceOpzioni& options)
    : TLPropertyPage(sheet, Model::kDialogId, CStringW()), model_(options) {}

void ReportSempliceBasePage::SetupPage() {
    controls_.Create(this, [this](int id) { return Text(id); });

    // Each group a column of labelled edits.
    auto group = [this](int title, std::initializer_list<int> edits) {
        auto* box = new QGroupBox(Text(title), this);
        auto* rows = new QGridLayout(box);
        int row = 0;
        for (int edit : edits) {
            // Column 0 holds a label made for its edit, column 1 the edit; the edit's index into
            // the model's control list picks both.
            rows->addWidget(
                DialogControls::MakeLabel(box, Text(Model::kEditControls[size_t(edit)]), controls_.edits[size_t(edit)]),
                row, 0);
            rows->addWidget(controls_.edits[size_t(edit)], row++, 1);
        }
        return box;
    };
    QGroupBox* header = group(kGroupHeader, {Model::kRow1, Model::kRow2, Model::kRow3, Model::kRow4});
    QGroupBox* columns = group(kGroupColumns, {Model::kInitialDate, Model::kFinalDate, Model::kPreviousYear});

    printer_ = controls_.Arrange(
        this, [this](int id) { return Text(id); }, header, columns, kGroupPages,
        {R::kAccounts, R::kCategories, R::kFirstPage, R::kPageBreak}, kGroupInclude,
        {R::kAccountNumber, R::kZeroBalance, R::kWithTransactions, R::kPriorYear, R::kPercentages});
    model_.LoadControls();
    controls_.Show(model_);
}

void ReportSempliceBasePage::showEvent(QShowEvent* event) {
    TLPropertyPage::showEvent(event);
    // A show that comes before SetupPage has created the controls finds nothing to fill, so it
    // returns.
    if (!IsBuilt() || !controls_.IsCreated()) return;
    model_.LoadControls();
    controls_.Show(model_);
}

bool ReportSempliceBasePage::StoreData() {
    if (!IsBuilt()) return true;
    controls_.Read(model_);
    model_.StoreOptions();
    return true;
}

void ReportSempliceBasePage::ShowHelp() {
    OrvDialogWindow::OpenProgramHelp(Model::kHelpTopic);
}
