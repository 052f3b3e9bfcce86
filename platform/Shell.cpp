#include "platform/Shell.h"

#include "platform/DesktopFeedback.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <string_view>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>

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

// The children this process started through Spawn and has not collected yet:
// never taken for processes a filter's tree left behind.
struct OwnChildren {
    std::mutex mutex;
    std::vector<pid_t> pids;
};

OwnChildren& SharedOwnChildren() {
    // Never destroyed: a reaper may still run while the program exits.
    static OwnChildren* const children = new OwnChildren;
    return *children;
}

void RememberOwnChild(pid_t pid) {
    OwnChildren& own = SharedOwnChildren();
    const std::lock_guard<std::mutex> lock(own.mutex);
    own.pids.push_back(pid);
}

void ForgetOwnChild(pid_t pid) {
    OwnChildren& own = SharedOwnChildren();
    const std::lock_guard<std::mutex> lock(own.mutex);
    own.pids.erase(std::remove(own.pids.begin(), own.pids.end(), pid), own.pids.end());
}

bool IsOwnChild(pid_t pid) {
    OwnChildren& own = SharedOwnChildren();
    const std::lock_guard<std::mutex> lock(own.mutex);
    return std::find(own.pids.begin(), own.pids.end(), pid) != own.pids.end();
}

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
    RememberOwnChild(pid);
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
            ForgetOwnChild(pid);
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

// A helper slower than the accept wait (a busy machine) still answers with its
// own codes 1-5. Only an answer that comes soon is a refusal: a handler that
// ran in the foreground and ends much later says nothing about the hand-over.
constexpr auto kLateAnswerWindow = std::chrono::seconds(20);

// What the hand-over reapers share with the window's thread. Made once and
// never destroyed: a reaper may still run while the program exits.
struct LateAnswers {
    std::mutex mutex;
    std::vector<LateRefusal> refusals;
    // Hand-overs whose helper still runs, and the end of the latest one's window.
    int waiting = 0;
    std::chrono::steady_clock::time_point lastWindowEnd{};
};

LateAnswers& SharedLateAnswers() {
    static LateAnswers* const answers = new LateAnswers;
    return *answers;
}

