/*
 * Tests LanguageModules, the manager that pairs the English module built into the program with
 * module files read from a folder. The manager picks a current language and hands out a module for
 * each language identifier. Each fixture test gets its own temporary folder and writes module
 * files into it with ModuleText. It then points a manager at the folder with SetFolder and checks
 * which languages are listed, chosen and resolved. ICU's default locale acts as the user's locale
 * wherever the choice falls back to it. Further tests cover the process-wide manager feeding
 * LoadLangString and related calls through the installed text source, the language identifier
 * helpers, and the path of the language folder.
 */
#include "core/LanguageModules.h"

#include "core/CStringA.h"
#include "core/LangString.h"
#include "core/LanguageIds.h"
#include "core/Utf8.h"
#include "platform/TextSource.h"

#include <gtest/gtest.h>
#include <unicode/uloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A CStringW without text becomes an empty u16string, so its data is only read when there is some.
std::u16string U(const CStringW& text) {
    return text.HasText() ? std::u16string(text.GetData(), text.GetLength()) : std::u16string();
}

// Copies the bytes as they are, so a single-byte result such as 0xC4 is compared byte for byte.
std::string B(const CStringA& text) {
    return text.GetLength() ? std::string(text.GetData(), text.GetLength()) : std::string();
}

// Builds a complete module with all five information entries filled from the arguments, with the
// 1266 entry fixed. The version defaults to 5.0.12. OnlyModulesOfThisVersionAreLoaded shows that
// the folder scan skips files with any other stamp.
std::string ModuleText(int id, const std::string& abbreviation, const std::string& ownName,
                       const std::string& englishName, const std::string& body,
                       const std::string& version = "5.0.12") {
    return "orvlang 1\nversion " + version + "\n[strings]\n1262 " + ownName + "\n1263 " + abbreviation +
           "\n1264 " + std::to_string(id) + "\n1265 " + englishName + "\n1266 1252\n" + body + "\n[end]\n";
}

