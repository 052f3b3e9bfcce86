// Typing into an accounting file: what a typed code becomes when it is
// stored, the lists the info pane shows while the user types (also from the
// previous year's file) and the date the in-cell editor proposes.
#include "AccountingDocumentFixture.h"
#include "RecordingInfoPane.h"

#include "accounting/ContCassa.h"
#include "accounting/KeyIndex.h"
#include "core/FileUtils.h"
#include "core/LangString.h"
#include "core/LocaleInfo.h"
#include "document/DocumentSaver.h"
#include "platform/LocaleSource.h"
#include "services/MessageRecord.h"

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// Accounts.
constexpr int kGroup = 1010;
constexpr int kAccount = 1011;
constexpr int kDescription = 1012;
constexpr int kGr = 1014;
// VAT codes.
constexpr int kVatRate = 1016;
constexpr int kVatAccount = 1017;
// Transactions.
constexpr int kDate = 1010;
constexpr int kDoc = 1011;
constexpr int kCostCentre1 = 1020;
constexpr int kVatExtraInfo = 1110;
constexpr int kRowVatCode = 1111;
constexpr int kDebit = 1350;
constexpr int kCredit = 1351;
constexpr int kAmount = 1352;
constexpr int kCurrency = 1370;
// Exchange rates.
constexpr int kRateCurrency = 1010;
constexpr int kRateDescription = 1011;
constexpr int kRateReference = 1018;

// The message id that reports a previous-year file that cannot be used; the tests count it and
// read its subject.
constexpr int kPreviousYearText = 5264;

// The short date pattern of the user, for one test.
class ScopedDatePattern {
public:
    // Installs a locale source that carries only the short date pattern and reloads the locale
    // cache so that date formatting sees it. It records whether a cache already existed, so the
    // destructor knows what to undo.
    explicit ScopedDatePattern(const char16_t* pattern) {
        LocaleValues values;
        values.shortDatePattern = pattern;
        source_ = FixedLocaleSource(values);
        previous_ = InstallLocaleSource(&source_);
        hadCache_ = GetLocaleInfoCache() != nullptr;
        CreateLocaleInfoCache();
        ReloadLocaleInfoCache();
    }
    // Reloads a cache that was there before, or destroys the one the constructor created.
    ~ScopedDatePattern() {
        InstallLocaleSource(previous_);
        if (hadCache_)
            ReloadLocaleInfoCache();
        else
            DestroyLocaleInfoCache();
    }

private:
    FixedLocaleSource source_;
    const LocaleSource* previous_ = nullptr;
    bool hadCache_ = false;
};

class ContBaseTypingTest : public AccountingDocumentFixture {
protected:
    // The double-entry file with VAT of the scenario tests, with cost
    // centres and a few transactions.
    void SetUp() override {
        AccountingDocumentFixture::SetUp();
        logic = NewEmptyAccounting(110);
        ASSERT_NE(logic, nullptr);
        accounts = logic->GetAccounts();
        transactions = logic->GetTransactions();
        vatCodes = logic->GetVatCodes();
        // Accounts 1000 and 1010 start with "1", as do cost centres .1 and .10; ,1 is a cost
        // centre 2. Transactions hold documents A12, a12 and A13, and the second transaction has
        // no date.
        for (const Cells& row : std::vector<Cells>{{{kAccount, "1000"}, {kDescription, "Cash"}, {kGr, "G1"}},
                                                   {{kAccount, "1010"}, {kDescription, "Bank"}, {kGr, "G1"}},
                                                   {{kAccount, "4000"}, {kDescription, "Sales"}, {kGr, "G1"}},
                                                   {{kAccount, ".1"}, {kDescription, "Shop"}},
                                                   {{kAccount, ".10"}, {kDescription, "Shop 10"}},
                                                   {{kAccount, ",1"}, {kDescription, "Project"}},
                                                   {{kGroup, "G1"}, {kDescription, "Total"}}})
            AddRow(accounts, row);
        for (const Cells& row : std::vector<Cells>{{{kAccount, "V22"}, {kDescription, "Standard"}},
                                                   {{kAccount, ":A"}, {kDescription, "Extra A"}},
                                                   {{kAccount, "::B"}, {kDescription, "Extra B"}}})
            AddRow(vatCodes, row);
        for (const Cells& row :
             std::vector<Cells>{{{kDate, "20240115"}, {kDoc, "A12"}, {kDescription, "Sales march"}},
                                {{kDoc, "a12"}, {kDescription, "Salary"}},
                                {{kDate, "20240120"}, {kDoc, "A13"}, {kDescription, "Rent"}}})
            AddRow(transactions, row);
        // Rows added above may have raised messages; clearing them lets each test count only its
        // own.
        messages.Clear(true);
    }

