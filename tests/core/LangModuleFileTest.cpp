/*
 * Tests the parser for text language modules. A module is a format line and a version stamp, then
 * [strings], [menu N], [accelerators N] and [dialog N] sections, closed by an [end] line. Each
 * test builds module text in memory or in a temporary folder and hands it to Parse or LoadFile. It
 * then checks the results through FindString, FindMenu, FindAccelerators and FindDialog. The
 * refusal tests also check that a failed parse leaves an error message and no strings or version
 * behind. The last test checks the English module built into the program against fixed texts and
 * the program's own version.
 */
#include "core/LangModuleFile.h"

#include "core/LanguageModules.h"
#include "core/ProductConstants.h"
#include "core/Utf8.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using MenuItem = LangModuleFile::MenuItem;

// The five module information entries 1262 to 1266 that every module must carry.
// RequiresTheModuleInformation shows the rules: 1264, the language identifier, must be a positive
// number written without a sign, and 1263 must be a non-empty abbreviation without digits.
const std::string kInfo = "1262 Deutsch\n1263 deu\n1264 1031\n1265 German\n1266 1252\n";

// Wraps a body in the smallest module the parser accepts: the format line, version 5.0.12, a
// [strings] section holding kInfo, then the body. The newline before [end] keeps a body without a
// final newline from running into the closing line, so [end] always stands on its own line.
std::string Module(const std::string& body) {
    return "orvlang 1\nversion 5.0.12\n[strings]\n" + kInfo + body + "\n[end]\n";
}

std::u16string Str(const std::u16string* text) {
    return text ? *text : u"<none>";
}

TEST(LangModuleFileTest, ReadsEverySection) {
    // The text starts with a UTF-8 byte order mark and uses CRLF line ends throughout, and the
    // parser must accept both. It must also accept blank lines, comment lines starting with #
    // (indented ones too), text after [end] that is only a comment, and a version line padded with
    // spaces. A # placed after a string number is text, not a comment.
    const std::string text = "\xEF\xBB\xBF# a comment before everything\r\n"
                             "orvlang 1\r\n"
                             "version  5.0.12 \r\n"
                             "\r\n"
                             "[strings]\r\n" +
                             kInfo +
                             "3425 auto_backup\\s\r\n"
                             "3108 Save changes?:  \r\n"
                             "3115 Replace?\\nNo way back.\\tEnd\r\n"
                             "3120  leading blank\r\n"
                             "3121\r\n"
                             "3122 # not a comment\r\n"
                             "3123 back\\\\slash \\u00e9\\u00C4 caf\xC3\xA9 \\b\r\n"
                             "   # an indented comment\r\n"
                             "[menu 3051]\r\n"
                             "popup &File\r\n"
                             "    item 2142 &Open...\\bCtrl+O\r\n"
                             "    separator\r\n"
                             "    popup &Recent\r\n"
                             "        item 2201 File &1\r\n"
                             "    end\r\n"
                             "end\r\n"
                             "item 2300 &Help\r\n"
                             "[accelerators 3051]\r\n"
                             "2142 ctrl+o\r\n"
                             "2500 Shift+F3\r\n"
                             "2600 Ctrl+Alt+Shift+delete\r\n"
                             "2601  Escape \r\n"
                             "[dialog 3300]\r\n"
                             "0 Find\r\n"
                             "1001 Find &what:\r\n"
                             "[strings]\r\n"
                             "4000 second table part\r\n"
                             "[end]\r\n"
                             "# trailing comment";
    LangModuleFile m;
    ASSERT_TRUE(m.Parse(text)) << m.GetError();
    EXPECT_TRUE(m.GetVersion() == VersionNumber(5, 0, 12, 0));
    // \s escapes to a single space. The next check shows that trailing spaces written literally
    // before the CRLF are kept as well.
    EXPECT_EQ(Str(m.FindString(3425)), u"auto_backup ");
    EXPECT_EQ(Str(m.FindString(3108)), u"Save changes?:  ");
    EXPECT_EQ(Str(m.FindString(3115)), u"Replace?\nNo way back.\tEnd");
    // Only the one space after the number separates it from the text, so a second space becomes
    // the string's first character.
    EXPECT_EQ(Str(m.FindString(3120)), u" leading blank");
    // A number with no text yields an empty string. This differs from a number that is absent,
    // which yields nullptr.
    EXPECT_EQ(Str(m.FindString(3121)), u"");
    EXPECT_EQ(Str(m.FindString(3122)), u"# not a comment");
    EXPECT_EQ(Str(m.FindString(3123)), u"back\\slash \u00e9\u00c4 caf\u00e9 \b");
    // A second [strings] section adds to the same table instead of starting a new one.
    EXPECT_EQ(Str(m.FindString(4000)), u"second table part");
    EXPECT_EQ(m.FindString(3124), nullptr);
    // Eight strings come from the 3xxx and 4000 lines, and the other five are the module
    // information entries from kInfo.
    EXPECT_EQ(m.CountStrings(), 5u + 8u);

    // In a menu, popup opens a nested list that end closes, item takes a command number and text,
    // and separator stands alone. The indented lines here and the unindented menu in
    // LanguageModulesTest both parse, so indentation carries no meaning.
    const LangModuleFile::Menu* menu = m.FindMenu(3051);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->size(), 2u);
    const MenuItem& file = (*menu)[0];
    EXPECT_EQ(file.kind, MenuItem::Kind::Popup);
    EXPECT_EQ(file.text, u"&File");
    ASSERT_EQ(file.items.size(), 3u);
    EXPECT_EQ(file.items[0].command, 2142);
    // The \b escape stays in the item text as U+0008 before the shortcut text.
    EXPECT_EQ(file.items[0].text, u"&Open...\bCtrl+O");
    EXPECT_EQ(file.items[1].kind, MenuItem::Kind::Separator);
    ASSERT_EQ(file.items[2].items.size(), 1u);
    EXPECT_EQ(file.items[2].items[0].text, u"File &1");
    // The item after the popup's end is the menu's second top-level entry.
    EXPECT_EQ((*menu)[1].command, 2300);
    EXPECT_EQ(m.FindMenu(3052), nullptr);

    // Each accelerator line is a command number and a key description. Modifiers and key names are
    // matched without regard to case and then normalized. For example, ctrl+o becomes kCtrl with
    // key O, delete becomes Del, and Escape with padding spaces becomes Esc with no modifiers. The
    // entries keep the file's order.
    const auto* keys = m.FindAccelerators(3051);
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->size(), 4u);
    const struct {
        int command;
        unsigned modifiers;
        std::u16string key;
    } expected[] = {{2142, LangModuleFile::kCtrl, u"O"},
                    {2500, LangModuleFile::kShift, u"F3"},
                    {2600, LangModuleFile::kCtrl | LangModuleFile::kAlt | LangModuleFile::kShift, u"Del"},
                    {2601, 0, u"Esc"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ((*keys)[i].command, expected[i].command) << i;
        EXPECT_EQ((*keys)[i].modifiers, expected[i].modifiers) << i;
        EXPECT_EQ((*keys)[i].key, expected[i].key) << i;
    }

    const auto* dialog = m.FindDialog(3300);
    ASSERT_NE(dialog, nullptr);
    // Control number 0 is accepted as an ordinary key here, unlike command 0 in a menu item, which
    // is refused.
    EXPECT_EQ(dialog->at(0), u"Find");
    EXPECT_EQ(dialog->at(1001), u"Find &what:");
    // Section numbers are looked up per kind of section: 3051 names a menu and an accelerator
    // table but no dialog.
    EXPECT_EQ(m.FindDialog(3051), nullptr);
}

