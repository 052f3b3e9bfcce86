#pragma once
// The whole-file export options of an accounting file: the plain export's
// choices plus which accounting tables go out, the account cards, the VAT
// report with its options, the tables by period and the export period.

#include "accounting/DatiSelezionaPeriodo.h"
#include "accounting/RiassuntoIva_Parametri.h"
#include "export/ConvertTo_Parametri.h"

class CB_ArchiviaTo_parametri : public ConvertTo_Parametri {
public:
    static constexpr int kKeyPeriod = 3100;
    static constexpr int kKeyVatOptions = 4000;
    // More periods are never built, whatever the options say.
    static constexpr int kMaxPeriodsCap = 1000;

    explicit CB_ArchiviaTo_parametri(int type);
    CB_ArchiviaTo_parametri(const CB_ArchiviaTo_parametri& other) = default;
    CB_ArchiviaTo_parametri& operator=(const CB_ArchiviaTo_parametri& other) = default;
    ~CB_ArchiviaTo_parametri() override;

    void Assign(const CB_ArchiviaTo_parametri& other) { *this = other; }
    void ReadCommandParameters(const NamedValues& request) override;
    void Load(const ContCampo& bag, int keyBase) override;
    void Save(ContCampo& bag, int keyBase) override;

    // The kinds and count the export builds with: 0 stays "no periods", an
    // accounts kind other than -1 or 1-12 is monthly, a VAT kind other than
    // 1-12 quarterly, the count at most kMaxPeriodsCap.
    int UsedAccountsPeriodKind() const;
    int UsedVatPeriodKind() const;
    int UsedMaxPeriods() const;

    bool hasVatCodes = false;
    bool hasAccounts = false;
    bool hasCategories = false;
    bool hasExchangeRates = false;
    bool hasTotals = false;
    bool includeAccounts = true;
    bool includeCategories = true;
    bool includeTransactions = true;
    bool includeTotals = true;
    bool includeAllAccountCards = false;
    bool includeVatReport = true;
    bool includeExchangeRates = true;
    bool includeJournal = false;
    bool includeAccountsByPeriod = true;
    bool includeVatByPeriod = true;
    int accountsPeriodKind = 1;
    int vatPeriodKind = 3;
    bool wholeYears = true;
    DatiSelezionaPeriodo period;
    RiassuntoIva_Parametri vatOptions;
};
