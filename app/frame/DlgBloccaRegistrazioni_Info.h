#pragma once
// The lock information page (5026): whether the lock checks out, its date,
// the last locked number, date, amount and progressive digest, and "&Report",
// which shows the same as the "Lock info" table.

#include "accounting/PP_BloccaRegistrazioni_Info.h"
#include "app/frame/TLPropertyPage.h"

class QPushButton;
class TLStatic;
struct TransactionLockRequest;

class DlgBloccaRegistrazioni_Info : public TLPropertyPage {
    Q_OBJECT
public:
    DlgBloccaRegistrazioni_Info(TLPropertySheet* sheet, const TransactionLockRequest& request);

    // The value static of a field (50, 53, 54, 56, 58, 60); null before set-up.
    TLStatic* Field(int controlId) const;
    QPushButton* ReportButton() const { return report_; }
    void CmdReport();

protected:
    void SetupPage() override;

private:
    const TransactionLockRequest& request_;
    PP_BloccaRegistrazioni_Info model_;
    QPushButton* report_ = nullptr;
};
