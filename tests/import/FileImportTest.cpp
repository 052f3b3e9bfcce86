/*
 * Tests that transactions, accounts and exchange rates are imported from other saved documents.
 * Rows come over matched by column name, without protected-column values or lock cells, and simple
 * rows become double entries by their sign. A source of the wrong kind, a file that is no
 * document, or a cancelled password prompt imports nothing. SaveSource makes, fills, saves and
 * closes each source, so every importer opens its source itself. The tests then check that the
 * source is closed again, except when a file imports into itself.
 */
#include "ImportFixture.h"

#include "accounting/ContCassa.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DocumentSaver.h"
#include "document/FieldTypeInfo.h"
#include "document/TipoVisteList.h"
#include "import/AccountsImporter.h"
#include "import/ExchangeRatesImporter.h"
#include "import/TransactionsImporter.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using MovAnswer = ScriptedAccountingSheets::ImportTransactionsAnswer;
using AccountsAnswer = ScriptedAccountingSheets::ImportAccountsAnswer;
using RatesAnswer = ScriptedAccountingSheets::ImportRatesAnswer;

// kCategory, kIncome and kExpenses have the same numbers as kDebit, kCredit and kAmount. The
// simple names are used on simple files, and the double-entry names on double-entry files.
constexpr int kDate = 1010;
constexpr int kDescription = 1012;
constexpr int kDebit = 1350;
constexpr int kCredit = 1351;
constexpr int kAmount = 1352;
constexpr int kCategory = 1350;
constexpr int kIncome = 1351;
constexpr int kExpenses = 1352;
constexpr int kSimpleAccount = 1357;

class FileImportTest : public ImportFixture {
protected:
    // A file of the kind, filled, saved under name and closed; its path.
    CStringW SaveSource(const std::string& name, int group, int kind, const std::function<void(OrvCartella&)>& fill) {
        // Returns an empty path when the document cannot be made. fill runs before the save, so
        // whatever it adds is in the saved file.
        OrvCartella* made = list.NewDocument(NewFileDescriptor(group, kind, 100), false);
        EXPECT_NE(made, nullptr);
        if (!made) return CStringW();
        made->GetBaseData().amountFormat = AmountFormat(2, 1);
        fill(*made);
        const CStringW path = Path(name);
        EXPECT_TRUE(DocumentSaver::SaveToPath(*made, path));
        EXPECT_TRUE(list.CloseDocument(made));
        return path;
    }
    // Assumes the document's action is a ContBase, as it is for every kind made here.
    static ContBase& Logic(OrvCartella& made) { return *dynamic_cast<ContBase*>(made.GetAction()); }
    // Adds a user text column named name under number to the table's views.
    static void AddUserColumn(ODTabDati* table, const char16_t* name, int number) {
        ColumnRecord column{CStringW(name), number, FieldTypeInfo(FieldTypeInfo::kString), 100};
        ASSERT_TRUE(table->GetViews().InsertColumnAfterInAll(column, -1));
    }
    // True while a document with that path is still in the fixture's list.
    bool IsOpen(const CStringW& path) const { return list.FindByPath(path, false) != nullptr; }
};

