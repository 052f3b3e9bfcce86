/*
 * Keeps the language modules the program can show: the built-in program module, parsed from
 * compiled-in bytes by CreateLanguageModules, and modules read from a folder by SetFolder.
 * LanguageModules keeps them in entries_, sorted by language id with at most one per id, and owns
 * only the file modules. A request for a language resolves by exact id, then by primary language,
 * then by the user locale, English and the default language in turn. GetLanguageModules and
 * GetProgramModule stay null until CreateLanguageModules has run.
 */
#include "core/LanguageModules.h"

#include "core/LangString.h"
#include "core/LanguageIds.h"
#include "core/ProductConstants.h"
#include "core/Utf8.h"
#include "platform/FileSystem.h"
#include "platform/TextSource.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

// The English module's bytes, compiled in from resources/lang/orv5000.enu.
extern const unsigned char kEnglishLanguageModule[];
extern const std::size_t kEnglishLanguageModuleSize;

namespace {

// Second candidate in ChooseDefaultLanguage, after the user's locale.
constexpr int kEnglish = 9;
constexpr int kTableWindowMenu = 3051;
// Each top-level item text of menu kTableWindowMenu is cut to this many units before the texts are
// joined.
constexpr unsigned kMaxMenuTextUnits = 260;

// Maps info kinds 0 to 5 to string-table numbers, and kinds 3 and 5 read the same entry. Any other
// kind gives 0, which GetModuleInfo takes to mean no string entry.
int ModuleInfoTextId(int kind) {
    static const int ids[] = {1263, 1266, 1264, 1262, 1265, 1262};
    return kind >= 0 && kind < 6 ? ids[kind] : 0;
}

std::string ModuleFileBaseName() {
    return TextToUtf8(GetProductConstant(1));
}

// "orv5000.*" as the old wildcard rules read it: the base name alone matches too.
bool IsModuleFileName(const std::string& name) {
    // With a base name "b", "b" and "b.deu" match while "bx" and "B.deu" do not, because the
    // compare is case-sensitive.
    const std::string base = ModuleFileBaseName();
    return name == base ||
           (name.size() > base.size() && name.compare(0, base.size(), base) == 0 && name[base.size()] == '.');
}

bool HasSysExtension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    std::string extension = path.substr(dot);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return extension == ".sys";
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// g_manager points into g_programModule without owning it, so DestroyLanguageModules resets the
// manager first.
std::unique_ptr<LangModuleFile> g_programModule;
std::unique_ptr<LanguageModules> g_manager;

} // namespace

LanguageModules::LanguageModules(const LangModuleFile* mainModule) : mainModule_(mainModule) {
    if (!mainModule_) return;
    AddEntry(mainModule_, nullptr);
    // A main module whose kind-2 text is not a positive number adds no entry, which leaves the
    // default language at 0.
    defaultLanguageId_ = entries_.empty() ? 0 : entries_.front().languageId;
    currentLanguageId_ = defaultLanguageId_;
}

LanguageModules::~LanguageModules() {
    UnloadAllButMain();
    entries_.clear();
}

// Kind 2 is read as the language id and kind 0, lower-cased, as the name. Entries stay sorted:
// with ids 7 and 9, adding 1031 puts it last, and adding 9 again replaces the old entry and frees
// any module it owned.
void LanguageModules::AddEntry(const LangModuleFile* module, std::unique_ptr<LangModuleFile> owned) {
    CStringW text;
    GetModuleInfo(text, 2, module);
    const int languageId = text.ToLong();
    if (languageId <= 0) return;
    Entry entry;
    entry.module = module;
    entry.owned = std::move(owned);
    entry.languageId = languageId;
    GetModuleInfo(entry.name, 0, module);
    entry.name.MakeLower();
    auto at = std::lower_bound(entries_.begin(), entries_.end(), languageId,
                               [](const Entry& e, int id) { return e.languageId < id; });
    if (at != entries_.end() && at->languageId == languageId)
        *at = std::move(entry);
    else
        entries_.insert(at, std::move(entry));
}

const LanguageModules::Entry* LanguageModules::FindEntry(int languageId) const {
    for (const Entry& e : entries_)
        if (e.languageId == languageId) return &e;
    return nullptr;
}

// Scan drops every file module. SetCurrentLanguage(0) then chooses afresh from the user's locale,
// English and the default, so the previous choice is not kept.
void LanguageModules::SetFolder(const CStringW& folder) {
    folder_ = folder;
    Scan();
    if (SetCurrentLanguage(0) == 0) currentLanguageId_ = defaultLanguageId_;
}

