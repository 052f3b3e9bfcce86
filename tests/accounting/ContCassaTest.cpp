/*
 * Exercises ContCassa, the cash-book family logic, on documents made through the registered
 * accounting kinds. Each of the eight group and kind variants is created and checked for its
 * properties, units, menus, protected cash account and view columns. It is then saved, reopened
 * and checked again. The fixture registers the kinds after the base set-up, so every document
 * comes from the factory. Further tests find the cash account by its marker cell, shorten account
 * keys and compute income less expenses with the document's amount format.
 */
#include "../document/DocumentListFixture.h"

#include "accounting/AccountingKinds.h"
#include "accounting/ContCassa.h"
#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DocumentSaver.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/TipoVisteList.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// One file variant. Group 130 is a cash book and 110 the simple-accounting family. units lists the
// unit ids in the order they were added, with 110 and 111 only where hasVat holds.
struct VariantCase {
    int group;
    int kind;
    bool hasVat;
    bool currency2;
    std::vector<int> units;
};

// Both groups crossed with kinds 100, 110, 140 and 150. Kinds 110 and 150 carry VAT, and 140 and
// 150 a second currency, so units depend on the kind alone.
const VariantCase kVariants[] = {
    {130, 100, false, false, {101, 100, 103, 120}}, {130, 110, true, false, {101, 100, 103, 120, 110, 111}},
    {130, 140, false, true, {101, 100, 103, 120}},  {130, 150, true, true, {101, 100, 103, 120, 110, 111}},
    {110, 100, false, false, {101, 100, 103, 120}}, {110, 110, true, false, {101, 100, 103, 120, 110, 111}},
    {110, 140, false, true, {101, 100, 103, 120}},  {110, 150, true, true, {101, 100, 103, 120, 110, 111}},
};

// The accounting units in the order they were added; the parameter table is left out.
std::vector<int> UnitOrder(const OrvCartella& document) {
    std::vector<int> ids;
    // Walking from the last index to the first gives the ids in the order they were added. Null
    // entries and unit 50 are skipped.
    for (int i = document.GetUnitCount() - 1; i >= 0; --i)
        if (const OrvDataUnit* unit = document.GetUnitAt(i); unit && unit->GetUnitId() != 50)
            ids.push_back(unit->GetUnitId());
    return ids;
}

// Returns one cell as UTF-8 so the checks can compare it with string literals.
std::string Cell(const ODTabDati* table, int row, int column) {
    CStringW text;
    table->GetCellText(row, column, text);
    return TextToUtf8(text);
}

// Copies view number into a fresh list. Below, view 1 is read as the base view and view 16 as the
// one the tests call print.
ColonnaList View(const ODTabDati* table, int number) {
    ColonnaList view;
    table->GetViews().GetView(view, number);
    return view;
}

// False both when the column is missing from the view and when it is there but hidden.
bool Visible(const ColonnaList& view, int column) {
    const ColumnRecord* record = view.FindColumn(column);
    return record && record->Visible;
}

class ContCassaTest : public DocumentListFixture {
protected:
    void SetUp() override {
        DocumentListFixture::SetUp();
        // The kinds are registered after the base set-up, so NewDocument can build every group and
        // kind the tests ask for.
        RegisterAccountingKinds();
    }
    void TearDown() override {
        DocumentListFixture::TearDown();
        UnregisterAccountingKinds();
    }

    // Always uses variant 100. The opening date is set only when the action really is a ContCassa,
    // and the document is returned either way, possibly null.
    OrvCartella* NewFile(int group, int kind) {
        OrvCartella* document = list.NewDocument(NewFileDescriptor(group, kind, 100), false);
        if (ContCassa* logic = Logic(document)) logic->GetProperties().openingDate = u"20240101";
        return document;
    }

    static ContCassa* Logic(const OrvCartella* document) {
        // dynamic_cast yields null for an action of another type, so callers see null for that
        // case and for a null document alike.
        return document ? dynamic_cast<ContCassa*>(document->GetAction()) : nullptr;
    }

    // The original is closed before the open, so later checks must use only the returned document,
    // which is null when the open fails.
    OrvCartella* SaveAndReopen(OrvCartella* document, const std::string& name) {
        const CStringW path = Path(name);
        EXPECT_TRUE(DocumentSaver::SaveToPath(*document, path));
        EXPECT_TRUE(list.CloseDocument(document));
        bool wasOpen = false;
        return list.OpenDocument(path, nullptr, wasOpen, false, true, false, false);
    }
};

