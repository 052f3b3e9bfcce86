#include "app/frame/CommandSocketServer.h"

#include "app/CCmdExecute.h"
#include "core/Utf8.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr size_t kReadChunk = 64 * 1024;
// When the process is out of descriptors, accepting pauses this long.
constexpr int kAcceptPauseMs = 200;

} // namespace

struct CommandSocketServer::Connection {
    uint64_t id = 0;
    int fd = -1;
    QSocketNotifier* readNotifier = nullptr;
    QSocketNotifier* writeNotifier = nullptr;
    QTimer* frameTimer = nullptr;
    IpcFrameReader reader{IpcFrame::kMaxClientBody};
    bool accepted = false;
    // No more input is read; the connection ends once its output is out.
    bool closing = false;
    CStringW topic;
    size_t queued = 0;
    std::string output;
    size_t outputSent = 0;

    ~Connection() {
        // Deleted later: the notifier or timer may be the one whose signal is running.
        for (QObject* object : {static_cast<QObject*>(readNotifier), static_cast<QObject*>(writeNotifier),
                                static_cast<QObject*>(frameTimer)}) {
            if (!object) continue;
            object->disconnect();
            object->deleteLater();
        }
        if (readNotifier) readNotifier->setEnabled(false);
        if (writeNotifier) writeNotifier->setEnabled(false);
        if (frameTimer) frameTimer->stop();
        if (fd >= 0) close(fd);
    }
};

CommandSocketServer::CommandSocketServer(CCmdExecute& executor, const std::string& folder,
                                         const std::string& name)
    : server_(executor), endpoint_(folder, name) {}

CommandSocketServer::~CommandSocketServer() {
    connections_.clear();
    if (listenNotifier_) {
        listenNotifier_->setEnabled(false);
        delete listenNotifier_;
    }
}

CommandSocketServer::StartResult CommandSocketServer::Start(std::string& why) {
    switch (endpoint_.Listen(why)) {
    case LocalSocketEndpoint::ListenResult::kOtherInstance:
        return StartResult::kOtherInstance;
    case LocalSocketEndpoint::ListenResult::kFailed:
        return StartResult::kFailed;
    case LocalSocketEndpoint::ListenResult::kListening:
        break;
    }
    listenNotifier_ = new QSocketNotifier(endpoint_.GetListeningDescriptor(), QSocketNotifier::Read, this);
    connect(listenNotifier_, &QSocketNotifier::activated, this, [this] { AcceptPending(); });
    return StartResult::kServing;
}

void CommandSocketServer::AcceptPending() {
    const int listenFd = endpoint_.GetListeningDescriptor();
    for (;;) {
        const int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // The waiting connection stays readable: pause instead of spinning.
                listenNotifier_->setEnabled(false);
                QTimer::singleShot(kAcceptPauseMs, this, [this] { listenNotifier_->setEnabled(true); });
            }
            return;
        }
        // Another user's process, or more peers than are served, is closed unanswered.
        if (!LocalSocketEndpoint::PeerIsSameUser(fd) || connections_.size() >= kMaxConnections) {
            close(fd);
            continue;
        }
        auto connection = std::make_unique<Connection>();
        const uint64_t id = nextId_++;
        connection->id = id;
        connection->fd = fd;
        connection->readNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(connection->readNotifier, &QSocketNotifier::activated, this, [this, id] { OnReadable(id); });
        connection->writeNotifier = new QSocketNotifier(fd, QSocketNotifier::Write, this);
        connection->writeNotifier->setEnabled(false);
        connect(connection->writeNotifier, &QSocketNotifier::activated, this, [this, id] { OnWritable(id); });
        connection->frameTimer = new QTimer(this);
        connection->frameTimer->setSingleShot(true);
        connect(connection->frameTimer, &QTimer::timeout, this, [this, id] {
            // A frame that never completes: answered "not processed" when it is a transaction.
            if (Connection* late = Find(id)) Fault(*late, late->accepted ? late->reader.GetPartialKind() : 0);
        });
        connections_.emplace(id, std::move(connection));
    }
}

CommandSocketServer::Connection* CommandSocketServer::Find(uint64_t id) {
    const auto it = connections_.find(id);
    return it == connections_.end() ? nullptr : it->second.get();
}

void CommandSocketServer::Drop(uint64_t id) {
    connections_.erase(id);
}

void CommandSocketServer::OnReadable(uint64_t id) {
    Connection* connection = Find(id);
    if (!connection || connection->closing) return;
    char buffer[kReadChunk];
    const ssize_t count = read(connection->fd, buffer, sizeof buffer);
    if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR)) {
        // The peer left; a transaction of its still waiting runs, its reply is dropped.
        Drop(id);
        return;
    }
    if (count < 0) return;
    connection->reader.Append(std::string_view(buffer, size_t(count)));
    bool completed = false;
    IpcFrame frame;
    for (;;) {
        const IpcFrameReader::Result result = connection->reader.Next(frame);
        if (result == IpcFrameReader::kNeedMore) break;
        if (result == IpcFrameReader::kFault) {
            Fault(*connection, connection->reader.GetFaultKind());
            return;
        }
        completed = true;
        HandleFrame(*connection, frame);
        // A reply may have ended the connection.
        connection = Find(id);
        if (!connection || connection->closing) {
            RunQueue();
            return;
        }
    }
    if (!connection->reader.HasPartialFrame())
        connection->frameTimer->stop();
    else if (completed || !connection->frameTimer->isActive())
        connection->frameTimer->start(frameTimeoutMs_);
    RunQueue();
}

