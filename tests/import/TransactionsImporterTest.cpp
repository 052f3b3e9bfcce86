#include "ImportFixture.h"

#include "accounting/Dlg_ImportaMov_Parametri.h"
#include "core/LangString.h"
#include "core/ListaContCampo.h"
#include "document/OperazioneUndo.h"
#include "import/TransactionsImporter.h"
#include "tests/support/ScopedLocale.h"

#include <string>
#include <vector>

namespace {

constexpr int kDate = 1010;
constexpr int kDoc = 1011;
constexpr int kDescription = 1012;
constexpr int kDebit = 1350;
constexpr int kCredit = 1351;
constexpr int kAmount = 1352;
constexpr int kCategory = 1350;
constexpr int kIncome = 1351;
constexpr int kExpenses = 1352;

using Answer = ScriptedAccountingSheets::ImportTransactionsAnswer;

Answer Cancel() {
    Answer answer;
    answer.ok = false;
    return answer;
}

class TransactionsImporterTest : public ImportFixture {
protected:
    ContBase* NewDoubleEntry() {
        ContBase* logic = NewFile(100);
        if (!logic) return nullptr;
        for (const char* account : {"1000", "1020", "3000"})
            AddRow(logic->GetAccounts(), {{1011, account}, {1012, std::string("Account ") + account}});
        return logic;
    }

    // The cells of the Transactions rows, one line per row.
    std::vector<std::string> Rows(const std::vector<int>& columns) {
        std::vector<std::string> rows;
        const ODTabDati* table = logic->GetTransactions();
        for (int i = 0; i < table->GetRowCount(); ++i) {
            std::string line;
            for (int column : columns)
                line += Cell(table, i, column) + "|";
            if (line != std::string(columns.size(), '|')) rows.push_back(line);
        }
        return rows;
    }

    int Count(int textId) const { return CountMessages(textId); }

    // The text imported into the file as receipts and payments, the rows
    // without an account of their own going to 1020.
    bool ImportReceipts(const std::string& text, Answer answer = {}) {
        answer.account = CStringW(u"1020");
        sheets.ScriptImportTransactions(answer);
        TransactionsImporter importer(*logic, WriteFile("receipts.txt", text), false);
        return importer.ImportReceiptPaymentText();
    }

    // The import's own messages (those at no row of the table), oldest first,
    // each as "subject" text.
    std::vector<std::string> LinesNamed() const {
        std::vector<std::string> named;
        for (int i = messages.GetCount() - 1; i >= 0; --i) {
            const MessageRecord* message = messages.GetMessage(i);
            if (message->row == MessageRecord::kRowNone)
                named.push_back("\"" + Text(message->subject) + "\" " + Text(message->text));
        }
        return named;
    }

