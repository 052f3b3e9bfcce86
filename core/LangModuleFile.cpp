/*
 * Reads a text language module into strings, menus, accelerators and dialog texts keyed by number.
 * Parse decodes the bytes strictly, splits them into lines and passes each to ParseLine, which
 * dispatches on the section set by the last header line in brackets. Every error goes through
 * Fail, which drops all that was read and keeps only the message, so an object holds a whole
 * module or nothing. The module must reach [end] and hold the required information texts.
 * ReadFileVersion runs the same header parsing on a scratch object.
 */
#include "core/LangModuleFile.h"

#include "platform/FileSystem.h"

#include <unicode/ustring.h>

#include <cstdio>
#include <memory>

namespace {

using View = std::u16string_view;

// The largest value ReadNumber accepts; five digits reach 99999, so this bound is checked
// separately.
constexpr int kMaxNumber = 65535;

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

View TrimLeft(View s) {
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return s.substr(i);
}

View TrimRight(View s) {
    size_t n = s.size();
    while (n > 0 && IsBlank(s[n - 1]))
        --n;
    return s.substr(0, n);
}

View Trim(View s) {
    return TrimRight(TrimLeft(s));
}

bool IsComment(View line) {
    const View t = TrimLeft(line);
    // Empty and blank-only lines count as comments too.
    return t.empty() || t[0] == u'#';
}

char16_t AsciiLower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

bool EqualsIgnoringCase(View a, View b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// Error messages quote at most 40 units, with anything outside printable ASCII shown as '?'.
std::string ToAscii(View s) {
    std::string out;
    for (const char16_t c : s.substr(0, 40))
        out.push_back(c >= 0x20 && c < 0x7F ? char(c) : '?');
    return out;
}

// Strict: any ill-formed sequence (overlong forms, surrogates, cut-off
// sequences) fails, so a damaged file is never half read.
bool DecodeUtf8(std::string_view bytes, std::u16string& out) {
    out.clear();
    // A three-byte prefix is dropped before decoding, so it never becomes part of the first line.
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.remove_prefix(3);
    // Empty input gives empty text without calling ICU.
    if (bytes.empty()) return true;
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // The first call only measures: with no buffer U_BUFFER_OVERFLOW_ERROR is the expected status,
    // while any other failure means ill-formed input.
    u_strFromUTF8(nullptr, 0, &length, bytes.data(), int32_t(bytes.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return false;
    out.resize(size_t(length));
    status = U_ZERO_ERROR;
    // The second call fills a buffer of exactly the measured length.
    u_strFromUTF8(out.data(), length, &length, bytes.data(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status)) {
        out.clear();
        return false;
    }
    return true;
}

// A decimal number of one to five digits, at most 65535, at the start of s.
bool ReadNumber(View& s, int& out) {
    size_t i = 0;
    int value = 0;
    // At most five digits are read; a sixth digit makes the check below fail, so 123456 is refused
    // instead of being read as 12345.
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9' && i < 5) {
        value = value * 10 + (s[i] - u'0');
        ++i;
    }
    // For example, 70000 fails on the bound, 0042 reads as 42, and "12a" reads 12 and leaves "a"
    // in s.
    if (i == 0 || value > kMaxNumber || (i < s.size() && s[i] >= u'0' && s[i] <= u'9')) return false;
    out = value;
    s.remove_prefix(i);
    return true;
}

// "NUMBER" or "NUMBER TEXT": the text starts after exactly one blank or TAB.
bool SplitNumberAndText(View line, int& number, View& text) {
    View rest = TrimLeft(line);
    if (!ReadNumber(rest, number)) return false;
    // A number alone gives empty text.
    if (rest.empty()) {
        text = View();
        return true;
    }
    // Only one separator unit is used up: "12  x" gives the text " x", keeping the second blank.
    if (!IsBlank(rest[0])) return false;
    text = rest.substr(1);
    return true;
}

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

bool Unescape(View s, std::u16string& out, std::string& reason) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != u'\\') {
            out.push_back(s[i]);
            continue;
        }
        // A backslash must be followed by an escape letter.
        if (++i == s.size()) {
            reason = "backslash at the end of the line";
            return false;
        }
        switch (s[i]) {
        case u'n':
            out.push_back(u'\n');
            break;
        case u'r':
            out.push_back(u'\r');
            break;
        case u't':
            out.push_back(u'\t');
            break;
        case u'b':
            out.push_back(u'\b');
            break;
        case u's':
            out.push_back(u' ');
            break;
        case u'\\':
            out.push_back(u'\\');
            break;
        case u'u': {
            int value = 0;
            for (size_t k = 1; k <= 4; ++k) {
                const int h = i + k < s.size() ? HexValue(s[i + k]) : -1;
                if (h < 0) {
                    reason = "\\u needs four hex digits";
                    return false;
                }
                value = value * 16 + h;
            }
            out.push_back(char16_t(value));
            i += 4;
            break;
        }
        default:
            reason = "unknown escape \\" + ToAscii(s.substr(i, 1));
            return false;
        }
    }
    return true;
}

