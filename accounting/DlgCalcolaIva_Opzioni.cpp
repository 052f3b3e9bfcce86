/*
 * Moves the VAT report options between the record and the page's controls: Setup copies the flags,
 * finds the sort row of the record's date column and copies the code text; CanClose writes all
 * three back.
 */
#include "accounting/DlgCalcolaIva_Opzioni.h"

#include "core/ContCampo.h"

DlgCalcolaIva_Opzioni::DlgCalcolaIva_Opzioni(RiassuntoIva_Parametri& options, const ListaContCampo& rows)
    : sortRows(rows), options_(options) {}

void DlgCalcolaIva_Opzioni::Setup() {
    flags = options_.flags;
    sortIndex = -1;
    for (int i = 0; i < sortRows.GetCount(); ++i)
        if (sortRows.GetIntAt(i) == options_.period.dateColumn) sortIndex = i;
    text = options_.codeOrGroup;
}

void DlgCalcolaIva_Opzioni::SetFlag(int flag, bool on) {
    if (flag < 0 || flag >= RiassuntoIva_Parametri::kFlagCount) return;
    flags[size_t(flag)] = on;
    // Turning a flag off never changes another flag.
    if (!on) return;
    if (flag == RiassuntoIva_Parametri::kOnlyCode) flags[RiassuntoIva_Parametri::kOnlyGroup] = false;
    if (flag == RiassuntoIva_Parametri::kOnlyGroup) flags[RiassuntoIva_Parametri::kOnlyCode] = false;
}

bool DlgCalcolaIva_Opzioni::CanClose() {
    // No selected row stores date column 0.
    options_.period.dateColumn = sortIndex >= 0 ? sortRows.GetIntAt(sortIndex) : 0;
    options_.flags = flags;
    // Codes are typed in any case but stored upper case, without blanks around.
    CStringW typed(text);
    typed.TrimChar(u' ');
    typed.MakeUpper();
    options_.codeOrGroup = typed;
    // Nothing is refused, so the page always closes.
    return true;
}
