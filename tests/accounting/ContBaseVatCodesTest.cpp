/*
 * Tests how a double-entry accounting logic checks rows of its VAT code table, through
 * AnalyseVatCodeRow, VatCodeRowChanged and ShowVatCodeRowInfo. Each test first calls Open, which
 * creates the accounting, empties the VAT code and account tables and adds three known accounts.
 * Rows are then added to the VAT code table, and the tests compare the TipoRigaCodIva flags, row
 * states, reported messages, the recalculation mark and info pane entries with expected values.
 * The info tests run Open inside SetUp, so every test there starts from the same five rows.
 */
#include "AccountingDocumentFixture.h"
#include "RecordingInfoPane.h"

#include "accounting/AccountKeyCounts.h"
#include "accounting/TipoRigaCodIva.h"
#include "core/LangString.h"

namespace {

// Column ids used for both the VAT code and the account table cells.
constexpr int kGroup = 1010;
constexpr int kCode = 1011;
constexpr int kDescription = 1012;
constexpr int kGr = 1013;
constexpr int kVatRate = 1016;
constexpr int kVatAccount = 1017;
constexpr int kAmountType = 1018;
constexpr int kCurrency = 1050;

// Flags as digits: code twice, account not found, not basic currency, group
// with code, Gr not found, group equals Gr, group twice.
std::string Flags(const TipoRigaCodIva& r) {
    // Seven characters in a fixed order, so "1000000" means only codeExistsTwice is set.
    std::string out;
    for (bool flag : {r.codeExistsTwice, r.vatAccountNotFound, r.vatAccountNotInBasicCurrency,
                      r.groupWithCode, r.grNotFound, r.groupEqualsGr, r.groupExistsTwice})
        out += flag ? '1' : '0';
    return out;
}

class ContBaseVatCodesTest : public AccountingDocumentFixture {
protected:
    // Clearing the accounts before adding them makes "VAT" row 0, "EURVAT" row 1 and "NOCUR" row
    // 2. "NOCUR" gets no currency cell. The key column id 1011 is the same value as kCode.
    void Open(int kind) {
        logic = NewAccounting(kind);
        ASSERT_NE(logic, nullptr);
        vatCodes = logic->GetVatCodes();
        accounts = logic->GetAccounts();
        ASSERT_NE(vatCodes, nullptr);
        ClearRows(vatCodes);
        ClearRows(accounts);
        AddRow(accounts, {{1011, "VAT"}, {kDescription, "VAT due"}, {kCurrency, "CHF"}});
        AddRow(accounts, {{1011, "EURVAT"}, {kDescription, "VAT in euro"}, {kCurrency, "EUR"}});
        AddRow(accounts, {{1011, "NOCUR"}});
    }

    // Analyses a single row without precomputed counts. RowChecks compares this result with the
    // pass that does get counts.
    TipoRigaCodIva Analyse(int row) {
        TipoRigaCodIva out;
        EXPECT_TRUE(logic->AnalyseVatCodeRow(row, *vatCodes->GetRows().RowAt(row), out));
        return out;
    }

    HookCountingContDoppia* logic = nullptr;
    ODTabDati* vatCodes = nullptr;
    ODTabDati* accounts = nullptr;
};

// Rows are added in case order, so each case index is also its row index and the grRow values
// refer to these rows.
TEST_F(ContBaseVatCodesTest, RowChecks) {
    Open(110);
    struct Case {
        Cells cells;
        const char* flags;
        int state;
        int grRow;
    } cases[] = {
        /*0*/ {{{kCode, "V8"}}, "1000000", 2, -1},
        /*1*/ {{{kCode, "V8"}, {kVatAccount, "VAT:1"}}, "1000000", 2, -1},
        /*2*/ {{{kGroup, "G1"}, {kCode, "X"}}, "0001000", 2, -1},
        /*3*/ {{{kGroup, "G2"}, {kGr, "G2"}}, "0000011", 2, 3},
        /*4*/ {{{kCode, "V1"}, {kGr, "NONE"}}, "0000100", 2, -1},
        /*5*/ {{{kCode, "V2"}, {kVatAccount, "VAT:1"}, {kGr, "G1"}}, "0000000", 0, 2},
        /*6*/ {{{kCode, "V3"}, {kVatAccount, "NOACC"}}, "0100000", 2, -1},
        /*7*/ {{{kGroup, "G2:second"}}, "0000001", 2, -1},
        // Without multiple currencies the account's currency is not looked at.
        /*8*/ {{{kCode, "V4"}, {kVatAccount, "EURVAT"}}, "0000000", 0, -1},
        /*9*/ {{{kCode, "v8"}}, "0000000", 0, -1},
    };
    for (const Case& c : cases)
        AddRow(vatCodes, c.cells);
    // Counts are built once over all rows, and the in-pass analysis must give the same flags and
    // grRow as the single-row one.
    const AccountKeyCounts counts(vatCodes->GetRows());
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const TipoRigaCodIva single = Analyse(i);
        TipoRigaCodIva inPass;
        ASSERT_TRUE(logic->AnalyseVatCodeRow(i, *vatCodes->GetRows().RowAt(i), inPass, &counts));
        EXPECT_EQ(Flags(single), cases[i].flags) << "row " << i;
        EXPECT_EQ(Flags(inPass), cases[i].flags) << "row " << i;
        EXPECT_EQ(single.rowState, cases[i].state) << "row " << i;
        EXPECT_EQ(single.grRow, cases[i].grRow) << "row " << i;
        EXPECT_EQ(inPass.grRow, cases[i].grRow) << "row " << i;
        EXPECT_EQ(single.rowIndex, i);
    }
    // The typed "VAT:1" is kept as typed but resolves to account "VAT" at account row 0. In this
    // file kind the currency stays empty.
    const TipoRigaCodIva found = Analyse(5);
    EXPECT_EQ(Text(found.vatAccountTyped), "VAT:1");
    EXPECT_EQ(Text(found.vatAccount), "VAT");
    EXPECT_EQ(found.vatAccountTableId, 100);
    EXPECT_EQ(found.vatAccountRow, 0);
    EXPECT_EQ(Text(found.vatAccountCurrency), "");
    EXPECT_EQ(Text(Analyse(7).group), "G2");
}

