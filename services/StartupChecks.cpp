/*
 * Warns at startup when the language-module folder is missing. It turns on the warning dialog and
 * reports message 3079 with the folder as subject.
 */
#include "services/StartupChecks.h"

#include "services/MsgMgr.h"
#include "core/LanguageModules.h"
#include "core/Utf8.h"
#include "platform/FileSystem.h"

namespace {

constexpr int kLanguageFolderMissing = 3079;

} // namespace

bool RunStartupChecks() {
    const LanguageModules* modules = GetLanguageModules();
    MsgMgr* messages = GetMsgMgr();
    // Without both managers nothing is checked or reported.
    if (!modules || !messages) return false;
    const CStringW& folder = modules->GetFolder();
    FileSystem::FileInfo info;
    // An empty folder path, a failed lookup or a path that is no folder all count as missing.
    if (folder.HasText() && FileSystem::GetFileInfo(TextToUtf8(folder), info) && info.isFolder) return false;
    messages->SetWarningDialogOn(true);
    messages->ReportValue(folder, kLanguageFolderMissing);
    return true;
}
