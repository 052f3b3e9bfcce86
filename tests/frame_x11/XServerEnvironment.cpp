// The window tests whose faults show only under a real window system run in
// one application object on an X server of their own: each test process
// starts Xvfb, which picks a free display itself and names it once it
// accepts connections (so parallel runs never collide), and stops it at the
// end. The server also goes when the process dies (a time-out included).
#include <QApplication>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kStartTimeoutMs = 30000;

class XServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(StartServer()) << "Xvfb did not start (scripts/setup installs it): " << error_;
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char name[] = "frame_x11_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override {
        app_.reset();
        if (server_ > 0) {
            kill(server_, SIGTERM);
            int status = 0;
            waitpid(server_, &status, 0);
            server_ = -1;
        }
    }

private:
    bool StartServer() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return Fail("no pipe");
        const pid_t pid = fork();
        if (pid < 0) return Fail("no fork");
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() == 1) _exit(1);
            fcntl(fds[1], F_SETFD, 0);
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0) {
                dup2(quiet, STDOUT_FILENO);
                dup2(quiet, STDERR_FILENO);
            }
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        server_ = pid;
        close(fds[1]);
        // The server writes its display number once it listens.
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        while (number.empty() || number.back() != '\n') {
            if (poll(&ready, 1, kStartTimeoutMs) <= 0) break;
            char c = 0;
            if (read(fds[0], &c, 1) != 1) break;
            number += c;
        }
        close(fds[0]);
        if (number.empty() || number.back() != '\n') return Fail("no display number");
        number.pop_back();
        display_ = ":" + number;
        return true;
    }
    bool Fail(const char* what) {
        error_ = what;
        return false;
    }

    pid_t server_ = -1;
    std::string display_;
    std::string error_;
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new XServerEnvironment);

} // namespace
