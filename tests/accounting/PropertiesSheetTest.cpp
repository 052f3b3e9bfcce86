// The accounting pages of "File and accounting properties" without windows:
// which pages each kind shows, what each page shows and stores, and the
// sheet run from the properties command with its one undo step.
#include "AccountingDocumentFixture.h"

#include "accounting/ContCassa.h"
#include "accounting/ContDoppia.h"
#include "accounting/ScriptedAccountingSheets.h"
#include "core/ContCampo.h"
#include "core/LocaleInfo.h"
#include "document/DocumentBaseData.h"
#include "document/DocumentSaver.h"
#include "document/ProgramFolderLookup.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"
#include "platform/LocaleSource.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Column ids of the accounts table that the foreign-currency test fills. Each row there gives
// account, description, BClass and currency.
constexpr int kAccount = 1011;
constexpr int kDescription = 1012;
constexpr int kBClass = 1013;
constexpr int kCurrency = 1050;

using Pages = ScriptedAccountingSheets::PropertiesPages;

std::string ColumnHeader2(const ODTabDati* table, int column) {
    const ColumnRecord* record = table ? table->GetBaseColumns().FindColumn(column) : nullptr;
    return record ? TextToUtf8(record->GetHeader2()) : "<none>";
}

// Keeps the list order, so tests can check the order in which codes or accounts are offered, not
// only which ones are offered.
std::vector<std::string> Codes(const ListaContCampo& rows) {
    std::vector<std::string> codes;
    for (int i = 0; i < rows.GetCount(); ++i)
        codes.push_back(TextToUtf8(rows.GetTextAt(i)));
    return codes;
}

// Each test gets its own accounting sheets, locale and program folder lookup. SetUp installs them
// in that order and TearDown puts back the previous ones in reverse, so no scripted answer or
// locale leaks into a later test.
class PropertiesSheetTest : public AccountingDocumentFixture {
protected:
    void SetUp() override {
        AccountingDocumentFixture::SetUp();
        // SetAccountingSheets returns what was installed before. That value is kept so TearDown
        // can reinstall it.
        previousSheets_ = SetAccountingSheets(&sheets);
        // Every test starts with '.' as decimal mark and "'" as thousands mark. Tests that need
        // other marks call UseLocale again, which replaces the installed source.
        UseLocale(u".");
        std::filesystem::create_directories(Folder() + "/user");
        // Only the user-data kind is answered, with the fixture's user folder ending in a slash;
        // any other kind gets an empty path. WriteHistory saves exchange.qv2 there, and the
        // currency-list test shows the sheet reads it from that folder.
        previousLookup_ = SetProgramFolderLookup([this](int kind) {
            if (kind == kProgramFolderKindUserData) return Utf8ToText(Folder() + "/user/");
            return CStringW();
        });
    }
    // The locale source is uninstalled before locale_ is destroyed with the fixture. The cache is
    // then reloaded so later code stops using this test's marks.
    void TearDown() override {
        SetProgramFolderLookup(previousLookup_);
        InstallLocaleSource(nullptr);
        ReloadLocaleInfoCache();
        SetAccountingSheets(previousSheets_);
        AccountingDocumentFixture::TearDown();
    }

    // locale_ is a member because InstallLocaleSource is given its address. ReloadLocaleInfoCache
    // follows each install so the new marks take effect before the next sheet is shown.
    void UseLocale(const char16_t* decimalSeparator, const char16_t* thousandsSeparator = u"'") {
        LocaleValues values;
        values.shortDatePattern = u"dd/mm/yyyy";
        values.decimalSeparator = decimalSeparator;
        values.thousandsSeparator = thousandsSeparator;
        locale_ = FixedLocaleSource(values);
        InstallLocaleSource(&locale_);
        ReloadLocaleInfoCache();
    }

