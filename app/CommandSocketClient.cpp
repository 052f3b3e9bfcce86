/*
 * Talks to a running instance over its local socket: Connect opens the endpoint and exchanges a
 * hello frame, then Transact sends one execute or request frame and reads the reply. Each step
 * sets step_ before it starts, and WaitFor copies that step into timedOut_ when poll runs out, so
 * the error text names the limit of the step that failed and GetTimedOutStep can report it. Sends
 * are non-blocking and use MSG_NOSIGNAL, so a peer that has closed gives an error instead of a
 * signal. Reads feed an IpcFrameReader until it yields a whole frame or a fault, and one deadline
 * covers every send and read of a step.
 */
#include "app/CommandSocketClient.h"

#include "platform/LocalSocketEndpoint.h"
#include "services/IpcFrameReader.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The real clock, whatever clock a test installed for the program: these
// are waits of the operating system.
long long NowMs() {
    // Uses steady_clock, not the wall clock, so a change of the system time cannot move a
    // deadline.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

CommandSocketClient::CommandSocketClient(std::string folder, std::string name)
    : folder_(std::move(folder)), name_(std::move(name)) {}

CommandSocketClient::~CommandSocketClient() {
    Disconnect();
}

const char* CommandSocketClient::GetStepName(Step step) {
    switch (step) {
    case Step::kConnect:
        return "connect";
    case Step::kHello:
        return "hello";
    case Step::kTransaction:
        return "transaction";
    case Step::kNone:
        break;
    }
    return "";
}

bool CommandSocketClient::Connect(const std::string& service, const std::string& topic, std::string& why) {
    // Drops any earlier connection first, so a second Connect starts fresh; clearing timedOut_
    // makes a failure that is not a timeout report kNone.
    Disconnect();
    timedOut_ = Step::kNone;
    step_ = Step::kConnect;
    LocalSocketEndpoint endpoint(folder_, name_);
    bool late = false;
    fd_ = endpoint.Connect(timeouts_.connectMs, late, why);
    if (fd_ < 0) {
        // late is set by the endpoint when the connect ran out of time rather than being refused.
        if (late) timedOut_ = Step::kConnect;
        return false;
    }
    step_ = Step::kHello;
    IpcFrame hello;
    hello.kind = IpcFrame::kHello;
    hello.text1 = service;
    hello.text2 = topic;
    const std::string bytes = hello.Encode();
    if (bytes.empty()) {
        why = "the service or topic is not clean UTF-8";
        return false;
    }
    // One deadline covers both the send of the hello and its reply: with helloMs 5000, the two
    // together get 5000 ms, not 5000 each.
    const long long deadline = NowMs() + timeouts_.helloMs;
    IpcFrame reply;
    if (!SendAll(bytes, deadline, why) || !Receive(reply, deadline, why)) return false;
    // Only a hello reply with its flag set counts as acceptance; a reply of another kind or with
    // the flag cleared is a refusal.
    if (reply.kind != IpcFrame::kHelloReply || !reply.flag) {
        why = "the instance refuses service \"" + service + "\" with topic \"" + topic + "\"";
        return false;
    }
    return true;
}

bool CommandSocketClient::Transact(uint8_t kind, const std::string& data, IpcFrame& reply, std::string& why) {
    timedOut_ = Step::kNone;
    step_ = Step::kTransaction;
    if (fd_ < 0) {
        why = "not connected";
        return false;
    }
    IpcFrame frame;
    frame.kind = kind;
    frame.text1 = data;
    const std::string bytes = frame.Encode();
    // The body is the encoded length minus the header, and it is checked against kMaxClientBody;
    // an empty encoding means the texts could not be encoded.
    if (bytes.empty() || bytes.size() - IpcFrame::kHeaderSize > IpcFrame::kMaxClientBody) {
        why = "the data is not clean UTF-8 or longer than 64 KiB";
        return false;
    }
    const long long deadline = NowMs() + timeouts_.transactionMs;
    if (!SendAll(bytes, deadline, why) || !Receive(reply, deadline, why)) return false;
    // kExecute expects kExecuteReply, and any other kind expects kRequestReply, so a reply that
    // belongs to a different exchange is rejected.
    const uint8_t expected = kind == IpcFrame::kExecute ? IpcFrame::kExecuteReply : IpcFrame::kRequestReply;
    if (reply.kind != expected) {
        why = "the instance answered with another kind of frame";
        return false;
    }
    return true;
}

// True when fd_ is ready for events before the deadline; otherwise the
// current step is marked as timed out.
bool CommandSocketClient::WaitFor(short events, long long deadlineMs) {
    for (;;) {
        const long long left = deadlineMs - NowMs();
        pollfd wait{fd_, events, 0};
        // The wait is capped at 1<<30 ms so it fits in poll's int. A deadline already passed
        // counts as a timeout without polling at all: left <= 0 gives ready 0, so timedOut_
        // becomes step_.
        const int ready = left > 0 ? poll(&wait, 1, int(std::min<long long>(left, 1 << 30))) : 0;
        // After a signal the loop recomputes the time left, so retries never extend the deadline.
        if (ready < 0 && errno == EINTR) continue;
        // A poll error other than EINTR returns false without marking a timeout, so the callers
        // write their message for a closed or silent peer.
        if (ready == 0) timedOut_ = step_;
        return ready > 0;
    }
}

bool CommandSocketClient::SendAll(const std::string& bytes, long long deadlineMs, std::string& why) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        // The socket buffer is full, so wait until it can take more. If the wait fails by error
        // rather than by time, control falls through to the check below and reports a closed
        // connection.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (WaitFor(POLLOUT, deadlineMs)) continue;
            if (timedOut_ != Step::kNone) {
                why = "the instance took nothing within " + std::to_string(TimeoutOf(step_)) + " ms";
                return false;
            }
        }
        // A send of zero bytes or any other error counts as the instance having closed the
        // connection.
        if (n <= 0) {
            why = "the instance closed the connection";
            return false;
        }
        sent += size_t(n);
    }
    return true;
}