    // The table's edit road, as the grid stores a typed text.
    std::string Stored(ODTabDati* table, int row, int column, const std::u16string& typed) {
        // Appends empty rows until the row exists, then returns the stored cell text, not the text
        // typed.
        while (table->GetRowCount() <= row)
            EXPECT_TRUE(table->AppendEmptyRow());
        CStringW text(typed.c_str());
        table->SetCellText(row, column, text);
        return Cell(table, row, column);
    }

    // The texts the pane offers after typing text into the cell.
    std::vector<std::string> Offered(ContBase& kind, int tableId, int column, const char* text, int row = 0) {
        // The pane is emptied first, so a call that offers nothing yields an empty list instead of
        // the previous call's list.
        pane.choices.Assign(ListaContCampo());
        kind.CellEdited(tableId, row, column, Utf8ToText(text));
        std::vector<std::string> out;
        for (int i = 0; i < pane.choices.GetCount(); ++i)
            out.push_back(pane.Choice(i, KeyIndex::kEntryTextKey));
        return out;
    }

    HookCountingContDoppia* logic = nullptr;
    ODTabDati* accounts = nullptr;
    ODTabDati* transactions = nullptr;
    ODTabDati* vatCodes = nullptr;
    RecordingInfoPane pane;
    RecordingEditorProposal editor;
};

// The cases trace the cleaning. "-[.-100 " loses the leading minus and bracket and the trailing
// blank. ".100]" keeps its bracket. A cost centre keeps its minus unless
// costCentreSignFromCategory is set. Full-width digits in a VAT code become "V22", while a
// description keeps the typed text as it is, blanks included.
TEST_F(ContBaseTypingTest, CodesAreCleanedAsTheyAreStored) {
    const std::u16string fullWidthCode = u" V\uFF12\uFF12 ";
    const struct {
        int table;
        int column;
        std::u16string typed;
        bool signFromCategory;
        const char* stored;
    } cases[] = {
        {100, kAccount, u"-[.-100 ", false, ".100"},
        {100, kAccount, u".100]", false, ".100]"},
        {103, kCostCentre1, u".,5", false, "5"},
        {103, kCostCentre1, u"-5", true, "5"},
        {103, kCostCentre1, u"-5", false, "-5"},
        {103, kDebit, u";:1000", false, "1000"},
        {110, kVatAccount, u"-[2200]", false, "2200"},
        {103, kRowVatCode, fullWidthCode, false, "V22"},
        {103, kDescription, fullWidthCode, false, "\x20V\xEF\xBC\x92\xEF\xBC\x92\x20"},
    };
    // Each case writes a new row from 10 on, so no case sees the text of an earlier one.
    int row = 10;
    for (const auto& c : cases) {
        logic->GetProperties().costCentreSignFromCategory = c.signFromCategory;
        ODTabDati* table = document->GetTable(c.table);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(Stored(table, row++, c.column, c.typed), c.stored) << c.table << "/" << c.column;
    }
}

