/*
 * Holds the program's options and two recent-file lists, and moves them to and from a settings
 * store under baseKey_, in the General, RecentFileList and Autobackup sub-keys. The constructor
 * sets defaults from the locale and the installed fonts. LoadSettings overlays stored values and
 * refuses numbers outside their table ranges. Save replaces the three sub-keys in one commit and
 * writes most values only when they differ from a freshly built default object. Double-word
 * options are described once, in tables of member pointers that reading and writing share, so both
 * use the same order.
 */
#include "services/ProgramSettings.h"

#include "services/MsgMgr.h"

#include "core/DateUtils.h"
#include "core/FileUtils.h"
#include "core/LangString.h"
#include "core/NumberText.h"
#include "core/ProductConstants.h"
#include "core/SystemHelpers.h"
#include "core/Utf8.h"
#include "platform/Clock.h"
#include "platform/DesktopFileType.h"
#include "platform/Folders.h"
#include "platform/FontSource.h"
#include "platform/SettingsStore.h"

#include <climits>
#include <memory>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// "The settings file cannot be read: ..."
constexpr int kTextSettingsUnreadable = 9540;

// String ids of the file-filter template, the preferred font name and the fallback GUI font name.
constexpr int kTextSecureFileFilter = 3440;
constexpr int kTextPreferredFont = 3444;
constexpr int kTextGuiFont = 3445;
// Words are matched against a lowered extension, so list entries must be lower case and without a
// dot to match.
constexpr char16_t kDefaultSecureFileExt[] = u"bmp gif html jpg pdf txt";
// Tried for FontName when the language's preferred font is not installed.
constexpr char16_t kSecondChoiceFont[] = u"Tahoma";

// Copies the text's UTF-16 units into a standard string for the font source and the settings
// store.
std::u16string Units(const CStringW& text) {
    return std::u16string(text.Characters());
}

// Builds a CStringW from a span of units; the length is narrowed to unsigned.
CStringW Text(std::u16string_view units) {
    CStringW text;
    text.SetText(units.data(), unsigned(units.size()));
    return text;
}

// The double-word values in the order they are read and written; exactly one
// of number and flag is set. Numbers outside min..max (the ranges the option
// dialogs accept) are hand-edited or damaged values and are not taken.
struct DwordValue {
    const char16_t* name;
    // Member pointer to the int option; null for a flag.
    int ProgramSettings::*number;
    // Member pointer to the bool option; for a flag, min and max are not used.
    bool ProgramSettings::*flag;
    int min;
    int max;
};

// Flag entries carry 0..0 only as filler. CountryIDNewFile accepts any int, so it is never
// refused.
constexpr DwordValue kDwordValues[] = {
    {u"DecimalAmount", &ProgramSettings::DecimalAmount, nullptr, 0, 6},
    {u"DecimalAmountCurrency", &ProgramSettings::DecimalAmountCurrency, nullptr, 0, 6},
    {u"Round05Up", &ProgramSettings::Round05Up, nullptr, 0, 3},
    {u"LangIDProgram", &ProgramSettings::LangIDProgram, nullptr, 0, 0xFFFF},
    {u"LangIDNewFile", &ProgramSettings::LangIDNewFile, nullptr, 0, 0xFFFF},
    {u"CountryIDNewFile", &ProgramSettings::CountryIDNewFile, nullptr, INT_MIN, INT_MAX},
    {u"NewFilesWithAddressInTabAccounts", nullptr, &ProgramSettings::NewFilesWithAddressInTabAccounts, 0, 0},
    {u"NewFilesWithCostCenters", nullptr, &ProgramSettings::NewFilesWithCostCenters, 0, 0},
    {u"NewFilesWithCurrency2", nullptr, &ProgramSettings::NewFilesWithCurrency2, 0, 0},
    {u"MaxUndo", &ProgramSettings::MaxUndo, nullptr, 0, 100},
    {u"CreateBackup", nullptr, &ProgramSettings::CreateBackup, 0, 0},
    {u"SaveAutomatically", nullptr, &ProgramSettings::SaveAutomatically, 0, 0},
    {u"SaveInterval", &ProgramSettings::SaveInterval, nullptr, 0, 2000},
    {u"Zoom", &ProgramSettings::Zoom, nullptr, 20, 300},
    {u"LinesInfoWin", &ProgramSettings::LinesInfoWin, nullptr, 0, 20},
    {u"SumSelection", nullptr, &ProgramSettings::SumSelection, 0, 0},
    {u"LimitSmartFill", &ProgramSettings::LimitSmartFill, nullptr, 0, INT_MAX},
    {u"PrintAllBW", nullptr, &ProgramSettings::PrintAllBW, 0, 0},
    {u"RecentUsedFileList", nullptr, &ProgramSettings::RecentUsedFileList, 0, 0},
};

