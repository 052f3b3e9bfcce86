// The accounting export's options: defaults by format, the stored record,
// the command letters and numbers, and the include page without windows.
#include "core/ContCampo.h"
#include "core/Utf8.h"
#include "export/CB_ArchiviaTo_parametri.h"
#include "export/ConvertToPage.h"
#include "export/DlgContaConvertTo_Include.h"
#include "services/CmdExecute_param.h"
#include "services/NamedValues.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Parses a command string the way the command line does and returns only its named values, which
// are what ReadCommandParameters takes.
NamedValues Request(const std::string& text) {
    CmdExecute_param request;
    request.ReadCommandString(Utf8ToText(text));
    return request.values;
}

using Flag = RiassuntoIva_Parametri::Flag;

// One row per format type with the defaults that differ between formats. The checks after the
// per-row ones hold for every type alike, for example maxPeriods 36 and vatPeriodKind 3.
TEST(CB_ArchiviaToParametriTest, DefaultsFollowTheFormat) {
    const struct {
        int type;
        bool allCards;
        bool accountsByPeriod;
        bool vatTransactions;
        bool vatByPercentage;
    } kCases[] = {
        {1, true, false, true, true},
        {2, false, true, true, false},
        {3, false, true, false, false},
    };
    for (const auto& c : kCases) {
        const CB_ArchiviaTo_parametri options(c.type);
        EXPECT_EQ(options.includeAllAccountCards, c.allCards) << c.type;
        EXPECT_EQ(options.includeAccountsByPeriod, c.accountsByPeriod) << c.type;
        EXPECT_EQ(options.vatOptions.flags[Flag::kIncludeTransactions], c.vatTransactions) << c.type;
        EXPECT_EQ(options.vatOptions.flags[Flag::kTotalsByPercentage], c.vatByPercentage) << c.type;
        EXPECT_TRUE(options.includeAccounts && options.includeTransactions && options.includeVatByPeriod);
        EXPECT_FALSE(options.includeJournal);
        EXPECT_EQ(options.accountsPeriodKind, 1);
        EXPECT_EQ(options.vatPeriodKind, 3);
        EXPECT_EQ(options.maxPeriods, 36);
        EXPECT_FALSE(options.period.periodOn);
    }
}

// The record starts as type 3 and has fields changed away from their defaults, so a load that kept
// its own defaults instead of reading keys would fail.
TEST(CB_ArchiviaToParametriTest, SavedRecordLoadsEqualUnderItsKeysAndAbsentKeysLoadOff) {
    CB_ArchiviaTo_parametri saved(3);
    saved.includeCategories = false;
    saved.includeJournal = true;
    saved.includeAllAccountCards = true;
    saved.accountsPeriodKind = -1;
    saved.vatPeriodKind = 6;
    saved.maxPeriods = 12;
    saved.period.periodOn = true;
    saved.period.begin = Utf8ToText("2024-04-01");
    saved.period.end = Utf8ToText("2024-06-30");
    saved.vatOptions.flags[Flag::kTotalsByAccount] = true;
    ContCampo bag;
    saved.Save(bag, 0);

    // Flags and kinds are checked under their numeric keys. A flag that is off leaves no key at
    // all (3002 is absent), and an absent key is what Load reads as off.
    EXPECT_EQ(bag.GetLong(3001), 1);
    EXPECT_FALSE(bag.HasAnyKey({3002}));
    EXPECT_EQ(bag.GetLong(3004), 1);
    EXPECT_EQ(bag.GetLong(3007), 1);
    EXPECT_EQ(bag.GetLong(3011), -1);
    EXPECT_EQ(bag.GetLong(3012), 1);
    EXPECT_EQ(bag.GetLong(3013), 6);
    // The period's own keys are stored shifted by 3100, so they cannot clash with the option keys.
    EXPECT_EQ(bag.GetLong(3100 + DatiSelezionaPeriodo::kKeyPeriodOn), 1);
    CStringW begin;
    bag.GetText(3100 + DatiSelezionaPeriodo::kKeyBegin, begin);
    EXPECT_EQ(TextToUtf8(begin), "2024-04-01");

    // The loading record is type 1, whose defaults differ from type 3. For example
    // includeAccountsByPeriod starts false there and must come out true, read from the bag.
    CB_ArchiviaTo_parametri loaded(1);
    loaded.Load(bag, 0);
    EXPECT_FALSE(loaded.includeCategories);
    EXPECT_TRUE(loaded.includeJournal);
    EXPECT_TRUE(loaded.includeAllAccountCards);
    EXPECT_TRUE(loaded.includeAccountsByPeriod);
    EXPECT_EQ(loaded.accountsPeriodKind, -1);
    EXPECT_EQ(loaded.vatPeriodKind, 6);
    EXPECT_EQ(loaded.maxPeriods, 12);
    EXPECT_TRUE(loaded.period.Equals(saved.period));
    EXPECT_EQ(loaded.vatOptions.flags, saved.vatOptions.flags);

    // An empty record reads every flag off.
    CB_ArchiviaTo_parametri empty(1);
    // Load does not fall back to the constructor's defaults. Type 1 starts with includeAccounts
    // on, yet an empty bag turns it off and sets accountsPeriodKind to 0.
    empty.Load(ContCampo(), 0);
    EXPECT_FALSE(empty.includeAccounts || empty.includeTransactions || empty.wholeYears || empty.includeVatReport);
    EXPECT_EQ(empty.accountsPeriodKind, 0);
}

