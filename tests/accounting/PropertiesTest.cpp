/*
 * Checks AccountingProperties without a document. Construction takes its options from a new-file
 * descriptor and from the file's group and kind. Write lays out one parameter row per key under
 * key1 CONTADATIBASE, in a fixed order. Read fills the stored members back from those rows and
 * leaves the kind flags as the reader set them. MarkRecalculationAfterChange compares a changed
 * copy with the record before the change, and the transactions table, to decide whether a full
 * recalculation is needed.
 */
#include "accounting/AccountingProperties.h"

#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/ParamRowKeys.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Keeps only the low byte of each UTF-16 unit, so it is exact only for ASCII text, which is all
// these tests compare.
std::string U8(const CStringW& text) {
    std::string out;
    for (unsigned i = 0; i < text.GetLength(); ++i)
        out += char(text.GetAt(i));
    return out;
}

// Decimals 4 and rounding type 3 are chosen so that the tests can see both reach both currency
// formats. Cost centres are off and the second currency is on.
NewFileDescriptor Descriptor(int group, int kind, bool addresses) {
    NewFileDescriptor d(group, kind, 100);
    d.withAddressColumns = addresses;
    d.withCostCentres = false;
    d.withSecondCurrency = true;
    d.currencyDecimals = 4;
    d.roundingType = 3;
    return d;
}

// Reads the value column of the row whose keys are kKey1, key2 and key3.
CStringW Value(const RigaList& params, const char16_t* key2, const char16_t* key3) {
    CStringW value;
    params.GetParamValue(value, AccountingProperties::kKey1, key2, key3);
    return value;
}

// Every member other than the five kind flags set away from its default.
void FillAll(AccountingProperties& p) {
    p.withAddressFields = true;
    p.withCostCentres = true;
    p.withCurrency2 = false;
    p.mustRecalculateTotals = true;
    p.mustRecalculateAll = true;
    p.manualRecalculation = true;
    p.openingDate = u"20240101";
    p.closingDate = u"20241231";
    p.vatAccount = u"2200";
    p.vatRounding = u"0.05";
    p.cc1VatAmount = 1;
    p.cc2VatAmount = 2;
    p.cc3VatAmount = 7;
    p.lockActiveDate = u"20240331";
    p.lockPassword = u"pw";
    p.dateRequired = false;
    p.costCentreSignFromCategory = true;
    p.previousYearFile = u"/data/2023.qv2";
    p.takeOverPreviousDescriptions = true;
    p.previousYearFileHash = u"abc123";
    p.openingBalanceDifference = u"-0.01";
    p.debitCreditDifference = u"12.50";
    p.baseCurrency = u"CHF";
    p.currency2 = u"EUR";
    p.currency2Format.decimals = 3;
    p.exchangeProfitAccount = u"6900";
    p.exchangeLossAccount = u"6950";
    p.currencyFormat.decimals = 5;
    p.currency2Multiplier = u"100";
    p.currency2Rate = u"0.95";
    p.rateValidFromBaseCurrency = false;
    p.minusAsSegmentSeparator = true;
    p.transactionsDifference = u"3";
    p.journalPeriod.periodOn = true;
    p.journalPeriod.begin = u"20240201";
    p.balanceByPeriodOptions.tableId = 101;
    p.accountCardOptions.currentAccount = u"1000";
    p.accountCardOptions.oneAccountPerPage = false;
    p.vatReportOptions.codeOrGroup = u"V8";
    p.vatReportOptions.flags[RiassuntoIva_Parametri::kIncludeUnusedCodes] = true;
    p.addressCompany = u"Company";
    p.addressName = u"Name";
    p.addressStreet1 = u"Street 1";
    p.addressStreet2 = u"Street 2";
    p.addressZip = u"8000";
    p.addressCity = u"City";
    p.addressRegion = u"Region";
    p.addressCountry = u"Country";
    p.addressWeb = u"web";
    p.addressEmail = u"mail";
    p.addressPhone = u"phone";
    p.addressFax = u"fax";
    p.addressFiscalNumber = u"fiscal";
    p.addressVatNumber = u"vat";
}

} // namespace

