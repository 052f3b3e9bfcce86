#include "platform/Shell.h"

#include "platform/DesktopFeedback.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <mutex>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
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

struct LateRefusal {
    std::string subject;
    std::string helper;
    int code;
};

std::mutex& LateRefusalsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<LateRefusal>& LateRefusals() {
    static std::vector<LateRefusal> refusals;
    return refusals;
}

// A helper slower than the accept wait (a busy machine) still answers with its
// own codes 1-5. Only an answer that comes soon is a refusal: a handler that
// ran in the foreground and ends much later says nothing about the hand-over.
constexpr auto kLateAnswerWindow = std::chrono::seconds(20);

void ReapHandOverInBackground(pid_t pid, const std::string& subject, const std::string& helper) {
    try {
        std::thread([pid, subject, helper, waitedFrom = std::chrono::steady_clock::now()] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0)
                if (errno != EINTR) return;
            if (std::chrono::steady_clock::now() - waitedFrom > kLateAnswerWindow) return;
            const int code = StatusCode(status);
            if (code < 1 || code > 5) return;
            const std::lock_guard<std::mutex> lock(LateRefusalsMutex());
            LateRefusals().push_back({subject, helper, code});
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

// The filter guard: a forked copy of this process that starts the filter
// program, adopts every orphan of its tree (PR_SET_CHILD_SUBREAPER) and ends
// only when the whole tree is gone. It runs in a copy of a threaded program,
// so it uses system calls and fixed storage only.

struct GuardReport {
    int end = 0;    // a FilterEnd
    int status = 0; // the program's wait status, when it ended
};

constexpr int kTermGraceMs = 1000;
// How often the waiting program asks whether to go on.
constexpr int kKeepWaitingSliceMs = 20;

class Pipe {
public:
    Pipe() = default;
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    bool Open() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        read = fds[0];
        write = fds[1];
        return true;
    }
    void CloseRead() {
        if (read >= 0) close(read);
        read = -1;
    }
    void CloseWrite() {
        if (write >= 0) close(write);
        write = -1;
    }
    int read = -1;
    int write = -1;
};

void CloseAllBut(int keepA, int keepB) {
    const int low = std::min(keepA, keepB), high = std::max(keepA, keepB);
    const auto closeRange = [](int first, int last) {
        if (first > last) return;
        if (syscall(SYS_close_range, unsigned(first), unsigned(last), 0u) == 0) return;
        for (int fd = first; fd <= last && fd < 65536; ++fd)
            close(fd);
    };
    closeRange(STDERR_FILENO + 1, low - 1);
    closeRange(low + 1, high - 1);
    closeRange(high + 1, 0x7fffffff);
}

// The parent's number from "pid (name) state ppid ...": the name may hold
// blanks and parentheses, so the last ')' ends it.
pid_t ParentInStat(const char* text, ssize_t length) {
    ssize_t close = -1;
    for (ssize_t i = 0; i < length; ++i)
        if (text[i] == ')') close = i;
    if (close < 0 || close + 4 >= length) return -1;
    pid_t parent = 0;
    for (ssize_t i = close + 4; i < length && text[i] >= '0' && text[i] <= '9'; ++i)
        parent = parent * 10 + (text[i] - '0');
    return parent;
}

// Sends sig to every child of this process, found in /proc (not every kernel
// lists a process's children itself); the number of children found.
int SignalChildren(int sig) {
    const pid_t self = getpid();
    const int proc = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0) return 0;
    int found = 0;
    alignas(dirent64) char entries[8192];
    for (;;) {
        const ssize_t n = getdents64(proc, entries, sizeof entries);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            const char* name = entry->d_name;
            pid_t pid = 0;
            bool number = name[0] != '\0';
            char path[64];
            size_t length = 0;
            for (; name[length] != '\0'; ++length) {
                if (name[length] < '0' || name[length] > '9' || length > 20) {
                    number = false;
                    break;
                }
                pid = pid * 10 + (name[length] - '0');
                path[length] = name[length];
            }
            if (!number || pid == self) continue;
            const char tail[] = "/stat";
            for (size_t i = 0; i < sizeof tail; ++i)
                path[length + i] = tail[i];
            const int stat = openat(proc, path, O_RDONLY | O_CLOEXEC);
            if (stat < 0) continue;
            char text[512];
            const ssize_t got = ::read(stat, text, sizeof text);
            close(stat);
            if (ParentInStat(text, got) != self) continue;
            kill(pid, sig);
            ++found;
        }
    }
    close(proc);
    return found;
}