// Written after DirAtStart, CaretAlwaysOn apart from the others.
constexpr DwordValue kCaretValue = {u"CaretAlwaysOn", nullptr, &ProgramSettings::CaretAlwaysOn, 0, 0};
// Read and written at the end of the General values, after PortalHost.
constexpr DwordValue kLateFlags[] = {
    {u"CheckForProgramUpdate", nullptr, &ProgramSettings::CheckForProgramUpdate, 0, 0},
    {u"DownloadNews", nullptr, &ProgramSettings::DownloadNews, 0, 0},
    {u"AllowThirdPartiesExternalTools", nullptr, &ProgramSettings::AllowThirdPartiesExternalTools, 0, 0},
};

// The member's current value is passed to the store as the default, so a missing value leaves the
// member as it is. Any nonzero stored number turns a flag on. A number outside min..max is
// ignored: for example, a stored Zoom of 500 against 20..300 keeps the current zoom.
void ReadDword(const SettingsKey& key, ProgramSettings& s, const DwordValue& v) {
    if (v.flag) {
        s.*v.flag = RegReadInt(key, CStringW(v.name), s.*v.flag ? 1 : 0) != 0;
        return;
    }
    const int value = RegReadInt(key, CStringW(v.name), s.*v.number);
    if (value >= v.min && value <= v.max) s.*v.number = value;
}

// Nothing is written when the value equals the default object's, so an unchanged option stays out
// of the store and loads back as the constructor's default.
void WriteDwordIfChanged(SettingsKey& key, const ProgramSettings& s, const ProgramSettings& defaults,
                         const DwordValue& v) {
    if (v.flag) {
        if (s.*v.flag != defaults.*v.flag) RegWriteInt(key, CStringW(v.name), s.*v.flag ? 1 : 0);
    } else if (s.*v.number != defaults.*v.number) {
        RegWriteInt(key, CStringW(v.name), s.*v.number);
    }
}

// The field's current text serves as the default, so a missing value keeps it.
void ReadText(const SettingsKey& key, const char16_t* name, CStringW& field) {
    field = RegReadText(key, CStringW(name), field);
}

void WriteTextIfChanged(SettingsKey& key, const char16_t* name, const CStringW& value,
                        const CStringW& defaultValue) {
    if (value != defaultValue) RegWriteText(key, CStringW(name), value);
}

// Value names of the recent lists: n = 3 gives "File3".
CStringW FileValueName(int n) {
    CStringW number;
    number.SetInt(n, true);
    return CStringW(u"File") + number;
}

// Writes File1 upward, newest first, and stops at the first empty entry. Because Save deletes the
// key first, no entry beyond the list's end survives.
void WriteRecentList(SettingsKey& key, const ProgramSettings& s, int list) {
    for (int n = 1; n <= ProgramSettings::kMaxRecentEntries; ++n) {
        const CStringW path = s.GetRecentEntry(list, n);
        if (!path.HasText()) break;
        RegWriteText(key, FileValueName(n), path);
    }
}

