// What an accounting file goes through besides editing: the repairs of files
// saved by older versions and the clearing of VAT, address and posting cells
// when rows go into a file of another kind.
#include "../document/DocumentListFixture.h"

#include "accounting/AccountingKinds.h"
#include "accounting/ContDoppia.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/FieldTypeInfo.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/TipoVisteList.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Fixture for the maintenance tests; each test makes its documents through NewAccounting, which
// keeps the latest one in document_ so SavedBy and the tests can reach it, and each test closes
// that document itself before it ends.
class FileMaintenanceTest : public DocumentListFixture {
protected:
    // The base fixture is set up before the accounting kinds are registered, so every document a
    // test creates sees those kinds.
    void SetUp() override {
        DocumentListFixture::SetUp();
        RegisterAccountingKinds();
    }
    // The kinds stay registered while the base fixture tears down, and are unregistered only after
    // it.
    void TearDown() override {
        DocumentListFixture::TearDown();
        UnregisterAccountingKinds();
    }

    // A new double-entry document and its logic (both checked by the caller).
    ContDoppia* NewAccounting(int kind) {
        // Group 100 with the requested kind. Each call overwrites document_ without closing the
        // previous document, so a loop must close it through the list before calling again. The
        // dynamic_cast yields nullptr when the logic is not a ContDoppia, which the callers'
        // ASSERT_NE turns into a failure.
        document_ = list.NewDocument(NewFileDescriptor(100, kind, 100), false);
        return document_ ? dynamic_cast<ContDoppia*>(document_->GetAction()) : nullptr;
    }

    // Versions at or above every repair but the ones a test asks for.
    void SavedBy(const char16_t* lastSaved, const char16_t* maxSaved) {
        // Judging by the tests, lastSaved gates the profit-and-loss heading repair and maxSaved
        // gates the fiscal-number column repair. Each test therefore sets one of them low and
        // leaves the other at 5.0.12.
        document_->GetVersions().lastSaved = lastSaved;
        document_->GetVersions().maxSaved = maxSaved;
    }

    // The columns that hold a value (or a typed text) in row of table.
    static std::set<int> FilledColumns(const ODTabDati* table, int row, int first, int last) {
        // A column counts when either its computed cell text or its typed input text is non-empty,
        // so a row whose only entry is input text at 1111 yields {1111}. A null table or a row
        // index without a record gives an empty set.
        std::set<int> filled;
        const RowRecord* record = table ? table->GetRows().RowAt(row) : nullptr;
        if (!record) return filled;
        for (int column = first; column <= last; ++column) {
            CStringW text;
            if ((record->GetCellText(column, text) && text.HasText()) ||
                (record->GetInputText(column, text) && text.HasText()))
                filled.insert(column);
        }
        return filled;
    }

    // A row appended to table with every column of the range filled.
    static int AppendFullRow(ODTabDati* table, int first, int last) {
        // Writes "X" into every column from first to last inclusive. The returned index is
        // GetRowCount() - 1, which relies on Append adding the row at the end.
        RowRecord row;
        for (int column = first; column <= last; ++column)
            row.SetCellText(column, u"X");
        table->GetRows().Append(row, true);
        return table->GetRowCount() - 1;
    }

    OrvCartella* document_ = nullptr;
};

// Only lastSaved varies here. 5.0.6 and 4.2.0 get the heading copied, while 5.0.7 and 5.0.12 do
// not. Because 5.0.12 sorts before 5.0.7 as a plain string but is treated as newer, the version
// check must compare the parts as numbers.
TEST_F(FileMaintenanceTest, OlderDoubleEntryFilesGetTheProfitAndLossHeadings) {
    struct Case {
        const char16_t* lastSaved;
        bool copied;
    };
    for (const Case& c :
         {Case{u"5.0.6", true}, Case{u"4.2.0", true}, Case{u"5.0.7", false}, Case{u"5.0.12", false}}) {
        SCOPED_TRACE(TextToUtf8(CStringW(c.lastSaved)));
        ContDoppia* logic = NewAccounting(110);
        ASSERT_NE(logic, nullptr);
        ContCampo& variables = logic->GetReportVariables();
        // Key 14 holds the date that the repair copies into heading 16. Key 17 gets a prior-year
        // heading that should be dropped. Keys 1, 36 and 1120 are controls that must come through
        // unchanged.
        variables.SetText(1, u"2");
        variables.SetText(14, u"31.12.2024");
        variables.SetText(16, u"old heading");
        variables.SetText(17, u"old prior");
        variables.SetText(36, u"1");
        variables.SetText(1100 + 20, u"20240101");
        // A copy taken before the upgrade, so the control keys can be compared with their old
        // values afterwards.
        const ContCampo before = variables;
        SavedBy(c.lastSaved, u"5.0.12");

        logic->UpgradeAfterLoad();

        CStringW text;
        variables.GetText(16, text);
        EXPECT_EQ(text, CStringW(c.copied ? u"31.12.2024" : u"old heading"));
        // An empty prior-year heading is copied as empty: the key goes.
        EXPECT_EQ(variables.HasAnyKey(17, 17, 17), !c.copied);
        // Everything else of the record is saved back as it was.
        for (int key : {1, 14, 36, 1100 + 20}) {
            CStringW was;
            before.GetText(key, was);
            variables.GetText(key, text);
            EXPECT_EQ(text, was) << key;
        }
        // Closing inside the loop lets the next iteration start from a new document.
        EXPECT_TRUE(list.CloseDocument(document_));
    }
}

