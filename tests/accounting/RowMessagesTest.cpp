/*
 * Tests how row checks turn findings into user-visible output: messages recorded for transaction
 * and VAT code rows, entries in an info pane, an account row's error state, dispatch of row
 * analysis to a kind, and a few texts. The fixture builds an accounting object with
 * NewAccounting(110) and empties the message list before each test. Messages reads the list back
 * and checks that every record carries the expected unit, row and column. The expected lists
 * compare help ids and subject texts in order, so the order in which findings are reported is part
 * of what is tested.
 */
#include "AccountingDocumentFixture.h"
#include "RecordingInfoPane.h"

#include "accounting/RowMessages.h"
#include "accounting/TipoContiBase.h"
#include "accounting/TipoMovBase.h"
#include "accounting/TipoRigaCodIva.h"
#include "core/LangString.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using Reported = std::vector<std::pair<int, std::string>>;

// A transaction with every finding set, each cost centre named after itself.
TipoMovBase EveryFlag() {
    TipoMovBase mov;
    // Reset(4) gives the transaction row index 4, which every message of the first test must
    // carry.
    mov.Reset(4);
    mov.date = u"20231231";
    mov.vatCode = u"V22";
    mov.vatAccount = u"2200";
    // A list of pointers lets one loop raise all sixteen transaction flags, so a new flag only
    // needs adding here.
    for (bool* flag :
         {&mov.noEntryDate, &mov.lockedPeriod, &mov.vatCodeNotFound, &mov.cardPercentageWithAmountType,
          &mov.cardPercentageTooLarge, &mov.vatDataDiffer, &mov.vatAccountNotFound,
          &mov.vatAccountNotInBasicCurrency, &mov.vatGreaterThanAmount, &mov.recoverableVatWrong,
          &mov.dueVatWrong, &mov.vatAccountUsedTwice, &mov.cardPercentageUsed, &mov.costCentreMinusSign,
          &mov.dateBeforeOpening, &mov.dateAfterClosing})
        *flag = true;
    // Each code starts with a different character, so a subject shows which of the three centres a
    // message came from.
    const char* codes[3] = {".C1", ",C2", ";C3"};
    TipoMovBase::CostCentre* centres[3] = {&mov.costCentre1, &mov.costCentre2, &mov.costCentre3};
    for (int i = 0; i < 3; ++i) {
        centres[i]->account = Utf8ToText(codes[i]);
        // The chained assignment sets all three findings of a cost centre at once.
        centres[i]->notFound = centres[i]->notInEnteredCurrency = centres[i]->foreignWhileVatSplit = true;
    }
    return mov;
}

// Formats a yyyymmdd text as a locale date with a four-digit year, the form the date findings use
// as their subject.
std::string DateText(const char* date) {
    CStringW text = Utf8ToText(date);
    text.FormatLocaleDateFullYear();
    return TextToUtf8(text);
}

class RowMessagesTest : public AccountingDocumentFixture {
protected:
    void SetUp() override {
        AccountingDocumentFixture::SetUp();
        logic = NewAccounting(110);
        ASSERT_NE(logic, nullptr);
        // Emptying the list here means each test sees only the messages its own calls record.
        messages.Clear(true);
    }

    // Oldest first, with the unit, row and column each must carry.
    Reported Messages(int unitId, int row) const {
        Reported out;
        // The walk runs from the highest index down to 0, which this helper treats as oldest
        // first.
        for (int i = messages.GetCount() - 1; i >= 0; --i) {
            const MessageRecord* record = messages.GetMessage(i);
            // A record with the wrong unit, row or column fails the test but is still collected,
            // so the order check below reports too.
            EXPECT_EQ(record->unit, document->GetTable(unitId)->GetUnitRef());
            EXPECT_EQ(record->row, row);
            EXPECT_EQ(record->column, 0);
            out.push_back({record->helpId, TextToUtf8(record->subject)});
        }
        return out;
    }

    HookCountingContDoppia* logic = nullptr;
};

TEST_F(RowMessagesTest, TransactionMessagesInTheirOrder) {
    ODTabDati* transactions = logic->GetTransactions();
    ASSERT_TRUE(logic->ReportTransactionMessages(transactions, EveryFlag()));
    const std::string date = DateText("20231231");
    // Twenty-two messages: one for each of the sixteen flags plus two for each of the three cost
    // centres. The date findings come last, each with the formatted date as its subject.
    const Reported expected = {
        {5364, ""},     {5363, ""},     {5350, "V22"}, {5366, ""},    {5418, ""},    {5365, "V22"},
        {5356, "2200"}, {5405, "2200"}, {5406, ""},    {5412, ".C1"}, {5357, ".C1"}, {5413, ",C2"},
        {5358, ",C2"},  {5414, ";C3"},  {5359, ";C3"}, {5407, ""},    {5408, ""},    {5409, ""},
        {5410, ""},     {5411, ""},     {5360, date},  {5361, date},
    };
    EXPECT_EQ(Messages(ContBase::kTransactionsId, 4), expected);
    // The subject is the formatted date, not the raw text, yet it still holds the year.
    EXPECT_NE(date, "20231231");
    EXPECT_NE(date.find("2023"), std::string::npos);

    // A clean row reports nothing; no table, nothing either.
    messages.Clear(true);
    TipoMovBase clean;
    clean.Reset(1);
    EXPECT_TRUE(logic->ReportTransactionMessages(transactions, clean));
    // A null table still returns true but records nothing, even though every flag is set.
    EXPECT_TRUE(logic->ReportTransactionMessages(nullptr, EveryFlag()));
    EXPECT_EQ(messages.GetCount(), 0);
}