    // exchange.qv2 with current rates of USD and EUR in the user's folder.
    void WriteHistory() {
        // A file of kind 100.200, not an accounting file, is built and saved at HistoryPath. The
        // rates table is cleared first, so only the two rows added below end up on disk.
        OrvCartella* history = list.NewDocument(NewFileDescriptor(100, 200, 100), false);
        ASSERT_NE(history, nullptr);
        ODTabDati* rates = history->GetTable(105);
        ClearRows(rates);
        for (const char* currency : {"USD", "EUR"})
            AddRow(rates, {{1018, "CHF"}, {1010, currency}, {1014, "0.9"}});
        // Closed without saving again, so only the saved file remains for the properties sheet to
        // read.
        ASSERT_TRUE(DocumentSaver::SaveToPath(*history, Utf8ToText(HistoryPath())));
        ASSERT_TRUE(list.Close(history, false));
    }
    std::string HistoryPath() const { return Folder() + "/user/exchange.qv2"; }

    // Replaces the fixture's document with a new file of the given group and kind. Returns null
    // when creation fails or when its logic is not a ContBase. The modified flag is cleared so
    // tests can see whether the sheet itself marks the file modified.
    ContBase* NewFile(int group, int kind) {
        document = list.NewDocument(NewFileDescriptor(group, kind, 100), false);
        auto* logic = document ? dynamic_cast<ContBase*>(document->GetAction()) : nullptr;
        if (logic) document->SetModified(false);
        return logic;
    }

    // Runs the properties command with one scripted answer.
    bool Run(ContBase& logic, ScriptedAccountingSheets::PropertiesAnswer answer) {
        // The answer is queued before showing. ShowPropertiesDialog returns true only when the
        // sheet was closed with OK and applied.
        sheets.ScriptProperties(std::move(answer));
        return logic.ShowPropertiesDialog(nullptr);
    }

    // Records each sheet shown (title, page dialogs, start page, refusals) and plays the queued
    // answers in order, one per time the sheet is asked.
    ScriptedAccountingSheets sheets;

private:
    AccountingSheets* previousSheets_ = nullptr;
    ProgramFolderLookup previousLookup_;
    FixedLocaleSource locale_;
};

// Each case lists the page dialogs in the order shown. The last three are the same for all three
// kinds and come after that kind's own accounting pages.
TEST_F(PropertiesSheetTest, EachKindShowsItsAccountingPagesBeforeTheFilesPages) {
    const struct {
        int group;
        int kind;
        std::vector<int> pages;
    } cases[] = {
        {100, 130, {5045, 5050, 5040, 5060, 5065, 4031, 4034, 4090}},
        {110, 140, {5045, 5050, 5040, 5055, 4031, 4034, 4090}},
        {100, 100, {5045, 5050, 5040, 4031, 4034, 4090}},
    };
    for (const auto& c : cases) {
        ContBase* logic = NewFile(c.group, c.kind);
        ASSERT_NE(logic, nullptr) << c.group << "." << c.kind;
        // Cleared so that index 0 is this case's sheet and the size check counts only this
        // showing.
        sheets.propertiesShown.clear();
        // No answer is queued here, and the call is expected to return false, so nothing is
        // applied.
        EXPECT_FALSE(logic->ShowPropertiesDialog(nullptr));
        ASSERT_EQ(sheets.propertiesShown.size(), 1u);
        EXPECT_EQ(sheets.propertiesShown[0].titleText, 3210);
        EXPECT_EQ(sheets.propertiesShown[0].pageDialogs, c.pages) << c.group << "." << c.kind;
    }
}