TEST_F(FileImportTest, DoubleEntryRowsComeOverWithUserColumnsByNameAndNoComputedCell) {
    // Set to the first system-protected column numbered 1000 or above in the source. Its value 999
    // must not reach the target.
    int protectedColumn = 0;
    const CStringW source = SaveSource("other.qv2", 100, 100, [&](OrvCartella& made) {
        ODTabDati* transactions = Logic(made).GetTransactions();
        ClearRows(transactions);
        // In the source, Project is numbered 4097 and Filler takes 4096. The target numbers
        // Project 4096, so P1 can only arrive there by matching the column name.
        AddUserColumn(transactions, u"Filler", 4096);
        AddUserColumn(transactions, u"Project", 4097);
        for (int i = 0; i < transactions->GetBaseColumns().GetCount(); ++i) {
            const ColumnRecord* column = transactions->GetBaseColumns().ColumnAt(i);
            if (column->SystemProtected && column->Number >= 1000 && !protectedColumn) protectedColumn = column->Number;
        }
        ASSERT_NE(protectedColumn, 0);
        AddRow(transactions, {{kDate, "20240105"}, {kDescription, "Rent"}, {kDebit, "1000"}, {kCredit, "1020"},
                              {kAmount, "800.00"}, {4097, "P1"}, {protectedColumn, "999"}});
        // A locked row: its lock cells stay behind.
        const int locked = AddRow(transactions, {{kDate, "20240107"}, {kDescription, "Fee"}, {kDebit, "1000"},
                                                 {kCredit, "1020"}, {kAmount, "5.00"}, {1050, "1"}, {1051, "abc"},
                                                 {1052, "5.00"}, {1053, "20240107"}});
        transactions->GetRows().RowAt(locked)->SetProtection(RowRecord::kLocked);
    });
    ContBase* logic = NewFile(100);
    ASSERT_NE(logic, nullptr);
    ClearRows(logic->GetTransactions());
    AddUserColumn(logic->GetTransactions(), u"Project", 4096);
    sheets.ScriptImportTransactions(MovAnswer{});
    TransactionsImporter importer(*logic, source, false);
    ASSERT_TRUE(importer.ImportFromDoubleEntryFile(true, nullptr));
    EXPECT_EQ(TransactionCells(*logic, {kDate, kDescription, kDebit, kCredit, kAmount, 4096}),
              std::vector<std::string>({"20240105|Rent|1000|1020|800.00|P1|", "20240107|Fee|1000|1020|5.00||"}));
    EXPECT_NE(Cell(logic->GetTransactions(), 0, protectedColumn), "999");
    for (int column : {1050, 1051, 1052, 1053})
        EXPECT_EQ(Cell(logic->GetTransactions(), 1, column), "") << column;
    EXPECT_NE(logic->GetTransactions()->GetRows().RowAt(1)->GetProtection(), RowRecord::kLocked);
    // The range offered is the rows' own.
    EXPECT_EQ(Text(sheets.importTransactionsShown[0].rowCount), "2");
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_FALSE(IsOpen(source));

    // Into itself: the file stays open and its rows come again.
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, document->GetFileName()));
    sheets.ScriptImportTransactions(MovAnswer{});
    TransactionsImporter itself(*logic, document->GetFileName(), false);
    ASSERT_TRUE(itself.ImportFromDoubleEntryFile(true, nullptr));
    EXPECT_EQ(TransactionCells(*logic, {kDescription}).size(), 4u);
    EXPECT_TRUE(IsOpen(document->GetFileName()));
    EXPECT_EQ(UndoSteps(), 2);
}

TEST_F(FileImportTest, SimpleRowsBecomeDebitAndCreditByTheirSign) {
    const CStringW source = SaveSource("simple.qv2", 110, 100, [](OrvCartella& made) {
        ODTabDati* transactions = Logic(made).GetTransactions();
        ClearRows(transactions);
        AddRow(transactions, {{kDate, "20240105"}, {kDescription, "Sale"}, {kSimpleAccount, "Cash"},
                              {kCategory, "Sales"}, {kIncome, "100"}});
        AddRow(transactions, {{kDate, "20240106"}, {kDescription, "Refund"}, {kSimpleAccount, "Cash"},
                              {kCategory, "Sales"}, {kExpenses, "30"}});
    });
    ContBase* logic = NewFile(100);
    ASSERT_NE(logic, nullptr);
    ClearRows(logic->GetTransactions());
    sheets.ScriptImportTransactions(MovAnswer{});
    TransactionsImporter importer(*logic, source, false);
    ASSERT_TRUE(importer.ImportSimpleIntoDoubleEntry(true, nullptr));
    // The Sale's income of 100 puts Cash as debit and Sales as credit. The Refund's expenses of 30
    // swap the two. Amounts come over with two decimals.
    EXPECT_EQ(TransactionCells(*logic, {kDate, kDescription, kDebit, kCredit, kAmount}),
              std::vector<std::string>({"20240105|Sale|Cash|Sales|100.00|", "20240106|Refund|Sales|Cash|30.00|"}));
    EXPECT_FALSE(IsOpen(source));
}