TEST_F(RowMessagesTest, ThreeCostCentresNameTheirOwnCodes) {
    TipoMovBase mov = EveryFlag();
    // This row copies only the cost centres, so all transaction flags stay off.
    TipoMovBase only;
    only.Reset(2);
    only.costCentre1 = mov.costCentre1;
    only.costCentre2 = mov.costCentre2;
    only.costCentre3 = mov.costCentre3;
    logic->ReportTransactionMessages(logic->GetTransactions(), only);
    // Each centre gives its two messages in centre order, each naming its own code.
    const Reported expected = {{5412, ".C1"}, {5357, ".C1"}, {5413, ",C2"},
                               {5358, ",C2"}, {5414, ";C3"}, {5359, ";C3"}};
    EXPECT_EQ(Messages(ContBase::kTransactionsId, 2), expected);
}

TEST_F(RowMessagesTest, InfoPaneEntriesOfATransaction) {
    // Entries appear only while a pane exists. NoPaneNoEntries shows that without one the start
    // line comes back unchanged.
    RecordingInfoPane pane;
    const int next = AddTransactionInfoEntries(EveryFlag(), 3);
    const std::string date = DateText("20231231");
    struct Expected {
        const char* kind;
        int id;
        std::string subject;
    };
    // The pane list differs from the messages. The foreign-while-split finding adds entries for
    // each centre, the date and VAT account show as subjects where messages had none, and some
    // entries are blue rather than red.
    const std::vector<Expected> expected = {
        {"red", 5364, ""},     {"red", 5363, date},   {"red", 5350, "V22"},   {"red", 5365, "V22"},
        {"red", 5356, "2200"}, {"red", 5405, "2200"}, {"red", 5406, "2200"},  {"red", 5415, ".C1"},
        {"red", 5412, ".C1"},  {"red", 5357, ".C1"},  {"red", 5416, ",C2"},   {"red", 5413, ",C2"},
        {"red", 5358, ",C2"},  {"red", 5417, ";C3"},  {"red", 5414, ";C3"},   {"red", 5359, ";C3"},
        {"blue", 5407, ""},    {"blue", 5408, ""},    {"blue", 5409, "2200"}, {"blue", 5366, ""},
        {"red", 5418, ""},     {"blue", 5410, ""},    {"blue", 5411, ""},     {"blue", 5360, date},
        {"blue", 5361, date},
    };
    ASSERT_EQ(pane.entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(pane.entries[i].kind, expected[i].kind);
        EXPECT_EQ(pane.entries[i].stringId, expected[i].id);
        EXPECT_EQ(pane.entries[i].heading, expected[i].subject);
        EXPECT_EQ(pane.entries[i].line, 3 + int(i));
    }
    EXPECT_EQ(next, 3 + int(expected.size()));

    // Only the second cost centre in a foreign currency: its own code.
    pane.Clear();
    TipoMovBase mov;
    mov.Reset(0);
    mov.costCentre1.account = u".C1";
    mov.costCentre2.account = u",C2";
    mov.costCentre2.foreignWhileVatSplit = true;
    // The first centre has a code but no finding, so only the second centre yields an entry, and
    // start 0 returns 1.
    EXPECT_EQ(AddTransactionInfoEntries(mov, 0), 1);
    ASSERT_EQ(pane.entries.size(), 1u);
    EXPECT_EQ(pane.entries[0].stringId, 5416);
    EXPECT_EQ(pane.entries[0].heading, ",C2");
}

TEST_F(RowMessagesTest, NoPaneNoEntries) {
    EXPECT_EQ(AddTransactionInfoEntries(EveryFlag(), 5), 5);
}