TEST_F(PropertiesSheetTest, OkAppliesAsOneStepAndCancelChangesNothing) {
    ContBase* logic = NewFile(100, 100);
    ASSERT_NE(logic, nullptr);
    // lastPage is set to 2 so that the cancelled sheet can be checked to open on page 2.
    document->GetBaseData().lastPage = 2;
    StoriaUndo& history = document->GetUndoHistory();
    const int steps = history.GetUndoCount();

    // Cancel after typing: nothing kept, no step, not modified.
    EXPECT_FALSE(Run(*logic, [](Pages& p) {
        p.pages.accounting.currencyText = u"chf";
        p.pages.address.texts[0] = u"Typed";
        return false;
    }));
    EXPECT_EQ(sheets.propertiesShown.back().startPage, 2);
    EXPECT_EQ(Text(logic->GetProperties().addressCompany), "");
    EXPECT_EQ(history.GetUndoCount(), steps);
    EXPECT_FALSE(document->IsModified());

    ODTabDati* accounts = logic->GetAccounts();
    // The header before OK is kept so that Undo can be checked to restore it.
    const std::string before = ColumnHeader2(accounts, 1025);
    EXPECT_TRUE(Run(*logic, [](Pages& p) {
        // Leading and trailing spaces and small letters are typed on purpose. They are stored
        // trimmed and in capitals as "CHF", and the page that was in front at OK (4) becomes
        // lastPage.
        p.pages.accounting.currencyText = u" chf ";
        p.pages.address.texts[0] = u"Neu AG";
        p.currentPage = 4;
        return true;
    }));
    EXPECT_EQ(Text(logic->GetProperties().baseCurrency), "CHF");
    EXPECT_EQ(Text(logic->GetProperties().addressCompany), "Neu AG");
    EXPECT_EQ(document->GetBaseData().lastPage, 4);
    // The chosen base currency also becomes the second header of columns 1024, 1025 and 1026 of
    // the accounts table.
    for (int column : {1024, 1025, 1026})
        EXPECT_EQ(ColumnHeader2(accounts, column), "CHF") << column;
    // Properties, address and column headers together count as exactly one undo step.
    ASSERT_EQ(history.GetUndoCount(), steps + 1);

    // One Undo brings back both the empty base currency and the old column header, and one Redo
    // reapplies both. This shows they belong to the same step.
    ASSERT_TRUE(history.Undo(accounts));
    EXPECT_EQ(Text(logic->GetProperties().baseCurrency), "");
    EXPECT_EQ(ColumnHeader2(accounts, 1025), before);
    ASSERT_TRUE(history.Redo(accounts));
    EXPECT_EQ(Text(logic->GetProperties().baseCurrency), "CHF");
    EXPECT_EQ(ColumnHeader2(accounts, 1026), "CHF");
}

TEST_F(PropertiesSheetTest, AnUntouchedOkKeepsEveryStoredValueAndLeavesTheFileUnmodified) {
    const struct {
        int group;
        int kind;
    } kinds[] = {{100, 130}, {110, 140}, {100, 100}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(std::to_string(k.group) + "." + std::to_string(k.kind));
        ContBase* logic = NewFile(k.group, k.kind);
        ASSERT_NE(logic, nullptr);
        AccountingProperties& stored = logic->GetProperties();
        // Kept as the file holds them, also where a page would write them
        // otherwise: a code in small letters, an account the chart lacks,
        // no loss account.
        stored.baseCurrency = u"chf";
        stored.exchangeProfitAccount = u"x1";
        stored.exchangeLossAccount.Clear();
        stored.currency2 = u"usd";
        stored.openingDate = u"20240101";
        stored.closingDate = u"20241231";
        stored.addressCompany = u"Firm";
        // The rows written before the sheet runs are the baseline. They are compared row by row
        // with the rows written after OK.
        RigaList before;
        stored.Write(&before);
        // The values are written into the base data and the file is marked unmodified, so any
        // change the untouched OK made would show as a modified file or a new undo step.
        document->WriteBaseData();
        document->SetModified(false);
        const int steps = document->GetUndoHistory().GetUndoCount();
        const int lastPage = document->GetBaseData().lastPage;

        EXPECT_TRUE(Run(*logic, [](Pages& p) {
            p.currentPage = 2;
            return true;
        }));
        RigaList after;
        stored.Write(&after);
        ASSERT_EQ(after.GetCount(), before.GetCount());
        for (int i = 0; i < before.GetCount(); ++i)
            EXPECT_TRUE(after.RowAt(i)->Values().Equals(before.RowAt(i)->Values())) << "row " << i;
        EXPECT_EQ(Text(stored.exchangeProfitAccount), "x1");
        EXPECT_EQ(Text(stored.exchangeLossAccount), "");
        EXPECT_EQ(Text(stored.baseCurrency), "chf");
        EXPECT_FALSE(document->IsModified());
        EXPECT_EQ(document->GetUndoHistory().GetUndoCount(), steps);
        // The sheet opens on the page last shown, which is no change to the file.
        EXPECT_NE(lastPage, 2);
        EXPECT_EQ(document->GetBaseData().lastPage, 2);
    }
}

