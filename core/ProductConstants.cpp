/*
 * Answers the program's fixed identity values and builds web queries from them. The version text
 * comes from one built-in constant, the product name and document extension from the language
 * strings. WebCommandQuery joins product code, command, version and two language abbreviations,
 * each through AppendQueryValue.
 */
#include "core/ProductConstants.h"

#include "core/LangModuleFile.h"
#include "core/LangString.h"
#include "core/LanguageIds.h"
#include "core/LanguageModules.h"
#include "core/Utf8.h"
#include "platform/FileSystem.h"

#include <climits>
#include <cstdint>
#include <string>

namespace {

constexpr char16_t kProgramVersion[] = u"5.0.12";
constexpr char16_t kProductCode[] = u"Orvane50";

} // namespace

// Works on the UTF-8 bytes: letters, digits and - . _ ~ pass as they are, and every other byte
// becomes % and two upper-case hex digits, high nibble first; a blank gives "%20", "é" gives
// "%C3%A9".
void AppendQueryValue(std::u16string& query, const CStringW& value) {
    static const char hex[] = "0123456789ABCDEF";
    for (const char byte : TextToUtf8(value)) {
        const unsigned char b = static_cast<unsigned char>(byte);
        const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                                b == '-' || b == '.' || b == '_' || b == '~';
        if (unreserved) {
            query.push_back(char16_t(b));
        } else {
            query.push_back(u'%');
            query.push_back(char16_t(hex[b >> 4]));
            query.push_back(char16_t(hex[b & 15]));
        }
    }
}

namespace {

// True only for a regular file with the same device and inode as the running program's executable,
// so another path naming that file also counts; false when either cannot be read.
bool IsRunningProgram(const std::string& path) {
    FileSystem::FileInfo file, program;
    return FileSystem::GetFileInfo(path, file) && FileSystem::GetFileInfo("/proc/self/exe", program) &&
           file.isRegular && file.device == program.device && file.inode == program.inode;
}

int CurrentModuleLanguageId() {
    const LanguageModules* manager = GetLanguageModules();
    // 0 when no language-module manager exists.
    return manager ? manager->GetCurrentLanguage() : 0;
}

} // namespace

CStringW GetProductConstant(int kind) {
    switch (kind) {
    case 0:
        return CStringW(u"langdll\\");
    case 1:
        return CStringW(u"orv5000");
    case 2:
        // Placeholder addresses under a reserved domain until the real site is known.
        return CStringW(u"https://www.orvane.example/redirect");
    case 3:
        // The portal host is the setting PortalHost; none is built in.
        return CStringW();
    case 4:
        return CStringW(u"/portal/");
    case 5:
        return CStringW(u"Orvane\\Orvane\\5.0");
    case 6:
        return CStringW(u"\\Orvane\\Orvane\\5.0\\");
    default:
        return CStringW();
    }
}

CStringW GetProductCode() {
    return CStringW(kProductCode);
}

CStringW GetProgramId() {
    return CStringW(kProductCode);
}

CStringW GetProductName() {
    CStringW name = LoadLangString(3201);
    // Falls back when the language string is missing or empty.
    if (!name.HasText()) name = GetProductCode();
    return name;
}

CStringW GetDocumentExtension() {
    return LoadLangString(3426);
}

VersionNumber GetProgramVersion() {
    return VersionNumber(CStringW(kProgramVersion));
}

CStringW GetProgramVersionText() {
    return GetProgramVersion().ToText();
}

bool IsBuildFlagSet() {
    return false;
}

void NewerVersionText(CStringW& out, const CStringW& text) {
    const VersionNumber program = GetProgramVersion();
    // A version equal to or older than the program's keeps text exactly as written.
    if (program > VersionNumber(text))
        out = program.ToText();
    else
        out = text;
}

void NewerVersionTextChecked(CStringW& out, const CStringW& text) {
    if (text.ToLong() >= 4901)
        out = GetProgramVersionText();
    else
        NewerVersionText(out, text);
}

CStringW GetFileVersionText(const CStringW& path) {
    const std::string file = TextToUtf8(path);
    VersionNumber version;
    // An empty path gives the empty text before any file is looked at.
    if (file.empty()) return CStringW();
    if (IsRunningProgram(file))
        version = GetProgramVersion();
    else if (!LangModuleFile::ReadFileVersion(file, version))
        return CStringW();
    CStringW text, part;
    // A major of 0 leaves the text to start at the dot: 0, 3, 7 gives ".3.7", while 2, 1, 5 gives
    // "2.1.5".
    if (version.major != 0) text.SetInt(version.major, true);
    part.SetInt(version.minor, true);
    text += u'.';
    text += part;
    part.SetInt(version.release, true);
    text += u'.';
    text += part;
    return text;
}

CStringW WebCommandQuery(const CStringW& command) {
    // The query starts "?&", so every parameter, the first included, follows an ampersand; a
    // command "a b" is written "&cmd=a%20b".
    std::u16string query = u"?&appname=";
    AppendQueryValue(query, GetProductCode());
    query += u"&cmd=";
    AppendQueryValue(query, command);
    query += u"&vcur=";
    AppendQueryValue(query, GetProgramVersionText());
    query += u"&dlang=";
    AppendQueryValue(query, GetLanguageAbbreviation(CurrentModuleLanguageId()));
    query += u"&tlang=";
    AppendQueryValue(query, GetLanguageAbbreviation(GetUserLocaleId()));
    CStringW out;
    out.SetText(query.data(), unsigned(query.size()));
    return out;
}