// Only the address-field flag depends on group and kind. Every other member follows the descriptor
// or its default, and the kind flags and accountingKind stay at zero for the kind's own code to
// set.
TEST(AccountingProperties, ConstructionFollowsDescriptorAndKind) {
    struct Case {
        int group, kind;
        bool addresses, expected;
    };
    const Case cases[] = {
        {100, 100, true, true},   // double entry
        {100, 130, true, true},   // double entry, currencies and VAT
        {110, 100, true, true},   // simple accounting keeps accounts
        {130, 100, true, false},  // cash book never gets address fields
        {100, 200, true, false},  // group 100 but not an accounting kind
        {100, 100, false, false}, // not asked for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.group) + "." + std::to_string(c.kind));
        // Built with the same decimals 4 and rounding 3 for every case, so every format check
        // below is the same for each kind.
        const AccountingProperties p(Descriptor(c.group, c.kind, c.addresses));
        EXPECT_EQ(p.withAddressFields, c.expected);
        EXPECT_FALSE(p.withCostCentres);
        EXPECT_TRUE(p.withCurrency2);
        EXPECT_EQ(p.currencyFormat.decimals, 4);
        EXPECT_EQ(p.currencyFormat.roundingType, 3);
        EXPECT_EQ(p.currency2Format.decimals, 4);
        EXPECT_EQ(p.currency2Format.roundingType, 3);
        EXPECT_TRUE(p.dateRequired);
        EXPECT_TRUE(p.rateValidFromBaseCurrency);
        EXPECT_EQ(p.accountingKind, 0);
        EXPECT_FALSE(p.hasVat || p.multiCurrency || p.secondCurrency || p.simpleAccounting);
        EXPECT_TRUE(p.accountCardOptions.oneAccountPerPage);
        EXPECT_EQ(p.journalPeriod.dateColumn, 1010);
    }
}

TEST(AccountingProperties, WritesEveryKeyInFixedOrderAndNothingElse) {
    AccountingProperties p(Descriptor(100, 110, true));
    // The kind flags and accountingKind are set so the expected list can show they write no row of
    // their own.
    p.hasVat = p.multiCurrency = p.secondCurrency = p.simpleAccounting = true;
    p.accountingKind = 1;
    RigaList params;
    p.Write(&params);

    // Each option record (SCHEDACONTOTUTTE, GIORNALE, CONTI_PERIODO, RIASSUNTOIVA) is one row with
    // empty key3.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"CREAZIONE", "ConIndirizziInTabConti"},
        {"CREAZIONE", "ConCentriDiCosto"},
        {"CREAZIONE", "ConDivisa2"},
        {"PERIODOCONTA", "DataInizio"},
        {"PERIODOCONTA", "DataFine"},
        {"PERIODOCONTA", "BloccoRegistrazioni_ActualDate"},
        {"PERIODOCONTA", "BloccoRegistrazioni_Pw"},
        {"PERIODOCONTA", "DataRegistrazioneObbligatoria"},
        {"PERIODOCONTA", "segnoCCisSegnoImporto"},
        {"DIVISA", "DivisaBase"},
        {"DIVISA", "Divisa2"},
        {"DIVISA", "DecimaliImportiDivisa"},
        {"DIVISA", "DecimaliImportiDivisa2"},
        {"DIVISA", "ContoUtiliDiCambio"},
        {"DIVISA", "ContoPerditeDiCambio"},
        {"DIVISA", "Divisa2_Molt"},
        {"DIVISA", "Divisa2_Cambio"},
        {"DIVISA", "CambioValidoDivisaBase"},
        {"CONTAVALORI", "DifferenzaSaldiIniziali"},
        {"CONTAVALORI", "DifferenzaDareAvere"},
        {"CONTAVALORI", "DifferenzaMovimenti"},
        {"CONTAVALORI", "DeveRicalcolareTotali"},
        {"CONTAVALORI", "DeveRicalcolareTutto"},
        {"CONTAVALORI", "RicalcoloManuale"},
        {"VARIA", "NomeFileAnnoPrecedente"},
        {"VARIA", "HashFileAnnoPrecedente"},
        {"VARIA", "RiprendiDesMovAnnoPrec"},
        {"VARIA", "ContoIva"},
        {"VARIA", "RoundingIva"},
        {"VARIA", "CC1_RegIva_usaImporto"},
        {"VARIA", "CC2_RegIva_usaImporto"},
        {"VARIA", "CC3_RegIva_usaImporto"},
        {"VARIA", "usaSegnoMenoComeSeparatoreSegmenti"},
        {"SCHEDACONTOTUTTE", ""},
        {"GIORNALE", ""},
        {"CONTI_PERIODO", ""},
        {"RIASSUNTOIVA", ""},
        {"ADDRESS", "csAddressCompany"},
        {"ADDRESS", "csAddressName"},
        {"ADDRESS", "csAddressStreet1"},
        {"ADDRESS", "csAddressStreet2"},
        {"ADDRESS", "csAddressZip"},
        {"ADDRESS", "csAddressCity"},
        {"ADDRESS", "csAddressRegion"},
        {"ADDRESS", "csAddressCountry"},
        {"ADDRESS", "csAddressWeb"},
        {"ADDRESS", "csAddressEmail"},
        {"ADDRESS", "csAddressPhone"},
        {"ADDRESS", "csAddressFax"},
        {"ADDRESS", "csAddressFiscalNumber"},
        {"ADDRESS", "csAddressVatNumber"},
    };
    ASSERT_EQ(params.GetCount(), int(expected.size()));
    for (int i = 0; i < params.GetCount(); ++i) {
        CStringW k1, k2, k3, k4;
        params.GetCellText(i, kParamKey1Column, k1);
        params.GetCellText(i, kParamKey2Column, k2);
        params.GetCellText(i, kParamKey3Column, k3);
        params.GetCellText(i, kParamKey4Column, k4);
        EXPECT_EQ(U8(k1), "CONTADATIBASE") << i;
        EXPECT_EQ(U8(k2), expected[size_t(i)].first) << i;
        EXPECT_EQ(U8(k3), expected[size_t(i)].second) << i;
        // Each row uses three keys only; key4 stays empty.
        EXPECT_FALSE(k4.HasText()) << i;
    }

    // Writing again updates the same rows.
    p.baseCurrency = u"EUR";
    p.Write(&params);
    EXPECT_EQ(params.GetCount(), int(expected.size()));
    EXPECT_EQ(U8(Value(params, u"DIVISA", u"DivisaBase")), "EUR");
}

