/*
 * Tests ProgramSettings against an in-memory settings store, a fixed clock, a fixed set of font
 * families and a map of texts, each installed in SetUp and restored in TearDown. Most tests load
 * settings through Loaded(), change fields, call Save, and then check the stored values with
 * ValuesOf or by loading a second instance. Loaded() calls SetBaseKey before LoadSettings, and
 * nothing is read or written without a base key. The cases cover which values are written, the
 * first-run workplace stamp, values rejected on load, the recent-file lists, secure extensions,
 * key paths and Assign. They also cover the file-backed store with a fresh and a damaged settings
 * file.
 */
#include "services/ProgramSettings.h"

#include "services/MsgMgr.h"

#include "core/LocaleInfo.h"
#include "core/ProductConstants.h"
#include "core/SystemHelpers.h"
#include "core/Utf8.h"
#include "platform/Clock.h"
#include "platform/FileSettingsStore.h"
#include "platform/FontSource.h"
#include "platform/LocaleSource.h"
#include "platform/SettingsStore.h"
#include "platform/TextSource.h"
#include "tests/core/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ValueMap = std::map<std::string, std::string>;

// Converts program text to UTF-8 so expectations can be written as plain std::string literals.
std::string U8(const CStringWBase& text) {
    return TextToUtf8(text);
}

// Passes the length explicitly instead of relying on a terminator, then converts like the overload
// above.
std::string U8(const std::u16string& text) {
    CStringW t;
    t.SetText(text.data(), unsigned(text.size()));
    return TextToUtf8(t);
}

// The reverse of U8: turns a UTF-8 literal into program text for the setters.
CStringW W(const std::string& utf8) {
    return Utf8ToText(utf8);
}

// The fixture clock's reading unless a test moves it; the first-run DateLastRun and workplace
// stamp are derived from it.
const LocalDateTime kMarch15{2024, 3, 15, 10, 20, 30, 456};
// 2024-03-15 10:20:30.456 as 100-ns steps since 1601 (0x01DA76C2682FFF80), in Base32.
const char* const kMarch15Stamp = "A477CUJYWTWDAAAA";

// The values of one sub-key of the settings; numbers as "dword:<decimal>".
ValueMap ValuesOf(SettingsStore& store, const char16_t* subKey) {
    // Collects value names as UTF-8 so the result compares directly against a ValueMap literal.
    ValueMap out;
    SettingsKey key;
    // The same base key the fixture passes to SetBaseKey, joined to the sub-key with a backslash.
    const CStringW path = GetProductConstant(5) + CStringW(u"\\") + CStringW(subKey);
    // Opens without creating; a missing key yields a single marker entry, so comparing it with an
    // empty map still fails.
    if (!RegOpenKey(store, path, false, key)) return {{"<missing key>", ""}};
    for (const std::u16string& name : key.ValueNames()) {
        std::u16string text;
        uint32_t number = 0;
        // ReadInt is tried first, so a numeric value shows as "dword:" and only otherwise is read
        // as text; a value of neither kind is left out.
        if (key.ReadInt(name, number))
            out[U8(name)] = "dword:" + std::to_string(number);
        else if (key.ReadText(name, text))
            out[U8(name)] = U8(text);
    }
    return out;
}

// What Save writes to General for untouched settings under the fixed clock: the start date,
// version, a window text of five empty fields, the default secure extensions and the stamp.
ValueMap FirstRunGeneral() {
    return {{"DateLastRun", "20240315"},
            {"MainWindow", ",,,,"},
            {"ProgramVersionStarted", "5.0.12"},
            {"SecureFileExt", "bmp gif html jpg pdf txt"},
            {"Workplace", kMarch15Stamp}};
}

// Positions are 1-based and run from 1 to GetRecentCount, so the vector is in list order.
std::vector<std::string> RecentEntries(const ProgramSettings& s, int list) {
    std::vector<std::string> out;
    for (int i = 1; i <= s.GetRecentCount(list); ++i)
        out.push_back(U8(s.GetRecentEntry(list, i)));
    return out;
}

// Every test runs against its own store, clock, fonts and texts.
class ProgramSettingsTest : public ::testing::Test {
protected:
    // Each Install call returns the previously installed global, which is kept so TearDown can put
    // it back.
    void SetUp() override {
        oldStore_ = InstallSettingsStore(&store_);
        oldClock_ = InstallClock(&clock_);
        oldFonts_ = InstallFontSource(&fonts_);
        oldTexts_ = InstallTextSource(&texts_);
    }
    // Puts back the originals only; a test that installs its own store or source must reinstate
    // the fixture's one before that local object is destroyed.
    void TearDown() override {
        InstallTextSource(oldTexts_);
        InstallFontSource(oldFonts_);
        InstallClock(oldClock_);
        InstallSettingsStore(oldStore_);
    }

    // Imitates a program start: LoadSettings reads from whatever store is installed at the moment
    // of the call, and only below the base key set just before.
    static ProgramSettings Loaded() {
        ProgramSettings s;
        s.SetBaseKey(GetProductConstant(5));
        s.LoadSettings();
        return s;
    }

