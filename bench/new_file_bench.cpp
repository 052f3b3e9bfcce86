// Timing of File > New against opening a file, in the program's window on
// Qt's offscreen platform: the template lists of the examples folder read and
// the "Create new file" dialog shown (what the command does before the user
// acts), and company.qv2 opened in a window and closed again. File > New
// should take less time than the opening. Each figure is the median of
// several runs, in milliseconds.
// Usage: new_file_bench [EXAMPLES_FOLDER [FILE]] (the build's by default).
#include "GridBench.h"

#include "app/Pr2App.h"
#include "app/frame/DlgOrvCartellaScegliNuova.h"
#include "app/frame/Pr2AppWindow.h"
#include "app/frame/ShBaseClient.h"
#include "core/CoreGlobals.h"
#include "core/ListaContCampo.h"
#include "core/Utf8.h"
#include "document/DocumentList.h"
#include "document/FileKinds.h"
#include "document/OrvCartella.h"
#include "document/PromptService.h"
#include "platform/SettingsStore.h"
#include "services/ManualTimerScheduler.h"
#include "services/ProgramSettings.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 15;
using gridbench::Median;
using gridbench::Millis;

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string examples = argc > 1 ? argv[1] : ORV_EXAMPLES;
    const std::string file = argc > 2 ? argv[2] : std::string(ORV_EXAMPLES) + "/company.qv2";
    QApplication qt(argc, argv);
    InitCoreGlobals();
    int rc = 0;
    {
        MemorySettingsStore store;
        SettingsStore* previous = InstallSettingsStore(&store);
        // Nothing may wait for an answer: every question is answered as unscripted.
        PromptService prompts;
        PromptService* previousPrompts = SetPromptService(&prompts);
        const char* arguments[] = {"orvane"};
        Pr2App app(1, arguments, false);
        ManualTimerScheduler timers;
        Pr2AppWindow window(app, &timers);
        if (!window.InitInstance()) {
            std::fprintf(stderr, "the window does not start\n");
            return 1;
        }
        QApplication::processEvents();
        int listed = 0;
        std::vector<double> news;
        std::vector<double> opens;
        for (int run = 0; run < kRuns && rc == 0; ++run) {
            news.push_back(Millis([&] {
                ListaContCampo templates;
                LoadTemplateLists(templates, Utf8ToText(examples));
                listed = templates.GetCount();
                ProgramSettings settings;
                DlgOrvCartellaScegliNuova dialog(nullptr, settings);
                dialog.templates = templates;
                dialog.show();
                QApplication::processEvents();
                dialog.hide();
            }));
            OrvCartella* document = nullptr;
            opens.push_back(Millis([&] {
                document = window.GetClient()->OpenFile(Utf8ToText(file));
                QApplication::processEvents();
            }));
            if (!document) {
                std::fprintf(stderr, "%s does not open\n", file.c_str());
                rc = 1;
                break;
            }
            // Opening rechecks the file; closing it asks nothing.
            document->SetModified(false);
            window.GetClient()->RouteCommand(ShBaseClient::kCmdCloseAll);
            QApplication::processEvents();
        }
        if (rc == 0) {
            std::printf("File > New shown (%d template rows): %8.2f ms\n", listed, Median(news));
            std::printf("%s opened:   %8.2f ms\n", file.c_str(), Median(opens));
        }
        window.TermInstance();
        SetPromptService(previousPrompts);
        InstallSettingsStore(previous);
    }
    DestroyCoreGlobals();
    return rc;
}
