/*
 * Tests that a saved cash book is imported into an accounting file as transactions booked against
 * a destination account chosen in the scripted dialog. The movements are either totalled per
 * period and category or copied one by one. Each test saves a cash book with SaveCashBook, which
 * closes it again, makes a target with NewTarget, queues CashAnswer options and runs
 * CashBookImporter or the import command. The tests check the rows that are made, the single undo
 * step, the values and refusals the dialog shows, and that the cash book is closed after the
 * import.
 */
#include "ImportFixture.h"

#include "accounting/ContCassa.h"
#include "accounting/ImportFileChoice.h"
#include "document/DocumentSaver.h"
#include "document/OperazioneUndo.h"
#include "import/AccountingImportRunner.h"
#include "import/CashBookImporter.h"

#include <string>
#include <vector>

namespace {

using CashAnswer = ScriptedAccountingSheets::CashBookAnswer;
using FileAnswer = ScriptedAccountingSheets::ImportFileAnswer;

// These column numbers are shared by the cash book and the target. In a double-entry target, 1350
// to 1352 hold the destination or category account and the amount, as the first test's expected
// rows show.
constexpr int kDate = 1010;
constexpr int kDoc = 1011;
constexpr int kDescription = 1012;
constexpr int kNotes = 1026;
constexpr int kCategory = 1350;
constexpr int kIncome = 1351;
constexpr int kExpenses = 1352;
constexpr int kSimpleAccount = 1357;

using Movements = std::vector<std::vector<std::pair<int, std::string>>>;

class CashBookImportTest : public ImportFixture {
protected:
    // A cash book with categories 3000 "Sales", 3100 "Other" and 3200
    // "Returns" (whose Category2 is 3000), holding the movements; its path.
    CStringW SaveCashBook(const Movements& movements, int group = 130, int kind = 100) {
        // Every call saves to the same cash.qv2, so a later call in a test overwrites the earlier
        // file.
        OrvCartella* made = list.NewDocument(NewFileDescriptor(group, kind, 100), false);
        EXPECT_NE(made, nullptr);
        made->GetBaseData().amountFormat = AmountFormat(2, 1);
        auto& logic = *dynamic_cast<ContBase*>(made->GetAction());
        // Only a file kind that has a categories table gets the three categories; the movements
        // are added either way.
        if (ODTabDati* categories = logic.GetCategories()) {
            ClearRows(categories);
            AddRow(categories, {{1011, "3000"}, {kDescription, "Sales"}});
            AddRow(categories, {{1011, "3100"}, {kDescription, "Other"}});
            AddRow(categories, {{1011, "3200"}, {kDescription, "Returns"}, {kCategory, "3000"}});
        }
        ClearRows(logic.GetTransactions());
        for (const auto& cells : movements)
            AddRow(logic.GetTransactions(), cells);
        const CStringW path = Path("cash.qv2");
        EXPECT_TRUE(DocumentSaver::SaveToPath(*made, path));
        // The cash book is closed after saving, so each importer must open it itself. This lets
        // the tests check that it is closed again afterwards.
        EXPECT_TRUE(list.CloseDocument(made));
        return path;
    }
    // Returns a file of the given group with no transactions and, when it has an Accounts table,
    // only the accounts 1020, 3000, 3100 and 3200. The destination is checked against these, and
    // the rows that are made use them.
    ContBase* NewTarget(int group = 100) {
        ContBase* logic = NewFile(group);
        if (!logic) return nullptr;
        ClearRows(logic->GetTransactions());
        if (ODTabDati* accounts = logic->GetAccounts()) {
            ClearRows(accounts);
            for (const char* account : {"1020", "3000", "3100", "3200"})
                AddRow(accounts, {{1011, account}});
        }
        return logic;
    }
    // months is the period length: 1, 3 and 12 total per month, quarter and year, and 0 copies
    // every movement, as the all-movements case shows. The document number is always 7.
    static CashAnswer Options(int months, bool onePerAccount, const char* account = "1020") {
        CashAnswer answer;
        answer.periodMonths = months;
        answer.onePerAccount = onePerAccount;
        answer.account = Utf8ToText(account);
        answer.documentNumber = CStringW(u"7");
        return answer;
    }
};

// Category 3000 nets 100-30=70 in March, and 3100 nets 50-50=0 in March. 3200, whose Category2 is
// 3000, has 20 in April, and 3100 nets 5-5=0 in April. The totals that come to zero make no row.
const Movements kMarch = {
    {{kDate, "20240303"}, {kDescription, "Sale"}, {kCategory, "3000"}, {kIncome, "100.00"}, {kNotes, "n"}},
    {{kDate, "20240317"}, {kDescription, "Refund"}, {kCategory, "3000"}, {kExpenses, "30.00"}},
    {{kDate, "20240310"}, {kDescription, "In"}, {kCategory, "3100"}, {kIncome, "50.00"}},
    {{kDate, "20240311"}, {kDescription, "Out"}, {kCategory, "3100"}, {kExpenses, "50.00"}},
    {{kDate, "20240401"}, {kDescription, "April"}, {kCategory, "3200"}, {kIncome, "20.00"}},
    {{kDate, "20240402"}, {kDescription, "Even"}, {kCategory, "3100"}, {kIncome, "5.00"}, {kExpenses, "5.00"}},
};

TEST_F(CashBookImportTest, TotalsPerPeriodAndCategoryBecomeTransactionsWithTheCashAccount) {
    const CStringW cash = SaveCashBook(kMarch);
    const std::vector<int> columns = {kDate, 1350, 1351, 1352, kDoc, kDescription};
    const struct {
        const char* name;
        CashAnswer options;
        std::vector<std::string> rows;
    } cases[] = {
        {"monthly, per account", Options(1, true),
         {"20240331|1020|3000|70.00|7|Total imported: 3000 Sales|",
          "20240430|1020|3000|20.00|7|Total imported: 3200 Returns|"}},
        {"quarterly, per account", Options(3, true),
         {"20240331|1020|3000|70.00|7|Total imported: 3000 Sales|",
          "20240630|1020|3000|20.00|7|Total imported: 3200 Returns|"}},
        // Without the option two categories naming one Category2 are one total.
        {"yearly, together", Options(12, false), {"20241231|1020|3000|90.00|7|Total imported:|"}},
        {"all movements", Options(0, true),
         {"20240303|1020|3000|100.00|7|Sale|", "20240317|3000|1020|30.00|7|Refund|", "20240310|1020|3100|50.00|7|In|",
          "20240311|3100|1020|50.00|7|Out|", "20240401|1020|3000|20.00|7|April|", "20240402||||7|Even|"}},
    };
    // Each case gets a fresh target, and the same saved cash book serves every case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ContBase* logic = NewTarget();
        ASSERT_NE(logic, nullptr);
        sheets.ScriptCashBook(c.options);
        CashBookImporter importer(*logic, cash);
        ASSERT_TRUE(importer.Import());
        // In per-account mode, the April total of 3200 is booked on its Category2 3000 but keeps
        // its own name in the description. Together with the yearly mode, this gives 70+20=90 on
        // one row.
        EXPECT_EQ(TransactionCells(*logic, columns), c.rows);
        ASSERT_EQ(UndoSteps(), 1);
        EXPECT_EQ(document->GetUndoHistory().TopUndo()->GetName(), CashBookImporter::kUndoText);
        // After the import the cash book is no longer open in the document list.
        EXPECT_EQ(list.FindByPath(cash, false), nullptr);
    }
    // Every movement keeps its own amount in Notes, not the note typed.
    const auto* last = dynamic_cast<ContBase*>(document->GetAction());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(TransactionCells(*last, {kNotes})[1], "-30.00|");
}

