// A negative amount reaches a double-entry row by many roads: typed cell by
// cell, pasted as clipboard rows, pasted from a block copied in the program,
// replaced, imported. Each road must store what the command import stores
// from the same row (turned once: accounts exchanged, the VAT code with the
// other sign) and move every balance, the VAT account's included, by the
// same amount; one undo step takes the change back. Amounts written with
// different signs are refused at their row.
#include "tests/support/ScopedLocale.h"
#include "WindowCommandFixture.h"

#include "app/frame/DlgModificaTestoCella.h"
#include "app/frame/QtDataWindow.h"
#include "document/DefStrutDatiExport.h"
#include "document/ODTabDati.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/TextImport.h"
#include "grid/ODTView.h"
#include "platform/qt/QtGridHost.h"
#include "services/SearchParams.h"
#include "services/SorgenteCopy.h"

#include "TypeText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

constexpr int kDate = 1010, kDoc = 1011, kDescription = 1012, kDebit = 1350, kCredit = 1351, kAmount = 1352,
              kVatCode = 1111, kVatAmount = 1115, kVatAccount = 1114, kAmountCurrency = 1371,
              kCurrency = 1370, kRate = 1372;
constexpr int kAccountsId = 100, kTransactionsId = 103, kExchangeRatesId = 105;
constexpr int kRateRate = 1014;
constexpr int kAccount = 1011, kBalance = 1025;
constexpr int kExchanged = 9535, kWithoutAccounts = 9536, kDifferentSigns = 9537, kCodeOfTurnedRow = 9538;
constexpr int kRateMissing = 9501, kNoAmountInCurrency = 9720;

std::string Text(const CStringW& text) {
    return TextToUtf8(text);
}

std::string CellOf(const ODTabDati* table, int row, int column) {
    CStringW text;
    table->GetCellText(row, column, text);
    return Text(text);
}

int IndexOfColumn(ODTView& view, int number) {
    for (int i = 0; i < view.ColumnCount(); ++i)
        if (view.ColumnAtIndex(i)->Number == number) return i;
    return -1;
}

// Dates typed and pasted day first; amounts with a comma between thousands.
LocaleValues Marks() {
    LocaleValues values;
    values.shortDatePattern = u"dd.mm.yyyy";
    values.thousandsSeparator = u",";
    values.decimalSeparator = u".";
    return values;
}

class NegativeAmountRoadsTest : public WindowCommandFixture {
protected:
    using Balances = std::map<std::string, std::string>;
    // The cells a road must leave as the command import leaves them.
    static constexpr int kCompared[] = {kDebit,      kCredit,         kAmount,   kVatCode, kVatAmount,
                                        kVatAccount, kAmountCurrency, kCurrency, kRate};

    QtDataWindow* StartWith(const char* sample) {
        StartOnSample(sample);
        window_ = Client().GetActiveDataWindow();
        if (!window_) return nullptr;
        view_ = window_->OpenDataUnitAt(kTransactionsId, -1, 0, 0);
        table_ = view_ ? view_->GetTable() : nullptr;
        window_->GetGridHost().setFocus();
        return view_ && table_ ? window_ : nullptr;
    }

    // Every account's balance by its code.
    Balances BalancesNow() const {
        const ODTabDati* accounts = window_->GetDocument()->GetTable(kAccountsId);
        Balances out;
        for (int i = 0; i < accounts->GetRowCount(); ++i)
            if (const std::string code = CellOf(accounts, i, kAccount); !code.empty())
                out[code] = CellOf(accounts, i, kBalance);
        return out;
    }
    // What a change did to the balances: by how many cents each account's moved.
    static std::map<std::string, long long> Moved(const Balances& before, const Balances& after) {
        const auto cents = [](const std::string& text) {
            return std::llround(std::strtod(text.c_str(), nullptr) * 100);
        };
        std::map<std::string, long long> out;
        for (const auto& [code, balance] : after)
            if (const long long by = cents(balance) - cents(before.at(code)); by != 0) out[code] = by;
        return out;
    }
    std::vector<std::string> Compared(int row) const {
        std::vector<std::string> out;
        for (int column : kCompared)
            out.push_back(CellOf(table_, row, column));
        return out;
    }

