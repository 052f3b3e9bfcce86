/*
 * Exercises the system helpers through what they leave behind: settings values read and written
 * under a key, the user's settings file under the XDG config folder, programs started with a
 * parameter string split like a command line, font families listed from an installable font
 * source, XDG folders, locale texts, fixed platform values and the arithmetic of DeviceMetrics.
 * Tests that change process state put it back: ScopedEnvironment restores variables, TempFolder
 * removes its files, FontTest reinstalls the previous font source and the desktop opener is set
 * back. SystemFonts alone depends on the fonts installed on the machine.
 */
#include "core/SystemHelpers.h"

#include "core/ContCampo.h"
#include "core/DeviceMetrics.h"
#include "core/Utf8.h"
#include "platform/FontSource.h"
#include "platform/Shell.h"
#include "platform/test/RecordingCanvas.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// Turns text into UTF-8 so expectations compare as std::string and failures print readably.
std::string U8(const CStringWBase& text) {
    return TextToUtf8(text);
}

// Reads the file as raw bytes, so line ends and quotes are compared exactly as written.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Passing the length keeps embedded zero units and long runs intact, which the zero-stop cases
// below need.
CStringW W(const std::u16string& s) {
    CStringW t;
    t.SetText(s.data(), unsigned(s.size()));
    return t;
}

// ---- Settings values ----

TEST(SystemHelpers, SettingsValuesAnswerTheirFallbacks) {
    MemorySettingsStore store(u"Orvane\\Orvane\\5.0");
    SettingsKey key;
    // The key path starts with the store's own root path.
    ASSERT_TRUE(RegOpenKey(store, CStringW(u"Orvane\\Orvane\\5.0\\General"), true, key));
    const CStringW def(u"default");

    // Writing an empty text to a name never written still succeeds, and reading it gives the
    // fallback.
    EXPECT_TRUE(RegWriteText(key, CStringW(u"Never"), CStringW()));
    EXPECT_EQ(U8(RegReadText(key, CStringW(u"Never"), def)), "default");
    EXPECT_TRUE(RegWriteText(key, CStringW(u"Name"), CStringW(u"x")));
    EXPECT_TRUE(RegWriteText(key, CStringW(u"Name"), CStringW()));
    EXPECT_EQ(U8(RegReadText(key, CStringW(u"Name"), def)), "default") << "an empty text removes the value";

    // The reading buffer holds 1023 units and the terminator; longer values cannot be read.
    const std::u16string longest(1023, u'a');
    // 1023 units read back whole; 1024 units do not fit, and the read gives the fallback rather
    // than a cut value.
    RegWriteText(key, CStringW(u"Long"), W(longest));
    EXPECT_EQ(RegReadText(key, CStringW(u"Long"), def).GetLength(), 1023u);
    RegWriteText(key, CStringW(u"Long"), W(longest + u"b"));
    EXPECT_EQ(U8(RegReadText(key, CStringW(u"Long"), def)), "default");

    // Reading stops at the embedded zero, so "ab\0cd" reads as "ab".
    RegWriteText(key, CStringW(u"Zero"), W(std::u16string(u"ab\0cd", 5)));
    EXPECT_EQ(U8(RegReadText(key, CStringW(u"Zero"), def)), "ab");

    // Numbers and texts are separate kinds: the number read as text, and the text "Zero" read as a
    // number, both give their fallbacks.
    EXPECT_TRUE(RegWriteInt(key, CStringW(u"Count"), -7));
    EXPECT_EQ(RegReadInt(key, CStringW(u"Count"), 3), -7);
    EXPECT_EQ(U8(RegReadText(key, CStringW(u"Count"), def)), "default");
    EXPECT_EQ(RegReadInt(key, CStringW(u"Zero"), 3), 3);
    EXPECT_EQ(RegReadInt(key, CStringW(u"Missing"), 42), 42);

    // A default key was never opened: reads give the fallback and writes fail.
    SettingsKey closed;
    EXPECT_EQ(RegReadInt(closed, CStringW(u"Count"), 5), 5);
    EXPECT_FALSE(RegWriteText(closed, CStringW(u"Name"), CStringW(u"x")));
}

