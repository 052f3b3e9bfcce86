/*
 * Makes and checks the private per-user folder, then either makes this process the server or
 * connects to one as a client. Listen examines the folder, takes an exclusive non-blocking flock
 * on the lock file, removes a leftover socket, then binds, restricts and listens. Each failure
 * after the folder check goes through Refuse, which records the cause in refused_, words it and
 * closes whatever was already opened. Connect only examines the folder, retries connect under a
 * shrinking send time-out and keeps the descriptor only when the peer runs as the same user.
 */
#include "platform/LocalSocketEndpoint.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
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

// Must run before anything else changes errno; the result is the caller's phrase followed by the
// system's message for errno.
std::string ErrnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// sun_path must hold the path and a terminating zero, so a path of exactly sizeof sun_path bytes
// is refused; the memset supplies that zero.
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

// XDG_RUNTIME_DIR is used only when set and absolute; otherwise the folder is per uid under /tmp,
// e.g. uid 1000 gives a name ending in -1000.
std::string LocalSocketEndpoint::DefaultFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return std::string(runtime) + "/orvane";
    return "/tmp/orvane-" + std::to_string(getuid());
}

// An existing entry is not an error at mkdir; it is judged by lstat below, so a symbolic link at
// the name is reported rather than followed.
LocalSocketEndpoint::Refused LocalSocketEndpoint::ExamineFolder() const {
    if (mkdir(folder_.c_str(), 0700) == 0) {
        // The umask may have taken bits away; it never adds any.
        if (chmod(folder_.c_str(), 0700) != 0)
            return {Refusal::kFolderNotMade, folder_, std::strerror(errno)};
    } else if (errno != EEXIST) {
        return {Refusal::kFolderNotMade, folder_, std::strerror(errno)};
    }
    struct stat st {};
    if (lstat(folder_.c_str(), &st) != 0) return {Refusal::kFolderNotMade, folder_, std::strerror(errno)};
    if (S_ISLNK(st.st_mode)) return {Refusal::kFolderIsLink, folder_, {}};
    if (!S_ISDIR(st.st_mode)) return {Refusal::kFolderNotAFolder, folder_, {}};
    // Owner and exact mode are both required: a folder with mode 0750 is refused, and the detail
    // carries "0750".
    if (st.st_uid != getuid()) return {Refusal::kFolderOfOtherUser, folder_, std::to_string(st.st_uid)};
    if ((st.st_mode & 07777) != 0700) {
        char mode[8];
        // The mask keeps the value at most 07777, so four octal digits and the terminator fit in
        // the eight bytes.
        std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
        return {Refusal::kFolderOpenToOthers, folder_, mode};
    }
    return {};
}

// kSystem falls out of the switch into the general form, path and detail, whose detail Refuse's
// callers fill with the system's reason.
std::string LocalSocketEndpoint::Describe(const Refused& refused) {
    const std::string& path = refused.path;
    switch (refused.cause) {
    case Refusal::kNone:
        return {};
    case Refusal::kFolderNotMade:
        return "cannot make the socket folder " + path + ": " + refused.detail;
    case Refusal::kFolderIsLink:
        return "the socket folder " + path + " is a symbolic link";
    case Refusal::kFolderNotAFolder:
        return "the socket folder " + path + " is not a folder";
    case Refusal::kFolderOfOtherUser:
        return "the socket folder " + path + " belongs to user " + refused.detail + ", not to this user";
    case Refusal::kFolderOpenToOthers:
        return "the socket folder " + path + " has mode " + refused.detail + ", not 0700";
    case Refusal::kSocketNameIsLink:
        return path + " is a symbolic link, not a socket";
    case Refusal::kSocketNameNotASocket:
        return path + " is not a socket";
    case Refusal::kSystem:
        break;
    }
    return path + ": " + refused.detail;
}

bool LocalSocketEndpoint::CheckFolder(std::string& why) const {
    const Refused refused = ExamineFolder();
    if (refused.cause == Refusal::kNone) return true;
    why = Describe(refused);
    return false;
}

// Closing here means a failed Listen leaves no lock held and no listening socket open.
LocalSocketEndpoint::ListenResult LocalSocketEndpoint::Refuse(Refusal cause, const std::string& path,
                                                              const std::string& detail, std::string& why) {
    refused_ = {cause, path, detail};
    why = Describe(refused_);
    Close();
    return ListenResult::kFailed;
}