TEST(LangModuleFileTest, RefusesMalformedModules) {
    // Nine popups, each closed by a matching end, so only the depth of nesting can cause the
    // refusal.
    const std::string deep = [] {
        std::string s;
        for (int i = 0; i < 9; ++i)
            s += "popup p\n";
        for (int i = 0; i < 9; ++i)
            s += "end\n";
        return s;
    }();
    // Each case differs from a valid module by one defect. Together the cases cover the head
    // lines, the section structure, the UTF-8 and escape rules, the number limits (at most five
    // digits and at most 65535), the menu, accelerator and dialog syntax, and the line length
    // limit.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no format line", "version 5.0.12\n[strings]\n" + kInfo + "[end]\n"},
        {"other format revision", "orvlang 2\nversion 5.0.12\n[strings]\n" + kInfo + "[end]\n"},
        {"no version", "orvlang 1\n[strings]\n" + kInfo + "[end]\n"},
        {"version of two parts", "orvlang 1\nversion 5.0\n[strings]\n" + kInfo + "[end]\n"},
        {"version with a word", "orvlang 1\nversion 5.0.12-beta\n[strings]\n" + kInfo + "[end]\n"},
        {"text before the first section",
         "orvlang 1\nversion 5.0.12\nhello\n[strings]\n" + kInfo + "[end]\n"},
        {"no [end]", "orvlang 1\nversion 5.0.12\n[strings]\n" + kInfo},
        {"text after [end]", Module("") + "1 late\n"},
        {"overlong UTF-8", Module("5 a\xC0\x80")},
        {"UTF-8 surrogate", Module("5 \xED\xA0\x80")},
        {"stray continuation byte", Module("5 \x80")},
        {"cut UTF-8 sequence", Module("5 \xE2\x82")},
        {"zero byte", Module(std::string("5 a\0b", 5))},
        {"lone CR", Module("5 a\rb")},
        {"unknown escape", Module("5 a\\qb")},
        {"backslash at the end", Module("5 a\\")},
        {"short \\u", Module("5 \\u12G4")},
        {"string twice", Module("5 a\n5 b")},
        {"number too large", Module("65536 a")},
        {"six digits", Module("012345 a")},
        {"number glued to text", Module("12a")},
        {"negative number", Module("-1 a")},
        {"unknown section", Module("[foo]")},
        {"menu without number", Module("[menu]")},
        {"menu 0", Module("[menu 0]")},
        {"menu twice", Module("[menu 5]\n[menu 5]")},
        {"unclosed section header", Module("[menu 5")},
        {"popup without end", Module("[menu 5]\npopup a")},
        {"end without popup", Module("[menu 5]\nend")},
        {"popups nested nine deep", Module("[menu 5]\n" + deep)},
        {"item without command", Module("[menu 5]\nitem Open")},
        {"item command 0", Module("[menu 5]\nitem 0 Open")},
        {"unknown menu element", Module("[menu 5]\nbutton 1 x")},
        {"separator with text", Module("[menu 5]\nseparator x")},
        {"unknown key", Module("[accelerators 5]\n1 Ctrl+Hyper")},
        {"modifier twice", Module("[accelerators 5]\n1 Ctrl+Ctrl+A")},
        {"F25", Module("[accelerators 5]\n1 F25")},
        {"modifier without key", Module("[accelerators 5]\n1 Ctrl+")},
        {"accelerator without key", Module("[accelerators 5]\n1")},
        {"dialog control twice", Module("[dialog 5]\n1 a\n1 b")},
        {"line too long", Module("5 " + std::string(LangModuleFile::kMaxLineUnits, 'x'))},
    };
    // Besides returning false, a failed parse must keep no partial state: an error message is set,
    // the module information string 1264 is absent, and the version is unset.
    for (const auto& c : cases) {
        LangModuleFile m;
        EXPECT_FALSE(m.Parse(c.text)) << c.name;
        EXPECT_FALSE(m.GetError().empty()) << c.name;
        EXPECT_EQ(m.FindString(1264), nullptr) << c.name;
        EXPECT_FALSE(m.GetVersion().IsSet()) << c.name;
    }
    LangModuleFile m;
    EXPECT_FALSE(m.Parse(Module("[menu 5]\nend")));
    EXPECT_EQ(m.GetError(), "line 10: end without popup");
}

