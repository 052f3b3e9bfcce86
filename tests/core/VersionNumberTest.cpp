/*
 * These tests check how VersionNumber parses three or four dot-separated parts, how it compares
 * versions part by part and how it writes them back as text. They also cover the product helpers
 * built on it: picking the newer version text, fixed constants by index, the web command query,
 * names read from the installed text source, and version stamps read from module files. The
 * installed text source and the ICU default locale are global state. The tests reinstall the
 * module source and restore the locale through ScopedUserLocale, so later tests see the usual
 * setup.
 */
#include "core/VersionNumber.h"

#include "core/LangString.h"
#include "core/ProductConstants.h"
#include "core/Utf8.h"
#include "platform/TextSource.h"

#include <gtest/gtest.h>
#include <unicode/uloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Gives readable UTF-8 for assertion messages and comparisons.
std::string U8(const CStringWBase& text) {
    return TextToUtf8(text);
}

VersionNumber Parse(const char16_t* text) {
    return VersionNumber(CStringW(text));
}

// Leading and trailing spaces are ignored, and an empty part between dots reads as 0, so "1.."
// gives 1.0.0. Any other character, fewer than three parts or more than four makes every part 0. A
// major too large for an int is held at INT_MAX, and the remaining parts are still read. IsSet is
// expected true just when the major is nonzero.
TEST(VersionNumber, Parsing) {
    const struct {
        const char16_t* text;
        int major, minor, release, extra;
    } cases[] = {
        {u"5.0.12", 5, 0, 12, 0},
        {u"  5.0.12  ", 5, 0, 12, 0},
        {u"5.0.12.3", 5, 0, 12, 3},
        {u"10.20.30.40", 10, 20, 30, 40},
        {u"1..", 1, 0, 0, 0},
        {u"5.0.12-beta", 0, 0, 0, 0},
        {u"5.0", 0, 0, 0, 0},
        {u"5.0.12.1.2", 0, 0, 0, 0},
        {u"v5.0.12", 0, 0, 0, 0},
        {u"5 .0.12", 0, 0, 0, 0},
        {u"..", 0, 0, 0, 0},
        {u"", 0, 0, 0, 0},
        {u"99999999999.1.2", 2147483647, 1, 2, 0},
    };
    for (const auto& c : cases) {
        const VersionNumber v = Parse(c.text);
        EXPECT_EQ(v.major, c.major) << U8(CStringW(c.text));
        EXPECT_EQ(v.minor, c.minor) << U8(CStringW(c.text));
        EXPECT_EQ(v.release, c.release) << U8(CStringW(c.text));
        EXPECT_EQ(v.extra, c.extra) << U8(CStringW(c.text));
        EXPECT_EQ(v.IsSet(), c.major != 0) << U8(CStringW(c.text));
    }
}

// A missing fourth part equals 0. Parts compare as numbers, so 12 beats 9. An invalid text parses
// to 0.0.0 and equals it. Each case is also checked reversed and through the three operators.
TEST(VersionNumber, ComparesPartByPartAsNumbers) {
    const struct {
        const char16_t *left, *right;
        int result;
    } cases[] = {
        {u"5.0.12", u"5.0.12.0", 0},  {u"5.0.12", u"5.0.9", 1}, {u"5.0.12", u"5.1.0", -1},
        {u"5.0.12", u"5.0.12.1", -1}, {u"6.0.0", u"5.9.99", 1}, {u"bad", u"0.0.0", 0},
    };
    for (const auto& c : cases) {
        const VersionNumber l = Parse(c.left), r = Parse(c.right);
        EXPECT_EQ(l.Compare(r), c.result) << U8(CStringW(c.left)) << " vs " << U8(CStringW(c.right));
        EXPECT_EQ(r.Compare(l), -c.result);
        EXPECT_EQ(l > r, c.result > 0);
        EXPECT_EQ(l < r, c.result < 0);
        EXPECT_EQ(l == r, c.result == 0);
    }
}

TEST(VersionNumber, TextForm) {
    // ToText writes the fourth part only when it is nonzero.
    EXPECT_EQ(U8(VersionNumber(5, 0, 0, 0).ToText()), "5.0.0");
    EXPECT_EQ(U8(VersionNumber(5, 0, 12, 3).ToText()), "5.0.12.3");
    EXPECT_EQ(U8(VersionNumber().ToText()), "0.0.0");
    EXPECT_EQ(U8(GetProgramVersionText()), "5.0.12");
    EXPECT_TRUE(GetProgramVersion() == VersionNumber(5, 0, 12, 0));
}

// NewerVersionText gives the larger of the text and the program version 5.0.12. A text that does
// not parse, such as "5000", gives the program version.
TEST(ProductConstants, NewerVersionTexts) {
    const struct {
        const char16_t* text;
        const char* newer;
        const char* checked;
    } cases[] = {
        {u"4.0.1", "5.0.12", "5.0.12"},
        {u"6.0.0", "6.0.0", "6.0.0"},
        {u"5.0.12", "5.0.12", "5.0.12"},
        {u"5.0.12.1", "5.0.12.1", "5.0.12.1"},
        {u"not a version", "5.0.12", "5.0.12"},
        {u"5000", "5.0.12", "5.0.12"},
        {u"12.0.0", "12.0.0", "12.0.0"},
        // An old build number (4901 and up) never wins, even where it parses.
        {u"4900.0.0", "4900.0.0", "4900.0.0"},
        {u"4901.0.0", "4901.0.0", "5.0.12"},
    };
    // The out text starts as "stale", so each call must overwrite it.
    for (const auto& c : cases) {
        CStringW out(u"stale");
        NewerVersionText(out, CStringW(c.text));
        EXPECT_EQ(U8(out), c.newer) << U8(CStringW(c.text));
        NewerVersionTextChecked(out, CStringW(c.text));
        EXPECT_EQ(U8(out), c.checked) << U8(CStringW(c.text));
    }
}

