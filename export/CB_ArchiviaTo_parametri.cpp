/*
 * Stores, loads and reads from commands the accounting export options. Each stored flag lives at
 * keyBase plus its own key: it is written as 1 when on and removed when off, so Load reads a
 * missing key as off. The period kinds are always written. A command request sets flags from the
 * letters of "export_include" and numbers from "export_include_ma", "export_include_mv" and
 * "export_include_mm", and the period and VAT options read the same request.
 */
#include "export/CB_ArchiviaTo_parametri.h"

#include "services/CmdExecute_param.h"
#include "services/NamedValues.h"

namespace {

enum : int {
    kKeyIncludeAccounts = 3001,
    kKeyIncludeCategories = 3002,
    kKeyIncludeTransactions = 3003,
    kKeyIncludeAllAccountCards = 3004,
    kKeyIncludeVatReport = 3005,
    kKeyIncludeExchangeRates = 3006,
    kKeyIncludeJournal = 3007,
    kKeyIncludeTotals = 3008,
    kKeyIncludeAccountsByPeriod = 3009,
    kKeyIncludeVatByPeriod = 3010,
    kKeyAccountsPeriodKind = 3011,
    kKeyWholeYears = 3012,
    kKeyVatPeriodKind = 3013,
};

// Used when a command asks for zero or fewer periods.
constexpr int kDefaultMaxPeriods = 36;

// The stored flags in key order; the ints are handled beside them.
constexpr struct {
    int key;
    bool CB_ArchiviaTo_parametri::*flag;
} kStoredFlags[] = {
    {kKeyIncludeAccounts, &CB_ArchiviaTo_parametri::includeAccounts},
    {kKeyIncludeCategories, &CB_ArchiviaTo_parametri::includeCategories},
    {kKeyIncludeTransactions, &CB_ArchiviaTo_parametri::includeTransactions},
    {kKeyIncludeAllAccountCards, &CB_ArchiviaTo_parametri::includeAllAccountCards},
    {kKeyIncludeVatReport, &CB_ArchiviaTo_parametri::includeVatReport},
    {kKeyIncludeExchangeRates, &CB_ArchiviaTo_parametri::includeExchangeRates},
    {kKeyIncludeJournal, &CB_ArchiviaTo_parametri::includeJournal},
    {kKeyIncludeTotals, &CB_ArchiviaTo_parametri::includeTotals},
    {kKeyIncludeAccountsByPeriod, &CB_ArchiviaTo_parametri::includeAccountsByPeriod},
    {kKeyIncludeVatByPeriod, &CB_ArchiviaTo_parametri::includeVatByPeriod},
    {kKeyWholeYears, &CB_ArchiviaTo_parametri::wholeYears},
};

// The "export_include" letters of the accounting content.
constexpr struct {
    // Each letter maps to one flag; ParseLetterOption gets the whole letter text once per entry.
    char16_t letter;
    bool CB_ArchiviaTo_parametri::*flag;
} kIncludeLetters[] = {
    {u'C', &CB_ArchiviaTo_parametri::includeTransactions},
    {u'D', &CB_ArchiviaTo_parametri::includeAccounts},
    {u'E', &CB_ArchiviaTo_parametri::includeCategories},
    {u'F', &CB_ArchiviaTo_parametri::includeTotals},
    {u'G', &CB_ArchiviaTo_parametri::includeExchangeRates},
    {u'H', &CB_ArchiviaTo_parametri::includeVatReport},
    {u'I', &CB_ArchiviaTo_parametri::includeAccountsByPeriod},
    {u'L', &CB_ArchiviaTo_parametri::includeVatByPeriod},
    {u'M', &CB_ArchiviaTo_parametri::wholeYears},
    {u'N', &CB_ArchiviaTo_parametri::includeAllAccountCards},
};

// When the request lacks the name, out is left unchanged and false is returned.
bool ReadInt(const NamedValues& request, const char16_t* name, int& out) {
    CStringW text;
    if (!request.TryGetValue(CStringW(name), text)) return false;
    out = text.ToInt();
    return true;
}

bool IsMonthKind(int kind) {
    return kind >= 1 && kind <= 12;
}

} // namespace

