/*
 * Tests how a command request reads name=value pairs, either from one command string or from a
 * process's argument list. Each pair can fill a named field such as cmd, cmd_file or cmd_p1, and
 * every pair is also kept in a name-to-value store that has a limited number of keys. Case tables
 * are walked in loops, and each field is reached through a pointer to member, so one loop can
 * check any field. It also covers the flags read from options, the defaults of both constructors,
 * copy assignment, error texts built from the installed global text source, the letter-option
 * parser and the named-value store on its own.
 */
#include "services/CmdExecute_param.h"

#include "services/NamedValues.h"
#include "core/LangString.h"
#include "core/Utf8.h"
#include "platform/TextSource.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Converts a wide text to UTF-8 so gtest can compare it and print it as a std::string.
std::string U8(const CStringWBase& text) {
    return TextToUtf8(text);
}

using Field = CStringW CmdExecute_param::*;

// One expected field after reading: a pointer to a CStringW member of the request and the UTF-8
// text that member must hold.
struct Expected {
    Field field;
    const char* value;
};

// A command string and the fields to check after reading it; fields left out of the list are not
// checked.
struct CommandStringCase {
    const char16_t* text;
    std::vector<Expected> fields;
};

TEST(CmdExecuteParam, CommandStrings) {
    using P = CmdExecute_param;
    // Traced rows: names match in any case ("Cmd_File" fills cmd_file); one leading dash is
    // dropped but "--cmd" fills nothing; the last of two equal names wins ("b"); double quotes
    // keep blanks and a backslash escapes a quote; only the first '=' splits, so "Account=1000"
    // stays whole; tab, CR and LF separate pairs like blanks; "cmd =x" and "=orphan" fill no
    // field.
    const CommandStringCase cases[] = {
        {u"CMD=file_open Cmd_File=x.qv2", {{&P::cmd, "file_open"}, {&P::cmd_file, "x.qv2"}}},
        {u"cmd=FILE_OPEN", {{&P::cmd, "FILE_OPEN"}}},
        {u"-cmd=get_cell", {{&P::cmd, "get_cell"}}},
        {u"--cmd=x", {{&P::cmd, ""}}},
        {u"cmd=a cmd=b", {{&P::cmd, "b"}}},
        {u"cmd=file_open cmd_file=\"/home/u/My Files/a b.qv2\" cmd_p1=noshow",
         {{&P::cmd_file, "/home/u/My Files/a b.qv2"}, {&P::cmd_p1, "noshow"}}},
        {u"cmd_p1=say\\\"hi\\\"", {{&P::cmd_p1, "say\"hi\""}}},
        {u"cmd_row=Account=1000", {{&P::cmd_row, "Account=1000"}}},
        {u"cmd=a\tcmd_p1=x\r\ncmd_p2=y", {{&P::cmd, "a"}, {&P::cmd_p1, "x"}, {&P::cmd_p2, "y"}}},
        {u"   cmd=a    cmd_p3=z   ", {{&P::cmd, "a"}, {&P::cmd_p3, "z"}}},
        {u"cmd_table=Accounts cmd_column=Balance cmd_pw=secret log_file=/tmp/l.txt cmd_op=Ab",
         {{&P::cmd_table, "Accounts"},
          {&P::cmd_column, "Balance"},
          {&P::cmd_pw, "secret"},
          {&P::log_file, "/tmp/l.txt"},
          {&P::cmd_op, "Ab"},
          {&P::cmd, ""}}},
        {u"cmd =x cmd", {{&P::cmd, ""}}},
        {u"=orphan cmd=\u00e9t\u00e9", {{&P::cmd, "\xC3\xA9t\xC3\xA9"}}},
    };
    // A fresh request per case, so no earlier case's fields leak into the next.
    for (const auto& c : cases) {
        CmdExecute_param request;
        request.ReadCommandString(CStringW(c.text));
        // request.*e.field reads the member named in the row, and the streamed command string
        // labels a failing check.
        for (const auto& e : c.fields)
            EXPECT_EQ(U8(request.*e.field), e.value) << U8(CStringW(c.text));
    }
}

