/*
 * Declares the exchange-rates import form; it owns its model, and GetParams returns the parameters
 * as that model holds them after the dialog closes.
 */
#pragma once
// The exchange-rates import options (5095): a thin form over
// Dlg_ImportaCambiModel.

#include "accounting/Dlg_ImportaCambiModel.h"
#include "app/frame/OrvDialogWindow.h"

class QCheckBox;
class TLListBox;

class Dlg_ImportaCambi : public OrvDialogWindow {
    Q_OBJECT
public:
    Dlg_ImportaCambi(QWidget* parent, const Dlg_ImportaCambi_Parametri& params,
                     const ListaContCampo& dateRows);

    const Dlg_ImportaCambi_Parametri& GetParams() const { return model_.GetParams(); }

protected:
    void SetupWindow() override;

private:
    Dlg_ImportaCambiModel model_;
    QCheckBox* replace_;
    QCheckBox* addRows_;
    TLListBox* dates_;
};