// Two answers are queued. The first presses OK with 31/02/2024 and is refused, so the sheet stays
// open and plays the second answer, which cancels.
TEST_F(PropertiesSheetTest, AnInvalidDateKeepsTheSheetOpenAndEmptyDatesStayEmpty) {
    ContBase* logic = NewFile(100, 100);
    ASSERT_NE(logic, nullptr);
    logic->GetProperties().openingDate = u"20240101";
    sheets.ScriptProperties([](Pages& p) {
        // The stored yyyymmdd value is shown in the locale's dd/mm/yyyy pattern: 20240101 is shown
        // as 01/01/2024.
        EXPECT_EQ(Text(p.pages.accounting.openingDateText), "01/01/2024");
        p.pages.accounting.openingDateText = u"31/02/2024";
        p.pages.accounting.headerLeft = u"Kept until Cancel";
        p.currentPage = 2;
        return true;
    });
    sheets.ScriptProperties([](Pages& p) {
        // The sheet came back on the page that refused.
        EXPECT_EQ(p.currentPage, 0);
        return false;
    });
    EXPECT_FALSE(logic->ShowPropertiesDialog(nullptr));
    ASSERT_EQ(sheets.propertiesShown.back().refusals.size(), 1u);
    // The refusal is the typed text followed by "Invalid date ". The cancel then keeps the stored
    // opening date and does not write the typed header to Intestazione1.
    EXPECT_EQ(Text(sheets.propertiesShown.back().refusals[0]), "31/02/2024 Invalid date ");
    EXPECT_EQ(Text(logic->GetProperties().openingDate), "20240101");
    EXPECT_EQ(Text(document->GetBaseData().Intestazione1), "");

    // What the general date input cannot read refuses; what it reads is
    // stored as it read it.
    const struct {
        const char16_t* typed;
        bool accepted;
    } dates[] = {{u"99/99/9999", false}, {u"00/01/2024", false}, {u"1/1/1", true}, {u"29/02/2024", true}};
    for (const auto& d : dates) {
        sheets.ScriptProperties([&d](Pages& p) {
            p.pages.accounting.closingDateText = d.typed;
            return true;
        });
        EXPECT_EQ(logic->ShowPropertiesDialog(nullptr), d.accepted) << Text(CStringW(d.typed));
        if (d.accepted) {
            // For accepted input only the stored length is checked, eight digits in yyyymmdd form,
            // not the year given to a one-digit year.
            EXPECT_EQ(logic->GetProperties().closingDate.GetLength(), 8u);
        }
    }

    // Emptying the opening date stores an empty date rather than a default, and 31/12/2024 is
    // stored as 20241231.
    EXPECT_TRUE(Run(*logic, [](Pages& p) {
        p.pages.accounting.openingDateText = CStringW();
        p.pages.accounting.closingDateText = u"31/12/2024";
        return true;
    }));
    EXPECT_EQ(Text(logic->GetProperties().openingDate), "");
    EXPECT_EQ(Text(logic->GetProperties().closingDate), "20241231");
}