void ReapHandOverInBackground(pid_t pid, const std::string& subject, const std::string& helper) {
    LateAnswers& shared = SharedLateAnswers();
    const auto windowEnd = std::chrono::steady_clock::now() + kLateAnswerWindow;
    {
        const std::lock_guard<std::mutex> lock(shared.mutex);
        ++shared.waiting;
        shared.lastWindowEnd = std::max(shared.lastWindowEnd, windowEnd);
    }
    try {
        std::thread([pid, subject, helper, windowEnd, &shared] {
            int status = 0;
            pid_t answer = 0;
            while ((answer = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
            }
            ForgetOwnChild(pid);
            const std::lock_guard<std::mutex> lock(shared.mutex);
            --shared.waiting;
            // Decided under the lock, against the same clock as the poll, so
            // that an answer the poll has given up on is never kept.
            if (answer != pid || std::chrono::steady_clock::now() > windowEnd) return;
            const int code = StatusCode(status);
            if (code >= 1 && code <= 5) shared.refusals.push_back({subject, helper, code});
        }).detach();
    } catch (...) {
        // No thread: the child becomes a zombie until we exit, which is harmless.
        const std::lock_guard<std::mutex> lock(shared.mutex);
        --shared.waiting;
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
    if (ended && collect) ForgetOwnChild(pid);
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
// How long the guard goes on killing and collecting what is left.
constexpr int kKillTreeLimitMs = 2000;
// How long a stop waits for the guard's report: its grace and its clean-up,
// with room to spare on a busy machine. Past it the filter counts as stopped
// and the guard, still cleaning up, is collected in the background.
constexpr int kStopReportWaitMs = kTermGraceMs + kKillTreeLimitMs + 3000;
// How often the waiting program asks whether to go on.
constexpr int kKeepWaitingSliceMs = 20;

long long ElapsedMs(const timespec& start) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000;
}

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
// child's own children become ours and go in the next round. Bounded: without
// /proc only the program's group and the children we know of are found, and a
// process that cannot die (stuck in the kernel) is given up on, rather than
// the guard never answering.
void KillTree(pid_t group, pid_t link) {
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        if (group > 0) kill(-group, SIGKILL);
        if (link > 0) kill(link, SIGKILL);
        SignalChildren(SIGKILL);
        int status = 0;
        pid_t pid = 0;
        while ((pid = waitpid(-1, &status, WNOHANG)) > 0 || (pid < 0 && errno == EINTR)) {
            // Collected numbers may be anyone's now.
            if (pid == link) link = 0;
            if (pid == group) group = 0;
        }
        if (pid < 0 && errno == ECHILD) return;
        if (ElapsedMs(start) >= kKillTreeLimitMs) return;
        const timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
}

// Until the process ends (true, status collected), limitMs pass (below 0: no
// limit) or the line from the waiting program has something or closes. A
// process of 0 (not known) is not looked at: only the limit and the line end
// the wait.
bool GuardWait(pid_t pid, int control, int& status, int limitMs) {
    const int pidfd = pid > 0 ? int(syscall(SYS_pidfd_open, pid, 0)) : -1;
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    bool ended = false;
    for (;;) {
        if (pid > 0) {
            const pid_t answer = waitpid(pid, &status, WNOHANG);
            if (answer == pid) {
                ended = true;
                break;
            }
            if (answer < 0 && errno != EINTR) break;
        }
        // Kernels before 5.3 have no process descriptors: look again shortly.
        int timeout = pidfd >= 0 || pid <= 0 ? -1 : 10;
        if (limitMs >= 0) {
            const long long spent = ElapsedMs(start);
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

bool ReadWhole(int fd, void* into, size_t size) {
    ssize_t got = 0;
    do {
        got = ::read(fd, into, size);
    } while (got < 0 && errno == EINTR);
    return got == ssize_t(size);
}

bool WriteWhole(int fd, const void* from, size_t size) {
    ssize_t written = 0;
    do {
        written = ::write(fd, from, size);
    } while (written < 0 && errno == EINTR);
    return written == ssize_t(size);
}

// No signal blocked and every one at its default, as a new program expects
// (after a fork: nothing here allocates).
void DefaultSignals() {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP) sigaction(sig, &action, nullptr);
}

// The program's side of the link, between fork and exec. It tells the guard
// its own number before anything of the program runs, so that a program that
// kills the link at once is still known; then it takes the program's place:
// a process group of its own, /dev/null as input and output, no descriptor of
// ours and the default signal dispositions. An exec that fails writes its
// errno to failed.
[[noreturn]] void ExecProgram(char* const* args, int toGuard, int failed) {
    const pid_t self = getpid();
    WriteWhole(toGuard, &self, sizeof self);
    setpgid(0, 0);
    DefaultSignals();
    // Above the standard descriptors, whichever of them happen to be closed.
    const int in = fcntl(open("/dev/null", O_RDONLY | O_CLOEXEC), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int out = fcntl(open("/dev/null", O_WRONLY | O_CLOEXEC), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (in >= 0 && out >= 0 && dup2(in, STDIN_FILENO) >= 0 && dup2(out, STDOUT_FILENO) >= 0 &&
        dup2(out, STDERR_FILENO) >= 0) {
        CloseAllBut(failed, failed);
        execve(args[0], args, environ);
    }
    const int error = errno;
    WriteWhole(failed, &error, sizeof error);
    _exit(127);
}

// The link: the program's parent, so that the guard is not. It starts the
// program, tells the guard whether it runs, waits for it and tells its status;
// the program tells its number itself. A program that kills its parent kills
// only the link: being an orphan, it becomes the guard's own child, and the
// guard goes on watching it.
[[noreturn]] void RunLink(char* const* args, int toGuard) {
    const pid_t none = -1;
    int failed[2];
    if (pipe2(failed, O_CLOEXEC) != 0) {
        WriteWhole(toGuard, &none, sizeof none);
        _exit(0);
    }
    const pid_t program = fork();
    if (program == 0) {
        close(failed[0]);
        ExecProgram(args, toGuard, failed[1]);
    }
    close(failed[1]);
    int error = 0;
    if (program < 0 || ReadWhole(failed[0], &error, sizeof error)) {
        // Not started: the guard hears it, before or after the number.
        if (program > 0) {
            while (waitpid(program, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        WriteWhole(toGuard, &none, sizeof none);
        _exit(0);
    }
    close(failed[0]);
    const pid_t started = 1;
    if (!WriteWhole(toGuard, &started, sizeof started)) _exit(0);
    // The program is not collected here: it passes to the guard, so that its
    // number (and its group's) stays taken until the guard has cleaned up.
    siginfo_t info{};
    while (waitid(P_PID, id_t(program), &info, WEXITED | WNOWAIT) != 0)
        if (errno != EINTR) _exit(0);
    int status = 0;
    if (info.si_code == CLD_EXITED)
        status = (info.si_status & 0xff) << 8;
    else
        status = (info.si_status & 0x7f) | (info.si_code == CLD_DUMPED ? 0x80 : 0);
    WriteWhole(toGuard, &status, sizeof status);
    _exit(0);
}

// Runs the program through the link and watches it until it ends or the
// waiting program closes the control line: the report's end and status;
// program gets the program's number (0 once it is collected).
void GuardProgram(char* const* args, int control, int report, GuardReport& result, pid_t& program,
                  pid_t& link) {
    program = 0;
    link = 0;
    int fromLink[2];
    if (pipe2(fromLink, O_CLOEXEC) != 0) {
        result.end = int(FilterEnd::kNotStarted);
        return;
    }
    link = fork();
    if (link == 0) {
        close(fromLink[0]);
        close(control);
        close(report);
        RunLink(args, fromLink[1]);
    }
    close(fromLink[1]);
    if (link < 0) {
        link = 0;
        close(fromLink[0]);
        result.end = int(FilterEnd::kNotStarted);
        return;
    }
    // The program tells its number before it runs; then the link whether
    // it runs (-1 in either place: not started). A link killed before it could
    // tell was killed by the program: it runs.
    pid_t started = 1;
    if (!ReadWhole(fromLink[0], &program, sizeof program)) program = -1;
    if (program > 0 && !ReadWhole(fromLink[0], &started, sizeof started)) started = 1;
    if (program <= 0 || started < 0) {
        close(fromLink[0]);
        program = 0;
        result.end = int(FilterEnd::kNotStarted);
        return;
    }
    int status = 0;
    bool ended = GuardWait(link, control, status, -1);
    if (ended) {
        link = 0;
        // A link that was killed tells nothing: the program is ours now.
        if (ReadWhole(fromLink[0], &result.status, sizeof result.status)) {
            ended = true;
        } else {
            ended = GuardWait(program, control, result.status, -1);
            // Collected: its number may be anyone's now.
            if (ended) program = 0;
        }
    }
    close(fromLink[0]);
    if (ended) {
        result.end = int(FilterEnd::kEnded);
        return;
    }
    result.end = int(FilterEnd::kStopped);
    if (program > 0) kill(-program, SIGTERM);
    SignalChildren(SIGTERM);
    // The grace: until the program ends, through its link while that lives.
    if (link > 0) {
        if (GuardWait(link, -1, status, kTermGraceMs)) link = 0;
    } else {
        GuardWait(program, -1, status, kTermGraceMs);
    }
}

[[noreturn]] void RunGuard(char* const* args, int control, int report) {
    // Our handlers are the program's, not the guard's. Signals meant for the
    // program's group do not end the guard: it ends when the program closes
    // the line (also when it dies), never leaving the tree behind.
    DefaultSignals();
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE})
        sigaction(sig, &action, nullptr);
    CloseAllBut(control, report);
    // A session of our own: everything the program starts is in it unless it
    // makes one of its own, so that it is still known as the filter's when
    // this guard is gone.
    setsid();
    GuardReport result;
    pid_t program = 0, link = 0;
    if (prctl(PR_SET_CHILD_SUBREAPER, 1L, 0L, 0L, 0L) != 0)
        result.end = int(FilterEnd::kNotStarted);
    else
        GuardProgram(args, control, report, result, program, link);
    KillTree(program, link);
    WriteWhole(report, &result, sizeof result);
    _exit(0);
}

// A process as /proc shows it: its parent, its session, its state and when it
// started (clock ticks since boot), which tells it from a later process given
// the same number.
struct ProcessEntry {
    pid_t pid = 0;
    pid_t parent = 0;
    pid_t session = 0;
    char state = '?';
    unsigned long long started = 0;
};

// Reads "pid (name) state ppid pgrp session ..." up to the start time, the
// 22nd field. The name may hold blanks and parentheses: the last ')' ends it.
bool ParseProcessStat(const char* text, size_t length, ProcessEntry& entry) {
    const std::string_view line(text, length);
    const size_t close = line.rfind(')');
    if (close == std::string_view::npos) return false;
    unsigned long long values[20] = {};
    size_t at = close + 1;
    for (int field = 0; field < 20; ++field) {
        while (at < line.size() && line[at] == ' ')
            ++at;
        if (at >= line.size()) return false;
        if (field == 0) entry.state = line[at];
        unsigned long long value = 0;
        for (; at < line.size() && line[at] != ' '; ++at)
            if (line[at] >= '0' && line[at] <= '9') value = value * 10 + unsigned(line[at] - '0');
        values[field] = value;
    }
    entry.parent = pid_t(values[1]);
    entry.session = pid_t(values[3]);
    entry.started = values[19];
    return true;
}

bool ReadProcess(pid_t pid, ProcessEntry& entry) {
    char path[40];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[1024];
    const ssize_t got = ::read(fd, text, sizeof text);
    close(fd);
    entry.pid = pid;
    return got > 0 && ParseProcessStat(text, size_t(got), entry);
}

// Every process but this one, as /proc shows them now.
std::vector<ProcessEntry> ProcessesNow() {
    std::vector<ProcessEntry> processes;
    DIR* proc = opendir("/proc");
    if (!proc) return processes;
    const pid_t self = getpid();
    while (const dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0' || pid == long(self)) continue;
        ProcessEntry process;
        if (ReadProcess(pid_t(pid), process)) processes.push_back(process);
    }
    closedir(proc);
    return processes;
}

std::vector<pid_t> ChildrenNow() {
    std::vector<pid_t> children;
    const pid_t self = getpid();
    for (const ProcessEntry& process : ProcessesNow())
        if (process.parent == self) children.push_back(process.pid);
    return children;
}

// Sends sig to the process that has the number and started then, never to a
// later one given the same number.
void SignalIfSame(pid_t pid, unsigned long long started, int sig) {
    // The descriptor holds the process it was opened on, whatever takes its number later.
    const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    ProcessEntry now;
    if (ReadProcess(pid, now) && now.started == started) {
        if (pidfd >= 0)
            syscall(SYS_pidfd_send_signal, pidfd, sig, nullptr, 0u);
        else
            kill(pid, sig); // Kernels before 5.3: checked just before.
    }
    if (pidfd >= 0) close(pidfd);
}

bool Halted(char state) {
    return state == 'T' || state == 't' || state == 'Z' || state == 'X' || state == 'x';
}

// The processes of a filter's tree that this process has seen: those in the
// guard's session (the guard leads one of its own) and those below the guard
// or below one already seen, each known with its start time. It is looked at
// while the filter runs, so that a process that left the session stays known
// as the filter's when its guard is gone and it has come to us: only these
// are ever ended here, never another orphan this process adopted meanwhile.
// Valid while the guard is not collected: its number names its session.
class FilterTree {
public:
    explicit FilterTree(pid_t guard) : guard_(guard) {}

    // Looks at the processes now: the tree's, each as /proc shows it; added
    // counts those not seen before. Those gone are forgotten.
    std::vector<ProcessEntry> Look(size_t* added = nullptr) {
        const std::vector<ProcessEntry> all = ProcessesNow();
        std::unordered_map<pid_t, size_t> byNumber;
        for (size_t i = 0; i < all.size(); ++i)
            byNumber.emplace(all[i].pid, i);
        std::vector<char> inTree(all.size(), 0);
        for (size_t i = 0; i < all.size(); ++i)
            inTree[i] = all[i].pid != guard_ &&
                        (all[i].session == guard_ || all[i].parent == guard_ || Knows(all[i]));
        // Below a process of the tree is the tree's too: round until nothing changes.
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t i = 0; i < all.size(); ++i) {
                if (inTree[i]) continue;
                const auto parent = byNumber.find(all[i].parent);
                if (parent == byNumber.end() || !inTree[parent->second]) continue;
                inTree[i] = 1;
                grew = true;
            }
        }
        std::vector<ProcessEntry> tree;
        std::vector<Known> known;
        size_t fresh = 0;
        for (size_t i = 0; i < all.size(); ++i) {
            if (!inTree[i]) continue;
            if (!Knows(all[i])) ++fresh;
            tree.push_back(all[i]);
            known.push_back({all[i].pid, all[i].started});
        }
        known_.swap(known);
        if (added) *added = fresh;
        return tree;
    }

    // Stops the whole tree: until every process of it is stopped (a stopped
    // process starts no other) and no new one shows, or limitMs pass.
    void Freeze(int limitMs) {
        timespec start{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        for (;;) {
            size_t added = 0;
            bool running = false;
            for (const ProcessEntry& process : Look(&added)) {
                if (Halted(process.state)) continue;
                running = true;
                SignalIfSame(process.pid, process.started, SIGSTOP);
            }
            if ((!running && added == 0) || ElapsedMs(start) >= limitMs) return;
            const timespec pause{0, 1000000};
            nanosleep(&pause, nullptr);
        }
    }

    // Kills the tree and collects what of it has come to us, until nothing
    // of it is left or the limit passes (a process stuck in the kernel is
    // collected with the others adopted, ReapAdopted).
    void End() {
        timespec start{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        Freeze(kKillTreeLimitMs);
        const pid_t self = getpid();
        for (;;) {
            const std::vector<ProcessEntry> tree = Look();
            if (tree.empty() || ElapsedMs(start) >= 2 * kKillTreeLimitMs) return;
            for (const ProcessEntry& process : tree) {
                if (process.state != 'Z')
                    SignalIfSame(process.pid, process.started, SIGKILL);
                else if (process.parent == self)
                    // Our own unreaped child: its number cannot be anyone else's.
                    waitpid(process.pid, nullptr, WNOHANG);
            }
            const timespec pause{0, 1000000};
            nanosleep(&pause, nullptr);
        }
    }

    // Collects, whenever they end, the children this process has now that it
    // did not have before the run, did not start itself and are not the guard:
    // orphans it adopted while the filter ran, the tree's or anyone's.
    void ReapAdopted(const std::vector<pid_t>& before) const {
        for (const pid_t pid : ChildrenNow())
            if (pid != guard_ && !IsOwnChild(pid) &&
                std::find(before.begin(), before.end(), pid) == before.end())
                ReapInBackground(pid);
    }

private:
    struct Known {
        pid_t pid;
        unsigned long long started;
    };
    bool Knows(const ProcessEntry& process) const {
        return std::any_of(known_.begin(), known_.end(), [&](const Known& known) {
            return known.pid == process.pid && known.started == process.started;
        });
    }

    pid_t guard_;
    std::vector<Known> known_;
};

// Waits up to waitMs for the guard's report, looking at the filter's tree
// and then asking keepWaiting every slice; false without one (time out, the
// guard gone, or cancelled is set).
bool WaitForReport(int fd, int waitMs, const std::function<bool()>& keepWaiting, FilterTree& tree,
                   GuardReport& result, bool& cancelled) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(waitMs, 0));
    for (;;) {
        const long long left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, int(std::min<long long>(left, kKeepWaitingSliceMs))) > 0 &&
            (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0)
            return ReadWhole(fd, &result, sizeof result);
        tree.Look();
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
        CurrentDesktopFeedback().ExpectLateAnswers();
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
        LateAnswers& shared = SharedLateAnswers();
        const std::lock_guard<std::mutex> lock(shared.mutex);
        refusals.swap(shared.refusals);
    }
    for (const LateRefusal& refusal : refusals)
        CurrentDesktopFeedback().ReportRefusal(refusal.subject, refusal.helper, RefusalOfExitCode(refusal.code));
    return !refusals.empty();
}

bool LateDesktopRefusalsPending() {
    LateAnswers& shared = SharedLateAnswers();
    const std::lock_guard<std::mutex> lock(shared.mutex);
    return !shared.refusals.empty() ||
           (shared.waiting > 0 && std::chrono::steady_clock::now() <= shared.lastWindowEnd);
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
    Pipe control, report;
    if (!control.Open() || !report.Open()) return FilterEnd::kNotStarted;
    // While the filter runs this process adopts the orphans of its tree, so
    // that a filter that kills or stops its guard (and the guard's link) still
    // leaves nothing running: what the guard cannot clean up, we do.
    int wasSubreaper = 0;
    prctl(PR_GET_CHILD_SUBREAPER, &wasSubreaper, 0L, 0L, 0L);
    const std::vector<pid_t> childrenBefore = ChildrenNow();
    const bool adopting = wasSubreaper != 0 || prctl(PR_SET_CHILD_SUBREAPER, 1L, 0L, 0L, 0L) == 0;
    const pid_t guard = fork();
    if (guard < 0) {
        if (!wasSubreaper) prctl(PR_SET_CHILD_SUBREAPER, 0L, 0L, 0L, 0L);
        return FilterEnd::kNotStarted;
    }
    if (guard == 0) RunGuard(args.data(), control.read, report.write);
    control.CloseRead();
    report.CloseWrite();

    // The guard stays uncollected until the end: its number names its session.
    FilterTree tree(guard);
    GuardReport result{};
    bool cancelled = false;
    bool reported = WaitForReport(report.read, waitMs, keepWaiting, tree, result, cancelled);
    if (!reported) {
        // The guard stops the program and its tree when our end of the line closes.
        control.CloseWrite();
        bool unused = false;
        reported = WaitForReport(report.read, kStopReportWaitMs, {}, tree, result, unused);
    }
    // A guard that has reported ends at once. One that has not (killed,
    // stopped, or stuck in its clean-up) is ended, once what is below it is
    // known and stopped: its tree comes to us.
    int guardStatus = 0;
    bool guardEnded = reported && WaitForEnd(guard, kStopReportWaitMs, false, guardStatus);
    if (!guardEnded) {
        tree.Freeze(kKillTreeLimitMs);
        kill(guard, SIGKILL);
        guardEnded = WaitForEnd(guard, kKillTreeLimitMs, false, guardStatus);
    }
    tree.End();
    if (adopting && !wasSubreaper) prctl(PR_SET_CHILD_SUBREAPER, 0L, 0L, 0L, 0L);
    if (adopting) tree.ReapAdopted(childrenBefore);
    if (guardEnded)
        waitpid(guard, &guardStatus, 0);
    else
        ReapInBackground(guard);
    if (!reported) return cancelled ? FilterEnd::kCancelled : FilterEnd::kStopped;
    if (result.end == int(FilterEnd::kEnded)) {
        if (exitStatus) *exitStatus = StatusCode(result.status);
        return FilterEnd::kEnded;
    }
    if (result.end == int(FilterEnd::kNotStarted)) return FilterEnd::kNotStarted;
    return cancelled ? FilterEnd::kCancelled : FilterEnd::kStopped;
}

} // namespace Shell