TEST_F(RowMessagesTest, VatCodeRowMessages) {
    TipoRigaCodIva row;
    row.Begin(6);
    row.code = u"V8";
    row.group = u"G1";
    row.gr = u"G9";
    row.vatAccount = u"2200";
    // Two findings give two messages: the Gr one (subject G9) comes before the group one (subject
    // G1).
    row.grNotFound = true;
    row.groupExistsTwice = true;
    ASSERT_TRUE(logic->ReportVatCodeRowMessages(row));
    EXPECT_EQ(Messages(ContBase::kVatCodesId, 6), (Reported{{5352, "G9"}, {5349, "G1"}}));

    messages.Clear(true);
    // With every finding raised, seven messages come out. Both Gr messages name G9, and the code
    // and VAT account messages come before them.
    row.codeExistsTwice = row.vatAccountNotFound = row.vatAccountNotInBasicCurrency = row.groupWithCode =
        row.groupEqualsGr = true;
    logic->ReportVatCodeRowMessages(row);
    const Reported all = {{5251, "V8"}, {5257, "2200"}, {5405, "2200"}, {5355, "V8"},
                          {5352, "G9"}, {5353, "G9"},   {5349, "G1"}};
    EXPECT_EQ(Messages(ContBase::kVatCodesId, 6), all);

    // After a reset the record reports nothing.
    messages.Clear(true);
    // Reset puts the row index back to -1 and clears the flags and code, so nothing is reported
    // afterwards.
    row.Reset();
    EXPECT_EQ(row.rowIndex, -1);
    EXPECT_FALSE(row.groupExistsTwice);
    EXPECT_EQ(TextToUtf8(row.code), "");
    logic->ReportVatCodeRowMessages(row);
    EXPECT_EQ(messages.GetCount(), 0);
}

TEST_F(RowMessagesTest, AccountRowErrorState) {
    // Member pointers let one loop try each error flag alone on a fresh row.
    bool TipoContiBase::*flags[] = {&TipoContiBase::openingWithoutAccount, &TipoContiBase::groupAndAccount,
                                    &TipoContiBase::duplicateGroup,        &TipoContiBase::grNotFound,
                                    &TipoContiBase::grIsOwnGroup,          &TipoContiBase::duplicateAccount};
    for (auto flag : flags) {
        TipoContiBase row;
        row.Reset(3);
        // The state starts at 1 so the test can see any error flag move it to 2.
        row.rowState = 1;
        row.*flag = true;
        EXPECT_TRUE(logic->SetAccountRowErrorState(row));
        EXPECT_EQ(row.rowState, 2);
    }
    // Findings that are not errors leave the state alone.
    TipoContiBase row;
    row.Reset(3);
    row.rowState = 1;
    // These flags are findings but not errors, so the state must stay 1.
    row.isCostCentre1 = row.isSegment = true;
    logic->SetAccountRowErrorState(row);
    EXPECT_EQ(row.rowState, 1);
}

// A kind whose own records are recognised by the dispatch.
class RecordingKind : public ContDoppia {
public:
    using ContDoppia::ContDoppia;
    // Resets the record for the given row and marks it as having postings, so a test can tell that
    // dispatch reached this override.
    bool AnalyseKindTransactionRow(int rowIndex, RowRecord&, TipoMovBase& out) override {
        out.Reset(rowIndex);
        out.hasPostings = true;
        return true;
    }
};

TEST_F(RowMessagesTest, DispatchToTheKind) {
    RowRecord row;
    TipoContiBase account;
    account.Reset(9);
    account.duplicateAccount = true;
    account.account = u"1000";
    // The base kind returns false, but the record is still reset: the row index becomes 2 and the
    // old flag and account are cleared.
    EXPECT_FALSE(logic->AnalyseAccountRowByKind(logic->GetAccounts(), 2, row, account));
    EXPECT_EQ(account.rowIndex, 2);
    EXPECT_FALSE(account.duplicateAccount);
    EXPECT_EQ(TextToUtf8(account.account), "");

    TipoMovBase mov = EveryFlag();
    // Transactions behave the same way: the flags set by EveryFlag are gone and the row index is
    // 5.
    EXPECT_FALSE(logic->AnalyseTransactionRowByKind(5, row, mov));
    EXPECT_EQ(mov.rowIndex, 5);
    EXPECT_FALSE(mov.vatCodeNotFound);
    EXPECT_FALSE(mov.costCentre2.notFound);

    RecordingKind kind(document, NewFileDescriptor(100, 110, 100));
    mov = EveryFlag();
    // With the override in place, dispatch returns true and the record carries what the override
    // wrote.
    EXPECT_TRUE(kind.AnalyseTransactionRowByKind(8, row, mov));
    EXPECT_EQ(mov.rowIndex, 8);
    EXPECT_TRUE(mov.hasPostings);
}

TEST(RowMessagesTextTest, DifferenceRangeAndTheNewText) {
    EXPECT_EQ(TextToUtf8(FormatDifferenceRange(3, 17)), "Possible difference (from row: 3  - to row: 17)");
    // Row 0 leaves the from-row value blank, but the spacing around the dash stays the same as in
    // the line above.
    EXPECT_EQ(TextToUtf8(FormatDifferenceRange(0, 5)), "Possible difference (from row:   - to row: 5)");
    EXPECT_EQ(TextToUtf8(LoadLangString(RowMessages::kCardPercentageTooLarge)),
              "Credit card percentage of 100 or more: VAT/Sales tax not calculated");
}

} // namespace