TEST_F(ContBaseVatCodesTest, VatAccountCurrencyInMultiCurrencyFiles) {
    Open(130);
    struct Case {
        const char* account;
        bool notBasic;
        const char* currency;
    } cases[] = {{"VAT", false, "CHF"}, {"EURVAT", true, "EUR"}, {"NOCUR", true, ""}, {"MISSING", false, ""}};
    // Each case starts from an empty VAT table so the row under test is always row 0. An account
    // with no currency counts as not in the basic currency, while a missing account sets only
    // vatAccountNotFound. Either makes the row state 2.
    for (const Case& c : cases) {
        ClearRows(vatCodes);
        AddRow(vatCodes, {{kCode, "V1"}, {kVatAccount, c.account}});
        const TipoRigaCodIva out = Analyse(0);
        EXPECT_EQ(out.vatAccountNotInBasicCurrency, c.notBasic) << c.account;
        EXPECT_EQ(Text(out.vatAccountCurrency), c.currency) << c.account;
        EXPECT_EQ(out.rowState, c.notBasic || out.vatAccountNotFound ? 2 : 0) << c.account;
    }
}

TEST_F(ContBaseVatCodesTest, NoVatCodesTable) {
    Open(110);
    // After the VAT code unit is deleted and the tables rebound, analysis must fail and reset out.
    // The preset codeExistsTwice proves the reset. A change must then not mark recalculation.
    ASSERT_TRUE(document->DeleteUnit(ContBase::kVatCodesId));
    logic->BindTables();
    ASSERT_EQ(logic->GetVatCodes(), nullptr);
    RowRecord row;
    row.SetCellText(kCode, u"V1");
    TipoRigaCodIva out;
    out.codeExistsTwice = true;
    EXPECT_FALSE(logic->AnalyseVatCodeRow(0, row, out));
    EXPECT_FALSE(out.codeExistsTwice);
    logic->VatCodeRowChanged(true, 0, kCode);
    EXPECT_FALSE(logic->GetProperties().mustRecalculateAll);
}

TEST_F(ContBaseVatCodesTest, ChangeSetsStateReportsAndMarksRecalculation) {
    Open(110);
    AddRow(vatCodes, {{kCode, "V8"}});
    AddRow(vatCodes, {{kCode, "V8"}});
    AddRow(vatCodes, {{kVatRate, "8"}});

    // Before the change nothing happens.
    logic->VatCodeRowChanged(false, 0, kCode);
    // With the first argument false, the row state and the recalculation mark stay untouched.
    EXPECT_EQ(vatCodes->GetRows().RowAt(0)->GetState(), 0);
    EXPECT_FALSE(logic->GetProperties().mustRecalculateAll);

    // Both duplicate rows get state 2 and one duplicate-code message naming "V8"; the messages are
    // cleared before each row so the count covers one call.
    for (int row : {0, 1}) {
        messages.Clear(true);
        logic->VatCodeRowChanged(true, row, kCode);
        EXPECT_EQ(vatCodes->GetRows().RowAt(row)->GetState(), 2) << row;
        EXPECT_EQ(CountMessages(5251), 1) << row;
        EXPECT_EQ(SubjectOf(5251), "V8");
    }
    // The code fixed: the state goes back to correct, nothing reported.
    vatCodes->GetRows().SetCellText(1, kCode, u"V9");
    // The cell is edited directly, so the key index is marked dirty before the row is checked
    // again.
    vatCodes->MarkKeyIndexDirty();
    messages.Clear(true);
    logic->VatCodeRowChanged(true, 1, kCode);
    EXPECT_EQ(vatCodes->GetRows().RowAt(1)->GetState(), 0);
    EXPECT_EQ(messages.GetCount(), 0);

    struct Case {
        int row;
        int column;
        bool marks;
    } cases[] = {
        {2, kVatRate, false},
        {2, kVatAccount, false},
        {2, kDescription, false},
        {2, kCode, true},
        {1, kVatRate, true},
        {1, kAmountType, true},
        {1, 1021, true},
        {1, 1015, true},
        {1, 1019, true},
        {1, kDescription, false},
        {1, kGroup, false},
        {1, -1, true},
        // A deleted last row: the whole-row change still marks the file.
        {3, -1, true},
    };
    // The mark is reset before each case so each expectation sees one call only. Row 2 has no
    // code, so only a change to its code column marks the file. Row 1 has a code, so rate, amount
    // type, columns 1021, 1015 and 1019 and whole-row changes (-1) mark it, while description and
    // group do not.
    for (const Case& c : cases) {
        logic->GetProperties().mustRecalculateAll = false;
        logic->VatCodeRowChanged(true, c.row, c.column);
        EXPECT_EQ(logic->GetProperties().mustRecalculateAll, c.marks) << c.row << " " << c.column;
    }
}