bool CommandSocketClient::Receive(IpcFrame& reply, long long deadlineMs, std::string& why) {
    IpcFrameReader reader(IpcFrame::kMaxReplyBody);
    char buffer[64 * 1024];
    for (;;) {
        // The reader is asked for a frame before each read, so the loop stops as soon as the bytes
        // received hold a whole frame.
        switch (reader.Next(reply)) {
        case IpcFrameReader::kFrame:
            return true;
        case IpcFrameReader::kFault:
            why = "the instance's reply is not readable: " + reader.GetFault();
            return false;
        case IpcFrameReader::kNeedMore:
            break;
        }
        if (!WaitFor(POLLIN, deadlineMs)) {
            why = timedOut_ != Step::kNone
                      ? "the instance did not answer within " + std::to_string(TimeoutOf(step_)) + " ms"
                      : "the instance does not answer";
            return false;
        }
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        // EAGAIN can still occur after poll reports the socket readable; the read is then retried
        // under the same deadline.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // A read of 0 is end of stream: the instance closed its side before a whole reply arrived.
        if (n <= 0) {
            why = "the instance closed the connection without a reply";
            return false;
        }
        reader.Append(std::string_view(buffer, size_t(n)));
    }
}

int CommandSocketClient::TimeoutOf(Step step) const {
    switch (step) {
    case Step::kConnect:
        return timeouts_.connectMs;
    case Step::kHello:
        return timeouts_.helloMs;
    case Step::kTransaction:
        return timeouts_.transactionMs;
    case Step::kNone:
        break;
    }
    return 0;
}

void CommandSocketClient::Disconnect() {
    // fd_ is reset to -1, so a second Disconnect, such as the one in the destructor, does nothing.
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}
