/*
 * Puts the period page and the options page into tabs under one dialog, both editing the caller's
 * options record. The help button and F1 go to ShowHelp, which picks the options topic when that
 * tab is shown and the period topic otherwise. accept checks the period page first and stays open
 * on it when it refuses. Otherwise the options page stores its fields, and the current tab is
 * stored as the record's start page before the dialog closes.
 */
#include "app/frame/VatReportSheet.h"

#include "accounting/RiassuntoIva_Parametri.h"
#include "app/frame/DialogControls.h"
#include "app/frame/DialogText.h"
#include "app/frame/OrvDialogWindow.h"
#include "app/frame/PeriodPageForm.h"
#include "app/frame/QtText.h"
#include "app/frame/VatOptionsPageForm.h"
#include "core/LangString.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The "?" as the program's other property sheets word it.
constexpr int kSheetDialog = 4021;

} // namespace

VatReportSheet::VatReportSheet(QWidget* parent, RiassuntoIva_Parametri& options,
                               const ListaContCampo& sortColumns)
    : QDialog(parent), record_(options) {
    setWindowTitle(QtText::ToQString(LoadLangString(kTitleText)));
    tabs_ = new QTabWidget(this);
    period_ = new PeriodPageForm(tabs_, options.period);
    // The period page's help topic is set to the sheet's own period topic, which ShowHelp also
    // uses.
    period_->Model().helpTopic = kPeriodHelpTopic;
    options_ = new VatOptionsPageForm(tabs_, options, sortColumns);
    tabs_->addTab(period_, QtText::ToQString(LoadLangString(PP_SelezionaPeriodo::kTitleText)));
    tabs_->addTab(options_, DialogText::Get(DlgCalcolaIva_Opzioni::kDialogId, 0));
    // A start page outside the tabs opens the first tab; for example, 2 or -1 with two tabs gives
    // 0.
    tabs_->setCurrentIndex(
        options.GetStartPage() >= 0 && options.GetStartPage() < tabs_->count() ? options.GetStartPage() : 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &VatReportSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &VatReportSheet::reject);
    auto* help = new QPushButton(this);
    DialogControls::SetControlText(help, DialogText::Get(kSheetDialog, OrvDialogWindow::kIdHelp));
    help->setObjectName(QString::number(OrvDialogWindow::kIdHelp));
    // Assistive tools name a button by its caption; "?" alone says nothing.
    help->setAccessibleName(
        QtText::WithoutMnemonics(QtText::ToQString(LoadLangString(OrvDialogWindow::kHelpText))));
    // Not auto-default, so giving it the focus does not make Enter open help.
    help->setAutoDefault(false);
    buttons->addButton(help, QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &VatReportSheet::ShowHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
}

void VatReportSheet::accept() {
    if (!period_->CanClose()) {
        tabs_->setCurrentWidget(period_);
        return;
    }
    options_->CanClose();
    record_.SetStartPage(tabs_->currentIndex());
    QDialog::accept();
}

void VatReportSheet::ShowHelp() {
    OrvDialogWindow::OpenProgramHelp(tabs_->currentWidget() == options_ ? DlgCalcolaIva_Opzioni::kHelpTopic
                                                                        : kPeriodHelpTopic);
}

void VatReportSheet::keyPressEvent(QKeyEvent* event) {
    // Only a bare F1 opens help; with a modifier the key goes to the dialog's usual handling.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}