    ContBase* logic = nullptr;
};

TEST_F(TransactionsImporterTest, TextWithHeadersComesInAsOneStepWithinTheDates) {
    logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    const CStringW path =
        WriteFile("moves.txt", "Date\tDoc\tDescription\tAcctDebit\tAcctCredit\tAmount\tdate\n"
                               "20240110\t1\tRent\t1000\t1020\t100.00\t\n"
                               "20240120\t2\tLate\t1000\t1020\t50\t\n");
    const int before = logic->GetTransactions()->GetRowCount();
    Answer answer;
    answer.endDate = CStringW(u"15.01.2024");
    sheets.ScriptImportTransactions(answer);
    TransactionsImporter importer(*logic, path, false);
    ASSERT_TRUE(importer.ImportTextWithHeaders(true));
    // The dialog showed the range of the rows read, in the user's form.
    ASSERT_EQ(sheets.importTransactionsShown.size(), 1u);
    EXPECT_EQ(Text(sheets.importTransactionsShown[0].startDate), "10.01.2024");
    EXPECT_EQ(Text(sheets.importTransactionsShown[0].endDate), "20.01.2024");
    EXPECT_EQ(Text(sheets.importTransactionsShown[0].rowCount), "2");
    EXPECT_EQ(Rows({kDate, kDoc, kDebit, kCredit, kAmount}),
              std::vector<std::string>({"20240110|1|1000|1020|100.00|"}));
    // "date" names no column in any kind.
    EXPECT_EQ(Count(3056), 1);
    ASSERT_EQ(UndoSteps(), 1);
    EXPECT_EQ(document->GetUndoHistory().TopUndo()->GetName(), TransactionsImporter::kUndoText);
    ASSERT_TRUE(document->GetUndoHistory().Undo(logic->GetTransactions()));
    EXPECT_EQ(logic->GetTransactions()->GetRowCount(), before);
    EXPECT_TRUE(Rows({kDate}).empty());
}

TEST_F(TransactionsImporterTest, SkipExistingImportsAStatementOnlyOnce) {
    logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    const CStringW path =
        WriteFile("moves.txt", "Date\tDoc\tDescription\tAccountDebit\tAccountCredit\tAmount\n"
                               "20240110\t1\tRent\t1000\t1020\t100.00\n"
                               "20240111\t2\tFee\t1000\t1020\t5.00\n");
    for (int run = 0; run < 2; ++run) {
        Answer answer;
        answer.skipExisting = true;
        sheets.ScriptImportTransactions(answer);
        TransactionsImporter importer(*logic, path, false);
        ASSERT_TRUE(importer.ImportTextWithHeaders(true));
    }
    EXPECT_EQ(Rows({kDate, kAmount}), std::vector<std::string>({"20240110|100.00|", "20240111|5.00|"}));
    // The choice is kept for the file and shown the next time.
    sheets.ScriptImportTransactions(Cancel());
    TransactionsImporter again(*logic, path, false);
    EXPECT_FALSE(again.ImportTextWithHeaders(true));
    EXPECT_TRUE(sheets.importTransactionsShown.back().skipExisting);
    EXPECT_TRUE(document->IsModified());
}

TEST_F(TransactionsImporterTest, HeadersAreRenamedOnlyInDoubleEntry) {
    logic = NewFile(130);
    ASSERT_NE(logic, nullptr);
    const CStringW path =
        WriteFile("cash.txt", "Date\tDescription\tAcctDebit\tIncome\n20240110\tSale\t1000\t20.00\n");
    sheets.ScriptImportTransactions(Answer{});
    TransactionsImporter importer(*logic, path, false);
    ASSERT_TRUE(importer.ImportTextWithHeaders(true));
    EXPECT_EQ(Count(3056), 1);
    EXPECT_EQ(Rows({kDate, kDescription, kIncome}), std::vector<std::string>({"20240110|Sale|20.00|"}));
}

TEST_F(TransactionsImporterTest, AnAmountWithAThousandsSeparatorIsRefusedAndItsRowKept) {
    logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    const CStringW path = WriteFile("moves.txt", "Date\tDescription\tAmount\n20240110\tBig\t1,234.50\n");
    sheets.ScriptImportTransactions(Answer{});
    TransactionsImporter importer(*logic, path, false);
    ASSERT_TRUE(importer.ImportTextWithHeaders(true));
    EXPECT_EQ(Count(9710), 1);
    EXPECT_EQ(Rows({kDate, kDescription, kAmount}), std::vector<std::string>({"20240110|Big||"}));
}

TEST_F(TransactionsImporterTest, TheEncodingChosenInTheImportDialogReadsTheText) {
    logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    // A windows-1252 text: not UTF-8, which the record would otherwise keep assuming.
    const CStringW path = WriteFile("ansi.txt", "Date\tDescription\n20240110\tCaf\xe9\n");
    sheets.ScriptImportTransactions(Answer{});
    TransactionsImporter importer(*logic, path, false);
    importer.SetReadAsUtf8(false);
    ASSERT_TRUE(importer.ImportTextWithHeaders(true));
    EXPECT_EQ(Count(3289), 0);
    EXPECT_EQ(Rows({kDate, kDescription}), std::vector<std::string>({"20240110|Caf\xc3\xa9|"}));
    EXPECT_FALSE(importer.GetParams().readAsUtf8);
}

TEST_F(TransactionsImporterTest, CancellingTheOptionsImportsNothingAndKeepsTheSavedOptions) {
    logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    const CStringW path = WriteFile("moves.txt", "Date\tAmount\n20240110\t1.00\n");
    sheets.ScriptImportTransactions(Cancel());
    TransactionsImporter importer(*logic, path, false);
    EXPECT_FALSE(importer.ImportTextWithHeaders(true));
    EXPECT_TRUE(Rows({kDate}).empty());
    EXPECT_EQ(UndoSteps(), 0);
    CStringW saved;
    EXPECT_FALSE(
        document->GetParamText(saved, u"IMPORTACONTA_MOV", CStringW(u"FILENAME_") + path, CStringW()));
}

const char kStatement[] = ":20:STATEMENT\n:25:CH0012345678\n:28C:1/1\n:60F:C231231CHF1000,00\n"
                          ":61:2401020102C1234,56NTRFNONREF\n:86:RENT FLAT-3\nINVOICE 42\n"
                          ":61:2401031229D50,NTRF\n"
                          ":61:240104RC10,00NMSC\n"
                          ":61:240105CR99,9NTRF\n:NS:22FIRST\n15SECOND\n17THIRD\n"
                          ":62F:C240131CHF2274,12\n:64:C240131CHF2274,12\n:86:MONTHLY SUMMARY\n-}\n";

TEST_F(TransactionsImporterTest, Mt940GoesToTheDestinationAccountOfADoubleEntryFile) {
    logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    const CStringW path = WriteFile("statement.sta", kStatement);
    Answer answer;
    answer.account = CStringW(u"1020");
    sheets.ScriptImportTransactions(answer);
    TransactionsImporter importer(*logic, path, false);
    ASSERT_TRUE(importer.ImportMt940());
    // The destination is chosen among the file's accounts.
    const auto& accounts = sheets.importTransactionsShown[0].accounts;
    EXPECT_NE(std::find(accounts.begin(), accounts.end(), CStringW(u"1020")), accounts.end());
    EXPECT_EQ(
        Rows({kDate, kDescription, kDebit, kCredit, kAmount}),
        std::vector<std::string>({"20240102|Rent Flat-3 Invoice 42|1020||1234.56|", "20231229|||1020|50.00|",
                                  "20240104|||1020|10.00|", "20240105|First|1020||99.90|"}));
    ASSERT_EQ(UndoSteps(), 1);
    EXPECT_EQ(document->GetUndoHistory().TopUndo()->GetName(), TransactionsImporter::kUndoText);
}

TEST_F(TransactionsImporterTest, RowsWithoutAnAccountAreRefusedUntilTheDestinationNamesOne) {
    logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    const CStringW path = WriteFile("statement.sta", kStatement);
    for (const char16_t* account : {u"", u"9999", u"1020 "}) {
        Answer answer;
        answer.account = CStringW(account);
        sheets.ScriptImportTransactions(answer);
    }
    TransactionsImporter importer(*logic, path, false);
    ASSERT_TRUE(importer.ImportMt940());
    EXPECT_EQ(sheets.importTransactionsShown[0].refusals,
              std::vector<CStringW>({CStringW(u"Account not found"), CStringW(u"9999 Account not found")}));
    EXPECT_EQ(Rows({kDebit, kCredit}), std::vector<std::string>({"1020||", "|1020|", "|1020|", "1020||"}));

    // Refused to the end (the remembered account emptied): nothing is imported.
    logic->GetTransactions()->ReplaceAllRows(RigaList());
    const int steps = UndoSteps();
    Answer empty;
    empty.account = CStringW();
    sheets.ScriptImportTransactions(empty);
    TransactionsImporter refused(*logic, path, false);
    EXPECT_FALSE(refused.ImportMt940());
    EXPECT_EQ(logic->GetTransactions()->GetRowCount(), 0);
    EXPECT_EQ(UndoSteps(), steps);

    // Rows that name their own account need no destination.
    sheets.ScriptImportTransactions(Answer{});
    TransactionsImporter own(*logic,
                             WriteFile("receipts.txt", "Date;Description;Income;Account;ContraAccount\n"
                                                       "15.03.2024;Own;10.00;1000;3000\n"),
                             false);
    ASSERT_TRUE(own.ImportReceiptPaymentText());
    EXPECT_EQ(Rows({kDebit, kCredit}), std::vector<std::string>({"1000|3000|"}));
}

TEST_F(TransactionsImporterTest, Mt940GivesIncomeAndExpensesInACashBook) {
    logic = NewFile(130);
    ASSERT_NE(logic, nullptr);
    const CStringW path = WriteFile("statement.sta", kStatement);
    sheets.ScriptImportTransactions(Answer{});
    TransactionsImporter importer(*logic, path, false);
    ASSERT_TRUE(importer.ImportMt940());
    // A cash book has no destination account to offer.
    EXPECT_FALSE(sheets.importTransactionsShown[0].accountControlsEnabled);
    EXPECT_EQ(Rows({kDate, kIncome, kExpenses}),
              std::vector<std::string>(
                  {"20240102|1234.56||", "20231229||50.00|", "20240104||10.00|", "20240105|99.90||"}));
}

TEST_F(TransactionsImporterTest, ReceiptPaymentRowsTakeTheirDatesAndSides) {
    logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    const struct {
        const char* text;
        const char16_t* firstNumber;
        std::vector<std::string> rows;
    } cases[] = {
        {"15.03.2024;Rent;;800.00\n", u"", {"20240315|Rent||1020|800.00||"}},
        {"2024-03-15;Rent;;800.00\n", u"", {"20240315|Rent||1020|800.00||"}},
        {"Date;Description;Income;Expenses;Account;ContraAccount\n15.03.2024;Mixed;10.00;25.00;1000;3000\n",
         u"",
         {"20240315|Mixed|3000|1000|15.00||"}},
        {"Date;Description;Income;Doc\n15.03.2024;A;1.00;\n15.03.2024;B;2.00;7\n15.03.2024;C;3.00;\n"
         "15.03.2024;D;4.00;\n",
         u"100",
         {"20240315|A|1020||1.00|100|", "20240315|B|1020||2.00|7|", "20240315|C|1020||3.00|101|",
          "20240315|D|1020||4.00|102|"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        logic->GetTransactions()->ReplaceAllRows(RigaList());
        Answer answer;
        answer.account = CStringW(u"1020");
        answer.documentNumber = CStringW(c.firstNumber);
        sheets.ScriptImportTransactions(answer);
        TransactionsImporter importer(*logic, WriteFile("receipts.txt", c.text), false);
        ASSERT_TRUE(importer.ImportReceiptPaymentText());
        EXPECT_EQ(Rows({kDate, kDescription, kDebit, kCredit, kAmount, kDoc}), c.rows);
    }
}

TEST_F(TransactionsImporterTest, AfterStoredDatesAShortDateIsNoDate) {
    logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    TransactionsImporter importer(*logic, WriteFile("receipts.txt", "20240315;A;1.00;\n15.03.2024;B;2.00;\n"),
                                  false);
    ASSERT_TRUE(importer.ReadReceiptPaymentText());
    // The line without its date is left out, named by the date's check.
    ASSERT_EQ(importer.GetImportRows().GetCount(), 1);
    EXPECT_EQ(Text(importer.GetImportRows().RowAt(0)->CellText(kDate)), "20240315");
    EXPECT_EQ(SubjectOf(3024), "15.03.2024");
}

// Dates in the user's form are read only whole: a sign before one, more digits
// than a date, marks the reader would drop or a mark after the last digit
// leave the line out and say so; an ISO date with a time is read and the time
// named.
TEST_F(TransactionsImporterTest, ReceiptPaymentDatesAreReadWholeOrRefusedWithAMessage) {
    logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    TransactionsImporter importer(*logic,
                                  WriteFile("receipts.txt", "15.03.2024;A;1.00;\n"
                                                            "-15.03.2024;B;2.00;\n"
                                                            "15.03.20245;C;3.00;\n"
                                                            "15..03..2024;D;4.00;\n"
                                                            "15 03 2024;E;5.00;\n"
                                                            "2024-03-15 10:00;F;6.00;\n"
                                                            "1.3.24;G;7.00;\n"
                                                            "15.03.2024.;H;8.00;\n"
                                                            "15.03.2024/;I;9.00;\n"),
                                  false);
    ASSERT_TRUE(importer.ReadReceiptPaymentText());
    const RigaList& rows = importer.GetImportRows();
    std::vector<std::string> dates;
    for (int i = 0; i < rows.GetCount(); ++i)
        dates.push_back(Text(rows.RowAt(i)->CellText(kDescription)) + " " +
                        Text(rows.RowAt(i)->CellText(kDate)));
    EXPECT_EQ(dates, std::vector<std::string>({"A 20240315", "F 20240315", "G 20240301"}));
    EXPECT_EQ(Count(3024), 6);
    EXPECT_EQ(Count(9714), 1);
}

TEST_F(TransactionsImporterTest, IncomeAndExpensesAreCheckedLikeAmountCells) {
    logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    Answer answer;
    answer.account = CStringW(u"1020");
    sheets.ScriptImportTransactions(answer);
    TransactionsImporter importer(*logic, WriteFile("receipts.txt", "15.03.2024;Odd;1,234.50;3.00\n"), false);
    ASSERT_TRUE(importer.ImportReceiptPaymentText());
    EXPECT_EQ(Count(9710), 1);
    // Booked without the income, the line would be an expense of 3.00: it is left out.
    EXPECT_TRUE(Rows({kDescription, kAmount}).empty());
}

TEST_F(TransactionsImporterTest, BadSourcesGiveTheirMessageAndChangeNothing) {
    logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    std::filesystem::create_directory(Folder() + "/folder");
    const struct {
        const char* name;
        std::string bytes;
        int format;
        int message;
    } cases[] = {
        {"balances.sta", ":20:X\n:25:1\n:60F:C231231CHF1,00\n:62F:C240131CHF1,00\n", 112, 3060},
        {"empty.sta", "", 112, 3060},
        {"binary.sta",
         std::string("\x7f"
                     "ELF\0\0\x01\x02\xff\xfe",
                     10),
         112, 3060},
        {"missing.sta", "", 112, 3059},
        {"folder", "", 112, 3059},
        {"missing.txt", "", 50, 3059},
        {"folder", "", 104, 3059},
        {"nul.txt",
         std::string("Date\tAmount\n2024\0"
                     "0101\t1\n",
                     22),
         50, 3289},
        {"bad.txt", "Date;Text;Income\n15.03.2024;\xff\xfe;1\n", 104, 3289},
        {"nothing.txt", "Datum\tBetrag\n20240101\t1\n", 50, 3298},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Clear(true);
        const std::string name = c.name;
        const CStringW path =
            name == "folder" || name.rfind("missing", 0) == 0 ? Path(name) : WriteFile(name, c.bytes);
        TransactionsImporter importer(*logic, path, false);
        bool imported = true;
        if (c.format == 112) imported = importer.ImportMt940();
        if (c.format == 104) imported = importer.ImportReceiptPaymentText();
        if (c.format == 50) imported = importer.ImportTextWithHeaders(true);
        EXPECT_FALSE(imported);
        EXPECT_EQ(Count(c.message), 1);
        EXPECT_EQ(SubjectOf(c.message), Text(path));
        EXPECT_TRUE(Rows({kDate}).empty());
        EXPECT_EQ(UndoSteps(), 0);
        EXPECT_TRUE(sheets.importTransactionsShown.empty());
    }
}

TEST_F(TransactionsImporterTest, AnAmountIsReadWholeOrWithoutItsWordElseRefusedNamingItsLine) {
    logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    const struct {
        const char* amount;  // as written in the text's field
        const char* stored;  // empty: refused
        const char* message; // after the line's number; empty: none
    } cases[] = {
        {"abc", "", "not a number in column Amount, the value is not imported"},
        {"12abc", "", "not a number in column Amount, the value is not imported"},
        {"12 500", "", "not a number in column Amount, the value is not imported"},
        {"12.50 CHF 3", "", "not a number in column Amount, the value is not imported"},
        {"1,234.50", "", "not a number in column Amount, the value is not imported"},
        // As the program shows it with the user's marks.
        {"1'234.50", "1234.50", ""},
        {"1.2.3", "", "not a number in column Amount, the value is not imported"},
        {"+-12", "", "not a number in column Amount, the value is not imported"},
        {"+ 12", "", "not a number in column Amount, the value is not imported"},
        {"-", "", "not a number in column Amount, the value is not imported"},
        {"+", "", "not a number in column Amount, the value is not imported"},
        {"1e3", "", "not a number in column Amount, the value is not imported"},
        {"12-", "", "not a number in column Amount, the value is not imported"},
        // A number and a word: the number, as the text format always read it.
        {"12.50 CHF", "12.50", "read as 12.50 in column Amount, the text after the number was left out"},
        {"100 EUR", "100.00", "read as 100 in column Amount, the text after the number was left out"},
        {"+100 EUR", "100.00", "read as 100 in column Amount, the text after the number was left out"},
        // Tabs and no-break spaces around a number are blanks.
        {"\"\t7.25\t\"", "7.25", ""},
        {"\u00a08\u00a0", "8.00", ""},
        // A sign is a number's; a minus in a row without accounts gives no
        // direction: refused below rather than stored without its sign.
        {"12", "12.00", ""},
        {"+12.50", "12.50", ""},
        {"+12", "12.00", ""},
        {"-3.5", "", ""},
        {"0.125", "0.13", ""},
        {".5", "0.50", ""},
        {"1234567.80", "1234567.80", ""},
    };
    std::string text = "Date\tDescription\tAmount\n";
    std::vector<std::string> want, named;
    int row = 0;
    for (const auto& c : cases) {
        ++row;
        text += std::string("20240110\tRow ") + std::to_string(row) + "\t" + c.amount + "\n";
        want.push_back("Row " + std::to_string(row) + "|" + c.stored + "|");
        if (*c.message) {
            std::string subject = c.amount;
            named.push_back("\"" + subject + "\" Line " + std::to_string(row + 1) + ": " + c.message);
        }
    }
    // Line 23: the cell checks' own messages name the line too.
    named.push_back("\"-3.5\" Line 23: The direction of a transaction is given by its debit and credit "
                    "accounts: enter the "
                    "accounts, then a positive amount");
    sheets.ScriptImportTransactions(Answer{});
    TransactionsImporter importer(*logic, WriteFile("moves.txt", text), false);
    ASSERT_TRUE(importer.ImportTextWithHeaders(true));
    // Every row comes in; only the refused amounts stay empty.
    EXPECT_EQ(Rows({kDescription, kAmount}), want);
    std::vector<std::string> lines;
    for (int i = messages.GetCount() - 1; i >= 0; --i) {
        const MessageRecord* message = messages.GetMessage(i);
        EXPECT_TRUE(message->helpId == 9710 || message->helpId == 9712 || message->helpId == 9536)
            << message->helpId;
        lines.push_back("\"" + Text(message->subject) + "\" " + Text(message->text));
    }
    EXPECT_EQ(lines, named);
}

TEST_F(TransactionsImporterTest, IncomeOrExpensesAreReadLikeAmountCellsNamingTheirLine) {
    logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    // The rows name no account of their own: they go to the destination account.
    Answer answer;
    answer.account = CStringW(u"1020");
    sheets.ScriptImportTransactions(answer);
    const CStringW path =
        WriteFile("receipts.txt", "15.03.2024;Sale;12abc;\n16.03.2024;Fee;;abc\n17.03.2024;Rent;;7.50\n"
                                  "18.03.2024;Card;;20 CHF\n19.03.2024;Credit;+12.50;\n");
    TransactionsImporter importer(*logic, path, false);
    ASSERT_TRUE(importer.ImportReceiptPaymentText());
    std::vector<std::string> named;
    for (int i = messages.GetCount() - 1; i >= 0; --i)
        if (messages.GetMessage(i)->helpId == 9710 || messages.GetMessage(i)->helpId == 9712)
            named.push_back(Text(messages.GetMessage(i)->subject) + " " + Text(messages.GetMessage(i)->text));
    EXPECT_EQ(named,
              (std::vector<std::string>{
                  "12abc Line 1: not a number in column Income, the value is not imported",
                  "abc Line 2: not a number in column Expenses, the value is not imported",
                  "20 CHF Line 4: read as 20 in column Expenses, the text after the number was left out"}));
    // Never 12.00 from "12abc", nor a transaction without its amount.
    EXPECT_EQ(Rows({kDescription, kAmount}),
              std::vector<std::string>({"Rent|7.50|", "Card|20.00|", "Credit|12.50|"}));
    // The rows kept still know their own lines for the checks that follow.
    TransactionsImporter read(*logic, path, false);
    ASSERT_TRUE(read.ReadReceiptPaymentText());
    std::vector<int> lines;
    for (int i = 0; i < read.GetImportRows().GetCount(); ++i)
        lines.push_back(read.SourceLine(i));
    EXPECT_EQ(lines, (std::vector<int>{3, 4, 5}));
}

// A bank's signed values keep their amounts: amount = Income - Expenses, the
// sides exchanged when it is negative, in double entry as in a cash book, and
// the contra side moves with them; an amount as the program shows it reads
// with the user's marks. A value that is no number and a date that is none
// are refused naming the line of the text (a text without header line starts
// with its first row) and the value's column, and their lines are left out:
// without its amount a line would be booked on a side guessed.
TEST_F(TransactionsImporterTest, ReceiptPaymentValuesKeepTheirSignsAndRefusalsNameTheirLine) {
    const std::vector<std::string> lines = {
        "06.01.2024;Refund minus;-8.00;",
        "06.01.2024;Refund plus;8.00;",
        "06.01.2024;Fee minus;;-7.50",
        "06.01.2024;Fee plus;;+7.50",
        "06.01.2024;Both;10.00;25.00",
        "06.01.2024;Unreadable;abc;",
        "06.01.2024;Exponent;;1e5",
        "03.12.2024;Customer payment big;1'250.00;",
        // A comma is no thousands mark of the user's here.
        "04.12.2024;Salary payment;;8,200.00",
        "06.01.2024;Typo;7O.00;",
        "06.13.2024;Bad date;5.00;",
    };
    const struct {
        const char* name;
        const char* header; // empty: none
        std::string contra;
    } layouts[] = {
        {"no header line", "", ""},
        {"header", "Date;Description;Income;Expenses", ""},
        {"header with ContraAccount", "Date;Description;Income;Expenses;ContraAccount", "3000"},
    };
    for (const int group : {100, 130}) {
        logic = group == 100 ? NewDoubleEntry() : NewFile(group);
        ASSERT_NE(logic, nullptr);
        for (const auto& layout : layouts) {
            SCOPED_TRACE(std::string(layout.name) + (group == 100 ? " in double entry" : " in a cash book"));
            messages.Clear(true);
            logic->GetTransactions()->ReplaceAllRows(RigaList());
            std::string text = *layout.header ? std::string(layout.header) + "\n" : "";
            for (const std::string& line : lines)
                text += line + (layout.contra.empty() ? "" : ";" + layout.contra) + "\n";
            Answer answer;
            answer.account = CStringW(u"1020");
            sheets.ScriptImportTransactions(answer);
            TransactionsImporter importer(*logic, WriteFile("receipts.txt", text), false);
            ASSERT_TRUE(importer.ImportReceiptPaymentText());
            const std::string& c = layout.contra;
            if (group == 100) {
                // 8.00 out of the destination account and 7.50 into it.
                EXPECT_EQ(
                    Rows({kDescription, kDebit, kCredit, kAmount}),
                    std::vector<std::string>(
                        {"Refund minus|" + c + "|1020|8.00|", "Refund plus|1020|" + c + "|8.00|",
                         "Fee minus|1020|" + c + "|7.50|", "Fee plus|" + c + "|1020|7.50|",
                         "Both|" + c + "|1020|15.00|", "Customer payment big|1020|" + c + "|1250.00|"}));
            } else {
                EXPECT_EQ(Rows({kDescription, kCategory, kIncome, kExpenses}),
                          std::vector<std::string>(
                              {"Refund minus|" + c + "||8.00|", "Refund plus|" + c + "|8.00||",
                               "Fee minus|" + c + "|7.50||", "Fee plus|" + c + "||7.50|",
                               "Both|" + c + "||15.00|", "Customer payment big|" + c + "|1250.00||"}));
            }
            // The import's own messages, oldest first; the checks of the
            // inserted rows name their rows of the table.
            const int first = *layout.header ? 2 : 1;
            std::vector<std::string> named;
            for (int i = messages.GetCount() - 1; i >= 0; --i) {
                const MessageRecord* message = messages.GetMessage(i);
                if (message->row == MessageRecord::kRowNone)
                    named.push_back("\"" + Text(message->subject) + "\" " + Text(message->text));
            }
            const auto line = [&](int index) { return "Line " + std::to_string(first + index) + ": "; };
            EXPECT_EQ(
                named,
                std::vector<std::string>(
                    {"\"abc\" " + line(5) + "not a number in column Income, the value is not imported",
                     "\"1e5\" " + line(6) + "not a number in column Expenses, the value is not imported",
                     "\"8,200.00\" " + line(8) + "not a number in column Expenses, the value is not imported",
                     "\"7O.00\" " + line(9) + "not a number in column Income, the value is not imported",
                     "\"06.13.2024\" " + line(10) + Text(LoadLangString(3024))}));
        }
        list.CloseAllWithoutQuestion();
    }
}

// Where the user's thousands mark is ',', "8,200.00" is that amount, booked
// on its side, and the apostrophe is no mark: that line is left out.
TEST_F(TransactionsImporterTest, ReceiptPaymentAmountsReadWithTheUsersThousandsMark) {
    SetNumberMarks(u".", u",");
    logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    ASSERT_TRUE(ImportReceipts("03.12.2024;Customer payment big;1'250.00;\n"
                               "04.12.2024;Salary payment;;8,200.00\n"));
    EXPECT_EQ(Rows({kDate, kDescription, kDebit, kCredit, kAmount}),
              std::vector<std::string>({"20241204|Salary payment||1020|8200.00|"}));
    ASSERT_EQ(Count(9710), 1);
    EXPECT_EQ(SubjectOf(9710), "1'250.00");
    for (int i = 0; i < messages.GetCount(); ++i) {
        if (messages.GetMessage(i)->helpId == 9710) {
            EXPECT_EQ(Text(messages.GetMessage(i)->text),
                      "Line 1: not a number in column Income, the value is not imported");
        }
    }
}

// A bank's ';' text with thousands marks, read where the user's list
// separator is ',': every line a transaction with its date and amount, the
// header line none.
TEST_F(TransactionsImporterTest, ABankTextWithThousandsMarksIsReadAtItsOwnSeparator) {
    const ScopedLocale unitedStates(LocaleValues{u",", u"m/d/yy", u",", u".", 2});
    logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    ASSERT_TRUE(ImportReceipts("Date;Description;Income;Expenses;ContraAccount\n"
                               "1/15/2024;A;1,250.00;;3000\n"
                               "1/16/2024;B;;50.00;6000\n"
                               "1/17/2024;C;100.00;;3000\n"));
    EXPECT_EQ(Rows({kDate, kDescription, kDebit, kCredit, kAmount}),
              std::vector<std::string>({"20240115|A|1020|3000|1250.00|", "20240116|B|6000|1020|50.00|",
                                        "20240117|C|1020|3000|100.00|"}));
    EXPECT_EQ(LinesNamed(), std::vector<std::string>());
}

// A line with a value beyond its header's last field would be read by
// position, its values under the wrong columns: it is left out and named by
// its line whatever the separator, and the lines around it are imported. An
// empty field beyond the header (a trailing separator) is no value. The same
// in a receipt/payment text and in a text with the Transactions' columns.
TEST_F(TransactionsImporterTest, ALineWithMoreFieldsThanItsHeaderIsLeftOutAndNamed) {
    const ScopedLocale unitedStates(LocaleValues{u",", u"m/d/yy", u",", u".", 2});
    logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    const struct {
        bool receipts;
        const char* text;
        std::vector<std::string> rows;
        int line;
    } cases[] = {
        {true,
         "Date,Description,Income,Expenses,ContraAccount\n"
         "2024-01-15,Extra field,1,250.00,,3000\n"
         "2024-01-16,Sound fee,,50.00,6000\n"
         "2024-01-17,Sound income,100.00,,3000,\n",
         {"20240116|Sound fee|6000|1020|50.00|", "20240117|Sound income|1020|3000|100.00|"},
         2},
        {true,
         "Date;Description;Income;Expenses;ContraAccount\n"
         "2024-01-15;Payment Miller, invoice 101;1,250.00;;3000\n"
         "2024-01-16;Rent; January;;2,400.00;6000\n"
         "2024-01-17;Small receipt;100.00;;3000;\n",
         {"20240115|Payment Miller, invoice 101|1020|3000|1250.00|",
          "20240117|Small receipt|1020|3000|100.00|"},
         3},
        {true,
         "Date\tDescription\tIncome\tExpenses\tContraAccount\n"
         "2024-01-15\tSound income\t\t1250.00\t\t3000\n"
         "2024-01-16\tSound fee\t\t50.00\t6000\t\n"
         "2024-01-17\tSmall receipt\t100.00\t\t3000\n",
         {"20240116|Sound fee|6000|1020|50.00|", "20240117|Small receipt|1020|3000|100.00|"},
         2},
        {false,
         "Date\tDescription\tAccountDebit\tAccountCredit\tAmount\n"
         "20240110\t\"Rent\nJanuary\"\t1000\t1020\t100.00\n"
         "20240111\tExtra\t1000\t1020\t5.00\t3000\n"
         "20240112\tKept\t1000\t1020\t7.00\t\n",
         {"20240110|RentJanuary|1000|1020|100.00|", "20240112|Kept|1000|1020|7.00|"},
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        logic->GetTransactions()->ReplaceAllRows(RigaList());
        messages.Clear(true);
        if (c.receipts) {
            ASSERT_TRUE(ImportReceipts(c.text));
        } else {
            sheets.ScriptImportTransactions(Answer{});
            TransactionsImporter importer(*logic, WriteFile("moves.txt", c.text), false);
            ASSERT_TRUE(importer.ImportTextWithHeaders(true));
        }
        EXPECT_EQ(Rows({kDate, kDescription, kDebit, kCredit, kAmount}), c.rows);
        EXPECT_EQ(LinesNamed(),
                  std::vector<std::string>({"\"\" Line " + std::to_string(c.line) +
                                            ": more fields than the header, the line is not imported"}));
    }
}

// No line becomes a transaction without its date or without an amount: each
// such line is left out and named by its line, and the lines after it keep
// their numbers. The start date is emptied, so no date range hides a row.
TEST_F(TransactionsImporterTest, AReceiptPaymentLineWithoutDateOrAmountIsLeftOutAndNamed) {
    const std::string text = "Date;Description;Income;Expenses;ContraAccount\n"
                             "15.01.2024;kept;10.00;;3000\n"
                             "16.01.2024;no values;;;6000\n"
                             ";no date;5.00;;3000\n"
                             "32.01.2024;bad date;5.00;;3000\n"
                             "17.01.2024;too large;1234567890123456789012345.00;;3000\n"
                             "18.01.2024;zero;0.00;;3000\n"
                             "19.01.2024;after;;2.00;3000\n";
    const std::string noAmount = "Income and Expenses give no amount, the line is not imported";
    for (const int group : {100, 130}) {
        SCOPED_TRACE(group == 100 ? "double entry" : "cash book");
        logic = group == 100 ? NewDoubleEntry() : NewFile(group);
        ASSERT_NE(logic, nullptr);
        messages.Clear(true);
        Answer emptiedStart;
        emptiedStart.startDate = CStringW();
        ASSERT_TRUE(ImportReceipts(text, emptiedStart));
        EXPECT_EQ(Rows({kDate, kDescription}),
                  std::vector<std::string>({"20240115|kept|", "20240119|after|"}));
        EXPECT_EQ(LinesNamed(),
                  std::vector<std::string>(
                      {"\"\" Line 4: no date, the line is not imported",
                       "\"32.01.2024\" Line 5: " + Text(LoadLangString(3024)), "\"\" Line 3: " + noAmount,
                       "\"1234567890123456789012345.00\" Line 6: " + Text(LoadLangString(3022)),
                       "\"\" Line 7: " + noAmount}));
        list.CloseAllWithoutQuestion();
    }
}

// The checks of the cells name the line of the text each value came from: a
// quoted field over two lines counts both; a row turned for its negative
// amount says so at its line and keeps the amount.
TEST_F(TransactionsImporterTest, TheCellChecksNameTheLineOfTheText) {
    logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    sheets.ScriptImportTransactions(Answer{});
    TransactionsImporter importer(*logic,
                                  WriteFile("moves.txt",
                                            "Date\tDescription\tAccountDebit\tAccountCredit\tAmount\n"
                                            "20240110\t\"Rent\nJanuary\"\t1000\t1020\t100.00\n"
                                            "20241310\tBad date\t1000\t1020\t5.00\n"
                                            "20240111\tReversed\t1000\t1020\t-8.00\n"
                                            "20240112\tBig\t1000\t1020\t123456789012345678901234567890\n"),
                                  false);
    ASSERT_TRUE(importer.ImportTextWithHeaders(true));
    std::vector<std::string> named;
    for (int i = messages.GetCount() - 1; i >= 0; --i) {
        const MessageRecord* message = messages.GetMessage(i);
        if (message->row == MessageRecord::kRowNone)
            named.push_back("\"" + Text(message->subject) + "\" " + Text(message->text));
    }
    EXPECT_EQ(named, std::vector<std::string>(
                         {"\"20241310\" Line 4: " + Text(LoadLangString(3024)),
                          "\"-8.00\" Line 5: " + Text(LoadLangString(9535)),
                          "\"123456789012345678901234567890\" Line 6: " + Text(LoadLangString(3022))}));
    // The row without its date is left out by the dates of the rows.
    EXPECT_EQ(Rows({kDescription, kDebit, kCredit, kAmount}),
              std::vector<std::string>(
                  {"RentJanuary|1000|1020|100.00|", "Reversed|1020|1000|8.00|", "Big|1000|1020||"}));
}

TEST_F(TransactionsImporterTest, Mt940NamesEachStatementLineLeftOutAndHowMany) {
    logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    const std::string good = ":20:X\n:61:240102C10,00NTRF\n:86:KEPT\n";
    const struct {
        const char* name;
        std::string text;
        bool imported;
        std::vector<std::string> messages; // oldest first
        std::vector<std::string> rows;
    } cases[] = {
        {"impossible dates and a cut amount",
         good + ":61:240230C1,00NTRF\n:86:NOT MINE\n:61:241301D1,00NTRF\n:61:240000C1,00NTRF\n"
                ":61:AB0101C1,00NTRF\n:61:2401020102C12",
         true,
         {"\":61:240230C1,00NTRF\" Line 4: statement line not imported: its date is impossible",
          "\":61:241301D1,00NTRF\" Line 6: statement line not imported: its date is impossible",
          "\":61:240000C1,00NTRF\" Line 7: statement line not imported: its date is impossible",
          "\":61:AB0101C1,00NTRF\" Line 8: statement line not imported: its date is impossible",
          "\":61:2401020102C12\" Line 9: statement line not imported: its amount is cut short or no number",
          "5 of 6 statement lines were not imported"},
         {"20240102|Kept|10.00|"}},
        {"nothing importable",
         ":20:X\n:61:240230C1,00NTRF\n:61:2401020102C12\n",
         false,
         {"\":61:240230C1,00NTRF\" Line 2: statement line not imported: its date is impossible",
          "\":61:2401020102C12\" Line 3: statement line not imported: its amount is cut short or no number",
          "2 of 2 statement lines were not imported"},
         {}},
        {"all good", good, true, {}, {"20240102|Kept|10.00|"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Clear(true);
        sheets.importTransactionsShown.clear();
        const RigaList before(logic->GetTransactions()->GetRows());
        const int steps = UndoSteps();
        const CStringW path = WriteFile("statement.sta", c.text);
        Answer answer;
        answer.account = CStringW(u"1020");
        sheets.ScriptImportTransactions(answer);
        TransactionsImporter importer(*logic, path, false);
        EXPECT_EQ(importer.ImportMt940(), c.imported);
        std::vector<std::string> lines;
        for (int i = messages.GetCount() - 1; i >= 0; --i) {
            const MessageRecord* message = messages.GetMessage(i);
            // The completion's own warnings about the accounts are not the reader's.
            if (message->helpId < TransactionsImporter::kLineDateText ||
                message->helpId > TransactionsImporter::kLinesLeftOutText)
                continue;
            // The count names the file.
            if (message->helpId == TransactionsImporter::kLinesLeftOutText) {
                EXPECT_EQ(message->subject, path);
                lines.push_back(Text(message->text));
            } else {
                lines.push_back("\"" + Text(message->subject) + "\" " + Text(message->text));
            }
        }
        EXPECT_EQ(lines, c.messages);
        EXPECT_EQ(Rows({kDate, kDescription, kAmount}), c.rows);
        EXPECT_EQ(UndoSteps(), steps + (c.imported ? 1 : 0));
        EXPECT_EQ(sheets.importTransactionsShown.size(), c.imported ? 1u : 0u);
        logic->GetTransactions()->ReplaceAllRows(before);
    }
}

} // namespace