// True only for a nonempty name for which the font source lists at least one family.
bool FamilyInstalled(const CStringW& name) {
    return name.HasText() && !CurrentFontSource().ListFamilies(Units(name)).empty();
}

// Takes the user locale's currency digits; it falls back to 2 when the locale gives nothing or a
// number outside 0..6, the range DecimalAmount accepts.
int DefaultDecimals() {
    CStringW digits;
    if (GetLocaleText(kLocaleUserDefault, kLocaleCurrencyDigits, digits) == 0) return 2;
    const int n = digits.ToInt();
    return n >= 0 && n <= 6 ? n : 2;
}

// The words of a blank-separated list; runs of blanks give no empty words.
template <class Visit> void ForEachWord(const CStringW& text, Visit visit) {
    // Only the blank separates words; tabs stay inside a word. Visit returns false to stop early.
    // Example: "  bmp  gif" skips the blanks at 0, 1 and 5 and visits "bmp" and then "gif".
    const std::u16string_view all = text.Characters();
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find(u' ', start);
        if (end == std::u16string_view::npos) end = all.size();
        if (end > start && !visit(all.substr(start, end - start))) return;
        start = end + 1;
    }
}

// Both markers of the template are found before either is replaced, so a
// value that holds the other marker stays as it is.
CStringW FillMarkers(const CStringW& templ, const CStringW& first, const CStringW& second) {
    const std::u16string_view t = templ.Characters();
    struct Marker {
        size_t pos;
        std::u16string_view value;
    };
    // Only the first occurrence of each marker is replaced. An absent marker has position npos,
    // which sorts it last, and the loop skips it.
    Marker markers[2] = {{t.find(u"@1"), first.Characters()}, {t.find(u"@2"), second.Characters()}};
    // The markers are sorted by position, so the text between them is copied in order whichever
    // marker comes first.
    if (markers[1].pos < markers[0].pos) std::swap(markers[0], markers[1]);
    std::u16string out;
    size_t from = 0;
    for (const Marker& m : markers) {
        if (m.pos == std::u16string_view::npos) continue;
        out.append(t.substr(from, m.pos - from));
        out.append(m.value);
        // Skips the two units of the marker itself.
        from = m.pos + 2;
    }
    out.append(t.substr(from));
    return Text(out);
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so the leap day ends a year: January and February belong to
    // the year before. For 1970-01-01: y = 1969, era = 4, yoe = 369, doy = 306, doe = 134685 + 92
    // − 3 + 306 = 135080, and 4 × 146097 + 135080 − 719468 = 0.
    y -= m <= 2 ? 1 : 0;
    // Subtracting 399 rounds the era down for negative years, because integer division truncates
    // toward zero.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

} // namespace

ProgramSettings::ProgramSettings() : SecureFileExt(kDefaultSecureFileExt) {
    DecimalAmount = DefaultDecimals();
    DecimalAmountCurrency = DecimalAmount;

    // The system's GUI font is the desktop's sans-serif face; a window may
    // refine the size later.
    guiFontName = LoadLangString(kTextGuiFont);
    // The language's GUI font name stays when the desktop gives no sans-serif family. Pitch and
    // character set are taken only when the font source lists that family.
    const std::u16string sans = DefaultSansSerifFamily();
    if (!sans.empty()) {
        guiFontName = Text(sans);
        const auto families = CurrentFontSource().ListFamilies(sans);
        if (!families.empty()) {
            guiFontPitchAndFamily = families.front().pitchAndFamily;
            guiFontCharSet = families.front().charSet;
        }
    }

    // FontName takes the first installed of the language's preferred font and the second-choice
    // font; otherwise it takes the GUI font name, without checking that one.
    const CStringW preferred = LoadLangString(kTextPreferredFont);
    if (FamilyInstalled(preferred))
        FontName = preferred;
    else if (FamilyInstalled(CStringW(kSecondChoiceFont)))
        FontName = CStringW(kSecondChoiceFont);
    else
        FontName = guiFontName;
}