TEST(AccountingProperties, ValueEncoding) {
    AccountingProperties p(Descriptor(100, 100, false));
    p.currencyFormat.decimals = 0;
    p.cc2VatAmount = 2;
    RigaList params;
    p.Write(&params);
    // A true flag is written as "1". A false one is written as empty text, but its row is still
    // written, as HasParamRow confirms.
    EXPECT_EQ(U8(Value(params, u"PERIODOCONTA", u"DataRegistrazioneObbligatoria")), "1");
    EXPECT_EQ(U8(Value(params, u"CONTAVALORI", u"RicalcoloManuale")), "");
    EXPECT_TRUE(params.HasParamRow(u"CONTADATIBASE", u"CONTAVALORI", u"RicalcoloManuale", CStringW()));
    // A count of 0 is written as empty text and 4 as "4"; the VAT choices encode the same way (0
    // empty, 2 "2").
    EXPECT_EQ(U8(Value(params, u"DIVISA", u"DecimaliImportiDivisa")), "");
    EXPECT_EQ(U8(Value(params, u"DIVISA", u"DecimaliImportiDivisa2")), "4");
    EXPECT_EQ(U8(Value(params, u"VARIA", u"CC1_RegIva_usaImporto")), "");
    EXPECT_EQ(U8(Value(params, u"VARIA", u"CC2_RegIva_usaImporto")), "2");

    // An option record is the items of its row, not one text in the value column.
    ContCampo row;
    ASSERT_TRUE(params.GetParamRow(row, u"CONTADATIBASE", u"RIASSUNTOIVA", CStringW()));
    // Items 1001 and 1002 hold "1", 1003 is absent, and the date-column item at 1100 plus
    // kKeyDateColumn holds 1010. The value column stays empty.
    EXPECT_TRUE(row.TextEquals(1001, u"1"));
    EXPECT_TRUE(row.TextEquals(1002, u"1"));
    EXPECT_FALSE(row.HasAnyKey(1003, 1003, 1003));
    EXPECT_TRUE(row.TextEquals(1100 + DatiSelezionaPeriodo::kKeyDateColumn, u"1010"));
    EXPECT_FALSE(row.HasAnyKey(kParamValueColumn, kParamValueColumn, kParamValueColumn));
}