// The has* availability flags travel with both the copy constructor and Assign. Assign also takes
// the source's type, here 3 becoming 2.
TEST(CB_ArchiviaToParametriTest, CopiesKeepTheAvailabilityFlags) {
    CB_ArchiviaTo_parametri source(2);
    source.hasVatCodes = true;
    source.hasTotals = true;
    source.includeTotals = false;
    source.period.periodOn = true;
    CB_ArchiviaTo_parametri copy(source);
    EXPECT_TRUE(copy.hasVatCodes && copy.hasTotals);
    EXPECT_FALSE(copy.includeTotals);
    CB_ArchiviaTo_parametri assigned(3);
    assigned.Assign(source);
    EXPECT_EQ(assigned.type, 2);
    EXPECT_TRUE(assigned.hasVatCodes && assigned.period.periodOn);
}

// Each case starts from type 3 defaults. Row three shows that export_include_ma=0 and
// export_include_mv=0 switch the by-period export off while the stored kinds stay 1 and 3. An
// export_include_mm of 0 or -5 keeps 36, 5 is taken as given, and 5000 is capped at 1000.
TEST(CB_ArchiviaToParametriTest, CommandParametersSetLettersAndPeriodNumbers) {
    const struct {
        const char* request;
        bool transactions;
        bool accountsByPeriod;
        bool allCards;
        bool recheck;
        int accountsKind;
        int vatKind;
        int maxPeriods;
    } kCases[] = {
        {"export_include=IMN", true, true, true, true, 1, 3, 36},
        {"export_include=cCNna", false, true, false, false, 1, 3, 36},
        {"export_include=i export_include_ma=0 export_include_mv=0", true, false, false, true, 1, 3, 36},
        {"export_include_ma=-1 export_include_mv=12 export_include_mm=0", true, true, false, true, -1, 12, 36},
        {"export_include_mm=-5", true, true, false, true, 1, 3, 36},
        {"export_include_mm=5000", true, true, false, true, 1, 3, 1000},
        {"export_include_mm=5", true, true, false, true, 1, 3, 5},
    };
    for (const auto& c : kCases) {
        CB_ArchiviaTo_parametri options(3);
        options.ReadCommandParameters(Request(c.request));
        EXPECT_EQ(options.includeTransactions, c.transactions) << c.request;
        EXPECT_EQ(options.includeAccountsByPeriod, c.accountsByPeriod) << c.request;
        EXPECT_EQ(options.includeAllAccountCards, c.allCards) << c.request;
        EXPECT_EQ(options.recheckFirst, c.recheck) << c.request;
        EXPECT_EQ(options.accountsPeriodKind, c.accountsKind) << c.request;
        EXPECT_EQ(options.vatPeriodKind, c.vatKind) << c.request;
        EXPECT_EQ(options.maxPeriods, c.maxPeriods) << c.request;
    }
}

// The Used* getters replace values they do not accept. Accounts kinds -1, 0 and 12 pass, but -7
// and 99 become 1. VAT kinds 0, 1 and 12 pass, but 13 and -1 become 3, so -1 is accepted only for
// accounts. Maximum counts above 1000, such as 1001 or 5000, become 1000.
TEST(CB_ArchiviaToParametriTest, UnknownKindsAndHugeCountsAreUsedAsTheDefaults) {
    const struct {
        int accountsKind, vatKind, maxPeriods;
        int usedAccounts, usedVat, usedMax;
    } kCases[] = {
        {-1, 1, 36, -1, 1, 36}, {0, 0, 5, 0, 0, 5},         {-7, 13, 5000, 1, 3, 1000},
        {99, -1, 1000, 1, 3, 1000}, {12, 12, 1001, 12, 12, 1000},
    };
    for (const auto& c : kCases) {
        CB_ArchiviaTo_parametri options(3);
        options.accountsPeriodKind = c.accountsKind;
        options.vatPeriodKind = c.vatKind;
        options.maxPeriods = c.maxPeriods;
        EXPECT_EQ(options.UsedAccountsPeriodKind(), c.usedAccounts) << c.accountsKind;
        EXPECT_EQ(options.UsedVatPeriodKind(), c.usedVat) << c.vatKind;
        EXPECT_EQ(options.UsedMaxPeriods(), c.usedMax) << c.maxPeriods;
    }
}