// kKeyBase gives the base key whatever relative says, and an unknown kind gives an empty path.
// Sub-keys are joined with a backslash: base B and kind kKeyGeneral give "B\General". Without a
// base key, only the bare sub-key name comes back.
CStringW ProgramSettings::SettingsKeyPath(int kind, bool relative) const {
    const char16_t* name = nullptr;
    switch (kind) {
    case kKeyBase:
        return baseKey_;
    case kKeyGeneral:
        name = u"General";
        break;
    case kKeyAutobackup:
        name = u"Autobackup";
        break;
    case kKeyRecentFileList:
        name = u"RecentFileList";
        break;
    default:
        return CStringW();
    }
    if (relative || !baseKey_.HasText()) return CStringW(name);
    return baseKey_ + CStringW(u"\\") + CStringW(name);
}

void ProgramSettings::LoadSettings() {
    // Without a base key, the constructor's defaults stay.
    if (!baseKey_.HasText()) return;
    SettingsStore& store = CurrentSettingsStore();
    SettingsKey general, recentFiles, autobackup;
    RegOpenKey(store, SettingsKeyPath(kKeyGeneral, false), true, general);
    RegOpenKey(store, SettingsKeyPath(kKeyRecentFileList, false), true, recentFiles);
    RegOpenKey(store, SettingsKeyPath(kKeyAutobackup, false), true, autobackup);
    // Reported once per object, even when the settings are loaded again.
    if (store.StorageUnreadable() && !unreadableReported_) {
        // The user's own settings stay untouched on disk: this run keeps the
        // defaults and saves nothing over them.
        unreadableReported_ = true;
        if (MsgMgr* messages = GetMsgMgr())
            messages->ReportValue(Utf8ToText(GetSettingsFilePath()), kTextSettingsUnreadable);
    }

    ReadText(general, u"FontName", FontName);
    ReadText(general, u"LastDirectory", LastDirectory);
    ReadText(general, u"DateLastRun", DateLastRun);
    ReadText(general, u"CountryExamples", CountryExamples);
    ReadText(general, u"ProgramVersionStarted", ProgramVersionStarted);
    for (const DwordValue& v : kDwordValues)
        ReadDword(general, *this, v);
    ReadText(general, u"SecureFileExt", SecureFileExt);
    ReadText(general, u"DirAtStart", DirAtStart);
    // The folder in use is reset to the stored start folder.
    currentFolder = DirAtStart;
    ReadDword(general, *this, kCaretValue);
    ReadText(general, u"LastNotifiedAppVersion", LastNotifiedAppVersion);
    ReadText(general, u"DateLastChannelsUpdate", DateLastChannelsUpdate);
    ReadText(general, u"PortalHost", PortalHost);
    for (const DwordValue& v : kLateFlags)
        ReadDword(general, *this, v);
    // Parsed only when present; otherwise the main window's state keeps what it had.
    const CStringW mainWindow = RegReadText(general, CStringW(u"MainWindow"), CStringW());
    if (mainWindow.HasText()) ParseMainWindow(mainWindow, mainWindowMaximised, mainWindowRect);

    // Oldest first, so that "File1" ends up as the newest entry.
    for (int n = kMaxRecentEntries; n >= 1; --n)
        AddRecentEntry(0, RegReadText(recentFiles, FileValueName(n), CStringW()));
    // The autobackup list is read the same way, oldest first, from its own key.
    for (int n = kMaxRecentEntries; n >= 1; --n)
        AddRecentEntry(1, RegReadText(autobackup, FileValueName(n), CStringW()));

    // A missing workplace gets a fresh stamp, which Save then writes.
    ReadText(general, u"Workplace", Workplace);
    if (!Workplace.HasText()) Workplace = MakeWorkplaceStamp();
}

