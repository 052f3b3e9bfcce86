/*
 * Tests the file information report. FileInfoBuilder gathers rows whose consecutive columns hold
 * section, item identifier, description and the display and XML forms of a value.
 * AddTableFileInfo, FillFileInfo, ShowFileInfoTable and CmdFileInfo fill those rows from tables
 * and base data, then show them in a table and a window. The fixture installs a fixed clock and a
 * fixed locale (dd.mm.yy, apostrophe thousands, dot decimals), so dates, times and amounts compare
 * as exact strings. It also seeds the base data and version texts the report lists, and TearDown
 * restores the clock and locale in reverse order.
 */
#include "document/FileInfo.h"

#include "DocumentFixture.h"

#include "core/ContCampo.h"
#include "core/LocaleInfo.h"
#include "core/ProductConstants.h"
#include "core/Utf8.h"
#include "document/DataUnitPosition.h"
#include "document/DerivedTables.h"
#include "document/FileInfoBuilder.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/TipoVisteList.h"
#include "document/ViewNotification.h"
#include "platform/Clock.h"
#include "platform/LocaleSource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <unistd.h>
#include <utime.h>
#include <vector>

namespace {

using B = FileInfoBuilder;

// Turns builder text into UTF-8 so gtest compares std::string values and prints readable failures.
std::string S(const CStringW& text) {
    return TextToUtf8(text);
}

CStringW W(const char* utf8) {
    return Utf8ToText(utf8);
}

// Reads the cell of the given column number through GetCellText's out parameter and returns it as
// UTF-8.
std::string CellOf(const RowRecord& row, int column) {
    CStringW out;
    row.GetCellText(column, out);
    return S(out);
}

// The row of a report whose IdXml is id; null when none.
const RowRecord* FindItem(const RigaList& rows, const char* id) {
    // Linear scan in row order, so when several rows share an id the earliest one is returned.
    // Passing "" matches blank separator rows.
    for (int i = 0; i < rows.GetCount(); ++i)
        if (CellOf(*rows.RowAt(i), B::kIdXmlColumn) == id) return rows.RowAt(i);
    return nullptr;
}

// Collects the IdXml cell of every row in order, with "" for blank separators, so a test can
// assert the whole layout of a report at once.
std::vector<std::string> IdXmls(const RigaList& rows) {
    std::vector<std::string> out;
    for (int i = 0; i < rows.GetCount(); ++i)
        out.push_back(CellOf(*rows.RowAt(i), B::kIdXmlColumn));
    return out;
}

// Builds the column bag that AddTableFileInfo digests: keys run 1, 2, 3… and each holds one column
// number as text. For example {1010, 1030} gives key 1 = "1010" and key 2 = "1030".
ContCampo Columns(std::initializer_list<int> numbers) {
    ContCampo bag;
    int key = 0;
    for (int number : numbers) {
        CStringW text;
        text.SetInt(number, true);
        bag.SetText(++key, text);
    }
    return bag;
}

// A logic whose file information lists two tables, the way the accounting
// kinds list theirs.
class TablesLogic : public FakeLogic {
public:
    using FakeLogic::FakeLogic;
    // Records the builder's recalculate and interactive flags as FillFileInfo passes them on. It
    // then adds tables 100 and 101, which the tests create beforehand with MakeTable, each with
    // its own set of digested columns.
    void AddFileInfo(FileInfoBuilder& info) override {
        recalculateSeen = info.GetRecalculate();
        interactiveSeen = info.IsInteractive();
        AddTableFileInfo(info, GetDocument()->GetTable(100), Columns({1010, 1030}));
        AddTableFileInfo(info, GetDocument()->GetTable(101), Columns({1030}));
    }
    bool recalculateSeen = false;
    bool interactiveSeen = false;
};

class RecordingWindow : public FakeWindow {
public:
    using FakeWindow::FakeWindow;
    // Records every position it is asked to open and reports success, so tests can count how often
    // and where a report was shown.
    bool OpenDataUnit(const DataUnitPosition& position) override {
        opened.push_back(position);
        return true;
    }
    std::vector<DataUnitPosition> opened;
};

class FileInfoTest : public DocumentFixture {
protected:
    // Order matters here: the clock and locale are installed before anything formats text. The
    // base data set below is what the report rows are checked against. Language ids 9 and 1031
    // appear as "ENU" and "DEU" in the Language rows.
    void SetUp() override {
        DocumentFixture::SetUp();
        previousClock_ = InstallClock(&clock_);
        LocaleValues values;
        values.shortDatePattern = u"dd.mm.yy";
        values.thousandsSeparator = u"'";
        values.decimalSeparator = u".";
        locale_ = FixedLocaleSource(values);
        previousLocale_ = InstallLocaleSource(&locale_);
        // Rebuilds the cached locale information from the fixed source just installed; TearDown
        // does the same after restoring the previous source.
        ReloadLocaleInfoCache();

        DocumentBaseData& base = document->GetBaseData();
        base.LangID_current = 9;
        base.LangID_creazione = 1031;
        base.amountFormat = AmountFormat(2, 1);
        base.Intestazione1 = W("Left head");
        base.Intestazione2 = W("Right head");
        OrvCartella::VersionTexts& versions = document->GetVersions();
        versions.created = W("4.0.1");
        versions.lastSaved = W("5.0.10");
        versions.maxSaved = W("5.0.11");
    }
    void TearDown() override {
        // Temporary files from MakeFile are deleted first; failures of std::remove are ignored.
        for (const std::string& path : files_)
            std::remove(path.c_str());
        DocumentFixture::TearDown();
        // The locale source and clock are restored after the base fixture has torn down, and the
        // cache is rebuilt again so later tests see the previous locale.
        InstallLocaleSource(previousLocale_);
        ReloadLocaleInfoCache();
        InstallClock(previousClock_);
    }

