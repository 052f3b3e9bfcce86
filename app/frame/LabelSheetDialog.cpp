/*
 * Builds the three-page label sheet over a StampaEtichetteSheet. Each model page gets a
 * LabelPageForm with its control list, its TransferFromControls as the store callback and its help
 * topic; only the print page also gets a close check. Edit runs the sheet. A cancel tells the
 * model to cancel. OK or the extra button passes the current page to the model and closes it for
 * preview or for print.
 */
#include "app/frame/LabelSheetDialog.h"

#include "app/frame/LabelPageForm.h"
#include "app/frame/Pr2AppWindow.h"
#include "core/LangString.h"
#include "reports/StampaEtichetteSheet.h"

namespace {

using Sheet = StampaEtichetteSheet;

} // namespace

LabelSheetDialog::LabelSheetDialog(QWidget* parent, StampaEtichetteSheet& model)
    : TLPropertySheet(parent, LoadLangString(Sheet::kTitleText), model.GetCurrentPage()), model_(model) {
    okCaption = LoadLangString(Sheet::kPreviewButtonText);
    extraCaption = LoadLangString(Sheet::kPrintButtonText);

    StampaLabelDlg& print = model.PrintPage();
    using P = StampaLabelDlg;
    forms_[Sheet::kPagePrint] = new LabelPageForm(
        this, P::kDialogId, print.Controls(),
        {{P::kHorizontal, LabelPageForm::kEdit},
         {P::kVertical, LabelPageForm::kEdit},
         {P::kCopies, LabelPageForm::kEdit},
         {P::kSelectedOnly, LabelPageForm::kCheck},
         {P::kWarnTooLong, LabelPageForm::kCheck},
         {P::kSetPrinter, LabelPageForm::kButton,
          [] {
              // The form runs this between ReadValues and ShowValues, so values already typed on
              // the page survive the printer setup.
              if (Pr2AppWindow* window = GetAppWindow()) window->PrinterSetup();
          }}},
        [&print] { return print.TransferFromControls(); },
        // Closing repeats the check: the counts may have changed since.
        [this, &print] {
            // When the transfer fails, the print page is brought forward to show the values it
            // rejected, and the sheet stays open.
            if (print.TransferFromControls()) return true;
            SetActivePage(Sheet::kPagePrint);
            return false;
        },
        P::kHelpTopic);

    DatiLabelDlg& settings = model.SettingsPage();
    using D = DatiLabelDlg;
    forms_[Sheet::kPageSettings] = new LabelPageForm(
        this, D::kDialogId, settings.Controls(),
        {{D::kPageLeft, LabelPageForm::kEdit, {}, D::kGroupPage},
         {D::kPageRight, LabelPageForm::kEdit, {}, D::kGroupPage},
         {D::kPageTop, LabelPageForm::kEdit, {}, D::kGroupPage},
         {D::kPageBottom, LabelPageForm::kEdit, {}, D::kGroupPage},
         {D::kAcross, LabelPageForm::kEdit, {}, D::kGroupPage},
         {D::kDown, LabelPageForm::kEdit, {}, D::kGroupPage},
         {D::kLandscape, LabelPageForm::kCheck, {}, D::kGroupPage},
         {D::kLabelLeft, LabelPageForm::kEdit, {}, D::kGroupLabel},
         {D::kLabelRight, LabelPageForm::kEdit, {}, D::kGroupLabel},
         {D::kLabelTop, LabelPageForm::kEdit, {}, D::kGroupLabel},
         {D::kLabelBottom, LabelPageForm::kEdit, {}, D::kGroupLabel},
         {D::kCentreHorizontally, LabelPageForm::kCheck, {}, D::kGroupLabel},
         {D::kCentreVertically, LabelPageForm::kCheck, {}, D::kGroupLabel},
         {D::kBaseSize, LabelPageForm::kEdit, {}, D::kGroupFontSize},
         {D::kReduceToFit, LabelPageForm::kCheck, [&settings] { settings.CmReduceToFit(); },
          D::kGroupFontSize},
         {D::kMinimumSize, LabelPageForm::kEdit, {}, D::kGroupFontSize}},
        [&settings] { return settings.TransferFromControls(); }, {}, D::kHelpTopic);

    DisponiCampiLabelDlg& compose = model.ComposePage();
    using C = DisponiCampiLabelDlg;
    forms_[Sheet::kPageCompose] = new LabelPageForm(
        this, C::kDialogId, compose.Controls(),
        {{C::kFieldList, LabelPageForm::kList, [&compose] { compose.CmAddField(); }},
         {C::kAddField, LabelPageForm::kButton, [&compose] { compose.CmAddField(); }},
         {C::kDividerList, LabelPageForm::kList, [&compose] { compose.CmAddDivider(); }},
         {C::kAddDivider, LabelPageForm::kButton, [&compose] { compose.CmAddDivider(); }},
         {C::kArrangementList, LabelPageForm::kList},
         {C::kDeleteLast, LabelPageForm::kButton, [&compose] { compose.CmDeleteLast(); }},
         {C::kDeleteAll, LabelPageForm::kButton, [&compose] { compose.CmDeleteAll(); }}},
        [&compose] { return compose.TransferFromControls(); }, {}, C::kHelpTopic);
    // The print page is asked when the sheet closes, even when never shown.
    forms_[Sheet::kPagePrint]->Build();
}

LabelPageForm* LabelSheetDialog::Form(int page) const {
    // forms_ holds the three pages; any other index gives null.
    return page >= 0 && page < 3 ? forms_[page] : nullptr;
}

bool LabelSheetDialog::Edit() {
    if (Run() != kIdOk) {
        model_.Cancel();
        // A cancel still returns true; Edit returns false only when the model's Close does.
        return true;
    }
    // The model learns which page was showing before it closes for preview or print.
    model_.ShowPage(GetCurrentIndex());
    return model_.Close(closedByExtra ? Sheet::kPrint : Sheet::kPreview);
}