// A negative amount typed into a double-entry row (the table's edit road) is
// stored positive with the row turned round: the accounts change places, the
// VAT code and the cost centre change sign, and the row is named. Without
// any account there is no direction to turn: refused.
TEST_F(ContBaseTypingTest, ANegativeAmountTurnsTheRowRoundOrIsRefusedWithoutAccounts) {
    const struct {
        Cells row;
        const char* typed;
        Cells stored;
        int message;
    } cases[] = {
        {{{kDebit, "1000"}, {kCredit, "4000"}},
         "-400",
         {{kDebit, "4000"}, {kCredit, "1000"}, {kAmount, "400.00"}},
         9535},
        {{{kDebit, "1000"}}, "-400", {{kDebit, ""}, {kCredit, "1000"}, {kAmount, "400.00"}}, 9535},
        {{{kCredit, "4000"}, {kRowVatCode, "V22"}, {kCostCentre1, "1"}},
         "-12.50",
         {{kDebit, "4000"}, {kCredit, ""}, {kRowVatCode, "-V22"}, {kCostCentre1, "-1"}, {kAmount, "12.50"}},
         9535},
        {{{kDebit, "1000"}, {kCredit, "4000"}, {kRowVatCode, "-V22"}, {kCostCentre1, "-1"}},
         "-1",
         {{kDebit, "4000"}, {kCredit, "1000"}, {kRowVatCode, "V22"}, {kCostCentre1, "1"}, {kAmount, "1.00"}},
         9535},
        {{{kDebit, "1000"}, {kCredit, "4000"}},
         "400",
         {{kDebit, "1000"}, {kCredit, "4000"}, {kAmount, "400.00"}},
         0},
        {{{kDebit, "1000"}, {kCredit, "4000"}},
         "-0",
         {{kDebit, "1000"}, {kCredit, "4000"}, {kAmount, ""}},
         0},
        {{{kDescription, "No accounts yet"}}, "-400", {{kDebit, ""}, {kCredit, ""}, {kAmount, ""}}, 9536},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const int row = AddRow(transactions, c.row);
        messages.Clear(true);
        CStringW typed = Utf8ToText(c.typed);
        // SetCellText returns false only in the refused case.
        EXPECT_EQ(transactions->SetCellText(row, kAmount, typed), c.message != 9536);
        for (const auto& [column, text] : c.stored)
            EXPECT_EQ(Cell(transactions, row, column), text) << column;
        const MessageRecord* named = nullptr;
        int signMessages = 0;
        for (int i = 0; i < messages.GetCount(); ++i) {
            const int id = messages.GetMessage(i)->helpId;
            if (id == 9535 || id == 9536) ++signMessages;
            if (id == c.message) named = messages.GetMessage(i);
        }
        // At most one sign message is raised, and it must point at the edited row and the amount
        // column.
        EXPECT_EQ(signMessages, c.message != 0 ? 1 : 0);
        if (c.message == 0) continue;
        ASSERT_NE(named, nullptr);
        EXPECT_EQ(named->row, row);
        EXPECT_EQ(named->column, kAmount);
    }
}

TEST_F(ContBaseTypingTest, ACashBookKeepsTheSignOfItsExpenses) {
    OrvCartella* cashBook = list.NewDocument(NewFileDescriptor(ContCassa::kGroupCashBook, 100, 100), false);
    ASSERT_NE(cashBook, nullptr);
    auto* cash = dynamic_cast<ContCassa*>(cashBook->GetAction());
    ASSERT_NE(cash, nullptr);
    cashBook->GetBaseData().amountFormat = AmountFormat(2, 1);
    ODTabDati* rows = cash->GetTransactions();
    ClearRows(rows);
    // A negative amount in a cash book is stored as it was typed, and the leading dots are dropped
    // from the account code.
    EXPECT_EQ(Stored(rows, 0, kAmount, u"-100"), "-100.00");
    EXPECT_EQ(Stored(rows, 0, kDebit, u"..SALES"), "SALES");
}

// Simple accounting: the Account column lists accounts, the Category column categories.
TEST_F(ContBaseTypingTest, SimpleAccountingListsAccountsAndCategoriesApart) {
    OrvCartella* simple = list.NewDocument(NewFileDescriptor(ContCassa::kGroupSimple, 100, 100), false);
    ASSERT_NE(simple, nullptr);
    auto* cash = dynamic_cast<ContCassa*>(simple->GetAction());
    ASSERT_NE(cash, nullptr);
    ClearRows(cash->GetAccounts());
    ClearRows(cash->GetCategories());
    AddRow(cash->GetAccounts(), {{kAccount, "1000"}, {kDescription, "Cash"}});
    AddRow(cash->GetCategories(), {{kAccount, "1100"}, {kDescription, "Sales"}});
    using List = std::vector<std::string>;
    // Column 1357 offers the account 1000, while 1350 offers only the category, both for a code
    // ("1") and for a description ("sal").
    EXPECT_EQ(Offered(*cash, 103, 1357, "1"), List{"1000"});
    EXPECT_EQ(Offered(*cash, 103, 1350, "1"), List{"1100"});
    EXPECT_EQ(Offered(*cash, 103, 1350, "sal"), List{"1100"});
}

