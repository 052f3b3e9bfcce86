/*
 * Tests how a double-entry file made with NewAccounting(110) finds accounts and categories by
 * code, splits a code into parts, posts amounts into an account row and takes them out again, and
 * analyses an account row into flags. Each test starts from an empty Accounts table. Post builds a
 * PostingRequest for PostAmount, and PostedCells reads the six cells a posting may touch, in the
 * order of kPostedColumns. Flags turns an analysis result into a digit string, so one expectation
 * covers every flag. NormalizeCostCentreCode, a free function, is tested apart with its own table
 * of cases.
 */
#include "AccountingDocumentFixture.h"

#include "accounting/AccountKeyCounts.h"
#include "accounting/TipoContiBase.h"

#include <array>

namespace {

constexpr int kAccount = 1011;
constexpr int kGroup = 1010;
constexpr int kGr = 1014;
constexpr int kOpening = 1024;
constexpr int kBalance = 1025;
constexpr int kDebit = 1026;
constexpr int kCredit = 1027;
constexpr int kPeriodBegin = 1030;
constexpr int kPeriodDebit = 1031;
constexpr int kPeriodCredit = 1032;
// PostedCells and each posting case's expected array follow this order: Balance, Debit, Credit,
// PeriodBegin, PeriodDebit, PeriodCredit.
constexpr std::array<int, 6> kPostedColumns = {kBalance,     kDebit,       kCredit,
                                               kPeriodBegin, kPeriodDebit, kPeriodCredit};

class ContBasePostingTest : public AccountingDocumentFixture {
protected:
    void SetUp() override {
        AccountingDocumentFixture::SetUp();
        logic = NewAccounting(110);
        ASSERT_NE(logic, nullptr);
        accounts = logic->GetAccounts();
        ASSERT_NE(accounts, nullptr);
        ClearRows(accounts);
    }

    std::array<std::string, 6> PostedCells(int row) const {
        std::array<std::string, 6> cells;
        for (size_t i = 0; i < kPostedColumns.size(); ++i)
            cells[i] = Cell(accounts, row, kPostedColumns[i]);
        return cells;
    }

    // Posts into Accounts unless another table id is given. add false takes out a posting that was
    // made earlier.
    bool Post(const char* amount, int kind, bool add, int row, int tableId = ContBase::kAccountsId) {
        PostingRequest request;
        request.amount = Utf8ToText(amount);
        request.kind = kind;
        request.add = add;
        request.row = row;
        request.tableId = tableId;
        return logic->PostAmount(request);
    }

