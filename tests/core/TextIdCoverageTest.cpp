// Every text number the program's sources load exists in the English module.
//
// The check reads the sources themselves (every *.cpp and *.h below the source
// folder, except tests/ and build trees), so a new call is covered the moment
// it is written. Comments and the insides of string and character literals are
// ignored. A text number is found in four forms:
//
//  1. A call whose text-number argument is a decimal number or a name given
//     one value (`LoadLangString(3108)`, `LoadStringResource(module, 3421, 0)`,
//     `LoadTextInLanguage(kYesText, language)`, `ReportAt(unit, 3029, row, 0)`).
//     The functions are the loaders in kLoaders and every function declared
//     anywhere with a parameter named ...textId, ...stringId, ...messageId or
//     ...msgId (`void Report(int stringId)`), at that parameter's place. Ids
//     computed in the call (`base + number`) or passed on from a variable
//     given several values are not seen here.
//  2. A constant whose name says it is a text number: kText..., k...Text,
//     k...TextId, k...StringId, k...Message, k...MessageId, k...MsgId, with a
//     value from 1000 up (text numbers start at 1000, so kText = 0 or
//     kTextKey = 5 are not taken).
//  3. A table of structs with a member named ...textId, ...stringId,
//     ...messageId or ...msgId: that member of every row (`{4, 3085}`).
//  4. A function whose name ends in TextId, MessageId or StringId: every
//     number it returns.
//
// Ids the code computes from a base (month and day names, condition names,
// module information) cannot be read off a call; kComputedIds lists them.
#include "core/LangModuleFile.h"
#include "core/LanguageModules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Loader {
    const char* name;
    size_t idArgument;
};

constexpr Loader kLoaders[] = {
    {"LoadLangString", 0},      {"LoadLangStringA", 0},    {"LoadLangStringIn", 0},
    {"LoadLangStringAIn", 0},   {"LoadTextInLanguage", 0}, {"LoadStringResource", 1},
    {"LoadStringResourceA", 1}, {"NameParts", 0},
};

struct ComputedRange {
    int first;
    int last;
    const char* what;
};

constexpr ComputedRange kComputedIds[] = {
    {1010, 1021, "month abbreviations (CStringWDate: kMonthAbbreviationBase + month)"},
    {1022, 1033, "month names (kMonthNameBase + month)"},
    {1040, 1046, "day abbreviations (kDayAbbreviationBase + day)"},
    {1047, 1053, "day names (kDayNameBase + day)"},
    {3565, 3572, "extraction condition names (ExtractionCondition: 3564 + condition)"},
    {3575, 3576, "extraction condition names (ExtractionCondition: blank, not blank)"},
    {1262, 1266, "module information (LanguageModules: ModuleInfoTextId)"},
};

struct TextUse {
    int id;
    std::string where;
};

bool IsIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// R" begins a raw string when R stands alone or after an encoding prefix.
bool RawStringStart(const std::string& s, size_t r) {
    size_t b = r;
    while (b > 0 && IsIdentifierChar(s[b - 1]))
        --b;
    const std::string prefix = s.substr(b, r - b);
    return prefix.empty() || prefix == "u8" || prefix == "u" || prefix == "U" || prefix == "L";
}

// A quote inside a number (1'000) separates digits; it starts no character.
bool DigitSeparator(const std::string& s, size_t quote) {
    size_t b = quote;
    while (b > 0 && IsIdentifierChar(s[b - 1]))
        --b;
    return b < quote && std::isdigit(static_cast<unsigned char>(s[b]));
}

