/*
 * Holds the exchange-rates import choices; the constructor gives empty date texts a blank, and Ok
 * copies the chosen date and both boxes into the options.
 */
#include "accounting/Dlg_ImportaCambiModel.h"

#include "core/ContCampo.h"

Dlg_ImportaCambiModel::Dlg_ImportaCambiModel(const Dlg_ImportaCambi_Parametri& params,
                                             const ListaContCampo& rows)
    : fileNameText(params.fileName), replaceRates(params.replaceRates), addRows(params.addRows),
      dateRows(rows), params_(params) {
    for (int i = 0; i < dateRows.GetCount(); ++i) {
        ContCampo row;
        CStringW text;
        if (!dateRows.GetAt(i, row)) continue;
        row.GetText(3, text);
        if (!text.HasText()) {
            // Only the shown text changes; key 1 stays empty, so choosing this row gives an empty
            // date.
            row.SetText(3, CStringW(u" "));
            dateRows.SetAt(i, row);
        }
    }
}

bool Dlg_ImportaCambiModel::Ok() {
    ContCampo row;
    // A negative selection or one past the last row refuses OK and changes no option.
    if (selection < 0 || !dateRows.GetAt(selection, row)) return false;
    // Cleared first so the chosen date is only what row key 1 holds.
    params_.chosenDate.Clear();
    row.GetText(1, params_.chosenDate);
    params_.replaceRates = replaceRates;
    params_.addRows = addRows;
    return true;
}