// Names that fill no field are still stored, lowered and with one dash removed: "--cmd" becomes
// "-cmd", "Export_SS" becomes "export_ss", "flag " becomes "flag" with an empty value, and
// "=nameless" is dropped, which leaves three names.
TEST(CmdExecuteParam, UnknownAndMalformedKeysStayInValues) {
    CmdExecute_param request;
    request.ReadCommandString(CStringW(u"--cmd=x Export_SS=1 flag =nameless"));
    // Starts non-empty so the checks show that TryGetValue overwrites it.
    CStringW value(u"stale");
    EXPECT_TRUE(request.values.TryGetValue(CStringW(u"-cmd"), value));
    EXPECT_EQ(U8(value), "x");
    EXPECT_TRUE(request.values.TryGetValue(CStringW(u"export_ss"), value));
    EXPECT_EQ(U8(value), "1");
    EXPECT_TRUE(request.values.TryGetValue(CStringW(u"flag"), value));
    EXPECT_EQ(U8(value), "");
    EXPECT_EQ(request.values.names.CountItems(), 3);
}

TEST(CmdExecuteParam, NamesAndExitOptions) {
    // Each row presets useXmlNames: in cmd_names an upper 'A' sets it, a lower 'a' clears it and
    // wins over an upper one, and other letters leave it. exitAfter turns on only for the exact
    // value "1", not for "yes", "true", "01" or a quoted " 1".
    const struct {
        const char16_t* text;
        bool xmlBefore;
        bool xmlAfter;
        bool exitAfter;
    } cases[] = {
        {u"cmd_names=a", true, false, false}, {u"cmd_names=Aa", true, false, false},
        {u"cmd_names=x", true, true, false},  {u"cmd_names=A", false, true, false},
        {u"cmd=x", false, false, false},      {u"cmd_exit=1", true, true, true},
        {u"cmd_exit=yes", true, true, false}, {u"cmd_exit=true", true, true, false},
        {u"cmd_exit=01", true, true, false},  {u"cmd_exit=\" 1\"", true, true, false},
    };
    for (const auto& c : cases) {
        CmdExecute_param request;
        request.useXmlNames = c.xmlBefore;
        request.ReadCommandString(CStringW(c.text));
        EXPECT_EQ(request.useXmlNames, c.xmlAfter) << U8(CStringW(c.text));
        EXPECT_EQ(request.exitAfter, c.exitAfter) << U8(CStringW(c.text));
    }
    // Batch mode, once on, is not switched off by a later value.
    CmdExecute_param request;
    // Reading twice into the same request adds to it, and the later "cmd_exit=0" leaves exitAfter
    // on.
    request.ReadCommandString(CStringW(u"cmd_exit=1"));
    request.ReadCommandString(CStringW(u"cmd_exit=0"));
    EXPECT_TRUE(request.exitAfter);
}

TEST(CmdExecuteParam, CommandLineSeparatesSwitchesFromFiles) {
    // ContCampo holds texts under integer keys; the loop below starts at key 1, so the program
    // path sits at key 1.
    ContCampo arguments;
    const std::vector<std::u16string> argv = {
        u"/usr/bin/orvane", u"a.qv2",           u"-cmd=calc_all",    u"-CMD_FILE=a.qv2", u"",
        u"b.qv2",           u"-cmd_p1=\"x y\"", u"-cmd_p2=two words"};
    for (size_t i = 0; i < argv.size(); ++i)
        arguments.SetText(int(i) + 1, CStringW(argv[i].c_str()));

    CmdExecute_param request;
    // A stale entry at key 5 shows that ReadCommandLine empties plainArguments first, so only the
    // two files remain.
    request.plainArguments.SetText(5, CStringW(u"left over"));
    request.ReadCommandLine(arguments);
    CStringW file;
    // The program path and the empty argument are not counted, so the files are "a.qv2" and
    // "b.qv2".
    EXPECT_EQ(request.plainArguments.CountItems(), 2);
    request.plainArguments.GetText(1, file);
    EXPECT_EQ(U8(file), "a.qv2");
    request.plainArguments.GetText(2, file);
    EXPECT_EQ(U8(file), "b.qv2");
    EXPECT_EQ(U8(request.cmd), "calc_all");
    EXPECT_EQ(U8(request.cmd_file), "a.qv2");
    // The process has split and unquoted the arguments already.
    EXPECT_EQ(U8(request.cmd_p1), "\"x y\"");
    EXPECT_EQ(U8(request.cmd_p2), "two words");
    // Four pairs are stored: cmd, cmd_file, cmd_p1 and cmd_p2.
    EXPECT_EQ(request.values.names.CountItems(), 4);
}