TEST(SystemHelpers, TheUsersSettingsLiveInTheConfigFolder) {
    TempFolder folder;
    ScopedEnvironment env;
    env.Set("XDG_CONFIG_HOME", folder / "config");
    const std::string path = GetSettingsFilePath();
    // The file is named after the last part of the program's path, under folders for the parts
    // before it.
    EXPECT_EQ(path, folder / "config/Orvane/Orvane/5.0.ini");
    {
        // The inner scope destroys the store before the file is read back, so the check sees what
        // the store wrote by then.
        std::unique_ptr<SettingsStore> store = MakeUserSettingsStore();
        EXPECT_TRUE(RegWriteTextInKey(*store, CStringW(u"Orvane\\Orvane\\5.0\\General"),
                                      CStringW(u"FontName"), CStringW(u"DejaVu Sans")));
        // A key outside the program's own root is refused.
        EXPECT_FALSE(RegWriteTextInKey(*store, CStringW(u"Software\\Other"), CStringW(u"A"), CStringW(u"1")));
    }
    // The section is the key's last part, and the text value is written in quotes.
    EXPECT_NE(ReadAll(path).find("[General]\nFontName=\"DejaVu Sans\"\n"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(stat((folder / "config/Orvane/Orvane").c_str(), &st), 0);
    // The created folder is readable by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A fresh store reads the file back; the key is opened with false here since it already
    // exists.
    std::unique_ptr<SettingsStore> again = MakeUserSettingsStore();
    SettingsKey key;
    ASSERT_TRUE(RegOpenKey(*again, CStringW(u"Orvane\\Orvane\\5.0\\General"), false, key));
    EXPECT_EQ(U8(RegReadText(key, CStringW(u"FontName"), CStringW())), "DejaVu Sans");
}

// ---- Shell ----

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The script prints each argument in brackets, so an empty argument shows as "[]" and the
        // exact split can be compared.
        recorder = folder / "recorder.sh";
        std::ofstream(recorder) << "#!/bin/sh\nprintf '[%s]' \"$@\" > '" << (folder / "out") << "'\n";
        // The script is run directly, so it needs the execute bits.
        chmod(recorder.c_str(), 0755);
    }
    std::string Recorded() { return ReadAll(folder / "out"); }

    TempFolder folder;
    std::string recorder;
};

TEST_F(LaunchTest, ParametersAreSplitAsACommandLine) {
    const struct {
        const char16_t* parameters;
        const char* expected;
    } cases[] = {
        {u"a b  c", "[a][b][c]"},
        {u"\"with blanks\" \"\" last", "[with blanks][][last]"},
        {u"  \t lead trail \t ", "[lead][trail]"},
        {u"\"in \"\"quotes\"\"\"", "[in \"quotes\"]"},
        {u"x\\\"y", "[x\"y]"},
        {u"back\\slash \"dir\\\\\" z", "[back\\slash][dir\\][z]"},
        {u"half\"quoted part\"", "[halfquoted part]"},
        {u"$(id) ; `x` *", "[$(id)][;][`x`][*]"},
        {u"\u00FC\u20AC", "[\xC3\xBC\xE2\x82\xAC]"},
    };
    for (const auto& c : cases) {
        // Removing the old output keeps one case's result from passing for the next case.
        std::filesystem::remove(folder / "out");
        EXPECT_TRUE(LaunchWithShell(nullptr, Utf8ToText(recorder), CStringW(c.parameters), 1, 5000));
        EXPECT_EQ(Recorded(), c.expected) << U8(CStringW(c.parameters));
    }
}

// Blank parameters with no wait hand the file alone to the desktop opener, here swapped for the
// recorder.
TEST_F(LaunchTest, WithoutParametersOrWaitingTheDesktopOpens) {
    const std::string old = Shell::DesktopOpener();
    Shell::SetDesktopOpener(recorder);
    EXPECT_TRUE(LaunchWithShell(nullptr, CStringW(u"/home/u/report.pdf"), CStringW(u"  "), 1, 0));
    // The opener is restored before the checks so later tests use the real one.
    Shell::SetDesktopOpener(old);
    EXPECT_EQ(Recorded(), "[/home/u/report.pdf]");
    // An empty file name fails without launching anything.
    EXPECT_FALSE(LaunchWithShell(nullptr, CStringW(), CStringW(), 1, 0));
}

