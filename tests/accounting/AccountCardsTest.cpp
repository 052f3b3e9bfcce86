// Account, category and cost-centre cards of both accounting kinds, the run
// of several cards, the expiry-date list, the drill-down of an account cell
// and the named commands that build a card or the balances by period.
#include "AccountingDocumentFixture.h"
#include "WindowSheetsFixture.h"
#include "RecordingInfoPane.h"
#include "RecordingWindow.h"

#include "accounting/AccountingSheets.h"
#include "accounting/ContCassa.h"
#include "accounting/ContiPerPeriodo_Parametri.h"
#include "accounting/SchedaConto_Parametri.h"
#include "accounting/VatReportLauncher.h"
#include "core/ContCampo.h"
#include "document/ColonnaList.h"
#include "document/DerivedTableHost.h"
#include "document/FontStyle.h"
#include "document/OrvDataView.h"
#include "document/OrvDataWindow.h"
#include "document/TipoVisteList.h"
#include "document/ViewList.h"
#include "document/ViewNotification.h"
#include "document/WindowList.h"
#include "services/CmdExecute_param.h"
#include "services/MessageRecord.h"
#include "services/NamedValues.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Accounts.
constexpr int kSysCod = 2;
// Column numbers of the Accounts table, as SetCellText and GetCellText take them. The transaction,
// card and cash-book groups below reuse some of the same numbers with another meaning (1350 to
// 1352, 1360), so each constant is only valid in the table its group names.
constexpr int kAccount = 1011;
constexpr int kDescription = 1012;
constexpr int kBClass = 1013;
constexpr int kGr = 1014;
// The opening balance the cash-book card starts from; the double-entry cards here leave it empty.
constexpr int kOpening = 1024;
// The stored balance a card's final balance is compared with; writing it past the hooks is how the
// mismatch tests get a disagreeing file.
constexpr int kBalance = 1025;
// Read by the currency test only, where an account in USD makes the card show a second amount
// column and puts the currency into the caption.
constexpr int kCurrency = 1050;
// Transactions.
constexpr int kDate = 1010;
// Fills an empty entry date in ApplyCardDateColumn, and is the column the card command can sort by
// when its second parameter names it.
constexpr int kDateDocument = 1015;
// Drives the expiry-date list: rows that have it and no payment date are listed, ordered by this
// date.
constexpr int kDateExpiration = 1016;
constexpr int kDatePayment = 1017;
constexpr int kCostCentre1 = 1020;
// Same number as kCategory below: the double-entry Transactions and the cash-book Transactions
// give 1350 to 1352 different meanings.
constexpr int kDebitAccount = 1350;
constexpr int kCreditAccount = 1351;
constexpr int kAmount = 1352;
constexpr int kTransactionCurrency = 1370;
constexpr int kAmountCurrency = 1371;
constexpr int kVatCode = 1111;
// Double-entry card.
constexpr int kContra = 1355;
constexpr int kContraDescription = 1358;
// Shares its number with kCurrency2, which only the cash-book tests read.
constexpr int kDebit = 1360;
constexpr int kCredit = 1361;
constexpr int kCardBalance = 1362;
// The foreign-currency credit on the card of an account kept in another currency.
constexpr int kCreditCurrency = 1376;
// Cash-book transactions and card.
constexpr int kCategory = 1350;
constexpr int kIncome = 1351;
constexpr int kExpenses = 1352;
constexpr int kCashBalance = 1353;
// The cash account of a cash-book row; on a category card a bracketed code in it names the account
// of the row above.
constexpr int kCashAccount = 1357;
constexpr int kCurrency2 = 1360;

// Message ids counted by CountMessages and looked up by SubjectOf: a card balance that disagrees
// with the stored one, and a period date that does not parse.
constexpr int kMismatchText = 5256;
constexpr int kInvalidDateText = 3024;

// One card row as the tests compare it: system code, date, contra (or
// category), description, debit (income), credit (expenses), balance.
struct CardLine {
    // Every field is the cell's text as shown, so "" stands for an empty cell and amounts compare
    // with their two decimals, e.g. "100.00".
    std::string code, date, contra, description, debit, credit, balance;
    // The defaulted comparison lets EXPECT_EQ compare whole vectors of lines.
    bool operator==(const CardLine&) const = default;
};

// Lets gtest print a line that differs as readable fields in place of raw bytes.
std::ostream& operator<<(std::ostream& out, const CardLine& l) {
    return out << "{" << l.code << "|" << l.date << "|" << l.contra << "|" << l.description << "|" << l.debit
               << "|" << l.credit << "|" << l.balance << "}";
}

// Reads the cell as displayed and converts it to UTF-8; an empty cell gives "".
std::string Cell(const ODTabDati* table, int row, int column) {
    CStringW text;
    table->GetCellText(row, column, text);
    return TextToUtf8(text);
}

// Takes every row in table order, the carry-forward and Totals rows included, so the expected
// vectors list them too.
std::vector<CardLine> DoubleEntryLines(const ODTabDati* card) {
    std::vector<CardLine> lines;
    for (int row = 0; row < card->GetRowCount(); ++row)
        lines.push_back({Cell(card, row, kSysCod), Cell(card, row, kDate), Cell(card, row, kContra),
                         Cell(card, row, kDescription), Cell(card, row, kDebit), Cell(card, row, kCredit),
                         Cell(card, row, kCardBalance)});
    return lines;
}

// The same seven fields read from the cash-book card: category in the contra place, income and
// expenses in the debit and credit places.
std::vector<CardLine> CashLines(const ODTabDati* card) {
    std::vector<CardLine> lines;
    for (int row = 0; row < card->GetRowCount(); ++row)
        lines.push_back({Cell(card, row, kSysCod), Cell(card, row, kDate), Cell(card, row, kCategory),
                         Cell(card, row, kDescription), Cell(card, row, kIncome), Cell(card, row, kExpenses),
                         Cell(card, row, kCashBalance)});
    return lines;
}

// The options sheet as a test scripts it: the answer, what it chooses, and
// how often it was asked.
class ScriptedSheets : public AccountingSheets {
public:
    // Returning true sends the cards command on to EditAccountCardOptions instead of stopping
    // before the sheet.
    bool CanEditAccountCardOptions() const override { return true; }
    // Counts the call and copies the options before choose edits them, so offered shows what the
    // sheet was given. A false answer stands for a cancelled sheet; choose runs only when the
    // answer is true.
    bool EditAccountCardOptions(ContBase&, SchedaConto_Parametri& params) override {
        ++asked;
        offered = params;
        if (!answer) return false;
        if (choose) choose(params);
        return true;
    }
    // False makes the next call cancel; tests switch it between commands.
    bool answer = true;
    // Left empty, an accepted sheet returns the options unchanged.
    std::function<void(SchedaConto_Parametri&)> choose;
    SchedaConto_Parametri offered;
    int asked = 0;
};

// Marks the given codes chosen in the sheet's list, and no other.
void Choose(SchedaConto_Parametri& params, const std::vector<std::string>& codes) {
    for (int i = 0; i < params.selection.items.GetCount(); ++i) {
        ContCampo item;
        // The item is filled from the list and changed locally; only the SetAt below puts the
        // changed flag back into the list.
        params.selection.items.GetAt(i, item);
        CStringW code;
        item.GetText(AccountSelectionList::kKeyCode, code);
        bool chosen = false;
        for (const std::string& c : codes)
            chosen = chosen || TextToUtf8(code) == c;
        item.SetText(AccountSelectionList::kKeyChosen, CStringW(chosen ? u"1" : u"0"));
        params.selection.items.SetAt(i, item);
    }
}

// The notifications table 120's views received.
class CountingViewList : public ViewList {
public:
    // Keeps the kind of every notification for the account card unit and ignores all other units,
    // so kinds shows how often the card was redrawn.
    void NotifyUnitViews(OrvDataUnit* unit, int kind, int, int) override {
        if (unit->GetUnitId() == ContBase::kAccountCardId) kinds.push_back(kind);
    }
    // The remaining hooks do nothing and find no view, so installing this list leaves no view to
    // update.
    void NotifyDocumentViews(OrvCartella*) override {}
    void DeleteViewsOfUnit(OrvDataUnit*) override {}
    OrvDataView* FindView(const OrvDataUnit*, const OrvDataWindow*) const override { return nullptr; }
    OrvDataView* FindViewById(uint64_t) const override { return nullptr; }
    std::vector<int> kinds;
};