// Returns false without a base key, when the base key cannot be opened, or when the store's flush
// fails. The results of single writes are not checked.
bool ProgramSettings::Save() const {
    if (!baseKey_.HasText()) return false;
    SettingsStore& store = CurrentSettingsStore();
    // A default-built object gives the values that need no storing; building it reads the locale
    // and the fonts again.
    const ProgramSettings defaults;

    // The base key stays open until every new value is in place: the store
    // commits when its last key closes, so the deletion of the old sub-keys
    // and the new values reach the file in one replacement.
    SettingsKey base;
    if (!RegOpenKey(store, baseKey_, true, base)) return false;
    // Deleting the sub-keys first means an option reset to its default, or a shortened list,
    // leaves nothing stale behind.
    for (const int kind : {kKeyGeneral, kKeyRecentFileList, kKeyAutobackup})
        base.DeleteSubKey(Units(SettingsKeyPath(kind, true)));
    {
        SettingsKey general, recentFiles, autobackup;
        RegOpenKey(store, SettingsKeyPath(kKeyGeneral, false), true, general);
        RegOpenKey(store, SettingsKeyPath(kKeyRecentFileList, false), true, recentFiles);
        RegOpenKey(store, SettingsKeyPath(kKeyAutobackup, false), true, autobackup);

        // The running version and today's date are written on every save.
        RegWriteText(general, CStringW(u"ProgramVersionStarted"), GetProgramVersionText());
        WriteTextIfChanged(general, u"FontName", FontName, defaults.FontName);
        WriteTextIfChanged(general, u"LastDirectory", LastDirectory, defaults.LastDirectory);
        RegWriteText(general, CStringW(u"DateLastRun"), GetTodayDate());
        WriteTextIfChanged(general, u"CountryExamples", CountryExamples, defaults.CountryExamples);
        for (const DwordValue& v : kDwordValues)
            WriteDwordIfChanged(general, *this, defaults, v);
        // The text values from here on are written only when not empty; an empty one stays absent
        // from the store.
        if (DirAtStart.HasText()) RegWriteText(general, CStringW(u"DirAtStart"), DirAtStart);
        WriteDwordIfChanged(general, *this, defaults, kCaretValue);
        if (LastNotifiedAppVersion.HasText())
            RegWriteText(general, CStringW(u"LastNotifiedAppVersion"), LastNotifiedAppVersion);
        if (DateLastChannelsUpdate.HasText())
            RegWriteText(general, CStringW(u"DateLastChannelsUpdate"), DateLastChannelsUpdate);
        if (PortalHost.HasText()) RegWriteText(general, CStringW(u"PortalHost"), PortalHost);
        for (const DwordValue& v : kLateFlags)
            WriteDwordIfChanged(general, *this, defaults, v);
        if (SecureFileExt.HasText()) RegWriteText(general, CStringW(u"SecureFileExt"), SecureFileExt);
        RegWriteText(general, CStringW(u"MainWindow"), FormatMainWindow(mainWindowMaximised, mainWindowRect));

        // The recent-file list is stored only while RecentUsedFileList is on, so with the option
        // off its key stays empty. The autobackup list is written either way.
        if (RecentUsedFileList) WriteRecentList(recentFiles, *this, 0);
        WriteRecentList(autobackup, *this, 1);
        RegWriteText(general, CStringW(u"Workplace"), Workplace);
    }
    // The inner keys closed at the end of the block above, so this is the last close and the one
    // that commits.
    base.Close();
    return store.Flush();
}

// Zero means no limit; otherwise the row count must be strictly below the limit. A limit of 1000
// accepts 999 rows and refuses 1000.
bool ProgramSettings::IsWithinSmartFillLimit(int rowCount) const {
    return LimitSmartFill == 0 || rowCount < LimitSmartFill;
}

// Matching uses the lowered extension with one leading dot dropped, so ".PDF" matches pdf. An
// empty or dot-only extension never matches.
bool ProgramSettings::IsSecureFileExtension(const CStringW& extension) const {
    CStringW ext(extension);
    ext.MakeLower();
    std::u16string_view wanted = ext.Characters();
    if (!wanted.empty() && wanted.front() == u'.') wanted.remove_prefix(1);
    if (wanted.empty()) return false;
    bool found = false;
    // Stops at the first equal word, so found stays true only when a word matched.
    ForEachWord(SecureFileExt, [&](std::u16string_view word) {
        found = word == wanted;
        return !found;
    });
    return found;
}