TEST_F(LaunchTest, AProgramThatRunsTooLongGivesFalseAfterTheWait) {
    const auto start = std::chrono::steady_clock::now();
    // With a 300 ms wait the call returns false well before the 3 s sleep ends, so it does not
    // wait for the program to finish.
    EXPECT_FALSE(LaunchWithShell(nullptr, CStringW(u"/bin/sleep"), CStringW(u"3"), 1, 300));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    EXPECT_TRUE(LaunchWithShell(nullptr, CStringW(u"/bin/sleep"), CStringW(u"0.05"), 1, 3000));
    // A program that does not exist gives false.
    EXPECT_FALSE(LaunchWithShell(nullptr, Utf8ToText(folder / "missing"), CStringW(u"x"), 1, 1000));
}

// ---- Fonts ----

class FontTest : public ::testing::Test {
protected:
    // InstallFontSource answers the source it replaces, which TearDown puts back.
    void SetUp() override { previous = InstallFontSource(&fonts); }
    void TearDown() override { InstallFontSource(previous); }

    // Entries read as name, pitch and character set; the list holds a name containing ';' and one
    // of exactly 31 units for the edge cases below.
    FixedFontSource fonts{{{u"DejaVu Sans", 34, 0},
                           {u"DejaVu Sans Mono", 49, 0},
                           {u"Odd;Name", 2, 0},
                           {std::u16string(31, u'F'), 0, 0}}};
    const FontSource* previous = nullptr;
};

TEST_F(FontTest, FamiliesFillTheGlobalBagAndItsCopy) {
    ContCampo out;
    // The count is the number of families, and entries are numbered from 1.
    ASSERT_EQ(ListAllFontFamilies(out), 4);
    CStringW entry;
    out.GetText(1, entry);
    EXPECT_EQ(U8(entry), "DejaVu Sans;34;0");
    out.GetText(2, entry);
    EXPECT_EQ(U8(entry), "DejaVu Sans Mono;49;0");
    ASSERT_NE(GetFontBag(), nullptr);
    // Listing also fills the global bag with an equal copy.
    EXPECT_TRUE(GetFontBag()->Equals(out));

    // A face name picks its family, ignoring case; an unknown one empties the bag.
    EXPECT_EQ(ListFontFamilies(out, CStringW(u"dejavu sans")), 1);
    out.GetText(1, entry);
    EXPECT_EQ(U8(entry), "DejaVu Sans;34;0");
    EXPECT_EQ(ListFontFamilies(out, CStringW(u"Arial")), 0);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_TRUE(GetFontBag()->IsEmpty());
    // Face names count 31 units at most.
    EXPECT_EQ(ListFontFamilies(out, W(std::u16string(40, u'F'))), 1);
}

TEST_F(FontTest, EntriesSplitIntoNameAndNumbers) {
    const struct {
        const char16_t* entry;
        const char* name;
        int pitch, charSet;
    } cases[] = {
        {u"Arial;34;0", "Arial", 34, 0},
        {u"Odd;Name;2;0", "Odd;Name", 2, 0},
        {u"Symbol;18;2", "Symbol", 18, 2},
        {u"NoNumbers", "NoNumbers", 0, 0},
        {u"Half;49", "Half", 49, 0},
        {u"A;x;y", "A", 0, 0},
        {u"", "", 0, 0},
    };
    for (const auto& c : cases) {
        CStringW name(u"stale");
        int pitch = -1, charSet = -1;
        // The call takes the character set before the pitch, the reverse of their order in the
        // entry text.
        ParseFontEntry(name, CStringW(c.entry), charSet, pitch);
        // Tracing the cases: the last two ';' fields are the numbers, so "Odd;Name;2;0" keeps its
        // ';' in the name; a missing or non-numeric field gives 0, "Half;49" giving pitch 49 and
        // character set 0; the old "stale" name is always replaced.
        EXPECT_EQ(U8(name), c.name) << U8(CStringW(c.entry));
        EXPECT_EQ(pitch, c.pitch) << U8(CStringW(c.entry));
        EXPECT_EQ(charSet, c.charSet) << U8(CStringW(c.entry));
        // GetFontEntryName yields the same name as ParseFontEntry without the numbers.
        GetFontEntryName(name, CStringW(c.entry));
        EXPECT_EQ(U8(name), c.name);
    }
    // A listed family whose name holds ';' comes back whole.
    ContCampo out;
    // The lookup ignores case here as well, and the whole name survives the split.
    ListFontFamilies(out, CStringW(u"odd;name"));
    CStringW entry, name;
    out.GetText(1, entry);
    GetFontEntryName(name, entry);
    EXPECT_EQ(U8(name), "Odd;Name");
}

