#include "app/frame/ExportOptionsSheet.h"

#include "app/frame/ExportOptionsPageForm.h"
#include "export/ConvertTo_Parametri.h"

ExportOptionsSheet::ExportOptionsSheet(QWidget* parent, const PromptService::ExportSheet& request,
                                       ConvertTo_Parametri& options)
    : TLPropertySheet(parent, request.title, options.GetStartPage()), options_(options) {
    for (const int dialogId : request.pages) {
        std::unique_ptr<ConvertToPage> model = ConvertToPage::Make(dialogId, request.document, &options);
        if (!model) continue;
        model->hideSelection = request.hideSelection;
        new ExportOptionsPageForm(this, std::move(model));
    }
}

ExportOptionsPageForm* ExportOptionsSheet::Page(int index) const {
    return static_cast<ExportOptionsPageForm*>(GetPage(index));
}

bool ExportOptionsSheet::Edit() {
    if (Run() != kIdOk) return false;
    options_.SetStartPage(closedPage);
    return true;
}