TEST_F(PropertiesSheetTest, ALockedFileKeepsItsCurrencyAndDateOption) {
    ContBase* logic = NewFile(100, 100);
    ASSERT_NE(logic, nullptr);
    logic->GetProperties().baseCurrency = u"CHF";
    logic->GetProperties().dateRequired = true;
    // A lock date makes the file locked. The currency edit and the date-required box are shown
    // disabled, and EUR typed into the disabled edit is not stored.
    logic->GetProperties().lockActiveDate = u"20240131";
    EXPECT_TRUE(Run(*logic, [](Pages& p) {
        EXPECT_FALSE(p.pages.accounting.currencyEnabled);
        EXPECT_FALSE(p.pages.options.dateRequiredEnabled);
        p.pages.accounting.currencyText = u"EUR";
        return true;
    }));
    EXPECT_EQ(Text(logic->GetProperties().baseCurrency), "CHF");
}

TEST_F(PropertiesSheetTest, TheCurrencyListHoldsTheHistorysCodesAndTheStoredOnes) {
    ContBase* logic = NewFile(100, 100);
    ASSERT_NE(logic, nullptr);
    logic->GetProperties().baseCurrency = u"CHF";
    logic->GetProperties().currency2 = u"GBP";
    std::vector<std::string> codes;
    // Each look cancels the sheet and records the currency codes as the accounting page offered
    // them.
    auto look = [&](Pages& p) {
        codes = Codes(p.pages.accounting.currencyRows);
        return false;
    };
    // No history file.
    Run(*logic, look);
    EXPECT_EQ(codes, (std::vector<std::string>{"CHF", "GBP"}));
    WriteHistory();
    Run(*logic, look);
    // The history's reference currency is listed too.
    EXPECT_EQ(codes, (std::vector<std::string>{"CHF", "EUR", "USD", "GBP"}));
    // A history file that cannot be read.
    std::filesystem::resize_file(HistoryPath(), std::filesystem::file_size(HistoryPath()) / 2);
    Run(*logic, look);
    EXPECT_EQ(codes, (std::vector<std::string>{"CHF", "GBP"}));
    // A file replaced by plain text is treated the same way: only the stored codes are offered.
    std::ofstream(HistoryPath(), std::ios::binary | std::ios::trunc) << "not a file of this program";
    Run(*logic, look);
    EXPECT_EQ(codes, (std::vector<std::string>{"CHF", "GBP"}));
}

TEST_F(PropertiesSheetTest, TheOptionsPageStoresItsBoxesAndBrowsesRelativeToTheDocument) {
    // A file of group 130 shows the cost-centre sign box, while the double-entry file below does
    // not.
    ContBase* cash = NewFile(130, 100);
    ASSERT_NE(cash, nullptr);
    Run(*cash, [](Pages& p) {
        EXPECT_TRUE(p.pages.options.costCentreSignShown);
        return false;
    });
    ContBase* logic = NewFile(100, 100);
    ASSERT_NE(logic, nullptr);
    // The document's own path makes the browsed file relative: books/2023/company.qv2 is stored as
    // 2023/company.qv2.
    document->SetFileName(Utf8ToText(Folder() + "/books/company.qv2"));
    ASSERT_FALSE(logic->GetProperties().manualRecalculation);

    // With prompts answering yes, Browse also ticks smartFill, which is stored as
    // takeOverPreviousDescriptions.
    Answering(true);
    prompts.ScriptFile(Utf8ToText(Folder() + "/books/2023/company.qv2"));
    EXPECT_TRUE(Run(*logic, [](Pages& p) {
        EXPECT_FALSE(p.pages.options.costCentreSignShown);
        p.pages.options.manualRecalculation = true;
        p.pages.options.Browse();
        EXPECT_TRUE(p.pages.options.smartFill);
        return true;
    }));
    EXPECT_EQ(Text(logic->GetProperties().previousYearFile), "2023/company.qv2");
    EXPECT_TRUE(logic->GetProperties().takeOverPreviousDescriptions);
    EXPECT_TRUE(logic->GetProperties().manualRecalculation);
    // Undo takes manualRecalculation back to false, so the options page's changes go through the
    // undo history too.
    ASSERT_TRUE(document->GetUndoHistory().Undo(logic->GetAccounts()));
    EXPECT_FALSE(logic->GetProperties().manualRecalculation);

    // A cancelled file dialog keeps what the edit held.
    prompts.ScriptFileCancel();
    EXPECT_TRUE(Run(*logic, [](Pages& p) {
        // The typed path stays because the file dialog is cancelled. The cleared smartFill box
        // stores takeOverPreviousDescriptions as false.
        p.pages.options.previousYearFile = u"typed.qv2";
        p.pages.options.smartFill = false;
        p.pages.options.Browse();
        return true;
    }));
    EXPECT_EQ(Text(logic->GetProperties().previousYearFile), "typed.qv2");
    EXPECT_FALSE(logic->GetProperties().takeOverPreviousDescriptions);
}