// ICU's default locale stands for the user's locale; tests set it and put the
// previous one back.
class ScopedUserLocale {
public:
    // The previous default is copied into a std::string before it is changed, because
    // uloc_getDefault returns ICU's own storage. The status of uloc_setDefault is not checked in
    // either direction.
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

class LanguageModulesTest : public ::testing::Test {
protected:
    // The folder name joins the process id and the test's name, so no two tests share files.
    // remove_all runs first to clear anything left by an aborted earlier run.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() /
                  ("orv-lang-" + std::to_string(::getpid()) + "-" + std::string(info->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    // The abbreviation is written as DEU in capitals. FindsLanguagesByAbbreviationOrIsoCode relies
    // on name lookup ignoring case.
    void WriteGerman(const std::string& name = "orv5000.deu",
                     const std::string& body = "3085 Datei nicht gefunden") {
        Write(name, ModuleText(1031, "DEU", "Deutsch", "German", body));
    }
    // The manager takes CStringW paths, so the UTF-8 path from std::filesystem is converted first.
    CStringW Folder() const { return Utf8ToText(folder_.string()); }
    CStringW PathOf(const std::string& name) const { return Utf8ToText((folder_ / name).string()); }

    static std::vector<int> Languages(const LanguageModules& m) {
        std::vector<int> ids;
        m.GetAllLanguages(ids);
        return ids;
    }
    // Loads a string from whichever module GetModuleFor picks. A languageId of 0 gives the current
    // language's module, as the checks with Text(m, 0, ...) show.
    static std::u16string Text(const LanguageModules& m, int languageId, int id) {
        return U(LoadStringResource(m.GetModuleFor(languageId), id, 0));
    }

    fs::path folder_;
};

TEST_F(LanguageModulesTest, WithoutModulesOnlyTheProgramsEnglishIsThere) {
    // With only the built-in module there is one language, 9, and it is both the default and the
    // current language.
    LanguageModules m(GetProgramModule());
    EXPECT_EQ(Languages(m), std::vector<int>{9});
    EXPECT_EQ(m.GetDefaultLanguage(), 9);
    EXPECT_EQ(m.GetCurrentLanguage(), 9);

    // A missing folder, an empty folder and an empty path all leave English as the only language.
    // Every requested language, 0 included, ends at 9, and GetModuleFor falls back to the built-in
    // module.
    for (const CStringW& folder : {PathOf("missing"), Folder(), CStringW()}) {
        m.SetFolder(folder);
        EXPECT_EQ(Languages(m), std::vector<int>{9});
        EXPECT_EQ(m.GetCurrentLanguage(), 9);
        EXPECT_EQ(m.SetCurrentLanguage(1031), 9);
        EXPECT_EQ(m.SetCurrentLanguage(0), 9);
        EXPECT_EQ(m.GetModuleFor(1031), GetProgramModule());
        EXPECT_EQ(Text(m, 0, 3085), u"File not found");
    }

    // Without a built-in module the manager has nothing: no languages, current language 0 and no
    // current module. Setting a folder or a language changes nothing.
    LanguageModules none(nullptr);
    EXPECT_EQ(Languages(none), std::vector<int>{});
    EXPECT_EQ(none.GetCurrentLanguage(), 0);
    EXPECT_EQ(none.GetCurrentModule(), nullptr);
    none.SetFolder(Folder());
    EXPECT_EQ(none.SetCurrentLanguage(7), 0);
}

TEST_F(LanguageModulesTest, ChoosesByIdentifierThenByPrimaryLanguage) {
    WriteGerman();
    Write("orv5000.enu", ModuleText(9, "enu", "English", "English", "3085 File not found (file)"));
    LanguageModules m(GetProgramModule());
    m.SetFolder(Folder());
    EXPECT_EQ(Languages(m), (std::vector<int>{9, 1031}));

    EXPECT_EQ(m.SetCurrentLanguage(1031), 1031);
    // Each step shows the lookup order. An exact identifier is tried first, then a module of the
    // same primary language: 2055 and 3079 go to 1031, and 1033 goes to 9. With no match at all,
    // the current language is kept.
    const struct {
        int asked;
        int current;
    } steps[] = {
        {2055, 1031},    // Swiss German finds the German module
        {1036, 1031},    // no French module: the previous language stays
        {7, 1031},       // neutral German
        {0x10407, 1031}, // a locale identifier: its low 16 bits count
        {1033, 9},       // English (United States) finds the English module
        {1036, 9},       {3079, 1031},
    };
    for (const auto& s : steps)
        EXPECT_EQ(m.SetCurrentLanguage(s.asked), s.current) << s.asked;
    EXPECT_EQ(Text(m, 0, 3085), u"Datei nicht gefunden");
    // FindMatchingLanguage reports 0 when nothing matches, rather than the current language that
    // SetCurrentLanguage keeps. ResolveLanguage finds the same German module for 2055.
    EXPECT_EQ(m.FindMatchingLanguage(2055), 1031);
    EXPECT_EQ(m.FindMatchingLanguage(1036), 0);
    EXPECT_EQ(m.ResolveLanguage(2055), 1031);
}

TEST_F(LanguageModulesTest, WithoutLanguageTheUserLocaleDecides) {
    WriteGerman();
    Write("orv5000.fra", ModuleText(1036, "fra",
                                    "Fran\xC3\xA7"
                                    "ais",
                                    "French", "3085 Fichier introuvable"));
    LanguageModules m(GetProgramModule());
    {
        ScopedUserLocale locale("de_CH");
        m.SetFolder(Folder());
        EXPECT_EQ(m.GetCurrentLanguage(), 1031);
    }
    const struct {
        const char* locale;
        int chosen;
    } cases[] = {{"fr_CH", 1036}, {"de_AT", 1031}, {"ja_JP", 9}, {"en_US_POSIX", 9}};
    for (const auto& c : cases) {
        ScopedUserLocale locale(c.locale);
        // Setting language 0, ChooseDefaultLanguage, and resolving Italian, which has no module,
        // all agree on the locale's choice.
        EXPECT_EQ(m.SetCurrentLanguage(0), c.chosen) << c.locale;
        EXPECT_EQ(m.ChooseDefaultLanguage(), c.chosen) << c.locale;
        EXPECT_EQ(m.ResolveLanguage(1040), c.chosen) << c.locale;
    }
}

TEST_F(LanguageModulesTest, OnlyModulesOfThisVersionAreLoaded) {
    const std::string ok = "3085 geladen";
    Write("orv5000.deu", ModuleText(1031, "deu", "Deutsch", "German", ok, "5.0.11"));
    Write("orv5000.fra", ModuleText(1036, "fra", "Francais", "French", ok, "5.0.12.1"));
    Write("orv5000.ita", ModuleText(1040, "ita", "Italiano", "Italian", ok, "5.1.12"));
    Write("orv5000.sys", ModuleText(1043, "nld", "Nederlands", "Dutch", ok));
    Write("orv5000.SYS", ModuleText(1043, "nld", "Nederlands", "Dutch", ok));
    Write("other.esp", ModuleText(1034, "esp", "Espanol", "Spanish", ok));
    Write("orv5000", ModuleText(1053, "sve", "Svenska", "Swedish", ok));
    Write("orv5000.dan", ModuleText(1030, "dan", "Dansk", "Danish", ok));
    const std::string truncated = ModuleText(1045, "plk", "Polski", "Polish", ok);
    Write("orv5000.plk", truncated.substr(0, truncated.size() - 4));
    Write("orv5000.fin", ModuleText(1035, "fin", "Suomi", "Finnish", "3085 \\x"));
    fs::create_directories(folder_ / "orv5000.dir");

    LanguageModules m(GetProgramModule());
    m.SetFolder(Folder());
    // Only Danish from orv5000.dan and Swedish from the file named just orv5000 are taken. The
    // scan passes over the other version stamps, both .sys spellings, the name other.esp, the cut
    // file, the file with an unknown escape, and the directory.
    EXPECT_EQ(Languages(m), (std::vector<int>{9, 1030, 1053}));
    EXPECT_EQ(m.SetCurrentLanguage(9), 9);
    // 1031 has no loaded module, so the current language stays 9.
    EXPECT_EQ(m.SetCurrentLanguage(1031), 9);
    EXPECT_EQ(Text(m, 0, 3085), u"File not found");
    EXPECT_EQ(Text(m, 1030, 3085), u"geladen");

    // LoadLanguageModule checks the version and the parse on its own. The file name rule belongs
    // to the folder scan only, because other.esp loads here.
    EXPECT_EQ(m.LoadLanguageModule(PathOf("orv5000.deu")), nullptr);
    EXPECT_EQ(m.LoadLanguageModule(PathOf("orv5000.plk")), nullptr);
    EXPECT_EQ(m.LoadLanguageModule(PathOf("missing")), nullptr);
    EXPECT_EQ(m.LoadLanguageModule(PathOf("orv5000.dir")), nullptr);
    EXPECT_NE(m.LoadLanguageModule(PathOf("other.esp")), nullptr);
}

TEST_F(LanguageModulesTest, ALaterModuleOfALanguageReplacesTheEarlierOne) {
    // Two German files exist, and the text kept for 1031 comes from orv5000.deu2. A file module
    // for 9 also takes the place of the built-in English.
    WriteGerman("orv5000.deu", "3085 eins");
    WriteGerman("orv5000.deu2", "3085 zwei");
    Write("orv5000.enu", ModuleText(9, "enu", "English", "English", "3085 File not found (file)"));
    LanguageModules m(GetProgramModule());
    m.SetFolder(Folder());
    EXPECT_EQ(Languages(m), (std::vector<int>{9, 1031}));
    EXPECT_EQ(Text(m, 1031, 3085), u"zwei");
    EXPECT_EQ(Text(m, 9, 3085), u"File not found (file)");
    EXPECT_NE(m.GetModuleFor(9), GetProgramModule());

    // Unloading the files brings the program's own English back under 9.
    m.UnloadAllButMain();
    EXPECT_EQ(Languages(m), std::vector<int>{9});
    EXPECT_EQ(m.GetModuleFor(9), GetProgramModule());
    // Scanning a folder that has since been deleted drops the file modules again and leaves the
    // built-in module current.
    m.SetFolder(Folder());
    fs::remove_all(folder_);
    m.SetFolder(Folder());
    EXPECT_EQ(Languages(m), std::vector<int>{9});
    EXPECT_EQ(m.GetCurrentModule(), GetProgramModule());
}

TEST_F(LanguageModulesTest, FindsLanguagesByAbbreviationOrIsoCode) {
    WriteGerman();
    Write("orv5000.des", ModuleText(2055, "des", "Deutsch (Schweiz)", "German (Switzerland)", ""));
    LanguageModules m(GetProgramModule());
    m.SetFolder(Folder());
    const struct {
        const char16_t* name;
        int id;
    } names[] = {{u"deu", 1031}, {u"DeU", 1031}, {u"des", 2055}, {u"ENU", 9}, {u"de", 7},
                 {u"fr", 12},    {u"en", 9},     {u"xx", 0},     {u"", 0},    {u"d", 0}};
    for (const auto& n : names)
        EXPECT_EQ(m.FindLanguageIdByName(CStringW(n.name)), n.id) << TextToUtf8(CStringW(n.name));

    // Setting by name resolves like SetCurrentLanguage: de (7) finds 1031, fr (12) finds no module
    // and keeps 2055, and EN finds 9.
    EXPECT_EQ(m.SetCurrentLanguageByName(CStringW(u"de")), 1031);
    EXPECT_EQ(m.SetCurrentLanguageByName(CStringW(u"des")), 2055);
    EXPECT_EQ(m.SetCurrentLanguageByName(CStringW(u"fr")), 2055);
    EXPECT_EQ(m.SetCurrentLanguageByName(CStringW(u"xx")), 2055);
    EXPECT_EQ(m.SetCurrentLanguageByName(CStringW(u"EN")), 9);

    CStringW out;
    // Kind 2 is the identifier. A name without a loaded module gives empty text.
    m.GetLanguageInfoByName(out, 2, CStringW(u"DES"));
    EXPECT_EQ(U(out), u"2055");
    m.GetLanguageInfoByName(out, 2, CStringW(u"fr"));
    EXPECT_EQ(U(out), u"");
}

TEST_F(LanguageModulesTest, ModuleInformationAndDisplayNames) {
    WriteGerman();
    LanguageModules m(GetProgramModule());
    m.SetFolder(Folder());
    m.SetCurrentLanguage(1031);
    // Kinds 0 to 5 give the abbreviation, the 1266 entry, the identifier, the module's own name,
    // its English name and its own name again. Kinds 6 and 7 and the out-of-range -1 give empty
    // text for this module, which has no menus. Language 0 means the current language, 9 is the
    // built-in module, and languages without a module give empty text.
    const struct {
        int kind;
        int languageId;
        const char16_t* text;
    } cases[] = {
        {0, 1031, u"deu"},    {1, 1031, u"1252"},    {2, 1031, u"1031"}, {3, 1031, u"Deutsch"},
        {4, 1031, u"German"}, {5, 1031, u"Deutsch"}, {6, 1031, u""},     {7, 1031, u""},
        {-1, 1031, u""},      {0, 0, u"deu"},        {2, 9, u"9"},       {0, 9, u"enu"},
        {0, 1036, u""},       {3, 2055, u""},
    };
    // out starts as "stale", so every empty expectation also proves that the call clears it.
    CStringW out(u"stale");
    for (const auto& c : cases) {
        m.GetLanguageInfo(out, c.kind, c.languageId);
        EXPECT_EQ(U(out), c.text) << c.kind << " " << c.languageId;
    }
    // Without a module argument, GetModuleInfo reads the built-in English module, not the current
    // German one.
    m.GetModuleInfo(out, 3);
    EXPECT_EQ(U(out), u"English");
    m.GetModuleInfo(out, 2, m.GetModuleFor(1031));
    EXPECT_EQ(U(out), u"1031");

    // With en_US as the locale, languages without a module take their names from ICU. withEnglish
    // adds the English name in parentheses only where it differs: 1031 gives "Deutsch (German)",
    // while 9 and 12 show one name. 255 has no name at all.
    ScopedUserLocale locale("en_US");
    const struct {
        int languageId;
        bool withEnglish;
        const char16_t* text;
    } names[] = {
        {1031, true, u"Deutsch (German)"},
        {1031, false, u"Deutsch"},
        {9, true, u"English"},
        {1036, true, u"French (France) (French)"},
        {1036, false, u"French (France)"},
        {12, true, u"French"},
        {255, true, u""},
    };
    for (const auto& n : names) {
        m.GetDisplayName(out, n.languageId, n.withEnglish);
        EXPECT_EQ(U(out), n.text) << n.languageId;
    }
}

TEST_F(LanguageModulesTest, MenuDigestOfTheTableWindowMenuBar) {
    // Menu 3052 and its &Other are left out of the digest, so only menu 3051 counts. The
    // 300-character popup text checks the cut.
    const std::string menus = "[menu 3051]\n"
                              "popup &File\n"
                              "item 2142 &Open...\\bCtrl+O\n"
                              "popup &Recent\n"
                              "item 2201 File &1\n"
                              "end\n"
                              "end\n"
                              "separator\n"
                              "item 2300 &Help\\bF1\n"
                              "popup " +
                              std::string(300, 'x') +
                              "\n"
                              "end\n"
                              "[menu 3052]\n"
                              "popup &Other\n"
                              "end";
    WriteGerman("orv5000.deu", "3085 x\n" + menus);
    // The French menu 3051 holds only a separator, so its digest is empty rather than a hash of no
    // text.
    Write("orv5000.fra", ModuleText(1036, "fra", "Francais", "French", "[menu 3051]\nseparator"));
    LanguageModules m(GetProgramModule());
    m.SetFolder(Folder());
    CStringW digest;
    // MD5 of "&File" "&Help\bF1" and 260 'x' as UTF-16 little-endian: top-level
    // texts only, separators skipped, each cut to 260 units.
    m.GetLanguageInfo(digest, 6, 1031);
    EXPECT_EQ(TextToUtf8(digest), "B1B996F322623BE00C8B70C639698B66");
    m.GetLanguageInfo(digest, 6, 1036);
    EXPECT_EQ(TextToUtf8(digest), "");
    // The built-in module's own digest is pinned with its menus in the English module's test.
    m.GetModuleInfo(digest, 6);
    EXPECT_EQ(TextToUtf8(digest).size(), 32u);
}

// The program's texts come from the process-wide manager's current module.
class ProgramTextsTest : public LanguageModulesTest {
protected:
    void SetUp() override {
        LanguageModulesTest::SetUp();
        InstallTextSource(&GetModuleTextSource());
    }
    void TearDown() override {
        GetLanguageModules()->SetFolder(CStringW());
        InstallTextSource(&GetModuleTextSource());
        LanguageModulesTest::TearDown();
    }
};

TEST_F(ProgramTextsTest, ComeFromTheCurrentModuleWithoutMixingLanguages) {
    LanguageModules& modules = *GetLanguageModules();
    // The shared manager must start in English, which depends on the TearDown of the test that ran
    // before.
    ASSERT_EQ(modules.GetCurrentLanguage(), 9);
    EXPECT_EQ(U(LoadLangString(3085)), u"File not found");

    WriteGerman("orv5000.deu", "3085 Datei nicht gefunden\n"
                               "1024 M\xC3\xA4rz\n"
                               "5000 " +
                                   std::string(1500, 'x') +
                                   "\n"
                                   "5001 vor\\u0000nach\n"
                                   "5002 \\u00C4rger\n"
                                   "5003 " +
                                   std::string(600, 'y'));
    modules.SetFolder(Folder());
    ASSERT_EQ(modules.SetCurrentLanguage(1031), 1031);

    EXPECT_EQ(U(LoadLangString(3085)), u"Datei nicht gefunden");
    // A number the German module lacks is empty, not English.
    EXPECT_EQ(U(LoadLangString(3086)), u"");
    EXPECT_EQ(U(LoadLangStringIn(3086, 9)), u"Table not found");
    EXPECT_EQ(U(LoadLangStringIn(3085, 2055)), u"Datei nicht gefunden");
    {
        // A language without module resolves by the user's locale, not by the current language.
        ScopedUserLocale locale("ja_JP");
        EXPECT_EQ(U(LoadLangStringIn(3085, 1036)), u"File not found");
    }
    // Loaded strings are cut to 1023 units: the 1500-character entry comes back as 1023 x.
    EXPECT_EQ(U(LoadLangString(5000)), std::u16string(1023, u'x'));
    EXPECT_EQ(U(LoadLangString(5001)), u"vor");
    // A null module means the current module.
    EXPECT_EQ(U(LoadStringResource(nullptr, 5001, 0)), u"vor");
    EXPECT_EQ(U(LoadStringResource(GetProgramModule(), 3085, 0)), u"File not found");

    EXPECT_EQ(B(LoadLangStringA(5002)), "\xC4rger");
    EXPECT_EQ(B(LoadStringResourceA(nullptr, 5002, 0)), "\xC4rger");
    EXPECT_EQ(B(LoadLangStringA(5003)), "");
    EXPECT_EQ(B(LoadStringResourceA(nullptr, 5003, 0)), "");
    EXPECT_EQ(B(LoadLangStringAIn(3085, 9)), "File not found");
    // Language 0 means the current language, German here.
    EXPECT_EQ(B(LoadLangStringAIn(3085, 0)), "Datei nicht gefunden");

    CStringW date(u"20040301");
    // Month names come from the current module. 1024 follows January at 1022, so "mmmm" for
    // 20040301 gives the German "März" in "1. März 2004".
    date.FormatDate(CStringW(u"d. mmmm yyyy"));
    EXPECT_EQ(U(date), u"1. M\u00e4rz 2004");

    // Fixed texts installed by a test win over the modules until removed.
    MapTextSource fixed({{3085, u"fixed"}});
    InstallTextSource(&fixed);
    EXPECT_EQ(U(LoadLangString(3085)), u"fixed");
    InstallTextSource(&GetModuleTextSource());
    EXPECT_EQ(U(LoadLangString(3085)), u"Datei nicht gefunden");

    // Clearing the folder drops German, and the texts fall back to English.
    modules.SetFolder(CStringW());
    EXPECT_EQ(modules.GetCurrentLanguage(), 9);
    EXPECT_EQ(U(LoadLangString(3085)), u"File not found");
}

TEST(LanguageIdsTest, IdentifiersAbbreviationsAndNames) {
    const struct {
        int lcid;
        const char16_t* abbreviation;
        const char16_t* iso;
    } cases[] = {
        {9, u"ENU", u"en"},       {1033, u"ENU", u"en"}, {2057, u"ENG", u"en"}, {7, u"DEU", u"de"},
        {1031, u"DEU", u"de"},    {2055, u"DES", u"de"}, {3079, u"DEA", u"de"}, {12, u"FRA", u"fr"},
        {1036, u"FRA", u"fr"},    {4108, u"FRS", u"fr"}, {1040, u"ITA", u"it"}, {2064, u"ITS", u"it"},
        {1034, u"ESP", u"es"},    {3082, u"ESN", u"es"}, {1046, u"PTB", u"pt"}, {4, u"CHS", u"zh"},
        {0x10407, u"DEU", u"de"}, {0, u"", u""},         {-5, u"", u""},        {255, u"", u""},
    };
    // Abbreviations are three capital letters and ISO names two lowercase letters. 0x10407 counts
    // by its low 16 bits as 1031, and 0, negative and unknown identifiers give empty text.
    for (const auto& c : cases) {
        EXPECT_EQ(U(GetLanguageAbbreviation(c.lcid)), c.abbreviation) << c.lcid;
        EXPECT_EQ(U(GetIsoLanguageName(c.lcid)), c.iso) << c.lcid;
    }
    // The locale name and identifier convert both ways for 2055. An empty locale name gives 0, and
    // the primary language of 2055 is 7.
    EXPECT_EQ(LocaleNameOf(2055), "de_CH");
    EXPECT_EQ(LocaleIdOf("de_CH"), 2055);
    EXPECT_EQ(LocaleIdOf(""), 0);
    EXPECT_EQ(PrimaryLanguageOf(2055), 7);
    EXPECT_EQ(LanguageIdOfLocale(0x10407), 1031);
    EXPECT_EQ(U(GetLocaleEnglishLanguageName(2055)), u"German");
    {
        ScopedUserLocale locale("de_CH");
        EXPECT_EQ(GetUserLocaleId(), 2055);
        EXPECT_EQ(U(GetLocaleLanguageName(2055)), u"Deutsch (Schweiz)");
    }
}

TEST(LanguageFolderTest, IsLangdllBelowTheProgramFolder) {
    // Exactly one separator comes before langdll/, whether or not the program folder ends in a
    // slash.
    EXPECT_EQ(U(LanguageFolderIn(CStringW(u"/opt/orvane"))), u"/opt/orvane/langdll/");
    EXPECT_EQ(U(LanguageFolderIn(CStringW(u"/opt/orvane/"))), u"/opt/orvane/langdll/");
}

} // namespace

TEST_F(ProgramTextsTest, ADialogControlsCaptionNamesItsFieldWithoutMnemonics) {
    LanguageModules& modules = *GetLanguageModules();
    ASSERT_EQ(modules.GetCurrentLanguage(), 9);
    // The built-in English module carries dialog 5055, and an unknown control gives empty text.
    EXPECT_EQ(U(LoadDialogControlCaption(5055, 61)), u"Exchange rate");
    EXPECT_EQ(U(LoadDialogControlCaption(5055, 60)), u"Multiplier");
    EXPECT_EQ(U(LoadDialogControlCaption(5055, 9999)), u"");

    // The caption marks its mnemonics with &, writes a literal ampersand as &&, and ends with a
    // bare &.
    WriteGerman("orv5000.deu", "3085 Datei nicht gefunden\n"
                               "[dialog 5055]\n"
                               "61 &Kurs && Faktor&");
    modules.SetFolder(Folder());
    ASSERT_EQ(modules.SetCurrentLanguage(1031), 1031);
    // Mnemonic & markers are removed, && becomes one &, and the trailing & is dropped.
    EXPECT_EQ(U(LoadDialogControlCaption(5055, 61)), u"Kurs & Faktor");
    // A control the module leaves out keeps the program's own caption.
    EXPECT_EQ(U(LoadDialogControlCaption(5055, 60)), u"Multiplier");
}