// Dates are yyyymmdd text, both ends counted in the period; periodOn is set so the range is used.
DatiSelezionaPeriodo Period(const char16_t* begin, const char16_t* end) {
    DatiSelezionaPeriodo period;
    period.periodOn = true;
    period.begin = begin;
    period.end = end;
    return period;
}

// The stored form of the options, to see that nothing changed them.
std::string Stored(SchedaConto_Parametri options) {
    ContCampo bag;
    options.Save(bag, 0);
    CStringW text;
    bag.JoinValues(text, u'|', true);
    return TextToUtf8(text);
}

// Shared by both kinds: the window, the sheets and the request helpers.
class CardFixture : public WindowSheetsFixture<ScriptedSheets> {
protected:
    // Every pair becomes a named value; "cmd" is also copied into request.cmd, which is the name
    // RunNamedCommand reads.
    static CmdExecute_param Request(const std::vector<std::pair<std::string, std::string>>& pairs) {
        CmdExecute_param request;
        for (const auto& [name, value] : pairs) {
            request.values.Set(Utf8ToText(name), Utf8ToText(value));
            if (name == "cmd") request.cmd = Utf8ToText(value);
        }
        return request;
    }
};

// The double-entry scenario: 20240131 debit 1000 / credit 4000 100; 20240215
// debit 3000 / credit 1000 122 with V22 (VAT account 2200).
class DoubleEntryCardsTest : public CardFixture {
protected:
    // A double-entry file with 2200 as VAT account. The tables are emptied before rows are typed
    // so the rows and their indices are known: accounts 0 to 5 in the order entered, transactions
    // 0 (sale) and 1 (purchase).
    void SetUp() override {
        CardFixture::SetUp();
        logic = NewAccounting(110);
        ASSERT_NE(logic, nullptr);
        logic->GetProperties().vatAccount = u"2200";
        accounts = logic->GetAccounts();
        transactions = logic->GetTransactions();
        card = logic->GetAccountCard();
        ODTabDati* codes = logic->GetVatCodes();
        ASSERT_TRUE(accounts && transactions && codes && card);
        ClearRows(codes);
        // Added with AddRow, past the row hooks, as lookup data; the later transaction names V22
        // by its code.
        AddRow(codes, {{1011, "V22"}, {1016, "22"}});
        ClearRows(accounts);
        ClearRows(transactions);
        Enter(accounts, {{kAccount, "1000"}, {kDescription, "Bank"}, {kBClass, "1"}, {kGr, "10"}});
        Enter(accounts, {{kAccount, "2000"}, {kDescription, "Loans"}, {kBClass, "2"}, {kGr, "20"}});
        Enter(accounts, {{kAccount, "2200"}, {kDescription, "VAT due"}, {kBClass, "2"}, {kGr, "20"}});
        Enter(accounts, {{kAccount, "3000"}, {kDescription, "Purchases"}, {kBClass, "3"}, {kGr, "30"}});
        Enter(accounts, {{kAccount, "4000"}, {kDescription, "Sales"}, {kBClass, "4"}, {kGr, "40"}});
        // A cost centre is an account whose code starts with a dot; transactions name it without
        // the dot, as "100" in kCostCentre1 below.
        Enter(accounts, {{kAccount, ".100"}, {kDescription, "Project"}});
        Enter(transactions, {{kDate, "20240131"},
                             {kDebitAccount, "1000"},
                             {kCreditAccount, "4000"},
                             {kAmount, "100"},
                             {kDescription, "Sale"}});
        Enter(transactions, {{kDate, "20240215"},
                             {kDebitAccount, "3000"},
                             {kCreditAccount, "1000"},
                             {kAmount, "122"},
                             {kVatCode, "V22"},
                             {kDescription, "Purchase"},
                             {kCostCentre1, "100"}});
        // Drops what setting up posted, so CountMessages counts only what each test does.
        messages.Clear(true);
    }

    // Typed cell by cell, so that the row hooks post as for a user.
    int Enter(ODTabDati* table, const Cells& cells) {
        EXPECT_TRUE(table->AppendEmptyRow());
        const int row = table->GetRowCount() - 1;
        for (const auto& [column, text] : cells) {
            CStringW value = Utf8ToText(text);
            EXPECT_TRUE(table->SetCellText(row, column, value)) << column << " " << text;
        }
        return row;
    }

    // Only the account code is set; every other option keeps its default.
    SchedaConto_Parametri Options(const char16_t* code) {
        SchedaConto_Parametri options;
        options.currentAccount = code;
        return options;
    }

    // Checks that the build returned the document's own card table, which is filled again by each
    // build.
    std::vector<CardLine> CardOf(const char16_t* code) {
        SchedaConto_Parametri options = Options(code);
        EXPECT_EQ(logic->BuildAccountCard(options), card);
        return DoubleEntryLines(card);
    }

    // Gives -1, and fails the test, when the code is not in Accounts.
    int AccountRow(const char* code) {
        int row = -1;
        EXPECT_TRUE(logic->FindAccount(Utf8ToText(code), row)) << code;
        return row;
    }

    // Pointers into the file made by SetUp; the tables belong to the document, not to the test.
    HookCountingContDoppia* logic = nullptr;
    ODTabDati* accounts = nullptr;
    ODTabDati* transactions = nullptr;
    ODTabDati* card = nullptr;
};

// The running balance of 1000: +100 after the sale, then 100 - 122 = -22 after the purchase; the
// Totals row adds each side (100 and 122) and repeats the final -22. The contra of the sale is its
// credit account 4000.
TEST_F(DoubleEntryCardsTest, AnAccountCardRunsTheBalanceAndEndsWithItsTotals) {
    SchedaConto_Parametri options = Options(u"1000");
    ASSERT_EQ(logic->BuildAccountCard(options), card);
    EXPECT_EQ(
        DoubleEntryLines(card),
        (std::vector<CardLine>{{"", "20240131", "4000", "Sale", "100.00", "", "100.00"},
                               {"", "20240215", "3000", "Purchase", "", "122.00", "-22.00"},
                               {"Totals", "", "", "Total transactions", "100.00", "122.00", "-22.00"}}));
    EXPECT_EQ(Cell(card, 0, kContraDescription), "Sales");
    EXPECT_EQ(Text(card->GetCaption()), "1000 Bank");
    EXPECT_TRUE(options.cardHasTransactions);
    // Each card row knows its transaction and cannot be edited.
    EXPECT_EQ(card->GetRows().RowAt(1)->GetSourceRow(), 1);
    EXPECT_EQ(card->GetRows().RowAt(1)->GetProtection(), RowRecord::kProtected);
    EXPECT_EQ(CountMessages(kMismatchText), 0);
    // The card ended at -22, which agrees with the balance the hooks stored, so no message and no
    // recheck request.
    EXPECT_FALSE(logic->GetProperties().mustRecalculateAll);
}

// V22 splits the 122 purchase into 100 net and 22 VAT; the 22 lands on 2200 as debit, and the
// description gets the VAT marker in front.
TEST_F(DoubleEntryCardsTest, TheVatAccountCardMarksItsRowsDescription) {
    EXPECT_EQ(CardOf(u"2200"), (std::vector<CardLine>{
                                   {"", "20240215", "3000", "[VAT/Sales tax]Purchase", "22.00", "", "22.00"},
                                   {"Totals", "", "", "Total transactions", "22.00", "", "22.00"}}));
}