// Splits "word rest": the word up to the first blank, the rest after that one blank.
View FirstWord(View line, View& rest) {
    const View t = TrimLeft(line);
    size_t i = 0;
    while (i < t.size() && !IsBlank(t[i]))
        ++i;
    // rest starts after the single blank, and a word with no blank after it leaves rest empty.
    rest = i < t.size() ? t.substr(i + 1) : View();
    return t.substr(0, i);
}

struct KeyName {
    const char16_t* canonical;
    const char16_t* alias;
};

// The canonical name is what ReadKeyName stores; an alias maps to its canonical name, and both
// match without regard to ASCII case.
constexpr KeyName kKeyNames[] = {
    {u"Enter", u"Return"},   {u"Tab", nullptr},    {u"Esc", u"Escape"},      {u"Space", nullptr},
    {u"Backspace", nullptr}, {u"Ins", u"Insert"},  {u"Del", u"Delete"},      {u"Home", nullptr},
    {u"End", nullptr},       {u"PgUp", u"PageUp"}, {u"PgDown", u"PageDown"}, {u"Left", nullptr},
    {u"Right", nullptr},     {u"Up", nullptr},     {u"Down", nullptr},
    // The numeric keypad's plus and minus, and the context-menu key.
    {u"NumAdd", nullptr},    {u"NumSub", nullptr}, {u"Menu", u"Apps"},
};

bool ReadKeyName(View token, std::u16string& key) {
    if (token.empty()) return false;
    // A single unit is a letter, stored in upper case ("a" gives "A"), or a digit or listed
    // punctuation, stored as it is.
    if (token.size() == 1) {
        const char16_t c = token[0];
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            key.assign(1, char16_t(c >= u'a' ? c - 32 : c));
            return true;
        }
        if ((c >= u'0' && c <= u'9') || View(u",.-=;/'[]\\`").find(c) != View::npos) {
            key.assign(1, c);
            return true;
        }
        return false;
    }
    // Function keys F1 to F24 in two or three units: F0, F01 and F25 are refused, and "f7" is
    // stored as "F7".
    if ((token[0] == u'F' || token[0] == u'f') && token.size() <= 3) {
        View digits = token.substr(1);
        int n = 0;
        if (ReadNumber(digits, n) && digits.empty() && n >= 1 && n <= 24 && token[1] != u'0') {
            key.assign(token);
            key[0] = u'F';
            return true;
        }
    }
    for (const auto& name : kKeyNames) {
        if (EqualsIgnoringCase(token, name.canonical) ||
            (name.alias && EqualsIgnoringCase(token, name.alias))) {
            key = name.canonical;
            return true;
        }
    }
    return false;
}

bool ReadKey(View spec, unsigned& modifiers, std::u16string& key) {
    modifiers = 0;
    for (;;) {
        // Each part before a '+' must be Ctrl, Shift or Alt, each at most once and in any order;
        // the part after the last '+' is the key. "Ctrl+Shift+S" gives both bits and "S", while
        // "Ctrl+Ctrl+S" and "Ctrl++" are refused.
        const size_t plus = spec.find(u'+');
        if (plus == View::npos) return ReadKeyName(spec, key);
        const View token = spec.substr(0, plus);
        unsigned bit = 0;
        if (EqualsIgnoringCase(token, u"Ctrl"))
            bit = LangModuleFile::kCtrl;
        else if (EqualsIgnoringCase(token, u"Shift"))
            bit = LangModuleFile::kShift;
        else if (EqualsIgnoringCase(token, u"Alt"))
            bit = LangModuleFile::kAlt;
        if (bit == 0 || (modifiers & bit)) return false;
        modifiers |= bit;
        spec.remove_prefix(plus + 1);
    }
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    bytes.clear();
    struct Closer {
        void operator()(FILE* f) const { std::fclose(f); }
    };
    // The Closer deleter closes the stream on every return path.
    std::unique_ptr<FILE, Closer> stream(FileSystem::OpenStream(path, "rb"));
    if (!stream) {
        error = "cannot open the file";
        return false;
    }
    char buffer[65536];
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, stream.get());
        // fread returning 0 ends the loop at end of file and on error alike; ferror below tells
        // the two apart.
        if (n == 0) break;
        // The bound is checked before appending, so bytes never holds more than kMaxFileBytes.
        if (bytes.size() + n > LangModuleFile::kMaxFileBytes) {
            error = "the file is larger than 8 MiB";
            return false;
        }
        bytes.append(buffer, n);
    }
    if (std::ferror(stream.get())) {
        error = "cannot read the file";
        return false;
    }
    return true;
}

