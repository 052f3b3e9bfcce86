#include "platform/Shell.h"

#include "platform/DesktopFeedback.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace Shell {

namespace {

std::string& OpenerProgram() {
    static std::string program = "xdg-open";
    return program;
}

std::atomic<int> g_acceptWaitMs{1500};

class SpawnSetup {
public:
    SpawnSetup() {
        okActions_ = posix_spawn_file_actions_init(&actions_) == 0;
        okAttr_ = posix_spawnattr_init(&attr_) == 0;
    }
    ~SpawnSetup() {
        if (okActions_) posix_spawn_file_actions_destroy(&actions_);
        if (okAttr_) posix_spawnattr_destroy(&attr_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // The child reads nothing of ours and starts with a clean signal state.
    bool Prepare() {
        if (!okActions_ || !okAttr_) return false;
        if (posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0) != 0)
            return false;
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGQUIT);
        sigaddset(&defaults, SIGTERM);
        return posix_spawnattr_setsigmask(&attr_, &none) == 0 &&
               posix_spawnattr_setsigdefault(&attr_, &defaults) == 0 &&
               posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    }
    const posix_spawn_file_actions_t* Actions() const { return &actions_; }
    const posix_spawnattr_t* Attr() const { return &attr_; }

private:
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attr_{};
    bool okActions_ = false;
    bool okAttr_ = false;
};

bool Spawn(const std::vector<std::string>& argv, pid_t& pid) {
    if (argv.empty() || argv[0].empty()) {
        errno = EINVAL;
        return false;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) {
        // A zero byte would cut the argument short without anyone noticing.
        if (a.find('\0') != std::string::npos) {
            errno = EINVAL;
            return false;
        }
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    SpawnSetup setup;
    if (!setup.Prepare()) return false;
    const bool search = argv[0].find('/') == std::string::npos;
    const int rc = search ? posix_spawnp(&pid, args[0], setup.Actions(), setup.Attr(), args.data(), environ)
                          : posix_spawn(&pid, args[0], setup.Actions(), setup.Attr(), args.data(), environ);
    if (rc != 0) {
        errno = rc;
        return false;
    }
    return true;
}

int StatusCode(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Collects the child's status when it ends, so that it does not stay a zombie.
void ReapInBackground(pid_t pid) {
    try {
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (...) {
        // No thread: the child becomes a zombie until we exit, which is harmless.
    }
}

// Waits up to waitMs for the child to end; true when it did. With collect its
// status is collected into status; without, the child is left unreaped, so
// that its number (and its process group's) stays taken.
bool WaitForEnd(pid_t pid, int waitMs, bool collect, int& status) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    bool ended = false;
    for (;;) {
        int r = 0;
        if (collect) {
            const pid_t answer = waitpid(pid, &status, WNOHANG);
            r = answer == pid ? 1 : (answer < 0 && errno != EINTR ? -1 : 0);
        } else {
            siginfo_t info{};
            const int answer = waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT);
            r = answer == 0 && info.si_pid == pid ? 1 : (answer < 0 && errno != EINTR ? -1 : 0);
        }
        if (r != 0) {
            ended = r > 0;
            break;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        if (pidfd >= 0) {
            pollfd p{pidfd, POLLIN, 0};
            poll(&p, 1, int(left));
        } else {
            // Kernels before 5.3 have no process descriptors: look again shortly.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(left, 10)));
        }
    }
    if (pidfd >= 0) close(pidfd);
    return ended;
}

// The desktop helpers' exit codes: 1 a wrong command line, 2 a missing file,
// 3 a missing tool (nothing to hand it to), 4 the action failed, 5 no read
// permission. A helper killed by a signal failed as well.
DesktopRefusal RefusalOfExitCode(int code) {
    switch (code) {
    case 1:
        return DesktopRefusal::kBadRequest;
    case 2:
        return DesktopRefusal::kNotFound;
    case 3:
        return DesktopRefusal::kNoHandler;
    case 5:
        return DesktopRefusal::kNoAccess;
    default:
        return DesktopRefusal::kFailed;
    }
}

} // namespace

void SetDesktopOpener(const std::string& program) {
    OpenerProgram() = program;
}

const std::string& DesktopOpener() {
    return OpenerProgram();
}

void SetDesktopAcceptWait(int ms) {
    g_acceptWaitMs = ms < 0 ? 0 : ms;
}

int DesktopAcceptWait() {
    return g_acceptWaitMs;
}

bool HandToDesktop(const std::vector<std::string>& argv, const std::string& subject, int acceptMs) {
    pid_t pid = 0;
    if (!Spawn(argv, pid)) {
        if (!argv.empty())
            CurrentDesktopFeedback().ReportRefusal(subject, argv[0], DesktopRefusal::kNoHelper);
        return false;
    }
    int status = 0;
    if (!WaitForEnd(pid, acceptMs < 0 ? DesktopAcceptWait() : acceptMs, true, status)) {
        ReapInBackground(pid);
        return true;
    }
    const int code = StatusCode(status);
    if (code == 0) return true;
    CurrentDesktopFeedback().ReportRefusal(subject, argv[0], RefusalOfExitCode(code));
    return false;
}

bool OpenWithDesktop(const std::string& target, int acceptMs) {
    if (target.empty()) return false;
    // The opener takes a leading '-' for an option of its own.
    const std::string argument = target[0] == '-' ? "./" + target : target;
    return HandToDesktop({OpenerProgram(), argument}, target, acceptMs);
}

bool SendFileByMail(const std::string& file, const std::string& subject, int acceptMs) {
    if (file.empty()) return false;
    std::vector<std::string> argv = {"xdg-email", "--attach", file};
    if (!subject.empty()) {
        argv.push_back("--subject");
        argv.push_back(subject);
    }
    return HandToDesktop(argv, file, acceptMs);
}

bool StartProgram(const std::vector<std::string>& argv, int waitMs, int* exitStatus) {
    pid_t pid = 0;
    if (!Spawn(argv, pid)) return false;
    if (waitMs <= 0) {
        ReapInBackground(pid);
        return true;
    }
    int status = 0;
    if (!WaitForEnd(pid, waitMs, true, status)) {
        ReapInBackground(pid);
        return false;
    }
    if (exitStatus) *exitStatus = StatusCode(status);
    return true;
}

FilterEnd RunFilter(const std::vector<std::string>& argv, int waitMs, int* exitStatus) {
    if (argv.empty() || argv[0].empty() || argv[0][0] != '/') return FilterEnd::kNotStarted;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) {
        if (a.find('\0') != std::string::npos) return FilterEnd::kNotStarted;
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    SpawnSetup setup;
    if (!setup.Prepare()) return FilterEnd::kNotStarted;
    posix_spawn_file_actions_t* actions = const_cast<posix_spawn_file_actions_t*>(setup.Actions());
    posix_spawnattr_t* attr = const_cast<posix_spawnattr_t*>(setup.Attr());
    short flags = 0;
    if (posix_spawnattr_getflags(attr, &flags) != 0 ||
        posix_spawnattr_setflags(attr, short(flags | POSIX_SPAWN_SETPGROUP)) != 0 ||
        posix_spawnattr_setpgroup(attr, 0) != 0 ||
        posix_spawn_file_actions_addopen(actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) != 0 ||
        posix_spawn_file_actions_addopen(actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0) != 0 ||
        posix_spawn_file_actions_addclosefrom_np(actions, STDERR_FILENO + 1) != 0)
        return FilterEnd::kNotStarted;
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], actions, attr, args.data(), environ) != 0) return FilterEnd::kNotStarted;
    int status = 0;
    const bool ended = waitMs > 0 && WaitForEnd(pid, waitMs, false, status);
    if (!ended) {
        kill(-pid, SIGTERM);
        WaitForEnd(pid, 1000, false, status);
    }
    // The leader is not collected yet, so the group number is still ours.
    kill(-pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended) return FilterEnd::kStopped;
    if (exitStatus) *exitStatus = StatusCode(status);
    return FilterEnd::kEnded;
}

} // namespace Shell
