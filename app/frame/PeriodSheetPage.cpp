/*
 * Hosts the period form on a sheet page. Its help topic serves both the sheet's help command and
 * the form's model.
 */
#include "app/frame/PeriodSheetPage.h"

#include "accounting/PP_SelezionaPeriodo.h"
#include "app/frame/OrvDialogWindow.h"
#include "app/frame/PeriodPageForm.h"
#include "core/LangString.h"

#include <QVBoxLayout>

PeriodSheetPage::PeriodSheetPage(TLPropertySheet* sheet, DatiSelezionaPeriodo& period, int helpTopic)
    : TLPropertyPage(sheet, PP_SelezionaPeriodo::kDialogId, LoadLangString(PP_SelezionaPeriodo::kTitleText)),
      period_(period), helpTopic_(helpTopic) {}

void PeriodSheetPage::SetupPage() {
    form_ = new PeriodPageForm(this, period_);
    form_->Model().helpTopic = helpTopic_;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form_);
}

bool PeriodSheetPage::StoreData() {
    // Before the form exists there is nothing to check, so storing passes. Otherwise the form's
    // date check decides.
    return !form_ || form_->CanClose();
}

void PeriodSheetPage::ShowHelp() {
    OrvDialogWindow::OpenProgramHelp(helpTopic_);
}