    // The rows imported at the table's end as the command import reads
    // them (format 1) or as the rows import of the user's marks (format 3).
    void Import(const std::string& text, int format = 1) {
        DefStrutDatiExport definition;
        definition.format = format;
        definition.importFromClipboard = true;
        const CStringW clipboard(Utf8ToText(text));
        ImportRowsIntoTable(*table_, definition, -1, true, &clipboard);
        window_->GetDocument()->UpdateAfterChange(true);
        QApplication::processEvents();
    }
    // A new empty row at the end, its index.
    int AppendRow() {
        table_->AppendEmptyRow();
        QApplication::processEvents();
        return table_->GetRowCount() - 1;
    }
    void Type(int row, int column, const std::string& text) {
        QtGridHost& host = window_->GetGridHost();
        view_->GoToCell(row, IndexOfColumn(*view_, column));
        TypeText(&host, QString::fromStdString(text));
        QTest::keyClick(&host, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Typed in this order, the cursor staying in the row.
    void TypeRow(int row, const std::vector<std::pair<int, std::string>>& cells) {
        for (const auto& [column, text] : cells)
            Type(row, column, text);
    }
    // Writes cells as stored values, each a change of its own.
    void Fill(int row, const std::vector<std::pair<int, std::string>>& cells) {
        for (const auto& [column, text] : cells) {
            CStringW value(Utf8ToText(text));
            ASSERT_TRUE(table_->SetCellText(row, column, value)) << column;
        }
        QApplication::processEvents();
    }
    // The clipboard's text pasted at the row, a line for each row from it on:
    // its fields go to the view's columns from the first given one on;
    // columns not given keep their cell.
    void PasteLines(int row, const std::vector<std::map<int, std::string>>& lines) {
        int first = view_->ColumnCount(), last = -1;
        for (const auto& cells : lines)
            for (const auto& [column, text] : cells) {
                first = std::min(first, IndexOfColumn(*view_, column));
                last = std::max(last, IndexOfColumn(*view_, column));
            }
        std::string clipboard;
        for (size_t n = 0; n < lines.size(); ++n) {
            if (n > 0) clipboard += "\n";
            for (int i = first; i <= last; ++i) {
                const int number = view_->ColumnAtIndex(i)->Number;
                clipboard +=
                    (i > first ? "\t" : "") +
                    (lines[n].count(number) ? lines[n].at(number) : CellOf(table_, row + int(n), number));
            }
        }
        SetCopySource(nullptr);
        QGuiApplication::clipboard()->setText(QString::fromStdString(clipboard));
        view_->GoToCell(row, first);
        Key(Qt::Key_V, Qt::ControlModifier);
    }
    void PasteCells(int row, const std::map<int, std::string>& cells) { PasteLines(row, {cells}); }
    void GoTo(int row, int column) {
        view_->GoToCell(row, IndexOfColumn(*view_, column));
        QApplication::processEvents();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&window_->GetGridHost(), key, modifiers);
        QApplication::processEvents();
    }
    void SelectCells(int row, int firstColumn, int lastColumn, int rows = 1) {
        view_->GetSelection().Set(Posizione(row, IndexOfColumn(*view_, firstColumn)), false, false);
        view_->GetSelection().SetEnd(Posizione(row + rows - 1, IndexOfColumn(*view_, lastColumn)));
        QApplication::processEvents();
    }
    // Replace in the selected cells of the rows, all at once.
    void ReplaceAll(int row, int firstColumn, int lastColumn, const std::u16string& search,
                    const std::u16string& with, int rows = 1) {
        SelectCells(row, firstColumn, lastColumn, rows);
        prompts_.ScriptSearch([search, with](SearchParams& params) {
            params.searchText = CStringW(search.c_str());
            params.replaceText = CStringW(with.c_str());
            params.selectedArea = true;
            return 3;
        });
        ASSERT_TRUE(view_->GetCommandTable().Execute(2192));
        QApplication::processEvents();
    }

    // A road to the row: what prepares it, then the change that writes the
    // negative amount, undone in one step (typed cells are changes of their own).
    struct Road {
        const char* name;
        std::function<void(int row)> prepare;
        std::function<void(int row)> change;
        bool undone;
    };
    // The road on a new row at the end stores the expected cells and moves the
    // balances as the command import did, turning the row once.
    void CheckRoad(const Road& road, const std::vector<std::string>& expected,
                   const std::map<std::string, long long>& moved) {
        SCOPED_TRACE(road.name);
        const int row = AppendRow();
        const Balances before = BalancesNow();
        road.prepare(row);
        const Balances prepared = BalancesNow();
        const int exchanged = CountMessages(kExchanged);
        road.change(row);
        EXPECT_EQ(Compared(table_->GetRowCount() - 1), expected);
        EXPECT_EQ(Moved(before, BalancesNow()), moved);
        EXPECT_EQ(CountMessages(kExchanged), exchanged + 1) << "turned once";
        if (!road.undone) return;
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(BalancesNow(), prepared) << "one undo step";
    }

    // Typed into the cell and taken by F6 instead of Return; the editor is
    // left when F6 refused the text.
    void TypeWithF6(int row, int column, const std::string& text) {
        QtGridHost& host = window_->GetGridHost();
        view_->GoToCell(row, IndexOfColumn(*view_, column));
        TypeText(&host, QString::fromStdString(text));
        ASSERT_TRUE(Frame().RunCommand(ODTView::kCmdExecute));
        QApplication::processEvents();
        Key(Qt::Key_Escape);
    }
    void ShiftF2(int row, int column, const std::string& text) {
        view_->GoToCell(row, IndexOfColumn(*view_, column));
        prompts_.ScriptCellText(CStringW(Utf8ToText(text)));
        ASSERT_TRUE(Frame().RunCommand(ODTView::kCmdShiftF2));
        QApplication::processEvents();
    }
    // The newest message of the text at the row, quoting subject; -1 when none.
    static bool HasMessageAt(int row, const std::string& subject) {
        const MsgMgr* messages = GetMsgMgr();
        for (int i = 0; messages && i < messages->GetCount(); ++i)
            if (const MessageRecord* message = messages->GetMessage(i);
                message->row == row && Text(message->subject) == subject)
                return true;
        return false;
    }

    // A dollar row 1100/2000 below a row described "Above", its description
    // "Refund" typed: the cursor is in it. Its index.
    int RefundRowBeingTyped() {
        Fill(AppendRow(), {{kDescription, "Above"}});
        const int row = AppendRow();
        Fill(row, {{kDate, "20240110"}, {kDebit, "1100"}, {kCredit, "2000"}, {kCurrency, "USD"}});
        Type(row, kDescription, "Refund");
        return row;
    }

    QtDataWindow* window_ = nullptr;
    ODTView* view_ = nullptr;
    ODTabDati* table_ = nullptr;
};

// The program's own marks: a point before the decimals, an apostrophe between thousands.
LocaleValues ProgramMarks() {
    LocaleValues values;
    values.shortDatePattern = u"dd.mm.yyyy";
    values.thousandsSeparator = u"'";
    values.decimalSeparator = u".";
    return values;
}

// Every road, in the sample company, against the command import of the same
// row: the sale of 1081.00 with VAT code V81 reversed.
TEST_F(NegativeAmountRoadsTest, EveryRoadBooksWhatTheCommandImportBooks) {
    ScopedLocale marks(Marks());
    ASSERT_NE(StartWith("company.qv2"), nullptr);
    const std::string header = "Date\tDoc\tDescription\tAccountDebit\tAccountCredit\tAmount\tVatCode\n";

    // The reference, and its positive twin, which takes every balance back.
    const Balances original = BalancesNow();
    Import(header + "20240110\tR\tSale reversed\t1100\t3000\t-1081.00\tV81\n");
    const int reference = table_->GetRowCount() - 1;
    const std::vector<std::string> expected = Compared(reference);
    ASSERT_EQ(expected[0] + "/" + expected[1] + " " + expected[2] + " " + expected[3],
              "3000/1100 1081.00 -V81");
    const auto moved = Moved(original, BalancesNow());
    ASSERT_TRUE(moved.count("2200")) << "the VAT account moves too";
    Import(header + "20240110\tT\tSale\t1100\t3000\t1081.00\tV81\n");
    EXPECT_EQ(BalancesNow(), original) << "a row and its negative twin leave every balance as before";

    const auto none = [](int) {};
    const Road roads[] = {
        {"typed left to right, the code after the amount", none,
         [&](int row) {
             TypeRow(row, {{kDate, "10.01.2024"},
                           {kDescription, "Sale reversed"},
                           {kDebit, "1100"},
                           {kCredit, "3000"},
                           {kAmount, "-1081"},
                           {kVatCode, "V81"}});
         },
         false},
        {"typed with the code before the amount", none,
         [&](int row) {
             TypeRow(row, {{kDate, "10.01.2024"},
                           {kDebit, "1100"},
                           {kCredit, "3000"},
                           {kVatCode, "V81"},
                           {kAmount, "-1081"}});
         },
         false},
        {"clipboard row", none,
         [&](int row) {
             PasteCells(row, {{kDate, "10.01.2024"},
                              {kDoc, "P"},
                              {kDescription, "Sale reversed"},
                              {kDebit, "1100"},
                              {kCredit, "3000"},
                              {kAmount, "-1,081.00"},
                              {kVatCode, "V81"}});
         },
         true},
        {"a block copied in the program",
         [&](int row) {
             Fill(row, {{kDate, "20240110"}, {kDebit, "1100"}, {kCredit, "3000"}, {kVatCode, "V81"}});
         },
         [&](int row) {
             // The negative amount comes from a scratch row's text cell.
             const int scratch = AppendRow();
             Fill(scratch, {{kDescription, "-1081.00"}});
             SelectCells(scratch, kDescription, kDescription);
             Key(Qt::Key_C, Qt::ControlModifier);
             SelectCells(row, kAmount, kAmount);
             Key(Qt::Key_V, Qt::ControlModifier);
             SetCopySource(nullptr);
             table_->RemoveRowAt(scratch);
         },
         true},
        {"replace all over the amount",
         [&](int row) {
             Fill(row, {{kDate, "20240110"},
                        {kDebit, "1100"},
                        {kCredit, "3000"},
                        {kAmount, "1081.00"},
                        {kVatCode, "V81"}});
         },
         [&](int row) { ReplaceAll(row, kAmount, kAmount, u"1081", u"-1081"); }, true},
        {"rows import with the user's marks", [&](int) { table_->RemoveRowAt(table_->GetRowCount() - 1); },
         [&](int) {
             Import("Date;Doc;Description;AccountDebit;AccountCredit;Amount;VatCode\n"
                    "10.01.2024;I;Sale reversed;1100;3000;\"-1,081.00\";V81\n",
                    3);
         },
         true},
    };
    for (const Road& road : roads)
        CheckRoad(road, expected, moved);

    // Typed into the turned row before the cursor leaves it, a code takes the
    // turn's sign and the message says so; typed after, it is taken as typed.
    const int row = AppendRow();
    const int signedCodes = CountMessages(kCodeOfTurnedRow);
    TypeRow(
        row,
        {{kDate, "10.01.2024"}, {kDebit, "1100"}, {kCredit, "3000"}, {kAmount, "-1081"}, {kVatCode, "V81"}});
    EXPECT_EQ(CellOf(table_, row, kVatCode), "-V81");
    EXPECT_EQ(CountMessages(kCodeOfTurnedRow), signedCodes + 1);
    view_->GoToCell(row - 1, IndexOfColumn(*view_, kVatCode));
    Type(row, kVatCode, "V81");
    EXPECT_EQ(CellOf(table_, row, kVatCode), "V81");
    EXPECT_EQ(CountMessages(kCodeOfTurnedRow), signedCodes + 1);
    table_->SetModified(false);
    GetDocumentList()->CloseAll();
}

// In foreign currencies both amounts of a row may be written negative in
// one change: the row is turned once. Written with different signs, the row
// is refused by the paste and by the import alike, and nothing is turned.
TEST_F(NegativeAmountRoadsTest, TwoAmountsAreTurnedOnceAndDifferentSignsAreRefused) {
    ScopedLocale marks(Marks());
    ASSERT_NE(StartWith("currency.qv2"), nullptr);
    const std::vector<int> order = {kDebit, kCredit, kAmountCurrency, kCurrency, kRate, kAmount};
    for (int column : order)
        ASSERT_GE(IndexOfColumn(*view_, column), 0) << column;
    const std::string header = "Date\tDescription\tAccountDebit\tAccountCredit\tAmountCurrency\t"
                               "ExchangeCurrency\tExchangeRate\tAmount\n";
    const Balances original = BalancesNow();
    Import(header + "20240110\tBoth negative\t1100\t2000\t-150.00\tUSD\t0.8\t-120.00\n");
    const int reference = table_->GetRowCount() - 1;
    const std::vector<std::string> expected = Compared(reference);
    ASSERT_EQ(expected[0] + "/" + expected[1] + " " + expected[6], "2000/1100 150.00");
    const auto moved = Moved(original, BalancesNow());

    const Road roads[] = {
        {"pasted row", [](int) {},
         [&](int row) {
             PasteCells(row, {{kDate, "10.01.2024"},
                              {kDebit, "1100"},
                              {kCredit, "2000"},
                              {kAmountCurrency, "-150.00"},
                              {kCurrency, "USD"},
                              {kRate, "0.8"},
                              {kAmount, "-120.00"}});
         },
         true},
        {"replace over both amounts",
         [&](int row) {
             Fill(row, {{kDate, "20240110"},
                        {kDebit, "1100"},
                        {kCredit, "2000"},
                        {kCurrency, "USD"},
                        {kAmountCurrency, "150.00"},
                        {kRate, "0.8"},
                        {kAmount, "120.00"}});
         },
         [&](int row) {
             const int first =
                 std::min(IndexOfColumn(*view_, kAmountCurrency), IndexOfColumn(*view_, kAmount));
             const int last =
                 std::max(IndexOfColumn(*view_, kAmountCurrency), IndexOfColumn(*view_, kAmount));
             ReplaceAll(row, view_->ColumnAtIndex(first)->Number, view_->ColumnAtIndex(last)->Number, u"1",
                        u"-1");
         },
         true},
    };
    for (const Road& road : roads)
        CheckRoad(road, expected, moved);

    // Different signs: the import keeps the row without its amounts, the
    // paste takes the other cells and leaves the amounts as they were.
    const int refusedBefore = CountMessages(kDifferentSigns);
    Import(header + "20240111\tMixed\t1100\t2000\t-150.00\tUSD\t0.8\t120.00\n");
    const int imported = table_->GetRowCount() - 1;
    EXPECT_EQ(CellOf(table_, imported, kDebit) + "/" + CellOf(table_, imported, kCredit), "1100/2000");
    EXPECT_EQ(CellOf(table_, imported, kAmountCurrency) + CellOf(table_, imported, kAmount), "");
    const int row = AppendRow();
    const Balances before = BalancesNow();
    PasteCells(row, {{kDebit, "1100"},
                     {kCredit, "2000"},
                     {kAmountCurrency, "150.00"},
                     {kCurrency, "USD"},
                     {kRate, "0.8"},
                     {kAmount, "-120.00"}});
    EXPECT_EQ(CellOf(table_, row, kDebit) + "/" + CellOf(table_, row, kCredit), "1100/2000");
    EXPECT_EQ(CellOf(table_, row, kAmountCurrency) + CellOf(table_, row, kAmount), "");
    EXPECT_EQ(BalancesNow(), before);
    EXPECT_EQ(CountMessages(kDifferentSigns), refusedBefore + 2);
    for (int i = 0; i < GetMsgMgr()->GetCount(); ++i) {
        const MessageRecord* message = GetMsgMgr()->GetMessage(i);
        if (message->helpId == kDifferentSigns) {
            EXPECT_TRUE(message->row == imported || message->row == row) << message->row;
        }
    }

    table_->SetModified(false);
    GetDocumentList()->CloseAll();
}

// One amount text, written into a currency row by every road, is read the
// same way on each: a minus turns the row once, a doubled or mixed sign is no
// amount (refused in the words it was written in, the row left as it was),
// and the user's marks read as the program shows them, a thousands mark only
// between groups of three digits; with a decimal comma too.
TEST_F(NegativeAmountRoadsTest, EveryRoadReadsAnAmountTextTheSameWay) {
    ASSERT_NE(StartWith("currency.qv2"), nullptr);
    const LocaleValues program = ProgramMarks();
    LocaleValues comma = ProgramMarks();
    comma.decimalSeparator = u",";
    comma.thousandsSeparator = u".";
    struct Case {
        const LocaleValues& marks;
        const char* text;
        const char* stored; // the amount kept, nullptr: refused
        bool turned;
        // The imports read a plain number first, where that differs.
        const char* imported = nullptr;
    };
    // clang-format off
    const Case cases[] = {
        {program, "-100", "100.00", true},
        {program, "--5", nullptr, false},
        {program, "-+5", nullptr, false},
        {program, "1'250.00", "1250.00", false},
        {program, "-1'081.00", "1081.00", true},
        {program, "12'345'678.90", "12345678.90", false},
        {program, "1'25.00", nullptr, false},
        {program, "12'3456", nullptr, false},
        {comma, "1.250", "1250.00", false, "1.25"},
        {comma, "1.250,50", "1250.50", false},
        {comma, "-1.081,00", "1081.00", true},
        {comma, "1.25,00", nullptr, false},
    };
    // clang-format on
    using Write = std::function<void(int row, int column, const std::string& text)>;
    struct Way {
        const char* name;
        Write write;
        // The cell holds this before the change (Replace needs a text to replace).
        const char* cell = nullptr;
        // The road brings its own row (an import): nothing is there before.
        bool ownRow = false;
    };
    const Way ways[] = {
        {"typed, Return", [&](int row, int column, const std::string& text) { Type(row, column, text); }},
        {"typed, F6", [&](int row, int column, const std::string& text) { TypeWithF6(row, column, text); }},
        {"Shift+F2", [&](int row, int column, const std::string& text) { ShiftF2(row, column, text); }},
        {"clipboard",
         [&](int row, int column, const std::string& text) {
             PasteCells(row, {{column, text}});
         }},
        {"replace all",
         [&](int row, int column, const std::string& text) {
             ReplaceAll(row, column, column, u"777.00", std::u16string(Utf8ToText(text).Units()));
         },
         "777.00"},
        {"rows import, command import",
         [&](int row, int column, const std::string& text) {
             table_->RemoveRowAt(row);
             Import(std::string("Date\tAccountDebit\tAccountCredit\tExchangeCurrency\t") +
                    (column == kAmount ? "Amount" : "AmountCurrency") + "\n20240110\t1100\t2000\tUSD\t" +
                    text + "\n");
         },
         nullptr, true},
    };
    for (const int column : {kAmountCurrency, kAmount}) {
        // In currency the row's basic amount comes from the rate either way;
        // in basic currency F6 also writes the rate, so only the accounts
        // and the amount are compared there.
        const std::vector<int> compared = column == kAmountCurrency
                                              ? std::vector<int>{kDebit, kCredit, kAmountCurrency, kAmount}
                                              : std::vector<int>{kDebit, kCredit, kAmount};
        for (const Case& c : cases) {
            const ScopedLocale marks(c.marks);
            std::vector<std::string> reference;
            for (const Way& way : ways) {
                SCOPED_TRACE(std::string(way.name) + " " + c.text + " in " + std::to_string(column));
                const char* stored = way.ownRow && c.imported ? c.imported : c.stored;
                const int row = AppendRow();
                Fill(row, {{kDate, "20240110"}, {kDebit, "1100"}, {kCredit, "2000"}, {kCurrency, "USD"}});
                // F6 in basic currency computes the rate from the amount in currency.
                if (column == kAmount && !way.ownRow) Fill(row, {{kAmountCurrency, "150.00"}});
                if (way.cell) Fill(row, {{column, way.cell}});
                const std::string before = way.ownRow ? "" : CellOf(table_, row, column);
                const int exchanged = CountMessages(kExchanged);
                way.write(row, column, c.text);
                std::vector<std::string> cells;
                for (int number : compared)
                    cells.push_back(CellOf(table_, row, number));
                EXPECT_EQ(CountMessages(kExchanged), exchanged + (c.turned ? 1 : 0));
                if (!stored) {
                    EXPECT_EQ(CellOf(table_, row, column), before) << "refused";
                    EXPECT_EQ(CellOf(table_, row, kDebit) + "/" + CellOf(table_, row, kCredit), "1100/2000");
                    EXPECT_TRUE(HasMessageAt(row, c.text)) << "the refusal quotes the text as written";
                    continue;
                }
                EXPECT_EQ(CellOf(table_, row, column), stored);
                EXPECT_EQ(CellOf(table_, row, kDebit) + "/" + CellOf(table_, row, kCredit),
                          c.turned ? "2000/1100" : "1100/2000");
                // An imported row is completed by the import's own options,
                // not from the rate as a row in the window is.
                if (reference.empty()) {
                    reference = cells;
                } else if (!way.ownRow) {
                    EXPECT_EQ(cells, reference) << "as typed with Return";
                }
            }
        }
    }
    table_->SetModified(false);
    GetDocumentList()->CloseAll();
}

// Shift+F2 opens with the cell's text selected, so that what is typed there
// replaces the amount as a typed cell does, instead of going before it.
TEST_F(NegativeAmountRoadsTest, ShiftF2ReplacesTheAmountWithWhatIsTyped) {
    ScopedLocale marks(ProgramMarks());
    ASSERT_NE(StartWith("company.qv2"), nullptr);
    const int row = AppendRow();
    Fill(row, {{kDate, "20240110"}, {kDebit, "1100"}, {kCredit, "3000"}, {kAmount, "2400.00"}});
    // The program's own box for the text, once (a refusal would open it
    // again); the row's boxes stay scripted.
    int shown = 0;
    ODTView::SetCellTextAsk([this, &shown](ODTView&, CStringW& text) {
        PixelRect place;
        return shown++ == 0 && dialogs_.EditCellText(text, place);
    });
    std::string selected;
    AnswerModal answer([&selected](QWidget& modal) {
        auto* box = qobject_cast<DlgModificaTestoCella*>(&modal);
        if (!box) {
            if (auto* other = qobject_cast<QDialog*>(&modal)) other->reject();
            return;
        }
        selected = box->TextEdit()->textCursor().selectedText().toStdString();
        QTest::keyClicks(box->TextEdit(), "5");
        box->Button(OrvDialogWindow::kIdOk)->click();
    });
    view_->GoToCell(row, IndexOfColumn(*view_, kAmount));
    ASSERT_TRUE(Frame().RunCommand(ODTView::kCmdShiftF2));
    ASSERT_TRUE(answer.answered);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(selected, "2400.00");
    EXPECT_EQ(CellOf(table_, row, kAmount), "5.00");
    table_->SetModified(false);
    GetDocumentList()->CloseAll();
}

// A currency row typed cell by cell is one row in the making while the
// cursor stays in it: a second amount typed negative keeps the row turned
// once, one typed with the other sign is refused as a paste of both would be.
TEST_F(NegativeAmountRoadsTest, AmountsTypedIntoATurnedRowBelongToItsTurn) {
    ScopedLocale marks(ProgramMarks());
    ASSERT_NE(StartWith("currency.qv2"), nullptr);
    struct Case {
        const char* inCurrency;
        const char* inBasic;
        const char* accounts;
        const char* storedInCurrency;
        const char* storedInBasic; // nullptr: the one the rate gave, kept
        int exchanged;
        int refused;
    };
    const Case cases[] = {
        {"-150", "-120", "2000/1100", "150.00", "120.00", 1, 0},
        {"150", "-120", "1100/2000", "150.00", nullptr, 0, 1},
        {"-150", "130", "2000/1100", "150.00", nullptr, 1, 1},
        // The amount the rate gave, entered again: no second direction.
        {"-150", "120", "2000/1100", "150.00", "120.00", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.inCurrency) + " then " + c.inBasic);
        const int row = AppendRow();
        Fill(row, {{kDate, "20240110"}, {kDebit, "1100"}, {kCredit, "2000"}, {kCurrency, "USD"}});
        const int exchanged = CountMessages(kExchanged), refused = CountMessages(kDifferentSigns);
        Type(row, kAmountCurrency, c.inCurrency);
        const std::string completed = CellOf(table_, row, kAmount);
        ASSERT_FALSE(completed.empty()) << "the rate gives the basic amount";
        // Another cell typed between: still the same row in the making.
        Type(row, kDescription, "Refund");
        Type(row, kAmount, c.inBasic);
        EXPECT_EQ(CellOf(table_, row, kDebit) + "/" + CellOf(table_, row, kCredit), c.accounts);
        EXPECT_EQ(CellOf(table_, row, kAmountCurrency), c.storedInCurrency);
        EXPECT_EQ(CellOf(table_, row, kAmount), c.storedInBasic ? c.storedInBasic : completed);
        EXPECT_EQ(CountMessages(kExchanged), exchanged + c.exchanged);
        EXPECT_EQ(CountMessages(kDifferentSigns), refused + c.refused);
    }
    table_->SetModified(false);
    GetDocumentList()->CloseAll();
}