// Indexes outside the set of constants, such as -1 and 7, give an empty text, as does index 3.
TEST(ProductConstants, KeyPathsAndFolders) {
    EXPECT_EQ(U8(GetProductConstant(0)), "langdll\\");
    EXPECT_EQ(U8(GetProductConstant(1)), "orv5000");
    EXPECT_EQ(U8(GetProductConstant(4)), "/portal/");
    EXPECT_EQ(U8(GetProductConstant(5)), "Orvane\\Orvane\\5.0");
    EXPECT_EQ(U8(GetProductConstant(6)), "\\Orvane\\Orvane\\5.0\\");
    EXPECT_EQ(U8(GetProductConstant(2)).rfind("https://", 0), 0u);
    // No portal host is built in: the setting PortalHost names it.
    EXPECT_FALSE(GetProductConstant(3).HasText());
    EXPECT_FALSE(GetProductConstant(7).HasText());
    EXPECT_FALSE(GetProductConstant(-1).HasText());
    EXPECT_EQ(U8(GetProductCode()), "Orvane50");
    EXPECT_EQ(U8(GetProgramId()), "Orvane50");
}

// ICU's default locale stands for the user's locale in these tests.
class ScopedUserLocale {
public:
    // The current default is copied into a string before it is replaced, because the destructor
    // restores it. Errors from uloc_setDefault are not checked.
    explicit ScopedUserLocale(const char* locale) : saved_(uloc_getDefault()) {
        UErrorCode status = U_ZERO_ERROR;
        uloc_setDefault(locale, &status);
    }
    ~ScopedUserLocale() {
        UErrorCode status = U_ZERO_ERROR;
        uloc_setDefault(saved_.c_str(), &status);
    }

private:
    std::string saved_;
};

// The last parameter follows the locale: de_CH and de_DE give different codes. The command text is
// percent-encoded as UTF-8. The inner ScopedUserLocale is destroyed first, so the outer one
// restores the starting locale.
TEST(ProductConstants, WebCommandQueryEncodesTheCommand) {
    InstallTextSource(&GetModuleTextSource());
    ScopedUserLocale locale("de_CH");
    EXPECT_EQ(U8(WebCommandQuery(CStringW(u"help"))),
              "?&appname=Orvane50&cmd=help&vcur=5.0.12&dlang=ENU&tlang=DES");
    // A command text must not be able to add or replace query parameters.
    EXPECT_EQ(U8(WebCommandQuery(CStringW(u"a b&vcur=9#x/\u00e9"))),
              "?&appname=Orvane50&cmd=a%20b%26vcur%3D9%23x%2F%C3%A9&vcur=5.0.12&dlang=ENU&tlang=DES");
    ScopedUserLocale german("de_DE");
    EXPECT_EQ(U8(WebCommandQuery(CStringW())), "?&appname=Orvane50&cmd=&vcur=5.0.12&dlang=ENU&tlang=DEU");
}

TEST(ProductConstants, NameAndExtensionComeFromTheLanguage) {
    InstallTextSource(&GetModuleTextSource());
    EXPECT_EQ(U8(GetProductName()), "Orvane");
    EXPECT_EQ(U8(GetDocumentExtension()), "qv2");
    // Texts installed by number take over the product name and the extension. An empty name text
    // makes the name fall back to the product code.
    MapTextSource texts({{3201, u"Orvane Pro"}, {3426, u"ov3"}});
    InstallTextSource(&texts);
    EXPECT_EQ(U8(GetProductName()), "Orvane Pro");
    EXPECT_EQ(U8(GetDocumentExtension()), "ov3");
    texts.Set(3201, u"");
    EXPECT_EQ(U8(GetProductName()), "Orvane50");
    InstallTextSource(&GetModuleTextSource());
}

// Each case writes a small module file and reads back only the first three parts of its version
// stamp. A zero major or a non-numeric part gives an empty text, as does a file without a stamp.
// The folder name carries the process id, so parallel runs do not share files.
TEST(ProductConstants, FileVersionTextOfModulesAndOfTheProgram) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("orv-version-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const struct {
        const char* stamp;
        const char* text;
    } cases[] = {{"5.0.11", "5.0.11"}, {"5.0.12.7", "5.0.12"}, {"0.3.4", ""},
                 {"6.0.0", "6.0.0"},   {"6.x.0", ""},          {nullptr, ""}};
    for (const auto& c : cases) {
        const std::filesystem::path file = folder / "orv5000.tst";
        std::ofstream(file, std::ios::binary)
            << (c.stamp ? std::string("# module\norvlang 1\nversion ") + c.stamp + "\n[strings]\n"
                        : "plain text\n");
        EXPECT_EQ(U8(GetFileVersionText(Utf8ToText(file.string()))), c.text) << (c.stamp ? c.stamp : "none");
    }
    // A missing file, a folder and an empty path all give an empty text instead of failing.
    EXPECT_EQ(U8(GetFileVersionText(Utf8ToText((folder / "missing").string()))), "");
    EXPECT_EQ(U8(GetFileVersionText(Utf8ToText(folder.string()))), "");
    EXPECT_EQ(U8(GetFileVersionText(CStringW())), "");
    // The running program's own file carries the program version.
    EXPECT_EQ(U8(GetFileVersionText(Utf8ToText(std::filesystem::read_symlink("/proc/self/exe").string()))),
              "5.0.12");
    std::filesystem::remove_all(folder);
}

} // namespace