    // Rooted at the same base key that Loaded uses, so everything the tests save lands under it.
    MemorySettingsStore store_{std::u16string(GetProductConstant(5).Characters())};
    FixedClock clock_{kMarch15};
    // The installed families that the default font choice selects from.
    FixedFontSource fonts_{{{u"Arial", 0x22, 0}, {u"DejaVu Sans", 0x22, 0}, {u"Tahoma", 0x22, 0}}};
    // Text 3440 is the filter template whose @1 and @2 markers BuildSecureFileFilter fills; text
    // 3444 supplies the preferred font name.
    MapTextSource texts_{{{3440, u"Files with secure extension (@1)|@2|All files (*.*)|*.*|"},
                          {3444, u"Arial"},
                          {3445, u"MS Shell Dlg 2"}}};

private:
    // Previous globals, restored in TearDown.
    SettingsStore* oldStore_ = nullptr;
    const Clock* oldClock_ = nullptr;
    const FontSource* oldFonts_ = nullptr;
    const TextSource* oldTexts_ = nullptr;
};

TEST_F(ProgramSettingsTest, FreshSettingsSaveOnlyTheFirstRunValuesAndKeepTheirWorkplace) {
    // With an empty store, the first load creates the workplace stamp from the fixed clock.
    ProgramSettings fresh = Loaded();
    EXPECT_EQ(U8(fresh.Workplace), kMarch15Stamp);
    ASSERT_TRUE(fresh.Save());

    // Only the five first-run values are written, and the two list keys exist but hold no values.
    EXPECT_EQ(ValuesOf(store_, u"General"), FirstRunGeneral());
    EXPECT_EQ(ValuesOf(store_, u"RecentFileList"), ValueMap());
    EXPECT_EQ(ValuesOf(store_, u"Autobackup"), ValueMap());

    // A later start keeps the stamp of the first one.
    clock_.Set({2025, 1, 2, 3, 4, 5, 6});
    // Moving the clock changes DateLastRun at the next Save, but the stamp is read back instead of
    // being made again.
    const ProgramSettings again = Loaded();
    EXPECT_EQ(U8(again.Workplace), kMarch15Stamp);
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(ValuesOf(store_, u"General")["Workplace"], kMarch15Stamp);
    EXPECT_EQ(ValuesOf(store_, u"General")["DateLastRun"], "20250102");
}

TEST_F(ProgramSettingsTest, PortalHostIsWrittenOnlyWhenSet) {
    ProgramSettings settings = Loaded();
    EXPECT_FALSE(settings.PortalHost.HasText());
    ASSERT_TRUE(settings.Save());
    // An empty PortalHost writes no value at all, not even an empty text.
    EXPECT_EQ(ValuesOf(store_, u"General").count("PortalHost"), 0u);
    settings.PortalHost = CStringW(u"portal.example:8080");
    ASSERT_TRUE(settings.Save());
    EXPECT_EQ(ValuesOf(store_, u"General")["PortalHost"], "portal.example:8080");
    // A fresh load reads the saved host back.
    EXPECT_EQ(U8(Loaded().PortalHost), "portal.example:8080");
}

// Each case pins the stamp for one clock reading; the epoch and an all-zero reading give the same
// stamp, and every stamp is 16 characters long.
TEST_F(ProgramSettingsTest, WorkplaceStampIsTheClockInTicksSince1601) {
    const struct {
        LocalDateTime now;
        const char* stamp;
    } cases[] = {
        {{1970, 1, 1, 0, 0, 0, 0}, "AAA5TK33RNHDAAAA"}, // 0x019DB1DED53E8000
        {kMarch15, kMarch15Stamp},
        {{1601, 1, 1, 0, 0, 0, 0}, "AAAAAAAAAAAAAAAA"},
        {{0, 0, 0, 0, 0, 0, 0}, "AAAAAAAAAAAAAAAA"}, // a clock that answers nothing
    };
    for (const auto& c : cases) {
        clock_.Set(c.now);
        const CStringW stamp = ProgramSettings::MakeWorkplaceStamp();
        // The year is printed on failure to tell the cases apart.
        EXPECT_EQ(U8(stamp), c.stamp) << c.now.year;
        EXPECT_EQ(stamp.GetLength(), 16u);
    }
}

