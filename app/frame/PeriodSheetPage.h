#pragma once
// The period page (dialog 5010) as a page of a property sheet: the period
// form is made when the page is first shown, over the caller's record, and
// leaving the page or OK runs its check.

#include "app/frame/TLPropertyPage.h"

class DatiSelezionaPeriodo;
class PeriodPageForm;

class PeriodSheetPage : public TLPropertyPage {
    Q_OBJECT
public:
    PeriodSheetPage(TLPropertySheet* sheet, DatiSelezionaPeriodo& period, int helpTopic);

    // Null until the page was shown.
    PeriodPageForm* Form() const { return form_; }
    bool StoreData() override;
    void ShowHelp() override;

protected:
    void SetupPage() override;

private:
    DatiSelezionaPeriodo& period_;
    int helpTopic_;
    PeriodPageForm* form_ = nullptr;
};