TEST_F(ContCassaTest, EveryVariantIsCreatedSavedAndReopened) {
    for (const VariantCase& c : kVariants) {
        const bool cashBook = c.group == 130;
        // Labels every failure in the loop with group.kind, for example 130.110.
        SCOPED_TRACE(std::to_string(c.group) + "." + std::to_string(c.kind));
        OrvCartella* document = NewFile(c.group, c.kind);
        ContCassa* logic = Logic(document);
        ASSERT_NE(logic, nullptr);
        const AccountingProperties& p = logic->GetProperties();
        // Every cash-family variant reports accounting kind 2. Currency and multi-currency follow
        // the same flag, and simple accounting is the opposite of being a cash book.
        EXPECT_EQ(p.accountingKind, 2);
        EXPECT_EQ(p.hasVat, c.hasVat);
        EXPECT_EQ(p.secondCurrency, c.currency2);
        EXPECT_EQ(p.multiCurrency, c.currency2);
        EXPECT_EQ(p.simpleAccounting, !cashBook);
        EXPECT_TRUE(p.costCentreSignFromCategory);
        EXPECT_TRUE(logic->IsCashBookFamily());
        EXPECT_FALSE(logic->IsDoubleEntry());
        EXPECT_EQ(logic->IsCashBook(), cashBook);
        EXPECT_EQ(logic->IsSimpleAccounting(), !cashBook);
        EXPECT_EQ(document->GetKindCode(), OrvCartella::kKindCashBook);
        // Transactions (103) is the main table, and neither unit 105 nor unit 150 exists in any
        // variant.
        EXPECT_EQ(document->GetMainTableId(), 103);
        EXPECT_EQ(UnitOrder(*document), c.units);
        EXPECT_EQ(document->GetTable(105), nullptr);
        EXPECT_EQ(document->GetTable(150), nullptr);
        EXPECT_TRUE(logic->BindTables());

        // Cash books use menus 6010 and 6011 and the other group 6012 and 6013. Any third index
        // gives 0; note the second caption of the other group is 6064.
        EXPECT_EQ(logic->GetMenuResource(0), cashBook ? 6010 : 6012);
        EXPECT_EQ(logic->GetMenuResource(1), cashBook ? 6011 : 6013);
        EXPECT_EQ(logic->GetMenuResource(2), 0);
        EXPECT_EQ(logic->GetMenuCaption(0), cashBook ? 6060 : 6062);
        EXPECT_EQ(logic->GetMenuCaption(1), cashBook ? 6061 : 6064);
        EXPECT_EQ(logic->GetMenuCaption(2), 0);

        const ODTabDati* accounts = document->GetTable(100);
        const ODTabDati* categories = document->GetTable(101);
        const ODTabDati* transactions = document->GetTable(103);
        const ODTabDati* card = document->GetTable(120);
        // An ASSERT here ends the whole loop, since later checks read all four tables.
        ASSERT_TRUE(accounts && categories && transactions && card);
        EXPECT_EQ(accounts->IsProtectedTable(), cashBook);
        if (cashBook) {
            // A new cash book holds three account rows. The first and third carry protection 4,
            // and the middle one is the cash account, marked ACCOUNT in column 2 with key AAAA in
            // 1011.
            ASSERT_EQ(accounts->GetRowCount(), 3);
            EXPECT_EQ(accounts->GetRows().RowAt(0)->GetProtection(), 4);
            EXPECT_EQ(accounts->GetRows().RowAt(2)->GetProtection(), 4);
            EXPECT_EQ(Cell(accounts, 1, 2), "ACCOUNT");
            EXPECT_EQ(Cell(accounts, 1, 1011), "AAAA");
            EXPECT_EQ(Cell(accounts, 1, 1012), "Account ...");
            EXPECT_EQ(logic->FindCashAccountRow(), 1);
            EXPECT_EQ(TextToUtf8(logic->GetCashAccountKey()), "AAAA");
            // The cash account's table refuses deleting rows.
            EXPECT_FALSE(document->DeleteRows(document->GetTable(100), false, 1, 1));
            // The count is unchanged, so the refusal removed nothing.
            EXPECT_EQ(accounts->GetRowCount(), 3);
        } else {
            // The other group starts with one unmarked row, so no cash account is found: row -1
            // and an empty key.
            EXPECT_EQ(accounts->GetRowCount(), 1);
            EXPECT_EQ(logic->FindCashAccountRow(), -1);
            EXPECT_FALSE(logic->GetCashAccountKey().HasText());
        }
        const ColonnaList accountsBase = View(accounts, 1);
        // Columns 1010 and 1014 of the base view are hidden and system-protected in a cash book,
        // and visible and unprotected otherwise.
        for (int column : {1010, 1014}) {
            const ColumnRecord* record = accountsBase.FindColumn(column);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->Visible, !cashBook) << column;
            EXPECT_EQ(record->SystemProtected, cashBook) << column;
        }
        // Second-currency columns: 1055 only in Accounts, none in Transactions.
        EXPECT_EQ(accountsBase.FindColumn(1055) != nullptr, c.currency2);
        EXPECT_EQ(View(categories, 1).FindColumn(1055), nullptr);
        // For both Accounts and Categories, columns 1056 to 1058 and a name for view 19 exist only
        // with a second currency. The print view shows 1011, 1012 and 1025 at fixed widths and
        // hides the other five listed.
        for (const ODTabDati* table : {accounts, categories}) {
            for (int column : {1056, 1057, 1058})
                EXPECT_EQ(View(table, 1).FindColumn(column) != nullptr, c.currency2) << column;
            CStringW name;
            EXPECT_EQ(table->GetViews().GetViewName(19, name), c.currency2);
            const ColonnaList print = View(table, 16);
            ASSERT_NE(print.FindColumn(1012), nullptr);
            EXPECT_TRUE(Visible(print, 1011));
            EXPECT_TRUE(Visible(print, 1012));
            EXPECT_TRUE(Visible(print, 1025));
            EXPECT_EQ(print.FindColumn(1012)->Width, 900);
            EXPECT_EQ(print.FindColumn(1025)->Width, 320);
            for (int column : {1010, 1014, 1024, 1026, 1027})
                EXPECT_FALSE(Visible(print, column)) << column;
        }
        // Columns 1360 and 1361 never reach the Transactions base view, but they do reach the
        // card's with a second currency. 1353 belongs to cash books and 1357 to the other group.
        const ColonnaList transactionsBase = View(transactions, 1);
        EXPECT_EQ(transactionsBase.FindColumn(1360), nullptr);
        EXPECT_EQ(transactionsBase.FindColumn(1361), nullptr);
        EXPECT_EQ(transactionsBase.FindColumn(1353) != nullptr, cashBook);
        EXPECT_EQ(transactionsBase.FindColumn(1357) != nullptr, !cashBook);
        EXPECT_EQ(View(card, 1).FindColumn(1360) != nullptr, c.currency2);
        EXPECT_EQ(View(card, 1).FindColumn(1361) != nullptr, c.currency2);

        // The name is unique per variant, for example cash130-100.qv2, so no case reopens the file
        // of another.
        OrvCartella* reopened =
            SaveAndReopen(document, "cash" + std::to_string(c.group) + "-" + std::to_string(c.kind) + ".qv2");
        ASSERT_NE(reopened, nullptr);
        ContCassa* again = Logic(reopened);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(again->BindTables());
        EXPECT_EQ(again->IsCashBook(), cashBook);
        EXPECT_EQ(again->GetProperties().hasVat, c.hasVat);
        EXPECT_EQ(again->GetProperties().secondCurrency, c.currency2);
        const std::vector<int> order = UnitOrder(*reopened);
        // After reopening only the set of units is compared, not their order.
        EXPECT_EQ(std::set<int>(order.begin(), order.end()), std::set<int>(c.units.begin(), c.units.end()));
        // The protection of the cash account's table and of its first row, and the position of the
        // cash account, come back from the file.
        if (cashBook) {
            ASSERT_NE(reopened->GetTable(100), nullptr);
            EXPECT_TRUE(reopened->GetTable(100)->IsProtectedTable());
            EXPECT_EQ(reopened->GetTable(100)->GetRows().RowAt(0)->GetProtection(), 4);
            EXPECT_EQ(again->FindCashAccountRow(), 1);
        }
        // Without Categories the file cannot be used.
        ASSERT_TRUE(reopened->DeleteUnit(101));
        // With unit 101 gone, binding fails on the reopened file; it is then closed so the next
        // variant starts alone.
        EXPECT_FALSE(again->BindTables());
        EXPECT_TRUE(list.CloseDocument(reopened));
    }
}

