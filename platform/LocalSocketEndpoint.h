#pragma once
// The per-user rendezvous of the command socket: a private folder
// ($XDG_RUNTIME_DIR/orvane, else /tmp/orvane-<uid>), a lock file that makes one
// instance the server, and the socket itself (mode 0600, a path in that
// folder, never the abstract namespace, which any local user could reach).
// Plain POSIX: the server hands the listening descriptor to its event loop,
// the client mode uses the connected one as it is.

#include <string>

class LocalSocketEndpoint {
public:
    enum class ListenResult { kListening, kOtherInstance, kFailed };
    // Why the folder or the socket's name was refused; the window words it
    // for the user from this, the client mode prints why.
    enum class Refusal {
        kNone,
        kFolderNotMade,
        kFolderIsLink,
        kFolderNotAFolder,
        kFolderOfOtherUser,
        kFolderOpenToOthers,
        kSocketNameIsLink,
        kSocketNameNotASocket,
        kSystem,
    };
    // path: what was refused; detail: the owner's uid, the mode ("0755") or
    // the system's reason, as the cause has one.
    struct Refused {
        Refusal cause = Refusal::kNone;
        std::string path;
        std::string detail;
    };

    // Milliseconds a connection may wait for a server that does not take it.
    static constexpr int kConnectTimeoutMs = 5000;

    // folder: where the socket lives; name: the socket's file name.
    LocalSocketEndpoint(std::string folder, std::string name);
    LocalSocketEndpoint(const LocalSocketEndpoint&) = delete;
    LocalSocketEndpoint& operator=(const LocalSocketEndpoint&) = delete;
    // Closes the listening socket and removes it, then lets the lock go.
    ~LocalSocketEndpoint();

    // The folder of this user's endpoint (not checked).
    static std::string DefaultFolder();

    // The folder made when missing and checked (a real folder, the user's,
    // mode 0700); false with why set otherwise.
    bool CheckFolder(std::string& why) const;
    // Takes the lock, replaces a stale socket and listens. kOtherInstance:
    // another live instance holds the lock. kFailed: GetRefused says why.
    ListenResult Listen(std::string& why);
    const Refused& GetRefused() const { return refused_; }
    // The listening descriptor (-1 before Listen succeeded). Still owned here.
    int GetListeningDescriptor() const { return listenFd_; }
    // A connected descriptor (the caller closes it), or -1 with why set.
    // A server that takes no connection (its queue full, nobody accepting)
    // is given timeoutMs; then timedOut is set.
    int Connect(int timeoutMs, bool& timedOut, std::string& why) const;
    // The same with kConnectTimeoutMs.
    int Connect(std::string& why) const;
    // True when the process at the other end of fd runs as this user.
    static bool PeerIsSameUser(int fd);

    const std::string& GetSocketPath() const { return socketPath_; }

private:
    void Close();
    // The folder made when missing, then examined with lstat.
    Refused ExamineFolder() const;
    ListenResult Refuse(Refusal cause, const std::string& path, const std::string& detail, std::string& why);
    static std::string Describe(const Refused& refused);

    std::string folder_;
    std::string socketPath_;
    std::string lockPath_;
    int listenFd_ = -1;
    int lockFd_ = -1;
    Refused refused_;
};