// The January sale (100) is before the period, so it becomes the carry-forward row dated at the
// period's start. The Totals row is dated at the period's end and names the period as dd.mm.yy.
TEST_F(DoubleEntryCardsTest, APeriodCardCarriesTheEarlierBalanceForward) {
    // A March row lies after the period and must not show nor count.
    Enter(transactions,
          {{kDate, "20240310"}, {kDebitAccount, "1000"}, {kCreditAccount, "4000"}, {kAmount, "7"}});
    SchedaConto_Parametri options = Options(u"1000");
    options.period = Period(u"20240201", u"20240229");
    logic->BuildAccountCard(options);
    EXPECT_EQ(DoubleEntryLines(card),
              (std::vector<CardLine>{{"CarryForward", "20240201", "", "Carry forward", "", "", "100.00"},
                                     {"", "20240215", "3000", "Purchase", "", "122.00", "-22.00"},
                                     {"Totals", "20240229", "", "Total transactions [01.02.24\\29.02.24]", "",
                                      "122.00", "-22.00"}}));
    // With a period the card is not compared with the account's balance.
    EXPECT_EQ(CountMessages(kMismatchText), 0);
}

// Two one-sided rows of the same date form a group. On the bank card the debit row shows "[*]" and
// no contra description, with balance -22 + 50 = 28. On the sales card the credit row names the
// group's first account, 1000, in brackets, with balance -100 - 50 = -150.
TEST_F(DoubleEntryCardsTest, OneSidedRowsNameTheMultipleMarkerThenTheGroupsFirstAccount) {
    Enter(transactions,
          {{kDate, "20240301"}, {kDebitAccount, "1000"}, {kAmount, "50"}, {kDescription, "Split"}});
    Enter(transactions,
          {{kDate, "20240301"}, {kCreditAccount, "4000"}, {kAmount, "50"}, {kDescription, "Split"}});
    const std::vector<CardLine> bank = CardOf(u"1000");
    ASSERT_EQ(bank.size(), 4u);
    EXPECT_EQ(bank[2], (CardLine{"", "20240301", "[*]", "Split", "50.00", "", "28.00"}));
    EXPECT_EQ(Cell(card, 2, kContraDescription), "");

    const std::vector<CardLine> sales = CardOf(u"4000");
    ASSERT_EQ(sales.size(), 3u);
    EXPECT_EQ(sales[1], (CardLine{"", "20240301", "[1000]", "Split", "", "50.00", "-150.00"}));
    EXPECT_EQ(Cell(card, 1, kContraDescription), "Bank");
}

// The stored 5.00 disagrees with the -22.00 the card computes: one message naming 1000, and a full
// recalculation is requested.
TEST_F(DoubleEntryCardsTest, ABalanceThatDisagreesIsReportedOnceAndAsksForARecheck) {
    // Changed behind the hooks' back, as a damaged file would hold it.
    accounts->GetRows().SetCellText(AccountRow("1000"), kBalance, CStringW(u"5.00"));
    CardOf(u"1000");
    EXPECT_EQ(CountMessages(kMismatchText), 1);
    EXPECT_EQ(SubjectOf(kMismatchText), "1000");
    EXPECT_TRUE(logic->GetProperties().mustRecalculateAll);
}

// A missing code, lone punctuation and a 200-character code all give an empty card: only the
// Totals row, with no balance, and the caption marked as not found.
TEST_F(DoubleEntryCardsTest, ACodeThatNamesNoAccountGivesOnlyTheTotalsRow) {
    const std::u16string longCode(200, u'7');
    for (const std::u16string& code : {std::u16string(u"9999"), std::u16string(u"["), std::u16string(u"."),
                                       std::u16string(u","), longCode}) {
        SchedaConto_Parametri options;
        options.currentAccount = CStringW(code.c_str());
        ASSERT_EQ(logic->BuildAccountCard(options), card);
        ASSERT_EQ(card->GetRowCount(), 1) << TextToUtf8(options.currentAccount);
        EXPECT_EQ(Cell(card, 0, kSysCod), "Totals");
        EXPECT_EQ(Cell(card, 0, kCardBalance), "");
        EXPECT_TRUE(Text(card->GetCaption()).ends_with(" [Account not found]")) << Text(card->GetCaption());
        EXPECT_FALSE(options.cardHasTransactions);
    }
    EXPECT_EQ(CountMessages(kMismatchText), 0);
}

// The purchase carries centre 100, so the card of .100 lists its 122 as debit; no contra is shown.
TEST_F(DoubleEntryCardsTest, ACostCentreCardListsTheRowsOfThatCentre) {
    EXPECT_EQ(CardOf(u".100"),
              (std::vector<CardLine>{{"", "20240215", "", "Purchase", "122.00", "", "122.00"},
                                     {"Totals", "", "", "Total transactions", "122.00", "", "122.00"}}));
}

// One row names an account that does not exist, the other has "12x" as amount, written past the
// input checks. Both show without amounts and leave the running balance at -22.00. The loop
// accepts them in either order and checks the error state only on the unknown-account row.
TEST_F(DoubleEntryCardsTest, RowsWithAnAnalysisErrorShowWithoutAmountsInErrorState) {
    const int unknown =
        Enter(transactions,
              {{kDate, "20240220"}, {kDebitAccount, "1000"}, {kCreditAccount, "9999"}, {kAmount, "5"}});
    // An amount that is not a number, stored past the input checks.
    const int garbled =
        Enter(transactions, {{kDate, "20240221"}, {kDebitAccount, "1000"}, {kCreditAccount, "4000"}});
    transactions->GetRows().SetCellText(garbled, kAmount, CStringW(u"12x"));
    SchedaConto_Parametri options = Options(u"1000");
    logic->BuildAccountCard(options);
    ASSERT_EQ(card->GetRowCount(), 5);
    for (int row : {2, 3}) {
        const int source = card->GetRows().RowAt(row)->GetSourceRow();
        EXPECT_TRUE(source == unknown || source == garbled) << row;
        if (source == unknown) {
            EXPECT_EQ(card->GetRows().RowAt(row)->GetState(), RowRecord::kStateError);
        }
        EXPECT_EQ(Cell(card, row, kDebit), "") << row;
        EXPECT_EQ(Cell(card, row, kCredit), "") << row;
        EXPECT_EQ(Cell(card, row, kCardBalance), "-22.00") << row;
    }
    EXPECT_EQ(Cell(card, 4, kCardBalance), "-22.00");
}

// Several cards for printing, through the options sheet.
TEST_F(DoubleEntryCardsTest, SeveralCardsAreJoinedWithHeadersAndSeparators) {
    // Column 3 of a card row holds its kind in a run of cards; the test maps the Totals rows to
    // "=" so both card kinds read alike.
    struct Case {
        const char* name;
        bool withoutTransactions;
        bool alphabetic;
        std::vector<std::string> kinds; // cell 3 of the rows, "" for card rows, "=" for Totals
    };
    const Case cases[] = {
        {"empty cards left out", false, false, {"SECTION_HEADER", "", "", "="}},
        {"empty cards kept", true, false, {"SECTION_HEADER", "", "", "=", "NOPRINT", "SECTION_HEADER", "="}},
    };
    for (const Case& c : cases) {
        SchedaConto_Parametri options;
        options.includeWithoutTransactions = c.withoutTransactions;
        options.alphabeticOrder = c.alphabetic;
        options.repeatColumnHeaders = false;
        options.selection.AddItem(CStringW(u"1000"));
        options.selection.AddItem(CStringW(u"2000"));
        ASSERT_TRUE(logic->BuildAccountCards(options)) << c.name;
        std::vector<std::string> kinds;
        for (int row = 0; row < card->GetRowCount(); ++row) {
            const std::string kind = Cell(card, row, 3);
            kinds.push_back(Cell(card, row, kSysCod) == "Totals" ? "=" : kind);
        }
        EXPECT_EQ(kinds, c.kinds) << c.name;
        // The first header row carries the card's title in the description and in cell 203, starts
        // a page and is bold, while the table's caption becomes the generic one.
        EXPECT_EQ(Cell(card, 0, kDescription), "1000 Bank") << c.name;
        EXPECT_EQ(Cell(card, 0, 203), "1000 Bank") << c.name;
        EXPECT_EQ(Cell(card, 0, 205), "3") << c.name;
        EXPECT_EQ(Cell(card, 0, 204), "NO_INTCOLSEZ") << c.name;
        EXPECT_TRUE(card->GetRows().RowAt(0)->GetPageBreak()) << c.name;
        EXPECT_EQ(card->GetRows().RowAt(0)->GetStyle(), BoldFontStyle()) << c.name;
        EXPECT_EQ(Text(card->GetCaption()), "Account card") << c.name;
    }
}