// Kills every process left below this one and collects them all: a killed
// child's own children become ours and go in the next round.
void KillTree() {
    for (;;) {
        const int found = SignalChildren(SIGKILL);
        int status = 0;
        const pid_t pid = waitpid(-1, &status, found > 0 ? 0 : WNOHANG);
        if (pid < 0 && errno == ECHILD) return;
        if (pid == 0) {
            // A child the look missed (it became ours meanwhile): look again.
            const timespec pause{0, 1000000};
            nanosleep(&pause, nullptr);
        }
    }
}

// Until the program ends (true, status collected), limitMs pass (below 0:
// no limit) or the line from the waiting program has something or closes.
bool GuardWait(pid_t leader, int control, int& status, int limitMs) {
    const int pidfd = int(syscall(SYS_pidfd_open, leader, 0));
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    bool ended = false;
    for (;;) {
        const pid_t answer = waitpid(leader, &status, WNOHANG);
        if (answer == leader) {
            ended = true;
            break;
        }
        if (answer < 0 && errno != EINTR) break;
        // Kernels before 5.3 have no process descriptors: look again shortly.
        int timeout = pidfd >= 0 ? -1 : 10;
        if (limitMs >= 0) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const long long spent =
                (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000;
            if (spent >= limitMs) break;
            const int left = int(limitMs - spent);
            timeout = timeout < 0 ? left : std::min(timeout, left);
        }
        pollfd fds[2]{};
        nfds_t count = 0;
        if (pidfd >= 0) fds[count++] = pollfd{pidfd, POLLIN, 0};
        if (control >= 0) fds[count++] = pollfd{control, POLLIN, 0};
        if (poll(fds, count, timeout) > 0 && control >= 0 &&
            (fds[count - 1].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
            break;
    }
    if (pidfd >= 0) close(pidfd);
    return ended;
}

[[noreturn]] void RunGuard(char* const* args, const posix_spawn_file_actions_t* actions,
                           const posix_spawnattr_t* attr, int control, int report) {
    // Our handlers are the program's, not the guard's. Signals meant for the
    // program's group do not end the guard: it ends when the program closes
    // the line (also when it dies), never leaving the tree behind.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP) sigaction(sig, &action, nullptr);
    action.sa_handler = SIG_IGN;
    for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE})
        sigaction(sig, &action, nullptr);
    CloseAllBut(control, report);
    GuardReport result;
    pid_t leader = 0;
    if (prctl(PR_SET_CHILD_SUBREAPER, 1L, 0L, 0L, 0L) != 0 ||
        posix_spawn(&leader, args[0], actions, attr, args, environ) != 0) {
        result.end = int(FilterEnd::kNotStarted);
    } else if (GuardWait(leader, control, result.status, -1)) {
        result.end = int(FilterEnd::kEnded);
    } else {
        result.end = int(FilterEnd::kStopped);
        kill(-leader, SIGTERM);
        SignalChildren(SIGTERM);
        int status = 0;
        GuardWait(leader, -1, status, kTermGraceMs);
    }
    KillTree();
    ssize_t written = 0;
    do {
        written = ::write(report, &result, sizeof result);
    } while (written < 0 && errno == EINTR);
    _exit(0);
}

bool ReadReport(int fd, GuardReport& result) {
    ssize_t got = 0;
    do {
        got = read(fd, &result, sizeof result);
    } while (got < 0 && errno == EINTR);
    return got == ssize_t(sizeof result);
}