// maxSaved 5.0.3 gets the column replaced and 5.0.4 keeps it, so the repair applies only below
// 5.0.4.
TEST_F(FileMaintenanceTest, FilesBefore504GetTheNewFiscalNumberColumn) {
    struct Case {
        const char16_t* maxSaved;
        bool replaced;
    };
    for (const Case& c : {Case{u"5.0.3", true}, Case{u"5.0.4", false}}) {
        SCOPED_TRACE(TextToUtf8(CStringW(c.maxSaved)));
        ContDoppia* logic = NewAccounting(100);
        ASSERT_NE(logic, nullptr);
        ODTabDati* accounts = logic->GetAccounts();
        ASSERT_NE(accounts, nullptr);
        TipoVisteList& views = accounts->GetViews();
        // An old definition: another XML name, width and type; shown in view 18 only.
        views.SetColumnAttributeInAll(1041, 4, u"OldFiscal");
        // ViewAt returns null past the last view, which ends the loop. Every view that carries
        // column 1041 gets the old width and numeric type.
        for (int v = 0; ColonnaList* view = views.ViewAt(v); ++v)
            if (ColumnRecord* column = view->FindColumn(1041)) {
                column->Width = 90;
                column->Type = FieldTypeInfo(FieldTypeInfo::kNumber);
            }
        // These preconditions prove that view 18 shows the column before the upgrade, so the
        // visibility check after it means the setting was kept rather than newly set.
        ASSERT_NE(views.FindView(18), nullptr);
        ASSERT_TRUE(views.FindView(18)->FindColumn(1041)->Visible);
        SavedBy(u"5.0.12", c.maxSaved);

        logic->UpgradeAfterLoad();

        int viewsWithColumn = 0;
        for (int v = 0; const ColonnaList* view = views.ViewAt(v); ++v) {
            const ColumnRecord* column = view->FindColumn(1041);
            if (!column) continue;
            ++viewsWithColumn;
            SCOPED_TRACE(view->GetViewNumber());
            EXPECT_EQ(TextToUtf8(column->GetXmlName()), c.replaced ? "FiscalNumber" : "OldFiscal");
            EXPECT_EQ(column->Width, c.replaced ? 250 : 90);
            EXPECT_EQ(column->Type.Type, c.replaced ? FieldTypeInfo::kString : FieldTypeInfo::kNumber);
            // A system column the user may still type into.
            if (c.replaced) {
                EXPECT_TRUE(column->System);
                EXPECT_FALSE(column->SystemProtected);
            }
            // The upgrade keeps visibility as it was, showing the column in view 18 and hiding it
            // in the others, whether or not the column was replaced.
            EXPECT_EQ(column->Visible, view->GetViewNumber() == 18);
        }
        // Requiring at least two views shows that the loop above checked more than one copy of the
        // column.
        EXPECT_GE(viewsWithColumn, 2);
        EXPECT_TRUE(list.CloseDocument(document_));
    }
}