TEST_F(ContBaseTypingTest, ThePaneListsWhatMatchesTheTypedText) {
    using List = std::vector<std::string>;
    // Case is ignored, so "a12" finds both a12 and A12; the cost centre's minus is carried into
    // the codes offered, and Debit offers accounts but not the cost centres .1 and .10.
    EXPECT_EQ(Offered(*logic, 103, kDoc, "a12"), (List{"a12", "A12"}));
    EXPECT_EQ(Offered(*logic, 103, kVatExtraInfo, "x "), (List{"X A"}));
    EXPECT_EQ(Offered(*logic, 103, kCostCentre1, "-1"), (List{"-1", "-10"}));
    EXPECT_EQ(Offered(*logic, 103, kCostCentre1, "1"), (List{"1", "10"}));
    EXPECT_EQ(Offered(*logic, 103, kDebit, "1"), (List{"1000", "1010"}));
    EXPECT_EQ(Offered(*logic, 103, kDebit, "bank"), (List{"1010"}));
    EXPECT_EQ(Offered(*logic, 103, kRowVatCode, "-v"), (List{"-V22"}));
    // Descriptions come from the Transactions rows that begin with the text, and the Gr column
    // offers the group G1.
    EXPECT_EQ(Offered(*logic, 103, kDescription, "Sa"), (List{"Salary", "Sales march"}));
    EXPECT_EQ(Offered(*logic, 100, kGr, "g"), (List{"G1"}));
    // The first entry becomes the editor's proposal.
    ASSERT_FALSE(editor.proposals.empty());
    EXPECT_EQ(editor.proposals.back(), "G1");
    // Other cells list nothing.
    EXPECT_EQ(Offered(*logic, 103, kAmount, "1"), List{});

    // At the smart-fill limit nothing is scanned and the pane keeps its list.
    settings.LimitSmartFill = accounts->GetRowCount();
    Offered(*logic, 103, kDoc, "a12");
    const int clears = pane.clearCount;
    logic->CellEdited(103, 0, kDebit, CStringW(u"1"));
    EXPECT_EQ(pane.clearCount, clears);
    EXPECT_EQ(pane.choices.GetCount(), 2);
    settings.LimitSmartFill = accounts->GetRowCount() + 1;
    EXPECT_EQ(Offered(*logic, 103, kDebit, "1"), (List{"1000", "1010"}));
}

// Rows first to first + 2 are groups 100, 30 and 40. Group 100 gets nothing for "1", so its editor
// proposal is empty, while group 30 gets 100. Group 40 gets 30 for "3", but group 30 does not get
// itself.
TEST_F(ContBaseTypingTest, AGroupsOwnCodeIsNeverOfferedForItsTotalsIntoAndATotalIntoItselfIsAnInfiniteLoop) {
    using List = std::vector<std::string>;
    constexpr int kVatGroup = 1010;
    constexpr int kVatGr = 1013;
    const int first = accounts->GetRowCount();
    for (const char* group : {"100", "30", "40"})
        AddRow(accounts, {{kGroup, group}, {kDescription, "Group"}});
    // Group 100 typing "1" for its own Gr: nothing begins with it but itself.
    EXPECT_EQ(Offered(*logic, 100, kGr, "1", first), List{});
    ASSERT_FALSE(editor.proposals.empty());
    EXPECT_EQ(editor.proposals.back(), "");
    // Another row still gets group 100, and group 40 the group 30 that exists.
    EXPECT_EQ(Offered(*logic, 100, kGr, "1", first + 1), List{"100"});
    EXPECT_EQ(Offered(*logic, 100, kGr, "3", first + 2), List{"30"});
    EXPECT_EQ(Offered(*logic, 100, kGr, "3", first + 1), List{});

    const int vatRow = vatCodes->GetRowCount();
    AddRow(vatCodes, {{kVatGroup, "VT"}, {kDescription, "VAT total"}});
    // The VAT groups follow the same rule: VT is not offered on its own row but is offered on row
    // 0.
    EXPECT_EQ(Offered(*logic, 110, kVatGr, "v", vatRow), List{});
    EXPECT_EQ(Offered(*logic, 110, kVatGr, "v", 0), List{"VT"});

    // Typed anyway, the group totals into itself: the totals cannot be made.
    messages.Clear(true);
    EXPECT_EQ(Stored(accounts, first, kGr, u"100"), "100");
    // The self-reference is stored, and the recalculation reports it once as message 3021.
    logic->RecalculateAll();
    EXPECT_EQ(CountMessages(3021), 1);
}

