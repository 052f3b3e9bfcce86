#pragma once
// The accounts or categories import options (5085) without their window:
// the five boxes in record order; the opening balance is hidden for
// categories, the confirmation box always. Hidden boxes keep their state.

#include "accounting/Dlg_ImportaConti_Parametri.h"

class Dlg_ImportaContiModel {
public:
    static constexpr int kDialogId = 5085;
    static constexpr int kHelpTopic = 2301;
    static constexpr int kControlFileName = 20;
    static constexpr int kFirstBox = 24;
    static constexpr int kBoxCount = 5;

    Dlg_ImportaContiModel(const Dlg_ImportaConti_Parametri& params, bool forCategories);

    // Box 24 + i: shown and checked.
    bool IsBoxShown(int index) const;
    bool boxes[kBoxCount] = {};
    CStringW fileNameText;

    void Ok();
    const Dlg_ImportaConti_Parametri& GetParams() const { return params_; }

private:
    Dlg_ImportaConti_Parametri params_;
    bool forCategories_;
};
