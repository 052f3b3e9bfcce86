#pragma once
// The print options page (dialog 5015) of the account-card sheet over its
// window-free model: the lines before the end of a page and three boxes.

#include "app/frame/TLPropertyPage.h"

class PP_SchedaConto_Opzioni;
class QCheckBox;
class TLEdit;

class AccountCardOptionsPageForm : public TLPropertyPage {
    Q_OBJECT
public:
    AccountCardOptionsPageForm(TLPropertySheet* sheet, PP_SchedaConto_Opzioni& model);

    bool StoreData() override;
    void ShowHelp() override;

protected:
    void SetupPage() override;

private:
    PP_SchedaConto_Opzioni& model_;
    TLEdit* lines_ = nullptr;
    QCheckBox* onePerPage_ = nullptr;
    QCheckBox* repeatHeaders_ = nullptr;
    QCheckBox* withoutTransactions_ = nullptr;
};