// Waits up to waitMs for the guard's report, asking keepWaiting every slice;
// false without one (time out, or cancelled is set).
bool WaitForReport(int fd, int waitMs, const std::function<bool()>& keepWaiting, GuardReport& result,
                   bool& cancelled) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(waitMs, 0));
    for (;;) {
        const long long left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        const int slice = keepWaiting ? int(std::min<long long>(left, kKeepWaitingSliceMs)) : int(left);
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, slice) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0)
            return ReadReport(fd, result);
        if (keepWaiting && !keepWaiting()) {
            cancelled = true;
            return false;
        }
    }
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
        ReapHandOverInBackground(pid, subject, argv[0]);
        return true;
    }
    const int code = StatusCode(status);
    if (code == 0) return true;
    CurrentDesktopFeedback().ReportRefusal(subject, argv[0], RefusalOfExitCode(code));
    return false;
}

bool ReportLateDesktopRefusals() {
    std::vector<LateRefusal> refusals;
    {
        const std::lock_guard<std::mutex> lock(LateRefusalsMutex());
        refusals.swap(LateRefusals());
    }
    for (const LateRefusal& refusal : refusals)
        CurrentDesktopFeedback().ReportRefusal(refusal.subject, refusal.helper, RefusalOfExitCode(refusal.code));
    return !refusals.empty();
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

FilterEnd RunFilter(const std::vector<std::string>& argv, int waitMs, int* exitStatus,
                    const std::function<bool()>& keepWaiting) {
    if (argv.empty() || argv[0].empty() || argv[0][0] != '/') return FilterEnd::kNotStarted;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) {
        if (a.find('\0') != std::string::npos) return FilterEnd::kNotStarted;
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    // Everything the guard needs is made here: after the fork it allocates nothing.
    SpawnSetup setup;
    if (!setup.Prepare()) return FilterEnd::kNotStarted;
    posix_spawn_file_actions_t* actions = const_cast<posix_spawn_file_actions_t*>(setup.Actions());
    posix_spawnattr_t* attr = const_cast<posix_spawnattr_t*>(setup.Attr());
    short flags = 0;
    sigset_t defaults;
    if (posix_spawnattr_getflags(attr, &flags) != 0 ||
        posix_spawnattr_setflags(attr, short(flags | POSIX_SPAWN_SETPGROUP)) != 0 ||
        posix_spawnattr_setpgroup(attr, 0) != 0 || posix_spawnattr_getsigdefault(attr, &defaults) != 0 ||
        sigaddset(&defaults, SIGHUP) != 0 || posix_spawnattr_setsigdefault(attr, &defaults) != 0 ||
        posix_spawn_file_actions_addopen(actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) != 0 ||
        posix_spawn_file_actions_addopen(actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0) != 0 ||
        posix_spawn_file_actions_addclosefrom_np(actions, STDERR_FILENO + 1) != 0)
        return FilterEnd::kNotStarted;
    Pipe control, report;
    if (!control.Open() || !report.Open()) return FilterEnd::kNotStarted;
    const pid_t guard = fork();
    if (guard < 0) return FilterEnd::kNotStarted;
    if (guard == 0) RunGuard(args.data(), actions, attr, control.read, report.write);
    control.CloseRead();
    report.CloseWrite();

    GuardReport result{};
    bool cancelled = false;
    bool reported = WaitForReport(report.read, waitMs, keepWaiting, result, cancelled);
    if (!reported) {
        // The guard stops the program and its tree when our end of the line closes.
        control.CloseWrite();
        reported = ReadReport(report.read, result);
    }
    int guardStatus = 0;
    while (waitpid(guard, &guardStatus, 0) < 0 && errno == EINTR) {
    }
    if (!reported) return cancelled ? FilterEnd::kCancelled : FilterEnd::kStopped;
    if (result.end == int(FilterEnd::kEnded)) {
        if (exitStatus) *exitStatus = StatusCode(result.status);
        return FilterEnd::kEnded;
    }
    if (result.end == int(FilterEnd::kNotStarted)) return FilterEnd::kNotStarted;
    return cancelled ? FilterEnd::kCancelled : FilterEnd::kStopped;
}

} // namespace Shell
