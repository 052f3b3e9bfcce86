#pragma once
// The exchange-rates import options (5095) without their window: replace,
// add rows, and the date whose rates are taken, chosen from the dates the
// import holds (key 1 the date or empty, key 3 the text shown).

#include "accounting/Dlg_ImportaCambi_Parametri.h"
#include "core/ListaContCampo.h"

class Dlg_ImportaCambiModel {
public:
    static constexpr int kDialogId = 5095;
    static constexpr int kHelpTopic = 2302;
    static constexpr int kControlFileName = 20;
    static constexpr int kControlReplace = 24;
    static constexpr int kControlAddRows = 26;
    static constexpr int kControlDates = 27;
    // Refusal of OK while no date is chosen, and the list's name.
    static constexpr int kChooseDateText = 9770;
    static constexpr int kDatesNameText = 9771;

    Dlg_ImportaCambiModel(const Dlg_ImportaCambi_Parametri& params, const ListaContCampo& dateRows);

    CStringW fileNameText;
    bool replaceRates = false;
    bool addRows = false;
    // The texts of the date list (an empty one shown as a blank).
    ListaContCampo dateRows;
    int selection = 0;

    // Takes the choices; false (nothing taken) while no date is chosen:
    // without one no rate would be found and nothing imported.
    bool Ok();
    const Dlg_ImportaCambi_Parametri& GetParams() const { return params_; }

private:
    Dlg_ImportaCambi_Parametri params_;
};