// Each word becomes "*.word", joined by semicolons, so "bmp gif" gives "*.bmp;*.gif". The same
// list fills both markers of the filter template.
CStringW ProgramSettings::BuildSecureFileFilter() const {
    std::u16string patterns;
    ForEachWord(SecureFileExt, [&](std::u16string_view word) {
        if (!patterns.empty()) patterns += u';';
        patterns += u"*.";
        patterns.append(word);
        return true;
    });
    const CStringW list = Text(patterns);
    return FillMarkers(LoadLangString(kTextSecureFileFilter), list, list);
}

// Only list 0 (recent files) and list 1 (autobackup) exist; any other number gives null, which the
// callers treat as an empty list.
ListaContCampo* ProgramSettings::RecentList(int list) {
    return list == 0 || list == 1 ? &recent_[list] : nullptr;
}

const ListaContCampo* ProgramSettings::RecentList(int list) const {
    return list == 0 || list == 1 ? &recent_[list] : nullptr;
}

// Index 1 is the newest entry, stored at the end of the list. With 3 rows, index 1 reads row 2 and
// index 3 reads row 0; an index out of range gives an empty path.
CStringW ProgramSettings::GetRecentEntry(int list, int index) const {
    const ListaContCampo* rows = RecentList(list);
    if (!rows || index < 1 || index > rows->GetCount()) return CStringW();
    ContCampo row;
    rows->GetAt(rows->GetCount() - index, row);
    CStringW path;
    row.GetText(1, path);
    return path;
}

int ProgramSettings::GetRecentCount(int list) const {
    const ListaContCampo* rows = RecentList(list);
    return rows ? rows->GetCount() : 0;
}

// A path already listed moves to the newest position instead of appearing twice. The oldest rows
// at the front are dropped until there is room, so adding keeps the list at most kMaxRecentEntries
// long.
void ProgramSettings::AddRecentEntry(int list, const CStringW& path) {
    ListaContCampo* rows = RecentList(list);
    if (!rows || !path.HasText()) return;
    CStringW full;
    GetFullPath(full, path);
    // A path that cannot be made absolute (too long, a zero unit inside) is not a file.
    if (!full.HasText()) return;
    // Entries are compared in absolute form, so a relative and an absolute spelling of one file
    // count as the same entry.
    RemoveRecentEntry(list, full);
    while (rows->GetCount() >= kMaxRecentEntries)
        rows->RemoveAt(0);
    ContCampo row;
    row.SetText(1, full);
    rows->Add(row);
}

void ProgramSettings::RemoveRecentEntry(int list, const CStringW& path) {
    ListaContCampo* rows = RecentList(list);
    if (!rows) return;
    CStringW full;
    GetFullPath(full, path);
    if (!full.HasText()) return;
    // Walks backwards so that a removal does not shift rows still to be checked.
    for (int i = rows->GetCount() - 1; i >= 0; --i) {
        ContCampo row;
        rows->GetAt(i, row);
        if (row.TextEquals(1, full)) rows->RemoveAt(i);
    }
}

// The text is the maximised flag ("1" or empty) followed by the four edges: maximised at
// 0,0,800,600 gives "1,0,0,800,600".
CStringW ProgramSettings::FormatMainWindow(bool maximised, const WindowRect& rect) {
    CStringW text(maximised ? u"1" : u"");
    for (const int value : {rect.left, rect.top, rect.right, rect.bottom}) {
        CStringW number;
        number.SetInt(value, false);
        text += u',';
        text += number;
    }
    return text;
}