    // A file of size bytes whose modification time is the local time given.
    std::string MakeFile(int size, int year, int month, int day, int hour, int minute, int second) {
        char name[] = "/tmp/orv_fileinfo_XXXXXX";
        const int fd = mkstemp(name);
        EXPECT_GE(fd, 0);
        const std::string bytes(size_t(size), 'x');
        EXPECT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(size));
        close(fd);
        files_.push_back(name);
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        // A negative tm_isdst lets mktime decide whether daylight saving applies, so the stored
        // time reads back as the given wall time.
        local.tm_isdst = -1;
        utimbuf times{};
        times.actime = times.modtime = std::mktime(&local);
        EXPECT_EQ(utime(name, &times), 0);
        return name;
    }

    // The seventh field shows up as milliseconds: the report's Time XML value for this clock is
    // "08:05:09.042".
    FixedClock clock_{LocalDateTime{2024, 2, 29, 8, 5, 9, 42}};

private:
    FixedLocaleSource locale_;
    const LocaleSource* previousLocale_ = nullptr;
    const Clock* previousClock_ = nullptr;
    std::vector<std::string> files_;
};

// Each case uses a fresh builder. Dates in YYYYMMDD form show with a four-digit year although the
// locale pattern is dd.mm.yy, and export as ISO dates. Times take HHMMSS with optional
// milliseconds and export with .000 when none are given. Amounts are grouped with the locale's
// apostrophe only for display. Empty input stays empty, and the text type passes a date-like
// string through unchanged.
TEST_F(FileInfoTest, ValuesAreShapedByTypeForDisplayAndExport) {
    struct Case {
        const char* value;
        int type;
        const char* display;
        const char* xml;
    };
    const Case cases[] = {
        {"20240305", B::kValueDate, "05.03.2024", "2024-03-05"},
        {"", B::kValueDate, "", ""},
        {"134502007", B::kValueTime, "13:45:02", "13:45:02.007"},
        {"070500", B::kValueTime, "07:05:00", "07:05:00.000"},
        {"1234567.50", B::kValueAmount, "1'234'567.50", "1234567.50"},
        {"-950", B::kValueAmount, "-950", "-950"},
        {"20240305", B::kValueText, "20240305", "20240305"},
    };
    for (const Case& c : cases) {
        // Labels every failure with the input value of its case.
        SCOPED_TRACE(c.value);
        FileInfoBuilder info(document.get());
        info.SetValue(W(c.value), c.type);
        EXPECT_EQ(S(info.GetValue()), c.display);
        EXPECT_EQ(S(info.GetValueXml()), c.xml);
    }
}

