// A burst on the command socket of the running program: 20 clients each send
// a hello and 500 small requests without waiting, as fast as the socket takes
// them. While the burst runs, a new client connects: the time to its hello
// reply and to the reply of one request, and the program's own client
// (-ipc_send) with its exit code. Then the program's peak memory during the
// burst and its memory a moment after it. A second burst is cut short by
// SIGTERM: the time until the program has ended.
//
//   ipc_burst_bench [--clients=N] [--requests=N] [--slow] [--closed] [--program=PATH]
//
// --slow: the clients read one reply every millisecond. --closed: the
// document is not open, so that each request opens and closes it.
#include "app/CommandSocketClient.h"
#include "app/Pr2App.h"
#include "core/CoreGlobals.h"
#include "services/IpcFrameReader.h"
#include "tools/SampleDescription.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// posix_spawn passes environ to the program it starts, so the program inherits the HOME and XDG
// folders that main sets.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Four bytes, lowest first: 258 becomes 0x02, 0x01, 0, 0.
std::string U32(uint32_t value) {
    std::string out;
    for (int i = 0; i < 4; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
    return out;
}

// A frame is the body length followed by the body. The body is the kind byte, then each text
// preceded by its four-byte length. For example, one text "ab" makes a 7-byte body and an 11-byte
// frame.
std::string Frame(uint8_t kind, const std::vector<std::string>& texts) {
    std::string body(1, char(kind));
    for (const std::string& text : texts)
        body += U32(uint32_t(text.size())) + text;
    return U32(uint32_t(body.size())) + body;
}

// Kilobytes of the process's memory: "VmRSS" now or "VmHWM" its peak.
long MemoryKb(pid_t pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string head = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, head.size(), head) == 0) return std::atol(line.c_str() + head.size());
    return -1;
}

// program defaults to the build's ORV_PROGRAM; --program replaces it.
struct Options {
    int clients = 20;
    int requests = 500;
    bool slow = false;
    bool closed = false;
    std::string program = ORV_PROGRAM;
};

// Each client adds exactly one to sentAll, whether it sent everything or gave up, so main can wait
// for sentAll to reach the client count. replies counts only non-hello frames across all clients.
struct Burst {
    std::atomic<int> sentAll = 0;
    std::atomic<long> replies = 0;
    std::atomic<int> finished = 0;
    std::atomic<int> failed = 0;
    std::vector<std::thread> threads;
};