TEST(AccountingProperties, RoundTripKeepsStoredMembersButNotKindFlags) {
    AccountingProperties written(Descriptor(100, 130, false));
    FillAll(written);
    written.hasVat = written.multiCurrency = true;
    written.accountingKind = 1;
    RigaList params;
    written.Write(&params);

    // The reader has another descriptor, other kind flags and other rounding types, to show which
    // members Read overwrites.
    AccountingProperties read(Descriptor(130, 110, false));
    read.simpleAccounting = true;
    read.accountingKind = 2;
    read.currencyFormat.roundingType = 0;
    read.currency2Format.roundingType = 2;
    read.Read(&params);

    // Kind flags stay as the reading kind set them.
    EXPECT_FALSE(read.hasVat);
    EXPECT_FALSE(read.multiCurrency);
    EXPECT_TRUE(read.simpleAccounting);
    EXPECT_EQ(read.accountingKind, 2);
    // Only the decimals of the two formats are stored.
    EXPECT_EQ(read.currencyFormat.decimals, 5);
    EXPECT_EQ(read.currencyFormat.roundingType, 0);
    EXPECT_EQ(read.currency2Format.decimals, 3);
    EXPECT_EQ(read.currency2Format.roundingType, 2);

    // Everything else: writing the read record gives the same rows.
    read.hasVat = written.hasVat;
    RigaList again;
    read.Write(&again);
    ASSERT_EQ(again.GetCount(), params.GetCount());
    for (int i = 0; i < params.GetCount(); ++i) {
        RowRecord a, b;
        params.GetRow(i, a);
        again.GetRow(i, b);
        EXPECT_TRUE(a.Values().Equals(b.Values())) << i;
    }
    // Spot checks on values whose defaults differ (dateRequired, rateValidFromBaseCurrency) and on
    // members of each option record.
    EXPECT_EQ(U8(read.openingBalanceDifference), "-0.01");
    EXPECT_FALSE(read.dateRequired);
    EXPECT_FALSE(read.rateValidFromBaseCurrency);
    EXPECT_EQ(read.cc3VatAmount, 7);
    EXPECT_EQ(U8(read.addressVatNumber), "vat");
    EXPECT_EQ(U8(read.accountCardOptions.currentAccount), "1000");
    EXPECT_FALSE(read.accountCardOptions.oneAccountPerPage);
    EXPECT_EQ(read.balanceByPeriodOptions.tableId, 101);
    EXPECT_TRUE(read.journalPeriod.periodOn);
    EXPECT_EQ(U8(read.journalPeriod.begin), "20240201");
    EXPECT_TRUE(read.vatReportOptions.flags[RiassuntoIva_Parametri::kIncludeUnusedCodes]);
    EXPECT_EQ(U8(read.vatReportOptions.codeOrGroup), "V8");
}