TEST_F(CashBookImportTest, TheDialogOffersTheFilesDatesAndRemembersTheChoices) {
    const CStringW cash = SaveCashBook(kMarch);
    ContBase* logic = NewTarget();
    ASSERT_NE(logic, nullptr);
    // An existing transaction with document 41 makes 42 the next number offered.
    AddRow(logic->GetTransactions(), {{kDate, "20240101"}, {kDoc, "41"}});
    // An invalid date keeps the dialog open; start after end imports nothing.
    CashAnswer invalid = Options(1, true, "1020 ");
    invalid.startDate = CStringW(u"31.02.2024");
    sheets.ScriptCashBook(invalid);
    CashAnswer reversed = Options(1, true, "1020 ");
    reversed.startDate = CStringW(u"01.12.2024");
    reversed.endDate = CStringW(u"01.01.2024");
    sheets.ScriptCashBook(reversed);
    CashBookImporter importer(*logic, cash);
    // Import still returns true even though no row was made.
    EXPECT_TRUE(importer.Import());
    ASSERT_EQ(sheets.cashBookShown.size(), 1u);
    const auto& shown = sheets.cashBookShown[0];
    EXPECT_EQ(shown.refusals, std::vector<CStringW>({CStringW(u"Invalid date ")}));
    EXPECT_EQ(shown.documentTexts, std::vector<CStringW>({CStringW(u"42")}));
    // The dates offered span the cash book's movements, from the first, 03.03.2024, to the last,
    // 02.04.2024.
    EXPECT_EQ(shown.startDateTexts, std::vector<CStringW>({CStringW(u"03.03.2024")}));
    EXPECT_EQ(shown.endDateTexts, std::vector<CStringW>({CStringW(u"02.04.2024")}));
    EXPECT_EQ(shown.periodMonths, 1);
    EXPECT_EQ(TransactionCells(*logic, {kDate}).size(), 1u);
    EXPECT_EQ(UndoSteps(), 0);
    // The choices come back for this file, the account stored upper-cased without its blank.
    CashAnswer cancel;
    cancel.ok = false;
    sheets.ScriptCashBook(cancel);
    CashBookImporter again(*logic, cash);
    EXPECT_FALSE(again.Import());
    EXPECT_EQ(Text(again.GetParams().destinationAccount), "1020");
    EXPECT_EQ(sheets.cashBookShown[1].documentTexts, std::vector<CStringW>({CStringW(u"7"), CStringW(u"42")}));
    EXPECT_EQ(sheets.cashBookShown[1].startDateTexts[0], CStringW(u"01.12.2024"));
}

