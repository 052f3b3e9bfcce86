#pragma once
// The transactions import options (5080): a thin form over
// Dlg_ImportaMovModel; an OK with a day that does not exist shows the
// model's message and keeps the dialog open.

#include "accounting/Dlg_ImportaMovModel.h"
#include "app/frame/OrvDialogWindow.h"

class QCheckBox;
class TLComboBox;
class TLEdit;
class TLStatic;

class Dlg_ImportaMov : public OrvDialogWindow {
    Q_OBJECT
public:
    // Captions of the date edits and of the shown file and count.
    static constexpr int kLabelStartDate = 32;
    static constexpr int kLabelEndDate = 33;
    static constexpr int kLabelFile = 34;
    static constexpr int kLabelRows = 35;

    Dlg_ImportaMov(QWidget* parent, const ContBase& owner, const Dlg_ImportaMov_Parametri& params,
                   bool withAccountList);

    const Dlg_ImportaMov_Parametri& GetParams() const { return model_.GetParams(); }

protected:
    void SetupWindow() override;

private:
    void CmOk();

    Dlg_ImportaMovModel model_;
    TLStatic* fileName_;
    TLStatic* rowCount_;
    TLComboBox* account_;
    TLEdit* startDate_;
    TLEdit* endDate_;
    TLEdit* documentNumber_;
    QCheckBox* skipExisting_;
    QCheckBox* completeValues_;
};
