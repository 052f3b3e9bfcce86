#pragma once
// Every accounting property of one file, kept by its accounting logic and
// stored in the file's parameter table under "CONTADATIBASE". The five kind
// flags are never stored: they follow from the file kind each time it opens.

#include "accounting/ContiPerPeriodo_Parametri.h"
#include "accounting/DatiSelezionaPeriodo.h"
#include "accounting/RiassuntoIva_Parametri.h"
#include "accounting/SchedaConto_Parametri.h"
#include "core/AmountDecimal.h"
#include "core/CStringW.h"

class NewFileDescriptor;
class ODTabDati;
class RigaList;

class AccountingProperties {
public:
    static constexpr const char16_t* kKey1 = u"CONTADATIBASE";

    explicit AccountingProperties(const NewFileDescriptor& descriptor);
    AccountingProperties(const AccountingProperties&) = default;
    AccountingProperties& operator=(const AccountingProperties&) = default;

    // Adds or updates the rows of every stored member, in a fixed order.
    void Write(RigaList* params) const;
    // Reads every stored member back; a missing row gives empty, clear or 0,
    // whatever the constructor set.
    void Read(const RigaList* params);

    // After the properties dialog changed this record (before = the old one):
    // sets mustRecalculateAll when existing transactions depend on what changed.
    void MarkRecalculationAfterChange(const AccountingProperties& before, const ODTabDati* transactions);

    bool hasVat = false;
    bool multiCurrency = false;
    bool secondCurrency = false;
    int accountingKind = 0;
    bool simpleAccounting = false;
    bool withAddressFields = false;
    bool withCostCentres = false;
    bool withCurrency2 = false;
    bool mustRecalculateTotals = false;
    bool mustRecalculateAll = false;
    bool manualRecalculation = false;
    CStringW openingDate;
    CStringW closingDate;
    CStringW vatAccount;
    CStringW vatRounding;
    int cc1VatAmount = 0;
    int cc2VatAmount = 0;
    int cc3VatAmount = 0;
    CStringW lockActiveDate;
    CStringW lockPassword;
    bool dateRequired = true;
    bool costCentreSignFromCategory = false;
    CStringW previousYearFile;
    bool takeOverPreviousDescriptions = false;
    CStringW previousYearFileHash;
    CStringW openingBalanceDifference;
    CStringW debitCreditDifference;
    CStringW baseCurrency;
    CStringW currency2;
    AmountFormat currency2Format;
    CStringW exchangeProfitAccount;
    CStringW exchangeLossAccount;
    AmountFormat currencyFormat;
    CStringW currency2Multiplier;
    CStringW currency2Rate;
    bool rateValidFromBaseCurrency = true;
    bool minusAsSegmentSeparator = false;
    CStringW transactionsDifference;
    DatiSelezionaPeriodo journalPeriod;
    ContiPerPeriodo_Parametri balanceByPeriodOptions;
    SchedaConto_Parametri accountCardOptions;
    RiassuntoIva_Parametri vatReportOptions;
    CStringW addressCompany;
    CStringW addressName;
    CStringW addressStreet1;
    CStringW addressStreet2;
    CStringW addressZip;
    CStringW addressCity;
    CStringW addressRegion;
    CStringW addressCountry;
    CStringW addressWeb;
    CStringW addressEmail;
    CStringW addressPhone;
    CStringW addressFax;
    CStringW addressFiscalNumber;
    CStringW addressVatNumber;

private:
    // One walk over every stored member in write order, for Write and Read.
    template <class Self, class Visitor> static void VisitStored(Self& self, Visitor&& visit);
};