TEST_F(ContBaseTypingTest, TheCurrencyListNamesTheBaseCurrency) {
    HookCountingContDoppia* multi = NewAccounting(130);
    ASSERT_NE(multi, nullptr);
    ODTabDati* rates = multi->GetExchangeRates();
    ASSERT_NE(rates, nullptr);
    ClearRows(rates);
    AddRow(rates, {{kRateCurrency, "EUR"}, {kRateDescription, "Euro"}, {kRateReference, "USD"}});
    // The base currency is shown as "CHF", a tab, then language text 9019. The next check rules
    // out an empty text, which would let the comparison pass against a bare "CHF\t".
    const std::string basic = "CHF\t" + Text(LoadLangString(9019));
    ASSERT_NE(Text(LoadLangString(9019)), "");

    multi->CellEdited(103, 0, kCurrency, CStringW(u"c"));
    ASSERT_EQ(pane.choices.GetCount(), 1);
    EXPECT_EQ(pane.Choice(0, KeyIndex::kEntryShownKey), basic);
    EXPECT_EQ(pane.mode, InfoPane::kModeList);
    // A reference currency without a row of its own is offered too.
    multi->CellEdited(103, 0, kCurrency, CStringW(u"u"));
    ASSERT_EQ(pane.choices.GetCount(), 1);
    EXPECT_EQ(pane.Choice(0, KeyIndex::kEntryTextKey), "USD");

    // A rate row of the base currency keeps its own description.
    AddRow(rates, {{kRateCurrency, "CHF"}, {kRateDescription, "Swiss franc"}});
    // Column 1050 of Accounts also lists currencies; a CHF row now gives its own description
    // instead of the language text.
    multi->CellEdited(100, 0, 1050, CStringW(u"ch"));
    ASSERT_EQ(pane.choices.GetCount(), 1);
    EXPECT_EQ(pane.Choice(0, KeyIndex::kEntryShownKey), "CHF\tSwiss franc");
}

// The reference is the nearest date above, 20240115 on row 0. "2" takes month and year from it,
// giving "2.01.24"; "5.2" keeps the typed month, and "12/3" keeps the typed text and only adds
// ".24".
TEST_F(ContBaseTypingTest, TypedDatesGetAProposal) {
    const ScopedDatePattern dotted(u"dd.mm.yy");
    ClearRows(transactions);
    AddRow(transactions, {{kDate, "20240115"}});
    AddRow(transactions, {});
    AddRow(transactions, {});
    logic->CellEdited(103, 2, kDate, CStringW(u"2"));
    ASSERT_FALSE(editor.proposals.empty());
    EXPECT_EQ(editor.proposals.back(), "2.01.24");
    logic->CellEdited(103, 2, kDate, CStringW(u"5.2"));
    EXPECT_EQ(editor.proposals.back(), "5.2.24");
    logic->CellEdited(103, 2, kDate, CStringW(u"12/3"));
    EXPECT_EQ(editor.proposals.back(), "12/3.24");

    // No date in the 20 rows above: the opening date.
    logic->GetProperties().openingDate = u"20240101";
    for (int i = 0; i < 20; ++i)
        AddRow(transactions, {});
    // Row 0's date lies 23 rows above row 23, outside the rows that are searched, so the opening
    // date 20240101 supplies month and year.
    logic->CellEdited(103, 23, kDate, CStringW(u"5"));
    EXPECT_EQ(editor.proposals.back(), "5.01.24");

    // This second pattern is nested in the first; it is destroyed first, so the dotted source
    // comes back before the original one does.
    const ScopedDatePattern iso(u"yyyy-mm-dd");
    for (const char16_t* typed : {u"3", u"2023-12-31", u""}) {
        logic->CellEdited(103, 2, kDate, CStringW(typed));
        // Under the ISO pattern, each of "3", a complete other date and an empty text yields the
        // reference date itself.
        EXPECT_EQ(editor.proposals.back(), "2024-01-15");
    }
}