// The folder is trusted before any file in it is opened, and the lock is held before the old
// socket name is touched, so only the lock holder removes or binds that name.
LocalSocketEndpoint::ListenResult LocalSocketEndpoint::Listen(std::string& why) {
    // A repeated Listen first drops the socket and lock of the previous one.
    Close();
    refused_ = ExamineFolder();
    if (refused_.cause != Refusal::kNone) {
        why = Describe(refused_);
        return ListenResult::kFailed;
    }
    sockaddr_un address{};
    if (!FillAddress(socketPath_, address))
        return Refuse(Refusal::kSystem, socketPath_, "the path is too long", why);
    lockFd_ = open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd_ < 0) return Refuse(Refusal::kSystem, lockPath_, ErrnoText("cannot open the lock file"), why);
    // EWOULDBLOCK means a live process holds the lock; the lock belongs to the open file, so a
    // server that died has released it and the next Listen gets it.
    if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) return Refuse(Refusal::kSystem, lockPath_, ErrnoText("cannot lock"), why);
        why = "another instance serves";
        Close();
        return ListenResult::kOtherInstance;
    }
    // Holding the lock, a socket found there was left by an instance that
    // ended; anything else at the name is not ours to remove.
    struct stat st {};
    if (lstat(socketPath_.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) return Refuse(Refusal::kSocketNameIsLink, socketPath_, {}, why);
        if (!S_ISSOCK(st.st_mode)) return Refuse(Refusal::kSocketNameNotASocket, socketPath_, {}, why);
        if (unlink(socketPath_.c_str()) != 0)
            return Refuse(Refusal::kSystem, socketPath_, ErrnoText("cannot remove the stale socket"), why);
    }
    // Non-blocking, so accept on the descriptor handed to the event loop returns EAGAIN instead of
    // waiting.
    listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd_ < 0) return Refuse(Refusal::kSystem, socketPath_, ErrnoText("cannot make the socket"), why);
    // The folder is private, so nobody reaches the socket in the moment before chmod.
    if (bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        chmod(socketPath_.c_str(), 0600) != 0 || listen(listenFd_, 128) != 0)
        return Refuse(Refusal::kSystem, socketPath_, ErrnoText("cannot listen"), why);
    return ListenResult::kListening;
}

int LocalSocketEndpoint::Connect(std::string& why) const {
    bool timedOut = false;
    return Connect(kConnectTimeoutMs, timedOut, why);
}

// Unlike Listen, the folder is only examined, never made or repaired; lstat makes a symbolic link
// fail the folder test.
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
    // Each pass recomputes what is left, so a connect interrupted by a signal is retried with the
    // remaining time only, not the whole time-out again.
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            errno = EAGAIN;
            break;
        }
        timeval limit{};
        // For example 4999870 microseconds left give tv_sec 4 and tv_usec 999870.
        limit.tv_sec = time_t(left.count() / 1000000);
        limit.tv_usec = suseconds_t(left.count() % 1000000);
        if (setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) != 0) break;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            const timeval none{};
            // Clearing the time-out hands the caller a descriptor whose writes block without
            // limit.
            if (setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &none, sizeof none) != 0) break;
            // The descriptor is closed and -1 returned when the server belongs to another user,
            // even though the connection succeeded.
            if (!PeerIsSameUser(fd)) {
                why = "the instance at the socket runs as another user";
                close(fd);
                return -1;
            }
            return fd;
        }
        // Any error but EINTR ends the attempt; errno is read below to tell a time-out from a
        // refusal.
        if (errno != EINTR) break;
    }
    // EAGAIN comes either from the send time-out inside connect or from the loop finding no time
    // left.
    timedOut = errno == EAGAIN || errno == EWOULDBLOCK;
    why = timedOut ? "the instance took no connection within " + std::to_string(timeoutMs) + " ms"
                   : ErrnoText("no instance answers");
    close(fd);
    return -1;
}

// SO_PEERCRED gives the peer's credentials from when the connection was made; a failed or short
// read counts as another user.
bool LocalSocketEndpoint::PeerIsSameUser(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return false;
    return credentials.uid == getuid();
}

// Each descriptor is reset to -1 once closed, so later calls, as from Refuse and then the
// destructor, do nothing more; the socket file is removed only together with a listening
// descriptor.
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