TEST_F(CashBookImportTest, TheDestinationMustNameAnAccountOfTheFile) {
    const CStringW cash = SaveCashBook(kMarch);
    ContBase* logic = NewTarget();
    ASSERT_NE(logic, nullptr);
    // All three answers are used in one showing of the dialog: the empty account and 9999 are
    // refused, each with its own message, and then 1020 is accepted.
    for (const char* account : {"", "9999", "1020"})
        sheets.ScriptCashBook(Options(1, true, account));
    CashBookImporter importer(*logic, cash);
    ASSERT_TRUE(importer.Import());
    ASSERT_EQ(sheets.cashBookShown.size(), 1u);
    EXPECT_EQ(sheets.cashBookShown[0].refusals,
              std::vector<CStringW>({CStringW(u"Account not found"), CStringW(u"9999 Account not found")}));
    EXPECT_FALSE(TransactionCells(*logic, {kDate}).empty());
}

TEST_F(CashBookImportTest, VatCodesAreDroppedBeforeTotallingIntoAFileWithoutVat) {
    // A cash book with VAT (kind 110): two VAT codes in one month and category.
    const CStringW cash = SaveCashBook(
        {{{kDate, "20240303"}, {kCategory, "3000"}, {kIncome, "100.00"}, {1111, "V1"}},
         {{kDate, "20240304"}, {kCategory, "3000"}, {kIncome, "10.00"}, {1111, "V2"}}},
        130, 110);
    // The target is group 100, and the next assert confirms it has no VAT.
    ContBase* logic = NewTarget();
    ASSERT_NE(logic, nullptr);
    ASSERT_FALSE(logic->GetProperties().hasVat);
    sheets.ScriptCashBook(Options(1, true));
    CashBookImporter importer(*logic, cash);
    ASSERT_TRUE(importer.Import());
    // With the codes dropped, both March movements make one total of 100.00+10.00=110.00.
    EXPECT_EQ(TransactionCells(*logic, {kDate, 1352}), std::vector<std::string>({"20240331|110.00|"}));
}

TEST_F(CashBookImportTest, ASimpleTargetTakesSignedIncomeOnTheChosenAccount) {
    const CStringW cash = SaveCashBook(kMarch);
    // Group 110 gives the simple target, whose rows use kSimpleAccount, kCategory, kIncome and
    // kExpenses.
    ContBase* logic = NewTarget(110);
    ASSERT_NE(logic, nullptr);
    // The destination must be an account of the file; typed in lower case.
    AddRow(logic->GetAccounts(), {{1011, "BANK"}});
    // "bank ", typed in lower case with a trailing blank, is matched to the BANK account.
    sheets.ScriptCashBook(Options(1, true, "bank "));
    CashBookImporter importer(*logic, cash);
    ASSERT_TRUE(importer.Import());
    const std::vector<std::string> rows = TransactionCells(*logic, {kDate, kSimpleAccount, kCategory, kIncome, kExpenses});
    ASSERT_GE(rows.size(), 1u);
    // The March total of 70.00 is booked on BANK with category 3000 as income, and the expenses
    // cell is left empty.
    EXPECT_EQ(rows[0], "20240331|BANK|3000|70.00||");
}

TEST_F(CashBookImportTest, TheCommandImportsACashBookAndRefusesAnyOtherFile) {
    const CStringW cash = SaveCashBook(kMarch);
    AccountingImportRunner runner;
    // The runner serves kCmdImportToAccounting during this test, and the previous launcher is put
    // back at the end.
    AccountingImportLauncher* previous = SetAccountingImportLauncher(&runner);
    ContBase* logic = NewTarget();
    ASSERT_NE(logic, nullptr);
    // This answer picks the cash-book format and the file name cash.qv2.
    FileAnswer file;
    file.formatCode = ImportFileChoice::kFormatCashBook;
    file.fileName = CStringW(u"cash.qv2");
    sheets.ScriptImportFile(file);
    sheets.ScriptCashBook(Options(1, true));
    EXPECT_TRUE(logic->ExecuteCommand(ContBase::kCmdImportToAccounting));
    // Monthly per-account options give the two rows of March and April.
    EXPECT_EQ(TransactionCells(*logic, {kDate}).size(), 2u);

    // A simple accounting is no cash book.
    ClearRows(logic->GetTransactions());
    // This overwrites cash.qv2 with a group 110 file. The command refuses it, names its path, adds
    // no row and leaves it closed.
    const CStringW simple = SaveCashBook(kMarch, 110);
    sheets.ScriptImportFile(file);
    EXPECT_FALSE(logic->ExecuteCommand(ContBase::kCmdImportToAccounting));
    EXPECT_EQ(CountMessages(CashBookImporter::kNotCashBookText), 1);
    EXPECT_EQ(SubjectOf(CashBookImporter::kNotCashBookText), Text(simple));
    EXPECT_EQ(TransactionCells(*logic, {kDate}).size(), 0u);
    EXPECT_EQ(list.FindByPath(simple, false), nullptr);
    SetAccountingImportLauncher(previous);
}

} // namespace