// Alphabetic order sorts the cards by account code; inside each card the rows stay in date order.
TEST_F(DoubleEntryCardsTest, AlphabeticOrderReordersTheCardsNotTheirRows) {
    // Last in the table, first by its code.
    Enter(accounts, {{kAccount, "0500"}, {kDescription, "Cash"}, {kBClass, "1"}});
    auto order = [&](bool alphabetic) {
        SchedaConto_Parametri options;
        options.alphabeticOrder = alphabetic;
        options.includeWithoutTransactions = true;
        // Fills the list with every account, then removes all but 0500 and 1000. The loop runs
        // backwards so RemoveAt never shifts an item still to be checked.
        options.selection.Fill(accounts, -1, -1, CStringW(), true);
        for (int i = options.selection.items.GetCount() - 1; i >= 0; --i) {
            ContCampo item;
            options.selection.items.GetAt(i, item);
            CStringW key;
            item.GetText(AccountSelectionList::kKeyCode, key);
            if (key != CStringW(u"0500") && key != CStringW(u"1000")) options.selection.items.RemoveAt(i);
        }
        EXPECT_TRUE(logic->BuildAccountCards(options));
        std::vector<std::string> out;
        for (int row = 0; row < card->GetRowCount(); ++row) {
            if (Cell(card, row, 3) == "SECTION_HEADER")
                out.push_back(Cell(card, row, 203));
            else if (Cell(card, row, kDate).size())
                out.push_back(Cell(card, row, kDate));
        }
        return out;
    };
    // 0500 has no transactions, so it shows only as its header; in table order it comes after
    // 1000, in alphabetic order before it.
    EXPECT_EQ(order(false), (std::vector<std::string>{"1000 Bank", "20240131", "20240215", "0500 Cash"}));
    EXPECT_EQ(order(true), (std::vector<std::string>{"0500 Cash", "1000 Bank", "20240131", "20240215"}));
}

// A run of two cards notifies the card's views once, as a whole-table change. A single code gives
// the card as BuildAccountCard makes it: three rows, no kind in cell 3, the account as caption.
TEST_F(DoubleEntryCardsTest, OneCodeGivesThePlainCardAndOneNotificationForSeveral) {
    CountingViewList views;
    ViewList* previous = SetViewList(&views);
    SchedaConto_Parametri options;
    options.selection.AddItem(CStringW(u"1000"));
    options.selection.AddItem(CStringW(u"4000"));
    ASSERT_TRUE(logic->BuildAccountCards(options));
    EXPECT_EQ(views.kinds, (std::vector<int>{kNotifyWholeTable}));

    SchedaConto_Parametri single;
    single.selection.AddItem(CStringW(u"1000"));
    ASSERT_TRUE(logic->BuildAccountCards(single));
    SetViewList(previous);
    EXPECT_EQ(DoubleEntryLines(card).size(), 3u);
    EXPECT_EQ(Cell(card, 0, 3), "");
    EXPECT_EQ(Text(card->GetCaption()), "1000 Bank");
}

TEST_F(DoubleEntryCardsTest, TheCardsCommandAsksTheSheetAndKeepsOnlyItsOptions) {
    RecordingWindow& window = ActiveWindow();
    logic->GetProperties().accountCardOptions.includeWithoutTransactions = true;
    const std::string before = Stored(logic->GetProperties().accountCardOptions);

    sheets.answer = false;
    ASSERT_TRUE(logic->ExecuteCommand(ContBase::kCmdAccountCards));
    EXPECT_EQ(sheets.asked, 1);
    // Every account and cost centre was offered.
    EXPECT_EQ(sheets.offered.selection.items.GetCount(), 6);
    EXPECT_EQ(Stored(logic->GetProperties().accountCardOptions), before);
    EXPECT_TRUE(window.opened.empty());

    sheets.answer = true;
    sheets.choose = [](SchedaConto_Parametri& p) {
        Choose(p, {});
        p.linesBeforeEndOfPage = 7;
    };
    ASSERT_TRUE(logic->ExecuteCommand(ContBase::kCmdAccountCards));
    EXPECT_EQ(logic->GetProperties().accountCardOptions.linesBeforeEndOfPage, 7);
    EXPECT_TRUE(window.opened.empty());
    EXPECT_EQ(card->GetRowCount(), 0);

    sheets.choose = [](SchedaConto_Parametri& p) { Choose(p, {"1000", "4000"}); };
    ASSERT_TRUE(logic->ExecuteCommand(ContBase::kCmdAccountCards));
    ASSERT_EQ(window.opened.size(), 1u);
    EXPECT_EQ(window.opened[0].unitId, ContBase::kAccountCardId);
    EXPECT_EQ(window.opened[0].row, 0);
    EXPECT_EQ(Cell(card, 0, 203), "1000 Bank");
    // The chosen accounts are not kept with the options.
    EXPECT_EQ(logic->GetProperties().accountCardOptions.selection.items.GetCount(), 0);
}

// The codes the sheet was offered chosen, in list order.
std::vector<std::string> ChosenCodes(const SchedaConto_Parametri& params) {
    std::vector<std::string> codes;
    for (int i = 0; i < params.selection.items.GetCount(); ++i) {
        ContCampo item;
        params.selection.items.GetAt(i, item);
        CStringW code, chosen;
        item.GetText(AccountSelectionList::kKeyCode, code);
        item.GetText(AccountSelectionList::kKeyChosen, chosen);
        if (chosen == CStringW(u"1")) codes.push_back(TextToUtf8(code));
    }
    return codes;
}

// The sheet's preselection follows the current view. In Accounts the selected rows 1 to 3 (2000,
// 2200, 3000) come chosen. In Transactions the code under the cursor is chosen, here 4000 from row
// 0.
TEST_F(DoubleEntryCardsTest, TheSheetComesUpWithTheSelectedAccountsOrTheAccountUnderTheCursor) {
    RecordingWindow& window = ActiveWindow();
    sheets.answer = false;

    // Accounts 2000, 2200 and 3000 selected, the cursor on the first of them.
    PlacedGridView inAccounts(accounts, accounts->GetViews().GetCurrentViewNumber(), 1, 0);
    inAccounts.firstSelected = 1;
    inAccounts.lastSelected = 3;
    window.currentView = &inAccounts;
    ASSERT_TRUE(logic->ExecuteCommand(ContBase::kCmdAccountCards));
    EXPECT_EQ(ChosenCodes(sheets.offered), (std::vector<std::string>{"2000", "2200", "3000"}));

    // In Transactions, the credit account of the first row under the cursor;
    // the cursor's column counts the columns its view shows.
    const int number = transactions->GetViews().GetCurrentViewNumber();
    ColonnaList shown;
    transactions->GetViews().GetView(shown, number);
    // The cursor's column counts only the columns the view shows, so the hidden ones are removed
    // before the credit account's position is looked up.
    shown.RemoveHiddenColumns();
    int creditColumn = -1;
    ASSERT_TRUE(shown.FindColumnIndex(kCreditAccount, creditColumn));
    PlacedGridView inTransactions(transactions, number, 0, creditColumn);
    window.currentView = &inTransactions;
    ASSERT_TRUE(logic->ExecuteCommand(ContBase::kCmdAccountCards));
    EXPECT_EQ(ChosenCodes(sheets.offered), (std::vector<std::string>{"4000"}));
    window.currentView = nullptr;
    EXPECT_EQ(sheets.asked, 2);
}

