#pragma once
// The account selection page (dialog 5005) of the account-card sheet over its
// window-free model: list 20 with several lines chosen, the four selection
// buttons and "Alphabetic order". A double click presses the sheet's OK.

#include "app/frame/TLPropertyPage.h"

class PP_SchedaConto_Base;
class QCheckBox;
class TLListBox;

class AccountSelectionPageForm : public TLPropertyPage {
    Q_OBJECT
public:
    AccountSelectionPageForm(TLPropertySheet* sheet, PP_SchedaConto_Base& model);

    TLListBox* List() const { return list_; }
    bool StoreData() override;
    void ShowHelp() override;

protected:
    void SetupPage() override;

private:
    // One of the four selection buttons.
    void Press(int controlId);
    // The list's lines and selection from the model.
    void ShowModel();
    // The list's selection into the model.
    void TakeSelection();

    PP_SchedaConto_Base& model_;
    TLListBox* list_ = nullptr;
    QCheckBox* alphabetic_ = nullptr;
};
