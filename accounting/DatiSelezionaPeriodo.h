#pragma once
// A period choice of the accounting reports: whether a period is on, its
// bounds and the transaction date column it applies to. The first/last and
// usable dates are found in the data and never stored; the period text and
// the frequency are set by the period page and not stored either.

#include "core/CStringW.h"
#include "document/ParametriDlgCC.h"

class AccountingProperties;
class ODTabDati;
class OrvDataUnit;

class DatiSelezionaPeriodo : public ParametriDlgCC {
public:
    static constexpr int kKeyBegin = 20;
    static constexpr int kKeyEnd = 21;
    static constexpr int kKeyPeriodOn = 22;
    static constexpr int kKeyDateColumn = 23;
    static constexpr int kDefaultDateColumn = 1010;

    DatiSelezionaPeriodo() = default;
    DatiSelezionaPeriodo(const DatiSelezionaPeriodo&) = default;
    DatiSelezionaPeriodo& operator=(const DatiSelezionaPeriodo&) = default;
    ~DatiSelezionaPeriodo() override = default;

    // "period_begin" / "period_end" (yyyy-mm-dd); "period_all" turns the
    // period off when neither date was given.
    void ReadCommandParameters(const NamedValues& params) override;
    void Load(const ContCampo& bag, int keyBase) override;
    void Save(ContCampo& bag, int keyBase) override;

    bool Equals(const DatiSelezionaPeriodo& other) const;
    bool NotEquals(const DatiSelezionaPeriodo& other) const { return !Equals(other); }
    void CopyPeriodFrom(const DatiSelezionaPeriodo& other);
    void ClearPeriod();

    // Empty unless the period is on.
    CStringW GetPeriodBegin() const;
    CStringW GetPeriodEnd() const;
    CStringW GetPeriodName() const;
    // "begin\end" in the short date form when on, else empty.
    CStringW GetPeriodText() const;
    // From the usable first date to the period end.
    CStringW GetRangeToEndText() const;
    // "3M"; empty for 0.
    CStringW GetFrequencyText() const;

    bool Contains(const CStringW& date) const;
    bool IsBeforeBegin(const CStringW& date) const;
    bool IsAfterEnd(const CStringW& date) const;

    // First/last date of the table's date column 1010; the usable range is
    // that range kept inside the accounting period. Empty without dates.
    void InitFromTable(const AccountingProperties& properties, const ODTabDati* table);
    // Properties 1..5 of the unit: text, begin, end, frequency, formatted text.
    void StoreInUnit(OrvDataUnit* unit) const;

    CStringW firstDate;
    CStringW lastDate;
    CStringW usableFirstDate;
    CStringW usableLastDate;
    bool periodOn = false;
    CStringW begin;
    CStringW end;
    CStringW periodText;
    int frequency = 0;
    int dateColumn = kDefaultDateColumn;
};