// Transaction row 1 credits 1000, so drilling down opens the card of 1000 on its row 1, the card
// row of that transaction, without asking the sheet. A "[*]" contra names no account, so drilling
// on it asks the sheet.
TEST_F(DoubleEntryCardsTest, DrillDownOnAnAccountOpensItsCardOnTheTransactionsRow) {
    RecordingWindow& window = ActiveWindow();
    logic->DrillDown(&window, ContBase::kTransactionsId, 1, kCreditAccount);
    EXPECT_EQ(sheets.asked, 0);
    ASSERT_EQ(window.opened.size(), 1u);
    EXPECT_EQ(window.opened[0].unitId, ContBase::kAccountCardId);
    EXPECT_EQ(window.opened[0].row, 1);
    EXPECT_EQ(Text(card->GetCaption()), "1000 Bank");

    // The multiple-accounts marker names no account: the sheet is asked.
    Enter(transactions, {{kDate, "20240301"}, {kDebitAccount, "1000"}, {kAmount, "50"}});
    Enter(transactions, {{kDate, "20240301"}, {kCreditAccount, "4000"}, {kAmount, "50"}});
    CardOf(u"1000");
    ASSERT_EQ(Cell(card, 2, kContra), "[*]");
    sheets.answer = false;
    logic->DrillDown(&window, ContBase::kAccountCardId, 2, kContra);
    EXPECT_EQ(sheets.asked, 1);
}

// Row 0 expires 20240320, row 1 expires 20240310, and the new row expires 20240301 but was paid.
// Only the unpaid rows are listed, earliest first: source rows 1 then 0, locked, opened in a
// window with view 12.
TEST_F(DoubleEntryCardsTest, ExpiryDatesListOpenInvoicesByExpiry) {
    RecordingWindow& window = ActiveWindow();
    transactions->GetRows().SetCellText(0, kDateExpiration, CStringW(u"20240320"));
    transactions->GetRows().SetCellText(1, kDateExpiration, CStringW(u"20240310"));
    const int paid = Enter(transactions, {{kDate, "20240216"}, {kDateExpiration, "20240301"}});
    transactions->GetRows().SetCellText(paid, kDatePayment, CStringW(u"20240302"));

    ASSERT_TRUE(logic->ExecuteCommand(ContBase::kCmdShowExpiryDates));
    const ODTabDati* list = document->GetTable(1000);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetRowCount(), 2);
    EXPECT_EQ(Cell(list, 0, kDateExpiration), "20240310");
    EXPECT_EQ(list->GetRows().RowAt(0)->GetSourceRow(), 1);
    EXPECT_EQ(list->GetRows().RowAt(1)->GetSourceRow(), 0);
    EXPECT_EQ(list->GetRows().RowAt(0)->GetProtection(), RowRecord::kProtected);
    EXPECT_EQ(list->GetSourceTable(), ContBase::kTransactionsId);
    ASSERT_EQ(window.opened.size(), 1u);
    EXPECT_EQ(window.opened[0].unitId, 1000);
    EXPECT_EQ(window.opened[0].viewIndex, 12);

    // Once every row is paid, the rebuilt list holds a single empty row.
    for (int row : {0, 1})
        transactions->GetRows().SetCellText(row, kDatePayment, CStringW(u"20240401"));
    ASSERT_TRUE(logic->ExecuteCommand(ContBase::kCmdShowExpiryDates));
    ASSERT_EQ(document->GetTable(1000)->GetRowCount(), 1);
    EXPECT_TRUE(document->GetTable(1000)->GetRows().RowAt(0)->IsEmpty());
}

// A VAT report builder that answers as told and counts its calls.
class AnsweringVatReport : public VatReportLauncher {
public:
    // Counts each call and answers with built, without building anything.
    bool BuildForCommand(ContBase&, const NamedValues&) override {
        ++calls;
        return built;
    }
    bool built = true;
    int calls = 0;
};

// With VAT, the builder is called once, and a report that was not built gives error code 11.
// Without VAT the builder is not called and there is no error. The command counts as handled in
// all three cases.
TEST_F(DoubleEntryCardsTest, TheVatReportCommandFailsWhenNoReportWasBuilt) {
    AnsweringVatReport report;
    VatReportLauncher* previous = SetVatReportLauncher(&report);
    const struct {
        bool hasVat;
        bool built;
        int calls;
        int errorCode;
    } cases[] = {{true, true, 1, 0}, {true, false, 1, 11}, {false, false, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hasVat ? "with" : "without") + " VAT, " + (c.built ? "built" : "not built"));
        logic->GetProperties().hasVat = c.hasVat;
        report.built = c.built;
        report.calls = 0;
        CmdExecute_param request = Request({{"cmd", "acc_vatreport"}});
        logic->RunNamedCommand(request);
        EXPECT_TRUE(request.handled);
        EXPECT_EQ(report.calls, c.calls);
        EXPECT_EQ(request.errorCode, c.errorCode);
    }
    SetVatReportLauncher(previous);
}

TEST_F(DoubleEntryCardsTest, TheCardCommandBuildsOneCardAndKeepsEveryProperty) {
    logic->GetProperties().accountCardOptions.linesBeforeEndOfPage = 9;
    accounts->GetRows().SetCellText(AccountRow("1000"), kBalance, CStringW(u"5.00"));
    const std::string before = Stored(logic->GetProperties().accountCardOptions);

    CmdExecute_param request = Request({{"cmd", "acc_accountcard"}, {"cmd_p1", "1000"}});
    logic->RunNamedCommand(request);
    EXPECT_TRUE(request.handled);
    EXPECT_EQ(request.errorCode, 0);
    EXPECT_EQ(DoubleEntryLines(card).size(), 3u);
    EXPECT_EQ(Stored(logic->GetProperties().accountCardOptions), before);
    // The mismatch is reported, but the recheck flag is the file's own.
    EXPECT_EQ(CountMessages(kMismatchText), 1);
    EXPECT_FALSE(logic->GetProperties().mustRecalculateAll);

    // The command name is matched as written: the same name in capitals is left unhandled.
    CmdExecute_param capitals = Request({{"cmd", "ACC_ACCOUNTCARD"}, {"cmd_p1", "1000"}});
    logic->RunNamedCommand(capitals);
    EXPECT_FALSE(capitals.handled);
}

// A second parameter that names a column sorts by it: the purchase, dated 20240101 as a document,
// comes first. A number is a line count and keeps the entry-date order, with the sale first.
TEST_F(DoubleEntryCardsTest, TheCardCommandsSecondParameterIsASortColumnOrALineCount) {
    // The document dates run the other way round from the entry dates.
    transactions->GetRows().SetCellText(0, kDateDocument, CStringW(u"20240301"));
    transactions->GetRows().SetCellText(1, kDateDocument, CStringW(u"20240101"));
    auto order = [&](const char* p2) {
        CmdExecute_param request = Request({{"cmd", "acc_accountcard"}, {"cmd_p1", "1000"}, {"cmd_p2", p2}});
        logic->RunNamedCommand(request);
        return Cell(card, 0, kDescription);
    };
    EXPECT_EQ(order("DateDocument"), "Purchase");
    EXPECT_EQ(order("5"), "Sale");

    struct Case {
        const char* p2;
        int lines;
    };
    // Only 0 and positive numbers that fit an int are taken. A negative number, a number past the
    // int range (2147483648 is one past the largest) or a column name leaves the line count at 3.
    for (const Case& c : {Case{"5", 5}, Case{"0", 0}, Case{"-4", 3}, Case{"99999999999", 3},
                          Case{"2147483648", 3}, Case{"DateDocument", 3}}) {
        NamedValues values;
        values.Set(CStringW(u"cmd_p2"), Utf8ToText(c.p2));
        SchedaConto_Parametri options;
        options.ReadCommandParameters(values);
        EXPECT_EQ(options.linesBeforeEndOfPage, c.lines) << c.p2;
    }
}