// AddTextItem commits its own row at once, taking identifier and header from the text's two
// ';'-separated halves, and the section set before it carries over to that row. Names given as
// plain words are turned into identifiers: "My table" becomes "MyTable", "Table 7" becomes
// "Table7" and "client-name" becomes "Client_Name". Seven consecutive columns from the section
// column are compared.
TEST_F(FileInfoTest, ItemsTakeIdentifierAndHeaderFromTheirTextAndSectionsCarryOver) {
    FileInfoBuilder info(document.get());
    info.SetSectionFromText(3750);     // "FreeTexts;Free texts"
    info.AddTextItem(3744, W("kind")); // "FileType;Type"
    info.SetSectionNames(W("My table"), W("Table 7"));
    info.SetItemNames(W("Client name"), W("client-name"));
    info.SetValues(W("A & B"), W("AB"));
    info.CommitRow();

    const RigaList& rows = info.GetRows();
    ASSERT_EQ(rows.GetCount(), 2);
    const char* expected[2][7] = {
        {"FreeTexts", "FileType", "FreeTexts", "FileType", "Type", "kind", "kind"},
        {"MyTable", "ClientName", "Table7", "Client_Name", "Client name", "A & B", "AB"},
    };
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(CellOf(*rows.RowAt(r), B::kSectionColumn + c), expected[r][c]) << r << "," << c;
}

