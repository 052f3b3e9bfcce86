#pragma once
// Options of the VAT/Sales tax report: eight flags, the period, a code or
// group to restrict to and the sort column (the last is never stored).

#include <array>

#include "accounting/DatiSelezionaPeriodo.h"

class RiassuntoIva_Parametri : public ParametriDlgCC {
public:
    enum Flag {
        kIncludeTransactions,
        kTotalsByCode,
        kTotalsByAccount,
        kTotalsByPercentage,
        kOwnGroupingScheme,
        kOnlyCode,
        kOnlyGroup,
        kIncludeUnusedCodes,
        kFlagCount
    };
    static constexpr int kKeyCodeOrGroup = 1008;
    static constexpr int kKeyPeriod = 1100;

    RiassuntoIva_Parametri() = default;
    RiassuntoIva_Parametri(const RiassuntoIva_Parametri&) = default;
    RiassuntoIva_Parametri& operator=(const RiassuntoIva_Parametri&) = default;
    ~RiassuntoIva_Parametri() override = default;

    // "vat_op" letters A..H, "vat_text", "vat_sort"; never the period.
    void ReadCommandParameters(const NamedValues& params) override;
    void Load(const ContCampo& bag, int keyBase) override;
    void Save(ContCampo& bag, int keyBase) override;

    // Letter of "vat_op" and bag key of each flag, in flag order.
    static char16_t FlagLetter(int flag);
    static int FlagKey(int flag);

    std::array<bool, kFlagCount> flags{true, true, false, true, false, false, false, false};
    DatiSelezionaPeriodo period;
    CStringW codeOrGroup;
    CStringW sortColumn;
};