// The balance-by-period command builds the period table. In a double-entry file it is the accounts
// one, whatever cmd_p1 says, with one row per account at that account's index. Account 1000's row
// holds 100.00, 122.00 and -22.00 in cells 1030, 1032 and 1033. The card options stay as stored.
TEST_F(DoubleEntryCardsTest, TheBalancePeriodCommandBuildsTablesOfTheRequestedPeriod) {
    const std::string before = Stored(logic->GetProperties().accountCardOptions);
    CmdExecute_param request = Request({{"cmd", "acc_balanceperiod"},
                                        {"cmd_p1", "Categories"},
                                        {"period_begin", "2024-02-01"},
                                        {"period_end", "2024-02-29"}});
    logic->RunNamedCommand(request);
    EXPECT_TRUE(request.handled);
    const ODTabDati* periods = document->GetTable(ContBase::kPeriodTableId);
    ASSERT_NE(periods, nullptr);
    EXPECT_EQ(Text(periods->GetXmlName()), "AccountsPeriods");
    const int row = AccountRow("1000");
    EXPECT_EQ(Cell(periods, row, 1030), "100.00");
    EXPECT_EQ(Cell(periods, row, 1032), "122.00");
    EXPECT_EQ(Cell(periods, row, 1033), "-22.00");
    EXPECT_EQ(Stored(logic->GetProperties().accountCardOptions), before);
}

TEST_F(DoubleEntryCardsTest, ANonsensePeriodBuildsNothingAndFails) {
    // Rejected end dates: month 13, 30 February, the compact form, digits without zero padding and
    // words; only yyyy-mm-dd counts.
    for (const char* bad : {"2024-13-45", "2024-02-30", "20240201", "2024-2-1", "yesterday"}) {
        // Removed first, so a period table left by an earlier pass cannot hide one built by this
        // one.
        document->DeleteUnit(ContBase::kPeriodTableId);
        messages.Clear(true);
        for (const char* command : {"acc_balanceperiod", "acc_accountcard"}) {
            ClearRows(card);
            CmdExecute_param request = Request(
                {{"cmd", command}, {"cmd_p1", "1000"}, {"period_begin", "2024-01-01"}, {"period_end", bad}});
            logic->RunNamedCommand(request);
            EXPECT_TRUE(request.handled) << bad;
            EXPECT_EQ(request.errorCode, CmdExecute_param::kErrorNotCarriedOut) << bad;
            EXPECT_EQ(card->GetRowCount(), 0) << bad;
        }
        EXPECT_EQ(document->GetTable(ContBase::kPeriodTableId), nullptr) << bad;
        // Two messages, one per command, each naming the text that did not parse.
        EXPECT_EQ(CountMessages(kInvalidDateText), 2) << bad;
        EXPECT_EQ(SubjectOf(kInvalidDateText), bad);
    }
}

TEST(CardHelpersTest, DateColumnAndBrackets) {
    // Brackets go around a code, but an empty code stays empty rather than becoming "[]".
    EXPECT_EQ(TextToUtf8(EncloseInBrackets(CStringW(u"1000"))), "[1000]");
    EXPECT_EQ(TextToUtf8(EncloseInBrackets(CStringW())), "");

    struct Case {
        const char* name;
        const char16_t* date;
        const char16_t* documentDate;
        bool periodOn;
        bool kept;
        const char* sortDate;
    };
    // Without a period, an empty entry date takes the document date. With one, a row after its end
    // is dropped but still gets its date written. A row before its begin is kept, since it feeds
    // the carry-forward.
    const Case cases[] = {
        {"empty date takes the document date", u"", u"20240105", false, true, "20240105"},
        {"own date stays", u"20240201", u"20240105", false, true, "20240201"},
        {"after the period's end", u"20240401", u"", true, false, "20240401"},
        {"before the period's begin is kept", u"20231201", u"", true, true, "20231201"},
    };
    for (const Case& c : cases) {
        SchedaConto_Parametri options;
        options.period = Period(u"20240101", u"20240331");
        options.period.periodOn = c.periodOn;
        RowRecord row;
        row.SetCellText(kDate, CStringW(c.date));
        row.SetCellText(kDateDocument, CStringW(c.documentDate));
        row.SetPageBreak(true);
        EXPECT_EQ(ApplyCardDateColumn(options, row), c.kept) << c.name;
        EXPECT_EQ(TextToUtf8(row.CellText(kDate)), c.sortDate) << c.name;
        // A kept row is locked and loses its page break.
        if (c.kept) {
            EXPECT_EQ(row.GetProtection(), RowRecord::kProtected) << c.name;
            EXPECT_FALSE(row.GetPageBreak()) << c.name;
        }
    }
}

// The currency file: basic CHF, USD at 1.25 (100 USD are 80 CHF).
TEST_F(DoubleEntryCardsTest, TheInfoPaneOfACardRowNamesItsContraUnlessItIsTheMarker) {
    // A split: 50 debited to 1000 and 50 credited to 4000 in two one-sided rows.
    Enter(transactions,
          {{kDate, "20240301"}, {kDebitAccount, "1000"}, {kAmount, "50"}, {kDescription, "Split"}});
    Enter(transactions,
          {{kDate, "20240301"}, {kCreditAccount, "4000"}, {kAmount, "50"}, {kDescription, "Split"}});
    // The codes of the posting lines (start 1) from line 0 on.
    RecordingInfoPane pane;
    // Keeps the headings of the pane's entries that start at 1 and are 15 wide, which hold the
    // codes of the posting lines.
    auto postedCodes = [&] {
        std::vector<std::string> codes;
        for (const RecordingInfoPane::Entry& entry : pane.entries)
            if (entry.kind == "entry" && entry.start == 1 && entry.width == 15)
                codes.push_back(entry.heading);
        return codes;
    };

    // On the sales card the split row names 1000. Its pane lists both postings, the contra 1000
    // last, and the contra's amount at position 55 is 50.00.
    ASSERT_EQ(CardOf(u"4000")[1].contra, "[1000]");
    logic->UpdateInfoPane(ContBase::kAccountCardId, 1, kDescription);
    ASSERT_EQ(postedCodes(), (std::vector<std::string>{"4000", "1000"}));
    const RecordingInfoPane::Entry* contraAmount = pane.At(pane.entries.back().line, 55);
    ASSERT_NE(contraAmount, nullptr);
    EXPECT_EQ(contraAmount->heading, "50.00") << "what the credit posts, the other way round";

    // The "[*]" row of the bank card names no contra account, so only 1000's own line appears.
    ASSERT_EQ(CardOf(u"1000")[2].contra, "[*]");
    logic->UpdateInfoPane(ContBase::kAccountCardId, 2, kDescription);
    EXPECT_EQ(postedCodes(), (std::vector<std::string>{"1000"}));
    // A card row of a two-sided transaction adds no contra line.
    logic->UpdateInfoPane(ContBase::kAccountCardId, 0, kDescription);
    EXPECT_EQ(postedCodes(), (std::vector<std::string>{"1000", "4000"}));
}