TEST(LangModuleFileTest, RequiresTheModuleInformation) {
    const struct {
        const char* name;
        std::string strings;
        bool valid;
    } cases[] = {
        {"complete", kInfo, true},
        {"no 1264", "1262 a\n1263 deu\n1265 b\n1266 1252\n", false},
        {"no 1262", "1263 deu\n1264 7\n1265 b\n1266 1252\n", false},
        {"identifier not a number", "1262 a\n1263 deu\n1264 de\n1265 b\n1266 1252\n", false},
        {"identifier 0", "1262 a\n1263 deu\n1264 0\n1265 b\n1266 1252\n", false},
        {"identifier with a sign", "1262 a\n1263 deu\n1264 +7\n1265 b\n1266 1252\n", false},
        {"abbreviation with a digit", "1262 a\n1263 de1\n1264 7\n1265 b\n1266 1252\n", false},
        {"empty abbreviation", "1262 a\n1263\n1264 7\n1265 b\n1266 1252\n", false},
    };
    // Each case replaces the whole [strings] body. A missing entry or a malformed identifier or
    // abbreviation therefore has to make Parse itself fail, not only a later lookup.
    for (const auto& c : cases) {
        LangModuleFile m;
        EXPECT_EQ(m.Parse("orvlang 1\nversion 5.0.12\n[strings]\n" + c.strings + "[end]\n"), c.valid)
            << c.name << ": " << m.GetError();
    }
}

TEST(LangModuleFileTest, EveryCutOfAModuleIsRefusedOrComplete) {
    // A file cut anywhere before its [end] line is never taken for a module.
    const std::string text = Module("3085 Datei nicht gefunden \\u00e9\xC3\xA4\n[menu 3051]\npopup &Datei\n"
                                    "item 1 &Neu\\bStrg+N\nend\n[accelerators 3051]\n1 Ctrl+N\n"
                                    "[dialog 9]\n0 Titel");
    // endLine is the offset of the last "[end]". A prefix is accepted only when it holds all five
    // characters of that marker, with or without the final newline. For example, a prefix ending
    // in "[en" must be refused.
    const size_t endLine = text.rfind("[end]");
    for (size_t n = 0; n < text.size(); ++n) {
        LangModuleFile m;
        const bool parsed = m.Parse(std::string_view(text).substr(0, n));
        // Every shorter prefix must fail, including those that end cleanly at a line break after a
        // complete section.
        EXPECT_EQ(parsed, n >= endLine + 5) << n;
    }
}

