#pragma once
// The one process-wide manager of language modules. It scans the language
// folder for module files, keeps those stamped with this program's version,
// chooses the current language and answers which module to take texts from.
// The program's own English module is always there as the last fallback and
// is never unloaded here.
//
// A language is named by its identifier (9 English, 1031 German (Germany) ...);
// a locale of a language without a module of its own finds a module of the same
// primary language (2055 Swiss German finds 1031).

#include "core/CStringW.h"
#include "core/LangModuleFile.h"

#include <memory>
#include <vector>

class LanguageModules {
public:
    // mainModule (not owned, may be null) gives the default and current language.
    explicit LanguageModules(const LangModuleFile* mainModule);
    ~LanguageModules();
    LanguageModules(const LanguageModules&) = delete;
    LanguageModules& operator=(const LanguageModules&) = delete;

    // Scans folder and chooses a language for the user's locale.
    void SetFolder(const CStringW& folder);
    void Scan();
    // The module of a file, when it is one of this program's version; null otherwise.
    std::unique_ptr<LangModuleFile> LoadLanguageModule(const CStringW& path) const;
    void UnloadAllButMain();

    // Returns the language now current; a language without module keeps the
    // previous one when that still matches, else the best default.
    int SetCurrentLanguage(int languageId);
    int SetCurrentLanguageByName(const CStringW& name);
    // A module abbreviation ("deu") or an ISO 639 code ("de" gives 7); 0 when unknown.
    int FindLanguageIdByName(const CStringW& name) const;
    int FindMatchingLanguage(int languageId) const;
    int ChooseDefaultLanguage() const;
    int ResolveLanguage(int languageId) const;

    // languageId 0 means the current language. Never null while a main module exists.
    const LangModuleFile* GetModuleFor(int languageId) const;
    const LangModuleFile* GetCurrentModule() const;
    bool HasLanguage(int languageId) const;
    bool IsAvailable(int languageId) const;
    void GetAvailableLanguages(std::vector<int>& out) const;
    void GetAllLanguages(std::vector<int>& out) const;

    // Kinds: 0 abbreviation, 1 code page, 2 language identifier, 3 and 5 the
    // language's own name, 4 its English name, 6 the digest of the table
    // window's menu bar. languageId 0 means the current language.
    void GetLanguageInfo(CStringW& out, int kind, int languageId) const;
    void GetLanguageInfoByName(CStringW& out, int kind, const CStringW& name) const;
    // module null means the main module.
    void GetModuleInfo(CStringW& out, int kind, const LangModuleFile* module = nullptr) const;
    // "Deutsch (German)" with withEnglishName, the name alone when both are equal.
    void GetDisplayName(CStringW& out, int languageId, bool withEnglishName) const;

    int GetCurrentLanguage() const { return currentLanguageId_; }
    int GetDefaultLanguage() const { return defaultLanguageId_; }
    const CStringW& GetFolder() const { return folder_; }
    const LangModuleFile* GetMainModule() const { return mainModule_; }

private:
    struct Entry {
        const LangModuleFile* module = nullptr;
        std::unique_ptr<LangModuleFile> owned;
        int languageId = 0;
        CStringW name;
    };

    const Entry* FindEntry(int languageId) const;
    void AddEntry(const LangModuleFile* module, std::unique_ptr<LangModuleFile> owned);

    std::vector<Entry> entries_;
    const LangModuleFile* mainModule_ = nullptr;
    int defaultLanguageId_ = 0;
    int currentLanguageId_ = 0;
    CStringW folder_;
};

// The language folder below a program folder (".../langdll/").
CStringW LanguageFolderIn(const CStringW& programFolder);

// The manager and the program's own module, made with the core globals; null
// before and after.
LanguageModules* GetLanguageModules();
const LangModuleFile* GetProgramModule();
// Makes both and lets program texts come from the current module; a second
// call does nothing.
void CreateLanguageModules();
void DestroyLanguageModules();
