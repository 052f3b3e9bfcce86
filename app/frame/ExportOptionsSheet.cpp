/*
 * Builds the export option sheet from the request's list of page ids, in that order. The period
 * and VAT options ids get pages hosting the same forms the VAT report uses, wired straight to the
 * accounting options; any other id gets an ExportOptionsPageForm around the ConvertToPage the
 * factory makes, and an id the factory rejects adds no page. The hosted forms are found again by
 * dialog id through HostedForm, and Edit records the page shown last as the options' start page on
 * OK.
 */
#include "app/frame/ExportOptionsSheet.h"

#include "accounting/ContBase.h"
#include "accounting/TotalsHelpers.h"
#include "app/frame/ExportOptionsPageForm.h"
#include "app/frame/FormPropertyPage.h"
#include "app/frame/PeriodPageForm.h"
#include "app/frame/VatOptionsPageForm.h"
#include "core/LangString.h"
#include "core/ListaContCampo.h"
#include "document/OrvCartella.h"
#include "export/CB_ArchiviaTo_parametri.h"
#include "export/ConvertTo_Parametri.h"

namespace {

// Help topic for the period page, set both on the page and on its form's model.
constexpr int kExportPeriodHelpTopic = 2233;

} // namespace

ExportOptionsSheet::ExportOptionsSheet(QWidget* parent, const PromptService::ExportSheet& request,
                                       ConvertTo_Parametri& options)
    : TLPropertySheet(parent, request.title, options.GetStartPage()), options_(options) {
    for (const int dialogId : request.pages) {
        if (dialogId == PP_SelezionaPeriodo::kDialogId) {
            AddPeriodPage(options);
            continue;
        }
        if (dialogId == DlgCalcolaIva_Opzioni::kDialogId) {
            AddVatOptionsPage(options, request);
            continue;
        }
        std::unique_ptr<ConvertToPage> model = ConvertToPage::Make(dialogId, request.document, &options);
        if (!model) continue;
        // hideSelection is copied from the request before the page is made around the model.
        model->hideSelection = request.hideSelection;
        // The page is not stored here; Page(index) finds it again through the sheet.
        new ExportOptionsPageForm(this, std::move(model));
    }
}

void ExportOptionsSheet::AddPeriodPage(ConvertTo_Parametri& options) {
    auto* accounting = dynamic_cast<CB_ArchiviaTo_parametri*>(&options);
    // Only accounting options carry a period; other options get no page for this id.
    if (!accounting) return;
    new FormPropertyPage(
        this, PP_SelezionaPeriodo::kDialogId, LoadLangString(PP_SelezionaPeriodo::kTitleText),
        [accounting](QWidget* parent) {
            auto* form = new PeriodPageForm(parent, accounting->period);
            form->Model().helpTopic = kExportPeriodHelpTopic;
            return form;
        },
        [](QWidget* form) { return static_cast<PeriodPageForm*>(form)->CanClose(); }, kExportPeriodHelpTopic);
}

void ExportOptionsSheet::AddVatOptionsPage(ConvertTo_Parametri& options,
                                           const PromptService::ExportSheet& request) {
    auto* accounting = dynamic_cast<CB_ArchiviaTo_parametri*>(&options);
    if (!accounting) return;
    // The sort list as the VAT report's own sheet has it: the transactions'
    // columns after an empty entry.
    ListaContCampo sortColumns;
    // Without a document, or with an action that is not a ContBase, null is passed to
    // ListTableColumns as the transactions.
    const ContBase* logic =
        request.document ? dynamic_cast<const ContBase*>(request.document->GetAction()) : nullptr;
    ListTableColumns(logic ? logic->GetTransactions() : nullptr, sortColumns, true);
    new FormPropertyPage(
        this, DlgCalcolaIva_Opzioni::kDialogId, CStringW(),
        [accounting, sortColumns](QWidget* parent) {
            return new VatOptionsPageForm(parent, accounting->vatOptions, sortColumns);
        },
        [](QWidget* form) { return static_cast<VatOptionsPageForm*>(form)->CanClose(); },
        DlgCalcolaIva_Opzioni::kHelpTopic);
}

ExportOptionsPageForm* ExportOptionsSheet::Page(int index) const {
    // Null for a page of another class, such as the period or VAT pages.
    return qobject_cast<ExportOptionsPageForm*>(GetPage(index));
}

QWidget* ExportOptionsSheet::HostedForm(int dialogId) const {
    // Returns the first page with the given dialog id; its Form is null until the form is made.
    for (int i = 0; i < GetPageCount(); ++i)
        if (auto* page = qobject_cast<FormPropertyPage*>(GetPage(i)); page && page->GetDialogId() == dialogId)
            return page->Form();
    return nullptr;
}

PeriodPageForm* ExportOptionsSheet::PeriodForm() const {
    // The cast relies on the period id hosting a PeriodPageForm, as AddPeriodPage sets it up.
    return static_cast<PeriodPageForm*>(HostedForm(PP_SelezionaPeriodo::kDialogId));
}

VatOptionsPageForm* ExportOptionsSheet::VatForm() const {
    return static_cast<VatOptionsPageForm*>(HostedForm(DlgCalcolaIva_Opzioni::kDialogId));
}

bool ExportOptionsSheet::Edit() {
    if (Run() != kIdOk) return false;
    // closedPage is the page shown when the sheet closed; it is stored only on OK.
    options_.SetStartPage(closedPage);
    return true;
}
