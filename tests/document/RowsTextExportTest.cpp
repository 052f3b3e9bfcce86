/*
 * Tests text export of a table's rows: a five-column Books table with rows full of separators,
 * quotes, backslashes and non-ASCII text is written by BuildRowsText in formats 1 to 3, saved with
 * WriteRowsTextFile, and read back with ImportRowsIntoTable. The fixture makes a temporary folder,
 * points the document's file name into it, and installs a fixed locale, so that the date and
 * separator forms are known. TearDown undoes both steps. Other tests check column selection,
 * header omission, trailing empty fields, and what happens when a save fails.
 */
#include "DocumentFixture.h"

#include "core/LocaleInfo.h"
#include "core/Utf8.h"
#include "document/DefStrutDatiExport.h"
#include "document/RowsTextExport.h"
#include "document/TextImport.h"
#include "platform/LocaleSource.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each column number equals its 1-based position, which MakeBooks relies on when it stores cell i
// at column i + 1.
constexpr int kText = 1, kAmount = 2, kDate = 3, kTime = 4, kNote = 5;

class RowsTextExportTest : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        // mkdtemp fills in the XXXXXX of the template in place, so the path is read back from tmpl
        // afterwards.
        std::string tmpl = (fs::temp_directory_path() / "orv-rowstext-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        folder_ = tmpl;
        document->SetFileName(Utf8ToText((folder_ / "books.qv2").string()));
        // The locale source is installed before the cache is reloaded, so the cache holds the
        // fixed values rather than the system ones.
        previous_ = InstallLocaleSource(&locale_);
        ReloadLocaleInfoCache();
    }
    void TearDown() override {
        // Restores the earlier source, then reloads so later tests see its values again;
        // remove_all uses an error_code so a failed cleanup does not throw.
        InstallLocaleSource(previous_);
        ReloadLocaleInfoCache();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        DocumentFixture::TearDown();
    }

    // The document takes ownership through AddUnit, and the returned raw pointer stays usable
    // while the document lives. With withRows false, the result is an empty table with the same
    // view, used as the import target.
    ODTabDati* MakeBooks(int id, bool withRows) {
        auto table = std::make_unique<ODTabDati>(document.get(), id);
        table->SetName(CStringW(u"Books"));
        table->SetSaveRows(true);
        table->SetSaveStructure(true);
        ColonnaList view;
        view.SetViewNumber(1);
        view.InsertColumn(ColumnRecord(CStringW(u"Text"), kText, FieldTypeInfo(FieldTypeInfo::kString), 10),
                          -1);
        view.InsertColumn(ColumnRecord(CStringW(u"Amount"), kAmount, AmountType(), 10), -1);
        view.InsertColumn(ColumnRecord(CStringW(u"Date"), kDate, FieldTypeInfo(FieldTypeInfo::kDate), 10),
                          -1);
        view.InsertColumn(ColumnRecord(CStringW(u"Time"), kTime, FieldTypeInfo(FieldTypeInfo::kTime), 10),
                          -1);
        view.InsertColumn(ColumnRecord(CStringW(u"Note"), kNote, FieldTypeInfo(FieldTypeInfo::kString), 10),
                          -1);
        table->GetViews().SetView(view);
        if (withRows) {
            // Dates are stored as yyyymmdd and times as hhmmss plus milliseconds; for example,
            // 20071231 and 083000000 are exported as 2007-12-31 and 08:30:00.000 in format 1.
            const std::vector<std::vector<const char16_t*>> rows = {
                {u"Rent, March", u"-1200.50", u"20071231", u"083000000", u"say \"hi\""},
                {u"back\\slash\\", u"0.05", u"20240229", u"235959999", u"Z\u00fcrich \u20ac \U0001F600"},
                {u"a;b|c", u"", u"", u"", u""},
                {u"\"quoted\"", u"12.00", u"", u"", u"\\\""},
            };
            for (const auto& cells : rows) {
                RowRecord row;
                for (size_t i = 0; i < cells.size(); ++i)
                    if (cells[i][0]) row.SetCellText(int(i) + 1, CStringW(cells[i]));
                table->GetRows().Append(row, true);
            }
        }
        ODTabDati* raw = table.get();
        document->AddUnit(std::move(table));
        return raw;
    }

    // Reads the file as raw bytes, without decoding them.
    std::string Read(const CStringW& path) const {
        std::ifstream in(TextToUtf8(path), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    FixedLocaleSource locale_{LocaleValues{u"|", u"dd.mm.yyyy", u"'", u".", 2}};
    const LocaleSource* previous_ = nullptr;
    fs::path folder_;
};

TEST_F(RowsTextExportTest, EveryFormatReadsBackIntoAnEmptyCopy) {
    ODTabDati* books = MakeBooks(kTableId, true);
    const std::vector<int> columns = GetRowsTextColumns(*books, books->GetBaseColumns(), false);
    ASSERT_EQ(columns, (std::vector<int>{kText, kAmount, kDate, kTime, kNote}));
    int copyId = kTableId + 1;
    for (int format : {1, 2, 3}) {
        for (bool utf8 : {true, false}) {
            DefStrutDatiExport options;
            options.format = format;
            options.utf8 = utf8;
            CStringW text;
            // A last row of 99 runs past the four rows, and the test expects every row to be
            // written.
            BuildRowsText(*books, options, columns, 0, 99, 0, text);
            const CStringW path = Utf8ToText((folder_ / "rows.txt").string());
            if (!utf8) {
                // The ANSI code page has no emoji; that row is left out of this run.
                text.Clear();
                BuildRowsText(*books, options, columns, 0, 0, 0, text);
            }
            ASSERT_TRUE(WriteRowsTextFile(*books, path, text, utf8)) << format;
            ODTabDati* copy = MakeBooks(copyId++, false);
            options.fileName = path;
            const TextImportResult result = ImportRowsIntoTable(*copy, options, -1, true);
            ASSERT_TRUE(result.read);
            // In ANSI runs only row 0 was written, so only one row is expected back.
            const int rows = utf8 ? books->GetRowCount() : 1;
            ASSERT_EQ(copy->GetRowCount(), rows) << format;
            for (int row = 0; row < rows; ++row)
                for (int column : columns)
                    EXPECT_EQ(Cell(copy, row, column), Cell(books, row, column))
                        << "format " << format << " utf8 " << utf8 << " row " << row << " column " << column;
            // A clean round trip must post no message.
            EXPECT_EQ(messages.GetCount(), 0) << format;
        }
    }
}

TEST_F(RowsTextExportTest, FormatsWriteTheirOwnFormsAndNoTrailingSeparators) {
    ODTabDati* books = MakeBooks(kTableId, true);
    const std::vector<int> columns = GetRowsTextColumns(*books, books->GetBaseColumns(), false);
    const auto lines = [&](int format, int first, int last) {
        DefStrutDatiExport options;
        options.format = format;
        CStringW text;
        BuildRowsText(*books, options, columns, first, last, 0, text);
        return TextToUtf8(text);
    };
    // Format 1 separates fields with tabs, writes ISO dates and times with milliseconds, and puts
    // a backslash before each quote.
    EXPECT_EQ(lines(1, 0, 0), "Text\tAmount\tDate\tTime\tNote\r\n"
                              "Rent, March\t-1200.50\t2007-12-31\t08:30:00.000\tsay \\\"hi\\\"\r\n");
    // Format 2 separates with commas, quotes a field holding a comma, writes dates in the locale's
    // dd.mm.yyyy form, and drops milliseconds.
    EXPECT_EQ(lines(2, 0, 0), "Text,Amount,Date,Time,Note\r\n"
                              "\"Rent, March\",-1200.50,31.12.2007,08:30:00,say \\\"hi\\\"\r\n");
    // A row whose last cells are empty has that many fields fewer.
    EXPECT_EQ(lines(3, 2, 2), "Text|Amount|Date|Time|Note\r\n\"a;b|c\"\r\n");
}

TEST_F(RowsTextExportTest, VisibleColumnsFollowTheViewAndTheHeaderCanBeLeftOut) {
    ODTabDati* books = MakeBooks(kTableId, true);
    ColonnaList view;
    view.SetViewNumber(2);
    view.InsertColumn(ColumnRecord(CStringW(u"Note"), kNote, FieldTypeInfo(FieldTypeInfo::kString), 10), -1);
    ColumnRecord hidden(CStringW(u"Amount"), kAmount, AmountType(), 10);
    hidden.Visible = false;
    view.InsertColumn(hidden, -1);
    view.InsertColumn(ColumnRecord(CStringW(u"Text"), kText, FieldTypeInfo(FieldTypeInfo::kString), 10), -1);
    // With true, only the view's visible columns are returned, in view order; with false, the base
    // columns are returned and the view is ignored.
    EXPECT_EQ(GetRowsTextColumns(*books, view, true), (std::vector<int>{kNote, kText}));
    EXPECT_EQ(GetRowsTextColumns(*books, view, false),
              (std::vector<int>{kText, kAmount, kDate, kTime, kNote}));

    DefStrutDatiExport options;
    options.columnHeader = false;
    CStringW text;
    BuildRowsText(*books, options, {kNote, kText}, 1, 2, 0, text);
    // Row 2 has no note, so its line starts with an empty field; only trailing empty fields are
    // dropped.
    EXPECT_EQ(TextToUtf8(text), "Z\u00fcrich \u20ac \U0001F600\tback\\slash\\\r\n\ta;b|c\r\n");
}

TEST_F(RowsTextExportTest, AFailedWriteKeepsTheOldFileAndSaysWhere) {
    ODTabDati* books = MakeBooks(kTableId, true);
    const CStringW kept = Utf8ToText((folder_ / "kept.txt").string());
    // A file written first, so the test can check that the failing writes leave it untouched.
    ASSERT_TRUE(WriteRowsTextFile(*books, kept, CStringW(u"old"), true));
    const struct {
        CStringW path;
    } cases[] = {
        {Utf8ToText((folder_ / "missing" / "x.txt").string())},
        {document->GetFileName()},
        {Utf8ToText(folder_.string())},
    };
    for (const auto& c : cases) {
        messages.Clear(true);
        EXPECT_FALSE(WriteRowsTextFile(*books, c.path, CStringW(u"new"), true));
        ASSERT_EQ(messages.GetCount(), 1);
        // Each failure posts one message naming the help id and the failed path.
        EXPECT_EQ(messages.GetMessage(0)->helpId, kRowsTextSaveFailedMessage);
        EXPECT_EQ(messages.GetMessage(0)->subject, c.path);
    }
    EXPECT_EQ(Read(kept), "old");
    // Writing to the document's own file name is refused, so that file is never created.
    EXPECT_FALSE(fs::exists(folder_ / "books.qv2"));
}

} // namespace
