#pragma once
// The accounts or categories import options (5085): a thin form over
// Dlg_ImportaContiModel.

#include "accounting/Dlg_ImportaContiModel.h"
#include "app/frame/OrvDialogWindow.h"

class QCheckBox;

class Dlg_ImportaConti : public OrvDialogWindow {
    Q_OBJECT
public:
    Dlg_ImportaConti(QWidget* parent, const Dlg_ImportaConti_Parametri& params, bool forCategories);

    const Dlg_ImportaConti_Parametri& GetParams() const { return model_.GetParams(); }

protected:
    void SetupWindow() override;

private:
    Dlg_ImportaContiModel model_;
    QCheckBox* boxes_[Dlg_ImportaContiModel::kBoxCount];
};