// The VAT code typed after its negative amount is checked with the row's
// turn, never on the row half turned: no warning of a wrong VAT meanwhile,
// also with the description deleted between the two.
TEST_F(NegativeAmountRoadsTest, ACodeTypedIntoATurnedRowRaisesNoWarningOnTheWay) {
    ScopedLocale marks(ProgramMarks());
    ASSERT_NE(StartWith("company.qv2"), nullptr);
    constexpr int kDueVatWarning = 5408;
    struct Case {
        const char* name;
        std::function<void(int row)> between;
    };
    const Case cases[] = {
        {"the code typed next", [](int) {}},
        {"a Delete on the description between",
         [&](int row) {
             GoTo(row, kDescription);
             Key(Qt::Key_Delete);
         }},
        {"a Delete on the description and Ctrl+Z between",
         [&](int row) {
             GoTo(row, kDescription);
             Key(Qt::Key_Delete);
             Key(Qt::Key_Z, Qt::ControlModifier);
             ASSERT_EQ(CellOf(table_, row, kDescription), "Sale reversed");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = AppendRow();
        const int warnings = CountMessages(kDueVatWarning);
        TypeRow(row, {{kDate, "10.01.2024"},
                      {kDescription, "Sale reversed"},
                      {kDebit, "1100"},
                      {kCredit, "3000"},
                      {kAmount, "-1081"}});
        c.between(row);
        Type(row, kVatCode, "V81");
        EXPECT_EQ(CellOf(table_, row, kDebit) + "/" + CellOf(table_, row, kCredit) + " " +
                      CellOf(table_, row, kVatCode),
                  "3000/1100 -V81");
        EXPECT_EQ(CountMessages(kDueVatWarning), warnings) << "no warning for the row half turned";
    }
    table_->SetModified(false);
    GetDocumentList()->CloseAll();
}

// Whatever is done through the window in the row being typed, between its
// two negative amounts, belongs to the row's turn: the second minus keeps the
// row turned once. Leaving the row ends it.
TEST_F(NegativeAmountRoadsTest, EveryChangeInTheTypedRowKeepsItsTurn) {
    ScopedLocale marks(ProgramMarks());
    ASSERT_NE(StartWith("currency.qv2"), nullptr);
    struct Between {
        const char* name;
        std::function<void(int row)> change;
        const char* description; // the description the change leaves
        bool keepsTurn = true;
    };
    const Between roads[] = {
        {"Delete on the description",
         [&](int row) {
             GoTo(row, kDescription);
             Key(Qt::Key_Delete);
         },
         ""},
        {"Backspace emptying the description",
         [&](int row) {
             GoTo(row, kDescription);
             ASSERT_TRUE(Frame().RunCommand(ODTView::kCmdF2));
             for (size_t i = 0; i <= std::string("Refund").size(); ++i)
                 Key(Qt::Key_Backspace);
             Key(Qt::Key_Return);
         },
         ""},
        {"Cut of the description",
         [&](int row) {
             GoTo(row, kDescription);
             Key(Qt::Key_X, Qt::ControlModifier);
         },
         ""},
        {"the description copied onto the document number",
         [&](int row) {
             GoTo(row, kDescription);
             Key(Qt::Key_C, Qt::ControlModifier);
             GoTo(row, kDoc);
             Key(Qt::Key_V, Qt::ControlModifier);
             Key(Qt::Key_Escape);
         },
         "Refund"},
        {"clipboard text pasted onto the description", [&](int row) { PasteCells(row, {{kDescription, "Paid"}}); },
         "Paid"},
        {"Copy from above into the description",
         [&](int row) {
             GoTo(row, kDescription);
             ASSERT_TRUE(Frame().RunCommand(ODTView::kCmdCopyFromAbove));
             QApplication::processEvents();
         },
         "Above"},
        {"Shift+F2 on the description", [&](int row) { ShiftF2(row, kDescription, "Changed"); }, "Changed"},
        {"F6 with a rate typed", [&](int row) { TypeWithF6(row, kRate, "1.5"); }, "Refund"},
        {"F6 in the currency",
         [&](int row) {
             GoTo(row, kCurrency);
             ASSERT_TRUE(Frame().RunCommand(ODTView::kCmdExecute));
             QApplication::processEvents();
         },
         "Refund"},
        // Leaving the row ends its typing: the minus typed on coming back turns it again.
        {"the cursor away and back",
         [&](int row) {
             GoTo(row - 1, kDescription);
             GoTo(row, kDescription);
         },
         "Refund", false},
    };
    for (const Between& road : roads) {
        SCOPED_TRACE(road.name);
        const int row = RefundRowBeingTyped();
        const int exchanged = CountMessages(kExchanged);
        Type(row, kAmountCurrency, "-150");
        ASSERT_EQ(CellOf(table_, row, kDebit) + "/" + CellOf(table_, row, kCredit), "2000/1100");
        road.change(row);
        EXPECT_EQ(CellOf(table_, row, kDescription), road.description) << "the change took place";
        Type(row, kAmount, "-100");
        EXPECT_EQ(CellOf(table_, row, kDebit) + "/" + CellOf(table_, row, kCredit),
                  road.keepsTurn ? "2000/1100" : "1100/2000");
        EXPECT_EQ(CellOf(table_, row, kAmountCurrency), "150.00");
        EXPECT_EQ(CellOf(table_, row, kAmount), "100.00");
        EXPECT_EQ(CountMessages(kExchanged), exchanged + (road.keepsTurn ? 1 : 2));
    }
    table_->SetModified(false);
    GetDocumentList()->CloseAll();
}

// The turn made while a row is typed goes on while the cursor stays in the
// row and the accounts it wrote stand on their sides, whatever else happened
// there meanwhile and by whichever road: a second minus keeps the row turned
// once. Once an account it wrote is emptied, replaced or swapped, or the turn
// is undone, the row is as any other: a minus turns it, a plain amount is
// taken. The memory never passes to another row.
TEST_F(NegativeAmountRoadsTest, TheTurnGoesOnWhileTheRowHoldsTheAccountsItWrote) {
    ScopedLocale marks(ProgramMarks());
    ASSERT_NE(StartWith("currency.qv2"), nullptr);
    const auto typeAccounts = [&](int row) { TypeRow(row, {{kDebit, "1100"}, {kCredit, "2000"}}); };
    const auto clearAccounts = [&](int row) {
        for (int column : {kCredit, kDebit}) {
            GoTo(row, column);
            Key(Qt::Key_Delete);
        }
    };
    const auto clearRow = [&](int row) {
        view_->GetSelection().Set(Posizione(row, 0), false, false);
        view_->GetSelection().SetEnd(Posizione(row, view_->ColumnCount() - 1));
        Key(Qt::Key_Delete);
        ASSERT_EQ(CellOf(table_, row, kDebit) + CellOf(table_, row, kCredit), "");
    };
    const auto undo = [&](int) { Key(Qt::Key_Z, Qt::ControlModifier); };
    const auto deleteAndUndo = [&](int column, const char* kept) {
        return [&, column, kept](int row) {
            GoTo(row, column);
            Key(Qt::Key_Delete);
            undo(row);
            ASSERT_EQ(CellOf(table_, row, column), kept) << "given back";
        };
    };
    struct Case {
        const char* name;
        // Between the turn and the last amount, in the row the turn left.
        std::function<void(int row)> between;
        int column;         // the last amount typed
        const char* text;   // into this column
        const char* stored; // accounts, amount in currency, amount
        int exchanged;      // turns told, the first one included
        // How the row was typed up to its turn (nullptr: -150 in currency).
        std::function<void(int row)> turn = nullptr;
    };
    const Case cases[] = {
        {"accounts emptied and typed again, then a minus",
         [&](int row) {
             clearAccounts(row);
             typeAccounts(row);
         },
         kAmountCurrency, "-150", "2000/1100 150.00", 2},
        {"accounts emptied and typed again, then a plain amount",
         [&](int row) {
             clearAccounts(row);
             typeAccounts(row);
         },
         kAmountCurrency, "150", "1100/2000 150.00", 1},
        {"the whole row cleared and typed again",
         [&](int row) {
             clearRow(row);
             TypeRow(row, {{kDate, "10.01.2024"}, {kDebit, "1100"}, {kCredit, "2000"}, {kCurrency, "USD"}});
         },
         kAmountCurrency, "-150", "2000/1100 150.00", 2},
        {"Delete and Ctrl+Z on the description", deleteAndUndo(kDescription, "Refund"), kAmount, "-100",
         "2000/1100 150.00 100.00", 1},
        {"an account deleted and given back by Ctrl+Z", deleteAndUndo(kDebit, "2000"), kAmount, "-100",
         "2000/1100 150.00 100.00", 1},
        {"the turn itself undone", undo, kAmount, "-100", "2000/1100  100.00", 2},
        {"the accounts swapped back by F6",
         [&](int row) {
             GoTo(row, kDebit);
             ASSERT_TRUE(Frame().RunCommand(ODTView::kCmdExecute));
             QApplication::processEvents();
             ASSERT_EQ(CellOf(table_, row, kDebit), "1100");
         },
         kAmount, "-100", "2000/1100 150.00 100.00", 2},
        {"the debit filled where the turn left it empty", [&](int row) { Type(row, kDebit, "2000"); },
         kAmount, "-100", "2000/1100 150.00 100.00", 1,
         [&](int row) {
             GoTo(row, kCredit);
             Key(Qt::Key_Delete);
             Type(row, kAmountCurrency, "-150");
             ASSERT_EQ(CellOf(table_, row, kDebit) + "/" + CellOf(table_, row, kCredit), "/1100");
         }},
        // The paste turns the typed row and the row below it: the typed row's
        // turn is kept, not the last one the paste made.
        {"a paste of two rows whose lower row turns too", [](int) {}, kAmount, "-100",
         "2000/1100 150.00 100.00", 2,
         [&](int row) {
             Fill(AppendRow(),
                  {{kDate, "20240110"}, {kDebit, "1100"}, {kCredit, "2000"}, {kCurrency, "USD"}});
             PasteLines(row, {{{kAmountCurrency, "-150"}}, {{kAmountCurrency, "-50"}}});
             ASSERT_EQ(CellOf(table_, row + 1, kDebit), "2000") << "the lower row turned";
             GoTo(row, kDescription);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = RefundRowBeingTyped();
        const int exchanged = CountMessages(kExchanged);
        if (c.turn)
            c.turn(row);
        else
            Type(row, kAmountCurrency, "-150");
        ASSERT_EQ(CellOf(table_, row, kCredit), "1100") << "turned";
        c.between(row);
        Type(row, c.column, c.text);
        std::string stored = CellOf(table_, row, kDebit) + "/" + CellOf(table_, row, kCredit) + " " +
                             CellOf(table_, row, kAmountCurrency);
        if (c.column == kAmount) stored += " " + CellOf(table_, row, kAmount);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(CountMessages(kExchanged), exchanged + c.exchanged);
        GoTo(row - 1, kDescription);
    }

    // Shift+F6 on the typed row emptied puts a new row in its place: the
    // turn stays with the row it was made in, the new one is as any other.
    const int row = AppendRow();
    TypeRow(row, {{kDebit, "1100"}, {kCredit, "2000"}, {kCurrency, "USD"}, {kAmountCurrency, "-150"}});
    ASSERT_EQ(CellOf(table_, row, kDebit), "2000");
    clearRow(row);
    GoTo(row, kDescription);
    ASSERT_TRUE(Frame().RunCommand(ODTView::kCmdShiftF6));
    QApplication::processEvents();
    ASSERT_EQ(view_->GetCursor().row, row);
    const int exchanged = CountMessages(kExchanged);
    TypeRow(row, {{kDebit, "1100"}, {kCredit, "2000"}, {kCurrency, "USD"}, {kAmountCurrency, "-150"}});
    EXPECT_EQ(CellOf(table_, row, kDebit) + "/" + CellOf(table_, row, kCredit), "2000/1100");
    EXPECT_EQ(CountMessages(kExchanged), exchanged + 1);
    table_->SetModified(false);
    GetDocumentList()->CloseAll();
}

// In a turned row the amounts it holds, entered again unchanged, are taken
// as they stand; F6 on the amount computes the rate as in any row. A minus
// typed once the user cleared the row's accounts is refused as anywhere.
TEST_F(NegativeAmountRoadsTest, AnAmountEnteredAgainInATurnedRowIsTaken) {
    ScopedLocale marks(ProgramMarks());
    ASSERT_NE(StartWith("currency.qv2"), nullptr);
    struct Case {
        const char* name;
        std::function<void(int row)> enter;
        bool computesRate;
    };
    const Case cases[] = {
        {"F2 and Return on the amount in currency",
         [&](int row) {
             GoTo(row, kAmountCurrency);
             ASSERT_TRUE(Frame().RunCommand(ODTView::kCmdF2));
             Key(Qt::Key_Return);
         },
         false},
        {"Shift+F2 and OK on the amount in currency",
         [&](int row) { ShiftF2(row, kAmountCurrency, CellOf(table_, row, kAmountCurrency)); }, false},
        {"F6 on the amount",
         [&](int row) {
             GoTo(row, kAmount);
             ASSERT_TRUE(Frame().RunCommand(ODTView::kCmdExecute));
             QApplication::processEvents();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = AppendRow();
        Fill(row, {{kDate, "20240110"}, {kDebit, "1100"}, {kCredit, "2000"}, {kCurrency, "USD"}});
        const int exchanged = CountMessages(kExchanged), refused = CountMessages(kDifferentSigns);
        TypeRow(row, {{kAmountCurrency, "-150"}, {kAmount, "-100"}});
        const std::string rate = CellOf(table_, row, kRate);
        c.enter(row);
        EXPECT_EQ(CountMessages(kDifferentSigns), refused) << "nothing refused";
        EXPECT_EQ(CountMessages(kExchanged), exchanged + 1);
        EXPECT_EQ(CellOf(table_, row, kDebit) + "/" + CellOf(table_, row, kCredit) + " " +
                      CellOf(table_, row, kAmountCurrency) + " " + CellOf(table_, row, kAmount),
                  "2000/1100 150.00 100.00");
        if (c.computesRate)
            EXPECT_EQ(std::stod(CellOf(table_, row, kRate)), 1.5) << "150 USD for 100";
        else
            EXPECT_EQ(CellOf(table_, row, kRate), rate);
    }

    const int row = AppendRow();
    Fill(row, {{kDate, "20240110"}, {kDebit, "1100"}, {kCredit, "2000"}, {kCurrency, "USD"}});
    const int withoutAccounts = CountMessages(kWithoutAccounts);
    Type(row, kAmountCurrency, "-150");
    for (int column : {kDebit, kCredit}) {
        GoTo(row, column);
        Key(Qt::Key_Delete);
    }
    Type(row, kAmount, "-100");
    EXPECT_EQ(CountMessages(kWithoutAccounts), withoutAccounts + 1) << "a minus without accounts";
    EXPECT_NE(CellOf(table_, row, kAmount), "100.00");
    table_->SetModified(false);
    GetDocumentList()->CloseAll();
}

// F6 that cannot compute says why and turns nothing; the typed minus turns
// the row, said once, when Return stores it.
TEST_F(NegativeAmountRoadsTest, F6ThatComputesNothingAnnouncesNoTurn) {
    ScopedLocale marks(ProgramMarks());
    ASSERT_NE(StartWith("currency.qv2"), nullptr);
    struct Case {
        const char* name;
        int column;
        int reason;
    };
    const Case cases[] = {
        {"the amount without an amount in currency", kAmount, kNoAmountInCurrency},
        // The dollar's rate taken out of the Exchange rates table first.
        {"the amount in a currency without a rate", kAmountCurrency, kRateMissing},
    };
    ODTabDati* rates = window_->GetDocument()->GetTable(kExchangeRatesId);
    ASSERT_NE(rates, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reason == kRateMissing) {
            CStringW none;
            ASSERT_TRUE(rates->SetCellText(0, kRateRate, none));
        }
        const int row = AppendRow();
        Fill(row, {{kDate, "20240110"}, {kDebit, "1100"}, {kCredit, "2000"}, {kCurrency, "USD"}});
        const int exchanged = CountMessages(kExchanged), reasons = CountMessages(c.reason);
        GoTo(row, c.column);
        TypeText(&window_->GetGridHost(), "-80");
        Frame().RunCommand(ODTView::kCmdExecute);
        QApplication::processEvents();
        EXPECT_EQ(CellOf(table_, row, c.column), "") << "nothing stored";
        EXPECT_EQ(CountMessages(kExchanged), exchanged) << "no turn announced";
        EXPECT_EQ(CountMessages(c.reason), reasons + 1) << "F6 says why";
        EXPECT_EQ(CellOf(table_, row, kDebit) + "/" + CellOf(table_, row, kCredit), "1100/2000");
        Key(Qt::Key_Return);
        EXPECT_EQ(CountMessages(kExchanged), exchanged + 1) << "the turn said once";
        EXPECT_EQ(CellOf(table_, row, kDebit) + "/" + CellOf(table_, row, kCredit) + " " +
                      CellOf(table_, row, c.column),
                  "2000/1100 80.00");
    }
    table_->SetModified(false);
    GetDocumentList()->CloseAll();
}

// A paste or a replace over many rows is never held in a box per turned row:
// the message window lists each at its row, and one box after the change
// says how many there are. A typed cell keeps its own box.
TEST_F(NegativeAmountRoadsTest, AChangeOfManyRowsOpensOneBoxAfterIt) {
    ScopedLocale marks(Marks());
    ASSERT_NE(StartWith("company.qv2"), nullptr);
    constexpr int kChangeSummary = 9716;
    // The rows of the messages listed since `count` were (the newest come
    // first), each saying its row was turned.
    const auto turnedRowsListedSince = [](int count) {
        std::set<int> rows;
        for (int i = 0; i < GetMsgMgr()->GetCount() - count; ++i) {
            const MessageRecord* message = GetMsgMgr()->GetMessage(i);
            EXPECT_EQ(message->helpId, kExchanged) << Text(message->text);
            rows.insert(message->row);
        }
        return rows;
    };
    // The one box expected: the summary naming how many messages it stands for.
    const auto expectOneSummary = [this](const char* count) {
        ASSERT_EQ(Warnings(), std::vector<int>{kChangeSummary});
        EXPECT_NE(Text(prompts_.Asked().back().text).find(std::string("reported ") + count + " messages"),
                  std::string::npos)
            << Text(prompts_.Asked().back().text);
    };
    const auto sides = [this](int row) {
        return CellOf(table_, row, kDebit) + "/" + CellOf(table_, row, kCredit) + " " +
               CellOf(table_, row, kAmount);
    };

    // 30 clipboard rows, every third negative.
    const int first = table_->GetRowCount();
    std::vector<std::map<int, std::string>> lines;
    std::set<int> negative;
    for (int i = 0; i < 30; ++i) {
        AppendRow();
        const std::string amount = std::to_string(100 + i) + ".00";
        if (i % 3 == 0) negative.insert(first + i);
        lines.push_back({{kDate, "10.01.2024"},
                         {kDescription, "Pasted " + std::to_string(i)},
                         {kDebit, "1100"},
                         {kCredit, "3000"},
                         {kAmount, (i % 3 == 0 ? "-" : "") + amount}});
    }
    int listed = GetMsgMgr()->GetCount();
    prompts_.ClearAsked();
    PasteLines(first, lines);
    expectOneSummary("10");
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(sides(first + i),
                  (negative.count(first + i) ? "3000/1100 " : "1100/3000 ") + std::to_string(100 + i) + ".00")
            << "row " << i;
    EXPECT_EQ(turnedRowsListedSince(listed), negative);

    // Replace all over the amounts of 4 rows turns each of them.
    const int replaced = table_->GetRowCount();
    for (int i = 0; i < 4; ++i)
        Fill(AppendRow(), {{kDate, "20240110"}, {kDebit, "1100"}, {kCredit, "3000"}, {kAmount, "250.00"}});
    listed = GetMsgMgr()->GetCount();
    prompts_.ClearAsked();
    ReplaceAll(replaced, kAmount, kAmount, u"250", u"-250", 4);
    expectOneSummary("4");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sides(replaced + i), "3000/1100 250.00") << "row " << i;
    EXPECT_EQ(turnedRowsListedSince(listed),
              (std::set<int>{replaced, replaced + 1, replaced + 2, replaced + 3}));

    // One typed cell: its own message in its own box, as before.
    const int typed = AppendRow();
    TypeRow(typed, {{kDate, "10.01.2024"}, {kDebit, "1100"}, {kCredit, "3000"}});
    prompts_.ClearAsked();
    Type(typed, kAmount, "-75");
    EXPECT_EQ(Warnings(), std::vector<int>{kExchanged});
    EXPECT_EQ(sides(typed), "3000/1100 75.00");

    table_->SetModified(false);
    GetDocumentList()->CloseAll();
}

} // namespace
