#pragma once
// The period page (5010) as a page of a property sheet: the period form,
// whose choice reaches the record whenever the page is left, so the other
// pages show it at once.

#include "app/frame/TLPropertyPage.h"

class DatiSelezionaPeriodo;
class PeriodPageForm;

class PeriodPropertyPage : public TLPropertyPage {
    Q_OBJECT
public:
    PeriodPropertyPage(TLPropertySheet* sheet, DatiSelezionaPeriodo& period, int helpTopic);

    bool StoreData() override;
    void ShowHelp() override;

    PeriodPageForm* Form() const { return form_; }

protected:
    void SetupPage() override;

private:
    DatiSelezionaPeriodo& period_;
    int helpTopic_;
    PeriodPageForm* form_ = nullptr;
};