TEST(AccountingProperties, MissingKeysReadAsEmptyWhateverTheDefaults) {
    AccountingProperties p(Descriptor(100, 100, true));
    // Every member is first set away from its default, so a value that survives a missing key
    // would show here.
    FillAll(p);
    p.dateRequired = true;
    RigaList params;
    params.SetParamValue(u"CHF", u"CONTADATIBASE", u"DIVISA", u"DivisaBase");
    params.SetParamValue(u"0", u"CONTADATIBASE", u"VARIA", u"RiprendiDesMovAnnoPrec");
    params.SetParamValue(u"x", u"CONTADATIBASE", u"VARIA", u"CC1_RegIva_usaImporto");
    // Traced: "x" gives cc1VatAmount 0 and "-3" gives currencyFormat decimals 0.
    params.SetParamValue(u"-3", u"CONTADATIBASE", u"DIVISA", u"DecimaliImportiDivisa");
    p.Read(&params);

    EXPECT_EQ(U8(p.baseCurrency), "CHF");
    EXPECT_TRUE(p.takeOverPreviousDescriptions); // "0" is not empty
    EXPECT_EQ(p.cc1VatAmount, 0);
    EXPECT_EQ(p.currencyFormat.decimals, 0);
    // Missing keys clear members even where the default is true: dateRequired,
    // rateValidFromBaseCurrency and withAddressFields all read false.
    EXPECT_FALSE(p.dateRequired);
    EXPECT_FALSE(p.rateValidFromBaseCurrency);
    EXPECT_FALSE(p.withAddressFields);
    EXPECT_EQ(p.cc3VatAmount, 0);
    EXPECT_FALSE(p.openingDate.HasText());
    EXPECT_FALSE(p.addressCompany.HasText());
    EXPECT_EQ(p.currency2Format.decimals, 0);
    // Records the file lacks start empty too.
    EXPECT_FALSE(p.accountCardOptions.oneAccountPerPage);
    EXPECT_FALSE(p.accountCardOptions.currentAccount.HasText());
    EXPECT_EQ(p.balanceByPeriodOptions.tableId, 0);
    EXPECT_FALSE(p.journalPeriod.periodOn);
    EXPECT_FALSE(p.vatReportOptions.flags[RiassuntoIva_Parametri::kIncludeTransactions]);

    // No list: nothing read, nothing written, nothing lost.
    p.baseCurrency = u"USD";
    // With a null list, Read and Write leave the record as it was.
    p.Read(nullptr);
    p.Write(nullptr);
    EXPECT_EQ(U8(p.baseCurrency), "USD");
}

TEST(AccountingProperties, RecalculationMarkedOnlyWhenTransactionsDependOnTheChange) {
    ODTabDati plain(nullptr, 103), withCostCentre(nullptr, 103), withVat(nullptr, 103);
    for (ODTabDati* t : {&plain, &withCostCentre, &withVat}) {
        // Each table has two rows with account 1000 in row 0. Row 1 gets the cell that makes the
        // case use cost centres (column 1021) or VAT (column 1112), and plain gets neither.
        t->GetRows().Append(RowRecord(), true);
        t->GetRows().Append(RowRecord(), true);
        t->GetRows().SetCellText(0, 1011, u"1000");
    }
    withCostCentre.GetRows().SetCellText(1, 1021, u",P1");
    withVat.GetRows().SetCellText(1, 1112, u"8.1");

    const AccountingProperties before(Descriptor(100, 110, false));
    struct Case {
        const char* name;
        void (*change)(AccountingProperties&);
        const ODTabDati* table;
        bool expected;
    };
    const Case cases[] = {
        {"cc int, cost centres used", [](AccountingProperties& p) { p.cc2VatAmount = 1; }, &withCostCentre,
         true},
        {"cc sign, cost centres used", [](AccountingProperties& p) { p.costCentreSignFromCategory = true; },
         &withCostCentre, true},
        {"cc int, no cost centres", [](AccountingProperties& p) { p.cc2VatAmount = 1; }, &withVat, false},
        {"vat rounding, vat used", [](AccountingProperties& p) { p.vatRounding = u"0.05"; }, &withVat, true},
        {"vat account, vat used", [](AccountingProperties& p) { p.vatAccount = u"2200"; }, &withVat, true},
        {"vat account, no vat", [](AccountingProperties& p) { p.vatAccount = u"2200"; }, &plain, false},
        {"unrelated change", [](AccountingProperties& p) { p.baseCurrency = u"EUR"; }, &withVat, false},
        {"no table", [](AccountingProperties& p) { p.vatAccount = u"2200"; }, nullptr, false},
    };
    for (const Case& c : cases) {
        // Each case copies the record before the change and changes one member. It then compares
        // with the earlier record and checks only mustRecalculateAll.
        AccountingProperties after(before);
        c.change(after);
        // Cost-centre settings count only when a transaction has a cost centre, and VAT settings
        // only when one has VAT. A base-currency change or a null table never asks for a
        // recalculation.
        after.MarkRecalculationAfterChange(before, c.table);
        EXPECT_EQ(after.mustRecalculateAll, c.expected) << c.name;
    }
}
