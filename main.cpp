// Program entry. The window comes with its own layer; until then every run
// is a run without a window: the command of the command line runs, its answer
// goes to standard output and its error code becomes the exit code.
#include "app/Pr2App.h"
#include "app/services/CmdExecute_param.h"
#include "core/ProductConstants.h"
#include "core/Utf8.h"

#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

constexpr char kUsage[] =
    "usage: orvane -cmd=COMMAND [-cmd_file=FILE] [-cmd_table=TABLE] [-cmd_row=ROW] [-cmd_column=COLUMN]\n"
    "              [-cmd_p1=...] [-cmd_p2=...] [-cmd_op=LETTERS] [-log_file=FILE] [-cmd_exit=1]\n"
    "       orvane --version\n";

} // namespace

// Fontconfig keeps its parsed configuration where the leak checker cannot see
// it until FcFini, which a program sharing the library with the window system
// never calls.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        // The version is a constant of the program: no settings, no language.
        std::printf("Orvane %s\n", TextToUtf8(GetProgramVersionText()).c_str());
        return 0;
    }
    Pr2App app(argc, argv, true);
    const CmdExecute_param& request = app.GetStartupRequest();
    if (!request.cmd.HasText()) {
        if (argc <= 1) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Files to open belong to the window; without one, and without a
        // command, nothing can run.
        CStringW file;
        for (int k = 1; k <= request.plainArguments.MaxKey(); ++k) {
            request.plainArguments.GetText(k, file);
            std::fprintf(stderr, "orvane: \"%s\" is not opened: this version has no window\n",
                         TextToUtf8(file).c_str());
        }
        if (request.plainArguments.IsEmpty()) std::fputs("orvane: no command given (-cmd=...)\n", stderr);
        std::fputs(kUsage, stderr);
        return 1;
    }
    return app.RunWithoutWindow(std::cout, std::cerr);
}