TEST(CmdExecuteParam, BlanksAtTheEndOfAValueAreTheCallers) {
    // Quoted in a command string or one argument on the command line, a value
    // keeps every blank; blanks before a name and after a bare name go.
    for (const std::u16string value : {u"x ", u" x ", u"two words  ", u" ", u"end\\ "}) {
        const std::string expected = TextToUtf8(CStringW(value.c_str()));
        SCOPED_TRACE(expected);
        CStringW quoted;
        // QuoteValue must accept every value here, and reading its output after "cmd_p1=" must
        // give the value back exactly, trailing blank and trailing backslash-blank included.
        ASSERT_TRUE(CmdExecute_param::QuoteValue(CStringW(value.c_str()), quoted));
        CmdExecute_param fromString;
        fromString.ReadCommandString(CStringW((u"cmd=get_cell cmd_p1=" + std::u16string(quoted.Units())).c_str()));
        EXPECT_EQ(U8(fromString.cmd_p1), expected);

        ContCampo arguments;
        arguments.SetText(1, CStringW(u"orvane"));
        // On the command line the whole argument is one value, so blanks survive without any
        // quoting.
        arguments.SetText(2, CStringW((u"-cmd_p1=" + value).c_str()));
        CmdExecute_param fromLine;
        fromLine.ReadCommandLine(arguments);
        EXPECT_EQ(U8(fromLine.cmd_p1), expected);
    }
    CmdExecute_param request;
    // Quotes may enclose a whole pair, not only its value; the quoted "cmd_exit " still counts as
    // a bare name.
    request.ReadCommandString(CStringW(u"\"  cmd=a\" \"cmd_exit \""));
    EXPECT_EQ(U8(request.cmd), "a");
    CStringW exitValue;
    EXPECT_TRUE(request.values.TryGetValue(CStringW(u"cmd_exit"), exitValue));
}