TEST(SystemFonts, TheInstalledDejaVuFamiliesAreListed) {
    ContCampo out;
    ASSERT_EQ(ListFontFamilies(out, CStringW(u"DejaVu Sans")), 1)
        << "fonts-dejavu-core is installed by setup";
    CStringW entry;
    out.GetText(1, entry);
    EXPECT_EQ(U8(entry), "DejaVu Sans;34;0") << "variable pitch, swiss family";
    ASSERT_EQ(ListFontFamilies(out, CStringW(u"dejavu sans mono")), 1);
    out.GetText(1, entry);
    EXPECT_EQ(U8(entry), "DejaVu Sans Mono;49;0") << "fixed pitch, modern family";
    // Matching ignores case but not blanks.
    EXPECT_EQ(ListFontFamilies(out, CStringW(u"DejaVuSans")), 0) << "blanks count in face names";
    EXPECT_EQ(ListFontFamilies(out, CStringW(u"No Such Family Orv")), 0);

    const int all = ListAllFontFamilies(out);
    EXPECT_GE(all, 2);
    CStringW previous;
    // Neighbours only are compared, so this catches a family listed twice in a row.
    for (int k = 1; k <= all; ++k) {
        out.GetText(k, entry);
        CStringW name;
        GetFontEntryName(name, entry);
        EXPECT_NE(name, previous) << "one entry per family";
        previous = name;
    }
}

// ---- Folders, locale, system ----

TEST(SystemHelpers, ShellFoldersMapToTheXdgFolders) {
    TempFolder folder;
    ScopedEnvironment env;
    env.Set("HOME", folder.Path());
    // With no config variable set, HOME decides the paths that need it.
    env.Set("XDG_CONFIG_HOME", std::nullopt);
    env.Set("XDG_DATA_HOME", folder / "data");
    env.Set("XDG_CACHE_HOME", folder / "cache/deep");
    // Without a user-dirs file the documents folder is the home folder itself.
    EXPECT_EQ(U8(GetDocumentsFolder()), folder.Path()) << "no user-dirs file: the home folder";
    EXPECT_EQ(U8(GetShellFolderPath(kShellFolderDocuments)), folder.Path());
    EXPECT_EQ(U8(GetShellFolderPath(kShellFolderAppData)), folder / "data");
    EXPECT_FALSE(std::filesystem::exists(folder / "data")) << "made only when asked";
    // The create flag is combined with the folder id and makes the missing folder with its
    // parents.
    EXPECT_EQ(U8(GetShellFolderPath(kShellFolderLocalAppData | kShellFolderCreate)), folder / "cache/deep");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "cache/deep"));
    // An id with no mapping gives an empty path.
    EXPECT_EQ(U8(GetShellFolderPath(0x0026)), "");
}

// Tracing the cases: the user's values come from the locale cache, numbered locales are answered
// on their own, and an unknown item or locale gives an empty text.
TEST(SystemHelpers, LocaleTextsOfTheUserAndOfNumberedLocales) {
    const struct {
        unsigned locale;
        int item;
        const char* text;
    } cases[] = {
        // The user's values are the cache's: the program's own in the tests.
        {kLocaleUserDefault, kLocaleDecimalSeparator, "."},
        {kLocaleUserDefault, kLocaleThousandsSeparator, "'"},
        {kLocaleUserDefault, kLocaleListSeparator, ";"},
        {kLocaleUserDefault, kLocaleShortDate, "dd.mm.yy"},
        {kLocaleUserDefault, kLocaleCurrencyDigits, "2"},
        {kLocaleSystemDefault, kLocaleDefaultAnsiCodePage, "1252"},
        {1031, kLocaleDecimalSeparator, ","},
        {1031, kLocaleIsoLanguage, "de"},
        {2055, kLocaleIsoCountry, "CH"},
        {2055, kLocaleThousandsSeparator, "'"},
        {1033, kLocaleShortDate, "m/d/yy"},
        {1041, kLocaleCurrencyDigits, "0"},
        {1031, 0x0003, ""},
        {0x7C00, kLocaleDecimalSeparator, ""},
        {0x1234, kLocaleIsoCountry, ""},
    };
    for (const auto& c : cases) {
        // Starting from "stale" shows that a failed lookup empties the output.
        CStringW out(u"stale");
        const int n = GetLocaleText(c.locale, c.item, out);
        EXPECT_EQ(U8(out), c.text) << c.locale << "/" << c.item;
        // The answer counts the terminator: "dd.mm.yy" has 8 units and gives 9, while an empty
        // result gives 0.
        EXPECT_EQ(n, c.text[0] ? int(out.GetLength()) + 1 : 0) << c.locale << "/" << c.item;
    }
}