// Every availability flag is switched on in SetUp so that each control starts visible. Individual
// tests then switch flags off before building the page.
class AccountingIncludePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        options.hasAccounts = options.hasCategories = options.hasVatCodes = true;
        options.hasExchangeRates = options.hasTotals = true;
    }
    std::unique_ptr<ConvertToPage> Page() {
        // Id 5035 asks for the include page. It is built with no document, and SetupWindow fills
        // its controls from options.
        std::unique_ptr<ConvertToPage> page = ConvertToPage::Make(5035, nullptr, &options);
        EXPECT_NE(page, nullptr);
        if (page) page->SetupWindow();
        return page;
    }
    // When an id is missing, the failure is recorded and a static empty control is returned, so
    // the test goes on without dereferencing null.
    static const ConvertToPage::Control& Control(const ConvertToPage& page, int id) {
        const ConvertToPage::Control* control = page.Find(id);
        EXPECT_NE(control, nullptr) << id;
        static const ConvertToPage::Control none;
        return control ? *control : none;
    }
    CB_ArchiviaTo_parametri options{3};
};

TEST_F(AccountingIncludePageTest, OnlyTheAccountingRecordGetsThePage) {
    ConvertTo_Parametri plain(3);
    // A base ConvertTo_Parametri is not the accounting record, so Make gives no page for it.
    EXPECT_EQ(ConvertToPage::Make(5035, nullptr, &plain), nullptr);
}

TEST_F(AccountingIncludePageTest, ShowsTheOptionsAndStoresEveryControl) {
    options.includeTotals = false;
    options.accountsPeriodKind = 6;
    options.vatPeriodKind = 1;
    options.maxPeriods = 24;
    auto page = Page();
    // Box 30 mirrors includeAccounts and box 33 mirrors includeTotals, which was set false above.
    EXPECT_TRUE(Control(*page, 30).checked);
    EXPECT_FALSE(Control(*page, 33).checked);
    const auto& accountsCombo = Control(*page, 40);
    ASSERT_EQ(accountsCombo.choices.size(), 7u);
    EXPECT_EQ(accountsCombo.choices[0].first, -1);
    EXPECT_EQ(TextToUtf8(accountsCombo.choices[0].second), "Daily");
    EXPECT_EQ(accountsCombo.choices[static_cast<size_t>(accountsCombo.selected)].first, 6);
    const auto& vatCombo = Control(*page, 42);
    ASSERT_EQ(vatCombo.choices.size(), 6u);
    EXPECT_EQ(vatCombo.choices[static_cast<size_t>(vatCombo.selected)].first, 1);
    EXPECT_EQ(TextToUtf8(Control(*page, 50).text), "24");

    page->SetChecked(30, false);
    page->SetChecked(33, true);
    page->SetChecked(44, false);
    page->SetSelected(40, 0);
    // Index 5 of the six VAT choices holds the value 12.
    page->SetSelected(42, 5);
    // The text 5000 is stored as 1000, the same cap the command parameters apply.
    page->SetText(50, Utf8ToText("5000"));
    EXPECT_TRUE(page->SaveToOptions());
    EXPECT_FALSE(options.includeAccounts);
    EXPECT_TRUE(options.includeTotals);
    EXPECT_FALSE(options.recheckFirst);
    EXPECT_EQ(options.accountsPeriodKind, -1);
    EXPECT_EQ(options.vatPeriodKind, 12);
    EXPECT_EQ(options.maxPeriods, 1000);
}

TEST_F(AccountingIncludePageTest, TablesTheFileLacksAreHiddenAndCleared) {
    options.hasCategories = false;
    options.hasVatCodes = false;
    auto page = Page();
    // Setup itself hides the controls for missing tables and clears their flags, before any
    // SaveToOptions. A later save keeps them off.
    for (const int id : {31, 36, 41, 42}) EXPECT_FALSE(Control(*page, id).visible) << id;
    for (const int id : {30, 32, 33, 35, 37, 39, 40}) EXPECT_TRUE(Control(*page, id).visible) << id;
    EXPECT_FALSE(options.includeCategories);
    EXPECT_FALSE(options.includeVatReport);
    EXPECT_FALSE(Control(*page, 36).checked);
    page->SaveToOptions();
    EXPECT_FALSE(options.includeCategories || options.includeVatReport);
}

// Combo 40 is enabled by box 39, and combo 42 by box 41.
TEST_F(AccountingIncludePageTest, PeriodCombosFollowTheirBoxes) {
    options.includeAccountsByPeriod = false;
    auto page = Page();
    EXPECT_FALSE(Control(*page, 40).enabled);
    EXPECT_TRUE(Control(*page, 42).enabled);

    page->SetChecked(39, true);
    page->SetChecked(41, false);
    // Command on box 39 re-evaluates both combos, so unchecking 41 beforehand disables 42 as well.
    page->Command(39);
    EXPECT_TRUE(Control(*page, 40).enabled);
    EXPECT_FALSE(Control(*page, 42).enabled);
    // A click stores the page at once.
    EXPECT_TRUE(options.includeAccountsByPeriod);
    EXPECT_FALSE(options.includeVatByPeriod);
}

} // namespace