// Comments and the contents of literals become blanks; line breaks stay so
// that positions keep their line numbers.
std::string StripCommentsAndLiterals(const std::string& s) {
    std::string out(s);
    enum { Code, Line, Block, String, Char, Raw } state = Code;
    std::string rawEnd;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const char next = i + 1 < s.size() ? s[i + 1] : '\0';
        switch (state) {
        case Code:
            if (c == '/' && next == '/') {
                state = Line;
                out[i] = ' ';
            } else if (c == '/' && next == '*') {
                state = Block;
                out[i] = ' ';
            } else if (c == 'R' && next == '"' && RawStringStart(s, i)) {
                const size_t open = s.find('(', i + 2);
                if (open == std::string::npos) break;
                rawEnd = ")" + s.substr(i + 2, open - i - 2) + "\"";
                state = Raw;
                i = open;
            } else if (c == '"') {
                state = String;
            } else if (c == '\'' && !DigitSeparator(s, i)) {
                state = Char;
            }
            break;
        case Line:
            if (c == '\n')
                state = Code;
            else
                out[i] = ' ';
            break;
        case Block:
            if (c == '*' && next == '/') {
                out[i] = out[i + 1] = ' ';
                ++i;
                state = Code;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        case String:
        case Char:
            if (c == '\\') {
                out[i] = ' ';
                if (i + 1 < s.size() && s[i + 1] != '\n') out[++i] = ' ';
            } else if ((state == String && c == '"') || (state == Char && c == '\'')) {
                state = Code;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        case Raw:
            if (s.compare(i, rawEnd.size(), rawEnd) == 0) {
                i += rawEnd.size() - 1;
                state = Code;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        }
    }
    return out;
}

// The text from an opening bracket at `open` up to its partner, without both.
bool Enclosed(const std::string& s, size_t open, std::string& inside, size_t& close) {
    const char o = s[open], c = o == '(' ? ')' : '}';
    int depth = 0;
    for (size_t i = open; i < s.size(); ++i) {
        if (s[i] == o) ++depth;
        if (s[i] == c && --depth == 0) {
            inside = s.substr(open + 1, i - open - 1);
            close = i;
            return true;
        }
    }
    return false;
}

std::vector<std::string> SplitTopLevel(const std::string& s) {
    std::vector<std::string> parts(1);
    int depth = 0;
    for (const char c : s) {
        if (c == '(' || c == '{' || c == '[') ++depth;
        if (c == ')' || c == '}' || c == ']') --depth;
        if (c == ',' && depth == 0)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

size_t SkipBlanks(const std::string& s, size_t i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    return i;
}

// The word (identifier or number) at i, which must start one.
std::string WordAt(const std::string& s, size_t i) {
    size_t e = i;
    while (e < s.size() && IsIdentifierChar(s[e]))
        ++e;
    return s.substr(i, e - i);
}

bool IsNumber(const std::string& w) {
    return !w.empty() && w.size() <= 9 && std::all_of(w.begin(), w.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// kText..., k...Text, k...TextId, k...StringId, k...Message, k...MessageId, k...MsgId.
bool IsTextConstantName(const std::string& name) {
    if (name.size() < 2 || name[0] != 'k' || !std::isupper(static_cast<unsigned char>(name[1]))) return false;
    if (name.size() > 5 && name.compare(0, 5, "kText") == 0 &&
        std::isupper(static_cast<unsigned char>(name[5])))
        return true;
    for (const char* tail : {"Text", "TextId", "StringId", "Message", "MessageId", "MsgId"})
        if (EndsWith(name, tail)) return true;
    return false;
}

bool IsTextMemberName(std::string name) {
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* tail : {"textid", "stringid", "messageid", "msgid"})
        if (EndsWith(name, tail)) return true;
    return false;
}

// Statements whose brackets may declare a variable: `if (const int textId = ...)`.
bool IsKeyword(const std::string& word) {
    for (const char* keyword : {"if", "while", "for", "switch", "catch", "return", "sizeof", "decltype"})
        if (word == keyword) return true;
    return false;
}

// A parameter declaration "int stringId" (a type and a text-number name), not an argument.
bool IsTextParameter(std::string parameter) {
    parameter = Trim(parameter.substr(0, parameter.find('=')));
    size_t b = parameter.size();
    while (b > 0 && IsIdentifierChar(parameter[b - 1]))
        --b;
    return b > 0 && b < parameter.size() && IsTextMemberName(parameter.substr(b)) &&
           !Trim(parameter.substr(0, b)).empty();
}

// "NAME = 123;" or "NAME{123}" at the word NAME, which ends at e.
bool ConstantAfter(const std::string& s, size_t e, int& value) {
    size_t j = SkipBlanks(s, e);
    if (j >= s.size()) return false;
    const bool braced = s[j] == '{';
    if (!braced && (s[j] != '=' || (j + 1 < s.size() && s[j + 1] == '='))) return false;
    j = SkipBlanks(s, j + 1);
    const std::string number = j < s.size() ? WordAt(s, j) : std::string();
    if (!IsNumber(number)) return false;
    j = SkipBlanks(s, j + number.size());
    if (j >= s.size() || (braced ? s[j] != '}' : (s[j] != ';' && s[j] != ',' && s[j] != '}'))) return false;
    value = std::stoi(number);
    return true;
}

// The index of the member whose name marks a text number in a struct body.
bool TextMember(const std::string& body, size_t& index) {
    index = 0;
    std::stringstream declarations(body);
    std::string declaration;
    while (std::getline(declarations, declaration, ';')) {
        for (std::string d : SplitTopLevel(declaration)) {
            d = Trim(d.substr(0, d.find_first_of("=[{")));
            if (d.empty()) continue;
            size_t b = d.size();
            while (b > 0 && IsIdentifierChar(d[b - 1]))
                --b;
            if (IsTextMemberName(d.substr(b))) return true;
            ++index;
        }
    }
    return false;
}

// Calls the visitor with every word of the code that starts at a word boundary.
template <typename Visit> void ForEachWord(const std::string& code, Visit visit) {
    for (size_t i = 0; i < code.size(); ++i) {
        if (!IsIdentifierChar(code[i])) continue;
        const std::string word = WordAt(code, i);
        visit(word, i, i + word.size());
        i += word.size() - 1;
    }
}

bool LooksLikeConstant(const std::string& word) {
    if (word.size() >= 2 && word[0] == 'k' && std::isupper(static_cast<unsigned char>(word[1]))) return true;
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_';
    }) && std::isupper(static_cast<unsigned char>(word[0]));
}

class SourceScanner {
public:
    // Constants and text-number structs of every file, so that a header's
    // declarations resolve in its sources.
    void AddDeclarations(const std::string& code) {
        ForEachWord(code, [&](const std::string& word, size_t, size_t end) {
            int value = 0;
            // Across files only names written as constants count (kName, NAME):
            // a local variable of one file says nothing about another file.
            if (LooksLikeConstant(word) && ConstantAfter(code, end, value)) constants_[word].insert(value);
            const size_t next = SkipBlanks(code, end);
            std::string parameters;
            size_t close = 0;
            if (next < code.size() && code[next] == '(' && !IsKeyword(word) &&
                Enclosed(code, next, parameters, close)) {
                const std::vector<std::string> list = SplitTopLevel(parameters);
                for (size_t i = 0; i < list.size(); ++i)
                    if (IsTextParameter(list[i])) loaders_[word].insert(i);
            }
            if (word == "struct") {
                size_t j = SkipBlanks(code, end);
                const std::string name = j < code.size() ? WordAt(code, j) : std::string();
                j = SkipBlanks(code, j + name.size());
                std::string body;
                size_t close = 0;
                size_t index = 0;
                if (!name.empty() && j < code.size() && code[j] == '{' && Enclosed(code, j, body, close) &&
                    TextMember(body, index))
                    textStructs_[name] = index;
            }
        });
    }

    void Scan(const std::string& file, const std::string& code, std::vector<TextUse>& uses) const {
        // A name given several values in one file (a variable) names no one text.
        std::map<std::string, std::set<int>> local;
        ForEachWord(code, [&](const std::string& word, size_t, size_t end) {
            int value = 0;
            if (ConstantAfter(code, end, value)) local[word].insert(value);
        });
        auto resolve = [&](const std::string& argument, int& id) {
            std::string a = Trim(argument);
            if (IsNumber(a)) {
                id = std::stoi(a);
                return id > 0;
            }
            // Only a plain or qualified name (kYesText, MessageRecord::kTextRow).
            if (!std::all_of(a.begin(), a.end(), [](char c) { return IsIdentifierChar(c) || c == ':'; }))
                return false;
            const size_t colon = a.rfind("::");
            if (colon != std::string::npos) a = a.substr(colon + 2);
            if (a.empty() || WordAt(a, 0) != a || std::isdigit(static_cast<unsigned char>(a[0])))
                return false;
            if (const auto l = local.find(a); l != local.end()) {
                if (l->second.size() != 1) return false;
                id = *l->second.begin();
                return id > 0;
            }
            const auto g = constants_.find(a);
            if (g == constants_.end() || g->second.size() != 1) return false;
            id = *g->second.begin();
            return id > 0;
        };
        auto add = [&](int id, size_t offset) {
            const auto line = 1 + std::count(code.begin(), code.begin() + long(offset), '\n');
            uses.push_back({id, file + ":" + std::to_string(line)});
        };
        // The rows of a table whose initialiser opens at `open`: member `index` of each.
        auto scanRows = [&](size_t open, size_t index) {
            std::string rows;
            size_t close = 0;
            if (!Enclosed(code, open, rows, close)) return;
            for (size_t i = 0; i < rows.size(); ++i) {
                if (rows[i] != '{') continue;
                std::string row;
                size_t rowClose = 0;
                if (!Enclosed(rows, i, row, rowClose)) return;
                const std::vector<std::string> fields = SplitTopLevel(row);
                int id = 0;
                if (index < fields.size() && resolve(fields[index], id)) add(id, open + 1 + i);
                i = rowClose;
            }
        };
        // After a table's type at `j`: "name[...] = {" gives the position of its brace.
        auto tableInitialiser = [&](size_t j, size_t& open) {
            j = SkipBlanks(code, j);
            const std::string name = j < code.size() ? WordAt(code, j) : std::string();
            if (name.empty()) return false;
            j = SkipBlanks(code, j + name.size());
            if (j >= code.size() || code[j] != '[') return false;
            j = code.find(']', j);
            if (j == std::string::npos) return false;
            j = SkipBlanks(code, j + 1);
            if (j >= code.size() || code[j] != '=') return false;
            j = SkipBlanks(code, j + 1);
            if (j >= code.size() || code[j] != '{') return false;
            open = j;
            return true;
        };

        ForEachWord(code, [&](const std::string& word, size_t begin, size_t end) {
            const size_t next = SkipBlanks(code, end);
            const char after = next < code.size() ? code[next] : '\0';
            // 1. Loader calls.
            if (after == '(') {
                std::set<size_t> positions;
                for (const Loader& loader : kLoaders)
                    if (word == loader.name) positions.insert(loader.idArgument);
                if (const auto l = loaders_.find(word); l != loaders_.end())
                    positions.insert(l->second.begin(), l->second.end());
                std::string inside;
                size_t close = 0;
                if (!positions.empty() && Enclosed(code, next, inside, close)) {
                    const std::vector<std::string> args = SplitTopLevel(inside);
                    for (const size_t position : positions) {
                        int id = 0;
                        if (position < args.size() && resolve(args[position], id)) add(id, begin);
                    }
                }
            }
            // 2. Constants named as text numbers.
            int value = 0;
            if (IsTextConstantName(word) && ConstantAfter(code, end, value) && value >= 1000 &&
                value <= 65535)
                add(value, begin);
            // 3. Tables of text-number structs: declared with the table, or by name.
            size_t open = 0;
            if (word == "struct") {
                size_t j = next;
                if (j < code.size() && code[j] != '{') j = SkipBlanks(code, j + WordAt(code, j).size());
                std::string body;
                size_t close = 0;
                size_t index = 0;
                if (j < code.size() && code[j] == '{' && Enclosed(code, j, body, close) &&
                    TextMember(body, index) && tableInitialiser(close + 1, open))
                    scanRows(open, index);
            } else if (const auto s = textStructs_.find(word); s != textStructs_.end()) {
                if (tableInitialiser(end, open)) scanRows(open, s->second);
            }
            // 4. Functions that answer a text number.
            if (after == '(' &&
                (EndsWith(word, "TextId") || EndsWith(word, "MessageId") || EndsWith(word, "StringId"))) {
                std::string parameters, body;
                size_t close = 0, bodyClose = 0;
                if (!Enclosed(code, next, parameters, close)) return;
                size_t j = SkipBlanks(code, close + 1);
                if (code.compare(j, 5, "const") == 0) j = SkipBlanks(code, j + 5);
                if (j >= code.size() || code[j] != '{' || !Enclosed(code, j, body, bodyClose)) return;
                ForEachWord(body, [&](const std::string& w, size_t, size_t e) {
                    if (w != "return") return;
                    const size_t v = SkipBlanks(body, e);
                    const std::string result = v < body.size() ? WordAt(body, v) : std::string();
                    int id = 0;
                    if (!result.empty() && SkipBlanks(body, v + result.size()) < body.size() &&
                        body[SkipBlanks(body, v + result.size())] == ';' && resolve(result, id))
                        add(id, j + 1 + v);
                });
            }
        });
    }

private:
    std::map<std::string, std::set<int>> constants_;
    std::map<std::string, size_t> textStructs_;
    // Functions declared with a text-number parameter, and its places.
    std::map<std::string, std::set<size_t>> loaders_;
};

std::vector<TextUse> ScanText(const std::string& code) {
    SourceScanner scanner;
    const std::string stripped = StripCommentsAndLiterals(code);
    scanner.AddDeclarations(stripped);
    std::vector<TextUse> uses;
    scanner.Scan("x.cpp", stripped, uses);
    return uses;
}

std::set<int> Ids(const std::vector<TextUse>& uses) {
    std::set<int> ids;
    for (const TextUse& u : uses)
        ids.insert(u.id);
    return ids;
}

TEST(TextIdCoverageScanTest, FindsTheFormsTextNumbersTakeInTheSources) {
    const struct {
        const char* code;
        std::set<int> ids;
    } cases[] = {
        {"x = LoadLangString(3108);", {3108}},
        {"CStringA a = LoadLangStringA( 3201 ) + LoadLangStringAIn(3426, 9);", {3201, 3426}},
        {"LoadStringResource(GetProgramModule(), 3421, 0);", {3421}},
        {"LoadStringResource(module, id, 0); LoadLangString(base + number); LoadLangString(m.textId);", {}},
        {"int id = 0; if (a) id = 3575; else id = 3576; LoadLangString(id);", {}},
        {"enum { kLast = 8 }; if (const int textId = Find(kind)) Use(textId);\n"
         "if (c <= X::kLast) LoadLangString(c + X::kLast);",
         {}},
        {"constexpr int kYesText = 3450;\nv = LoadTextInLanguage(kYesText, language);", {3450}},
        {"const int kSaveQuestionTextId{3108}; enum { kLockMessageId = 5025, kWrapText = 1 };", {3108, 5025}},
        {"constexpr int kTextKey = 5; constexpr int kMonthNameBase = 1021;", {}},
        {"// LoadLangString(1111)\n/* LoadLangString(2222) */ s = \"LoadLangString(3333)\"; c = '(';"
         " LoadLangString(3085);",
         {3085}},
        {"static const struct { int code; int textId; } messages[] = {{4, 3085}, {5, 3086}};", {3085, 3086}},
        {"struct Message { int code, stringId; };\nconst Message kMessages[] = {{1, 3057}, {2, kNone}};",
         {3057}},
        {"int GetRoundingTypeTextId(int t) {\n switch (t) { case 0: return 3627; default: return 0; }\n}",
         {3627}},
        {"NameParts parts = NameParts(3203, language); NameParts(int stringId, int language);", {3203}},
        {"void ReportAt(const DataUnitRef& unit, int stringId, int row, int column);\n"
         "m.ReportAt(unit, 3029, 4100, 7); m.ReportAt(unit, stringId, 1, 2);",
         {3029}},
        {"static constexpr int kLoopMessage = 3021; constexpr int kTextGuiFont = 3445;", {3021, 3445}},
        {"int ValidationMessageId(int code) {\n switch (code) { case 1: return 3027; default: return 3010; "
         "}\n}",
         {3027, 3010}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ids(ScanText(c.code)), c.ids) << c.code;

    // Line numbers point at the use.
    const std::vector<TextUse> uses = ScanText("a;\n\nb = LoadLangString(3092);\n");
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].where, "x.cpp:3");
}

bool SkippedFolder(const fs::path& path) {
    const std::string name = path.filename().string();
    return name == "tests" || name.rfind("build", 0) == 0 || (!name.empty() && name[0] == '.');
}

TEST(TextIdCoverageTest, EveryTextNumberTheSourcesLoadIsInTheEnglishModule) {
    const LangModuleFile* english = GetProgramModule();
    ASSERT_NE(english, nullptr) << "the compiled-in English module did not parse";

    const fs::path root(ORV_SOURCE_DIR);
    std::vector<std::pair<std::string, std::string>> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory()) {
            if (SkippedFolder(it->path())) it.disable_recursion_pending();
            continue;
        }
        const std::string extension = it->path().extension().string();
        if (extension != ".cpp" && extension != ".h") continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        files.emplace_back(fs::relative(it->path(), root).string(), StripCommentsAndLiterals(text.str()));
    }
    SourceScanner scanner;
    for (const auto& [name, code] : files)
        scanner.AddDeclarations(code);
    std::vector<TextUse> uses;
    for (const auto& [name, code] : files)
        scanner.Scan(name, code, uses);
    // The core loads texts itself, so a scan that finds nothing has gone wrong.
    ASSERT_FALSE(uses.empty()) << "no text numbers found below " << root;

    for (const ComputedRange& range : kComputedIds)
        for (int id = range.first; id <= range.last; ++id)
            uses.push_back({id, range.what});

    std::string missing;
    for (const TextUse& use : uses)
        if (!english->FindString(use.id)) missing += "  " + std::to_string(use.id) + " (" + use.where + ")\n";
    EXPECT_TRUE(missing.empty()) << "text numbers the program loads but the English module lacks:\n"
                                 << missing;
}

} // namespace
