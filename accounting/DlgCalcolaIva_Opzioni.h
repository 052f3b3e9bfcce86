#pragma once
// The options page of the VAT/Sales tax report sheet (dialog 5001), without a
// window: the eight flags, the sort column chosen from the Transactions
// columns and the code or group text. CanClose writes them into the
// caller's record.

#include "accounting/RiassuntoIva_Parametri.h"
#include "core/CStringW.h"
#include "core/ListaContCampo.h"

#include <array>

class DlgCalcolaIva_Opzioni {
public:
    static constexpr int kDialogId = 5001;
    static constexpr int kHelpTopic = 2250;
    // Control ids of the eight check boxes, in flag order.
    static constexpr std::array<int, RiassuntoIva_Parametri::kFlagCount> kFlagControls = {26, 31, 32, 33,
                                                                                          34, 40, 42, 43};
    static constexpr int kSortControl = 30;
    static constexpr int kTextControl = 41;

    // sortRows: key 1 the column number, key 3 its name; entry 0 may be empty.
    DlgCalcolaIva_Opzioni(RiassuntoIva_Parametri& options, const ListaContCampo& sortRows);

    // The controls from the record (SetupWindow).
    void Setup();
    // A box clicked: "only code" and "only group" exclude each other.
    void SetFlag(int flag, bool on);
    // The record from the controls; true.
    bool CanClose();

    std::array<bool, RiassuntoIva_Parametri::kFlagCount> flags{};
    const ListaContCampo& sortRows;
    // -1 when no entry is selected.
    int sortIndex = -1;
    CStringW text;

private:
    RiassuntoIva_Parametri& options_;
};
