// Program entry. Until the main window and the command execution exist the
// program answers --version and reports what its command line asked for.
#include "app/services/CmdExecute_param.h"
#include "core/ContCampo.h"
#include "core/CoreGlobals.h"
#include "core/LanguageModules.h"
#include "core/SystemHelpers.h"
#include "platform/Folders.h"
#include "platform/SettingsStore.h"
#include "platform/SystemLocale.h"
#include "core/ProductConstants.h"
#include "core/Utf8.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

int RunCommandLine(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Orvane %s\n", TextToUtf8(GetProgramVersionText()).c_str());
        return 0;
    }
    ContCampo arguments;
    for (int i = 0; i < argc && ContCampo::IsValidFieldKey(i + 1); ++i)
        arguments.SetText(i + 1, Utf8ToText(argv[i]));
    CmdExecute_param request;
    request.ReadCommandLine(arguments);
    if (!request.cmd.HasText() && request.plainArguments.IsEmpty()) {
        std::printf("Orvane %s\nusage: orvane --version\n", TextToUtf8(GetProgramVersionText()).c_str());
        return 0;
    }
    // Nothing can run yet: say what was asked for and fail, so that a caller
    // driving the program does not take silence for success.
    if (request.cmd.HasText())
        std::fprintf(stderr, "orvane: the command \"%s\" is not available in this version\n",
                     TextToUtf8(request.cmd).c_str());
    CStringW file;
    for (int k = 1; k <= request.plainArguments.MaxKey(); ++k) {
        request.plainArguments.GetText(k, file);
        std::fprintf(stderr, "orvane: cannot open \"%s\": documents are not available in this version\n",
                     TextToUtf8(file).c_str());
    }
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // The locale cache loads from the source installed before the core globals.
    static const SystemLocale systemLocale;
    InstallLocaleSource(&systemLocale);
    InitCoreGlobals();
    std::unique_ptr<SettingsStore> settings = MakeUserSettingsStore();
    InstallSettingsStore(settings.get());
    if (LanguageModules* modules = GetLanguageModules())
        modules->SetFolder(LanguageFolderIn(Utf8ToText(Folders::ProgramFolder())));

    const int rc = RunCommandLine(argc, argv);

    // The store writes what is still pending when it goes.
    InstallSettingsStore(nullptr);
    settings.reset();
    DestroyCoreGlobals();
    return rc;
}
