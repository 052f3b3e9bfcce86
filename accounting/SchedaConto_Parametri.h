#pragma once
// Options of the account-card command.

#include "accounting/AccountSelectionList.h"
#include "accounting/DatiSelezionaPeriodo.h"

class SchedaConto_Parametri : public ParametriDlgCC {
public:
    static constexpr int kKeyWithoutTransactions = 1001;
    static constexpr int kKeyOneAccountPerPage = 1002;
    static constexpr int kKeyRepeatHeaders = 1003;
    static constexpr int kKeyLinesBeforeEnd = 1004;
    static constexpr int kKeyAlphabetic = 1005;
    static constexpr int kKeyCurrentAccount = 1008;
    static constexpr int kKeyPeriod = 1100;

    SchedaConto_Parametri() = default;
    SchedaConto_Parametri(const SchedaConto_Parametri&) = default;
    SchedaConto_Parametri& operator=(const SchedaConto_Parametri&) = default;
    ~SchedaConto_Parametri() override = default;

    // "cmd_op" letters A, B, C; "cmd_p1" the account; "cmd_p2" the lines
    // before the end of a page when not empty; the period's own names.
    void ReadCommandParameters(const NamedValues& params) override;
    void Load(const ContCampo& bag, int keyBase) override;
    void Save(ContCampo& bag, int keyBase) override;

    AccountSelectionList selection;
    CStringW currentAccount;
    bool includeWithoutTransactions = false;
    bool oneAccountPerPage = true;
    bool repeatColumnHeaders = true;
    int linesBeforeEndOfPage = 3;
    // Set by the card builders; not stored.
    bool cardHasTransactions = false;
    bool alphabeticOrder = false;
    DatiSelezionaPeriodo period;
};
