// Program entry. With a display the program opens its window; the command of
// the command line (if any) then runs from the window's start-up timer. With
// "-cmd_exit=1", or without a display, no window opens: the command runs, its
// answer goes to standard output and its error code becomes the exit code.
#include "app/CommandSocketClient.h"
#include "app/Pr2App.h"
#include "app/frame/Pr2AppWindow.h"
#include "services/CmdExecute_param.h"
#include "core/ContCampo.h"
#include "core/ProductConstants.h"
#include "core/Utf8.h"
#include "platform/qt/QtMessageFilter.h"
#include "platform/DisplayProbe.h"
#include "platform/InstanceMarker.h"
#include "platform/LocalSocketEndpoint.h"
#include "platform/TerminationSignals.h"
#include "services/IpcFrame.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr char kUsage[] =
    "usage: orvane [FILE.qv2 ...]\n"
    "       orvane -cmd=COMMAND [-cmd_file=FILE] [-cmd_table=TABLE] [-cmd_row=ROW] [-cmd_column=COLUMN]\n"
    "              [-cmd_p1=...] [-cmd_p2=...] [-cmd_op=LETTERS] [-log_file=FILE] [-cmd_exit=1]\n"
    "       orvane -ipc_send=execute|request -ipc_topic=TOPIC -ipc_data=TEXT [-ipc_service=NAME]\n"
    "              [-ipc_timeout=SECONDS]\n"
    "       orvane --version\n";

// Client mode: no instance answers (EX_UNAVAILABLE), a step of the
// conversation ran out of time (EX_TEMPFAIL: worth trying again), or the
// switches are wrong.
constexpr int kExitNoInstance = 69;
constexpr int kExitTimedOut = 75;
constexpr int kExitUsage = 1;
constexpr int kErrNotHandled = 11;

bool HasText(const char* value) {
    return value && *value;
}

// A window system to open the window on: an X or Wayland display that
// answers, or a Qt platform chosen explicitly (offscreen in tests). The window
// system's library would end the process on a display that does not answer,
// so a named display is tried first; when none answers the program says so
// and runs as without a display.
bool HasDisplay() {
    if (HasText(std::getenv("QT_QPA_PLATFORM"))) return true;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    if (!HasText(wayland) && !HasText(x11)) return false;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (HasText(wayland) && DisplayProbe::CanReachWayland(wayland, runtime ? runtime : "")) return true;
    if (HasText(x11) && DisplayProbe::CanReachX11(x11)) return true;
    std::fprintf(stderr, "orvane: the display \"%s\" cannot be reached; running without a window\n",
                 HasText(x11) ? x11 : wayland);
    return false;
}

bool AsksToExit(int argc, char** argv) {
    ContCampo arguments;
    for (int i = 0; i < argc && ContCampo::IsValidFieldKey(i + 1); ++i)
        arguments.AppendNewKey(i + 1, Utf8ToText(argv[i] ? argv[i] : ""));
    CmdExecute_param request;
    request.ReadCommandLine(arguments);
    return request.exitAfter;
}

// Without a window: the command runs and answers on the terminal.
int RunWithoutWindow(int argc, char** argv) {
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
            std::fprintf(stderr, "orvane: \"%s\" is not opened: there is no display to show it on\n",
                         TextToUtf8(file).c_str());
        }
        if (request.plainArguments.IsEmpty()) std::fputs("orvane: no command given (-cmd=...)\n", stderr);
        std::fputs(kUsage, stderr);
        return 1;
    }
    // A signal lets the command finish (its writes are temporary files
    // renamed into place); the program then ends as after its command.
    TerminationSignals::Install();
    const int exitCode = app.RunWithoutWindow(std::cout, std::cerr);
    if (const int number = TerminationSignals::Received()) return 128 + number;
    return exitCode;
}

// The value of "-key=value" among the arguments; false when absent.
bool FindSwitch(int argc, char** argv, const char* key, std::string& value) {
    const size_t length = std::strlen(key);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], key, length) == 0 && argv[i][length] == '=') {
            value = argv[i] + length + 1;
            return true;
        }
    }
    return false;
}

// "-ipc_timeout=SECONDS": a positive number of seconds (a fraction allowed,
// at most a day) in milliseconds; 0 when the text is not one.
int ParseTimeoutSeconds(const std::string& text) {
    long long ms = 0, scale = 1000;
    int digits = 0;
    bool point = false;
    for (const char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9' && ms <= 86400LL * 1000) {
            ++digits;
            if (!point)
                ms = ms * 10 + (c - '0') * 1000;
            else if (scale > 1)
                ms += (c - '0') * (scale /= 10);
        } else {
            return 0;
        }
    }
    return digits > 0 && ms >= 1 && ms <= 86400LL * 1000 ? int(ms) : 0;
}

