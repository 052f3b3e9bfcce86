/*
 * Provides system services with Windows-style names on top of the platform layer: known folders,
 * locale texts, a file-backed settings store with registry-like calls, launching files or
 * programs, and the list of font families. Text moves between CStringW and std::u16string through
 * Units and FromUnits, and reaches the platform as UTF-8. Locale items come from the program's
 * locale cache when one exists, otherwise from the current locale source or an ICU locale chosen
 * by id. Font listing fills a bag with "name;pitch;charset" entries under keys from 1 and mirrors
 * it into a global bag, which exists only between CreateFontBag and DestroyFontBag.
 */
#include "core/SystemHelpers.h"

#include "core/ContCampo.h"
#include "core/LocaleInfo.h"
#include "core/ProductConstants.h"
#include "core/Utf8.h"
#include "platform/DesktopFeedback.h"
#include "platform/FileSettingsStore.h"
#include "platform/Folders.h"
#include "platform/FontSource.h"
#include "platform/LocaleSource.h"
#include "platform/Shell.h"
#include "platform/SystemLocale.h"

#include <sys/utsname.h>
#include <vector>

namespace {

// A settings text is read into 1023 units and a terminator; a longer one reads as missing.
constexpr size_t kMaxSettingsTextUnits = 1023;
// Longest face name passed to the font source; longer names are cut to it.
constexpr size_t kMaxFaceUnits = 31;

// Created by CreateFontBag and reset by DestroyFontBag; while it exists, each listing replaces its
// contents.
std::unique_ptr<ContCampo> g_fontBag;

// A text with no buffer gives an empty string.
std::u16string Units(const CStringWBase& text) {
    return text.GetData() ? std::u16string(text.GetData(), text.GetLength()) : std::u16string();
}

CStringW FromUnits(const std::u16string& units) {
    CStringW text;
    text.SetText(units.data(), unsigned(units.size()));
    return text;
}

// Widens each byte to one unit, which is correct only for ASCII such as the digits and codes
// produced below.
std::u16string AsciiUnits(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// The locale values of the user (the cache, which holds what the program uses)
// or of an ICU locale id.
bool ReadItem(const std::string& icuLocale, bool user, int item, std::u16string& out) {
    LocaleValues values;
    if (user) {
        if (const LocaleInfo* cache = GetLocaleInfoCache()) {
            values.listSeparator = Units(cache->ListSeparator());
            values.decimalSeparator = Units(cache->DecimalSeparator());
            values.thousandsSeparator = Units(cache->ThousandsSeparator());
            values.shortDatePattern = Units(cache->ShortDatePattern());
            values.currencyDigits = cache->CurrencyDigits();
        } else {
            values = CurrentLocaleSource().Read();
        }
    } else if (item != kLocaleIsoLanguage && item != kLocaleIsoCountry) {
        values = SystemLocale(icuLocale, icuLocale, icuLocale).Read();
    }
    std::string ascii;
    switch (item) {
    case kLocaleListSeparator:
        out = values.listSeparator;
        return true;
    case kLocaleDecimalSeparator:
        out = values.decimalSeparator;
        return true;
    case kLocaleThousandsSeparator:
        out = values.thousandsSeparator;
        return true;
    case kLocaleShortDate:
        out = values.shortDatePattern;
        return true;
    // Numeric items become decimal text: currency digits 2 give "2".
    case kLocaleCurrencyDigits:
        ascii = std::to_string(values.currencyDigits);
        break;
    case kLocaleIsoLanguage:
        ascii = SystemLocale::LanguageCode(icuLocale);
        break;
    case kLocaleIsoCountry:
        ascii = SystemLocale::CountryCode(icuLocale);
        break;
    case kLocaleDefaultAnsiCodePage:
        ascii = std::to_string(GetDefaultAnsiCodePage());
        break;
    default:
        return false;
    }
    out = AsciiUnits(ascii);
    // The separator and date items return true even when empty; GetLocaleText still rejects an
    // empty text.
    return !out.empty();
}

// Splits a command line as the programs it was written for expect: blanks
// separate, double quotes group, "" inside quotes is one quote, 2n backslashes
// before a quote are n backslashes, 2n+1 give n backslashes and a quote.
std::vector<std::string> SplitParameters(const std::u16string& line) {
    std::vector<std::string> args;
    size_t i = 0;
    const size_t n = line.size();
    auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    while (i < n) {
        while (i < n && blank(line[i]))
            ++i;
        if (i >= n) break;
        std::u16string arg;
        bool quoted = false;
        while (i < n && (quoted || !blank(line[i]))) {
            const char16_t c = line[i];
            if (c == u'\\') {
                size_t count = 0;
                while (i < n && line[i] == u'\\') {
                    ++count;
                    ++i;
                }
                // With an even count the quote is left in place and then opens or closes a group.
                // An odd count spends the quote as a literal, so a backslash, backslash,
                // backslash, quote sequence gives one backslash and a quote.
                if (i < n && line[i] == u'"') {
                    arg.append(count / 2, u'\\');
                    if (count % 2 == 1) {
                        arg += u'"';
                        ++i;
                    }
                } else {
                    arg.append(count, u'\\');
                }
            } else if (c == u'"') {
                // Inside quotes a doubled quote is one literal quote and the group stays open.
                // Outside quotes each quote only toggles grouping, so blanks inside a group stay
                // in the argument.
                if (quoted && i + 1 < n && line[i + 1] == u'"') {
                    arg += u'"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += c;
                ++i;
            }
        }
        // Each argument goes to the platform as UTF-8.
        args.push_back(TextToUtf8(FromUnits(arg)));
    }
    return args;
}

// Splits "name;pitch;charset" from the right, so that a name may hold ';'.
void SplitFontEntry(const CStringW& entry, std::u16string& name, CStringW& pitch, CStringW& charSet) {
    std::u16string text = Units(entry);
    pitch.Clear();
    charSet.Clear();
    size_t last = text.rfind(u';');
    if (last == std::u16string::npos) {
        name = text;
        return;
    }
    // With the only ';' at index 0, searching from last - 1 would wrap to the largest size_t and
    // find that same ';' again; the guard treats the entry as two fields.
    const size_t middle = last == 0 ? std::u16string::npos : text.rfind(u';', last - 1);
    if (middle == std::u16string::npos) {
        // Only two fields: name and pitch.
        name = text.substr(0, last);
        pitch = FromUnits(text.substr(last + 1));
        return;
    }
    // Example: "A;B;0;1" gives name "A;B", pitch "0" and character set "1".
    name = text.substr(0, middle);
    pitch = FromUnits(text.substr(middle + 1, last - middle - 1));
    charSet = FromUnits(text.substr(last + 1));
}

} // namespace

CStringW GetShellFolderPath(int folder) {
    std::string path;
    // The create flag is masked off to pick the folder; an unknown folder gives an empty text.
    switch (folder & ~kShellFolderCreate) {
    case kShellFolderDocuments:
        path = Folders::DocumentsFolder();
        break;
    case kShellFolderAppData:
        path = Folders::DataFolder();
        break;
    case kShellFolderLocalAppData:
        path = Folders::CacheFolder();
        break;
    default:
        return CStringW();
    }
    if (path.empty()) return CStringW();
    // With the create flag the path is made with mode 0700. If that fails the result is empty, not
    // a folder that is not there.
    if ((folder & kShellFolderCreate) && !Folders::MakeFolderPath(path, 0700)) return CStringW();
    return Utf8ToText(path);
}

CStringW GetDocumentsFolder() {
    return Utf8ToText(Folders::DocumentsFolder());
}

int GetLocaleText(unsigned locale, int item, CStringWBase& out) {
    out.Clear();
    // A default id or 0 means the user's values; the LC_NUMERIC locale from the environment then
    // supplies the ISO codes.
    const bool user = locale == kLocaleUserDefault || locale == kLocaleSystemDefault || locale == 0;
    const std::string icuLocale =
        user ? SystemLocale::EnvironmentLocale("LC_NUMERIC") : SystemLocale::LocaleForLcid(locale);
    // An id with no matching ICU locale yields 0 and an empty out.
    if (!user && icuLocale.empty()) return 0;
    std::u16string text;
    if (!ReadItem(icuLocale, user, item, text) || text.empty()) return 0;
    out.SetText(text.data(), unsigned(text.size()));
    // Returns the length with a terminator counted: "," gives 2. Failure gives 0.
    return int(text.size()) + 1;
}

int GetDefaultAnsiCodePage() {
    // A fixed code page, whatever the locale.
    return 1252;
}

bool IsSupportedWindows() {
    utsname name{};
    // True whenever uname succeeds.
    return uname(&name) == 0;
}

int GetPlatformId() {
    utsname name{};
    // 2 when uname succeeds, otherwise 0.
    return uname(&name) == 0 ? 2 : 0;
}

bool IsKeyDown(int key) {
    return CurrentDesktopFeedback().IsKeyDown(key);
}

void Beep(int soundKind) {
    CurrentDesktopFeedback().Beep(soundKind);
}

bool RegOpenKey(SettingsStore& store, const CStringW& path, bool create, SettingsKey& out) {
    return store.OpenKey(Units(path), create, out);
}

CStringW RegReadText(const SettingsKey& key, const CStringW& name, const CStringW& defaultValue) {
    std::u16string value;
    // An unreadable value or one longer than 1023 units gives the default; a value is cut at its
    // first NUL unit.
    if (!key.ReadText(Units(name), value) || value.size() > kMaxSettingsTextUnits) return defaultValue;
    const size_t zero = value.find(u'\0');
    if (zero != std::u16string::npos) value.resize(zero);
    return FromUnits(value);
}

int RegReadInt(const SettingsKey& key, const CStringW& name, int defaultValue) {
    uint32_t value = 0;
    // The stored value is unsigned, so values above INT_MAX come back negative.
    return key.ReadInt(Units(name), value) ? int(value) : defaultValue;
}

bool RegWriteText(SettingsKey& key, const CStringW& name, const CStringW& text) {
    return key.WriteText(Units(name), Units(text));
}

bool RegWriteInt(SettingsKey& key, const CStringW& name, int value) {
    return key.WriteInt(Units(name), uint32_t(value));
}

bool RegWriteTextInKey(SettingsStore& root, const CStringW& keyPath, const CStringW& name,
                       const CStringW& text) {
    SettingsKey key;
    // The key is created when missing; nothing is written when it cannot be opened.
    return root.OpenKey(Units(keyPath), true, key) && RegWriteText(key, name, text);
}

namespace {

// Example: config "/c" and product constant "A\B" give "/c/A/B.ini". An empty config folder gives
// an empty path.
std::string SettingsFileBelow(const std::string& config) {
    if (config.empty()) return std::string();
    CStringW keyPath = GetProductConstant(5);
    keyPath.ReplaceChar(u'\\', u'/');
    return config + "/" + TextToUtf8(keyPath) + ".ini";
}

} // namespace

std::string GetSettingsFilePath() {
    return SettingsFileBelow(Folders::ConfigFolder());
}

std::string GetMachineSettingsFilePath() {
    return SettingsFileBelow(Folders::MachineConfigFolder());
}

std::unique_ptr<SettingsStore> MakeMachineSettingsStore() {
    // The machine file is given the modes 0644 and 0755, which let other users read it; the user
    // store keeps the store's defaults.
    return std::make_unique<FileSettingsStore>(Units(GetProductConstant(5)), GetMachineSettingsFilePath(),
                                               0644, 0755);
}

std::unique_ptr<SettingsStore> MakeUserSettingsStore() {
    return std::make_unique<FileSettingsStore>(Units(GetProductConstant(5)), GetSettingsFilePath());
}

// The owner and show command are ignored. With no parameters and no wait, the desktop opens the
// file; otherwise the file is run as a program with the split parameters and waitMs.
bool LaunchWithShell(const void* /*owner*/, const CStringW& file, const CStringW& parameters,
                     int /*showCommand*/, int waitMs) {
    if (!file.HasText()) return false;
    const std::vector<std::string> params = SplitParameters(Units(parameters));
    if (params.empty() && waitMs <= 0) return Shell::OpenWithDesktop(TextToUtf8(file));
    std::vector<std::string> argv;
    argv.reserve(params.size() + 1);
    argv.push_back(TextToUtf8(file));
    argv.insert(argv.end(), params.begin(), params.end());
    return Shell::StartProgram(argv, waitMs);
}

int ListFontFamilies(ContCampo& out, const CStringW& faceName) {
    const std::u16string face = Units(faceName).substr(0, kMaxFaceUnits);
    const std::vector<FontFamilyInfo> families = CurrentFontSource().ListFamilies(face);
    ContCampo bag;
    int key = 0;
    for (const FontFamilyInfo& f : families) {
        // Keys run from 1 to ContCampo::kMaxKey; listing also stops at the first entry the bag
        // refuses. The count returned is the number stored.
        if (key >= ContCampo::kMaxKey) break;
        const std::u16string entry = f.name + u';' + AsciiUnits(std::to_string(f.pitchAndFamily)) + u';' +
                                     AsciiUnits(std::to_string(f.charSet));
        if (bag.SetText(key + 1, FromUnits(entry)) != 0) break;
        ++key;
    }
    // The global bag is updated only when CreateFontBag made it; the caller gets the same list.
    if (g_fontBag) *g_fontBag = bag;
    out = bag;
    return key;
}

int ListAllFontFamilies(ContCampo& out) {
    return ListFontFamilies(out, CStringW());
}

void ParseFontEntry(CStringW& name, const CStringW& entry, int& charSet, int& pitchAndFamily) {
    std::u16string n;
    CStringW pitch, set;
    SplitFontEntry(entry, n, pitch, set);
    name = FromUnits(n);
    pitchAndFamily = pitch.ToInt();
    charSet = set.ToInt();
}

void GetFontEntryName(CStringW& name, const CStringW& entry) {
    std::u16string n;
    CStringW pitch, set;
    SplitFontEntry(entry, n, pitch, set);
    name = FromUnits(n);
}

// Null until CreateFontBag and again after DestroyFontBag.
const ContCampo* GetFontBag() {
    return g_fontBag.get();
}

void CreateFontBag() {
    // A second call keeps the existing bag and its contents.
    if (!g_fontBag) g_fontBag = std::make_unique<ContCampo>();
}

void DestroyFontBag() {
    g_fontBag.reset();
}