// A card run reads Transactions once for all its cards; each card must come
// out as it does alone, one-sided groups, VAT, cost centres and errors
// included, and a run that ended must not keep serving old rows.
TEST_F(DoubleEntryCardsTest, ACardRunGivesEveryCardAsItIsAlone) {
    // Extra rows for the run: a three-row split (50 to 1000 against 30 and 20), a row with 1000 on
    // both sides, a VAT row with a cost centre, and a row naming the unknown 9999.
    Enter(transactions,
          {{kDate, "20240301"}, {kDebitAccount, "1000"}, {kAmount, "50"}, {kDescription, "Split"}});
    Enter(transactions,
          {{kDate, "20240301"}, {kCreditAccount, "4000"}, {kAmount, "30"}, {kDescription, "Split"}});
    Enter(transactions,
          {{kDate, "20240301"}, {kCreditAccount, "2000"}, {kAmount, "20"}, {kDescription, "Split"}});
    Enter(transactions,
          {{kDate, "20240302"}, {kDebitAccount, "1000"}, {kCreditAccount, "1000"}, {kAmount, "9"}});
    Enter(transactions, {{kDate, "20240303"},
                         {kDebitAccount, "2200"},
                         {kCreditAccount, "4000"},
                         {kAmount, "61"},
                         {kVatCode, "V22"},
                         {kCostCentre1, "100"}});
    Enter(transactions,
          {{kDate, "20240304"}, {kDebitAccount, "9999"}, {kCreditAccount, "2000"}, {kAmount, "4"}});
    // Every cell of every card row, its state and its transaction.
    auto whole = [&] {
        std::vector<std::string> out;
        for (int row = 0; row < card->GetRowCount(); ++row) {
            const RowRecord* record = card->GetRows().RowAt(row);
            std::string line =
                std::to_string(record->GetState()) + "/" + std::to_string(record->GetSourceRow());
            for (const int column : {kSysCod, kDate, kContra, kContraDescription, kDescription, kDebit,
                                     kCredit, kCardBalance, kCostCentre1})
                line += "|" + Cell(card, row, column);
            out.push_back(line);
        }
        return out;
    };
    const std::vector<const char16_t*> codes = {u"1000", u"2000", u"2200", u"3000",
                                                u"4000", u".100", u"9999"};
    std::vector<std::vector<std::string>> alone;
    for (const char16_t* code : codes) {
        CardOf(code);
        alone.push_back(whole());
    }
    ASSERT_EQ(alone[0].size(), 5u) << "1000 in four rows (once in the row on both sides), then the totals";

    // Between BeginCardRun and EndCardRun each card must equal the card built alone above.
    logic->BeginCardRun();
    for (size_t i = 0; i < codes.size(); ++i) {
        CardOf(codes[i]);
        EXPECT_EQ(whole(), alone[i]) << TextToUtf8(CStringW(codes[i]));
    }
    logic->EndCardRun();

    // Typed after the run ended, this row must appear on the next card of 1000, one row more than
    // before.
    Enter(transactions,
          {{kDate, "20240305"}, {kDebitAccount, "3000"}, {kCreditAccount, "1000"}, {kAmount, "1"}});
    EXPECT_EQ(CardOf(u"1000").size(), alone[0].size() + 1);
}

class CurrencyCardsTest : public CardFixture {};

// 1000 is kept in CHF and 2000 in USD at 1.25. 100 USD therefore post as 100 / 1.25 = 80.00 on the
// credit side, with 100.00 in the USD column. Cell 1377 of the Totals row holds -100.00. The
// caption names the account's currency.
TEST_F(CurrencyCardsTest, AForeignAccountsCardShowsBothAmounts) {
    HookCountingContDoppia* logic = NewAccounting(130);
    ASSERT_NE(logic, nullptr);
    AccountingProperties& p = logic->GetProperties();
    p.currencyFormat = AmountFormat(2, 1);
    p.currency2Format = AmountFormat(2, 1);
    ODTabDati* accounts = logic->GetAccounts();
    ODTabDati* transactions = logic->GetTransactions();
    ODTabDati* rates = logic->GetExchangeRates();
    ClearRows(accounts);
    ClearRows(transactions);
    ClearRows(rates);
    AddRow(rates, {{1010, "USD"}, {1014, "1.25"}});
    // Types each cell through the table so the hooks run, as Enter does in the double-entry
    // fixture.
    auto type = [](ODTabDati* table, const Cells& cells) {
        EXPECT_TRUE(table->AppendEmptyRow());
        for (const auto& [column, text] : cells) {
            CStringW value = Utf8ToText(text);
            EXPECT_TRUE(table->SetCellText(table->GetRowCount() - 1, column, value));
        }
    };
    type(accounts, {{kAccount, "1000"}, {kBClass, "1"}, {kCurrency, "CHF"}, {kDescription, "Bank"}});
    type(accounts, {{kAccount, "2000"}, {kBClass, "2"}, {kCurrency, "USD"}, {kDescription, "Loan USD"}});
    type(transactions, {{kDate, "20240110"},
                        {kDebitAccount, "1000"},
                        {kCreditAccount, "2000"},
                        {kTransactionCurrency, "USD"},
                        {kAmountCurrency, "100"}});
    SchedaConto_Parametri options;
    options.currentAccount = u"2000";
    ODTabDati* card = logic->BuildAccountCard(options);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(Text(card->GetCaption()), "2000 USD Loan USD");
    ASSERT_EQ(card->GetRowCount(), 2);
    EXPECT_EQ(Cell(card, 0, kCredit), "80.00");
    EXPECT_EQ(Cell(card, 0, kCreditCurrency), "100.00");
    EXPECT_EQ(Cell(card, 1, 1377), "-100.00");
    EXPECT_EQ(CountMessages(kMismatchText), 0);
}

// Cash books and simple accounting, their rows filled straight into the tables.
class CashCardsTest : public CardFixture {
protected:
    // Makes a new file of the given group and kind and keeps it as the fixture's document. It
    // gives nullptr when no file is made or its logic is not a cash book. Only Transactions is
    // emptied, so a file's own accounts, such as its cash account, stay.
    ContCassa* Open(int group, int kind) {
        const NewFileDescriptor descriptor(group, kind, 100);
        document = list.NewDocument(descriptor, false);
        if (!document) return nullptr;
        auto* logic = dynamic_cast<ContCassa*>(document->GetAction());
        if (!logic) return nullptr;
        document->GetBaseData().amountFormat = AmountFormat(2, 1);
        logic->GetProperties().currency2Format = AmountFormat(2, 1);
        ClearRows(logic->GetTransactions());
        return logic;
    }

    // A simple accounting holding only the given accounts and categories.
    ContCassa* OpenSimple(const std::vector<Cells>& accountRows, const std::vector<Cells>& categoryRows) {
        ContCassa* logic = Open(110, 100);
        if (!logic) return nullptr;
        ClearRows(logic->GetAccounts());
        ClearRows(logic->GetCategories());
        for (const Cells& cells : accountRows)
            AddRow(logic->GetAccounts(), cells);
        for (const Cells& cells : categoryRows)
            AddRow(logic->GetCategories(), cells);
        return logic;
    }
};

// The card starts with an opening row at 100.00, then runs 100 + 50 = 150 and 150 - 30 = 120. A
// row with no category shows "[*]" as contra.
TEST_F(CashCardsTest, TheCashAccountsCardRunsFromItsOpening) {
    ContCassa* logic = Open(130, 100);
    ASSERT_NE(logic, nullptr);
    ODTabDati* accounts = logic->GetAccounts();
    const int cash = logic->FindCashAccountRow();
    ASSERT_GE(cash, 0);
    // The key is changed past the hooks, so the key index is marked dirty for the lookup of "CASH"
    // to find the row.
    accounts->GetRows().SetCellText(cash, kAccount, CStringW(u"CASH"));
    accounts->GetRows().SetCellText(cash, kOpening, CStringW(u"100.00"));
    accounts->GetRows().SetCellText(cash, kBalance, CStringW(u"120.00"));
    accounts->MarkKeyIndexDirty();
    ODTabDati* transactions = logic->GetTransactions();
    AddRow(transactions, {{kDate, "20240110"}, {kDescription, "In"}, {kIncome, "50"}});
    AddRow(transactions, {{kDate, "20240112"}, {kDescription, "Out"}, {kExpenses, "30"}});

    SchedaConto_Parametri options;
    options.currentAccount = u"CASH";
    ODTabDati* card = logic->BuildAccountCard(options);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(CashLines(card),
              (std::vector<CardLine>{{"Opening", "", "", "Initial balance", "", "", "100.00"},
                                     {"", "20240110", "[*]", "In", "50.00", "", "150.00"},
                                     {"", "20240112", "[*]", "Out", "", "30.00", "120.00"},
                                     {"Totals", "", "", "Total transactions", "50.00", "30.00", "120.00"}}));
    EXPECT_TRUE(options.cardHasTransactions);
    EXPECT_EQ(CountMessages(kMismatchText), 0);

    // The balance the file holds disagrees: reported for Accounts.
    accounts->GetRows().SetCellText(cash, kBalance, CStringW(u"99.00"));
    logic->BuildAccountCard(options);
    EXPECT_EQ(CountMessages(kMismatchText), 1);
    EXPECT_EQ(SubjectOf(kMismatchText), "CASH");
    EXPECT_TRUE(logic->GetProperties().mustRecalculateAll);
}

