/*
 * Tests that importing a text file into the Accounts table or the exchange-rate table changes only
 * what the file's columns and the scripted dialog answers allow, and records the change as one
 * undo step. Each test builds a fresh accounting with NewAccounting, queues one answer on the
 * fixture's scripted sheets for each time the dialog is shown, and then runs an importer. The
 * results are read back through Accounts, Cell, State, the fixture's message counts and the undo
 * history.
 */
#include "ImportFixture.h"

#include "document/OperazioneUndo.h"
#include "import/AccountsImporter.h"
#include "import/ExchangeRatesImporter.h"

#include <array>
#include <string>
#include <vector>

namespace {

// kAccount, kDescription and kOpening address cells of the Accounts table; the other five address
// cells of the exchange-rate table.
constexpr int kAccount = 1011;
constexpr int kDescription = 1012;
constexpr int kOpening = 1024;
constexpr int kCurrency = 1010;
constexpr int kMultiplier = 1013;
constexpr int kRate = 1014;
constexpr int kReference = 1018;
constexpr int kRateDate = 1019;

using AccountsAnswer = ScriptedAccountingSheets::ImportAccountsAnswer;
using RatesAnswer = ScriptedAccountingSheets::ImportRatesAnswer;

// Keeps every default of AccountsAnswer except its five option boxes, which are given in order.
AccountsAnswer Boxes(std::array<bool, 5> boxes) {
    AccountsAnswer answer;
    answer.boxes = boxes;
    return answer;
}

class AccountsAndRatesImportTest : public ImportFixture {
protected:
    // Returns nullptr when the file cannot be made, and the tests assert against that. Otherwise
    // it holds accounts 1000 (opening 100.00) and 3000 and one transaction between them. The file
    // is rechecked before it is returned, so the first State a test takes is already the state a
    // recheck leaves.
    ContBase* NewAccounting(int kind = 100) {
        logic = NewFile(100, kind);
        if (!logic) return nullptr;
        AddRow(logic->GetAccounts(), {{kAccount, "1000"}, {kDescription, "Cash"}, {kOpening, "100.00"}});
        AddRow(logic->GetAccounts(), {{kAccount, "3000"}, {kDescription, "Sales"}});
        AddRow(logic->GetTransactions(),
               {{1010, "20240105"}, {1012, "Sale"}, {1350, "1000"}, {1351, "3000"}, {1352, "10.00"}});
        logic->RecheckAll();
        return logic;
    }

    // Returns one "account|description|opening" text per row whose account cell is not empty. Rows
    // with no account, such as the G9 group row, are left out. On a fresh file the result is
    // {"1000|Cash|100.00", "3000|Sales|"}.
    std::vector<std::string> Accounts() const {
        std::vector<std::string> rows;
        const ODTabDati* table = logic->GetAccounts();
        for (int i = 0; i < table->GetRowCount(); ++i)
            if (!Cell(table, i, kAccount).empty())
                rows.push_back(Cell(table, i, kAccount) + "|" + Cell(table, i, kDescription) + "|" +
                               Cell(table, i, kOpening));
        return rows;
    }

    // The cells of the Accounts and Totals rows, to compare with a recheck's;
    // the period columns (1030-1038) belong to the period commands.
    std::string State() const {
        // Each row becomes its non-empty "key=value " pairs in key order, followed by a newline. A
        // file without a Totals table gives only the Accounts rows.
        std::string state;
        for (const ODTabDati* table : {logic->GetAccounts(), logic->GetTotals()}) {
            if (!table) continue;
            for (int i = 0; i < table->GetRowCount(); ++i) {
                const std::vector<CStringW> values = table->GetRows().RowAt(i)->GetValues().ValuesByKey();
                // ValuesByKey is indexed by column number, so key is both the index and the column
                // that is printed.
                for (size_t key = 0; key < values.size(); ++key)
                    if (values[key].HasText() && (key < 1030 || key > 1038))
                        state += std::to_string(key) + "=" + Text(values[key]) + " ";
                state += "\n";
            }
        }
        return state;
    }

