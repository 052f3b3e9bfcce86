#pragma once
// The command socket on the window's event loop: accepts this user's
// connections, cuts their bytes into frames, answers hellos, and runs the
// execute and request transactions one at a time program-wide, in arrival
// order, through TDDEServer. A transaction arriving while another runs (also
// while that one waits in a modal dialog) or while the user has a dialog open
// waits in the queue; one that cannot start within busyAfterMs is answered
// "not processed" as busy and changes nothing. Every transaction that runs is
// answered, in the order its connection sent them; a connection with a full
// queue is not read until one of them is done. Every byte is hostile: a fault
// closes the connection after the replies it is owed; a peer that does not read
// gets a bounded amount of output, and all peers together too.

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
    static constexpr size_t kMaxTotalPendingOutput = size_t(256) * 1024 * 1024;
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
        // Over all peers; past it the peer holding the most is closed.
        size_t maxTotalPendingOutput = kMaxTotalPendingOutput;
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
    size_t GetWaitingCount() const { return queue_.size(); }
    // Bytes of replies not yet taken by their peers, all peers together.
    size_t GetPendingOutput() const { return pendingOutput_; }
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
    void RunQueue();
    void AnswerBusyWaiters();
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
    std::map<uint64_t, std::unique_ptr<Connection>> connections_;
    std::deque<Job> queue_;
    uint64_t nextId_ = 1;
    // The connection whose transaction runs (0: none).
    uint64_t runningConnection_ = 0;
    size_t pendingOutput_ = 0;
    bool running_ = false;
};