// Each case applies one change to freshly loaded settings and saves. General must then equal the
// first-run values with just that name added, changed or removed.
TEST_F(ProgramSettingsTest, OnlyValuesThatDifferFromTheDefaultsAreWritten) {
    struct Case {
        const char* name;
        std::function<void(ProgramSettings&)> change;
        std::optional<std::string> written; // nullopt: absent
    };
    // MaxUndo 20 and the preferred font match the defaults, so nothing is written for them;
    // clearing SecureFileExt even drops the first-run value.
    const Case cases[] = {
        {"Zoom", [](ProgramSettings& s) { s.Zoom = 120; }, "dword:120"},
        {"MaxUndo", [](ProgramSettings& s) { s.MaxUndo = 20; }, std::nullopt},
        {"CreateBackup", [](ProgramSettings& s) { s.CreateBackup = false; }, "dword:0"},
        {"NewFilesWithAddressInTabAccounts",
         [](ProgramSettings& s) { s.NewFilesWithAddressInTabAccounts = true; }, "dword:1"},
        {"FontName", [](ProgramSettings& s) { s.FontName = CStringW(u"DejaVu Sans"); }, "DejaVu Sans"},
        {"FontName", [](ProgramSettings& s) { s.FontName = CStringW(u"Arial"); }, std::nullopt},
        {"CountryExamples", [](ProgramSettings& s) { s.CountryExamples = CStringW(u"CH"); }, "CH"},
        {"DirAtStart", [](ProgramSettings& s) { s.DirAtStart = CStringW(u"/home/u/Books"); },
         "/home/u/Books"},
        {"CaretAlwaysOn", [](ProgramSettings& s) { s.CaretAlwaysOn = true; }, "dword:1"},
        {"DownloadNews", [](ProgramSettings& s) { s.DownloadNews = false; }, "dword:0"},
        {"LastNotifiedAppVersion", [](ProgramSettings& s) { s.LastNotifiedAppVersion = CStringW(u"5.0.13"); },
         "5.0.13"},
        {"SecureFileExt", [](ProgramSettings& s) { s.SecureFileExt.Clear(); }, std::nullopt},
        {"MainWindow",
         [](ProgramSettings& s) {
             // A maximised window at the origin writes "1,,,1024,768": the zero left and top
             // fields stay empty.
             s.mainWindowMaximised = true;
             s.mainWindowRect = {0, 0, 1024, 768};
         },
         "1,,,1024,768"},
    };
    for (const Case& c : cases) {
        // A store per case keeps earlier saves from leaking into the next expectation.
        MemorySettingsStore store(std::u16string(GetProductConstant(5).Characters()));
        InstallSettingsStore(&store);
        ProgramSettings s = Loaded();
        c.change(s);
        ASSERT_TRUE(s.Save());
        ValueMap expected = FirstRunGeneral();
        if (c.written)
            expected[c.name] = *c.written;
        else
            expected.erase(c.name);
        EXPECT_EQ(ValuesOf(store, u"General"), expected) << c.name;
        // Must run before the iteration ends, because the local store is destroyed then while
        // still installed as the global.
        InstallSettingsStore(&store_);
    }
}

TEST_F(ProgramSettingsTest, SavedValuesLoadBack) {
    ProgramSettings s = Loaded();
    s.FontName = CStringW(u"DejaVu Sans");
    s.LastDirectory = CStringW(u"/home/u/Books/2024");
    s.Zoom = 150;
    // Zero undo steps differs from the default of 20 and must survive the round trip.
    s.MaxUndo = 0;
    s.NewFilesWithCostCenters = false;
    s.SaveAutomatically = true;
    s.SaveInterval = 15;
    s.LimitSmartFill = 5000;
    // A non-ASCII path checks that text survives the UTF-8 storage.
    s.DirAtStart = CStringW(u"/home/u/Bücher");
    s.DateLastChannelsUpdate = CStringW(u"20240301");
    s.AllowThirdPartiesExternalTools = true;
    // Negative coordinates are stored and read back as they are.
    s.mainWindowRect = {-8, -8, 1296, 1000};
    // List 1 is the one saved under Autobackup.
    s.AddRecentEntry(1, CStringW(u"/home/u/auto.qv2"));
    ASSERT_TRUE(s.Save());

    const ProgramSettings r = Loaded();
    EXPECT_EQ(U8(r.FontName), "DejaVu Sans");
    EXPECT_EQ(U8(r.LastDirectory), "/home/u/Books/2024");
    EXPECT_EQ(r.Zoom, 150);
    EXPECT_EQ(r.MaxUndo, 0);
    EXPECT_FALSE(r.NewFilesWithCostCenters);
    EXPECT_TRUE(r.SaveAutomatically);
    EXPECT_EQ(r.SaveInterval, 15);
    EXPECT_EQ(r.LimitSmartFill, 5000);
    EXPECT_EQ(U8(r.DirAtStart), "/home/u/Bücher");
    // After loading, currentFolder starts out equal to DirAtStart.
    EXPECT_EQ(U8(r.currentFolder), "/home/u/Bücher");
    EXPECT_EQ(U8(r.DateLastChannelsUpdate), "20240301");
    EXPECT_TRUE(r.AllowThirdPartiesExternalTools);
    EXPECT_FALSE(r.mainWindowMaximised);
    EXPECT_EQ(r.mainWindowRect, (WindowRect{-8, -8, 1296, 1000}));
    // The first-run values written by the first Save are read back unchanged.
    EXPECT_EQ(U8(r.ProgramVersionStarted), "5.0.12");
    EXPECT_EQ(U8(r.DateLastRun), "20240315");
    EXPECT_EQ(RecentEntries(r, 1), std::vector<std::string>{"/home/u/auto.qv2"});
}

