// How the accounting import decodes a text file: through Account1 > Import to
// accounting with the dialog's "Unicode (Utf-8)" box unticked, a bank file
// saved in UTF-8 keeps its umlauts, and one in the ANSI code page reads as
// before; an MT 940 statement's information lines likewise.
#include "ImportFixture.h"

#include "accounting/ImportFileChoice.h"
#include "import/AccountingImportRunner.h"

#include <string>
#include <vector>

namespace {

using FileAnswer = ScriptedAccountingSheets::ImportFileAnswer;
using MovAnswer = ScriptedAccountingSheets::ImportTransactionsAnswer;

// Installs an AccountingImportRunner as the import launcher for each test and restores the
// previous one, in the reverse order of set-up.
class ImportEncodingTest : public ImportFixture {
protected:
    void SetUp() override {
        ImportFixture::SetUp();
        previousLauncher_ = SetAccountingImportLauncher(&runner_);
    }
    void TearDown() override {
        SetAccountingImportLauncher(previousLauncher_);
        ImportFixture::TearDown();
    }

    // The command run on the file with the box unticked; the transactions
    // options go to account 1020.
    bool ImportUnticked(ContBase& logic, int kind, int format, const std::string& name,
                        const std::string& bytes) {
        // With utf8 false the Unicode box stays unticked, so the import itself must tell how each
        // file is encoded.
        WriteFile(name, bytes);
        FileAnswer choice;
        choice.kind = kind;
        choice.formatCode = format;
        choice.fileName = Utf8ToText(name);
        choice.utf8 = false;
        sheets.ScriptImportFile(choice);
        // Only the accounts kind gets the accounts dialog, answered with defaults; every other
        // kind gets the transactions dialog with account 1020.
        if (kind == ImportFileChoice::kKindAccounts) {
            sheets.ScriptImportAccounts(ScriptedAccountingSheets::ImportAccountsAnswer{});
        } else {
            MovAnswer options;
            options.account = CStringW(u"1020");
            sheets.ScriptImportTransactions(options);
        }
        return logic.ExecuteCommand(ContBase::kCmdImportToAccounting);
    }

    // Collects column 1012 of each row whose key column is not empty, in row order.
    static std::vector<std::string> Descriptions(const ODTabDati& table, int keyColumn) {
        std::vector<std::string> texts;
        for (int i = 0; i < table.GetRowCount(); ++i)
            if (!Cell(&table, i, keyColumn).empty()) texts.push_back(Cell(&table, i, 1012));
        return texts;
    }

private:
    AccountingImportRunner runner_;
    AccountingImportLauncher* previousLauncher_ = nullptr;
};

// "ü" and "ä" as UTF-8 and as the single-byte code page.
const std::string kUe8 = "\xC3\xBC", kAe8 = "\xC3\xA4", kUe1 = "\xFC", kAe1 = "\xE4";

TEST_F(ImportEncodingTest, UmlautsComeInWhetherTheFileIsUtf8OrTheAnsiCodePage) {
    constexpr int kTransactions = ImportFileChoice::kKindTransactions;
    constexpr int kAccounts = ImportFileChoice::kKindAccounts;
    // Each maker builds one file's text around the two letters it is given, so one lambda serves
    // both encodings.
    const auto receipts = [](const std::string& ue, const std::string& ae) {
        return "Date;Description;Income;Expenses\n15.03.2024;M" + ue + "ller GmbH;100.00;\n15.03.2024;J" +
               ae + "ger AG;;20.00\n";
    };
    const auto headers = [](const std::string& ue, const std::string&) {
        return "Date\tDescription\tAccountDebit\tAccountCredit\tAmount\n20240315\tM" + ue +
               "ller GmbH\t1000\t1020\t1.00\n";
    };
    // The :86: information runs over two lines. The expected description joins them with a space
    // and keeps only each word's first letter capital.
    const auto statement = [](const std::string& ue, const std::string& ae) {
        return ":20:X\n:25:CH0012345678\n:61:2403150315C100,00NTRF\n:86:KONTOF" + ue + "HRUNG M" + ae +
               "RZ\nM" + ue + "LLER GMBH\n:62F:C240331CHF100,00\n";
    };
    const auto accounts = [](const std::string& ue, const std::string&) {
        return "Account\tDescription\n1010\tBank M" + ue + "ller\n";
    };
    using Maker = std::string (*)(const std::string&, const std::string&);
    // Each road names a file, a kind, a format, a maker and the descriptions expected in UTF-8,
    // whatever the file's encoding.
    const struct {
        const char* name;
        int kind;
        int format;
        Maker make;
        std::vector<std::string> expected;
    } roads[] = {
        {"receipts.txt",
         kTransactions,
         ImportFileChoice::kFormatReceiptPayment,
         receipts,
         {"M\xC3\xBCller GmbH", "J\xC3\xA4ger AG"}},
        {"headers.txt",
         kTransactions,
         ImportFileChoice::kFormatTextWithHeaders,
         headers,
         {"M\xC3\xBCller GmbH"}},
        {"statement.sta",
         kTransactions,
         ImportFileChoice::kFormatMt940,
         statement,
         {"Kontof\xC3\xBChrung M\xC3\xA4rz M\xC3\xBCller Gmbh"}},
        {"accounts.txt",
         kAccounts,
         ImportFileChoice::kFormatTextWithHeaders,
         accounts,
         {"Account 1000", "Account 1020", "Bank M\xC3\xBCller"}},
    };
    for (const auto& road : roads) {
        // Each road runs twice, once per encoding, on a fresh NewFile(100) document.
        for (const bool utf8File : {true, false}) {
            SCOPED_TRACE(std::string(road.name) + (utf8File ? " in UTF-8" : " in the ANSI code page"));
            ContBase* logic = NewFile(100);
            ASSERT_NE(logic, nullptr);
            // Accounts 1000 and 1020 are added first, so the accounts road's expected list starts
            // with their "Account ..." texts before the imported one.
            for (const char* account : {"1000", "1020"})
                AddRow(logic->GetAccounts(), {{1011, account}, {1012, std::string("Account ") + account}});
            const std::string bytes = utf8File ? road.make(kUe8, kAe8) : road.make(kUe1, kAe1);
            ASSERT_TRUE(ImportUnticked(*logic, road.kind, road.format, road.name, bytes));
            const bool intoAccounts = road.kind == kAccounts;
            // Account rows are keyed by column 1011 and transaction rows by column 1010; rows
            // without that key are skipped.
            EXPECT_EQ(Descriptions(intoAccounts ? *logic->GetAccounts() : *logic->GetTransactions(),
                                   intoAccounts ? 1011 : 1010),
                      road.expected);
            // No message 3289 may appear for either encoding.
            EXPECT_EQ(CountMessages(3289), 0);
        }
    }
}

} // namespace