// The opening row also shows the second currency: 100.00 at rate 0.9 gives 90.00. The card has
// only that row and Totals.
TEST_F(CashCardsTest, TheOpeningRowCarriesTheSecondCurrency) {
    ContCassa* logic = Open(130, 140);
    ASSERT_NE(logic, nullptr);
    logic->GetProperties().currency2Rate = u"0.9";
    ODTabDati* accounts = logic->GetAccounts();
    const int cash = logic->FindCashAccountRow();
    ASSERT_GE(cash, 0);
    accounts->GetRows().SetCellText(cash, kOpening, CStringW(u"100.00"));
    SchedaConto_Parametri options;
    options.currentAccount = logic->GetCashAccountKey();
    ODTabDati* card = logic->BuildAccountCard(options);
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->GetRowCount(), 2);
    EXPECT_EQ(Cell(card, 0, kSysCod), "Opening");
    EXPECT_EQ(Cell(card, 0, kCurrency2), "90.00");
}

// The SALES row names no account; the card names the account of the row above, BANK, in brackets.
TEST_F(CashCardsTest, ACategoryRowOfASimpleAccountingNamesTheAccountBeforeIt) {
    ContCassa* logic =
        OpenSimple({{{kAccount, "BANK"}, {kDescription, "Bank"}}}, {{{kAccount, "SALES"}, {kDescription, "Sales"}}});
    ASSERT_NE(logic, nullptr);
    ODTabDati* accounts = logic->GetAccounts();
    ODTabDati* transactions = logic->GetTransactions();
    AddRow(transactions, {{kDate, "20240110"}, {kCashAccount, "BANK"}, {kIncome, "100"}});
    AddRow(transactions, {{kDate, "20240110"}, {kCategory, "SALES"}, {kIncome, "100"}});
    AddRow(transactions,
           {{kDate, "20240111"}, {kCostCentre1, "A1"}, {kCashAccount, "BANK"}, {kExpenses, "4"}});

    SchedaConto_Parametri options;
    options.currentAccount = u"SALES";
    ODTabDati* card = logic->BuildAccountCard(options);
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->GetRowCount(), 2);
    EXPECT_EQ(Cell(card, 0, kCashAccount), "[BANK]");
    EXPECT_EQ(Cell(card, 0, kIncome), "100.00");
    EXPECT_EQ(Text(card->GetCaption()), "SALES Sales");

    // A cost centre's card takes the rows of that centre only.
    AddRow(accounts, {{kAccount, ".A1"}, {kDescription, "Centre"}});
    options.currentAccount = u".A1";
    logic->BuildAccountCard(options);
    ASSERT_EQ(card->GetRowCount(), 2);
    EXPECT_EQ(Cell(card, 0, kDate), "20240111");
    EXPECT_EQ(Cell(card, 0, kExpenses), "4.00");
}

// In a card run each card of a simple accounting is the card it is alone:
// category rows name the account above them, cost centres keep their rows.
TEST_F(CashCardsTest, ACardRunGivesEveryCardAsItIsAlone) {
    // A simple accounting with two accounts, a cost centre and two categories. The last
    // transaction names NOWHERE, a cash account the table lacks.
    ContCassa* logic = OpenSimple({{{kAccount, "BANK"}, {kDescription, "Bank"}},
                                   {{kAccount, "CASH"}, {kDescription, "Cash"}},
                                   {{kAccount, ".A1"}, {kDescription, "Centre"}}},
                                  {{{kAccount, "SALES"}, {kDescription, "Sales"}}, {{kAccount, "RENT"}, {kDescription, "Rent"}}});
    ODTabDati* transactions = logic->GetTransactions();
    AddRow(transactions, {{kDate, "20240110"}, {kCashAccount, "BANK"}, {kIncome, "100"}});
    AddRow(transactions, {{kDate, "20240110"}, {kCategory, "SALES"}, {kIncome, "100"}});
    AddRow(transactions,
           {{kDate, "20240111"}, {kCashAccount, "CASH"}, {kCategory, "RENT"}, {kExpenses, "7"}});
    AddRow(transactions, {{kDate, "20240112"}, {kCategory, "RENT"}, {kExpenses, "3"}});
    AddRow(transactions,
           {{kDate, "20240113"}, {kCostCentre1, "A1"}, {kCashAccount, "BANK"}, {kExpenses, "4"}});
    AddRow(transactions, {{kDate, "20240114"}, {kCashAccount, "NOWHERE"}, {kIncome, "1"}});
    ODTabDati* card = logic->GetAccountCard();
    ASSERT_NE(card, nullptr);
    auto cardOf = [&](const char16_t* code) {
        SchedaConto_Parametri options;
        options.currentAccount = code;
        EXPECT_EQ(logic->BuildAccountCard(options), card);
        std::vector<std::string> out;
        for (int row = 0; row < card->GetRowCount(); ++row) {
            std::string line = std::to_string(card->GetRows().RowAt(row)->GetSourceRow());
            for (const int column :
                 {kSysCod, kDate, kCategory, kCashAccount, kDescription, kIncome, kExpenses, kCashBalance})
                line += "|" + Cell(card, row, column);
            out.push_back(line);
        }
        return out;
    };
    const std::vector<const char16_t*> codes = {u"BANK", u"CASH", u"SALES", u"RENT", u".A1", u"NOWHERE"};
    std::vector<std::vector<std::string>> alone;
    for (const char16_t* code : codes)
        alone.push_back(cardOf(code));
    // The RENT card holds the rent row with a cash account and the one without, then Totals.
    ASSERT_EQ(alone[3].size(), 3u) << "both rent rows and the totals";
    EXPECT_NE(alone[2][0].find("[BANK]"), std::string::npos) << alone[2][0];

    // Each card built during the run must match, line by line, the card built alone above.
    logic->BeginCardRun();
    for (size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(cardOf(codes[i]), alone[i]) << TextToUtf8(CStringW(codes[i]));
    logic->EndCardRun();
}

// The transaction's cells hold "[" and ".", yet cards of those codes stay empty, so a code must
// name an account or category to get rows.
TEST_F(CashCardsTest, CodesThatNameNothingGiveOnlyTheTotalsRow) {
    ContCassa* logic = Open(110, 110);
    ASSERT_NE(logic, nullptr);
    AddRow(logic->GetTransactions(),
           {{kDate, "20240110"}, {kCashAccount, "["}, {kCategory, "."}, {kIncome, "1"}});
    const std::u16string longCode(200, u'7');
    for (const std::u16string& code :
         {std::u16string(u"["), std::u16string(u"."), std::u16string(u";"), longCode}) {
        SchedaConto_Parametri options;
        options.currentAccount = CStringW(code.c_str());
        ODTabDati* card = logic->BuildAccountCard(options);
        ASSERT_NE(card, nullptr);
        ASSERT_EQ(card->GetRowCount(), 1) << TextToUtf8(options.currentAccount);
        EXPECT_EQ(Cell(card, 0, kSysCod), "Totals");
        EXPECT_TRUE(Text(card->GetCaption()).ends_with(" [Account not found]")) << Text(card->GetCaption());
    }
}

// In a cash book the period table is the categories one; with no period given the command still
// builds it, and the stored options are unchanged.
TEST_F(CashCardsTest, TheBalancePeriodCommandOfACashBookUsesItsCategories) {
    ContCassa* logic = Open(130, 100);
    ASSERT_NE(logic, nullptr);
    const std::string before = Stored(logic->GetProperties().accountCardOptions);
    CmdExecute_param request = Request({{"cmd", "acc_balanceperiod"}, {"cmd_p1", "Categories"}});
    logic->RunNamedCommand(request);
    EXPECT_TRUE(request.handled);
    const ODTabDati* periods = document->GetTable(ContBase::kPeriodTableId);
    ASSERT_NE(periods, nullptr);
    EXPECT_EQ(Text(periods->GetXmlName()), "CategoriesPeriods");
    EXPECT_EQ(Stored(logic->GetProperties().accountCardOptions), before);
}

} // namespace
