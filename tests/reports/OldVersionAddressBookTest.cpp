// Address books of program versions 3.00 and 4.00 open as current files:
// their label layouts (base-data records 11 to 14) become the two layouts
// of the file, with the arrangements' codes in the current numbering, and
// the old columns keep their cells. Files are written by OldFileWriter.

#include "../document/DocumentListFixture.h"
#include "../support/OldFileWriter.h"

#include "accounting/AccountingKinds.h"
#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DerivedTableHost.h"
#include "document/DocumentSaver.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/TipoVisteList.h"
#include "reports/OrvRubrica.h"
#include "reports/RegisterAddressBookKinds.h"
#include "reports/StruStampaEtichette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An "Address labels" file (400.120). Its table has the current columns
// 1010-1012 under their old numbers, old column 27 (today the date column
// 1027) as text, old 99 (1399, which the table lacks) and the user column
// 512. Layout 1 holds across 2, down 7 and an old base size of 30.
std::string AddressBookText(int version) {
    std::string s = "header 400 120 " + std::to_string(version) + " 0 0\n";
    s += "0 1102\n1 1 1=100\n1 1103\n2 1 10=Firm; 20=2\n";
    s += "2 11 18=2; 19=7; 27=30; 28=6\n";
    s += "2 12 1=10; 2=1010; 3=11; 4=600; 5=1020; 6=300; 7=1031\n";
    s += "2 13 18=4\n";
    s += "2 14 1=12; 2=1000; 3=99; 4=255; 5=256; 6=512; 7=999; 8=1030; 9=9\n";
    auto table = [&](int id, const std::vector<std::pair<int, std::string>>& columns,
                     const std::vector<std::string>& rows) {
        s += "1 1111\n2 1110\n3 1 1=" + std::to_string(id) + "; 2=T; 10=1; 11=1; 12=1\n";
        s += "2 1 1=0\n2 1106\n3 1 1=1\n3 1104\n4 1 1=Base; 2=1; 3=1\n";
        for (const auto& [number, name] : columns)
            s += "4 1105\n5 1 1=" + name + "; 10=" + std::to_string(number) + "; 12=1\n";
        auto list = [&](const std::vector<std::string>& listed, int kind) {
            s += "2 1102\n3 1 2=" + std::to_string(listed.size()) + "; 3=" + std::to_string(kind) + "\n";
            for (const std::string& row : listed) s += "3 1103\n4 2 " + row + "\n";
        };
        // 3.00 gives the second list first.
        if (version == 300) list({}, 0);
        list(rows, 1);
        if (version == 400) list({}, 2);
    };
    table(100, {{10, "Acronym"}, {11, "OldName"}, {12, "Company"}, {27, "Born"}, {99, "Odd"}, {512, "Mine"}},
          {"10=SMI; 11=Smith; 12=Smith Ltd; 27=long ago; 99=odd; 512=own"});
    if (version == 400)
        table(50, {{1010, "K1"}, {1011, "K2"}, {1012, "K3"}, {1020, "V"}},
              {"1010=MAINWINDOW; 1011=PLACEMENT; 1012=PosLeft; 1020=7"});
    s += "1 9999\n";
    return s;
}

// The program's host commits pending memorized texts before tables merge;
// the plain list refuses, and no merge would run.
class MergingHost : public DerivedTableHost {
public:
    explicit MergingHost(DocumentList& list) : list_(list) {}
    OrvCartella* NewDocument(const NewFileDescriptor& descriptor, bool askSettings) override {
        return list_.NewDocument(descriptor, askSettings);
    }
    int TakeNewFileNumber() override { return list_.TakeNewFileNumber(); }
    ProgramSettings* GetProgramSettings() override { return list_.GetProgramSettings(); }

private:
    DocumentList& list_;
};

class OldVersionAddressBookTest : public DocumentListFixture {
protected:
    void SetUp() override {
        DocumentListFixture::SetUp();
        previousHost_ = SetDocumentHost(&host_);
        RegisterAccountingKinds();
        RegisterAddressBookKinds();
    }
    void TearDown() override {
        SetDocumentHost(previousHost_);
        DocumentListFixture::TearDown();
        UnregisterAddressBookKinds();
        UnregisterAccountingKinds();
    }

    OrvCartella* Open(const std::string& path) {
        bool wasOpen = false;
        return list.OpenDocument(Utf8ToText(path), nullptr, wasOpen, false, true, true, true);
    }

    static std::string Cell(const ODTabDati* table, int row, int column) {
        CStringW text;
        table->GetCellText(row, column, text);
        return TextToUtf8(text);
    }
    static int ColumnNamed(const ODTabDati* table, const char16_t* name) {
        int number = 0;
        return table->GetBaseColumns().FindColumnByName(CStringW(name), number, true) ? number : 0;
    }

    MergingHost host_{list};
    DocumentHost* previousHost_ = nullptr;
};