TEST(SystemHelpers, TheFileHeaderFieldsOfThisSystem) {
    // These values are expected as fixed constants.
    EXPECT_EQ(GetPlatformId(), 2);
    EXPECT_TRUE(IsSupportedWindows());
    EXPECT_EQ(GetDefaultAnsiCodePage(), 1252);
}

// ---- Device metrics ----

TEST(DeviceMetrics, RectanglesAreClippedToThePrintableArea) {
    // ClipRect clamps each coordinate into 0 to the resolution without swapping a reversed
    // rectangle, so {4900, 6900, -3, -4} becomes {4800, 6800, 0, 0}. ToPrintableOrigin subtracts
    // the physical offset, 10 - 100 = -90, and stops at INT_MIN instead of wrapping.
    DeviceMetrics m;
    m.horizontalResolution = 4800;
    m.verticalResolution = 6800;
    m.physicalOffsetX = 100;
    m.physicalOffsetY = 120;
    const struct {
        DeviceRect in, clipped, shifted;
    } cases[] = {
        {{10, 20, 30, 40}, {10, 20, 30, 40}, {-90, -100, -70, -80}},
        {{-5, -1, 5000, 7000}, {0, 0, 4800, 6800}, {-105, -121, 4900, 6880}},
        {{4900, 6900, -3, -4}, {4800, 6800, 0, 0}, {4800, 6780, -103, -124}},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX},
         {0, 0, 4800, 6800},
         {INT_MIN, INT_MIN, INT_MAX - 100, INT_MAX - 120}},
    };
    for (const auto& c : cases) {
        DeviceRect out;
        m.ClipRect(out, c.in.left, c.in.top, c.in.right, c.in.bottom);
        EXPECT_EQ(out, c.clipped);
        m.ToPrintableOrigin(out, c.in.left, c.in.top, c.in.right, c.in.bottom);
        EXPECT_EQ(out, c.shifted);
    }
    // Default metrics have zero resolution, so every coordinate clips to 0.
    DeviceMetrics none;
    DeviceRect out;
    none.ClipRect(out, 5, 5, 5, 5);
    EXPECT_EQ(out, (DeviceRect{0, 0, 0, 0}));
}

TEST(DeviceMetrics, PixelsPerTenthOfAMillimetre) {
    DeviceMetrics screen;
    screen.pixelsPerInchX = 96;
    screen.pixelsPerInchY = 120;
    // The dots per inch over 254 give pixels per tenth of a millimetre, times the zoom over 100
    // with 0 meaning 100: 96 / 254 is about 0.378, and zoom 150 makes it 1.5 times that.
    EXPECT_DOUBLE_EQ(PixelsPerTenthMmX(screen, 0), 96 / 254.0);
    EXPECT_DOUBLE_EQ(PixelsPerTenthMmX(screen, 150), 1.5 * 96 / 254.0);
    EXPECT_DOUBLE_EQ(PixelsPerTenthMmY(screen, 50), 0.5 * 120 / 254.0);
    EXPECT_DOUBLE_EQ(PixelsPerTenthMmX(screen, -200), 96 / 254.0) << "a negative zoom is no zoom";
    DeviceMetrics unknown;
    // Without dots per inch the factor is 1.0 whatever the zoom.
    EXPECT_DOUBLE_EQ(PixelsPerTenthMmX(unknown, 150), 1.0);
    EXPECT_DOUBLE_EQ(PixelsPerTenthMmY(unknown, 0), 1.0);
}

