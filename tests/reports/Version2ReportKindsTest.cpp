// Version-2.02 accounting reports and address books open as current files.
#include "../document/DocumentListFixture.h"
#include "OldFile202Writer.h"

#include "accounting/AccountingKinds.h"
#include "accounting/ContProsp1.h"
#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/TipoVisteList.h"
#include "reports/OrvRubrica.h"
#include "reports/RegisterAddressBookKinds.h"

#include <gtest/gtest.h>

#include <string>

// Registers the accounting and address-book kinds before each test so that old files can be mapped
// to current kinds. TearDown unregisters them after the document list is torn down, in reverse
// order.
class Version2ReportKindsTest : public DocumentListFixture {
protected:
    void SetUp() override {
        DocumentListFixture::SetUp();
        RegisterAccountingKinds();
        RegisterAddressBookKinds();
    }
    void TearDown() override {
        DocumentListFixture::TearDown();
        UnregisterAddressBookKinds();
        UnregisterAccountingKinds();
    }

    // Writes a version-2.02 file from the text description into the fixture folder, failing the
    // test with the writer's error text if that fails. It then opens the file through the document
    // list and returns null if opening fails.
    OrvCartella* OpenDescription(const std::string& name, const std::string& description) {
        const std::string path = Folder() + "/" + name;
        std::string error;
        EXPECT_TRUE(OldFile202Writer::WriteFile(path, description, &error)) << error;
        bool wasOpen = false;
        return list.OpenDocumentSimple(Utf8ToText(path), nullptr, wasOpen, true);
    }

    // Returns the first row whose cell in column reads text. It returns -1 when there is none or
    // the table is null.
    static int FindRow(const ODTabDati* table, int column, const std::string& text) {
        CStringW cell;
        for (int i = 0; table && i < table->GetRowCount(); ++i)
            if (table->GetCellText(i, column, cell) && TextToUtf8(cell) == text) return i;
        return -1;
    }
    static std::string Cell(const ODTabDati* table, int row, int column) {
        CStringW text;
        table->GetCellText(row, column, text);
        return TextToUtf8(text);
    }
};

TEST_F(Version2ReportKindsTest, AccountingReportTakesItsGroupsByTheMap) {
    OrvCartella* doc = OpenDescription("report.ac2", R"(
kind 100.120
table 100
rows
row 2=Assets;31=A;33=T;35=1;36=1;40=dropped
)");
    ASSERT_NE(doc, nullptr);
    // The 100.120 report file opens as kind 500, and no message 3143 is counted.
    EXPECT_EQ(doc->GetFileType().GetKind(), 500);
    EXPECT_EQ(CountMessages(3143), 0);
    const ODTabDati* table = doc->GetTable(ContProsp1::kReportTableId);
    const int row = FindRow(table, ContProsp1::kGroupColumn, "A");
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(table, row, ContProsp1::kDescriptionColumn), "Assets");
    EXPECT_EQ(Cell(table, row, ContProsp1::kGrColumn), "T");
    // Six fields are written for the row; only five values remain after the map is applied.
    EXPECT_EQ(table->GetRows().RowAt(row)->Values().CountItems(), 5);
}

TEST_F(Version2ReportKindsTest, AddressBookColumnsBecomeUserColumnsWithTheirValues) {
    OrvCartella* doc = OpenDescription("addresses.ac2", R"(
kind 400.7
table 100
second
row 1=Template
rows
row 1=Smith;2=Main street
row 1=Jones
view 1=Base;2=1
column 1=Name;10=1;12=0
column 1=Street;10=2;12=1
)");
    ASSERT_NE(doc, nullptr);
    // Group and kind are combined as group times 1000 plus kind, so 400100 means group 400, kind
    // 100.
    EXPECT_EQ(doc->GetFileType().GetGroup() * 1000 + doc->GetFileType().GetKind(), 400100);
    EXPECT_EQ(CountMessages(3143), 0);
    const ODTabDati* table = doc->GetTable(OrvRubrica::kTableId);
    ASSERT_NE(table, nullptr);
    ColonnaList view;
    table->GetViews().GetView(view, 0);
    int name = 0;
    int street = 0;
    ASSERT_TRUE(view.FindColumnByName(CStringW(u"Name"), name, true));
    ASSERT_TRUE(view.FindColumnByName(CStringW(u"Street"), street, true));
    // Both old columns get new numbers in the user range, distinct from each other.
    EXPECT_GE(name, ColumnRecord::kFirstUserColumn);
    EXPECT_GE(street, ColumnRecord::kFirstUserColumn);
    EXPECT_NE(name, street);
    EXPECT_TRUE(view.FindColumn(name)->Visible);
    // The rows keep their keys and carry their values under the new numbers.
    const int smith = FindRow(table, name, "Smith");
    ASSERT_GE(smith, 0);
    EXPECT_EQ(Cell(table, smith, street), "Main street");
    // The old column number 1 no longer holds the name once its value has moved.
    EXPECT_EQ(Cell(table, smith, 1), "");
    EXPECT_EQ(table->GetRows().RowAt(smith)->GetRowKey(), 1);
    EXPECT_GE(FindRow(table, name, "Jones"), 0);
    // The single row under "second" survives as one second row, its value moved under the Name
    // column.
    ASSERT_EQ(table->GetSecondRows().GetCount(), 1);
    EXPECT_EQ(TextToUtf8(table->GetSecondRows().RowAt(0)->CellText(name)), "Template");
}