    HookCountingContDoppia* logic = nullptr;
    ODTabDati* accounts = nullptr;
};

// "3000" is in both tables and is found in Categories (101) at row 1, so Categories is searched
// first. Only whole codes match: "300" and "1000:A" are not found, and neither is an empty code.
TEST_F(ContBasePostingTest, LookupFindsCategoriesBeforeAccounts) {
    AddRow(accounts, {{kAccount, "1000"}});
    AddRow(accounts, {{kAccount, "3000"}});
    AddCategories(*logic);
    AddRow(logic->GetCategories(), {{kAccount, "X"}});
    AddRow(logic->GetCategories(), {{kAccount, "3000"}});

    struct Case {
        const char* code;
        bool found;
        int tableId;
        int row;
    } cases[] = {
        {"1000", true, 100, 0},   {"3000", true, 101, 1}, {"X", true, 101, 0},
        {"1000:A", false, 0, -1}, {"", false, 0, -1},     {"300", false, 0, -1},
    };
    for (const Case& c : cases) {
        // Both outputs start at 7, so the test proves that a failed lookup writes 0 and -1 into
        // them.
        int tableId = 7;
        int row = 7;
        EXPECT_EQ(logic->FindAccountOrCategory(Utf8ToText(c.code), tableId, row), c.found) << c.code;
        EXPECT_EQ(tableId, c.tableId) << c.code;
        EXPECT_EQ(row, c.row) << c.code;
    }
    // FindAccount looks in Accounts only.
    int row = 7;
    // FindAccount ignores Categories: "X" exists only there and gives false with row -1.
    EXPECT_TRUE(logic->FindAccount(u"3000", row));
    EXPECT_EQ(row, 1);
    EXPECT_FALSE(logic->FindAccount(u"X", row));
    EXPECT_EQ(row, -1);
}

// The key changes through the table's SetCellText, and the lookup must then miss the old code and
// find the new one at the same row.
TEST_F(ContBasePostingTest, LookupFollowsKeyChangesMadeThroughTheTable) {
    AddRow(accounts, {{kAccount, "1000"}});
    int row = -1;
    ASSERT_TRUE(logic->FindAccount(u"1000", row));
    CStringW renamed(u"1001");
    ASSERT_TRUE(accounts->SetCellText(0, kAccount, renamed));
    EXPECT_FALSE(logic->FindAccount(u"1000", row));
    EXPECT_TRUE(logic->FindAccount(u"1001", row));
    EXPECT_EQ(row, 0);
}

TEST_F(ContBasePostingTest, AccountCellTextNeedsAnAccountTable) {
    AddRow(accounts, {{kAccount, "1000"}, {1012, "Cash"}});
    CStringW text(u"old");
    // Table 100 is Accounts, and the description cell of row 0 is read.
    EXPECT_TRUE(logic->GetAccountCellText(100, 0, 1012, text));
    EXPECT_EQ(Text(text), "Cash");
    text = u"old";
    // No Categories table in a double-entry file; 103 is no account table.
    EXPECT_FALSE(logic->GetAccountCellText(101, 0, 1012, text));
    // A refused read empties the output: "old" does not survive.
    EXPECT_TRUE(!text.HasText());
    EXPECT_FALSE(logic->GetAccountCellText(103, 0, 1012, text));
}

// Parts are split at colons. A code without a separator is returned whole for any part, while
// "1000:A:B" gives "" for part 3 and the whole code for part -1. The minus splits only when
// minusAsSegmentSeparator is set.
TEST_F(ContBasePostingTest, CodeParts) {
    struct Case {
        const char* code;
        bool minusSeparates;
        int part;
        const char* expected;
    } cases[] = {
        {"1000:A:B", false, 0, "1000"},
        {"1000:A:B", false, 1, "A"},
        {"1000:A:B", false, 2, "B"},
        {"1000:A:B", false, 3, ""},
        {"1000:A:B", false, -1, "1000:A:B"},
        {"1000-A", false, 0, "1000-A"},
        {"1000-A", false, 1, "1000-A"},
        {"1000-A", true, 0, "1000"},
        {"1000-A", true, 1, "A"},
        // A colon wins over the minus.
        {"1000-A:B", true, 0, "1000-A"},
        {"", true, 1, ""},
        {"1000", false, 2, "1000"},
    };
    for (const Case& c : cases) {
        logic->GetProperties().minusAsSegmentSeparator = c.minusSeparates;
        // The output starts as "stale", so each case also proves that the output is overwritten.
        CStringW out(u"stale");
        logic->GetAccountCodePart(out, Utf8ToText(c.code), c.part);
        EXPECT_EQ(Text(out), c.expected) << c.code << " part " << c.part;
    }
}

// The cases trace the kinds. Kind 2 moves Balance: -100 turns 300 into 200 and credit 50 into 150,
// and +100 gives 400 with debit 400; "--100" acts like "-100". Kind 3 moves only PeriodBegin (10 ±
// 50). Kind 4 puts a positive amount in PeriodDebit and a negative one, unsigned, in PeriodCredit.
TEST_F(ContBasePostingTest, PostingFollowsSignAndKind) {
    struct Case {
        const char* amount;
        int kind;
        std::array<const char*, 6> expected; // Balance, Debit, Credit, PeriodBegin, PeriodDebit, PeriodCredit
    } cases[] = {
        {"-100.00", 2, {"200.00", "300.00", "150.00", "10.00", "", ""}},
        {"100", 2, {"400.00", "400.00", "50.00", "10.00", "", ""}},
        {"--100", 2, {"200.00", "300.00", "150.00", "10.00", "", ""}},
        {"-50", 3, {"300.00", "300.00", "50.00", "-40.00", "", ""}},
        {"50", 3, {"300.00", "300.00", "50.00", "60.00", "", ""}},
        {"-50", 4, {"300.00", "300.00", "50.00", "10.00", "", "50.00"}},
        {"75.5", 4, {"300.00", "300.00", "50.00", "10.00", "75.50", ""}},
        // A posting that brings Balance to zero empties the cell.
        {"-300", 2, {"", "300.00", "350.00", "10.00", "", ""}},
    };
    for (const Case& c : cases) {
        // Each case starts from the same freshly added row, so the expectations are all relative
        // to 300.00, 300.00, 50.00 and 10.00.
        ClearRows(accounts);
        const int row = AddRow(accounts, {{kAccount, "1000"},
                                          {kBalance, "300.00"},
                                          {kDebit, "300.00"},
                                          {kCredit, "50.00"},
                                          {kPeriodBegin, "10.00"}});
        const auto before = PostedCells(row);
        ASSERT_TRUE(Post(c.amount, c.kind, true, row)) << c.amount;
        const auto after = PostedCells(row);
        for (size_t i = 0; i < kPostedColumns.size(); ++i)
            EXPECT_EQ(after[i], c.expected[i])
                << c.amount << " kind " << c.kind << " column " << kPostedColumns[i];
        // Taking the posting out restores every cell.
        ASSERT_TRUE(Post(c.amount, c.kind, false, row));
        // The check compares exact texts, so taking a posting out must produce the same cell
        // texts, not just equal amounts.
        EXPECT_EQ(PostedCells(row), before) << c.amount << " kind " << c.kind;
    }
}

// Balance must come back as exactly "0.01", and the untouched cells stay empty. Credit stays
// "7.105" unless a negative kind 2 posting writes it, which turns it into "7.11" in two decimals.
TEST_F(ContBasePostingTest, AddingThenRemovingRestoresCellsExactly) {
    // Amounts with more decimals than the file, and cells not yet in its format.
    const char* amounts[] = {"-100", "0.005", "-0.005", "10.015", "-2.675", "123456789.125", "0.0049"};
    for (const char* amount : amounts) {
        for (int kind : {2, 3, 4}) {
            ClearRows(accounts);
            const int row = AddRow(accounts, {{kAccount, "1000"}, {kBalance, "0.01"}, {kCredit, "7.105"}});
            ASSERT_TRUE(Post(amount, kind, true, row));
            ASSERT_TRUE(Post(amount, kind, false, row));
            const auto cells = PostedCells(row);
            EXPECT_EQ(cells[0], "0.01") << amount << " kind " << kind;
            // Written back in the file's format.
            EXPECT_EQ(cells[2], kind == 2 && amount[0] == '-' ? "7.11" : "7.105")
                << amount << " kind " << kind;
            // Indices 1, 3, 4 and 5 are Debit, PeriodBegin, PeriodDebit and PeriodCredit, none of
            // which this row has a value in.
            for (size_t i : {1u, 3u, 4u, 5u})
                EXPECT_EQ(cells[i], "") << amount << " kind " << kind << " column " << kPostedColumns[i];
        }
    }
}

TEST_F(ContBasePostingTest, NothingToPostAndMissingTargets) {
    const int row = AddRow(accounts, {{kAccount, "1000"}, {kBalance, "5.00"}});
    const auto before = PostedCells(row);
    // An empty amount, kinds 0 and 5, and an amount that rounds to zero are each accepted and
    // change nothing.
    EXPECT_TRUE(Post("", 2, true, row));
    EXPECT_TRUE(Post("10", 0, true, row));
    EXPECT_TRUE(Post("10", 5, true, row));
    EXPECT_TRUE(Post("0.001", 2, true, row)); // rounds to nothing
    EXPECT_EQ(PostedCells(row), before);
    // No such table or row: refused, nothing changed.
    EXPECT_FALSE(Post("10", 2, true, row, ContBase::kCategoriesId));
    EXPECT_FALSE(Post("10", 2, true, row, ContBase::kTransactionsId));
    EXPECT_FALSE(Post("10", 2, true, 5));
    EXPECT_EQ(PostedCells(row), before);
}

// A posting writes around the edit hooks: the hook count stays 0, Debit 1 + 2 becomes "3.00", the
// typed input text is dropped and the table is marked modified.
TEST_F(ContBasePostingTest, PostingRunsNoEditHooksAndDropsTheInputText) {
    const int row = AddRow(accounts, {{kAccount, "1000"}, {kDebit, "1"}});
    accounts->GetRows().SetInputText(row, kDebit, u"1 typed");
    accounts->SetModified(false);
    logic->hookCalls = 0;
    ASSERT_TRUE(Post("2", 2, true, row));
    EXPECT_EQ(logic->hookCalls, 0);
    EXPECT_EQ(Cell(accounts, row, kDebit), "3.00");
    CStringW input;
    accounts->GetRows().RowAt(row)->GetInputText(kDebit, input);
    EXPECT_TRUE(!input.HasText());
    EXPECT_TRUE(accounts->IsModified());
    // The edit road of the table does run them: the count above is not blind.
    CStringW text(u"2000");
    ASSERT_TRUE(accounts->SetCellText(row, kAccount, text));
    EXPECT_GT(logic->hookCalls, 0);
}

// Flags of one analysed row as a text of digits: ordinary account, cost
// centres 1 to 3, segment, then duplicate account, group and account,
// duplicate group, Gr not found, Gr is own group, opening without account.
std::string Flags(const TipoContiBase& r) {
    std::string out;
    for (bool flag : {r.isOrdinaryAccount, r.isCostCentre1, r.isCostCentre2, r.isCostCentre3, r.isSegment,
                      r.duplicateAccount, r.groupAndAccount, r.duplicateGroup, r.grNotFound, r.grIsOwnGroup,
                      r.openingWithoutAccount})
        out += flag ? '1' : '0';
    return out;
}

// Rows 0 and 1 share "1000" and are both duplicates. Gr "TOT" resolves to row 4, the TOT group,
// while "tot" is not found because the match is case-sensitive. Rows 2 and 3 both give group "A",
// so both are duplicate groups. The leading . , ; : mark cost centres 1 to 3 and a segment, and
// "10000" is no duplicate of "1000".
TEST_F(ContBasePostingTest, AccountRowAnalysis) {
    struct Case {
        Cells cells;
        const char* flags; // as Flags()
        int grRow;
        const char* group;
    } cases[] = {
        /*0*/ {{{kAccount, "1000"}, {kGr, "TOT"}}, "10000100000", 4, ""},
        /*1*/ {{{kAccount, "1000"}}, "10000100000", -1, ""},
        /*2*/ {{{kGroup, "A:Assets"}, {kGr, "TOT"}}, "00000001000", 4, "A"},
        /*3*/ {{{kGroup, "A"}, {kGr, "tot"}}, "00000001100", -1, "A"},
        /*4*/ {{{kGroup, "TOT"}, {kGr, "TOT"}}, "00000000010", 4, "TOT"},
        /*5*/ {{{kOpening, "100.00"}}, "00000000001", -1, ""},
        /*6*/ {{{kAccount, ".C1"}, {kOpening, "1"}}, "01000000000", -1, ""},
        /*7*/ {{{kAccount, ",C2"}}, "00100000000", -1, ""},
        /*8*/ {{{kAccount, ";C3"}}, "00010000000", -1, ""},
        /*9*/ {{{kAccount, ":S1"}}, "00001000000", -1, ""},
        /*10*/ {{{kGroup, "G"}, {kAccount, "2000"}}, "10000010000", -1, "G"},
        /*11*/ {{{kAccount, "3000"}, {kGr, "NOPE"}}, "10000000100", -1, ""},
        // A group whose first part is empty is no group.
        /*12*/ {{{kGroup, ":x"}, {kOpening, "5"}}, "00000000001", -1, ""},
        /*13*/ {{{kAccount, "10000"}}, "10000000000", -1, ""},
    };
    for (const Case& c : cases)
        AddRow(accounts, c.cells);
    // The counts are built once over every row; an analysis with them must match one without them,
    // row by row.
    const AccountKeyCounts counts(accounts->GetRows());
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const RowRecord& row = *accounts->GetRows().RowAt(i);
        TipoContiBase single;
        TipoContiBase inPass;
        ASSERT_TRUE(logic->AnalyseAccountRowBase(accounts, i, row, single));
        ASSERT_TRUE(logic->AnalyseAccountRowBase(accounts, i, row, inPass, &counts));
        EXPECT_EQ(Flags(single), cases[i].flags) << "row " << i;
        EXPECT_EQ(Flags(inPass), cases[i].flags) << "row " << i;
        EXPECT_EQ(single.grRow, cases[i].grRow) << "row " << i;
        EXPECT_EQ(inPass.grRow, cases[i].grRow) << "row " << i;
        EXPECT_EQ(Text(single.group), cases[i].group) << "row " << i;
        EXPECT_EQ(single.rowIndex, i);
    }
    TipoContiBase fields;
    // Row index 0 is passed with row 6's record, and the fields come out as ".C1", so they are
    // read from the record, not from the table row.
    logic->AnalyseAccountRowBase(accounts, 0, *accounts->GetRows().RowAt(6), fields);
    EXPECT_EQ(Text(fields.account), ".C1");
    EXPECT_EQ(Text(fields.opening), "1");
    EXPECT_EQ(Text(fields.gr), "");
}