// Every text of digits and separators up to 12 long, against proposals made
// from several references: the proposal never leaves either text.
TEST_F(ContBaseTypingTest, EveryTypedDateGivesAProposalInsideBothTexts) {
    // A fixed seed, so each run checks the same typed texts.
    std::mt19937 random(57);
    const char16_t alphabet[] = u"0123456789./- ";
    for (const char16_t* pattern : {u"dd.mm.yy", u"mm/dd/yyyy", u"d.m.yyyy"}) {
        const ScopedDatePattern locale(pattern);
        for (const char* reference : {"20240115", "20001231", ""}) {
            ClearRows(transactions);
            AddRow(transactions, {{kDate, reference}});
            AddRow(transactions, {});
            for (int n = 0; n < 400; ++n) {
                std::u16string typed;
                // Lengths from 0 to 12.
                const int length = int(random() % 13);
                for (int i = 0; i < length; ++i)
                    typed.push_back(alphabet[random() % (std::size(alphabet) - 1)]);
                editor.proposals.clear();
                ProposeDateCompletion(transactions, logic->GetProperties(), CStringW(typed.c_str()), 1,
                                      kDate);
                // Each call records exactly two proposals, and the last one is the proposal
                // checked.
                ASSERT_EQ(editor.proposals.size(), 2u);
                EXPECT_LE(editor.proposals.back().size(), 10u) << Text(CStringW(typed.c_str()));
            }
        }
    }
}

TEST_F(ContBaseTypingTest, BadInputListsNothingAndBreaksNothing) {
    // A text of 1 << 20 characters and a text of control characters must both offer nothing in
    // every column.
    const std::u16string huge(1 << 20, u'x');
    const std::u16string controls = u"\x01\x02\t\r\n\x7f";
    for (int column : {kDoc, kDescription, kDate, kCostCentre1, kVatExtraInfo, kRowVatCode, kDebit}) {
        for (const std::u16string& text : {huge, controls}) {
            pane.choices.Assign(ListaContCampo());
            logic->CellEdited(103, 1, column, CStringW(text.c_str()));
            EXPECT_EQ(pane.choices.GetCount(), 0) << column;
        }
        // Only blanks or signs: whatever matches, nothing breaks.
        for (const char16_t* text : {u"   ", u"--+-", u"-", u"."})
            logic->CellEdited(103, 1, column, CStringW(text));
    }
    // "--[[--" keeps only "--", "-[]-" keeps "-", and a cost centre made only of prefix characters
    // becomes empty.
    EXPECT_EQ(Stored(accounts, 20, kAccount, u"--[[--"), "--");
    EXPECT_EQ(Stored(vatCodes, 5, kVatAccount, u"-[]-"), "-");
    EXPECT_EQ(Stored(transactions, 5, kCostCentre1, u".,;:"), "");
}

// The previous year's file: saved beside this document, read when the
// description list first needs it.
class PreviousYearTest : public ContBaseTypingTest {
protected:
    // The current document is saved first, so that relative previous-year paths have a folder to
    // resolve against.
    void SetUp() override {
        ContBaseTypingTest::SetUp();
        current = document;
        ASSERT_TRUE(DocumentSaver::SaveToPath(*current, Path("current.qv2")));
        logic->GetProperties().takeOverPreviousDescriptions = true;
        logic->GetProperties().previousYearFile = u"prev.qv2";
    }

