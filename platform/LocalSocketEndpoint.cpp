#include "platform/LocalSocketEndpoint.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

std::string ErrnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // A path that does not fit is refused, never cut (a cut path names another file).
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

} // namespace

LocalSocketEndpoint::LocalSocketEndpoint(std::string folder, std::string name)
    : folder_(std::move(folder)), socketPath_(folder_ + "/" + name), lockPath_(socketPath_ + ".lock") {}

LocalSocketEndpoint::~LocalSocketEndpoint() {
    Close();
}

std::string LocalSocketEndpoint::DefaultFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return std::string(runtime) + "/orvane";
    return "/tmp/orvane-" + std::to_string(getuid());
}

bool LocalSocketEndpoint::CheckFolder(std::string& why) const {
    if (mkdir(folder_.c_str(), 0700) == 0) {
        // The umask may have taken bits away; it never adds any.
        if (chmod(folder_.c_str(), 0700) != 0) {
            why = ErrnoText("cannot set the socket folder's mode");
            return false;
        }
    } else if (errno != EEXIST) {
        why = ErrnoText("cannot make the socket folder");
        return false;
    }
    struct stat st {};
    if (lstat(folder_.c_str(), &st) != 0) {
        why = ErrnoText("cannot examine the socket folder");
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 07777) != 0700) {
        why = "the socket folder " + folder_ + " is not a private folder of this user (mode 0700)";
        return false;
    }
    return true;
}

LocalSocketEndpoint::ListenResult LocalSocketEndpoint::Listen(std::string& why) {
    Close();
    if (!CheckFolder(why)) return ListenResult::kFailed;
    sockaddr_un address{};
    if (!FillAddress(socketPath_, address)) {
        why = "the socket path is too long";
        return ListenResult::kFailed;
    }
    lockFd_ = open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd_ < 0) {
        why = ErrnoText("cannot open the socket's lock file");
        return ListenResult::kFailed;
    }
    if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        why = held ? "another instance serves" : ErrnoText("cannot lock the socket's lock file");
        Close();
        return held ? ListenResult::kOtherInstance : ListenResult::kFailed;
    }
    // Holding the lock, whatever socket is there was left by an instance that ended.
    struct stat st {};
    if (lstat(socketPath_.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode) || unlink(socketPath_.c_str()) != 0) {
            why = "cannot replace " + socketPath_;
            Close();
            return ListenResult::kFailed;
        }
    }
    listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd_ < 0) {
        why = ErrnoText("cannot make the socket");
        Close();
        return ListenResult::kFailed;
    }
    // The folder is private, so nobody reaches the socket in the moment before chmod.
    if (bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        chmod(socketPath_.c_str(), 0600) != 0 || listen(listenFd_, 128) != 0) {
        why = ErrnoText("cannot listen on the socket");
        Close();
        return ListenResult::kFailed;
    }
    return ListenResult::kListening;
}

int LocalSocketEndpoint::Connect(std::string& why) const {
    bool timedOut = false;
    return Connect(kConnectTimeoutMs, timedOut, why);
}

int LocalSocketEndpoint::Connect(int timeoutMs, bool& timedOut, std::string& why) const {
    timedOut = false;
    struct stat st {};
    if (lstat(folder_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 07777) != 0700) {
        why = "no private socket folder " + folder_;
        return -1;
    }
    sockaddr_un address{};
    if (!FillAddress(socketPath_, address)) {
        why = "the socket path is too long";
        return -1;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        why = ErrnoText("cannot make a socket");
        return -1;
    }
    // A local connect waits while the server's queue is full; the send
    // time-out bounds that wait (EAGAIN at its end). Zero would mean forever.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 1));
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            errno = EAGAIN;
            break;
        }
        timeval limit{};
        limit.tv_sec = time_t(left.count() / 1000000);
        limit.tv_usec = suseconds_t(left.count() % 1000000);
        if (setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) != 0) break;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            const timeval none{};
            if (setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &none, sizeof none) != 0) break;
            if (!PeerIsSameUser(fd)) {
                why = "the instance at the socket runs as another user";
                close(fd);
                return -1;
            }
            return fd;
        }
        if (errno != EINTR) break;
    }
    timedOut = errno == EAGAIN || errno == EWOULDBLOCK;
    why = timedOut ? "the instance took no connection within " + std::to_string(timeoutMs) + " ms"
                   : ErrnoText("no instance answers");
    close(fd);
    return -1;
}

bool LocalSocketEndpoint::PeerIsSameUser(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return false;
    return credentials.uid == getuid();
}

void LocalSocketEndpoint::Close() {
    if (listenFd_ >= 0) {
        close(listenFd_);
        listenFd_ = -1;
        unlink(socketPath_.c_str());
    }
    // The lock file stays: removing it could let two instances lock two files.
    if (lockFd_ >= 0) {
        close(lockFd_);
        lockFd_ = -1;
    }
}
