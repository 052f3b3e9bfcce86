// Build step: writes the sample documents of text descriptions into a
// folder. Usage: orv_make_samples [--examples] DESCRIPTION... OUTPUT_FOLDER
// With --examples only the examples are written, with the template list
// "examples.cfg" that offers them in File > New.
#include "accounting/AccountingKinds.h"
#include "reports/RegisterAddressBookKinds.h"
#include "app/TabellaSemplice.h"
#include "services/MsgMgr.h"
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "platform/FileSettingsStore.h"
#include "tools/SampleDescription.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Fontconfig keeps its parsed configuration where the leak checker cannot see
// it until FcFini, which a program sharing the library with the window system
// never calls.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    const bool examples = argc > 1 && std::strcmp(argv[1], "--examples") == 0;
    const int first = examples ? 2 : 1;
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: %s [--examples] DESCRIPTION... OUTPUT_FOLDER\n",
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
        RegisterAddressBookKinds();
        const std::string folder = argv[argc - 1];
        std::vector<std::string> countries;
        std::vector<std::string> listed;
        for (int i = first; i < argc - 1 && rc == 0; ++i) {
            SampleDescription description;
            const bool written = description.ReadFile(argv[i]) &&
                                 (examples ? description.WriteExamples(folder) : description.WriteAll(folder));
            if (!written) {
                std::fprintf(stderr, "%s: %s\n", argv[i], description.GetError().c_str());
                CStringW lines;
                messages.GetMessagesText(lines);
                std::fputs(TextToUtf8(lines).c_str(), stderr);
                rc = 1;
            }
            description.AddTemplateListLines(countries, listed);
        }
        if (examples && rc == 0) {
            std::string list = "; The examples of File > New: group, kind, -, title, file, countries and languages\n";
            std::vector<std::string> seen;
            for (const std::string& line : countries) {
                if (std::find(seen.begin(), seen.end(), line) != seen.end()) continue;
                seen.push_back(line);
                list += line + "\n";
            }
            for (const std::string& line : listed)
                list += line + "\n";
            const std::string path = folder + "/examples.cfg";
            if (!FileSettingsStore::WriteFileAtomically(path, list, 0644)) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                rc = 1;
            }
        }
        UnregisterAccountingKinds();
        UnregisterAddressBookKinds();
        UnregisterTabellaSemplice();
        SetMsgMgr(nullptr);
    }
    DestroyCoreGlobals();
    return rc;
}