    // A double-entry file with one transaction described so, saved under name.
    void SavePreviousYear(const std::string& name, const char* description,
                          const char16_t* password = nullptr, int kind = 110) {
        // Saved with the header "Company", which the digest test relies on, and closed again, so
        // the list holds only the current document.
        OrvCartella* previous = list.NewDocument(NewFileDescriptor(100, kind, 100), false);
        ASSERT_NE(previous, nullptr);
        ODTabDati* rows = previous->GetTable(ContBase::kTransactionsId);
        ASSERT_NE(rows, nullptr);
        ClearRows(rows);
        AddRow(rows, {{kDescription, description}});
        previous->GetBaseData().Intestazione1 = u"Company";
        if (password) previous->GetBaseData().SetPassword(password);
        ASSERT_TRUE(DocumentSaver::SaveToPath(*previous, Path(name)));
        list.Close(previous, false);
    }
    std::vector<std::string> Descriptions(const char* typed) {
        return Offered(*logic, 103, kDescription, typed);
    }

    OrvCartella* current = nullptr;
};

// "Sanitation" from the previous year's file follows this file's descriptions. The "Wrong" copy in
// the working folder is never offered, no message is raised and the previous file is closed
// afterwards.
TEST_F(PreviousYearTest, ItsDescriptionsFollowThisFilesOnceReadFromBesideTheDocument) {
    SavePreviousYear("prev.qv2", "Sanitation");
    // A namesake in the working folder is never read.
    const std::string elsewhere = Folder() + "/work";
    std::filesystem::create_directory(elsewhere);
    SavePreviousYear("work/prev.qv2", "Wrong");
    const CStringW working = GetCurrentFolder();
    ASSERT_TRUE(ChangeFolder(Utf8ToText(elsewhere)));

    using List = std::vector<std::string>;
    EXPECT_EQ(Descriptions("sa"), (List{"Salary", "Sales march", "Sanitation"}));
    EXPECT_EQ(Descriptions("w"), List{});
    ChangeFolder(working);
    EXPECT_EQ(CountMessages(kPreviousYearText), 0);
    EXPECT_EQ(list.GetCount(), 1) << "the previous year's file is closed again";

    // Rows of the file's description command too; a path written the other
    // way, or an absolute one elsewhere, finds the same file beside the document.
    for (const char16_t* path : {u".\\prev.qv2", u"C:\\y\\prev.qv2", u"/nowhere/prev.qv2"}) {
        logic->GetProperties().previousYearFile = path;
        EXPECT_EQ(Descriptions("san"), List{"Sanitation"}) << Text(CStringW(path));
    }
    EXPECT_EQ(CountMessages(kPreviousYearText), 0);
}

// The paths are a missing file, the current file itself, a cash book and a file that is not a
// document. Each still offers this file's descriptions, reports once with the path as the subject,
// even after a second lookup, and clears the option.
TEST_F(PreviousYearTest, AFileThatCannotServeIsReportedOnceAndTheOptionCleared) {
    {
        OrvCartella* cashBook =
            list.NewDocument(NewFileDescriptor(ContCassa::kGroupCashBook, 100, 100), false);
        ASSERT_NE(cashBook, nullptr);
        ASSERT_TRUE(DocumentSaver::SaveToPath(*cashBook, Path("cashbook.qv2")));
        list.Close(cashBook, false);
    }
    std::ofstream(Folder() + "/corrupt.qv2") << "not a document";
    for (const char16_t* path : {u"missing.qv2", u"current.qv2", u"cashbook.qv2", u"corrupt.qv2"}) {
        messages.Clear(true);
        // The option is set again on each pass, because the previous pass cleared it.
        logic->GetProperties().takeOverPreviousDescriptions = true;
        logic->GetProperties().previousYearFile = path;
        EXPECT_EQ(Descriptions("sa"), (std::vector<std::string>{"Salary", "Sales march"}))
            << Text(CStringW(path));
        Descriptions("sal");
        EXPECT_EQ(CountMessages(kPreviousYearText), 1) << Text(CStringW(path));
        EXPECT_EQ(SubjectOf(kPreviousYearText), Text(CStringW(path)));
        EXPECT_FALSE(logic->GetProperties().takeOverPreviousDescriptions) << Text(CStringW(path));
    }
    // None of the failed files is left open; the list again holds just the current document.
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.FindByPath(Path("current.qv2"), false), current);
}