TEST_F(FileImportTest, ASourceOfTheWrongKindIsNamedAndClosed) {
    const CStringW doubleEntry = SaveSource("double.qv2", 100, 100, [](OrvCartella& made) {
        AddRow(Logic(made).GetTransactions(), {{kDate, "20240105"}, {kDebit, "1000"}, {kAmount, "1.00"}});
    });
    const CStringW simple = SaveSource("simple.qv2", 110, 100, [](OrvCartella& made) {
        AddRow(Logic(made).GetTransactions(), {{kDate, "20240105"}, {kIncome, "1.00"}});
    });
    const CStringW cashBook = SaveSource("cash.qv2", 130, 100, [](OrvCartella&) {});
    // Each case runs one import method on a source of another kind. It expects message 9421 or
    // 9422 with the source's path as subject, no new row, no undo step, no dialog shown and the
    // source closed.
    const struct {
        const char* name;
        int group;
        CStringW source;
        std::function<bool(TransactionsImporter&)> run;
        int message;
    } cases[] = {
        {"simple as double", 100, simple, [](TransactionsImporter& i) { return i.ImportFromDoubleEntryFile(true, nullptr); }, 9421},
        {"double as simple", 100, doubleEntry, [](TransactionsImporter& i) { return i.ImportSimpleIntoDoubleEntry(true, nullptr); }, 9422},
        {"cash book as simple", 110, cashBook, [](TransactionsImporter& i) { return i.ImportFromSimpleFile(true, nullptr); }, 9422},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Clear(true);
        // c.group is the target's group: double-entry for the first two cases and simple for the
        // last.
        ContBase* logic = NewFile(c.group);
        ASSERT_NE(logic, nullptr);
        const int before = logic->GetTransactions()->GetRowCount();
        TransactionsImporter importer(*logic, c.source, false);
        EXPECT_FALSE(c.run(importer));
        EXPECT_EQ(CountMessages(c.message), 1);
        EXPECT_EQ(SubjectOf(c.message), Text(c.source));
        EXPECT_EQ(logic->GetTransactions()->GetRowCount(), before);
        EXPECT_EQ(UndoSteps(), 0);
        EXPECT_FALSE(IsOpen(c.source));
        EXPECT_TRUE(sheets.importTransactionsShown.empty());
    }
    // A file that is no document: the opener's own message, nothing opened.
    messages.Clear(true);
    ContBase* logic = NewFile(100);
    // The file's text is not a document, so the open fails with the opener's own messages. That is
    // why only a count above zero is checked.
    TransactionsImporter importer(*logic, WriteFile("corrupt.qv2", "not a document at all"), false);
    EXPECT_FALSE(importer.ImportFromDoubleEntryFile(true, nullptr));
    EXPECT_GT(messages.GetCount(), 0);
    EXPECT_EQ(list.FindByPath(Path("corrupt.qv2"), false), nullptr);
    // Cancel at the source's password: nothing imported, nothing left open.
    const CStringW locked = SaveSource("locked.qv2", 100, 100, [](OrvCartella& made) {
        AddRow(Logic(made).GetTransactions(), {{kDate, "20240105"}, {kDebit, "1000"}, {kAmount, "1.00"}});
        made.GetBaseData().SetPassword(CStringW(u"secret"));
    });
    // Cancelling the one password prompt ends the import before the dialog is shown.
    prompts.ScriptPasswordCancel();
    // logic is the target made for the corrupt-file check, still with no new row.
    const int before = logic->GetTransactions()->GetRowCount();
    TransactionsImporter guarded(*logic, locked, false);
    EXPECT_FALSE(guarded.ImportFromDoubleEntryFile(true, nullptr));
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kPassword), 1);
    EXPECT_EQ(logic->GetTransactions()->GetRowCount(), before);
    EXPECT_EQ(list.FindByPath(locked, false), nullptr);
    EXPECT_TRUE(sheets.importTransactionsShown.empty());
}