// Calls visit for every line (without its LF or CR LF) until it answers false.
template <typename Visit> bool ForEachLine(View text, size_t& lineNumber, Visit visit) {
    lineNumber = 0;
    while (!text.empty()) {
        const size_t lf = text.find(u'\n');
        // With npos as length the rest of the text is the last line, so a final line without LF is
        // still visited, and a trailing LF adds no empty line.
        View line = text.substr(0, lf);
        text.remove_prefix(lf == View::npos ? text.size() : lf + 1);
        // Only a CR right before the LF is removed; a CR elsewhere stays and ParseLine refuses it
        // as a control character.
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        // Counting starts at 1 and stops on the failing line when visit answers false.
        ++lineNumber;
        if (!visit(line)) return false;
    }
    return true;
}

} // namespace

// Brings the object back to its state before any parse; Parse and LoadFile start here.
void LangModuleFile::Reset() {
    version_ = VersionNumber();
    strings_.clear();
    menus_.clear();
    accelerators_.clear();
    dialogs_.clear();
    error_.clear();
    section_ = Section::Header;
    sectionId_ = 0;
    formatSeen_ = false;
    lineNumber_ = 0;
    menuStack_.clear();
}

bool LangModuleFile::Fail(const std::string& reason) {
    // The message is built before Reset clears lineNumber_; once all lines are read lineNumber_ is
    // 0 and the prefix is left out.
    const std::string message = lineNumber_ ? "line " + std::to_string(lineNumber_) + ": " + reason : reason;
    Reset();
    error_ = message;
    return false;
}

bool LangModuleFile::Parse(std::string_view bytes) {
    Reset();
    // Checked on the bytes themselves, for callers that pass bytes ReadWholeFile did not read.
    if (bytes.size() > kMaxFileBytes) return Fail("the module is larger than 8 MiB");
    std::u16string text;
    if (!DecodeUtf8(bytes, text)) return Fail("the module is not valid UTF-8");
    const bool complete = ForEachLine(text, lineNumber_, [this](View line) { return ParseLine(line); });
    // A failing ParseLine has already gone through Fail and set error_.
    if (!complete) return false;
    // Errors from here on concern the module as a whole, not a line.
    lineNumber_ = 0;
    // A module cut short anywhere before [end] is refused instead of being loaded in part.
    if (section_ != Section::End) return Fail("the module ends before [end]: it is truncated");
    return CheckModuleInformation();
}

bool LangModuleFile::LoadFile(const std::string& path) {
    Reset();
    std::string bytes, reason;
    if (!ReadWholeFile(path, bytes, reason)) return Fail(reason);
    return Parse(bytes);
}

// Only the header is read, into a scratch object, so this object is left unchanged; any failure
// gives false and an unset version.
bool LangModuleFile::ReadFileVersion(const std::string& path, VersionNumber& out) {
    out = VersionNumber();
    std::string bytes, reason;
    std::u16string text;
    if (!ReadWholeFile(path, bytes, reason) || !DecodeUtf8(bytes, text)) return false;
    LangModuleFile header;
    ForEachLine(text, header.lineNumber_, [&header](View line) {
        // Stops once the version is set, or once a section header has moved the scratch object out
        // of the header; a failed line also stops it.
        return !header.version_.IsSet() && header.section_ == Section::Header && header.ParseLine(line);
    });
    out = header.version_;
    return out.IsSet();
}

bool LangModuleFile::ParseLine(View line) {
    // The length and control-character checks come before the comment test, so they apply to
    // comment lines too.
    if (line.size() > kMaxLineUnits) return Fail("the line is longer than 65536 characters");
    for (const char16_t c : line)
        if (c < 0x20 && c != u'\t') return Fail("control character inside the line");
    if (IsComment(line)) return true;
    // After [end] even a section header is refused; only comments and blank lines may follow it.
    if (section_ == Section::End) return Fail("text after [end]");
    // IsComment has excluded blank lines, so the trimmed line has a first unit.
    if (TrimLeft(line)[0] == u'[') return ParseSectionHeader(line);
    switch (section_) {
    case Section::Header:
        return ParseHeaderLine(line);
    case Section::Strings:
        return ParseStringLine(line);
    case Section::Menu:
        return ParseMenuLine(line);
    case Section::Accelerators:
        return ParseAcceleratorLine(line);
    case Section::Dialog:
        return ParseDialogLine(line);
    case Section::End:
        break;
    }
    return Fail("text after [end]");
}

