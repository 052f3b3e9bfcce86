#pragma once
// The export's option sheet: the driver's title, its pages in the order the
// driver gives, opened at the options' start page, with OK, Cancel and "&?".
// The pages work on the options given (the driver's working copy); on OK the
// page shown last becomes their start page. An accounting file's export also
// hosts the period page (5010) on its export period and the VAT options page
// (5001) on its VAT options, the forms the VAT report's own sheet shows.

#include "app/frame/TLPropertySheet.h"
#include "document/PromptService.h"

class ConvertTo_Parametri;
class ExportOptionsPageForm;
class PeriodPageForm;
class VatOptionsPageForm;

class ExportOptionsSheet : public TLPropertySheet {
    Q_OBJECT
public:
    ExportOptionsSheet(QWidget* parent, const PromptService::ExportSheet& request,
                       ConvertTo_Parametri& options);

    // Null for a page that is not one of the export's own.
    ExportOptionsPageForm* Page(int index) const;
    // The hosted forms; null when the sheet has none or it was not shown yet.
    PeriodPageForm* PeriodForm() const;
    VatOptionsPageForm* VatForm() const;
    // Runs modally; true on OK.
    bool Edit();

private:
    void AddPeriodPage(ConvertTo_Parametri& options);
    void AddVatOptionsPage(ConvertTo_Parametri& options, const PromptService::ExportSheet& request);
    QWidget* HostedForm(int dialogId) const;

    ConvertTo_Parametri& options_;
};