TEST_F(PropertiesSheetTest, CurrencyTwoDecimalsStayWithinTheForeignAmountsAndNumbersAreReadAsTyped) {
    ContBase* logic = NewFile(110, 140);
    ASSERT_NE(logic, nullptr);
    AccountingProperties& stored = logic->GetProperties();
    stored.baseCurrency = u"CHF";
    stored.currencyFormat = AmountFormat(2, 1);
    // The foreign currency format has 2 decimals and the file's amount format has 3. The cases
    // below show how typed decimals are limited by them.
    document->GetBaseData().amountFormat = AmountFormat(3, 1);
    const struct {
        const char16_t* symbol;
        const char16_t* decimals;
        int storedDecimals;
    } cases[] = {{u"eur", u"4", 2}, {u"EUR", u"-3", 0}, {u"EUR", u"1", 1}, {u"EUR", u"abc", 0},
                 {u"EUR", u"99999999999999999999999999999999999999", 2}, {u"chf", u"0", 3}};
    for (const auto& c : cases) {
        std::string shown;
        EXPECT_TRUE(Run(*logic, [&](Pages& p) {
            p.pages.currency2->symbolText = c.symbol;
            p.pages.currency2->decimalsText = c.decimals;
            int refused = 0;
            // CanClose rewrites the decimals edit to the value that will be stored, so the page
            // shows what OK keeps.
            p.pages.CanClose(refused);
            shown = Text(p.pages.currency2->decimalsText);
            return true;
        }));
        EXPECT_EQ(stored.currency2Format.decimals, c.storedDecimals) << Text(CStringW(c.decimals));
        EXPECT_EQ(shown, std::to_string(c.storedDecimals));
    }
    // The symbol typed last ("chf") is stored in capitals.
    EXPECT_EQ(Text(stored.currency2), "CHF");

    // Stored with twelve decimals. With ',' as the decimal mark they are shown trimmed as 100 and
    // 0,5.
    stored.currency2Multiplier = u"100.000000000000";
    stored.currency2Rate = u"0.500000000000";
    UseLocale(u",");
    EXPECT_TRUE(Run(*logic, [](Pages& p) {
        EXPECT_EQ(Text(p.pages.currency2->multiplierText), "100");
        EXPECT_EQ(Text(p.pages.currency2->rateText), "0,5");
        p.pages.currency2->multiplierText = u"1,25";
        p.pages.currency2->rateText = u"0";
        return true;
    }));
    // 1,25 read with the comma locale is stored as 1.250000000000 with a point. A rate of 0 is
    // stored as empty text.
    EXPECT_EQ(Text(stored.currency2Multiplier), "1.250000000000");
    EXPECT_EQ(Text(stored.currency2Rate), "");
}

