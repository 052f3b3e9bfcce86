// Build step: writes the sample documents of text descriptions into a
// folder. Usage: orv_make_samples DESCRIPTION... OUTPUT_FOLDER
#include "accounting/AccountingKinds.h"
#include "app/TabellaSemplice.h"
#include "services/MsgMgr.h"
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "tools/SampleDescription.h"

#include <cstdio>

// Fontconfig keeps its parsed configuration where the leak checker cannot see
// it until FcFini, which a program sharing the library with the window system
// never calls.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DESCRIPTION... OUTPUT_FOLDER\n",
                     argc > 0 ? argv[0] : "orv_make_samples");
        return 2;
    }
    InitCoreGlobals();
    int rc = 0;
    {
        // Refused cells and failed saves report here; they are printed below.
        MsgMgr messages;
        SetMsgMgr(&messages);
        RegisterTabellaSemplice();
        RegisterAccountingKinds();
        const char* folder = argv[argc - 1];
        for (int i = 1; i < argc - 1 && rc == 0; ++i) {
            SampleDescription description;
            if (!description.ReadFile(argv[i]) || !description.WriteAll(folder)) {
                std::fprintf(stderr, "%s: %s\n", argv[i], description.GetError().c_str());
                CStringW lines;
                messages.GetMessagesText(lines);
                std::fputs(TextToUtf8(lines).c_str(), stderr);
                rc = 1;
            }
        }
        UnregisterAccountingKinds();
        UnregisterTabellaSemplice();
        SetMsgMgr(nullptr);
    }
    DestroyCoreGlobals();
    return rc;
}