TEST_F(ProgramSettingsTest, LoadTakesNoValueOfTheWrongKindOrOutOfRange) {
    {
        SettingsKey general;
        // Writes straight into the store before any settings object loads, creating the key.
        ASSERT_TRUE(RegOpenKey(store_, GetProductConstant(5) + CStringW(u"\\General"), true, general));
        // A number stored as text and a text stored as a number are both ignored, leaving the
        // defaults.
        RegWriteText(general, CStringW(u"Zoom"), CStringW(u"150"));
        RegWriteInt(general, CStringW(u"FontName"), 7);
        // MaxUndo 5000 and DecimalAmount -1 are rejected, while LinesInfoWin 8 is taken.
        RegWriteInt(general, CStringW(u"MaxUndo"), 5000);
        RegWriteInt(general, CStringW(u"DecimalAmount"), -1);
        RegWriteInt(general, CStringW(u"LinesInfoWin"), 8);
        // 2 is no boolean, so CreateBackup keeps its default of true.
        RegWriteInt(general, CStringW(u"CreateBackup"), 2);
        // A 2000-character directory is dropped, leaving LastDirectory empty.
        RegWriteText(general, CStringW(u"LastDirectory"), CStringW(std::u16string(2000, u'x').c_str()));
        RegWriteText(general, CStringW(u"CountryExamples"), CStringW(u"DE"));
        // A partial window text still yields what it can: maximised, with left 5.
        RegWriteText(general, CStringW(u"MainWindow"), CStringW(u"1,5"));
        SettingsKey recent;
        ASSERT_TRUE(RegOpenKey(store_, GetProductConstant(5) + CStringW(u"\\RecentFileList"), true, recent));
        // The numeric File1 is skipped and File2 becomes the first entry of list 0.
        RegWriteInt(recent, CStringW(u"File1"), 3);
        RegWriteText(recent, CStringW(u"File2"), CStringW(u"/data/two.qv2"));
    }
    const ProgramSettings s = Loaded();
    // Default-constructed settings supply the expected defaults without loading anything.
    const ProgramSettings defaults;
    EXPECT_EQ(s.Zoom, 100);
    EXPECT_EQ(U8(s.FontName), U8(defaults.FontName));
    EXPECT_EQ(s.MaxUndo, 20);
    EXPECT_EQ(s.DecimalAmount, defaults.DecimalAmount);
    EXPECT_EQ(s.LinesInfoWin, 8);
    EXPECT_TRUE(s.CreateBackup);
    EXPECT_EQ(U8(s.LastDirectory), "");
    EXPECT_EQ(U8(s.CountryExamples), "DE");
    EXPECT_TRUE(s.mainWindowMaximised);
    EXPECT_EQ(s.mainWindowRect, (WindowRect{5, 0, 0, 0}));
    EXPECT_EQ(RecentEntries(s, 0), std::vector<std::string>{"/data/two.qv2"});
}

TEST(ProgramSettingsMainWindow, TextFormsAndReadsFieldByField) {
    // Field order is maximised, left, top, right, bottom; maximised is written as 1 or left empty,
    // and zero coordinates are left empty.
    const struct {
        bool maximised;
        WindowRect rect;
        const char16_t* text;
    } roundTrips[] = {
        {true, {0, 0, 1024, 768}, u"1,,,1024,768"},
        {false, {0, 0, 0, 0}, u",,,,"},
        {false, {-8, -8, 1296, 1000}, u",-8,-8,1296,1000"},
    };
    for (const auto& c : roundTrips) {
        EXPECT_EQ(U8(ProgramSettings::FormatMainWindow(c.maximised, c.rect)), U8(CStringW(c.text)));
        // Outputs are preset to differ from the expectation, so a field the parser skipped would
        // show up.
        bool maximised = !c.maximised;
        WindowRect rect{9, 9, 9, 9};
        ProgramSettings::ParseMainWindow(CStringW(c.text), maximised, rect);
        EXPECT_EQ(maximised, c.maximised) << U8(CStringW(c.text));
        EXPECT_EQ(rect, c.rect) << U8(CStringW(c.text));
    }
    // Parsing is field by field. A field that is no number gives 0 or false, missing fields give
    // 0, a first field of 2 also counts as maximised, and a sixth field is ignored.
    const struct {
        const char16_t* text;
        bool maximised;
        WindowRect rect;
    } reads[] = {
        {u"1,5", true, {5, 0, 0, 0}},
        {u"x,abc,,7,9", false, {0, 0, 7, 9}},
        {u"", false, {0, 0, 0, 0}},
        {u"2,1,2,3,4,5", true, {1, 2, 3, 4}},
    };
    for (const auto& c : reads) {
        bool maximised = !c.maximised;
        WindowRect rect{9, 9, 9, 9};
        ProgramSettings::ParseMainWindow(CStringW(c.text), maximised, rect);
        EXPECT_EQ(maximised, c.maximised) << U8(CStringW(c.text));
        EXPECT_EQ(rect, c.rect) << U8(CStringW(c.text));
    }
}

