#pragma once
// The label sheet "Label printing" in the window: the pages "Print", "Page
// settings" and "Compose label" on the sheet's model, OK reading
// "Previe&w" and the extra button "P&rint". The model decides whether a page
// may be left and whether the sheet may close.

#include "app/frame/TLPropertySheet.h"

class LabelPageForm;
class StampaEtichetteSheet;

class LabelSheetDialog : public TLPropertySheet {
    Q_OBJECT
public:
    LabelSheetDialog(QWidget* parent, StampaEtichetteSheet& model);

    // Runs the sheet; true when it closed, the model then knowing how.
    bool Edit();
    LabelPageForm* Form(int page) const;

private:
    StampaEtichetteSheet& model_;
    LabelPageForm* forms_[3] = {};
};
