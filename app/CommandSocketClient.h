#pragma once
// The client side of the command socket, for the program's client mode and
// the hand-over of files: one connection, one hello, one transaction, the
// reply. Blocking, but every step has its own time limit, so that a running
// instance that is stuck or never accepts cannot hold a caller forever.

#include "platform/LocalSocketEndpoint.h"
#include "services/IpcFrame.h"

#include <string>

class CommandSocketClient {
public:
    enum class Step { kNone, kConnect, kHello, kTransaction };
    // Milliseconds each step may take: the connection, the hello and its
    // reply, one transaction and its reply (a command of the running
    // instance may take a while, or wait in one of its dialogs).
    struct Timeouts {
        int connectMs = LocalSocketEndpoint::kConnectTimeoutMs;
        int helloMs = 5000;
        int transactionMs = 30000;
    };

    // folder and name of the endpoint (LocalSocketEndpoint).
    CommandSocketClient(std::string folder, std::string name);
    CommandSocketClient(const CommandSocketClient&) = delete;
    CommandSocketClient& operator=(const CommandSocketClient&) = delete;
    ~CommandSocketClient();

    void SetTimeouts(const Timeouts& timeouts) { timeouts_ = timeouts; }
    const Timeouts& GetTimeouts() const { return timeouts_; }

    // Connects and says hello; false with why set when no instance answers,
    // it refuses the service or topic, or a step runs out of time.
    bool Connect(const std::string& service, const std::string& topic, std::string& why);
    // kind IpcFrame::kExecute or kRequest; false with why set when the reply
    // does not come whole or not in time.
    bool Transact(uint8_t kind, const std::string& data, IpcFrame& reply, std::string& why);

    // The step whose time ran out in the last call that failed; kNone when
    // it failed otherwise (or did not fail).
    Step GetTimedOutStep() const { return timedOut_; }
    // "connect", "hello" or "transaction".
    static const char* GetStepName(Step step);

private:
    bool SendAll(const std::string& bytes, long long deadlineMs, std::string& why);
    bool Receive(IpcFrame& reply, long long deadlineMs, std::string& why);
    bool WaitFor(short events, long long deadlineMs);
    int TimeoutOf(Step step) const;
    void Disconnect();

    std::string folder_;
    std::string name_;
    Timeouts timeouts_;
    Step timedOut_ = Step::kNone;
    Step step_ = Step::kNone;
    int fd_ = -1;
};