TEST_F(ProgramSettingsTest, RecentFilesKeepTenNewestFirstAndComparePathsExactly) {
    ProgramSettings s = Loaded();
    std::vector<std::string> added;
    // Eleven paths go in, but only ten are kept, so the oldest, file1, drops out.
    for (int i = 1; i <= 9; ++i)
        added.push_back("/data/file" + std::to_string(i) + ".qv2");
    // Two names that differ only in case both stay, because paths are compared exactly.
    added.push_back("/data/Case.qv2");
    added.push_back("/data/case.qv2");
    for (const std::string& path : added)
        s.AddRecentEntry(0, W(path));

    const std::vector<std::string> expected = {
        "/data/case.qv2",  "/data/Case.qv2",  "/data/file9.qv2", "/data/file8.qv2", "/data/file7.qv2",
        "/data/file6.qv2", "/data/file5.qv2", "/data/file4.qv2", "/data/file3.qv2", "/data/file2.qv2"};
    EXPECT_EQ(RecentEntries(s, 0), expected);
    // Positions outside 1..count and an unknown list both answer empty text.
    EXPECT_EQ(U8(s.GetRecentEntry(0, 0)), "");
    EXPECT_EQ(U8(s.GetRecentEntry(0, 11)), "");
    EXPECT_EQ(U8(s.GetRecentEntry(2, 1)), "");

    ASSERT_TRUE(s.Save());
    const ValueMap written = ValuesOf(store_, u"RecentFileList");
    // Save writes File1 to File10 in list order, newest first.
    ASSERT_EQ(written.size(), 10u);
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(written.at("File" + std::to_string(n)), expected[size_t(n - 1)]);
    EXPECT_EQ(RecentEntries(Loaded(), 0), expected);

    // The same file again (spelled differently) moves to the front instead of
    // taking a second place.
    s.AddRecentEntry(0, CStringW(u"/data/sub/../file5.qv2"));
    EXPECT_EQ(s.GetRecentCount(0), 10);
    EXPECT_EQ(U8(s.GetRecentEntry(0, 1)), "/data/file5.qv2");
    EXPECT_EQ(U8(s.GetRecentEntry(0, 10)), "/data/file2.qv2");

    // A spelling that differs in case removes nothing; the exact spelling removes one entry and
    // the later ones move up.
    s.RemoveRecentEntry(0, CStringW(u"/data/CASE.qv2"));
    EXPECT_EQ(s.GetRecentCount(0), 10);
    s.RemoveRecentEntry(0, CStringW(u"/data/Case.qv2"));
    EXPECT_EQ(s.GetRecentCount(0), 9);
    // After the removal the order is file5, case, file9 and so on.
    EXPECT_EQ(U8(s.GetRecentEntry(0, 2)), "/data/case.qv2");

    // Other lists, empty paths and paths that are no file name change nothing.
    s.AddRecentEntry(2, CStringW(u"/data/x.qv2"));
    s.AddRecentEntry(-1, CStringW(u"/data/x.qv2"));
    s.AddRecentEntry(0, CStringW());
    const char16_t withZero[] = {u'/', u'a', 0, u'b'};
    CStringW zeroInside;
    // Set with an explicit length of 4 so the zero stays inside the text.
    zeroInside.SetText(withZero, 4);
    s.AddRecentEntry(0, zeroInside);
    EXPECT_EQ(s.GetRecentCount(0), 9);
    // List 1 is still empty, so the adds to lists 2 and -1 went nowhere.
    EXPECT_EQ(s.GetRecentCount(1), 0);
}

TEST_F(ProgramSettingsTest, RecentFilesAreStoredAbsolute) {
    // List operations need no base key or loading.
    ProgramSettings s;
    s.AddRecentEntry(1, CStringW(u"books/2024.qv2"));
    // A relative path is made absolute against the current directory and lexically normalised
    // before it is stored.
    EXPECT_EQ(U8(s.GetRecentEntry(1, 1)),
              (std::filesystem::current_path() / "books/2024.qv2").lexically_normal().string());
}

TEST_F(ProgramSettingsTest, WithTheRecentListOffOnlyTheBackupListIsSaved) {
    ProgramSettings s = Loaded();
    s.AddRecentEntry(0, CStringW(u"/data/recent.qv2"));
    s.AddRecentEntry(1, CStringW(u"/data/backup.qv2"));
    ASSERT_TRUE(s.Save());
    // Only list 0 goes to RecentFileList; list 1 was written to Autobackup.
    EXPECT_EQ(ValuesOf(store_, u"RecentFileList"), (ValueMap{{"File1", "/data/recent.qv2"}}));

    // With the switch off, RecentFileList is written empty, while the backup list and the switch
    // itself are still stored.
    s.RecentUsedFileList = false;
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(ValuesOf(store_, u"RecentFileList"), ValueMap());
    EXPECT_EQ(ValuesOf(store_, u"Autobackup"), (ValueMap{{"File1", "/data/backup.qv2"}}));
    EXPECT_EQ(ValuesOf(store_, u"General")["RecentUsedFileList"], "dword:0");

    // A reload finds no recent entries, but the backup list is intact.
    const ProgramSettings r = Loaded();
    EXPECT_EQ(r.GetRecentCount(0), 0);
    EXPECT_EQ(RecentEntries(r, 1), std::vector<std::string>{"/data/backup.qv2"});
}

