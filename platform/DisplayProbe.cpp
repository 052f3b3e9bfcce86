/*
 * Tests whether an X11 or Wayland display answers by opening a connection to its socket and
 * closing it at once. CanReachX11 splits the display name at its last colon into host and display
 * number and picks a local socket path, a given socket path or a TCP port from them.
 * CanReachWayland joins the name to the runtime folder unless the name is absolute. ConnectLocal
 * and ConnectTcp do the connecting and report only whether it succeeded.
 */
#include "platform/DisplayProbe.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>

namespace {

// abstractName: the Linux abstract namespace (a leading zero byte).
bool ConnectLocal(const std::string& path, bool abstractName) {
    // The zeroed address supplies the abstract name's leading zero byte. The size check keeps room
    // for that byte and, for a path, for the terminating zero.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t offset = abstractName ? 1 : 0;
    if (path.empty() || path.size() + offset >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    // A path's length counts its terminating zero. An abstract name's length counts exactly its
    // bytes, since any zero in it would be part of the name.
    const socklen_t length =
        socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstractName ? 0 : 1));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    int rc;
    do
        rc = connect(fd, reinterpret_cast<const sockaddr*>(&address), length);
    while (rc != 0 && errno == EINTR);
    close(fd);
    return rc == 0;
}

bool ConnectTcp(const std::string& host, int port, int timeoutMs) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    bool reached = false;
    for (addrinfo* a = found; a && !reached; a = a->ai_next) {
        // Each resolved address is tried non-blocking, so one that does not answer costs at most
        // timeoutMs before the next address is tried.
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) continue;
        if (connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            reached = true;
        } else if (errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int error = 0;
            socklen_t size = sizeof error;
            // The address counts as reached when the socket becomes writable within the time-out
            // with no pending socket error; the first such address ends the loop.
            reached = poll(&p, 1, timeoutMs) == 1 &&
                      getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
        close(fd);
    }
    freeaddrinfo(found);
    return reached;
}

} // namespace

bool DisplayProbe::CanReachX11(const std::string& display, int timeoutMs) {
    // Splits at the last colon: "localhost:10.0" gives host "localhost" and rest "10.0", while
    // ":0" gives an empty host.
    const size_t colon = display.rfind(':');
    if (colon == std::string::npos) return false;
    std::string host = display.substr(0, colon);
    if (const size_t slash = host.find('/'); slash != std::string::npos && host[0] != '/') {
        // "protocol/host": only the host matters for the knock.
        host = host.substr(slash + 1);
    }
    const std::string rest = display.substr(colon + 1);
    size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
        ++digits;
    // The number must be one to five digits, followed by either the end or a '.' before the
    // screen, which is not checked. Five digits keep stoi within int.
    if (digits == 0 || digits > 5 || (digits < rest.size() && rest[digits] != '.')) return false;
    const int number = std::stoi(rest.substr(0, digits));
    // A host starting with '/' names a socket path. The whole name up to the number is tried
    // first, then the part before the colon alone.
    if (!host.empty() && host[0] == '/')
        return ConnectLocal(display.substr(0, colon) + ":" + rest.substr(0, digits), false) ||
               ConnectLocal(host, false);
    // No host, or "unix", means the local socket of that number, tried first as a file and then
    // under the same name in the abstract namespace; e.g. ":0" tries /tmp/.X11-unix/X0.
    if (host.empty() || host == "unix") {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        return ConnectLocal(path, false) || ConnectLocal(path, true);
    }
    // 6000 + 59535 = 65535, the highest TCP port; e.g. "localhost:10.0" knocks on port 6010.
    if (number > 59535) return false;
    return ConnectTcp(host, 6000 + number, timeoutMs);
}

bool DisplayProbe::CanReachWayland(const std::string& display, const std::string& runtimeFolder) {
    if (display.empty()) return false;
    if (display[0] == '/') return ConnectLocal(display, false);
    // A relative name needs an absolute runtime folder; without one there is no socket to try.
    if (runtimeFolder.empty() || runtimeFolder[0] != '/') return false;
    return ConnectLocal(runtimeFolder + "/" + display, false);
}
