#include "app/CommandSocketClient.h"

#include "platform/LocalSocketEndpoint.h"
#include "services/IpcFrameReader.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

CommandSocketClient::CommandSocketClient(std::string folder, std::string name)
    : folder_(std::move(folder)), name_(std::move(name)) {}

CommandSocketClient::~CommandSocketClient() {
    if (fd_ >= 0) close(fd_);
}

bool CommandSocketClient::Connect(const std::string& service, const std::string& topic, std::string& why) {
    LocalSocketEndpoint endpoint(folder_, name_);
    fd_ = endpoint.Connect(why);
    if (fd_ < 0) return false;
    IpcFrame hello;
    hello.kind = IpcFrame::kHello;
    hello.text1 = service;
    hello.text2 = topic;
    const std::string bytes = hello.Encode();
    if (bytes.empty()) {
        why = "the service or topic is not clean UTF-8";
        return false;
    }
    IpcFrame reply;
    if (!SendAll(bytes, why) || !Receive(reply, kHelloTimeoutMs, why)) return false;
    if (reply.kind != IpcFrame::kHelloReply || !reply.flag) {
        why = "the instance refuses service \"" + service + "\" with topic \"" + topic + "\"";
        return false;
    }
    return true;
}

bool CommandSocketClient::Transact(uint8_t kind, const std::string& data, IpcFrame& reply, std::string& why) {
    IpcFrame frame;
    frame.kind = kind;
    frame.text1 = data;
    const std::string bytes = frame.Encode();
    if (bytes.empty() || bytes.size() - IpcFrame::kHeaderSize > IpcFrame::kMaxClientBody) {
        why = "the data is not clean UTF-8 or longer than 64 KiB";
        return false;
    }
    if (!SendAll(bytes, why) || !Receive(reply, -1, why)) return false;
    const uint8_t expected = kind == IpcFrame::kExecute ? IpcFrame::kExecuteReply : IpcFrame::kRequestReply;
    if (reply.kind != expected) {
        why = "the instance answered with another kind of frame";
        return false;
    }
    return true;
}

bool CommandSocketClient::SendAll(const std::string& bytes, std::string& why) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = "the instance closed the connection";
            return false;
        }
        sent += size_t(n);
    }
    return true;
}

bool CommandSocketClient::Receive(IpcFrame& reply, int timeoutMs, std::string& why) {
    IpcFrameReader reader(IpcFrame::kMaxReplyBody);
    char buffer[64 * 1024];
    for (;;) {
        switch (reader.Next(reply)) {
        case IpcFrameReader::kFrame:
            return true;
        case IpcFrameReader::kFault:
            why = "the instance's reply is not readable: " + reader.GetFault();
            return false;
        case IpcFrameReader::kNeedMore:
            break;
        }
        pollfd wait{fd_, POLLIN, 0};
        const int ready = poll(&wait, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            why = "the instance does not answer";
            return false;
        }
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = "the instance closed the connection without a reply";
            return false;
        }
        reader.Append(std::string_view(buffer, size_t(n)));
    }
}