// Every own command is built and enabled; the shared ones reach ContBase.
TEST_F(ContCassaTest, OwnCommandsAreEnabledAndRecalculationIsReached) {
    ContCassa* logic = Logic(NewFile(130, 100));
    ASSERT_NE(logic, nullptr);
    // Each of the five commands is found and enabled on a plain cash book, group 130 kind 100.
    for (int command : {5011, 5012, 5015, 5016, 5018}) {
        bool enabled = false;
        EXPECT_TRUE(logic->Find(command, true, enabled)) << command;
        EXPECT_TRUE(enabled) << command;
    }
    bool enabled = false;
    // kCmdRecalculate is held by ContBase, yet Find through the cash logic still reaches it and
    // enables it.
    EXPECT_TRUE(logic->Find(ContBase::kCmdRecalculate, true, enabled));
    EXPECT_TRUE(enabled);
}

} // namespace

namespace {

// The cash account is the row marked "ACCOUNT" wherever it stands; without
// one there is none, and nothing fails.
TEST_F(ContCassaTest, TheCashAccountIsTheRowMarkedAccount) {
    OrvCartella* document = NewFile(130, 100);
    ContCassa* logic = Logic(document);
    ASSERT_NE(logic, nullptr);
    ODTabDati* accounts = document->GetTable(100);
    ASSERT_NE(accounts, nullptr);
    RigaList rows;
    RowRecord other;
    other.SetCellText(1011, u"BANK");
    RowRecord cash;
    cash.SetCellText(2, u"ACCOUNT");
    cash.SetCellText(1011, u"TILL");
    // Two BANK rows come first and then the TILL row marked ACCOUNT. The marker is found at index
    // 2, not at the cash book's usual index 1.
    rows.Append(other, true);
    rows.Append(other, true);
    rows.Append(cash, true);
    accounts->ReplaceAllRows(rows);
    EXPECT_EQ(logic->FindCashAccountRow(), 2);
    EXPECT_EQ(TextToUtf8(logic->GetCashAccountKey()), "TILL");

    // Replaced by one unmarked row, there is no cash account: row -1, an empty key, and an empty
    // text even for a cell such as 1024.
    RigaList withoutCash;
    withoutCash.Append(other, true);
    accounts->ReplaceAllRows(withoutCash);
    EXPECT_EQ(logic->FindCashAccountRow(), -1);
    EXPECT_FALSE(logic->GetCashAccountKey().HasText());
    EXPECT_FALSE(logic->GetCashAccountCell(1024).HasText());
}

} // namespace

