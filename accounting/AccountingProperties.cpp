/*
 * Holds a file's accounting settings and moves them to and from a document's parameter rows.
 * VisitStored lists every stored member once with its second and third key, and both Write and
 * Read walk that one list, so a member added there is saved and loaded alike; the first key is
 * always kKey1. Members that are not text, flags, numbers or amount formats save and load
 * themselves under their second key. MarkRecalculationAfterChange compares the settings with an
 * earlier copy and asks for a full recalculation when a changed rule touches data the transactions
 * hold.
 */
#include "accounting/AccountingProperties.h"

#include <type_traits>

#include "document/FileKinds.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/RigaList.h"

namespace {

constexpr int kCostCentre1Column = 1020;
constexpr int kCostCentre2Column = 1021;
constexpr int kCostCentre3Column = 1022;
constexpr int kVatRateColumn = 1112;

// Stops at the first row whose cell reads and holds text; a null table or no such row answers
// false.
bool AnyValueInColumn(const ODTabDati* table, int column) {
    if (!table) return false;
    CStringW value;
    for (int row = 0; row < table->GetRowCount(); ++row)
        if (table->GetCellText(row, column, value) && value.HasText()) return true;
    return false;
}

} // namespace

// Address fields are kept only for accounting file types even when the descriptor asks for address
// columns; both currency formats start from the same decimals and rounding.
AccountingProperties::AccountingProperties(const NewFileDescriptor& descriptor)
    : withAddressFields(descriptor.withAddressColumns && IsAccountingFileType(descriptor.fileType)),
      withCostCentres(descriptor.withCostCentres), withCurrency2(descriptor.withSecondCurrency),
      currency2Format(descriptor.currencyDecimals, descriptor.roundingType),
      currencyFormat(descriptor.currencyDecimals, descriptor.roundingType) {}

// Templated on Self so that one list serves the const object in Write and the mutable one in Read;
// the order of the calls is the order in which members are written.
template <class Self, class Visitor> void AccountingProperties::VisitStored(Self& p, Visitor&& visit) {
    visit(u"CREAZIONE", u"ConIndirizziInTabConti", p.withAddressFields);
    visit(u"CREAZIONE", u"ConCentriDiCosto", p.withCostCentres);
    visit(u"CREAZIONE", u"ConDivisa2", p.withCurrency2);

    visit(u"PERIODOCONTA", u"DataInizio", p.openingDate);
    visit(u"PERIODOCONTA", u"DataFine", p.closingDate);
    visit(u"PERIODOCONTA", u"BloccoRegistrazioni_ActualDate", p.lockActiveDate);
    visit(u"PERIODOCONTA", u"BloccoRegistrazioni_Pw", p.lockPassword);
    visit(u"PERIODOCONTA", u"DataRegistrazioneObbligatoria", p.dateRequired);
    visit(u"PERIODOCONTA", u"segnoCCisSegnoImporto", p.costCentreSignFromCategory);

    visit(u"DIVISA", u"DivisaBase", p.baseCurrency);
    visit(u"DIVISA", u"Divisa2", p.currency2);
    visit(u"DIVISA", u"DecimaliImportiDivisa", p.currencyFormat);
    visit(u"DIVISA", u"DecimaliImportiDivisa2", p.currency2Format);
    visit(u"DIVISA", u"ContoUtiliDiCambio", p.exchangeProfitAccount);
    visit(u"DIVISA", u"ContoPerditeDiCambio", p.exchangeLossAccount);
    visit(u"DIVISA", u"Divisa2_Molt", p.currency2Multiplier);
    visit(u"DIVISA", u"Divisa2_Cambio", p.currency2Rate);
    visit(u"DIVISA", u"CambioValidoDivisaBase", p.rateValidFromBaseCurrency);

    visit(u"CONTAVALORI", u"DifferenzaSaldiIniziali", p.openingBalanceDifference);
    visit(u"CONTAVALORI", u"DifferenzaDareAvere", p.debitCreditDifference);
    visit(u"CONTAVALORI", u"DifferenzaMovimenti", p.transactionsDifference);
    visit(u"CONTAVALORI", u"DeveRicalcolareTotali", p.mustRecalculateTotals);
    visit(u"CONTAVALORI", u"DeveRicalcolareTutto", p.mustRecalculateAll);
    visit(u"CONTAVALORI", u"RicalcoloManuale", p.manualRecalculation);

    visit(u"VARIA", u"NomeFileAnnoPrecedente", p.previousYearFile);
    visit(u"VARIA", u"HashFileAnnoPrecedente", p.previousYearFileHash);
    visit(u"VARIA", u"RiprendiDesMovAnnoPrec", p.takeOverPreviousDescriptions);
    visit(u"VARIA", u"ContoIva", p.vatAccount);
    visit(u"VARIA", u"RoundingIva", p.vatRounding);
    visit(u"VARIA", u"CC1_RegIva_usaImporto", p.cc1VatAmount);
    visit(u"VARIA", u"CC2_RegIva_usaImporto", p.cc2VatAmount);
    visit(u"VARIA", u"CC3_RegIva_usaImporto", p.cc3VatAmount);
    visit(u"VARIA", u"usaSegnoMenoComeSeparatoreSegmenti", p.minusAsSegmentSeparator);

    // Here the third key is empty; such members fall to the last branch of Write and Read, which
    // save and load them whole from key1 and this second key.
    visit(u"SCHEDACONTOTUTTE", u"", p.accountCardOptions);
    visit(u"GIORNALE", u"", p.journalPeriod);
    visit(u"CONTI_PERIODO", u"", p.balanceByPeriodOptions);
    visit(u"RIASSUNTOIVA", u"", p.vatReportOptions);

    visit(u"ADDRESS", u"csAddressCompany", p.addressCompany);
    visit(u"ADDRESS", u"csAddressName", p.addressName);
    visit(u"ADDRESS", u"csAddressStreet1", p.addressStreet1);
    visit(u"ADDRESS", u"csAddressStreet2", p.addressStreet2);
    visit(u"ADDRESS", u"csAddressZip", p.addressZip);
    visit(u"ADDRESS", u"csAddressCity", p.addressCity);
    visit(u"ADDRESS", u"csAddressRegion", p.addressRegion);
    visit(u"ADDRESS", u"csAddressCountry", p.addressCountry);
    visit(u"ADDRESS", u"csAddressWeb", p.addressWeb);
    visit(u"ADDRESS", u"csAddressEmail", p.addressEmail);
    visit(u"ADDRESS", u"csAddressPhone", p.addressPhone);
    visit(u"ADDRESS", u"csAddressFax", p.addressFax);
    visit(u"ADDRESS", u"csAddressFiscalNumber", p.addressFiscalNumber);
    visit(u"ADDRESS", u"csAddressVatNumber", p.addressVatNumber);
}

