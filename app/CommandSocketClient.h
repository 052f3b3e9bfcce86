#pragma once
// The client side of the command socket, for the program's client mode and
// the hand-over of files: one connection, one hello, one transaction, the
// reply. Blocking, with a time limit on everything but the command itself
// (which may wait in a dialog of the running instance).

#include "services/IpcFrame.h"

#include <string>

class CommandSocketClient {
public:
    // folder and name of the endpoint (LocalSocketEndpoint).
    CommandSocketClient(std::string folder, std::string name);
    CommandSocketClient(const CommandSocketClient&) = delete;
    CommandSocketClient& operator=(const CommandSocketClient&) = delete;
    ~CommandSocketClient();

    // Connects and says hello; false with why set when no instance answers or
    // it refuses the service or topic.
    bool Connect(const std::string& service, const std::string& topic, std::string& why);
    // kind IpcFrame::kExecute or kRequest; false with why set when the reply
    // does not come whole.
    bool Transact(uint8_t kind, const std::string& data, IpcFrame& reply, std::string& why);

    // Milliseconds the connection and hello may take.
    static constexpr int kHelloTimeoutMs = 5000;

private:
    bool SendAll(const std::string& bytes, std::string& why);
    bool Receive(IpcFrame& reply, int timeoutMs, std::string& why);

    std::string folder_;
    std::string name_;
    int fd_ = -1;
};