// One transaction sent to the running instance; its data goes to standard
// output exactly, its error code becomes the exit code.
int RunClientMode(int argc, char** argv, const std::string& send) {
    std::string topic, data, service = TextToUtf8(GetProgramId()), timeout;
    FindSwitch(argc, argv, "-ipc_service", service);
    const bool execute = send == "execute";
    if ((!execute && send != "request") || !FindSwitch(argc, argv, "-ipc_topic", topic) ||
        !FindSwitch(argc, argv, "-ipc_data", data)) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    if (data.size() + 5 > IpcFrame::kMaxClientBody || !IpcFrame::IsCleanText(data)) {
        std::fputs("orvane: -ipc_data must be UTF-8 without NUL, at most 64 KiB\n", stderr);
        return kExitUsage;
    }
    CommandSocketClient client(LocalSocketEndpoint::DefaultFolder(), TextToUtf8(GetProgramId()));
    if (FindSwitch(argc, argv, "-ipc_timeout", timeout)) {
        const int ms = ParseTimeoutSeconds(timeout);
        if (ms == 0) {
            std::fputs("orvane: -ipc_timeout must be a number of seconds above 0, at most 86400\n", stderr);
            return kExitUsage;
        }
        client.SetTimeouts({ms, ms, ms});
    }
    std::string why;
    IpcFrame reply;
    if (!client.Connect(service, topic, why) ||
        !client.Transact(execute ? IpcFrame::kExecute : IpcFrame::kRequest, data, reply, why)) {
        const CommandSocketClient::Step late = client.GetTimedOutStep();
        if (late != CommandSocketClient::Step::kNone) {
            std::fprintf(stderr, "orvane: timed out in the %s step: %s\n",
                         CommandSocketClient::GetStepName(late), why.c_str());
            return kExitTimedOut;
        }
        std::fprintf(stderr, "orvane: %s\n", why.c_str());
        return kExitNoInstance;
    }
    if (execute) return reply.flag || reply.errorCode != 0 ? reply.errorCode : kErrNotHandled;
    std::fwrite(reply.text1.data(), 1, reply.text1.size(), stdout);
    return reply.errorCode;
}

// "orvane FILE..." while an instance runs: each existing file goes to that
// instance's window, quoted as the desktop's open sends it (the instance takes
// off one pair of quotes, so a name with quotes of its own arrives whole). False when there is nothing to hand over or no instance
// takes it: the program then starts as usual.
bool HandOverFiles(int argc, char** argv) {
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i][0] || argv[i][0] == '-') return false;
        std::error_code error;
        const std::filesystem::path path = std::filesystem::absolute(argv[i], error);
        if (!error && std::filesystem::is_regular_file(path, error))
            paths.push_back(path.lexically_normal().string());
    }
    if (paths.empty()) return false;
    for (const std::string& path : paths) {
        CommandSocketClient client(LocalSocketEndpoint::DefaultFolder(), TextToUtf8(GetProgramId()));
        std::string why;
        IpcFrame reply;
        if (!client.Connect(TextToUtf8(GetProgramId()), "SYSTEM", why) ||
            !client.Transact(IpcFrame::kExecute, "\"" + path + "\"", reply, why)) {
            const CommandSocketClient::Step late = client.GetTimedOutStep();
            if (late != CommandSocketClient::Step::kNone)
                std::fprintf(stderr, "orvane: timed out in the %s step handing \"%s\" over: %s\n",
                             CommandSocketClient::GetStepName(late), path.c_str(), why.c_str());
            return false;
        }
    }
    return true;
}

int RunWithWindow(int argc, char** argv) {
    QtMessageFilter::Install();
    // Qt takes its own options (-platform ...) out of the arguments first.
    QApplication qt(argc, argv);
    Pr2App app(argc, argv, true);
    Pr2AppWindow window(app);
    window.SetCommandSocketFolder(LocalSocketEndpoint::DefaultFolder());
    window.SetHandlesTerminationSignals(true);
    if (!window.InitInstance()) return 1;
    QApplication::exec();
    return window.TermInstance();
}

} // namespace

// Fontconfig keeps its parsed configuration where the leak checker cannot see
// it until FcFini, which a program sharing the library with the window system
// never calls; the desktop bus library of the window system keeps a buffer of
// its connection to the end of the process.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        // The version is a constant of the program: no settings, no language.
        std::printf("Orvane %s\n", TextToUtf8(GetProgramVersionText()).c_str());
        return 0;
    }
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::string send;
    if (FindSwitch(argc, argv, "-ipc_send", send)) return RunClientMode(argc, argv, send);
    if (argc > 1 && HandOverFiles(argc, argv)) return 0;
    // Held for the whole run: other programs can see that an instance runs.
    const InstanceMarker marker(LocalSocketEndpoint::DefaultFolder(), TextToUtf8(GetProgramId()));
    // "-cmd_exit=1" never opens a window, even where a display exists.
    if (AsksToExit(argc, argv) || !HasDisplay()) return RunWithoutWindow(argc, argv);
    return RunWithWindow(argc, argv);
}
