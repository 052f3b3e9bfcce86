#pragma once
// The command socket on the window's event loop: accepts this user's
// connections, cuts their bytes into frames, answers hellos, and runs the
// execute and request transactions one at a time program-wide, in arrival
// order, through TDDEServer. A transaction arriving while another runs (also
// while that one waits in a modal dialog) waits in the queue. Every byte is
// hostile: a fault closes the connection, after a "not processed" reply where
// one is owed; a peer that does not read gets a bounded amount of output.

#include "app/TDDEServer.h"
#include "platform/LocalSocketEndpoint.h"
#include "services/IpcFrame.h"
#include "services/IpcFrameReader.h"

#include <QObject>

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
    static constexpr int kFrameTimeoutMs = 10000;

    CommandSocketServer(CCmdExecute& executor, const std::string& folder, const std::string& name);
    ~CommandSocketServer() override;

    StartResult Start(std::string& why);
    // Tests shorten the time a frame may take to arrive whole.
    void SetFrameTimeout(int milliseconds) { frameTimeoutMs_ = milliseconds; }
    size_t GetConnectionCount() const { return connections_.size(); }
    const std::string& GetSocketPath() const { return endpoint_.GetSocketPath(); }
    const LocalSocketEndpoint& GetEndpoint() const { return endpoint_; }

private:
    struct Connection;
    struct Job {
        uint64_t connection = 0;
        IpcFrame frame;
        CStringW topic;
    };

    void AcceptPending();
    void OnReadable(uint64_t id);
    void OnWritable(uint64_t id);
    void HandleFrame(Connection& connection, IpcFrame& frame);
    void Fault(Connection& connection, uint8_t owedKind);
    void Send(Connection& connection, const IpcFrame& frame);
    void Flush(Connection& connection);
    void Drop(uint64_t id);
    void RunQueue();
    IpcFrame RunTransaction(const Job& job);
    Connection* Find(uint64_t id);

    TDDEServer server_;
    LocalSocketEndpoint endpoint_;
    QSocketNotifier* listenNotifier_ = nullptr;
    std::map<uint64_t, std::unique_ptr<Connection>> connections_;
    std::deque<Job> queue_;
    uint64_t nextId_ = 1;
    bool running_ = false;
    int frameTimeoutMs_ = kFrameTimeoutMs;
};