TEST_F(OldVersionAddressBookTest, LabelLayoutsAndColumnsComeOver) {
    for (const int version : {300, 400}) {
        SCOPED_TRACE(version);
        const std::string path = Folder() + "/labels" + std::to_string(version) + ".qv2";
        ASSERT_TRUE(OldFileWriter::WriteText(AddressBookText(version), path));
        OrvCartella* document = Open(path);
        ASSERT_NE(document, nullptr);
        EXPECT_TRUE(document->IsConverted());
        auto* logic = dynamic_cast<OrvRubrica*>(document->GetAction());
        ASSERT_NE(logic, nullptr);
        EXPECT_EQ(logic->GetVariant(), 2);

        // Both layouts come from the file (not the new file's defaults), with
        // the font sizes of a new file; the codes name today's columns (1010..),
        // dividers (1300 space, 1310 and 1320 line breaks) and user columns (4096..).
        const std::string saved = Folder() + "/saved" + std::to_string(version) + ".qv2";
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "converted" : "saved and reopened");
            StruStampaEtichette first;
            logic->GetLayout(0, first);
            EXPECT_EQ(first.labelsAcross, 2);
            EXPECT_EQ(first.labelsDown, 7);
            EXPECT_EQ(first.baseSize, 12);
            EXPECT_EQ(first.minimumSize, 8);
            EXPECT_EQ(first.ArrangementCodes(), (std::vector<int>{1010, 1310, 1011, 4184, 1320, 300, 1031}));
            StruStampaEtichette second;
            logic->GetLayout(1, second);
            EXPECT_EQ(second.labelsAcross, 4);
            EXPECT_EQ(second.baseSize, 12);
            EXPECT_EQ(second.minimumSize, 8);
            EXPECT_EQ(second.ArrangementCodes(), (std::vector<int>{1012, 1300, 1099, 1255, 256, 4096, 4583, 1330, 9}));

            const ODTabDati* table = document->GetTable(OrvRubrica::kTableId);
            ASSERT_NE(table, nullptr);
            ASSERT_EQ(table->GetRows().GetCount(), 1);
            EXPECT_EQ(Cell(table, 0, 1010), "SMI");
            EXPECT_EQ(Cell(table, 0, 1011), "Smith");
            EXPECT_EQ(Cell(table, 0, 4096), "own");
            if (version == 300) {
                // The old table's columns merge into a new file's: one the
                // address book lacks, or has with another type, becomes a user
                // column of the old name, and its cells go with it.
                for (const auto& [name, text] : {std::pair{u"Born", "long ago"}, std::pair{u"Odd", "odd"}}) {
                    const int number = ColumnNamed(table, name);
                    EXPECT_GE(number, ColumnRecord::kFirstUserColumn) << TextToUtf8(CStringW(name));
                    EXPECT_EQ(Cell(table, 0, number), text);
                }
                EXPECT_EQ(Cell(table, 0, 1027), "");
                EXPECT_TRUE(table->GetBaseColumns().HasColumn(1027));
            } else {
                // 4.00 converts its own table: the columns stay where they are.
                EXPECT_EQ(Cell(table, 0, 1027), "long ago");
                EXPECT_EQ(Cell(table, 0, 1399), "odd");
            }

            if (pass == 1) break;
            ASSERT_TRUE(DocumentSaver::SaveToPath(*document, Utf8ToText(saved)));
            ASSERT_TRUE(list.CloseDocument(document));
            document = Open(saved);
            ASSERT_NE(document, nullptr);
            EXPECT_FALSE(document->IsConverted());
            logic = dynamic_cast<OrvRubrica*>(document->GetAction());
            ASSERT_NE(logic, nullptr);
        }
        list.CloseAllWithoutQuestion();
    }
}

// The 4.00 table takes the texts of a new file's: the names of the columns
// both have, the first view's name.
TEST_F(OldVersionAddressBookTest, Version400ColumnsTakeTheCurrentNames) {
    const std::string path = Folder() + "/labels.qv2";
    ASSERT_TRUE(OldFileWriter::WriteText(AddressBookText(400), path));
    OrvCartella* document = Open(path);
    ASSERT_NE(document, nullptr);
    const ODTabDati* table = document->GetTable(OrvRubrica::kTableId);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(ColumnNamed(table, u"OldName"), 0);
    EXPECT_EQ(ColumnNamed(table, u"Name"), 1011);
    EXPECT_EQ(ColumnNamed(table, u"Mine"), 4096);
}

// The loader's fuzz corpus holds the two files above, so that fuzzing starts
// from inputs that reach these steps. Cut at every offset or with bytes
// flipped, a file opens or is refused: never a crash (the sanitizers watch).
TEST_F(OldVersionAddressBookTest, CorpusFilesOpenAndDamagedFilesAreRefusedOrOpened) {
    for (const int version : {300, 400}) {
        SCOPED_TRACE(version);
        const std::string name = "version" + std::to_string(version) + "_address_book.qv2";
        std::string written;
        std::string error;
        ASSERT_TRUE(OldFileWriter::FromText(AddressBookText(version), written, error)) << error;
        EXPECT_EQ(ReadAll(std::string(ORV_SOURCE_DIR) + "/tests/fuzz/corpus/" + name), written)
            << "the corpus file is the fixture's";
        // Past the header: its checksum is tested on its own.
        ExpectDamagedCopiesRefusedOrOpened(Folder() + "/" + name, written, 100, 150, 4242);
    }
}

} // namespace
