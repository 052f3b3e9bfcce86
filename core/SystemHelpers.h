#pragma once
// The program's thin layer over the operating system: known folders, locale
// texts, the system's identity, key state and sounds, settings values, shell
// launches and font families. Every operation answers a plain value with a
// fixed fallback instead of failing, so that the rest of the program never
// sees a platform error.

#include "core/CStringW.h"
#include "platform/SettingsStore.h"

#include <memory>
#include <string>

class ContCampo;

// ---- Folders ----

// Folder numbers of the callers; kShellFolderCreate added to one makes every
// missing level of the folder.
inline constexpr int kShellFolderDocuments = 0x0005;
inline constexpr int kShellFolderAppData = 0x001A;
inline constexpr int kShellFolderLocalAppData = 0x001C;
inline constexpr int kShellFolderCreate = 0x8000;

// Documents: the user's documents folder; application data: the XDG data
// folder; local application data: the XDG cache folder. Empty for other
// numbers and when the folder is unknown (or cannot be made when asked to).
CStringW GetShellFolderPath(int folder);
// The user's documents folder, else the home folder; never checked for existence.
CStringW GetDocumentsFolder();

// ---- Locale ----

inline constexpr unsigned kLocaleUserDefault = 0x0400;
inline constexpr unsigned kLocaleSystemDefault = 0x0800;
inline constexpr int kLocaleListSeparator = 0x000C;
inline constexpr int kLocaleDecimalSeparator = 0x000E;
inline constexpr int kLocaleThousandsSeparator = 0x000F;
inline constexpr int kLocaleCurrencyDigits = 0x0019;
inline constexpr int kLocaleShortDate = 0x001F;
inline constexpr int kLocaleIsoLanguage = 0x0059;
inline constexpr int kLocaleIsoCountry = 0x005A;
inline constexpr int kLocaleDefaultAnsiCodePage = 0x1004;

// out = one item of a locale (the user's or the system's default, or a numeric
// locale identifier such as 1031); the user's separators, date pattern and
// currency digits are those of the locale cache. Returns the text's length
// plus one, or 0 (out empty) for an unknown locale or item.
int GetLocaleText(unsigned locale, int item, CStringWBase& out);
// The program's ANSI code page: always 1252.
int GetDefaultAnsiCodePage();

// ---- The system ----

// True when the running system can be identified (it is always a supported one).
bool IsSupportedWindows();
// The platform number written into document headers: 2, the number of the
// systems the file format was made on, so files stay alike; 0 when the system
// cannot be identified.
int GetPlatformId();
bool IsKeyDown(int key);
void Beep(int soundKind);

// ---- Settings ----

// Opens the key at path in store (see SettingsStore::OpenKey).
bool RegOpenKey(SettingsStore& store, const CStringW& path, bool create, SettingsKey& out);
// The text value; default when it is missing, a number, or longer than 1023
// units. The text ends at its first zero unit.
CStringW RegReadText(const SettingsKey& key, const CStringW& name, const CStringW& defaultValue);
// The 32-bit value; default when it is missing or a text.
int RegReadInt(const SettingsKey& key, const CStringW& name, int defaultValue);
// An empty text deletes the value and answers true (also when there was none).
bool RegWriteText(SettingsKey& key, const CStringW& name, const CStringW& text);
bool RegWriteInt(SettingsKey& key, const CStringW& name, int value);
// Opens or creates the key at keyPath in root, then RegWriteText.
bool RegWriteTextInKey(SettingsStore& root, const CStringW& keyPath, const CStringW& name,
                       const CStringW& text);
// The user's settings file: the config folder, the settings key path (product
// constant 5) as folders, ".ini"; empty when there is no config folder.
std::string GetSettingsFilePath();
// The file store of the user's settings, rooted at the settings key path.
std::unique_ptr<SettingsStore> MakeUserSettingsStore();
// The machine-wide settings file: the same path below the machine's config
// folder (Folders::MachineConfigFolder); its store writes mode 0644, so that
// every user reads where the program is installed.
std::string GetMachineSettingsFilePath();
std::unique_ptr<SettingsStore> MakeMachineSettingsStore();

// ---- Shell ----

// Without parameters and without waiting the file or address goes to the
// desktop's handler. Otherwise file is a program started with the parameters
// split as a command line (blanks separate, double quotes group, "" inside
// quotes and \" give a quote) and, when waitMs > 0, waited for that long.
// False when it cannot be started, or on a time-out (the program keeps
// running). The owner window and the show command have no meaning here.
bool LaunchWithShell(const void* owner, const CStringW& file, const CStringW& parameters, int showCommand,
                     int waitMs);

// ---- Fonts ----

// Empties the global font bag and refills it with one entry
// "face;pitchAndFamily;charSet" per family (keys 1, 2, 3 ...); faceName (at
// most 31 units used) limits it to that family, empty lists every family.
// out = a copy of the bag; returns the number of entries.
int ListFontFamilies(ContCampo& out, const CStringW& faceName);
int ListAllFontFamilies(ContCampo& out);
// Splits an entry: the last two fields are the numbers, everything before them
// the name (so a name holding ';' survives); a missing number reads as 0.
void ParseFontEntry(CStringW& name, const CStringW& entry, int& charSet, int& pitchAndFamily);
void GetFontEntryName(CStringW& name, const CStringW& entry);
// The global font bag, made with the core globals; null outside their life.
const ContCampo* GetFontBag();
void CreateFontBag();
void DestroyFontBag();
