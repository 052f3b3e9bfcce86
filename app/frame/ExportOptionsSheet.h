#pragma once
// The export's option sheet: the driver's title, its pages in the order the
// driver gives, opened at the options' start page, with OK, Cancel and "&?".
// The pages work on the options given (the driver's working copy); on OK the
// page shown last becomes their start page.

#include "app/frame/TLPropertySheet.h"
#include "document/PromptService.h"

class ConvertTo_Parametri;
class ExportOptionsPageForm;

class ExportOptionsSheet : public TLPropertySheet {
    Q_OBJECT
public:
    ExportOptionsSheet(QWidget* parent, const PromptService::ExportSheet& request,
                       ConvertTo_Parametri& options);

    ExportOptionsPageForm* Page(int index) const;
    // Runs modally; true on OK.
    bool Edit();

private:
    ConvertTo_Parametri& options_;
};
