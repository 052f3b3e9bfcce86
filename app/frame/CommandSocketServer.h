#pragma once
// The command socket on the window's event loop: accepts this user's
// connections, cuts their bytes into frames, answers hellos, and runs the
// execute and request transactions one at a time program-wide through
// TDDEServer. Connections take turns, one transaction each, and the event
// loop runs between two transactions, so that a burst from some clients
// neither shuts a new one out nor holds the window's own events (a signal to
// end included). A transaction arriving while another runs (also while that
// one waits in a modal dialog), while the user has a dialog open or while a
// long operation runs its progress waits; one that cannot start within
// busyAfterMs is answered "not processed" as busy and changes nothing. Every
// transaction that runs is answered, in the order its connection sent them; a
// connection with a full queue is not read until one of them is done. Every
// byte is hostile: a fault closes the connection after the replies it is owed;
// the requests read and not yet run and the replies not yet taken have one
// bound for the whole process.

#include "app/TDDEServer.h"
#include "platform/LocalSocketEndpoint.h"
#include "services/IpcFrame.h"
#include "services/IpcFrameReader.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

class CCmdExecute;
class QSocketNotifier;
class QTimer;

class CommandSocketServer : public QObject {
public:
    enum class StartResult { kServing, kOtherInstance, kFailed };

    static constexpr size_t kMaxConnections = 256;
    static constexpr size_t kMaxQueuedPerConnection = 256;
    // Output waiting for a peer beyond this closes the connection.
    static constexpr size_t kMaxPendingOutput = size_t(IpcFrame::kMaxReplyBody) + 1024 * 1024;
    // Requests read and not yet run plus replies not yet taken, all peers together.
    static constexpr size_t kMaxHeld = size_t(256) * 1024 * 1024;
    static constexpr int kHelloTimeoutMs = 5000;
    static constexpr int kFrameTimeoutMs = 10000;
    static constexpr int kBusyAfterMs = 3000;

    // What the server allows; tests shorten the times and shrink the bounds.
    struct Limits {
        // Past it a new connection is refused at once (a hello reply "not accepted").
        size_t maxConnections = kMaxConnections;
        // Transactions of one connection waiting or running.
        size_t maxQueuedPerConnection = kMaxQueuedPerConnection;
        size_t maxPendingOutput = kMaxPendingOutput;
        // The one bound of the whole server: while requests hold half of it no
        // connection is read; past it the peer holding the most unread replies is closed.
        size_t maxHeld = kMaxHeld;
        // From the connection to its whole hello.
        int helloTimeoutMs = kHelloTimeoutMs;
        // From a frame's first byte to its last.
        int frameTimeoutMs = kFrameTimeoutMs;
        // How long a transaction may wait for a dialog to close.
        int busyAfterMs = kBusyAfterMs;
    };

    CommandSocketServer(CCmdExecute& executor, const std::string& folder, const std::string& name);
    CommandSocketServer(CCmdExecute& executor, const std::string& folder, const std::string& name,
                        const Limits& limits);
    ~CommandSocketServer() override;

    StartResult Start(std::string& why);
    // Applies to connections accepted and frames begun afterwards.
    void SetLimits(const Limits& limits) { limits_ = limits; }
    const Limits& GetLimits() const { return limits_; }
    size_t GetConnectionCount() const { return connections_.size(); }
    // Transactions read and not yet started.
    size_t GetWaitingCount() const { return waitingCount_; }
    // Bytes of replies not yet taken by their peers, all peers together.
    size_t GetPendingOutput() const { return pendingOutput_; }
    // What counts against maxHeld: requests read and not yet run (their
    // bytes, whole or begun) and replies not yet taken.
    size_t GetHeldBytes() const { return heldInput_ + pendingOutput_; }
    // Times the freed memory was handed back to the system after a burst.
    int GetTrimCount() const { return trimCount_; }
    const std::string& GetSocketPath() const { return endpoint_.GetSocketPath(); }
    const LocalSocketEndpoint& GetEndpoint() const { return endpoint_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Connection;
    struct Job {
        uint64_t connection = 0;
        IpcFrame frame;
        CStringW topic;
        Clock::time_point arrived;
        // What the job counts against the bound.
        size_t bytes = 0;
    };

    void AcceptPending();
    void Refuse(int fd);
    void OnReadable(uint64_t id);
    void OnWritable(uint64_t id);
    // Whether a hello or frame was completed.
    bool ReadFrames(uint64_t id);
    void OnFrameLate(uint64_t id);
    void HandleFrame(Connection& connection, IpcFrame& frame);
    void Fault(Connection& connection, uint8_t owedKind);
    void FinishIfDone(Connection& connection);
    void Send(Connection& connection, const IpcFrame& frame);
    void Flush(Connection& connection);
    void KeepTotalOutputBound();
    void Drop(uint64_t id);
    // Stops reading a connection (its queue is full or the bound is reached).
    void Pause(Connection& connection);
    // Reads a paused connection again when nothing holds it any more.
    void Resume(uint64_t id);
    // Pauses every connection at half the bound and resumes them below it.
    void KeepInputBound();
    // Transactions must wait: a dialog is open or a long operation runs
    // (whose progress lets the event loop, and so this server, run).
    static bool MustWait();
    void RunQueue();
    // Runs the next transaction in turn, then gives the event loop back.
    void RunNext();
    void AnswerBusyWaiters();
    void TrimAfterBurst();
    void Answer(uint64_t id, const IpcFrame& reply);
    IpcFrame RunTransaction(const Job& job);
    Connection* Find(uint64_t id);

    TDDEServer server_;
    LocalSocketEndpoint endpoint_;
    Limits limits_;
    QSocketNotifier* listenNotifier_ = nullptr;
    // Runs while transactions wait for a dialog: starts them once it is
    // closed, answers those that waited too long.
    QTimer* waitTimer_ = nullptr;
    // Runs the next transaction from the event loop.
    QTimer* runTimer_ = nullptr;
    // Hands freed memory back once the queues stayed empty a moment.
    QTimer* trimTimer_ = nullptr;
    std::map<uint64_t, std::unique_ptr<Connection>> connections_;
    // Waiting transactions by connection; kept when their peer is closed, so
    // that what was read still runs.
    std::map<uint64_t, std::deque<Job>> waiting_;
    // Connections with waiting transactions, in the order of their turns.
    std::deque<uint64_t> turns_;
    size_t waitingCount_ = 0;
    uint64_t nextId_ = 1;
    // The connection whose transaction runs (0: none).
    uint64_t runningConnection_ = 0;
    // When transactions began to wait for a dialog or a long operation.
    std::optional<Clock::time_point> holdSince_;
    size_t heldInput_ = 0;
    size_t pendingOutput_ = 0;
    bool inputFull_ = false;
    bool running_ = false;
    int ranSinceTrim_ = 0;
    int trimCount_ = 0;
};