void AccountingProperties::Write(RigaList* params) const {
    if (!params) return;
    const CStringW key1(kKey1);
    VisitStored(*this, [&](const char16_t* key2, const char16_t* key3, const auto& member) {
        using T = std::decay_t<decltype(member)>;
        CStringW value;
        if constexpr (std::is_same_v<T, CStringW>) {
            value = member;
        } else if constexpr (std::is_same_v<T, bool>) {
            // A false flag stores an empty value, which Read turns back into false; true stores
            // "1".
            if (member) value = CStringW(u"1");
        } else if constexpr (std::is_same_v<T, int>) {
            value.SetInt(member, false);
        } else if constexpr (std::is_same_v<T, AmountFormat>) {
            // Only the decimals are stored; the rounding type is not written.
            value.SetInt(member.decimals, false);
        } else {
            // Saving is not const on the records; the stored member stays untouched.
            T copy(member);
            copy.SaveToParams(params, key1, key2, CStringW());
            return;
        }
        params->SetParamValue(value, key1, key2, key3);
    });
}

void AccountingProperties::Read(const RigaList* params) {
    if (!params) return;
    const CStringW key1(kKey1);
    VisitStored(*this, [&](const char16_t* key2, const char16_t* key3, auto& member) {
        using T = std::decay_t<decltype(member)>;
        CStringW value;
        if constexpr (std::is_same_v<T, CStringW>) {
            params->GetParamValue(member, key1, key2, key3);
        } else if constexpr (std::is_same_v<T, bool>) {
            params->GetParamValue(value, key1, key2, key3);
            // Any stored text, even "0", reads as true; Write only ever stores "1" or nothing.
            member = value.HasText();
        } else if constexpr (std::is_same_v<T, int>) {
            params->GetParamValue(value, key1, key2, key3);
            member = value.ToLong();
        } else if constexpr (std::is_same_v<T, AmountFormat>) {
            params->GetParamValue(value, key1, key2, key3);
            // A negative count of decimals from a damaged file would break every format.
            member.decimals = value.ToLong() > 0 ? value.ToLong() : 0;
        } else {
            // A record the file lacks starts empty, like any other missing member.
            if (!member.LoadFromParams(params, key1, key2, CStringW())) member.Load(ContCampo(), 0);
        }
    });
}

void AccountingProperties::MarkRecalculationAfterChange(const AccountingProperties& before,
                                                        const ODTabDati* transactions) {
    // Once a full recalculation is pending, or with no transactions table, there is nothing to
    // decide.
    if (mustRecalculateAll || !transactions) return;
    // A change to how cost centres take VAT amounts or their sign only matters when some
    // transaction row holds a cost-centre entry.
    const bool costCentreRulesChanged = cc1VatAmount != before.cc1VatAmount ||
                                        cc2VatAmount != before.cc2VatAmount ||
                                        cc3VatAmount != before.cc3VatAmount ||
                                        costCentreSignFromCategory != before.costCentreSignFromCategory;
    // The column scans run only when the rules changed, and stop at the first column holding a
    // value.
    if (costCentreRulesChanged && (AnyValueInColumn(transactions, kCostCentre1Column) ||
                                   AnyValueInColumn(transactions, kCostCentre2Column) ||
                                   AnyValueInColumn(transactions, kCostCentre3Column))) {
        mustRecalculateAll = true;
        return;
    }
    // A change of VAT rounding or VAT account only matters when some transaction holds a value in
    // the VAT rate column.
    const bool vatRulesChanged = vatRounding != before.vatRounding || vatAccount != before.vatAccount;
    // The flag is only ever set here, never cleared; changing vatRounding with no VAT rate cell
    // filled leaves it as it was.
    if (vatRulesChanged && AnyValueInColumn(transactions, kVatRateColumn)) mustRecalculateAll = true;
}