bool LangModuleFile::ParseHeaderLine(View line) {
    const View t = Trim(line);
    // The first line that is not a comment must be the exact format line; blanks around it are
    // allowed.
    if (!formatSeen_) {
        if (t != u"orvlang 1") return Fail("the module does not start with \"orvlang 1\"");
        formatSeen_ = true;
        return true;
    }
    // The header holds only the format line and then the version line; any third line is an error.
    if (version_.IsSet()) return Fail("a section is expected after the version");
    View value;
    if (FirstWord(t, value) != u"version") return Fail("\"version\" is expected after the format line");
    CStringW versionText;
    versionText.SetText(value.data(), unsigned(value.size()));
    version_ = VersionNumber(versionText);
    if (!version_.IsSet()) return Fail("the version stamp is not a program version");
    return true;
}

bool LangModuleFile::ParseSectionHeader(View line) {
    const View t = Trim(line);
    // t is never empty here, since it starts with '['.
    if (t.back() != u']') return Fail("a section header ends with ']'");
    // The previous section is closed first, so an unclosed popup in the last menu is reported
    // before any problem with the new header.
    if (!CloseSection()) return false;
    if (!formatSeen_) return Fail("the module does not start with \"orvlang 1\"");
    if (!version_.IsSet()) return Fail("the version stamp is missing");
    View rest;
    // The name and its argument are inside the brackets, split at one blank: "[menu 5]" gives
    // "menu" and "5".
    const View name = FirstWord(t.substr(1, t.size() - 2), rest);
    if (name == u"strings" && rest.empty()) {
        section_ = Section::Strings;
        return true;
    }
    if (name == u"end" && rest.empty()) {
        section_ = Section::End;
        return true;
    }
    int id = 0;
    // A numbered section takes an id of 1 or more with nothing after it: "[menu 0]" and "[menu 5
    // x]" are refused.
    if (!ReadNumber(rest, id) || !rest.empty() || id < 1) return Fail("unknown section " + ToAscii(t));
    sectionId_ = id;
    if (name == u"menu") {
        // A menu id that was given before fails, even in a separate section.
        if (!menus_.emplace(id, Menu()).second) return Fail("menu " + std::to_string(id) + " given twice");
        section_ = Section::Menu;
        // The stack holds the item list being filled at each popup depth, with the section's
        // top-level menu at the bottom.
        menuStack_.assign(1, &menus_[id]);
        return true;
    }
    if (name == u"accelerators") {
        if (!accelerators_.emplace(id, std::vector<Accelerator>()).second)
            return Fail("accelerators " + std::to_string(id) + " given twice");
        section_ = Section::Accelerators;
        return true;
    }
    if (name == u"dialog") {
        if (!dialogs_.emplace(id, DialogTexts()).second)
            return Fail("dialog " + std::to_string(id) + " given twice");
        section_ = Section::Dialog;
        return true;
    }
    return Fail("unknown section " + ToAscii(t));
}

bool LangModuleFile::CloseSection() {
    // Only a menu section can leave popups open; the stack is cleared after any section.
    if (section_ == Section::Menu && menuStack_.size() > 1)
        return Fail("popup without end in menu " + std::to_string(sectionId_));
    menuStack_.clear();
    return true;
}

bool LangModuleFile::ParseStringLine(View line) {
    int id = 0;
    View raw;
    if (!SplitNumberAndText(line, id, raw)) return Fail("a string entry is a number, a blank and the text");
    std::u16string text;
    std::string reason;
    if (!Unescape(raw, text, reason)) return Fail(reason);
    // strings_ covers every [strings] section, so an id repeated in a later section also fails.
    if (!strings_.emplace(id, std::move(text)).second)
        return Fail("string " + std::to_string(id) + " given twice");
    return true;
}