void LanguageModules::Scan() {
    UnloadAllButMain();
    const std::string folder = TextToUtf8(folder_);
    std::vector<FileSystem::FolderEntry> listing;
    if (folder.empty() || !FileSystem::ListFolder(folder, listing)) return;
    for (const auto& file : listing) {
        // Files that fail to load are skipped without notice. When two files carry the same
        // language id, the later one in the listing wins.
        if (file.isFolder || !IsModuleFileName(file.name)) continue;
        std::unique_ptr<LangModuleFile> module = LoadLanguageModule(Utf8ToText(JoinPath(folder, file.name)));
        if (module) {
            const LangModuleFile* raw = module.get();
            AddEntry(raw, std::move(module));
        }
    }
}

std::unique_ptr<LangModuleFile> LanguageModules::LoadLanguageModule(const CStringW& path) const {
    const std::string file = TextToUtf8(path);
    if (file.empty() || !FileSystem::PathExists(file) || HasSysExtension(file)) return nullptr;
    auto module = std::make_unique<LangModuleFile>();
    if (!module->LoadFile(file)) return nullptr;
    // Every part of the stamp must match, the fourth included.
    if (!module->GetVersion().IsSet() || !(module->GetVersion() == GetProgramVersion())) return nullptr;
    return module;
}

void LanguageModules::UnloadAllButMain() {
    // Only entries that own their module are file modules; the main module's entry has owned null
    // and stays.
    std::erase_if(entries_, [](const Entry& e) { return e.owned != nullptr; });
    // A file module of the default language may have replaced the main module's
    // entry; the main module stays reachable under its language.
    if (mainModule_ && !FindEntry(defaultLanguageId_)) AddEntry(mainModule_, nullptr);
}

// With entries 7 and 9, asking for 2055 finds no exact entry but finds primary language 7, so 7
// becomes current. When nothing matches, the previous language is tried, then the default choice.
// Asking for 0 goes straight to the default choice.
int LanguageModules::SetCurrentLanguage(int languageId) {
    const int previous = currentLanguageId_;
    currentLanguageId_ = languageId;
    if (languageId > 0) {
        currentLanguageId_ = FindMatchingLanguage(languageId);
        if (currentLanguageId_ == 0) currentLanguageId_ = FindMatchingLanguage(previous);
    }
    if (currentLanguageId_ != 0) return currentLanguageId_;
    currentLanguageId_ = ChooseDefaultLanguage();
    if (currentLanguageId_ == 0) currentLanguageId_ = defaultLanguageId_;
    return currentLanguageId_;
}

int LanguageModules::SetCurrentLanguageByName(const CStringW& name) {
    int id = FindLanguageIdByName(name);
    if (id == 0) id = currentLanguageId_;
    return SetCurrentLanguage(id);
}

int LanguageModules::FindLanguageIdByName(const CStringW& name) const {
    if (!name.HasText()) return 0;
    CStringW lower(name);
    lower.MakeLower();
    for (const Entry& e : entries_)
        if (e.name == lower) return e.languageId;
    // Falls back to the ISO codes of ids 1 to 255 through ICU, so "DE" is lower-cased and matched
    // as "de". The id found need not have a module.
    for (int id = 1; id <= 255; ++id)
        if (GetIsoLanguageName(id) == lower) return id;
    return 0;
}

int LanguageModules::FindMatchingLanguage(int languageId) const {
    // Tries the exact id first, then the lowest-id entry with the same primary language: 1031 with
    // only 2055 loaded gives 2055. Gives 0 when no entry shares the primary language.
    const int id = LanguageIdOfLocale(languageId);
    if (FindEntry(id)) return id;
    for (const Entry& e : entries_)
        if (PrimaryLanguageOf(e.languageId) == PrimaryLanguageOf(id)) return e.languageId;
    return 0;
}

int LanguageModules::ChooseDefaultLanguage() const {
    if (entries_.size() == 1) return entries_.front().languageId;
    // Thread, user and system locale are one on this platform: the user's.
    const int candidates[] = {GetUserLocaleId(), kEnglish, defaultLanguageId_};
    for (const int candidate : candidates) {
        if (candidate <= 0) continue;
        if (const int found = FindMatchingLanguage(candidate)) return found;
    }
    return 0;
}

int LanguageModules::ResolveLanguage(int languageId) const {
    if (const int found = FindMatchingLanguage(languageId)) return found;
    if (const int chosen = ChooseDefaultLanguage()) return chosen;
    return defaultLanguageId_;
}

