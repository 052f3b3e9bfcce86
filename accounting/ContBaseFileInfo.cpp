// The accounting sections of the file information.

#include "accounting/ContBase.h"

#include "core/ContCampo.h"
#include "document/FileInfo.h"
#include "document/FileInfoBuilder.h"
#include "document/OrvCartella.h"
#include "document/PromptService.h"

namespace {

using B = FileInfoBuilder;

// Texts of the section and its items ("name;description").
enum ItemText {
    kRecheckQuestion = 5520, // "Recalculate entire accounting?"
    kSection = 5521,         // "AccountingDataBase"
    kRecalculate = 5522,
    kOpeningDate = 5523,
    kClosureDate = 5524,
    kObligatoryDate = 5526,
    kBasicCurrency = 5531,
    kVatRounding = 5556,
    kCc1VatAmount = 5557,
    kCc2VatAmount = 5558,
    kCc3VatAmount = 5559,
    kCostCenterSign = 5560,
    kFileNamePreviousYear = 5561,
    kCompany = 5570,
    kName = 5571,
    kAddress1 = 5572,
    kAddress2 = 5573,
    kZip = 5575,
    kCity = 5576,
    kState = 5578,
    kCountry = 5579,
    kEmail = 5580,
    kWeb = 5581,
    kPhone = 5582,
    kFax = 5583,
    kFiscalNumber = 5584,
    kVatNumber = 5585,
    kVatAccount = 6455,
};

// The columns that decide what a VAT code does: the code, due flag, rate,
// VAT account, amount type and rate-on-gross flag. The digests run over
// these, so changing a description does not change them.
constexpr int kVatCodeHashColumns[] = {1011, 1015, 1016, 1017, 1018, 1019};

// Without a window nobody can be asked, and a report asked for by the user
// must not rest on stale balances: the recheck runs.
bool AskRecheck(OrvCartella* document) {
    if (!document || !document->GetActiveWindow()) return true;
    return GetPromptService().AskYesNo(document->GetLangText(kRecheckQuestion),
                                       document->GetLangText(ContBase::kProgramTitleText)) ==
           PromptService::kYes;
}

} // namespace

void ContBase::AddFileInfo(FileInfoBuilder& info) {
    if (info.IsInteractive()) info.SetRecalculate(AskRecheck(GetDocument()));
    const bool recheck = info.GetRecalculate();
    if (recheck) RecheckAll();

    const AccountingProperties& p = properties;
    info.AddBlankRow();
    info.SetSectionFromText(kSection);
    info.AddYesNoItem(kRecalculate, recheck);
    info.AddTextItem(kBasicCurrency, p.baseCurrency);
    info.AddTypedItem(kOpeningDate, p.openingDate, B::kValueDate);
    info.AddTypedItem(kClosureDate, p.closingDate, B::kValueDate);
    info.AddYesNoItem(kObligatoryDate, p.dateRequired);
    info.AddYesNoItem(kCostCenterSign, p.costCentreSignFromCategory);
    info.AddTextItem(kFileNamePreviousYear, p.previousYearFile);
    if (p.hasVat) {
        info.AddTextItem(kVatAccount, p.vatAccount);
        info.AddTextItem(kVatRounding, p.vatRounding);
        info.AddIntItem(kCc1VatAmount, p.cc1VatAmount);
        info.AddIntItem(kCc2VatAmount, p.cc2VatAmount);
        info.AddIntItem(kCc3VatAmount, p.cc3VatAmount);
    }
    const struct {
        int textId;
        const CStringW& value;
    } address[] = {
        {kCompany, p.addressCompany},
        {kName, p.addressName},
        {kAddress1, p.addressStreet1},
        {kAddress2, p.addressStreet2},
        {kZip, p.addressZip},
        {kCity, p.addressCity},
        {kState, p.addressRegion},
        {kCountry, p.addressCountry},
        {kWeb, p.addressWeb},
        {kEmail, p.addressEmail},
        {kPhone, p.addressPhone},
        {kFax, p.addressFax},
        {kFiscalNumber, p.addressFiscalNumber},
        {kVatNumber, p.addressVatNumber},
    };
    for (const auto& item : address)
        info.AddTextItem(item.textId, item.value);
}

void ContBase::AddExchangeRatesFileInfo(FileInfoBuilder& info) {
    if (exchangeRates) AddTableFileInfo(info, exchangeRates, ContCampo());
}

void ContBase::AddVatCodesFileInfo(FileInfoBuilder& info) {
    if (!vatCodes) return;
    AddTableFileInfo(info, vatCodes, NumberedColumns(kVatCodeHashColumns));
}
