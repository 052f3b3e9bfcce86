// Program folders, language-specific files and the busy state.
#include "app/Pr2App.h"

#include "core/FileUtils.h"
#include "core/LangString.h"
#include "core/LanguageIds.h"
#include "core/LanguageModules.h"
#include "core/ProductConstants.h"
#include "core/SystemHelpers.h"
#include "core/Utf8.h"
#include "platform/Folders.h"
#include "platform/MonotonicClock.h"

#include <vector>

namespace {

constexpr int kLanguageCodeText = 1263;

// Appends '/' only to non-empty text that lacks one, so "/opt/x" becomes "/opt/x/" and "/opt/x/"
// is unchanged, while an empty path stays empty and callers can still test it with HasText.
CStringW WithSlash(CStringW folder) {
    if (folder.HasText() && folder.GetAt(folder.GetLength() - 1) != u'/') folder += u'/';
    return folder;
}

// The program's own sub-folder below a user folder: product constant 6 with
// '/' separators, without the leading one.
CStringW ProgramSubfolder() {
    // Backslashes become '/' and every leading '/' is dropped, so "\\a\\b" comes out as "a/b/" and
    // can be appended to a base that already ends in '/'.
    CStringW sub = GetProductConstant(6);
    sub.ReplaceChar(u'\\', u'/');
    while (sub.HasText() && sub.GetAt(0) == u'/')
        sub.DeleteFirst();
    return WithSlash(sub);
}

// folder made (only the user can enter it) when missing; empty when it cannot be.
CStringW Made(const CStringW& folder) {
    // The folder is created with mode 0700, that is, owner-only access. An empty input or a failed
    // creation both give an empty result.
    if (!folder.HasText() || !Folders::MakeFolderPath(TextToUtf8(folder), 0700)) return CStringW();
    return folder;
}

CStringW UserFolder(int shellFolder) {
    // The base is asked for with kShellFolderCreate OR'd into the kind. An empty base gives an
    // empty result before anything is made.
    const CStringW base = GetShellFolderPath(shellFolder | kShellFolderCreate);
    if (!base.HasText()) return CStringW();
    return Made(WithSlash(base) + ProgramSubfolder());
}

CStringW Below(const CStringW& folder, const char16_t* sub) {
    // An empty parent gives an empty result, so a failed parent carries through to every folder
    // below it. No separator is added here: the parent must already end in '/', which every
    // GetProgramFolder kind does.
    if (!folder.HasText()) return CStringW();
    CStringW path(folder);
    path += CStringW(sub);
    return path;
}

} // namespace

CStringW Pr2App::GetProgramFolder(int kind) {
    switch (kind) {
    case kFolderProgram: {
        // The running executable's folder; the path it was started by only
        // when the system cannot tell.
        CStringW folder = Utf8ToText(Folders::ProgramFolder());
        // Only when the system reports no folder is the folder part of the path from the command
        // line used, and only while an application exists.
        if (!folder.HasText())
            if (const Pr2App* app = GetApplication()) GetPathFolder(folder, app->GetProgramPath());
        return WithSlash(folder);
    }
    case kFolderExamples:
        return Below(GetProgramFolder(kFolderProgram), u"examples/");
    case kFolderDoc:
        return Below(GetProgramFolder(kFolderProgram), u"doc/");
    case kFolderExternalTools:
        return Below(GetProgramFolder(kFolderProgram), u"ExternalTools/");
    case kFolderLanguages:
        return LanguageFolderIn(GetProgramFolder(kFolderProgram));
    case kFolderPortal:
        // Portal and temp sit below the local-data folder and are made as well. If the local-data
        // folder is empty, Below and Made both give empty.
        return Made(Below(GetProgramFolder(kFolderLocalData), u"portal/"));
    case kFolderUserData:
        return UserFolder(kShellFolderAppData);
    case kFolderLocalData:
        return UserFolder(kShellFolderLocalAppData);
    case kFolderTemp:
        return Made(Below(GetProgramFolder(kFolderLocalData), u"temp/"));
    default:
        return CStringW();
    }
}

bool Pr2App::GetLanguageFileName(int kind, CStringW& out) {
    static const char16_t* const kNames[] = {u"rssmews.xml", u"rsstops.xml", u"copyright.txt"};
    // Kinds 0 to 2 index the table. Every other kind, kFileHelp and out-of-range values alike,
    // gets the help page name, so the return value depends only on whether that file is found.
    out = CStringW(kind >= 0 && kind < 3 ? kNames[kind] : u"orvane.html");
    return FindLanguageFile(out);
}

bool Pr2App::FindLanguageFile(CStringW& inOut) {
    const CStringW name(inOut);
    if (!name.HasText()) return false;
    const LanguageModules* modules = GetLanguageModules();
    std::vector<CStringW> codes;
    // The candidate codes are searched in this order: the language string, the current module's
    // language, the user's locale, "enu", then each available language. The first folder that
    // holds the file wins, and a code listed twice is only tested again.
    codes.push_back(LoadLangString(kLanguageCodeText));
    if (modules) codes.push_back(GetLanguageAbbreviation(modules->GetCurrentLanguage()));
    // The thread's, the user's and the system's locale are one here: the user's.
    codes.push_back(GetLanguageAbbreviation(GetUserLocaleId()));
    codes.push_back(CStringW(u"enu"));
    if (modules) {
        std::vector<int> languages;
        modules->GetAvailableLanguages(languages);
        for (const int language : languages) {
            CStringW code;
            modules->GetLanguageInfo(code, 0, language);
            codes.push_back(code);
        }
    }
    const CStringW docFolder = GetProgramFolder(kFolderDoc);
    for (const CStringW& code : codes) {
        // Empty codes are skipped. An empty doc folder skips every code, which leaves only the
        // program-folder fallback.
        if (!code.HasText() || !docFolder.HasText()) continue;
        CStringW path(docFolder);
        path += code;
        path += u'/';
        path += name;
        if (FileExists(path)) {
            inOut = path;
            return true;
        }
    }
    CStringW path = GetProgramFolder(kFolderProgram);
    path += name;
    if (!FileExists(path)) return false;
    inOut = path;
    return true;
}

void Pr2App::MarkBusy() {
    busy_ = true;
    busyStamp_ = MonotonicMilliseconds();
}

bool Pr2App::IsBusy() {
    if (busy_) {
        const int64_t now = MonotonicMilliseconds();
        // With a stamp of 10000, the state is busy for clock readings 10000 to 14000 inclusive. A
        // reading of 14001, or one earlier than the stamp, clears the flag.
        if (now >= busyStamp_ && now <= busyStamp_ + kBusyMilliseconds) return true;
    }
    busy_ = false;
    return false;
}