TEST_F(FileImportTest, AccountsAndRatesComeFromTheFilesThatHoldThem) {
    const CStringW accounts = SaveSource("chart.qv2", 100, 100, [](OrvCartella& made) {
        ClearRows(Logic(made).GetAccounts());
        AddRow(Logic(made).GetAccounts(), {{1011, "1000"}, {kDescription, "Cash box"}});
        AddRow(Logic(made).GetAccounts(), {{1011, "1100"}, {kDescription, "Bank"}});
    });
    // Kind 130 gives a target that also has the exchange-rate table used below.
    ContBase* logic = NewFile(100, 130);
    ASSERT_NE(logic, nullptr);
    ClearRows(logic->GetAccounts());
    AddRow(logic->GetAccounts(), {{1011, "1000"}, {kDescription, "Cash"}});
    sheets.ScriptImportAccounts(AccountsAnswer{});
    // 1000 takes the chart's description "Cash box", and 1100 is added as a new row.
    AccountsImporter accountsImporter(*logic, accounts, false);
    ASSERT_TRUE(accountsImporter.ImportFromAccountingFile(*logic->GetAccounts()));
    EXPECT_EQ(Cell(logic->GetAccounts(), 0, kDescription), "Cash box");
    EXPECT_EQ(Cell(logic->GetAccounts(), 1, 1011), "1100");
    EXPECT_FALSE(IsOpen(accounts));

    // Rates from a history file and from a double-entry file; a cash book has none.
    const CStringW history = SaveSource("exchange.qv2", 100, 200, [](OrvCartella& made) {
        ODTabDati* rates = made.GetTable(105);
        ClearRows(rates);
        AddRow(rates, {{1018, "CHF"}, {1010, "USD"}, {1013, "1"}, {1014, "1.30"}});
    });
    const CStringW ratesFile = SaveSource("currency.qv2", 100, 130, [](OrvCartella& made) {
        ODTabDati* rates = Logic(made).GetExchangeRates();
        ClearRows(rates);
        AddRow(rates, {{1018, "CHF"}, {1010, "USD"}, {1013, "1"}, {1014, "1.40"}});
    });
    const CStringW cashBook = SaveSource("cash.qv2", 130, 100, [](OrvCartella&) {});
    ODTabDati* rates = logic->GetExchangeRates();
    ASSERT_NE(rates, nullptr);
    ClearRows(rates);
    // The single USD row, with no reference, is the one each rate source replaces.
    AddRow(rates, {{1010, "USD"}, {1013, "1"}, {1014, "1.25"}});
    // The history sets USD to 1.30 and then the double-entry file sets it to 1.40. Each source is
    // closed after its import.
    for (const auto& [path, rate] : {std::pair{history, "1.30"}, std::pair{ratesFile, "1.40"}}) {
        sheets.ScriptImportRates(RatesAnswer{});
        ExchangeRatesImporter importer(*logic, path, false);
        ASSERT_TRUE(importer.ImportFromFile());
        EXPECT_EQ(Cell(rates, 0, 1014), std::string(rate));
        EXPECT_FALSE(IsOpen(path));
    }
    // A cash book has no rate table: the import fails with kNoRatesText naming the file.
    ExchangeRatesImporter importer(*logic, cashBook, false);
    EXPECT_FALSE(importer.ImportFromFile());
    EXPECT_EQ(SubjectOf(ExchangeRatesImporter::kNoRatesText), Text(cashBook));
    EXPECT_FALSE(IsOpen(cashBook));
    // A rate history holds no accounts.
    AccountsImporter fromHistory(*logic, history, false);
    EXPECT_FALSE(fromHistory.ImportFromAccountingFile(*logic->GetAccounts()));
    EXPECT_EQ(SubjectOf(AccountsImporter::kNotAccountingText), Text(history));
    EXPECT_FALSE(IsOpen(history));
    // Three undo steps: the accounts import and the two rate imports. The refused imports record
    // none.
    EXPECT_EQ(UndoSteps(), 3);
}

} // namespace