// The path is cut to fit sun_path, and the zeroed address keeps it terminated. Returns -1 if
// nothing accepts the connection.
int Connect(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// One client: everything sent at once, the replies read as they come.
void RunClient(Burst& burst, const std::string& path, const std::string& bytes, int expected, bool slow) {
    // A client that cannot connect still counts as sent and finished, so no wait stalls on it, and
    // it counts as failed.
    const int fd = Connect(path);
    if (fd < 0) {
        ++burst.failed;
        ++burst.sentAll;
        ++burst.finished;
        return;
    }
    // Frames longer than the largest reply body are not accepted by the reader.
    IpcFrameReader reader(IpcFrame::kMaxReplyBody);
    // Slow readers also take only 256 bytes at a time, so the program's replies pile up behind
    // them.
    std::vector<char> buffer(slow ? 256 : 65536);
    size_t sent = 0;
    int got = 0;
    // The deadline bounds a client whose replies stop coming. Each poll lasts at most one second,
    // so the deadline is rechecked at least that often.
    const Clock::time_point deadline = Clock::now() + std::chrono::minutes(10);
    while (got < expected && Clock::now() < deadline) {
        // Writability is asked for only while bytes remain unsent, so POLLOUT appears at most
        // until the last byte is out, and sentAll is raised once.
        pollfd wait{fd, short(POLLIN | (sent < bytes.size() ? POLLOUT : 0)), 0};
        if (poll(&wait, 1, 1000) <= 0) continue;
        if (wait.revents & POLLOUT) {
            // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE. Partial
            // non-blocking writes just advance sent.
            const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) sent += size_t(n);
            if (sent == bytes.size()) ++burst.sentAll;
        }
        // POLLHUP and POLLERR also lead to recv, whose 0 or error then ends the loop.
        if (!(wait.revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t n = recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) break;
        reader.Append(std::string_view(buffer.data(), size_t(n)));
        IpcFrame frame;
        // Drains every complete frame; a partial frame stays in the reader for the next recv.
        while (reader.Next(frame) == IpcFrameReader::kFrame) {
            ++got;
            // The hello reply counts toward got (expected is requests + 1) but not toward replies.
            if (frame.kind != IpcFrame::kHelloReply) ++burst.replies;
        }
        if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Covers a client that stopped before sending everything, so sentAll still reaches the client
    // count.
    if (sent < bytes.size()) ++burst.sentAll;
    if (got < expected) ++burst.failed;
    ++burst.finished;
    close(fd);
}

// Each client's whole byte string is built up front: a hello, then all requests. Rows are (c * 7 +
// r) % 1000 + 1, always within the 1,000 rows written; c = 2 and r = 5 give row 20.
void StartBurst(Burst& burst, const Options& options, const std::string& path, const std::string& file) {
    for (int c = 0; c < options.clients; ++c) {
        std::string bytes = Frame(IpcFrame::kHello, {"Orvane50", "CONNECT"});
        for (int r = 0; r < options.requests; ++r)
            bytes += Frame(IpcFrame::kRequest,
                           {"GETCELL;" + file + ";Items;" + std::to_string((c * 7 + r) % 1000 + 1) + ";Amount;XML"});
        // std::thread stores its own copies of path and bytes, so the strings built here may go
        // away.
        burst.threads.emplace_back(RunClient, std::ref(burst), path, bytes, options.requests + 1, options.slow);
    }
}

void JoinBurst(Burst& burst) {
    for (std::thread& thread : burst.threads)
        thread.join();
    burst.threads.clear();
}

// Checks the predicate first, so a condition already true returns at once. Otherwise it retries
// every millisecond and returns false once the time is up. Callers in main ignore that result
// except for the first connection.
template <typename Predicate> bool WaitFor(Predicate done, std::chrono::seconds within) {
    const Clock::time_point deadline = Clock::now() + within;
    while (!done()) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// argv[0] must be a path, since posix_spawn does not search PATH. The program's output and errors
// go to /dev/null. Returns -1 if it cannot start.
pid_t Spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The program's own client, one request: its exit code and its time.
int ProgramClient(const Options& options, double& ms) {
    const Clock::time_point start = Clock::now();
    const pid_t pid = Spawn({options.program, "-ipc_send=request", "-ipc_topic=CONNECT",
                             "-ipc_data=cmd=get_lasterror"});
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    ms = Ms(Clock::now() - start);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A new client's hello and one request while the burst runs.
void TimeNewClient(const std::string& folder, double& helloMs, double& requestMs, bool& ok) {
    CommandSocketClient client(folder, "Orvane50");
    std::string why;
    const Clock::time_point start = Clock::now();
    ok = client.Connect("Orvane50", "CONNECT", why);
    helloMs = Ms(Clock::now() - start);
    IpcFrame reply;
    const Clock::time_point sent = Clock::now();
    ok = ok && client.Transact(IpcFrame::kRequest, "cmd=get_lasterror", reply, why);
    requestMs = Ms(Clock::now() - sent);
    if (!ok) std::fprintf(stderr, "new client: %s\n", why.c_str());
}

} // namespace

int main(int argc, char** argv) {
    InitCoreGlobals();
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // The offsets 10 and 11 are the lengths of "--clients=" and "--requests="; atoi gives 0
        // for text that is not a number.
        if (a.rfind("--clients=", 0) == 0) options.clients = std::atoi(a.c_str() + 10);
        else if (a.rfind("--requests=", 0) == 0) options.requests = std::atoi(a.c_str() + 11);
        else if (a == "--slow") options.slow = true;
        else if (a == "--closed") options.closed = true;
        else if (a.rfind("--program=", 0) == 0) options.program = a.substr(10);
        else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 1;
        }
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-burstbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const std::filesystem::path root = pattern;
    const std::string runtime = (root / "run").string();
    std::filesystem::create_directory(runtime);
    // The runtime folder is owner-only. The burst clients then connect directly to folder +
    // "/Orvane50" inside it.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // Lets the spawned program's Qt run without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string folder = runtime + "/orvane";
    const std::string path = folder + "/Orvane50";

    // The document kinds, to write the document.
    Pr2App kinds(1, argv, true);
    if (!kinds.InitInstance()) return 1;
    std::string description = "document items.qv2\ntable Items Items\ncolumn Doc string key Doc\n"
                              "column Amount amount:2 Amount\n";
    for (int i = 1; i <= 1000; ++i)
        description += "row " + std::to_string(i) + " | " + std::to_string(i % 97) + ".25\n";
    SampleDescription samples;
    if (!samples.Parse(description) || !samples.WriteAll(root.string())) {
        std::fprintf(stderr, "cannot write the document: %s\n", samples.GetError().c_str());
        return 1;
    }
    const std::string file = (root / "items.qv2").string();

    int result = 0;
    // Phase 0 measures the burst; phase 1 starts a fresh program and ends it with SIGTERM in the
    // middle of a burst.
    for (int phase = 0; phase < 2; ++phase) {
        const pid_t program = Spawn({options.program});
        if (program < 0) {
            std::fprintf(stderr, "cannot start %s\n", options.program.c_str());
            return 1;
        }
        CommandSocketClient opener(folder, "Orvane50");
        std::string why;
        // Connecting is retried for up to a minute while the program starts. opener then stays
        // connected through the phase.
        if (!WaitFor([&] { return opener.Connect("Orvane50", "CONNECT", why); }, std::chrono::seconds(60))) {
            std::fprintf(stderr, "the program does not serve: %s\n", why.c_str());
            kill(program, SIGKILL);
            return 1;
        }
        IpcFrame reply;
        // With --closed the document is left closed, and each request names a file that is not
        // open.
        if (!options.closed && (!opener.Transact(IpcFrame::kExecute, "DOC_OPEN;" + file, reply, why) ||
                                reply.errorCode != 0)) {
            std::fprintf(stderr, "cannot open the document: %s %s\n", why.c_str(), reply.text1.c_str());
            kill(program, SIGKILL);
            return 1;
        }
        const long before = MemoryKb(program, "VmRSS");
        const long total = long(options.clients) * options.requests;
        Burst burst;
        const Clock::time_point start = Clock::now();
        StartBurst(burst, options, path, file);
        // Waits up to two minutes for every client to have sent everything or given up. The
        // measurement continues either way.
        WaitFor([&] { return burst.sentAll == options.clients; }, std::chrono::seconds(120));
        if (phase == 0) {
            double helloMs = 0, requestMs = 0, clientMs = 0;
            bool ok = false;
            // The reply counts taken around each measurement show how far the burst had got when
            // the new client and the program's client ran.
            const long doneBefore = burst.replies;
            TimeNewClient(folder, helloMs, requestMs, ok);
            const long doneAfter = burst.replies;
            const int code = ProgramClient(options, clientMs);
            const long doneAtClient = burst.replies;
            JoinBurst(burst);
            const double burstMs = Ms(Clock::now() - start);
            // VmHWM is the peak over the program's life so far, so it includes the burst.
            const long peak = MemoryKb(program, "VmHWM");
            std::this_thread::sleep_for(std::chrono::seconds(2));
            const long after = MemoryKb(program, "VmRSS");
            std::printf("burst: %d clients x %d requests%s%s, %.0f ms, %d clients failed\n", options.clients,
                        options.requests, options.slow ? ", slow readers" : "",
                        options.closed ? ", document closed" : "", burstMs, burst.failed.load());
            std::printf("new client during the burst (%ld..%ld of %ld replies out): hello %.1f ms, "
                        "request %.1f ms%s\n",
                        doneBefore, doneAfter, total, helloMs, requestMs, ok ? "" : " (failed)");
            std::printf("program's own client (%ld of %ld replies out): exit %d in %.1f ms\n", doneAtClient,
                        total, code, clientMs);
            std::printf("memory: %ld MB before, peak %ld MB, %ld MB two seconds after the burst\n",
                        before / 1024, peak / 1024, after / 1024);
            // The phase fails (result 2) if the new client fails, the program's client exits
            // non-zero, the hello takes over a second, or the peak exceeds 500 MB (500 * 1024 kB).
            if (!ok || code != 0 || helloMs > 1000 || peak > 500 * 1024) result = 2;
            // The program is reaped before phase 1 starts another one on the same socket path.
            kill(program, SIGTERM);
            waitpid(program, nullptr, 0);
        } else {
            // Cut short: some replies are out, most are not.
            WaitFor([&] { return burst.replies > 0; }, std::chrono::seconds(60));
            const long out = burst.replies;
            const Clock::time_point signalled = Clock::now();
            kill(program, SIGTERM);
            int status = 0;
            waitpid(program, &status, 0);
            // Time from the signal until the program has been reaped.
            const double endMs = Ms(Clock::now() - signalled);
            // Once the program has ended, each client's recv returns 0 or an error and its loop
            // stops, so the join does not wait out the ten-minute deadline.
            JoinBurst(burst);
            std::printf("SIGTERM with %ld of %ld replies out: ended in %.1f ms, exit %d\n", out, total, endMs,
                        WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            if (endMs > 1000) result = 2;
        }
    }
    std::error_code ignored;
    // The error_code form of remove_all keeps a failed cleanup from throwing.
    std::filesystem::remove_all(root, ignored);
    return result;
}
