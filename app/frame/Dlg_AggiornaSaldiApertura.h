#pragma once
// Dialog 5090 "Update opening balances": the previous year's file name, typed
// or browsed to; a thin form over Dlg_AggiornaSaldiAperturaModel. OK with an
// empty name leaves the dialog open.

#include "accounting/Dlg_AggiornaSaldiAperturaModel.h"
#include "app/frame/OrvDialogWindow.h"

class TLEdit;

class Dlg_AggiornaSaldiApertura : public OrvDialogWindow {
    Q_OBJECT
public:
    Dlg_AggiornaSaldiApertura(QWidget* parent, const OrvCartella* document, const CStringW& fileName);

    const CStringW& GetFileName() const { return model_.fileName; }

protected:
    void SetupWindow() override;

private:
    Dlg_AggiornaSaldiAperturaModel model_;
    TLEdit* fileName_;
};
