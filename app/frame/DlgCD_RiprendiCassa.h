#pragma once
// The cash-book import options (9008): a thin form over
// DlgCD_RiprendiCassaModel; an OK with a day that does not exist shows the
// model's message and keeps the dialog open.

#include "accounting/DlgCD_RiprendiCassaModel.h"
#include "app/frame/OrvDialogWindow.h"

#include <vector>

class QCheckBox;
class QRadioButton;
class TLComboBox;

class DlgCD_RiprendiCassa : public OrvDialogWindow {
    Q_OBJECT
public:
    DlgCD_RiprendiCassa(QWidget* parent, const ContBase& owner, const DlgCD_RiprendiCassa_Parametri& params);

    const DlgCD_RiprendiCassa_Parametri& GetParams() const { return model_.GetParams(); }

protected:
    void SetupWindow() override;

private:
    void ShowPeriod();
    void CmOk();

    DlgCD_RiprendiCassaModel model_;
    TLComboBox* account_;
    TLComboBox* document_;
    TLComboBox* startDate_;
    TLComboBox* endDate_;
    std::vector<QRadioButton*> periods_;
    QCheckBox* onePerAccount_;
};