TEST(LangModuleFileTest, ReadsFilesAndTheirVersionStamp) {
    // The process id in the folder name keeps test runs that happen at the same time from sharing
    // files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("orv-langfile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto write = [&](const std::string& name, const std::string& text) {
        // Binary mode writes the bytes unchanged, so line ends and file sizes are exactly as
        // given.
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    };
    const std::string good = write("good", Module("3085 Datei nicht gefunden"));
    // This file has a stamp but no sections and no [end]. LoadFile could not accept it, yet
    // ReadFileVersion still reports 5.0.11.
    const std::string old = write("old", "# old\n\norvlang 1\nversion 5.0.11\n[strings]\n");
    const std::string plain = write("plain", "just some text\n");
    // One byte more than kMaxFileBytes, which LoadFile refuses with the size message checked
    // below.
    const std::string big = write("big", std::string(LangModuleFile::kMaxFileBytes + 1, '#'));

    LangModuleFile m;
    ASSERT_TRUE(m.LoadFile(good)) << m.GetError();
    EXPECT_EQ(Str(m.FindString(3085)), u"Datei nicht gefunden");
    EXPECT_FALSE(m.LoadFile(big));
    EXPECT_EQ(m.GetError(), "the file is larger than 8 MiB");
    EXPECT_FALSE(m.LoadFile((folder / "missing").string()));
    // Both a path that does not exist and a directory fail to load.
    EXPECT_FALSE(m.LoadFile(folder.string()));

    VersionNumber v;
    EXPECT_TRUE(LangModuleFile::ReadFileVersion(good, v));
    EXPECT_TRUE(v == VersionNumber(5, 0, 12, 0));
    // Only the head is read: a module truncated after its stamp still shows it.
    EXPECT_TRUE(LangModuleFile::ReadFileVersion(old, v));
    EXPECT_TRUE(v == VersionNumber(5, 0, 11, 0));
    // A file without a stamp fails and leaves the output version unset, even though v still held
    // 5.0.11 from the previous call.
    EXPECT_FALSE(LangModuleFile::ReadFileVersion(plain, v));
    EXPECT_FALSE(v.IsSet());
    // The oversized file yields no version either, and neither does a missing file.
    EXPECT_FALSE(LangModuleFile::ReadFileVersion(big, v));
    EXPECT_FALSE(LangModuleFile::ReadFileVersion((folder / "missing").string(), v));
    std::filesystem::remove_all(folder);
}

TEST(LangModuleFileTest, TheCompiledInEnglishModule) {
    // GetProgramModule supplies the English module that is built into the program, and its stamp
    // must equal GetProgramVersion.
    const LangModuleFile* english = GetProgramModule();
    ASSERT_NE(english, nullptr);
    EXPECT_TRUE(english->GetVersion() == GetProgramVersion());
    // The five module information entries come first: English, with abbreviation enu and language
    // identifier 9. The other entries include month and weekday names, messages, and strings with
    // trailing spaces or symbols.
    const struct {
        int id;
        std::u16string text;
    } texts[] = {
        {1262, u"English"},
        {1263, u"enu"},
        {1264, u"9"},
        {1265, u"English"},
        {1266, u"1252"},
        {1010, u"Jan"},
        {1021, u"Dec"},
        {1022, u"January"},
        {1033, u"December"},
        {1040, u"Mon"},
        {1043, u"Thur"},
        {1047, u"Monday"},
        {1053, u"Sunday"},
        {3085, u"File not found"},
        {3089, u"Comparison column not found"},
        {3092, u"COMMAND ERROR:"},
        {3201, u"Orvane"},
        {3425, u"auto_backup "},
        {3426, u"qv2"},
        {3565, u"= Equal"},
        {3572, u"Does not contain the text"},
        {3576, u"Not blank"},
        {3626, u"Commercial/Arithmetic (Half up)"},
        {3628, u"Commercial/Arithmetic (compatible Version 4)"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(Str(english->FindString(t.id)), t.text) << t.id;
    // Numbers that no text is given for are absent, not invented.
    for (const int id : {1034, 3573, 3574})
        EXPECT_EQ(english->FindString(id), nullptr) << id;
}

} // namespace