TEST_F(ProgramSettingsTest, SecureExtensionsAndTheirFileFilter) {
    ProgramSettings s;
    // Matching ignores case and one leading dot; further dots, blanks, partial words and empty
    // text do not match.
    const struct {
        const char16_t* extension;
        bool secure;
    } cases[] = {
        {u".PDF", true}, {u"pdf", true},    {u"Txt", true}, {u"tar.gz", false}, {u"", false},
        {u".", false},   {u"..pdf", false}, {u"pd", false}, {u" pdf", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.IsSecureFileExtension(CStringW(c.extension)), c.secure) << U8(CStringW(c.extension));

    // Both @1 and @2 become the extensions as "*.ext" joined by ";", in the order of
    // SecureFileExt.
    EXPECT_EQ(U8(s.BuildSecureFileFilter()),
              "Files with secure extension (*.bmp;*.gif;*.html;*.jpg;*.pdf;*.txt)|"
              "*.bmp;*.gif;*.html;*.jpg;*.pdf;*.txt|All files (*.*)|*.*|");

    // Doubled blanks make no empty word; a word holding a marker stays as typed.
    s.SecureFileExt = CStringW(u" odt  @2x ");
    // Empty input still fails, even though the list begins and ends with blanks.
    EXPECT_FALSE(s.IsSecureFileExtension(CStringW(u"")));
    EXPECT_TRUE(s.IsSecureFileExtension(CStringW(u"ODT")));
    EXPECT_EQ(U8(s.BuildSecureFileFilter()),
              "Files with secure extension (*.odt;*.@2x)|*.odt;*.@2x|All files (*.*)|*.*|");
}

// A row count is within the limit only when strictly below it, and a limit of 0 lets any count
// through.
TEST(ProgramSettingsLimits, SmartFillLimit) {
    ProgramSettings s;
    const struct {
        int limit, rows;
        bool within;
    } cases[] = {{100, 99, true}, {100, 100, false}, {100, 101, false}, {0, 1000000, true}};
    for (const auto& c : cases) {
        s.LimitSmartFill = c.limit;
        EXPECT_EQ(s.IsWithinSmartFillLimit(c.rows), c.within) << c.limit << " " << c.rows;
    }
}

// Kind 0 is the base key whether relative or not. Kinds 1 to 3 are General, Autobackup and
// RecentFileList, prefixed by the base key unless relative. Other kinds give empty text.
TEST(ProgramSettingsKeys, KeyPaths) {
    ProgramSettings s;
    s.SetBaseKey(CStringW(u"Orvane\\Orvane\\5.0"));
    const struct {
        int kind;
        bool relative;
        const char* path;
    } cases[] = {
        {0, false, "Orvane\\Orvane\\5.0"},
        {0, true, "Orvane\\Orvane\\5.0"},
        {1, true, "General"},
        {1, false, "Orvane\\Orvane\\5.0\\General"},
        {2, false, "Orvane\\Orvane\\5.0\\Autobackup"},
        {3, true, "RecentFileList"},
        {4, false, ""},
        {-1, true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U8(s.SettingsKeyPath(c.kind, c.relative)), c.path) << c.kind << c.relative;
}

// Without SetBaseKey the values stay at their defaults, no stamp is made, Save fails and the
// stored Zoom is untouched.
TEST_F(ProgramSettingsTest, WithoutBaseKeyNothingIsReadOrWritten) {
    {
        SettingsKey general;
        ASSERT_TRUE(RegOpenKey(store_, GetProductConstant(5) + CStringW(u"\\General"), true, general));
        RegWriteInt(general, CStringW(u"Zoom"), 150);
    }
    ProgramSettings s;
    s.LoadSettings();
    EXPECT_EQ(s.Zoom, 100);
    EXPECT_EQ(U8(s.Workplace), "");
    s.Zoom = 200;
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(ValuesOf(store_, u"General"), (ValueMap{{"Zoom", "dword:150"}}));
}

TEST_F(ProgramSettingsTest, AssignCopiesEveryFieldAndTheLists) {
    ProgramSettings s = Loaded();
    s.Zoom = 80;
    s.FontName = CStringW(u"DejaVu Sans");
    s.mainWindowMaximised = true;
    s.AddRecentEntry(0, CStringW(u"/data/a.qv2"));

    ProgramSettings copy;
    copy.Assign(s);
    EXPECT_EQ(copy.Zoom, 80);
    EXPECT_EQ(U8(copy.FontName), "DejaVu Sans");
    EXPECT_TRUE(copy.mainWindowMaximised);
    // Assign also takes over the base key and the workplace stamp.
    EXPECT_EQ(U8(copy.GetBaseKey()), U8(GetProductConstant(5)));
    EXPECT_EQ(U8(copy.Workplace), kMarch15Stamp);
    EXPECT_EQ(RecentEntries(copy, 0), std::vector<std::string>{"/data/a.qv2"});

    // The copy's lists are its own.
    copy.AddRecentEntry(0, CStringW(u"/data/b.qv2"));
    EXPECT_EQ(s.GetRecentCount(0), 1);
}

TEST_F(ProgramSettingsTest, FontChoiceFollowsTheInstalledFamilies) {
    // The fallback used when no listed family is installed.
    const std::string sans = U8(DefaultSansSerifFamily());
    ASSERT_FALSE(sans.empty());
    // The cases are: the preferred family installed, only the other listed family installed, and
    // neither; guiFontName is the sans-serif fallback in every case.
    const struct {
        std::vector<FontFamilyInfo> families;
        bool withPreferredText;
        std::string fontName;
    } cases[] = {
        {{{u"Arial", 0x22, 0}, {u"Tahoma", 0x22, 0}}, true, "Arial"},
        {{{u"Tahoma", 0x22, 0}, {u"Zeta", 0x22, 0}}, true, "Tahoma"},
        {{{u"Zeta", 0x22, 0}}, true, sans},
        // Without its text the preferred name is empty, which is no family.
        {{{u"Zeta", 0x22, 0}}, false, sans},
    };
    for (const auto& c : cases) {
        const FixedFontSource fonts(c.families);
        // Installed per case and put back before these locals go out of scope.
        InstallFontSource(&fonts);
        MapTextSource texts;
        if (c.withPreferredText) texts.Set(3444, u"Arial");
        InstallTextSource(&texts);
        const ProgramSettings s;
        EXPECT_EQ(U8(s.FontName), c.fontName);
        EXPECT_EQ(U8(s.guiFontName), sans);
        InstallTextSource(&texts_);
        InstallFontSource(&fonts_);
    }
}

TEST_F(ProgramSettingsTest, AmountDecimalsDefaultToTheLocaleCurrencyDigits) {
    LocaleValues values;
    values.currencyDigits = 3;
    const FixedLocaleSource locale(values);
    const LocaleSource* old = InstallLocaleSource(&locale);
    // The cache is reloaded so construction sees the new source; both decimal settings take the
    // currency digits.
    ReloadLocaleInfoCache();
    const ProgramSettings s;
    EXPECT_EQ(s.DecimalAmount, 3);
    EXPECT_EQ(s.DecimalAmountCurrency, 3);
    InstallLocaleSource(old);
    // After restoring, the default follows the installed locale again.
    ReloadLocaleInfoCache();
    EXPECT_EQ(ProgramSettings().DecimalAmount, GetLocaleInfoCache()->CurrencyDigits());
}

// Records every commit of the store, and can refuse them.
class CommitCountingStore : public MemorySettingsStore {
public:
    using MemorySettingsStore::MemorySettingsStore;
    // Number of Persist calls, whether refused or accepted.
    int commits = 0;
    // While true, Persist fails and keeps nothing.
    bool refuse = false;
    // Snapshot of the tree at the last accepted commit.
    Tree committed;

protected:
    // Only an accepted commit takes the snapshot, so committed shows what was really persisted.
    bool Persist() override {
        ++commits;
        if (refuse) return false;
        committed = CurrentTree();
        return true;
    }
};

TEST_F(ProgramSettingsTest, SaveReplacesTheSubKeysInOneCommit) {
    CommitCountingStore store(std::u16string(GetProductConstant(5).Characters()));
    InstallSettingsStore(&store);
    {
        SettingsKey key;
        ASSERT_TRUE(RegOpenKey(store, GetProductConstant(5) + CStringW(u"\\General"), true, key));
        RegWriteText(key, CStringW(u"Obsolete"), CStringW(u"old"));
        RegWriteInt(key, CStringW(u"Zoom"), 150);
        SettingsKey other;
        ASSERT_TRUE(RegOpenKey(store, GetProductConstant(5) + CStringW(u"\\Other"), true, other));
        RegWriteText(other, CStringW(u"Keep"), CStringW(u"me"));
    }
    // Commits made while preparing the store are excluded from the counts below.
    const int before = store.commits;
    ProgramSettings s;
    s.SetBaseKey(GetProductConstant(5));
    s.Workplace = CStringW(u"WORKPLACE");

    // A refused commit makes Save fail and leaves the changes pending in the store.
    store.refuse = true;
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(store.HasPendingChanges());

    store.refuse = false;
    const int beforeSuccess = store.commits;
    ASSERT_TRUE(s.Save());
    // A successful Save commits exactly once; the check after it shows the refused attempt also
    // reached Persist.
    EXPECT_EQ(store.commits - beforeSuccess, 1);
    EXPECT_GT(beforeSuccess, before);
    const auto& general = store.committed.at(u"General");
    // General is replaced whole: the unknown value and a Zoom matching the default are gone, and
    // five values remain. The unrelated sub-key survives and both list keys exist.
    EXPECT_EQ(general.count(u"Obsolete"), 0u);
    EXPECT_EQ(general.count(u"Zoom"), 0u);
    EXPECT_EQ(general.at(u"Workplace").text, u"WORKPLACE");
    EXPECT_EQ(general.size(), 5u);
    EXPECT_EQ(store.committed.at(u"Other").at(u"Keep").text, u"me");
    EXPECT_EQ(store.committed.count(u"RecentFileList"), 1u);
    EXPECT_EQ(store.committed.count(u"Autobackup"), 1u);
    InstallSettingsStore(&store_);
}

// Reads the whole file as raw bytes for parsing or exact comparison.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST_F(ProgramSettingsTest, UserSettingsFileOfAFreshUser) {
    TempFolder folder;
    ScopedEnvironment env;
    // Points the user settings file into a temporary folder for this test only.
    env.Set("XDG_CONFIG_HOME", folder / "config");
    {
        std::unique_ptr<SettingsStore> file = MakeUserSettingsStore();
        InstallSettingsStore(file.get());
        // The first Save creates the file.
        ASSERT_TRUE(Loaded().Save());
        InstallSettingsStore(&store_);
    }
    const std::string path = GetSettingsFilePath();
    FileSettingsStore::Tree tree;
    ASSERT_TRUE(FileSettingsStore::Parse(ReadAll(path), tree));
    // The file parses and holds the five first-run values.
    EXPECT_EQ(tree.at(u"General").size(), 5u);
    EXPECT_EQ(tree.at(u"General").at(u"Workplace").text, std::u16string(u"A477CUJYWTWDAAAA"));

    // A later start that reads the file keeps the first stamp.
    clock_.Set({2030, 6, 1, 0, 0, 0, 0});
    std::unique_ptr<SettingsStore> file = MakeUserSettingsStore();
    InstallSettingsStore(file.get());
    EXPECT_EQ(U8(Loaded().Workplace), kMarch15Stamp);
    InstallSettingsStore(&store_);
}

TEST_F(ProgramSettingsTest, DamagedSettingsFileLoadsWhatItCanAndIsRewrittenWhole) {
    TempFolder folder;
    ScopedEnvironment env;
    env.Set("XDG_CONFIG_HOME", folder / "config");
    const std::string path = GetSettingsFilePath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The file holds a comment line, an overlong FontName, invalid UTF-8 in LastDirectory, a short
    // dword and an unknown section. A 200000-character junk line follows File1, and the last value
    // is unterminated.
    const std::string damaged = "; edited by hand\n"
                                "[General]\n"
                                "Zoom=dword:00000078\n"
                                "FontName=\"" +
                                std::string(5000, 'a') +
                                "\"\n"
                                "LastDirectory=\"\xff\xfe/bad\"\n"
                                "MaxUndo=dword:0000\n"
                                "CountryExamples=\"CH\"\n"
                                "[Unknown\\Section]\n"
                                "Foo=\"bar\"\n"
                                "[RecentFileList]\n"
                                "File1=\"/data/one.qv2\"\n" +
                                std::string(200000, 'x') +
                                "\n"
                                "File2=\"/data/two";
    {
        std::ofstream out(path, std::ios::binary);
        out << damaged;
    }
    {
        std::unique_ptr<SettingsStore> file = MakeUserSettingsStore();
        InstallSettingsStore(file.get());
        ProgramSettings s = Loaded();
        // Hexadecimal 78 is 120.
        EXPECT_EQ(s.Zoom, 120);
        // The overlong name is ignored and the default kept.
        EXPECT_EQ(U8(s.FontName), "Arial");
        EXPECT_EQ(U8(s.LastDirectory), "");
        EXPECT_EQ(s.MaxUndo, 20);
        EXPECT_EQ(U8(s.CountryExamples), "CH");
        // File1 survives; the unterminated File2 is lost.
        EXPECT_EQ(RecentEntries(s, 0), std::vector<std::string>{"/data/one.qv2"});
        EXPECT_TRUE(s.Save());
        InstallSettingsStore(&store_);
    }
    // The hand-edited original is kept beside the file, which is now whole.
    EXPECT_EQ(ReadAll(path + ".damaged"), damaged);
    FileSettingsStore::Tree tree;
    ASSERT_TRUE(FileSettingsStore::Parse(ReadAll(path), tree));
    const auto& general = tree.at(u"General");
    // The rewritten file keeps the valid values and the unknown section, and drops the values that
    // were rejected or match the defaults.
    EXPECT_EQ(general.at(u"Zoom").number, 120u);
    EXPECT_EQ(general.at(u"CountryExamples").text, u"CH");
    EXPECT_EQ(general.count(u"FontName"), 0u);
    EXPECT_EQ(general.count(u"MaxUndo"), 0u);
    EXPECT_EQ(tree.at(u"Unknown\\Section").at(u"Foo").text, u"bar");
    EXPECT_EQ(tree.at(u"RecentFileList").size(), 1u);
    EXPECT_EQ(tree.at(u"RecentFileList").at(u"File1").text, u"/data/one.qv2");
}

} // namespace

namespace {

// A store whose file exists but could not be read.
class UnreadableStore : public MemorySettingsStore {
public:
    using MemorySettingsStore::MemorySettingsStore;
    // Reports the storage as unreadable while holding no data.
    bool StorageUnreadable() const override { return true; }
};

} // namespace

TEST_F(ProgramSettingsTest, AnUnreadableStoreIsReportedOnceAndTheDefaultsStay) {
    UnreadableStore store(std::u16string(GetProductConstant(5).Characters()));
    InstallSettingsStore(&store);
    MsgMgr messages;
    // Messages go to a local manager so their count can be checked.
    MsgMgr* const oldMessages = SetMsgMgr(&messages);
    ProgramSettings s;
    s.SetBaseKey(GetProductConstant(5));
    s.LoadSettings();
    // A second load must not add another message.
    s.LoadSettings();
    SetMsgMgr(oldMessages);
    InstallSettingsStore(&store_);
    ASSERT_EQ(messages.GetCount(), 1);
    EXPECT_EQ(messages.GetMessage(0)->helpId, 9540);
    // A normal load from the fixture's store gives the default value to compare with.
    EXPECT_EQ(s.DecimalAmount, Loaded().DecimalAmount) << "the defaults are in force";
}