bool LangModuleFile::ParseMenuLine(View line) {
    View rest;
    const View keyword = FirstWord(line, rest);
    // Items always go to the innermost open popup.
    Menu& current = *menuStack_.back();
    std::string reason;
    if (keyword == u"separator" || keyword == u"end") {
        if (!Trim(rest).empty()) return Fail(ToAscii(keyword) + " takes nothing after it");
        if (keyword == u"end") {
            if (menuStack_.size() < 2) return Fail("end without popup");
            menuStack_.pop_back();
            return true;
        }
        MenuItem separator;
        separator.kind = MenuItem::Kind::Separator;
        current.push_back(std::move(separator));
        return true;
    }
    MenuItem item;
    if (keyword == u"popup") {
        // menuStack_ also holds the top level, so its size before this popup is the popup's
        // nesting depth.
        if (menuStack_.size() > size_t(kMaxMenuDepth)) return Fail("popups nest deeper than 8");
        item.kind = MenuItem::Kind::Popup;
        if (!Unescape(rest, item.text, reason)) return Fail(reason);
        current.push_back(std::move(item));
        // This pointer into current's last element stays valid while it is on the stack: only the
        // top entry receives items, and current stays below it until end pops this entry.
        menuStack_.push_back(&current.back().items);
        return true;
    }
    if (keyword == u"item") {
        View raw;
        // Command numbers start at 1.
        if (!SplitNumberAndText(rest, item.command, raw) || item.command < 1)
            return Fail("a menu item is \"item\", a command number and the text");
        if (!Unescape(raw, item.text, reason)) return Fail(reason);
        current.push_back(std::move(item));
        return true;
    }
    return Fail("unknown menu element " + ToAscii(keyword));
}

bool LangModuleFile::ParseAcceleratorLine(View line) {
    Accelerator accelerator;
    View spec;
    if (!SplitNumberAndText(line, accelerator.command, spec) || accelerator.command < 1)
        return Fail("an accelerator is a command number, a blank and the key");
    // Blanks around the key spec are ignored, while string texts keep theirs.
    spec = Trim(spec);
    if (!ReadKey(spec, accelerator.modifiers, accelerator.key)) return Fail("unknown key " + ToAscii(spec));
    // The entry exists because the section header created it; repeated keys or commands are not
    // checked.
    accelerators_[sectionId_].push_back(std::move(accelerator));
    return true;
}

bool LangModuleFile::ParseDialogLine(View line) {
    int control = 0;
    View raw;
    if (!SplitNumberAndText(line, control, raw))
        return Fail("a dialog text is a control number, a blank and the text");
    std::u16string text;
    std::string reason;
    if (!Unescape(raw, text, reason)) return Fail(reason);
    // Control numbers need to be unique only within one dialog.
    if (!dialogs_[sectionId_].emplace(control, std::move(text)).second)
        return Fail("control " + std::to_string(control) + " given twice");
    return true;
}

bool LangModuleFile::CheckModuleInformation() {
    // Texts 1262 to 1266 must all be present, but only 1263 and 1264 have their form checked.
    for (int id = 1262; id <= 1266; ++id)
        if (!FindString(id)) return Fail("the module information text " + std::to_string(id) + " is missing");
    const std::u16string& abbreviation = *FindString(1263);
    // Text 1263 must be 1 to 8 ASCII letters.
    if (abbreviation.empty() || abbreviation.size() > 8)
        return Fail("text 1263 is not a language abbreviation");
    for (const char16_t c : abbreviation)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return Fail("text 1263 is not a language abbreviation");
    View idText(*FindString(1264));
    int languageId = 0;
    // Text 1264 must be plain decimal digits with no sign or trailing text, from 1 up to the
    // ReadNumber bound.
    if (!ReadNumber(idText, languageId) || !idText.empty() || languageId < 1)
        return Fail("text 1264 is not a language identifier");
    return true;
}

const std::u16string* LangModuleFile::FindString(int id) const {
    const auto it = strings_.find(id);
    // Null when the id is absent; the pointer stays valid until the next Reset.
    return it == strings_.end() ? nullptr : &it->second;
}

const LangModuleFile::Menu* LangModuleFile::FindMenu(int id) const {
    const auto it = menus_.find(id);
    return it == menus_.end() ? nullptr : &it->second;
}

std::vector<int> LangModuleFile::MenuIds() const {
    std::vector<int> ids;
    ids.reserve(menus_.size());
    for (const auto& entry : menus_)
        ids.push_back(entry.first);
    return ids;
}

const std::vector<LangModuleFile::Accelerator>* LangModuleFile::FindAccelerators(int id) const {
    const auto it = accelerators_.find(id);
    return it == accelerators_.end() ? nullptr : &it->second;
}

const LangModuleFile::DialogTexts* LangModuleFile::FindDialog(int id) const {
    const auto it = dialogs_.find(id);
    return it == dialogs_.end() ? nullptr : &it->second;
}