const LangModuleFile* LanguageModules::GetModuleFor(int languageId) const {
    // 0 means the current language. An id with no entry is resolved first, and with no entries at
    // all the main module is returned, which may be null.
    if (languageId == 0) languageId = currentLanguageId_;
    const Entry* entry = FindEntry(languageId);
    if (!entry) entry = FindEntry(ResolveLanguage(languageId));
    return entry ? entry->module : mainModule_;
}

const LangModuleFile* LanguageModules::GetCurrentModule() const {
    return GetModuleFor(0);
}

bool LanguageModules::HasLanguage(int languageId) const {
    return FindEntry(languageId) != nullptr;
}

bool LanguageModules::IsAvailable(int languageId) const {
    return HasLanguage(languageId);
}

void LanguageModules::GetAvailableLanguages(std::vector<int>& out) const {
    out.clear();
    for (const Entry& e : entries_)
        out.push_back(e.languageId);
}

void LanguageModules::GetAllLanguages(std::vector<int>& out) const {
    GetAvailableLanguages(out);
}

void LanguageModules::GetLanguageInfo(CStringW& out, int kind, int languageId) const {
    out.Clear();
    const Entry* entry = FindEntry(languageId == 0 ? currentLanguageId_ : languageId);
    if (!entry) return;
    // Kind 0 comes from the stored lower-cased name, not from the module.
    if (kind == 0)
        out = entry->name;
    else
        GetModuleInfo(out, kind, entry->module);
}

void LanguageModules::GetLanguageInfoByName(CStringW& out, int kind, const CStringW& name) const {
    out.Clear();
    const int id = FindLanguageIdByName(name);
    if (id > 0) GetLanguageInfo(out, kind, id);
}

void LanguageModules::GetModuleInfo(CStringW& out, int kind, const LangModuleFile* module) const {
    out.Clear();
    if (!module) module = mainModule_;
    if (!module) return;
    // Kinds 0 to 5 read this module's string table only, with no fallback to another module.
    if (const int textId = ModuleInfoTextId(kind)) {
        out = LoadStringResource(module, textId, 0);
        return;
    }
    if (kind != 6) return;
    // Kind 6 is the GetMd5Hex text of the joined top-level item texts of menu kTableWindowMenu.
    // Submenu items are left out, and a module without that menu gives the empty text.
    const LangModuleFile::Menu* menu = module->FindMenu(kTableWindowMenu);
    if (!menu) return;
    CStringW joined;
    for (const auto& item : *menu) {
        const std::u16string_view text = std::u16string_view(item.text).substr(0, kMaxMenuTextUnits);
        CStringW part;
        part.SetText(text.data(), unsigned(text.size()));
        joined += part;
    }
    joined.GetMd5Hex(out, true);
}

void LanguageModules::GetDisplayName(CStringW& out, int languageId, bool withEnglishName) const {
    CStringW name, english;
    if (const Entry* entry = FindEntry(languageId)) {
        GetModuleInfo(name, 5, entry->module);
        GetModuleInfo(english, 4, entry->module);
    } else {
        name = GetLocaleLanguageName(languageId);
        english = GetLocaleEnglishLanguageName(languageId);
    }
    out = name;
    // "Deutsch" and "German" give "Deutsch (German)"; an English name equal to the name is not
    // repeated.
    if (withEnglishName && english.HasText() && english != name)
        out = name + CStringW(u" (") + english + CStringW(u")");
}

CStringW LanguageFolderIn(const CStringW& programFolder) {
    CStringW folder(programFolder);
    // An empty program folder gives the sub-folder alone, with its backslashes turned into
    // slashes.
    if (folder.HasText() && folder.GetAt(folder.GetLength() - 1) != u'/') folder += u'/';
    CStringW sub = GetProductConstant(0);
    sub.ReplaceChar(u'\\', u'/');
    folder += sub;
    return folder;
}

LanguageModules* GetLanguageModules() {
    return g_manager.get();
}

const LangModuleFile* GetProgramModule() {
    return g_programModule.get();
}

void CreateLanguageModules() {
    if (g_manager) return;
    auto module = std::make_unique<LangModuleFile>();
    const std::string_view bytes(reinterpret_cast<const char*>(kEnglishLanguageModule),
                                 kEnglishLanguageModuleSize);
    // When the embedded module fails to parse, the manager is built with no main module and holds
    // no entries until SetFolder finds files.
    if (module->Parse(bytes)) g_programModule = std::move(module);
    g_manager = std::make_unique<LanguageModules>(g_programModule.get());
    InstallTextSource(&GetModuleTextSource());
}

void DestroyLanguageModules() {
    // A source installed by someone else since creation is left in place.
    if (&CurrentTextSource() == &GetModuleTextSource()) InstallTextSource(nullptr);
    g_manager.reset();
    g_programModule.reset();
}