// The bold style set by AddBoldItem is still on the row committed right after it. The blank row
// and the integer, yes/no items carry style 0. AddItemWithXml takes an explicit style (0x800) that
// applies to its own row only, and yes/no values are written as "Yes"/"No" in both value columns.
TEST_F(FileInfoTest, BoldStyleStaysUntilAnItemOperationResetsIt) {
    FileInfoBuilder info(document.get());
    info.AddBoldItem(3710, CStringW());
    info.CommitRow();
    info.AddBlankRow();
    info.AddIntItem(3760, 0);
    info.AddItemWithXml(3765, W("d"), W("x"), 0x800);
    info.AddYesNoItem(3767, true);
    info.AddYesNoItem(3768, false);

    const RigaList& rows = info.GetRows();
    ASSERT_EQ(rows.GetCount(), 7);
    const int styles[] = {B::kBoldStyle, B::kBoldStyle, 0, 0, 0x800, 0, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(rows.RowAt(i)->GetStyle(), styles[i]) << i;
    EXPECT_TRUE(rows.RowAt(2)->IsEmpty());
    EXPECT_EQ(CellOf(*rows.RowAt(3), B::kValueColumn), "0");
    EXPECT_EQ(CellOf(*rows.RowAt(4), B::kValueColumn), "d");
    EXPECT_EQ(CellOf(*rows.RowAt(4), B::kValueXmlColumn), "x");
    EXPECT_EQ(CellOf(*rows.RowAt(5), B::kValueColumn), "Yes");
    EXPECT_EQ(CellOf(*rows.RowAt(5), B::kValueXmlColumn), "Yes");
    EXPECT_EQ(CellOf(*rows.RowAt(6), B::kValueColumn), "No");
}

// An empty digest is ignored both before any digest and in the middle of the chain: the total
// stays empty at first, and later stays unchanged.
TEST_F(FileInfoTest, HashTotalChainsEveryDigestAfterDoublingTheFirst) {
    // Expected values computed apart from this code, as
    // hashlib.md5(text.encode("utf-16-le")).hexdigest().
    const CStringW d = W("0123456789abcdef0123456789abcdef");
    const CStringW e = W("fedcba9876543210fedcba9876543210");
    FileInfoBuilder info(document.get());
    info.AddToHashTotal(CStringW());
    EXPECT_FALSE(info.GetHashTotal().HasText());
    info.AddToHashTotal(d);
    EXPECT_EQ(S(info.GetHashTotal()), "182663627d8521c7512b1649c79178f2");
    info.AddToHashTotal(CStringW());
    EXPECT_EQ(S(info.GetHashTotal()), "182663627d8521c7512b1649c79178f2");
    info.AddToHashTotal(e);
    EXPECT_EQ(S(info.GetHashTotal()), "d221885f2d55f26841d7ca288935bc03");
}

// Three rows with one error, one message and one locked row (row 1), and one protected row (row
// 2), so every counter below is 1. A null table adds no rows at all.
TEST_F(FileInfoTest, TableSectionCountsRowsAndDigestsTheListedColumns) {
    ODTabDati* table = MakeTable(3);
    RigaList& rows = table->GetRows();
    rows.RowAt(0)->SetState(RowRecord::kStateError);
    rows.RowAt(1)->SetState(RowRecord::kStateMessage);
    rows.RowAt(1)->SetProtection(RowRecord::kLocked);
    rows.RowAt(2)->SetProtection(RowRecord::kProtected);

    FileInfoBuilder info(document.get());
    AddTableFileInfo(info, nullptr, Columns({1010}));
    EXPECT_EQ(info.GetRows().GetCount(), 0);

    AddTableFileInfo(info, table, Columns({kTextColumn, kKeyColumn}));
    const RigaList& out = info.GetRows();
    const std::vector<std::string> ids = {"",
                                          "TableName",
                                          "TableNameXml",
                                          "CountRows",
                                          "HashComplete",
                                          "CountRowsError",
                                          "CountRowsWarning",
                                          "CountRowsProtected",
                                          "CountRowsLocked",
                                          "HashRowsLocked"};
    // The report opens with a blank row, then the bold table title, then counts and digests. The
    // locked-rows digest follows the locked count, and HashComplete follows the total row count.
    EXPECT_EQ(IdXmls(out), ids);
    const std::vector<std::string> values = {
        "",  "Accounts", "Accounts", "3", "7622e3a7bcbff85d3edd42fc4a1d997a",
        "1", "1",        "1",        "1", "5984337d648532cfddcc020514277626"};
    for (int i = 0; i < out.GetCount(); ++i)
        EXPECT_EQ(CellOf(*out.RowAt(i), B::kValueColumn), values[size_t(i)]) << ids[size_t(i)];
    // Item rows carry the table's name in their section column; the title row is bold and the
    // items are not.
    EXPECT_EQ(CellOf(*out.RowAt(2), B::kSectionColumn), "Accounts");
    EXPECT_EQ(out.RowAt(1)->GetStyle(), B::kBoldStyle);
    EXPECT_EQ(out.RowAt(2)->GetStyle(), 0);
    // Complete digest first, then the locked one.
    EXPECT_EQ(S(info.GetHashTotal()), "e575326518278cded823997ac4710ab2");

    // Without hash columns: the counts only, and the total stays as it was.
    FileInfoBuilder plain(document.get());
    // An empty column bag yields the counts without digest rows and leaves the hash total empty.
    AddTableFileInfo(plain, table, ContCampo());
    EXPECT_EQ(FindItem(plain.GetRows(), "HashComplete"), nullptr);
    EXPECT_EQ(FindItem(plain.GetRows(), "HashRowsLocked"), nullptr);
    ASSERT_NE(FindItem(plain.GetRows(), "CountRowsLocked"), nullptr);
    EXPECT_FALSE(plain.GetHashTotal().HasText());
}

// With no file name, FileName, DateLastSaved and TimeLastSaved are empty and FileSize is "0". Date
// and Time come from the fixed clock, and every base item's section XML is "Base". Blank rows
// separate the base, file type and free text groups, and a blank row closes the report.
TEST_F(FileInfoTest, UnsavedDocumentReportsItsBaseDataInOrder) {
    // This is the value later read back from the parameter table.
    document->GetBaseData().Intestazione1 = W("Left head");
    FileInfoBuilder info(document.get());
    ASSERT_TRUE(FillFileInfo(info, false));

    const RigaList& rows = info.GetRows();
    const std::vector<std::string> ids = {"FileInfo",
                                          "Date",
                                          "Time",
                                          "ProgramVersion",
                                          "HashTotal",
                                          "",
                                          "File",
                                          "FileName",
                                          "DateLastSaved",
                                          "TimeLastSaved",
                                          "FileSize",
                                          "HeaderLeft",
                                          "HeaderRight",
                                          "DecimalsAmounts",
                                          "RoundingType",
                                          "Language",
                                          "LanguageCreation",
                                          "CreateProgramVersion",
                                          "LastSavedProgramVersion",
                                          "MaxSavedProgramVersion",
                                          "FileType",
                                          "FileTypeGroup",
                                          "FileTypeNumber",
                                          "FileTypeVersion",
                                          "",
                                          "FreeTexts",
                                          ""};
    EXPECT_EQ(IdXmls(rows), ids);

    struct Expected {
        const char* id;
        const char* display;
        const char* xml;
    };
    const Expected expected[] = {
        {"Date", "29.02.2024", "2024-02-29"},
        {"Time", "08:05:09", "08:05:09.042"},
        {"HashTotal", "", ""},
        {"FileName", "", ""},
        {"DateLastSaved", "", ""},
        {"TimeLastSaved", "", ""},
        {"FileSize", "0", "0"},
        {"HeaderLeft", "Left head", "Left head"},
        {"HeaderRight", "Right head", "Right head"},
        {"DecimalsAmounts", "2", "2"},
        {"RoundingType", "1:Commercial/Arithmetic (compatible Version 4)",
         "1:Commercial/Arithmetic (compatible Version 4)"},
        {"CreateProgramVersion", "4.0.1", "4.0.1"},
        {"LastSavedProgramVersion", "5.0.10", "5.0.10"},
        {"MaxSavedProgramVersion", "5.0.11", "5.0.11"},
        {"FileType", "Double-entry with VAT/Sales tax", "Double-entry with VAT/Sales tax"},
        {"FileTypeGroup", "100", "100"},
        {"FileTypeNumber", "110", "110"},
        {"FileTypeVersion", "100", "100"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.id);
        const RowRecord* row = FindItem(rows, e.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(CellOf(*row, B::kValueColumn), e.display);
        EXPECT_EQ(CellOf(*row, B::kValueXmlColumn), e.xml);
        EXPECT_EQ(CellOf(*row, B::kSectionXmlColumn), "Base");
    }
    // Compared with GetProgramVersionText rather than a literal, so the test does not depend on
    // the built version.
    EXPECT_EQ(CellOf(*FindItem(rows, "ProgramVersion"), B::kValueColumn), S(GetProgramVersionText()));
    EXPECT_EQ(CellOf(*FindItem(rows, "Language"), B::kValueXmlColumn), "ENU");
    EXPECT_EQ(CellOf(*FindItem(rows, "LanguageCreation"), B::kValueXmlColumn), "DEU");
    // Only required to be non-empty; the display name of the language is not fixed by this test.
    EXPECT_TRUE(CellOf(*FindItem(rows, "Language"), B::kValueColumn) != "");
    EXPECT_EQ(CellOf(*FindItem(rows, "FreeTexts"), B::kSectionXmlColumn), "FreeTexts");
    EXPECT_EQ(rows.RowAt(0)->GetStyle(), B::kBoldStyle);
    EXPECT_EQ(rows.RowAt(1)->GetStyle(), 0);

    // The base data went to the parameter table first.
    CStringW stored;
    EXPECT_TRUE(document->GetParamText(stored, W("CARTELLA"), W("DATIBASECARTELLA"), W("Intestazione1")));
    EXPECT_EQ(S(stored), "Left head");
}

// The keys bag holds entries 1 and 3 and the values bag holds 1 and 2. Rows run up to the highest
// key of either bag, 3: key 2 has a value but no name, and key 3 has a name but no value. Every
// free text row keeps the bold style of the FreeTexts title, and the name "Client name" becomes
// the identifier "ClientName".
TEST_F(FileInfoTest, FreeTextRowsFollowTheHighestKeyAndKeepTheTitleStyle) {
    DocumentBaseData& base = document->GetBaseData();
    base.ccVarLibereChiave.SetText(1, W("Client name"));
    base.ccVarLibereValore.SetText(1, W("Muster AG"));
    base.ccVarLibereChiave.SetText(3, W("Year"));
    base.ccVarLibereValore.SetText(2, W("orphan value"));

    FileInfoBuilder info(document.get());
    FillFileInfo(info, false);
    const RigaList& rows = info.GetRows();
    const RowRecord* title = FindItem(rows, "FreeTexts");
    ASSERT_NE(title, nullptr);
    int at = -1;
    for (int i = 0; i < rows.GetCount(); ++i)
        if (rows.RowAt(i) == title) at = i;
    // The title is followed by exactly three item rows and a closing blank row, which is the last
    // row of the report.
    ASSERT_EQ(at + 5, rows.GetCount());

    const char* expected[3][4] = {
        {"ClientName", "Client name", "Muster AG", "Muster AG"},
        {"", "", "orphan value", "orphan value"},
        {"Year", "Year", "", ""},
    };
    for (int i = 0; i < 3; ++i) {
        const RowRecord& row = *rows.RowAt(at + 1 + i);
        EXPECT_EQ(CellOf(row, B::kIdXmlColumn), expected[i][0]) << i;
        EXPECT_EQ(CellOf(row, B::kIdColumn), expected[i][0]) << i;
        EXPECT_EQ(CellOf(row, B::kDescriptionColumn), expected[i][1]) << i;
        EXPECT_EQ(CellOf(row, B::kValueColumn), expected[i][2]) << i;
        EXPECT_EQ(CellOf(row, B::kValueXmlColumn), expected[i][3]) << i;
        EXPECT_EQ(CellOf(row, B::kSectionColumn), "FreeTexts") << i;
        EXPECT_EQ(row.GetStyle(), B::kBoldStyle) << i;
    }
    EXPECT_TRUE(rows.RowAt(at + 4)->IsEmpty());
}

// A 1234-byte file modified at 2023-11-05 17:03:59 local time. The report shows the path as set,
// the size in bytes, the date as 05.11.2023 / 2023-11-05, and the time with ".000" milliseconds,
// since utime sets whole seconds.
TEST_F(FileInfoTest, SavedFileReportsItsPathSizeAndModificationTime) {
    const std::string path = MakeFile(1234, 2023, 11, 5, 17, 3, 59);
    document->SetFileName(W(path.c_str()));
    FileInfoBuilder info(document.get());
    FillFileInfo(info, false);
    const RigaList& rows = info.GetRows();
    EXPECT_EQ(CellOf(*FindItem(rows, "FileName"), B::kValueColumn), path);
    EXPECT_EQ(CellOf(*FindItem(rows, "FileSize"), B::kValueColumn), "1234");
    EXPECT_EQ(CellOf(*FindItem(rows, "DateLastSaved"), B::kValueColumn), "05.11.2023");
    EXPECT_EQ(CellOf(*FindItem(rows, "DateLastSaved"), B::kValueXmlColumn), "2023-11-05");
    EXPECT_EQ(CellOf(*FindItem(rows, "TimeLastSaved"), B::kValueColumn), "17:03:59");
    EXPECT_EQ(CellOf(*FindItem(rows, "TimeLastSaved"), B::kValueXmlColumn), "17:03:59.000");
}

// The fixture's logic member is cleared once the document owns the new action. Table 100 has three
// rows with one locked, and table 101 has two rows with none locked, so 101 contributes only its
// complete digest to the chain.
TEST_F(FileInfoTest, HashTotalRowHoldsTheChainOverEveryTableTheKindListed) {
    auto logic = std::make_unique<TablesLogic>(document.get());
    TablesLogic* tables = logic.get();
    document->SetAction(std::move(logic));
    this->logic = nullptr;
    ODTabDati* accounts = MakeTable(3, 100);
    accounts->GetRows().RowAt(1)->SetProtection(RowRecord::kLocked);
    MakeTable(2, 101);

    FileInfoBuilder info(document.get());
    // The recalculate flag reaches the logic through the builder; FillFileInfo's false argument
    // leaves interactive off.
    info.SetRecalculate(true);
    ASSERT_TRUE(FillFileInfo(info, false));
    EXPECT_TRUE(tables->recalculateSeen);
    EXPECT_FALSE(tables->interactiveSeen);

    // Expected: the total after table 100 (complete, then locked digest),
    // chained with table 101's complete digest; computed with hashlib.
    const RowRecord* row = FindItem(info.GetRows(), "HashTotal");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(CellOf(*row, B::kValueColumn), "a52a13bdce1de42d6123f85ca99e0ab3");
    EXPECT_EQ(CellOf(*row, B::kValueXmlColumn), "a52a13bdce1de42d6123f85ca99e0ab3");
    EXPECT_EQ(S(info.GetHashTotal()), "a52a13bdce1de42d6123f85ca99e0ab3");
    // FindItem returns the first HashComplete row, which belongs to table 100.
    ASSERT_NE(FindItem(info.GetRows(), "HashComplete"), nullptr);
    EXPECT_EQ(CellOf(*FindItem(info.GetRows(), "HashComplete"), B::kValueColumn),
              "7622e3a7bcbff85d3edd42fc4a1d997a");
}

// Table 1000 already holds a derived selection with saved rows. FillFileInfo takes the table over:
// it renames it, shows it, makes it unprotected, not saved and not derived, and fills it with
// copies of the builder's row values.
TEST_F(FileInfoTest, ReportIsShownInTable1000WhichTheFileDoesNotKeep) {
    ODTabDati* accounts = MakeTable(4);
    // A selection stands in table 1000 already: the report replaces it.
    ODTabDati* selection = CreateDerivedTable(*document, 1000, accounts->GetUnitId());
    ASSERT_NE(selection, nullptr);
    selection->GetRows().Append(RowRecord(), true);
    selection->SetDerived(accounts->GetUnitId());
    selection->SetSaveRows(true);

    FileInfoBuilder info(document.get());
    FillFileInfo(info, false);
    ODTabDati* table = document->GetTable(1000);
    ASSERT_EQ(table, info.GetTable());
    EXPECT_EQ(S(table->GetName()), "FileInfo");
    EXPECT_EQ(S(table->GetXmlName()), "FileInfo");
    EXPECT_EQ(S(table->GetCaption()), "Info file");
    EXPECT_EQ(table->GetDisplayOrder(), 990);
    EXPECT_TRUE(table->IsShown());
    EXPECT_FALSE(table->IsProtectedTable());
    EXPECT_FALSE(table->IsSaved());
    EXPECT_EQ(table->GetDerived(), 0);
    EXPECT_EQ(table->GetSourceTable(), 0);
    ASSERT_EQ(table->GetRowCount(), info.GetRows().GetCount());
    for (int i = 0; i < table->GetRowCount(); ++i)
        EXPECT_TRUE(table->GetRows().RowAt(i)->Values().Equals(info.GetRows().RowAt(i)->Values())) << i;

    // Two views: the first shows four columns, the second also the XML ones;
    // nothing of the selection's columns is left.
    const TipoVisteList& lists = table->GetViews();
    // Both views list every column, including 1 and 2, which stay hidden in both. The Base view
    // shows four report columns and Complete adds the three columns 1002, 1003 and 1006.
    ASSERT_EQ(lists.ViewNumberAt(0), 1);
    ASSERT_EQ(lists.ViewNumberAt(1), 2);
    EXPECT_EQ(lists.GetCurrentViewNumber(), 1);
    EXPECT_EQ(S(lists.ViewAt(0)->GetName()), "Base");
    EXPECT_EQ(S(lists.ViewAt(1)->GetName()), "Complete");
    const std::vector<int> all = {1, 2, 1000, 1001, 1002, 1003, 1004, 1005, 1006};
    const std::vector<int> shown[2] = {{1000, 1001, 1004, 1005}, {1000, 1001, 1002, 1003, 1004, 1005, 1006}};
    for (int v = 0; v < 2; ++v) {
        const ColonnaList& view = *lists.ViewAt(v);
        std::vector<int> numbers, visible;
        // The declaration in the loop condition ends the loop when ColumnAt returns null past the
        // last column.
        for (int i = 0; const ColumnRecord* column = view.ColumnAt(i); ++i) {
            numbers.push_back(column->Number);
            if (column->Visible) visible.push_back(column->Number);
        }
        EXPECT_EQ(numbers, all) << v;
        EXPECT_EQ(visible, shown[v]) << v;
    }
    const ColumnRecord* value = lists.GetBaseColumns().FindColumn(B::kValueXmlColumn);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(S(value->GetName()), "ValueXml");
    EXPECT_EQ(S(value->GetHeader1()), "Value Xml");
    EXPECT_EQ(value->Width, 900);
    EXPECT_EQ(lists.GetBaseColumns().FindColumn(B::kIdXmlColumn)->Width, 600);

    // Its views were told the whole table changed.
    const auto notes = views.NotesOf(1000);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back().kind, kNotifyWholeTable);

    // The kind's row identifiers recognise the table by its XML name.
    CStringW id;
    const RowRecord* date = FindItem(table->GetRows(), "Date");
    ASSERT_NE(date, nullptr);
    // The row display text joins the prefix, the section XML name and the item's XML id with
    // underscores.
    ASSERT_TRUE(document->GetAction()->GetRowDisplayText(table, *date, W("fi"), id));
    EXPECT_EQ(S(id), "fi_Base_Date");
}

// SetTitleTextId(3202) names the shown table "Selections" instead of "FileInfo". ShowFileInfoTable
// with true opens table 1000 in the active window at row 0, column 0.
TEST_F(FileInfoTest, TitleTextNamesTheTableAndOpenShowsItInTheActiveWindow) {
    RecordingWindow window(document.get());
    windows.windows.push_back(&window);
    document->SetActiveWindow(&window);

    FileInfoBuilder info(document.get());
    info.SetTitleTextId(3202);
    info.AddTextItem(3712, W("x"));
    ODTabDati* table = ShowFileInfoTable(info, true);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(S(table->GetName()), "Selections");
    ASSERT_EQ(window.opened.size(), 1u);
    EXPECT_EQ(window.opened[0].unitId, 1000);
    EXPECT_EQ(window.opened[0].row, 0);
    EXPECT_EQ(window.opened[0].column, 0);

    // The command of the menu asks interactively and opens the table.
    auto logic = std::make_unique<TablesLogic>(document.get());
    TablesLogic* tables = logic.get();
    document->SetAction(std::move(logic));
    this->logic = nullptr;
    // CmdFileInfo runs FillFileInfo interactively, opens the table a second time and renames it
    // back to "FileInfo".
    EXPECT_TRUE(CmdFileInfo(*document));
    EXPECT_TRUE(tables->interactiveSeen);
    EXPECT_EQ(window.opened.size(), 2u);
    EXPECT_EQ(S(document->GetTable(1000)->GetName()), "FileInfo");

    // A builder without a document cannot fill a report, and showing it yields no table.
    FileInfoBuilder orphan(nullptr);
    EXPECT_FALSE(FillFileInfo(orphan, true));
    EXPECT_EQ(ShowFileInfoTable(orphan, true), nullptr);
}

} // namespace