TEST_F(FileMaintenanceTest, ClearVatDataLeavesNoVatBehind) {
    ContDoppia* logic = NewAccounting(110);
    ASSERT_NE(logic, nullptr);
    AccountingProperties& properties = logic->GetProperties();
    properties.vatAccount = u"2200";
    properties.vatRounding = u"0.05";
    properties.cc1VatAmount = 1;
    properties.cc2VatAmount = 2;
    properties.cc3VatAmount = 1;
    ODTabDati* accounts = logic->GetAccounts();
    ODTabDati* transactions = logic->GetTransactions();
    ASSERT_NE(accounts, nullptr);
    ASSERT_NE(transactions, nullptr);
    // Accounts are filled over 1010–1060 and transactions over 1010–1400, so every column that
    // ClearVatData does not touch must still read "X".
    const int account = AppendFullRow(accounts, 1010, 1060);
    const int transaction = AppendFullRow(transactions, 1010, 1400);
    // A typed VAT code as well; because FilledColumns also reads input text, this checks that
    // typed text in 1111 is cleared too.
    transactions->GetRows().RowAt(transaction)->SetInputText(1111, u"v81");
    // The flags are reset so that the IsModified checks below can only pass if ClearVatData marked
    // the tables itself.
    accounts->SetModified(false);
    transactions->SetModified(false);

    logic->ClearVatData();

    EXPECT_FALSE(properties.vatAccount.HasText());
    EXPECT_FALSE(properties.vatRounding.HasText());
    // Before the call the three amounts were 1, 2 and 1; the expected total afterwards is 0.
    EXPECT_EQ(properties.cc1VatAmount + properties.cc2VatAmount + properties.cc3VatAmount, 0);
    std::set<int> accountLeft;
    // From accounts, only 1042 and 1017 are expected to be emptied.
    for (int column = 1010; column <= 1060; ++column)
        if (column != 1042 && column != 1017) accountLeft.insert(column);
    EXPECT_EQ(FilledColumns(accounts, account, 1010, 1060), accountLeft);
    const std::set<int> vatColumns = {1111, 1110, 1113, 1142, 1115, 1100, 1112, 1119, 1124, 1125, 1114,
                                      1116, 1126, 1117, 1118, 1130, 1131, 1141, 1121, 1122, 1205, 1206};
    std::set<int> transactionLeft;
    for (int column = 1010; column <= 1400; ++column)
        if (!vatColumns.count(column)) transactionLeft.insert(column);
    EXPECT_EQ(FilledColumns(transactions, transaction, 1010, 1400), transactionLeft);
    EXPECT_TRUE(accounts->IsModified());
    EXPECT_TRUE(transactions->IsModified());

    // Without the tables (a damaged file) only the properties change.
    document_->DeleteUnit(100);
    document_->DeleteUnit(103);
    logic->BindTables();
    properties.vatAccount = u"2200";
    logic->ClearVatData();
    EXPECT_FALSE(properties.vatAccount.HasText());
    EXPECT_TRUE(list.CloseDocument(document_));
}

TEST_F(FileMaintenanceTest, ClearAddressDataKeepsCompanyAndCode) {
    ContDoppia* logic = NewAccounting(100);
    ASSERT_NE(logic, nullptr);
    ODTabDati* accounts = logic->GetAccounts();
    ASSERT_NE(accounts, nullptr);
    // The range 1010–1140 includes the 22 address columns and the columns around them, among them
    // 1102 and 1122.
    const int row = AppendFullRow(accounts, 1010, 1140);
    const std::set<int> address = {1100, 1101, 1104, 1105, 1106, 1107, 1108, 1109, 1110, 1111, 1112,
                                   1113, 1114, 1115, 1123, 1124, 1125, 1126, 1127, 1130, 1131, 1132};

    logic->ClearAddressData();

    std::set<int> left;
    for (int column = 1010; column <= 1140; ++column)
        if (!address.count(column)) left.insert(column);
    const std::set<int> filled = FilledColumns(accounts, row, 1010, 1140);
    EXPECT_EQ(filled, left);
    // 1102 and 1122 are inside the range yet are not address columns, so they must survive the
    // clearing.
    EXPECT_TRUE(filled.count(1102) && filled.count(1122));
    EXPECT_TRUE(list.CloseDocument(document_));
}

// Cells are set just inside and just outside the cleared band. 1349 and 1500 survive while 1350,
// 1353, 1420 and 1499 go, and typed text is removed at 1351 but kept at 1012.
TEST(RemovePostingColumns, OnlyTheColumnsThePostingWrites) {
    RowRecord row;
    for (int column : {1012, 1349, 1350, 1353, 1420, 1499, 1500})
        row.SetCellText(column, u"1.00");
    row.SetInputText(1351, u"1000");
    row.SetInputText(1012, u"typed");

    RemovePostingColumns(row);

    std::set<int> values;
    std::set<int> typed;
    // Scanning 1000–1600 covers every column the row was given, plus margins on both sides.
    for (int column = 1000; column <= 1600; ++column) {
        CStringW text;
        if (row.GetCellText(column, text) && text.HasText()) values.insert(column);
        if (row.GetInputText(column, text) && text.HasText()) typed.insert(column);
    }
    EXPECT_EQ(values, (std::set<int>{1012, 1349, 1500}));
    EXPECT_EQ(typed, std::set<int>{1012});
}

} // namespace