    // Writes text to accounts.txt and imports it into the Accounts table. It returns
    // ImportFromText's result, which is false when the dialog is cancelled.
    bool ImportAccounts(const std::string& text) {
        AccountsImporter importer(*logic, WriteFile("accounts.txt", text), false);
        return importer.ImportFromText(*logic->GetAccounts());
    }

    // Set by NewAccounting. Every helper above dereferences it, so each test calls NewAccounting
    // first.
    ContBase* logic = nullptr;
};

TEST_F(AccountsAndRatesImportTest, AccountsAreUpdatedAndAddedAsOneStepThatUndoRestores) {
    ASSERT_NE(NewAccounting(), nullptr);
    // Taken before the import, so the test can show that undo brings back every Accounts and
    // Totals cell, computed ones included.
    const std::string before = State();
    sheets.ScriptImportAccounts(AccountsAnswer{});
    // 1000 is updated, 1010 is new and goes after 3000, and 3000, which the file does not name, is
    // kept unchanged.
    ASSERT_TRUE(ImportAccounts("Account\tDescription\tOpening\n1000\tCash box\t150\n1010\tBank\n"));
    EXPECT_EQ(Accounts(), std::vector<std::string>({"1000|Cash box|150.00", "3000|Sales|", "1010|Bank|"}));
    ASSERT_EQ(UndoSteps(), 1);
    EXPECT_EQ(document->GetUndoHistory().TopUndo()->GetName(), AccountsImporter::kUndoText);
    document->UpdateAfterChange(true);

    ASSERT_TRUE(document->GetUndoHistory().Undo(logic->GetAccounts()));
    EXPECT_EQ(Accounts(), std::vector<std::string>({"1000|Cash|100.00", "3000|Sales|"}));
    const std::string undone = State();
    EXPECT_EQ(undone, before);
    // A recheck after the undo must change nothing, which shows that the undo restored the
    // computed cells as well as the typed ones.
    logic->RecheckAll();
    EXPECT_EQ(State(), undone);

    ASSERT_TRUE(document->GetUndoHistory().Redo(logic->GetAccounts()));
    EXPECT_EQ(Accounts(), std::vector<std::string>({"1000|Cash box|150.00", "3000|Sales|", "1010|Bank|"}));
    const std::string redone = State();
    // The same check after the redo: the redone state is already what a recheck would give.
    logic->RecheckAll();
    EXPECT_EQ(State(), redone);
}

// Each changed or added row is checked against the whole table as it
// stands: keys held twice before the import, and groups the import itself
// added a few rows earlier.
TEST_F(AccountsAndRatesImportTest, RowChecksSeeKeysOfTheTableAndOfRowsAddedBefore) {
    // Message numbers for a duplicated account and for a Gr value that names no group.
    constexpr int kDuplicateAccountText = 5351;
    constexpr int kGrNotFoundText = 5352;
    ASSERT_NE(NewAccounting(), nullptr);
    // A second 1000 row makes the key a duplicate before the import starts, so updating 1000 is
    // reported with 1000 as the subject.
    AddRow(logic->GetAccounts(), {{kAccount, "1000"}, {kDescription, "Cash again"}});
    messages.Clear(true);
    sheets.ScriptImportAccounts(AccountsAnswer{});
    // The G9 row has no account and is added before 4000, which names G9 in Gr. 4100 names G8,
    // which neither the table nor the file holds.
    ASSERT_TRUE(ImportAccounts("Group\tAccount\tGr\tOpening\n"
                               "\t1000\t\t150\n"
                               "G9\t\t\t\n"
                               "\t4000\tG9\t5\n"
                               "\t4100\tG8\t6\n"));
    const ODTabDati* accounts = logic->GetAccounts();
    // Returns the index of the first row whose cell in column equals key, or -1 when no row
    // matches.
    const auto rowOf = [&](int column, const std::string& key) {
        for (int i = 0; i < accounts->GetRowCount(); ++i)
            if (Cell(accounts, i, column) == key) return i;
        return -1;
    };
    EXPECT_EQ(Cell(accounts, rowOf(kAccount, "1000"), kOpening), "150.00");
    // Added rows keep the file's order, so the G9 row is already in the table when 4000 is
    // checked.
    ASSERT_LT(rowOf(1010, "G9"), rowOf(kAccount, "4000"));
    ASSERT_LT(rowOf(kAccount, "4000"), rowOf(kAccount, "4100"));
    EXPECT_EQ(SubjectOf(kDuplicateAccountText), "1000");
    // G9 came in one row before 4000; G8 is nowhere.
    EXPECT_EQ(CountMessages(kGrNotFoundText), 1);
    EXPECT_EQ(SubjectOf(kGrNotFoundText), "G8");
    // 4000 passes because it sees the G9 row added just before it; 4100 is marked as an error.
    EXPECT_NE(accounts->GetRows().RowAt(rowOf(kAccount, "4000"))->GetState(), RowRecord::kStateError);
    EXPECT_EQ(accounts->GetRows().RowAt(rowOf(kAccount, "4100"))->GetState(), RowRecord::kStateError);
}

TEST_F(AccountsAndRatesImportTest, OnlyHeldColumnsWithAcceptedValuesReplace) {
    ASSERT_NE(NewAccounting(), nullptr);
    // Each case holds the file text, the expected Accounts listing, how many values are refused,
    // and the text of the message that names a line left out, if there is one.
    const struct {
        const char* text;
        std::vector<std::string> accounts;
        int refused;
        // Left as nullptr when the case leaves no line out.
        const char* named = nullptr;
    } cases[] = {
        // No Description column: every description stays.
        {"Account\tOpening\n1000\t150\n", {"1000|Cash|150.00", "3000|Sales|"}, 0},
        // An opening refused as a number leaves the old one, also one that
        // starts with digits.
        {"Account\tOpening\tDescription\n1000\t1,234.50\tCash box\n",
         {"1000|Cash box|100.00", "3000|Sales|"},
         1},
        {"Account\tOpening\n1000\t150abc\n", {"1000|Cash|100.00", "3000|Sales|"}, 1},
        // An empty field of a held column is a value.
        {"Account;Description\n3000;\n", {"1000|Cash|100.00", "3000||"}, 0},
        // A line with a value beyond the header is left out and named; an
        // empty field beyond it is none.
        {"Account,Description\n1000,Cash box, main\n3000,Shop,\n",
         {"1000|Cash|100.00", "3000|Shop|"},
         0,
         "Line 2: more fields than the header, the line is not imported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        messages.Clear(true);
        // The rows are copied before each case and put back after it, so one case's changes never
        // reach the next case.
        const RigaList original(logic->GetAccounts()->GetRows());
        sheets.ScriptImportAccounts(AccountsAnswer{});
        ASSERT_TRUE(ImportAccounts(c.text));
        EXPECT_EQ(Accounts(), c.accounts);
        // The number of 9710 messages must equal refused, and exactly one 9719 message is expected
        // only when named is set. Any expected message is the first one, because messages are
        // cleared at the start of each case.
        EXPECT_EQ(CountMessages(9710), c.refused);
        EXPECT_EQ(CountMessages(9719), c.named ? 1 : 0);
        if (c.named) {
            EXPECT_EQ(Text(messages.GetMessage(0)->text), c.named);
        }
        if (c.refused) {
            EXPECT_EQ(Text(messages.GetMessage(0)->text),
                      "Line 2: not a number in column Opening, the value is not imported");
        }
        logic->GetAccounts()->ReplaceAllRows(original);
    }
}

TEST_F(AccountsAndRatesImportTest, CostCentresAndOptionsDecideWhatChanges) {
    ASSERT_NE(NewAccounting(), nullptr);
    // With the fourth box off, the .CC1 row is not added and no undo step is recorded. The next
    // import, with every box on, adds it.
    sheets.ScriptImportAccounts(Boxes({true, true, true, false, true}));
    ASSERT_TRUE(ImportAccounts("Account;Description\n.CC1;Centre\n"));
    EXPECT_EQ(Accounts(), std::vector<std::string>({"1000|Cash|100.00", "3000|Sales|"}));
    EXPECT_EQ(UndoSteps(), 0);
    sheets.ScriptImportAccounts(Boxes({true, true, true, true, true}));
    ASSERT_TRUE(ImportAccounts("Account;Description\n.CC1;Centre\n"));
    EXPECT_EQ(Accounts(), std::vector<std::string>({"1000|Cash|100.00", "3000|Sales|", ".CC1|Centre|"}));
    // Every option off: nothing changes and no step is recorded.
    sheets.ScriptImportAccounts(Boxes({false, false, false, false, true}));
    // With the first four boxes off, neither 1000 nor 2000 changes. UndoSteps stays at the one
    // step left by the .CC1 import.
    ASSERT_TRUE(ImportAccounts("Account;Description;Opening\n1000;New;1\n2000;Other;2\n"));
    EXPECT_EQ(Accounts(), std::vector<std::string>({"1000|Cash|100.00", "3000|Sales|", ".CC1|Centre|"}));
    EXPECT_EQ(UndoSteps(), 1);
    // Cancel changes nothing.
    sheets.ScriptImportAccounts(AccountsAnswer{false, std::nullopt});
    EXPECT_FALSE(ImportAccounts("Account;Description\n1000;Gone\n"));
    EXPECT_EQ(Accounts()[0], "1000|Cash|100.00");
}

TEST_F(AccountsAndRatesImportTest, CurrentRatesAreReplacedWhenTheMultipliersAgree) {
    // Kind 130 gives a file with an exchange-rate table, as the next assert requires.
    ASSERT_NE(NewAccounting(130), nullptr);
    ODTabDati* rates = logic->GetExchangeRates();
    ASSERT_NE(rates, nullptr);
    // The table is emptied first, so rows 0, 1 and 2 are USD, EUR and CAD in that order.
    rates->ReplaceAllRows(RigaList());
    AddRow(rates, {{kCurrency, "USD"}, {kMultiplier, "1"}, {kRate, "1.25"}});
    AddRow(rates, {{kCurrency, "EUR"}, {kMultiplier, "100"}, {kRate, "95"}});
    // No multiplier is a multiplier of 1.
    AddRow(rates, {{kCurrency, "CAD"}, {kRate, "0.6"}});
    sheets.ScriptImportRates(RatesAnswer{});
    // Every line in the file has multiplier 1. USD (multiplier 1) and CAD (no multiplier, so 1)
    // agree with it and take the new rates. EUR holds 100, so it keeps 95 and is reported once as
    // not found.
    ExchangeRatesImporter importer(*logic,
                                   WriteFile("rates.txt", "CurrencyReference;Currency;Multiplier;Rate\n"
                                                          "CHF;USD;1;1.30\nCHF;EUR;1;0.95\nCHF;CAD;1;0.65\n"),
                                   false);
    ASSERT_TRUE(importer.ImportFromText());
    // A replaced rate is written with twelve decimals, while the kept EUR rate keeps the text it
    // was typed with.
    EXPECT_EQ(Cell(rates, 0, kRate), "1.300000000000");
    EXPECT_EQ(Cell(rates, 1, kRate), "95");
    EXPECT_EQ(Cell(rates, 2, kRate), "0.650000000000");
    EXPECT_EQ(CountMessages(ExchangeRatesImporter::kCurrencyNotFoundText), 1);
    EXPECT_EQ(SubjectOf(ExchangeRatesImporter::kCurrencyNotFoundText), "EUR");
    ASSERT_EQ(UndoSteps(), 1);
    EXPECT_EQ(document->GetUndoHistory().TopUndo()->GetName(), ExchangeRatesImporter::kUndoText);
    // A single undo of the import step brings USD back to 1.25.
    ASSERT_TRUE(document->GetUndoHistory().Undo(rates));
    EXPECT_EQ(Cell(rates, 0, kRate), "1.25");
}

TEST_F(AccountsAndRatesImportTest, AddedRatesAreTheMissingPairsOfTheChosenDateOnce) {
    ASSERT_NE(NewAccounting(130), nullptr);
    ODTabDati* rates = logic->GetExchangeRates();
    ASSERT_NE(rates, nullptr);
    rates->ReplaceAllRows(RigaList());
    AddRow(rates, {{kCurrency, "USD"}, {kMultiplier, "1"}, {kRate, "1.25"}});
    // dateEntry 1 picks the second date offered, which is 20240630 here. With replaceRates off and
    // addRows on, only missing rows are added.
    RatesAnswer answer;
    answer.dateEntry = 1;
    answer.replaceRates = false;
    answer.addRows = true;
    sheets.ScriptImportRates(answer);
    // Of the 20240630 lines, only GBP is missing: its first line is taken and its second is not.
    // The two lines that pair CHF with USD add nothing. The JPY line has no date and the SEK line
    // has another date, so neither is taken.
    ExchangeRatesImporter importer(*logic,
                                   WriteFile("rates.txt", "Date;CurrencyReference;Currency;Multiplier;Rate\n"
                                                          "20240630;CHF;GBP;1;1.10\n20240630;CHF;GBP;1;1.12\n"
                                                          "20240630;USD;CHF;1;0.80\n20240630;CHF;USD;1;1.30\n"
                                                          ";CHF;JPY;100;0.6\n20240531;CHF;SEK;1;0.08\n"),
                                   false);
    ASSERT_TRUE(importer.ImportFromText());
    // The dates offered: the rates without date first, then the newest.
    ASSERT_EQ(sheets.importRatesShown.size(), 1u);
    EXPECT_EQ(sheets.importRatesShown[0].dates,
              std::vector<CStringW>({CStringW(), CStringW(u"20240630"), CStringW(u"20240531")}));
    // Only GBP is added, at the 1.10 of its first line, with CHF as reference and no rate date.
    ASSERT_EQ(rates->GetRowCount(), 2);
    EXPECT_EQ(Cell(rates, 1, kCurrency), "GBP");
    EXPECT_EQ(Cell(rates, 1, kReference), "CHF");
    EXPECT_EQ(Cell(rates, 1, kRate), "1.100000000000");
    EXPECT_EQ(Cell(rates, 1, kRateDate), "");
    EXPECT_EQ(UndoSteps(), 1);
}

// OK with no date chosen is refused and the options stay: the import runs
// with the date chosen next, or not at all when the options are cancelled.
TEST_F(AccountsAndRatesImportTest, NoRatesAreTakenWithoutAChosenDate) {
    ASSERT_NE(NewAccounting(130), nullptr);
    ODTabDati* rates = logic->GetExchangeRates();
    ASSERT_NE(rates, nullptr);
    rates->ReplaceAllRows(RigaList());
    const char* text = "Date;CurrencyReference;Currency;Multiplier;Rate\n"
                       ";CHF;JPY;100;0.6\n20240630;CHF;GBP;1;1.10\n";
    // A dateEntry of -1 is an OK with no date chosen.
    RatesAnswer none;
    none.dateEntry = -1;
    none.replaceRates = false;
    none.addRows = true;
    RatesAnswer june = none;
    june.dateEntry = 1;

    // First import: the OK with no date is refused and the dialog is shown again. The cancel
    // queued after it ends the import, and nothing is added.
    sheets.ScriptImportRates(none);
    RatesAnswer cancel;
    cancel.ok = false;
    sheets.ScriptImportRates(cancel);
    ExchangeRatesImporter cancelled(*logic, WriteFile("rates.txt", text), false);
    EXPECT_FALSE(cancelled.ImportFromText());
    EXPECT_EQ(sheets.importRatesRefused, 1);
    EXPECT_EQ(rates->GetRowCount(), 0);

    // Second import: the refused OK is followed by the June answer, so only the dated GBP line is
    // taken and the undated JPY line is not.
    sheets.ScriptImportRates(none);
    sheets.ScriptImportRates(june);
    ExchangeRatesImporter importer(*logic, WriteFile("rates.txt", text), false);
    ASSERT_TRUE(importer.ImportFromText());
    // importRatesRefused is the fixture's running total, so it reaches 2 over the two imports.
    EXPECT_EQ(sheets.importRatesRefused, 2);
    ASSERT_EQ(rates->GetRowCount(), 1);
    EXPECT_EQ(Cell(rates, 0, kCurrency), "GBP");
}

} // namespace
