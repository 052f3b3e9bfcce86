/*
 * Copies seven margin values between the margins bag and the edits, each edit tied to the key at
 * the same index of kEditKeys.
 */
#include "accounting/Dlg_ReportMargini.h"

#include "core/ContCampo.h"

Dlg_ReportMargini::Dlg_ReportMargini(ContCampo& margins) : margins_(margins) {}

void Dlg_ReportMargini::Setup() {
    for (size_t i = 0; i < edits.size(); ++i) {
        CStringW stored;
        margins_.GetText(kEditKeys[i], stored);
        edits[i].SetCentimetres(stored.ToLong());
        // Index 3 (control 23, key 4) is the right margin, shown disabled.
        editEnabled[i] = int(i) != kRightEdit;
    }
}

void Dlg_ReportMargini::StoreOptions() {
    for (size_t i = 0; i < edits.size(); ++i) {
        CStringW value;
        // The disabled right-margin edit is written back too.
        value.SetInt(edits[i].ToHundredths(), false);
        margins_.SetText(kEditKeys[i], value);
    }
}