// Without a table the analysis returns false and clears the flags set beforehand, but the output
// still gets the row index it was given.
TEST_F(ContBasePostingTest, AccountRowAnalysisWithoutTableResetsAndFails) {
    TipoContiBase out;
    out.duplicateAccount = true;
    RowRecord row;
    row.SetCellText(kAccount, u"1000");
    EXPECT_FALSE(logic->AnalyseAccountRowBase(nullptr, 3, row, out));
    EXPECT_FALSE(out.duplicateAccount);
    EXPECT_EQ(out.rowIndex, 3);
}

// For example, "[.-;X]" with negative gives "-X", and ".5" gives "5". "X.1" stays as it is because
// its dot is not at the front. "[]" and ";-" leave nothing, so no minus is added even when
// negative is set.
TEST(NormalizeCostCentreCodeTest, Cases) {
    struct Case {
        const char16_t* code;
        bool negative;
        const char* expected;
    } cases[] = {
        {u"[.-;X]", true, "-X"}, {u"", true, ""},   {u".5", false, "5"},    {u",,A", true, "-A"},
        {u"[]", true, ""},       {u";-", true, ""}, {u"X.1", false, "X.1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToUtf8(NormalizeCostCentreCode(c.code, c.negative)), c.expected) << c.expected;
}

} // namespace