// Type 1 starts with all account cards on and accounts by period off. Types 2 and 3 turn off VAT
// totals by percentage, and type 3 also turns off the VAT report's transactions.
CB_ArchiviaTo_parametri::CB_ArchiviaTo_parametri(int typeIn) : ConvertTo_Parametri(typeIn) {
    if (type == 1) {
        includeAllAccountCards = true;
        includeAccountsByPeriod = false;
    }
    if (type == 2) vatOptions.flags[RiassuntoIva_Parametri::kTotalsByPercentage] = false;
    if (type == 3) {
        vatOptions.flags[RiassuntoIva_Parametri::kIncludeTransactions] = false;
        vatOptions.flags[RiassuntoIva_Parametri::kTotalsByPercentage] = false;
    }
}

CB_ArchiviaTo_parametri::~CB_ArchiviaTo_parametri() = default;

void CB_ArchiviaTo_parametri::ReadCommandParameters(const NamedValues& request) {
    ConvertTo_Parametri::ReadCommandParameters(request);
    CStringW letters;
    request.TryGetValue(CStringW(u"export_include"), letters);
    for (const auto& entry : kIncludeLetters)
        ParseLetterOption(letters, entry.letter, this->*entry.flag);
    // A command value of 0 means the default kind: 1 for accounts, 3 for VAT. Other values are
    // kept as given and checked only by the Used* accessors.
    if (ReadInt(request, u"export_include_ma", accountsPeriodKind) && accountsPeriodKind == 0)
        accountsPeriodKind = 1;
    if (ReadInt(request, u"export_include_mv", vatPeriodKind) && vatPeriodKind == 0) vatPeriodKind = 3;
    // For example, 0 becomes 36 and 5000 becomes 1000.
    if (ReadInt(request, u"export_include_mm", maxPeriods)) {
        if (maxPeriods <= 0) maxPeriods = kDefaultMaxPeriods;
        if (maxPeriods > kMaxPeriodsCap) maxPeriods = kMaxPeriodsCap;
    }
    period.ReadCommandParameters(request);
    vatOptions.ReadCommandParameters(request);
}

void CB_ArchiviaTo_parametri::Load(const ContCampo& bag, int keyBase) {
    ConvertTo_Parametri::Load(bag, keyBase);
    // Any nonzero stored value means on.
    for (const auto& entry : kStoredFlags) this->*entry.flag = bag.GetLong(keyBase + entry.key) != 0;
    // Stored kinds are not checked here; the Used* accessors map bad values when the export
    // builds.
    accountsPeriodKind = bag.GetLong(keyBase + kKeyAccountsPeriodKind);
    vatPeriodKind = bag.GetLong(keyBase + kKeyVatPeriodKind);
    period.Load(bag, keyBase + kKeyPeriod);
    vatOptions.Load(bag, keyBase + kKeyVatOptions);
}

void CB_ArchiviaTo_parametri::Save(ContCampo& bag, int keyBase) {
    ConvertTo_Parametri::Save(bag, keyBase);
    for (const auto& entry : kStoredFlags) {
        if (this->*entry.flag)
            bag.SetInt(keyBase + entry.key, 1);
        else
            bag.RemoveKey(keyBase + entry.key);
    }
    bag.SetInt(keyBase + kKeyAccountsPeriodKind, accountsPeriodKind);
    bag.SetInt(keyBase + kKeyVatPeriodKind, vatPeriodKind);
    period.Save(bag, keyBase + kKeyPeriod);
    vatOptions.Save(bag, keyBase + kKeyVatOptions);
}

int CB_ArchiviaTo_parametri::UsedAccountsPeriodKind() const {
    // For example, 0 gives 0, -1 gives -1, 6 gives 6, and 20 or -5 give 1.
    if (accountsPeriodKind == 0 || accountsPeriodKind == -1) return accountsPeriodKind;
    return IsMonthKind(accountsPeriodKind) ? accountsPeriodKind : 1;
}

int CB_ArchiviaTo_parametri::UsedVatPeriodKind() const {
    // For example, 0 gives 0, 1 gives 1, and 13 or -1 give 3.
    return vatPeriodKind == 0 || IsMonthKind(vatPeriodKind) ? vatPeriodKind : 3;
}

int CB_ArchiviaTo_parametri::UsedMaxPeriods() const {
    // Only the top is capped: zero or negative counts pass through, and the period builders then
    // build nothing.
    return maxPeriods > kMaxPeriodsCap ? kMaxPeriodsCap : maxPeriods;
}