namespace {

// NormalizeKey cuts the segment after a colon, and after a minus only when minusSeparates is set.
// For 10-0:5 only the colon part goes, keeping 10-0. Any key opening with a bracket becomes empty,
// closed or not, and so does empty input.
TEST(ContCassaKeyTest, KeysLoseTheirSegmentAndBracketedKeysAreEmpty) {
    struct Case {
        const char16_t* text;
        bool minusSeparates;
        const char* key;
    };
    const Case cases[] = {
        {u"1000:05", false, "1000"},    {u"1000:05", true, "1000"}, {u"1000-05", true, "1000"},
        {u"1000-05", false, "1000-05"}, {u"10-0:5", true, "10-0"},  {u"[1000]", false, ""},
        {u"[1000:05", false, ""},       {u"RENT", true, "RENT"},    {u"", false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToUtf8(ContCassa::NormalizeKey(CStringW(c.text), c.minusSeparates)), c.key)
            << TextToUtf8(CStringW(c.text)) << " " << c.minusSeparates;
}

TEST_F(ContCassaTest, TheNetAmountIsIncomeLessExpensesWithTheDocumentsDecimals) {
    OrvCartella* document = NewFile(130, 100);
    ContCassa* logic = Logic(document);
    ASSERT_NE(logic, nullptr);
    document->GetBaseData().amountFormat = AmountFormat(2, 1);
    struct Case {
        const char16_t* income;
        const char16_t* expenses;
        const char* net;
    };
    const Case cases[] = {
        {u"50", u"", "50.00"},
        {u"", u"30", "-30.00"},
        {u"100", u"30", "70.00"},
        {u"0.1", u"0.3", "-0.20"},
        {u"", u"", ""},
        {u"25", u"25", ""},
        {u"1234567890.12", u"0.01", "1234567890.11"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToUtf8(logic->NetAmount(CStringW(c.income), CStringW(c.expenses))), c.net)
            << TextToUtf8(CStringW(c.income)) << " / " << TextToUtf8(CStringW(c.expenses));
}

} // namespace