namespace {

// Widens byte by byte, so each char becomes one UTF-16 unit; only ASCII input comes through
// unchanged.
std::u16string Units(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// "(absent)" keeps a name that is not stored apart from a name stored with an empty value.
std::string ValueOf(const CmdExecute_param& request, const char* name) {
    CStringW value;
    if (!request.values.TryGetValue(CStringW(Units(name).c_str()), value)) return "(absent)";
    return U8(value);
}

} // namespace

// Requests of tens of thousands of pairs: a name given again keeps its key and
// takes the last value, and the item and key limits hold.
TEST(CmdExecuteParam, LongRequestsKeepTheirLimitsAndTheLastValue) {
    // Item 1 is "cmd=first", so k1 to k32697 are items 2 to 32698, and 32698 names are stored
    // before the tail.
    std::u16string text = u"cmd=first";
    for (int i = 1; i <= 32697; ++i)
        text += Units(" k" + std::to_string(i) + "=" + std::to_string(i));
    // Items 32699 and 32700; the 32,701st is beyond the last key.
    text += u" CMD=last k5=again beyond=1";
    CmdExecute_param request;
    request.ReadCommandString(CStringW(text.c_str()));
    EXPECT_EQ(U8(request.cmd), "last");
    EXPECT_EQ(ValueOf(request, "k5"), "again");
    EXPECT_EQ(ValueOf(request, "k32697"), "32697");
    EXPECT_EQ(ValueOf(request, "beyond"), "(absent)");
    // CMD and k5 reuse their keys, so "beyond" would be only the 32,699th name, yet it is dropped
    // because items after the 32,700th are not read.
    EXPECT_EQ(request.values.names.CountItems(), 32698);
    // cmd keeps key 1 from its first item even though its value comes from a later item.
    EXPECT_EQ(request.values.names.FindKeyByValue(CStringW(u"cmd")), 1);

    // Names already held keep their keys; new ones stop when every key is taken.
    CmdExecute_param full;
    // a and b take keys 1 and 2, and the second read adds to them.
    full.ReadCommandString(CStringW(u"a=1 b=2"));
    text.clear();
    // There are 32699 bare names as items 1 to 32699, and "b=3" becomes item 32700, within the
    // item limit.
    for (int i = 1; i <= 32699; ++i)
        text += Units("n" + std::to_string(i) + " ");
    text += u"b=3";
    full.ReadCommandString(CStringW(text.c_str()));
    // The store is full at 32699 names (a, b and n1 to n32697), so n32698 and n32699 find no key.
    EXPECT_EQ(full.values.names.CountItems(), 32699);
    EXPECT_EQ(ValueOf(full, "a"), "1");
    // A bare name is stored with an empty value, not absent.
    EXPECT_EQ(ValueOf(full, "n32697"), "");
    EXPECT_EQ(ValueOf(full, "n32698"), "(absent)");
    // A name already held is still found when every key is taken.
    EXPECT_EQ(ValueOf(full, "b"), "3");
    EXPECT_EQ(full.values.names.FindKeyByValue(CStringW(u"b")), 2);
}

TEST(CmdExecuteParam, DefaultsAndCopies) {
    // The default constructor marks an external caller, while the two-argument one given nulls
    // does not; both keep XML names and undo recording on.
    const CmdExecute_param outside;
    EXPECT_TRUE(outside.externalCaller);
    EXPECT_TRUE(outside.useXmlNames);
    EXPECT_TRUE(outside.recordUndo);
    EXPECT_FALSE(outside.startupRequest || outside.exitAfter || outside.handled);
    EXPECT_EQ(outside.document, nullptr);
    EXPECT_EQ(outside.errorCode, 0);

    const CmdExecute_param inside(nullptr, nullptr);
    EXPECT_FALSE(inside.externalCaller);
    EXPECT_TRUE(inside.useXmlNames);
    EXPECT_TRUE(inside.recordUndo);

    CmdExecute_param request;
    request.ReadCommandString(CStringW(u"cmd=get_cell cmd_p1=one"));
    request.SetError(13, CStringW(u"missing.txt"));
    CmdExecute_param copy;
    // After copy assignment, reading into the copy leaves the source unchanged, and cmd, errorCode
    // and errorText carry over.
    copy = request;
    copy.ReadCommandString(CStringW(u"cmd_p1=two"));
    EXPECT_EQ(U8(request.cmd_p1), "one");
    EXPECT_EQ(U8(copy.cmd_p1), "two");
    EXPECT_EQ(U8(copy.cmd), "get_cell");
    EXPECT_EQ(copy.errorCode, 13);
    EXPECT_EQ(U8(copy.errorText), "013: COMMAND ERROR:The import file cannot be read: missing.txt");
}

TEST(CmdExecuteParam, ErrorTextsInTheCurrentLanguage) {
    // Installs the module's texts so the English expectations hold whatever an earlier test left
    // installed.
    InstallTextSource(&GetModuleTextSource());
    // The code is padded to three digits ("004", but "1234" stays as it is), followed by "COMMAND
    // ERROR:" and the message. Codes 4 to 8 ignore the detail ("Accounts" gives only "Table not
    // found"), 11 shows the detail as its message, 13 and 14 append it, and an unknown code gets
    // only the prefix.
    const struct {
        int code;
        const char16_t* detail;
        const char* text;
    } english[] = {
        {4, u"", "004: COMMAND ERROR:File not found"},
        {5, u"Accounts", "005: COMMAND ERROR:Table not found"},
        {6, u"", "006: COMMAND ERROR:Column not found"},
        {7, u"", "007: COMMAND ERROR:Row not found"},
        {8, u"", "008: COMMAND ERROR:Comparison column not found"},
        // Every code says what went wrong; 11 has many causes and is given its text.
        {1, u"", "001: COMMAND ERROR:No file given (-cmd_p1)"},
        {11, u"Unknown command: calc", "011: COMMAND ERROR:Unknown command: calc"},
        {13, u"/in/rows.txt", "013: COMMAND ERROR:The import file cannot be read: /in/rows.txt"},
        {14, u"/no/log.txt", "014: COMMAND ERROR:The log file cannot be written: /no/log.txt"},
        {1234, u"", "1234: COMMAND ERROR:"},
    };
    // One request is reused, and each SetError replaces the previous code and text.
    CmdExecute_param request;
    for (const auto& e : english) {
        request.SetError(e.code, CStringW(e.detail));
        EXPECT_EQ(request.errorCode, e.code);
        EXPECT_EQ(U8(request.errorText), e.text) << e.code;
    }

    // Another language's texts, with a marker for the detail.
    MapTextSource german({{3092, u"BEFEHLSFEHLER: "}, {3086, u"Tabelle @1 fehlt (@1)"}});
    // This source holds only two texts, so a code whose message has no entry gets nothing after
    // the prefix, as code 4 shows below.
    InstallTextSource(&german);
    // Only the first "@1" takes the detail; the second stays as written.
    request.SetError(5, CStringW(u"Konten"));
    EXPECT_EQ(U8(request.errorText), "005: BEFEHLSFEHLER: Tabelle Konten fehlt (@1)");
    // With an empty detail the marker is left in place.
    request.SetError(5, CStringW());
    EXPECT_EQ(U8(request.errorText), "005: BEFEHLSFEHLER: Tabelle @1 fehlt (@1)");
    request.SetError(4, CStringW(u"x.qv2"));
    EXPECT_EQ(request.errorCode, 4);
    EXPECT_EQ(U8(request.errorText), "004: BEFEHLSFEHLER: ");
    // A cause the code's own message would misname comes as the whole text.
    request.SetErrorText(4, CStringW(u"Keine Datei: /x"));
    EXPECT_EQ(request.errorCode, 4);
    // SetErrorText keeps the code and the prefix and uses the given text in place of the looked-up
    // message.
    EXPECT_EQ(U8(request.errorText), "004: BEFEHLSFEHLER: Keine Datei: /x");
    // Puts the module's texts back so later tests do not see the German source.
    InstallTextSource(&GetModuleTextSource());
}

TEST(ParseLetterOption, UpperSetsLowerClearsAndWins) {
    // An empty option string and other letters leave the flag as it was; a lower letter clears the
    // flag and wins over an upper one in either order; otherwise an upper letter sets it. The last
    // two rows show that non-ASCII letters follow the same rule.
    const struct {
        const char16_t* options;
        char16_t letter;
        bool before;
        bool after;
    } cases[] = {
        {u"", u'A', true, true},
        {u"", u'A', false, false},
        {u"A", u'A', false, true},
        {u"a", u'A', true, false},
        {u"Aa", u'A', false, false},
        {u"aA", u'A', true, false},
        {u"xAy", u'A', false, true},
        {u"B", u'A', true, true},
        {u"b", u'B', true, false},
        {u"BCD", u'C', false, true},
        {u"\u00c9", u'\u00c9', false, true},
        {u"\u00e9", u'\u00c9', true, false},
    };
    for (const auto& c : cases) {
        bool flag = c.before;
        ParseLetterOption(CStringW(c.options), c.letter, flag);
        EXPECT_EQ(flag, c.after) << U8(CStringW(c.options)) << " letter " << char(c.letter);
    }
}

TEST(NamedValues, PairsNamesWithValues) {
    NamedValues named;
    // An empty name is refused.
    EXPECT_FALSE(named.Set(CStringW(), CStringW(u"v")));
    EXPECT_TRUE(named.Set(CStringW(u"cmd"), CStringW(u"a")));
    // Names here are case-sensitive, so "Cmd" is a second name beside "cmd".
    EXPECT_TRUE(named.Set(CStringW(u"Cmd"), CStringW(u"case differs")));
    // Setting a held name replaces its value without adding a key, which leaves three names.
    EXPECT_TRUE(named.Set(CStringW(u"cmd"), CStringW(u"b")));
    EXPECT_TRUE(named.Set(CStringW(u"flag"), CStringW()));
    EXPECT_EQ(named.names.CountItems(), 3);

    CStringW out(u"stale");
    EXPECT_TRUE(named.GetValue(CStringW(u"cmd"), out));
    EXPECT_EQ(U8(out), "b");
    // GetValue answers true even for an absent name and gives an empty value, while TryGetValue
    // answers false and leaves out untouched.
    EXPECT_TRUE(named.GetValue(CStringW(u"absent"), out));
    EXPECT_EQ(U8(out), "");
    out = CStringW(u"kept");
    EXPECT_FALSE(named.TryGetValue(CStringW(u"absent"), out));
    EXPECT_EQ(U8(out), "kept");
    EXPECT_TRUE(named.TryGetValue(CStringW(u"flag"), out));
    EXPECT_EQ(U8(out), "");

    // Remove drops only the name with the exact case, so "Cmd" is still found.
    named.Remove(CStringW(u"cmd"));
    EXPECT_FALSE(named.TryGetValue(CStringW(u"cmd"), out));
    EXPECT_TRUE(named.TryGetValue(CStringW(u"Cmd"), out));
    EXPECT_EQ(U8(out), "case differs");
    // The freed key is handed out again and its old value does not come back.
    EXPECT_TRUE(named.Set(CStringW(u"new"), CStringW()));
    EXPECT_TRUE(named.GetValue(CStringW(u"new"), out));
    EXPECT_EQ(U8(out), "");
}

} // namespace