class ContBaseVatCodeInfoTest : public ContBaseVatCodesTest {
protected:
    // Rows 0 and 1 share code V8, and row 1's account is missing. Row 2 is group G1 whose Gr is
    // itself. Row 3 repeats group G1 with a code and an unknown Gr. Row 4 is clean.
    void SetUp() override {
        ContBaseVatCodesTest::SetUp();
        Open(110);
        AddRow(vatCodes, {{kCode, "V8"}, {kVatAccount, "VAT:1"}, {kGr, "G1"}, {kAmountType, "2"}});
        AddRow(vatCodes, {{kCode, "V8"}, {kVatAccount, "NOACC"}, {kAmountType, "7"}});
        AddRow(vatCodes, {{kGroup, "G1"}, {kDescription, "Sales"}, {kGr, "G1"}});
        AddRow(vatCodes, {{kGroup, "G1"}, {kCode, "X"}, {kGr, "NONE"}});
        AddRow(vatCodes, {{kCode, "V2"}});
    }

    // The entries as "kind line heading body id" texts.
    std::vector<std::string> Shown(int row, int column) {
        RecordingInfoPane pane;
        logic->ShowVatCodeRowInfo(row, column);
        std::vector<std::string> shown;
        for (const auto& e : pane.entries)
            shown.push_back(e.kind + " " + std::to_string(e.line) + " " + e.heading + "|" + e.body + "|" +
                            std::to_string(e.stringId));
        return shown;
    }
    static std::string Plain(int line, int textId) {
        // An expected plain entry: the loaded text as heading, an empty body and string id 0.
        return "entry " + std::to_string(line) + " " + TextToUtf8(LoadLangString(textId)) + "||0";
    }
};

TEST_F(ContBaseVatCodeInfoTest, EntriesInOrder) {
    using V = std::vector<std::string>;
    // Red entries come before linked ones. Row 0 shows its duplicate code, then the account with
    // its description, then its Gr group with the group's description. Row 1 has no linked account
    // because "NOACC" is not found.
    EXPECT_EQ(Shown(0, kCode), (V{"red 0 V8||5251", "linked 1 VAT|VAT due|0", "linked 2 G1|Sales|0"}));
    EXPECT_EQ(Shown(1, kCode), (V{"red 0 V8||5251", "red 1 NOACC||5257"}));
    EXPECT_EQ(Shown(2, kCode), (V{"red 0 G1||5353", "red 1 G1||5349", "linked 2 G1|Sales|0"}));
    EXPECT_EQ(Shown(3, kCode), (V{"red 0 X||5355", "red 1 NONE||5352", "red 2 G1||5349"}));
    EXPECT_EQ(Shown(4, kCode), V{});
    // The recheck reminder comes first.
    logic->GetProperties().mustRecalculateAll = true;
    EXPECT_EQ(Shown(4, kCode), V{"red 0 ||5254"});
}

TEST_F(ContBaseVatCodeInfoTest, AmountTypeExplained) {
    using V = std::vector<std::string>;
    // Type 2 gives five entries, and its explanation lines follow the duplicate-code entry at
    // positions 1 and 2.
    const V shownType2 = Shown(0, kAmountType);
    ASSERT_EQ(shownType2.size(), 5u);
    EXPECT_EQ(shownType2[1], Plain(1, 5280));
    EXPECT_EQ(shownType2[2], Plain(2, 5283));
    // Type 7 has no line of its own; an empty cell counts as 0.
    EXPECT_EQ(Shown(1, kAmountType), (V{"red 0 V8||5251", "red 1 NOACC||5257", Plain(2, 5280)}));
    EXPECT_EQ(Shown(4, kAmountType), (V{Plain(0, 5280), Plain(1, 5281)}));
    EXPECT_TRUE(LoadLangString(5280).HasText());
    EXPECT_TRUE(LoadLangString(5283).HasText());
}

TEST_F(ContBaseVatCodeInfoTest, NoPaneOrNoRowShowsNothing) {
    logic->ShowVatCodeRowInfo(0, kCode); // no pane installed: must not crash
    // Rows past the end or negative give no entries.
    EXPECT_TRUE(Shown(99, kCode).empty());
    EXPECT_TRUE(Shown(-1, kCode).empty());
}

} // namespace