TEST(DeviceMetrics, TenthsOfAMillimetreBecomePixels) {
    // 600 pixels over 100 mm across, 10 pixels a millimetre down, the
    // printable area 4 mm below the sheet's top edge.
    DeviceMetrics m;
    m.horizontalResolution = 600;
    m.widthMm = 100;
    m.pixelsPerMmX = 6.0;
    m.pixelsPerMmY = 10.0;
    m.physicalOffsetY = 40;
    const struct {
        const char* name;
        double tenths;
        int scale;
        int x, y, yFromTop;
    } cases[] = {
        {"25 mm at scale 100", 250, 100, 150, 250, 210},
        {"half scale", 250, 50, 75, 125, 85},
        {"truncated towards zero", 1.9, 100, 1, 1, -39},
        {"negative", -1.9, 100, -1, -1, -41},
        {"no number", std::nan(""), 100, 0, 0, -40},
        {"past the int range", HUGE_VAL, 100, INT_MAX, INT_MAX, INT_MAX - 40},
        {"below the int range", -HUGE_VAL, 100, INT_MIN, INT_MIN, INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m.TenthsMmToPixelsX(c.tenths, c.scale), c.x);
        EXPECT_EQ(m.TenthsMmToPixelsY(c.tenths, c.scale), c.y);
        EXPECT_EQ(m.TenthsMmToPixelsYFromTop(c.tenths, c.scale), c.yFromTop);
    }
    // The heading position 250 from the sheet's top is 21 mm into the printable area.
    EXPECT_EQ(m.TenthsMmToPixelsYFromTop(250, 100) / m.pixelsPerMmY, 21.0);
    DeviceMetrics none;
    // Even infinity converts to 0 when the device has no size.
    EXPECT_EQ(none.TenthsMmToPixelsX(HUGE_VAL, 100), 0) << "a device without a size converts to 0";
}

// Millimetres are pixels over dots per inch times 25.4, rounded: in the printer case 254 dpi is 10
// px/mm, so 2000 printable pixels are 200 mm, the 50-pixel offset 5 mm, and the 2050 pixels beyond
// it 205 mm. In the PDF case 2479 × 25.4 / 300 = 209.9 rounds to 210.
TEST(DeviceMetrics, ReadFromTheCanvasPage) {
    const struct {
        const char* name;
        PageGeometry page;
        int widthMm, heightMm, offsetXMm, offsetYMm, beyondXMm, beyondYMm, sheetWidthMm, sheetHeightMm;
    } cases[] = {
        // A4 at 300 dpi as the PDF writer gives it: the whole sheet printable.
        {"PDF", {2479, 3508, 2479, 3508, 0, 0, 300, 300, INT_MAX}, 210, 297, 0, 0, 210, 297, 210, 297},
        // 10 pixels a millimetre, printable from (5 mm, 4 mm).
        {"printer", {2100, 2970, 2000, 2870, 50, 40, 254, 254, 2}, 200, 287, 5, 4, 205, 293, 210, 297},
        {"no resolution", {100, 100, 100, 100, 10, 10, 0, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas(c.page.dpiY, true);
        canvas.SetPageGeometry(c.page);
        DeviceMetrics m;
        m.Read(canvas);
        EXPECT_EQ(m.widthMm, c.widthMm);
        EXPECT_EQ(m.heightMm, c.heightMm);
        EXPECT_EQ(m.horizontalResolution, c.page.printableWidth);
        EXPECT_EQ(m.verticalResolution, c.page.printableHeight);
        EXPECT_EQ(m.offsetXMm, c.offsetXMm);
        EXPECT_EQ(m.offsetYMm, c.offsetYMm);
        EXPECT_EQ(m.physicalOffsetX, c.page.offsetX);
        EXPECT_EQ(m.physicalOffsetY, c.page.offsetY);
        EXPECT_EQ(m.widthBeyondOffsetPx, c.page.sheetWidth - c.page.offsetX);
        EXPECT_EQ(m.heightBeyondOffsetPx, c.page.sheetHeight - c.page.offsetY);
        EXPECT_EQ(m.widthBeyondOffsetMm, c.beyondXMm);
        EXPECT_EQ(m.heightBeyondOffsetMm, c.beyondYMm);
        EXPECT_EQ(m.physicalWidthPx, c.page.sheetWidth);
        EXPECT_EQ(m.physicalHeightPx, c.page.sheetHeight);
        EXPECT_EQ(m.physicalWidthMm, c.sheetWidthMm);
        EXPECT_EQ(m.physicalHeightMm, c.sheetHeightMm);
        EXPECT_EQ(m.pixelsPerInchX, c.page.dpiX);
        EXPECT_DOUBLE_EQ(m.pixelsPerMmX, c.widthMm ? double(c.page.printableWidth) / c.widthMm : 0);
        // With no resolution every millimetre value and both pixels-per-millimetre values are 0.
        EXPECT_DOUBLE_EQ(m.pixelsPerMmY, c.heightMm ? double(c.page.printableHeight) / c.heightMm : 0);
    }
}

} // namespace