TEST_F(PropertiesSheetTest, ForeignCurrencyAndVatPagesStoreCodesIndexesAndTheRounding) {
    ContBase* logic = NewFile(100, 130);
    ASSERT_NE(logic, nullptr);
    logic->GetProperties().baseCurrency = u"CHF";
    ODTabDati* accounts = logic->GetAccounts();
    ClearRows(accounts);
    AddRow(accounts, {{kAccount, "1000"}, {kDescription, "Bank"}, {kBClass, "1"}, {kCurrency, "CHF"}});
    AddRow(accounts, {{kAccount, "6900"}, {kDescription, "Exchange gains"}, {kBClass, "4"}, {kCurrency, "CHF"}});
    AddRow(accounts, {{kAccount, "6950"}, {kDescription, "Exchange losses"}, {kBClass, "3"}, {kCurrency, "CHF"}});
    AddRow(accounts, {{kAccount, "6960"}, {kDescription, "In euro"}, {kBClass, "3"}, {kCurrency, "EUR"}});

    EXPECT_TRUE(Run(*logic, [](Pages& p) {
        // Only 6900 and 6950 are offered. 1000 has BClass 1 and 6960 is kept in EUR, so both are
        // left out.
        EXPECT_EQ(Codes(p.pages.foreignCurrency->accountRows), (std::vector<std::string>{"6900", "6950"}));
        // Trimmed and put in capitals as X1, although the chart has no such account.
        p.pages.foreignCurrency->profitAccountText = u" x1 ";
        p.pages.foreignCurrency->lossAccountText = u"6950";
        p.pages.foreignCurrency->currency2Text = u"usd";
        std::vector<std::string> choices;
        for (const CStringW& text : p.pages.vat->choices)
            choices.push_back(Text(text));
        EXPECT_EQ(choices, (std::vector<std::string>{"Use transaction amount", "Use amount inclusive VAT/Sales tax",
                                                     "Use amount without VAT/Sales tax"}));
        p.pages.vat->vatAccountText = u" 2200 ";
        p.pages.vat->roundingText = u"0.05";
        // The three choices for cost centres 1, 2 and 3 are stored as cc1VatAmount, cc2VatAmount
        // and cc3VatAmount, in that order.
        p.pages.vat->costCentreChoice = {2, 0, 1};
        return true;
    }));
    const AccountingProperties& stored = logic->GetProperties();
    EXPECT_EQ(Text(stored.exchangeProfitAccount), "X1");
    EXPECT_EQ(Text(stored.exchangeLossAccount), "6950");
    EXPECT_EQ(Text(stored.currency2), "USD");
    EXPECT_EQ(Text(stored.vatAccount), "2200");
    EXPECT_EQ(Text(stored.vatRounding), "0.05");
    EXPECT_EQ(stored.cc1VatAmount, 2);
    EXPECT_EQ(stored.cc2VatAmount, 0);
    EXPECT_EQ(stored.cc3VatAmount, 1);

    // Each way of typing zero or nothing, including "-0" and spaces only, stores an empty
    // rounding.
    for (const char16_t* zero : {u"0", u"", u"-0", u"  "}) {
        EXPECT_TRUE(Run(*logic, [zero](Pages& p) {
            p.pages.vat->roundingText = zero;
            return true;
        }));
        EXPECT_EQ(Text(stored.vatRounding), "") << Text(CStringW(zero));
    }
}