void CommandSocketServer::HandleFrame(Connection& connection, IpcFrame& frame) {
    if (frame.kind == IpcFrame::kHello) {
        if (connection.accepted) {
            Fault(connection, 0);
            return;
        }
        const CStringW service = Utf8ToText(frame.text1);
        const CStringW topic = Utf8ToText(frame.text2);
        IpcFrame reply;
        reply.kind = IpcFrame::kHelloReply;
        reply.flag = TDDEServer::AcceptConnect(topic, service);
        connection.accepted = reply.flag;
        connection.topic = topic;
        connection.closing = !reply.flag;
        Send(connection, reply);
        return;
    }
    if (!connection.accepted || !IpcFrame::IsClientKind(frame.kind)) {
        Fault(connection, frame.kind);
        return;
    }
    if (connection.queued >= kMaxQueuedPerConnection) {
        Fault(connection, frame.kind);
        return;
    }
    ++connection.queued;
    queue_.push_back(Job{connection.id, std::move(frame), connection.topic});
}

void CommandSocketServer::Fault(Connection& connection, uint8_t owedKind) {
    // A transaction that cannot be read is answered "not processed" before the end.
    connection.closing = true;
    connection.frameTimer->stop();
    connection.readNotifier->setEnabled(false);
    if (owedKind == IpcFrame::kExecute || owedKind == IpcFrame::kRequest) {
        IpcFrame reply;
        reply.kind = owedKind == IpcFrame::kExecute ? IpcFrame::kExecuteReply : IpcFrame::kRequestReply;
        reply.flag = false;
        reply.errorCode = CCmdExecute::kErrNotHandled;
        Send(connection, reply);
    } else {
        Flush(connection);
    }
}

void CommandSocketServer::Send(Connection& connection, const IpcFrame& frame) {
    std::string bytes = frame.Encode();
    if (bytes.empty()) {
        // An answer that cannot travel whole is not cut: the reply says so instead.
        IpcFrame refused;
        refused.kind = frame.kind;
        refused.errorCode = CCmdExecute::kErrNotHandled;
        bytes = refused.Encode();
    }
    if (connection.output.size() - connection.outputSent + bytes.size() > kMaxPendingOutput) {
        Drop(connection.id);
        return;
    }
    connection.output += bytes;
    Flush(connection);
}

void CommandSocketServer::Flush(Connection& connection) {
    const uint64_t id = connection.id;
    while (connection.outputSent < connection.output.size()) {
        const ssize_t sent = send(connection.fd, connection.output.data() + connection.outputSent,
                                  connection.output.size() - connection.outputSent, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                connection.writeNotifier->setEnabled(true);
                return;
            }
            if (errno == EINTR) continue;
            Drop(id);
            return;
        }
        connection.outputSent += size_t(sent);
    }
    connection.output.clear();
    connection.outputSent = 0;
    connection.writeNotifier->setEnabled(false);
    if (connection.closing) Drop(id);
}

void CommandSocketServer::OnWritable(uint64_t id) {
    if (Connection* connection = Find(id)) Flush(*connection);
}

void CommandSocketServer::RunQueue() {
    // A transaction may open a modal dialog whose event loop brings more
    // frames: they queue behind it and run when it is done.
    if (running_) return;
    running_ = true;
    while (!queue_.empty()) {
        Job job = std::move(queue_.front());
        queue_.pop_front();
        const IpcFrame reply = RunTransaction(job);
        if (Connection* connection = Find(job.connection)) {
            if (connection->queued > 0) --connection->queued;
            if (!connection->closing) Send(*connection, reply);
        }
    }
    running_ = false;
}

IpcFrame CommandSocketServer::RunTransaction(const Job& job) {
    CmdExecute_param request;
    const CStringW data = Utf8ToText(job.frame.text1);
    IpcFrame reply;
    if (job.frame.kind == IpcFrame::kExecute) {
        reply.kind = IpcFrame::kExecuteReply;
        reply.flag = server_.OnExecute(job.topic, data, request);
        reply.errorCode = request.errorCode;
        reply.text1 = TextToUtf8(request.errorText);
        return reply;
    }
    reply.kind = IpcFrame::kRequestReply;
    // Topic "SYSTEM" answers no request; the error says so.
    server_.OnRequest(job.topic, data, request);
    reply.text1 = TextToUtf8(request.answer);
    reply.flag = !reply.text1.empty();
    reply.errorCode = request.errorCode;
    reply.text2 = TextToUtf8(request.errorText);
    return reply;
}