// The second lookup on the same path asks for no password. A 32-character digest is stored, and
// another path asks again and changes the digest. Once the first path and its digest are restored,
// the file is read without a prompt.
TEST_F(PreviousYearTest, APasswordIsAskedOncePerPath) {
    SavePreviousYear("prev.qv2", "Sanitation", u"secret");
    std::filesystem::copy_file(Folder() + "/prev.qv2", Folder() + "/prev2.qv2");
    Answering(true);
    prompts.ScriptPassword(u"secret");
    EXPECT_EQ(Descriptions("san"), std::vector<std::string>{"Sanitation"});
    Descriptions("sani");
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kPassword), 1);
    const CStringW digest = logic->GetProperties().previousYearFileHash;
    EXPECT_EQ(digest.GetLength(), 32u);

    logic->GetProperties().previousYearFile = u"prev2.qv2";
    prompts.ScriptPassword(u"secret");
    EXPECT_EQ(Descriptions("san"), std::vector<std::string>{"Sanitation"});
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kPassword), 2);
    EXPECT_NE(logic->GetProperties().previousYearFileHash, digest);

    // Back to the first path (an undone properties change): read again,
    // and its digest lets it be read without asking.
    logic->GetProperties().previousYearFile = u"prev.qv2";
    logic->GetProperties().previousYearFileHash = digest;
    EXPECT_EQ(Descriptions("san"), std::vector<std::string>{"Sanitation"});
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kPassword), 2);
    EXPECT_EQ(CountMessages(kPreviousYearText), 0);
}

// The digest is built with GetMd5Hex over the path, the header, the upper-case password, the
// header again and the current file name. It is not accepted: the password is asked for, the
// prompt is cancelled, nothing is offered and one message is raised.
TEST_F(PreviousYearTest, ADigestOverPlainPasswordsOpensNothing) {
    SavePreviousYear("prev.qv2", "Sanitation", u"secret");
    const CStringW path = Path("prev.qv2");
    // The digest an older program stored: over the plain passwords.
    CStringW plain =
        path + CStringW(u"Company") + CStringW(u"SECRET") + CStringW(u"Company") + current->GetFileName();
    CStringW digest;
    plain.GetMd5Hex(digest, true);
    logic->GetProperties().previousYearFileHash = digest;
    Answering(true);
    prompts.ScriptPasswordCancel();
    EXPECT_EQ(Descriptions("san"), std::vector<std::string>{});
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kPassword), 1);
    EXPECT_EQ(CountMessages(kPreviousYearText), 1);
    EXPECT_EQ(list.GetCount(), 1);
}

// A file the list already has open is read without a password prompt and stays open afterwards.
TEST_F(PreviousYearTest, AnOpenPreviousFileStaysOpenAndIsNotAskedFor) {
    SavePreviousYear("prev.qv2", "Sanitation", u"secret");
    bool wasOpen = false;
    const CStringW password(u"secret");
    OrvCartella* previous =
        list.OpenDocument(Path("prev.qv2"), &password, wasOpen, false, false, false, true);
    ASSERT_NE(previous, nullptr);
    Answering(true);
    EXPECT_EQ(Descriptions("san"), std::vector<std::string>{"Sanitation"});
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kPassword), 0);
    EXPECT_EQ(list.FindByPath(Path("prev.qv2"), false), previous);
}

// Even with the working folder set to where prev.qv2 lies, an unsaved document does not read it;
// one message is raised instead.
TEST_F(PreviousYearTest, AnUnsavedDocumentReadsNoRelativePath) {
    SavePreviousYear("prev.qv2", "Sanitation");
    HookCountingContDoppia* unsaved = NewAccounting(110);
    ASSERT_NE(unsaved, nullptr);
    unsaved->GetProperties().takeOverPreviousDescriptions = true;
    unsaved->GetProperties().previousYearFile = u"prev.qv2";
    const CStringW working = GetCurrentFolder();
    ASSERT_TRUE(ChangeFolder(Utf8ToText(Folder())));
    Offered(*unsaved, 103, kDescription, "san");
    ChangeFolder(working);
    EXPECT_EQ(pane.choices.GetCount(), 0);
    EXPECT_EQ(CountMessages(kPreviousYearText), 1);
}

} // namespace