TEST_F(PropertiesSheetTest, RatesMultipliersAndTheVatRoundingAreReadAsACellReadsThemOrRefusedNamingTheField) {
    ContBase* cash = NewFile(110, 140);
    ASSERT_NE(cash, nullptr);
    // The rounding cases use the file of kind 100.130, which has the VAT page. The multiplier and
    // rate cases use the 110.140 file, which has the second-currency page.
    ContBase* doubleEntry = NewFile(100, 130);
    ASSERT_NE(doubleEntry, nullptr);
    enum Field { kMultiplier, kRate, kRounding };
    const struct {
        const char16_t* decimal;
        const char16_t* thousands;
        Field field;
        const char16_t* typed;
        const char* stored;   // nullptr: refused
        const char* refusal;  // the message naming the field
    } cases[] = {
        {u".", u"'", kRate, u"1,085.5", nullptr, "Exchange rate (1,085.5): Must be a numeric value"},
        {u".", u",", kRate, u"1,085.5", "1085.500000000000", ""},
        {u",", u".", kRate, u"1.085,5", "1085.500000000000", ""},
        {u",", u".", kRate, u"1,085.5", nullptr, "Exchange rate (1,085.5): Must be a numeric value"},
        {u".", u"'", kRate, u"1'085.5", "1085.500000000000", ""},
        {u".", u"'", kMultiplier, u"2x", nullptr, "Multiplier (2x): Must be a numeric value"},
        {u".", u"'", kMultiplier, u"1'000", "1000.000000000000", ""},
        // A lone mark between digits is a decimal mark to a cell, whatever the user's.
        {u".", u"'", kRounding, u"0,05", "0.05", ""},
        {u",", u"'", kRounding, u"0,05", "0.05", ""},
        {u".", u"'", kRounding, u"0,0,5", nullptr, "VAT/Sales tax rounding (0,0,5): Must be a numeric value"},
        {u".", u"'", kRounding, u"0.05abc", nullptr, "VAT/Sales tax rounding (0.05abc): Must be a numeric value"},
    };
    for (const auto& c : cases) {
        UseLocale(c.decimal, c.thousands);
        ContBase& logic = c.field == kRounding ? *doubleEntry : *cash;
        AccountingProperties& stored = logic.GetProperties();
        // Reset on every case, so the value a refused case must keep is known.
        stored.currency2Multiplier = u"100.000000000000";
        stored.currency2Rate = u"0.500000000000";
        stored.vatRounding = u"0.01";
        CStringW* member = c.field == kMultiplier ? &stored.currency2Multiplier
                           : c.field == kRate     ? &stored.currency2Rate
                                                  : &stored.vatRounding;
        const std::string before = Text(*member);
        const std::string where = Text(CStringW(c.typed)) + " with '" + Text(CStringW(c.decimal)) + "' decimals";
        // Cleared so that index 0 is this case's sheet, and the size check shows that a refusal
        // reopens the same sheet rather than a new one.
        sheets.propertiesShown.clear();
        int stayedOn = -1;
        sheets.ScriptProperties([&](Pages& p) {
            CStringW& edit = c.field == kMultiplier ? p.pages.currency2->multiplierText
                             : c.field == kRate     ? p.pages.currency2->rateText
                                                    : p.pages.vat->roundingText;
            edit = c.typed;
            return true;
        });
        // Asked again after a refused OK: the sheet is still open, then cancelled.
        if (!c.stored)
            sheets.ScriptProperties([&](Pages& p) {
                stayedOn = p.currentPage;
                return false;
            });
        const bool accepted = logic.ShowPropertiesDialog(nullptr);
        ASSERT_EQ(sheets.propertiesShown.size(), 1u) << where;
        const auto& refusals = sheets.propertiesShown[0].refusals;
        if (c.stored) {
            EXPECT_TRUE(accepted) << where;
            EXPECT_TRUE(refusals.empty()) << where;
            EXPECT_EQ(Text(*member), c.stored) << where;
        } else {
            EXPECT_FALSE(accepted) << where;
            ASSERT_EQ(refusals.size(), 1u) << where;
            EXPECT_EQ(Text(refusals[0]), c.refusal) << where;
            // The page of the field stays in front; nothing is stored.
            const std::vector<int>& dialogs = sheets.propertiesShown[0].pageDialogs;
            ASSERT_TRUE(stayedOn >= 0 && size_t(stayedOn) < dialogs.size()) << where;
            // currentPage from the second answer indexes this sheet's page list. The page in front
            // must be the one holding the refused field.
            EXPECT_EQ(dialogs[size_t(stayedOn)], c.field == kRounding ? 5065 : 5055) << where;
            EXPECT_EQ(Text(*member), before) << where;
        }
    }

    // A stored fractional multiplier is shown with the user's decimal mark,
    // so that an untouched OK reads it back as it was.
    UseLocale(u",", u".");
    cash->GetProperties().currency2Multiplier = u"0.500000000000";
    EXPECT_TRUE(Run(*cash, [](Pages& p) {
        EXPECT_EQ(Text(p.pages.currency2->multiplierText), "0,5");
        return true;
    }));
    // The shown 0,5 is read back with the same mark, so the stored text stays 0.500000000000.
    EXPECT_EQ(Text(cash->GetProperties().currency2Multiplier), "0.500000000000");
}

} // namespace
