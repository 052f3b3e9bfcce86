/*
 * Tests DisplayProbe's reachability checks against real sockets. Listener binds and listens on a
 * Unix socket inside a TempFolder for as long as it lives. The Wayland and X11 checks must answer
 * true only while something listens, and false for names they cannot parse. A loopback TCP
 * listener covers X11 displays named by host and number.
 */
#include "platform/DisplayProbe.h"
#include "tests/core/TestEnvironment.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

// A listening local socket at path for the life of the object.
class Listener {
public:
    // The address is zero-filled and strncpy copies at most one byte less than sun_path, so the
    // path stays terminated even when a long one is cut. ok_ is true only when the socket, bind
    // and listen calls all succeed.
    explicit Listener(const std::string& path) {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ok_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              listen(fd_, 4) == 0;
    }
    // Closing stops the listening but leaves the socket file in the folder, which the last Wayland
    // check relies on.
    ~Listener() {
        if (fd_ >= 0) close(fd_);
    }
    bool Ok() const { return ok_; }

private:
    int fd_ = -1;
    bool ok_ = false;
};

TEST(DisplayProbeTest, WaylandSocketsAnswerOnlyWhileSomebodyListens) {
    TempFolder folder;
    EXPECT_FALSE(DisplayProbe::CanReachWayland("wayland-9", folder.Path()));
    {
        Listener compositor(folder / "wayland-9");
        ASSERT_TRUE(compositor.Ok());
        EXPECT_TRUE(DisplayProbe::CanReachWayland("wayland-9", folder.Path()));
        // A full socket path is reached with an empty folder, while a bare name needs an absolute
        // folder: both the empty and the relative folder fail.
        EXPECT_TRUE(DisplayProbe::CanReachWayland(folder / "wayland-9", ""));
        EXPECT_FALSE(DisplayProbe::CanReachWayland("wayland-9", ""));
        EXPECT_FALSE(DisplayProbe::CanReachWayland("wayland-9", "relative"));
    }
    // The socket file stays behind after the compositor is gone: nobody answers.
    EXPECT_FALSE(DisplayProbe::CanReachWayland("wayland-9", folder.Path()));
}

TEST(DisplayProbeTest, X11NamesThatCannotBeReachedOrParsed) {
    TempFolder folder;
    Listener server(folder / "xserver:0");
    ASSERT_TRUE(server.Ok());
    // A display named by its socket's path, with or without a screen.
    EXPECT_TRUE(DisplayProbe::CanReachX11(folder / "xserver:0"));
    EXPECT_TRUE(DisplayProbe::CanReachX11(folder / "xserver:0.1"));
    for (const char* name : {"", ":", "abc", ":x", ":1x", ":1.", "host", ":999999", "unix:97", ":97.0"})
        EXPECT_FALSE(DisplayProbe::CanReachX11(name)) << name;
}

TEST(DisplayProbeTest, X11OverTcpAnswersWhereAServerListens) {
    // Display 90..99 on the loopback host: the first free port serves.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    int number = -1;
    // X11 over TCP uses port 6000 plus the display number; the same socket tries displays 90 to 99
    // until one bind and listen succeed.
    for (int n = 90; n < 100 && number < 0; ++n) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(uint16_t(6000 + n));
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd, 4) == 0)
            number = n;
    }
    ASSERT_GE(number, 0);
    EXPECT_TRUE(DisplayProbe::CanReachX11("127.0.0.1:" + std::to_string(number) + ".0"));
    close(fd);
    // After close nothing listens on that port, so the same display must now fail.
    EXPECT_FALSE(DisplayProbe::CanReachX11("127.0.0.1:" + std::to_string(number), 500));
    EXPECT_FALSE(DisplayProbe::CanReachX11("no-such-host.invalid:0", 500));
}

} // namespace