// Reads up to five comma-separated fields, and a missing field leaves 0. An empty or short text
// therefore gives a window that is not maximised and has zero edges.
void ProgramSettings::ParseMainWindow(const CStringW& text, bool& maximised, WindowRect& rect) {
    int values[5] = {};
    for (unsigned i = 0; i < 5; ++i) {
        CStringW field;
        if (text.GetField(i, u',', field)) values[i] = CStringW(field).ToInt();
    }
    maximised = values[0] != 0;
    rect = WindowRect{values[1], values[2], values[3], values[4]};
}

CStringW ProgramSettings::MakeWorkplaceStamp() {
    // The stamp counts 100-nanosecond ticks since 1601-01-01, taken from the local clock.
    const LocalDateTime now = CurrentClock().Now();
    uint64_t ticks = 0;
    // Moments before 1601 cannot be held; a broken clock gives 0.
    if (now.year >= 1601 && IsValidDate(now.year, now.month, now.day)) {
        const int64_t days = DaysFromCivil(now.year, now.month, now.day) - DaysFromCivil(1601, 1, 1);
        const auto clamp = [](int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); };
        const int64_t seconds =
            days * 86400 + clamp(now.hour, 23) * 3600 + clamp(now.minute, 59) * 60 + clamp(now.second, 59);
        // Milliseconds times 10000 gives ticks, so one second past 1601-01-01 gives 10,000,000.
        ticks = uint64_t(seconds * 1000 + clamp(now.millisecond, 999)) * 10000u;
    }
    unsigned char bytes[10] = {};
    // The ticks fill the first eight bytes, least significant first; the last two bytes stay zero
    // before encoding.
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(ticks >> (8 * i));
    return EncodeBase32(bytes, int(sizeof bytes));
}

namespace {

constexpr int kTextCannotRegister = 3140;
constexpr int kTextDocumentExtension = 3423;

// One handler serves the whole program and is set through SetFileTypeMessageBox; while it is
// empty, no message is shown.
ProgramSettings::MessageBox& FileTypeMessageBox() {
    static ProgramSettings::MessageBox box;
    return box;
}

} // namespace

void ProgramSettings::SetFileTypeMessageBox(MessageBox box) {
    FileTypeMessageBox() = std::move(box);
}

// Writes the document type's MIME package and desktop entry under the data folder, then updates
// the desktop databases even when a write failed. The result is true only when both writes
// succeeded.
bool ProgramSettings::RegisterFileType(bool showMessage) const {
    // The executable itself, not the name it was started by: a relative or
    // bare name would break every later open from the desktop.
    const std::string exePath = Folders::ExecutablePath();
    const std::string dataHome = Folders::DataFolder();
    std::string glob(1, '*');
    glob += TextToUtf8(LoadLangString(kTextDocumentExtension));
    bool written = DesktopFileType::WriteMimePackage(dataHome, glob);
    // The entry is written even when the package failed, so both are always attempted.
    written = DesktopFileType::WriteDesktopEntry(dataHome, exePath) && written;
    if (!written && showMessage && FileTypeMessageBox())
        FileTypeMessageBox()(LoadLangString(kTextCannotRegister));
    DesktopFileType::UpdateDesktopDatabases(dataHome);

    // With a base key and a known executable, the executable's path, its folder and the program
    // version also go to the machine-wide store; failures there do not change the result.
    if (baseKey_.HasText() && !exePath.empty()) {
        std::unique_ptr<SettingsStore> machine = MakeMachineSettingsStore();
        const CStringW general = SettingsKeyPath(kKeyGeneral, false);
        const size_t slash = exePath.rfind('/');
        const CStringW exe = Utf8ToText(exePath);
        // When there is no slash, rfind gives npos, npos + 1 wraps to 0, and the folder is empty.
        const CStringW folder = Utf8ToText(exePath.substr(0, slash + 1));
        RegWriteTextInKey(*machine, general, u"ExePath", exe);
        RegWriteTextInKey(*machine, general, u"AppPath", folder);
        RegWriteTextInKey(*machine, general, u"Version", GetProgramVersionText());
        machine->Flush();
    }
    return written;
}
