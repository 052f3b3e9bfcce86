#include "OwnXServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <future>
#include <thread>
#include <utility>

#include <xcb/xcb.h>

namespace {

// Between two connections tried: the server is not ready yet.
constexpr std::chrono::milliseconds kRetryInterval{20};
// Exit code of the child when Xvfb could not be run at all.
constexpr int kNotRun = 127;
// Servers started before giving up, each ending before it served.
constexpr int kStarts = 3;

int MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

std::string Seconds(std::chrono::seconds time) {
    return std::to_string(time.count()) + " s";
}

} // namespace

OwnXServer::OwnXServer(std::string screen) : screen_(std::move(screen)) {}

OwnXServer::~OwnXServer() {
    Stop();
}

bool OwnXServer::Start() {
    const Clock::time_point deadline = Clock::now() + kStartTime;
    std::string seen;
    for (int start = 0; start < kStarts; ++start) {
        std::string display;
        const bool named = Launch(deadline, display);
        if (named && WaitUntilAccepting(display, deadline)) {
            display_ = display;
            return true;
        }
        const bool late = Clock::now() + kRetryInterval >= deadline;
        Stop(SIGKILL);
        if (WIFEXITED(status_) && WEXITSTATUS(status_) == kNotRun)
            return Fail("Xvfb could not be run (scripts/setup installs it)");
        if (late)
            return Fail(named ? "Xvfb on " + display + " accepted no connection within " + Seconds(kStartTime)
                              : "Xvfb named no display within " + Seconds(kStartTime));
        // It ended by itself (another server starting took its display): a
        // new one picks another.
        seen = named ? "Xvfb on " + display + " ended before accepting a connection"
                     : "Xvfb ended before naming a display";
    }
    return Fail(seen + ", " + std::to_string(kStarts) + " times");
}

bool OwnXServer::Launch(Clock::time_point deadline, std::string& display) {
    status_ = 0;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    const pid_t parent = getpid();
    const std::string fd = std::to_string(fds[1]);
    pid_ = fork();
    if (pid_ < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
        fcntl(fds[1], F_SETFD, 0);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        // No reset when the last client leaves: a connection tried and closed
        // leaves the server as it was.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen_.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(kNotRun);
    }
    close(fds[1]);
    // The server writes its display number, then a new line.
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    while (number.empty() || number.back() != '\n') {
        if (poll(&ready, 1, MillisecondsUntil(deadline)) <= 0) break;
        char c = 0;
        if (read(fds[0], &c, 1) != 1) break;
        number += c;
    }
    close(fds[0]);
    if (number.size() < 2 || number.back() != '\n') return false;
    number.pop_back();
    display = ":" + number;
    return true;
}

bool OwnXServer::WaitUntilAccepting(const std::string& display, Clock::time_point deadline) {
    while (!Connects(display, deadline)) {
        if (Ended() || Clock::now() + kRetryInterval >= deadline) return false;
        std::this_thread::sleep_for(kRetryInterval);
    }
    return true;
}

bool OwnXServer::Connects(const std::string& display, Clock::time_point deadline) {
    // The library waits for the server's answer without a time limit: the
    // attempt runs aside, and a server that has not answered by the deadline
    // is ended, which ends the attempt.
    std::future<bool> attempt = std::async(std::launch::async, [display] {
        xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
        const bool accepted = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        return accepted;
    });
    if (attempt.wait_until(deadline) == std::future_status::ready) return attempt.get();
    if (pid_ > 0) kill(pid_, SIGKILL);
    attempt.wait();
    return false;
}

bool OwnXServer::Ended() {
    if (pid_ <= 0) return true;
    pid_t done = 0;
    while ((done = waitpid(pid_, &status_, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (done == 0) return false;
    pid_ = -1;
    return true;
}

void OwnXServer::Stop(int signal) {
    display_.clear();
    if (pid_ <= 0) return;
    kill(pid_, signal);
    while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

bool OwnXServer::Fail(const std::string& what) {
    error_ = what;
    return false;
}
