#include "app/frame/CommandSocketServer.h"

#include "app/CCmdExecute.h"
#include "core/LangString.h"
#include "core/Utf8.h"
#include "services/MsgMgr.h"
#include "services/ProgressIndicator.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <optional>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr size_t kReadChunk = 64 * 1024;
// When the process is out of descriptors, accepting pauses this long.
constexpr int kAcceptPauseMs = 200;
// How often waiting transactions look whether the dialog they wait for is closed.
constexpr int kWaitCheckMs = 100;
// The queues stay empty this long before freed memory goes back to the system.
constexpr int kTrimAfterMs = 500;
// A burst worth handing memory back for.
constexpr int kTrimAfterTransactions = 64;
constexpr int kBusyText = 3386;
constexpr int kBusyLongOperationText = 3387;

// A modal dialog of the window is open; a transaction run now could pull a
// document from under it. Never true without widgets (the benchmark's loop).
bool DialogOpen() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::activeModalWidget();
}

// A long operation runs its progress and lets the event loop turn (to paint,
// to offer Cancel): a transaction run now would run inside it.
bool LongOperationRuns() {
    const ProgressIndicator* progress = GetProgressIndicator();
    return progress && progress->GetDepth() > 0;
}

// The bytes a client frame took in the stream.
size_t ClientFrameSize(const IpcFrame& frame) {
    size_t size = IpcFrame::kHeaderSize + 1 + 4 + frame.text1.size();
    if (frame.kind == IpcFrame::kHello) size += 4 + frame.text2.size();
    return size;
}

IpcFrame NotProcessed(uint8_t kind, const CStringW& why) {
    IpcFrame reply;
    reply.kind = kind == IpcFrame::kExecute ? IpcFrame::kExecuteReply : IpcFrame::kRequestReply;
    reply.errorCode = CCmdExecute::kErrNotHandled;
    if (why.HasText()) {
        CmdExecute_param request;
        request.SetErrorText(CCmdExecute::kErrNotHandled, why);
        (kind == IpcFrame::kExecute ? reply.text1 : reply.text2) = TextToUtf8(request.errorText);
    }
    return reply;
}

} // namespace

struct CommandSocketServer::Connection {
    uint64_t id = 0;
    int fd = -1;
    QSocketNotifier* readNotifier = nullptr;
    QSocketNotifier* writeNotifier = nullptr;
    // The deadline of the hello, then of each frame begun.
    QTimer* frameTimer = nullptr;
    IpcFrameReader reader{IpcFrame::kMaxClientBody};
    // Bytes read into the reader and not yet taken out as frames.
    size_t inputHeld = 0;
    bool accepted = false;
    // No more input is read; the connection ends once every reply it is owed is out.
    bool closing = false;
    // Not read while its queue is full or the server holds all it may.
    bool paused = false;
    CStringW topic;
    // Transactions waiting or running.
    size_t queued = 0;
    // The "not processed" of a faulty frame, sent after the replies before it.
    std::optional<IpcFrame> lastReply;
    // Replies not yet taken, each whole; the first one sent up to outputSent.
    std::deque<std::string> output;
    size_t outputSent = 0;
    size_t pending = 0;

    size_t Pending() const { return pending; }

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
    : CommandSocketServer(executor, folder, name, Limits()) {}

CommandSocketServer::CommandSocketServer(CCmdExecute& executor, const std::string& folder,
                                         const std::string& name, const Limits& limits)
    : server_(executor), endpoint_(folder, name), limits_(limits) {}

CommandSocketServer::~CommandSocketServer() {
    connections_.clear();
    waiting_.clear();
    for (QTimer* timer : {waitTimer_, runTimer_, trimTimer_})
        if (timer) timer->stop();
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
    waitTimer_ = new QTimer(this);
    connect(waitTimer_, &QTimer::timeout, this, [this] {
        AnswerBusyWaiters();
        RunQueue();
    });
    runTimer_ = new QTimer(this);
    runTimer_->setSingleShot(true);
    connect(runTimer_, &QTimer::timeout, this, [this] { RunNext(); });
    trimTimer_ = new QTimer(this);
    trimTimer_->setSingleShot(true);
    connect(trimTimer_, &QTimer::timeout, this, [this] { TrimAfterBurst(); });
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
        // Another user's process is closed unanswered.
        if (!LocalSocketEndpoint::PeerIsSameUser(fd)) {
            close(fd);
            continue;
        }
        if (connections_.size() >= limits_.maxConnections) {
            Refuse(fd);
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
        connect(connection->frameTimer, &QTimer::timeout, this, [this, id] { OnFrameLate(id); });
        // A peer that connects and never says hello gives its place back.
        connection->frameTimer->start(limits_.helloTimeoutMs);
        Connection& added = *connections_.emplace(id, std::move(connection)).first->second;
        if (inputFull_) Pause(added);
    }
}

void CommandSocketServer::Refuse(int fd) {
    // The full server says so at once: the hello it may have sent is taken
    // first, so that closing does not reset the refusal away.
    char buffer[4096];
    for (int i = 0; i < 16 && recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0; ++i) {
    }
    IpcFrame refused;
    refused.kind = IpcFrame::kHelloReply;
    const std::string bytes = refused.Encode();
    (void)send(fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    close(fd);
}

CommandSocketServer::Connection* CommandSocketServer::Find(uint64_t id) {
    const auto it = connections_.find(id);
    return it == connections_.end() ? nullptr : it->second.get();
}

void CommandSocketServer::Drop(uint64_t id) {
    // Transactions of its still waiting run; their replies are dropped.
    const auto it = connections_.find(id);
    if (it == connections_.end()) return;
    pendingOutput_ -= it->second->Pending();
    heldInput_ -= it->second->inputHeld;
    connections_.erase(it);
}

void CommandSocketServer::Pause(Connection& connection) {
    if (connection.paused) return;
    // The rest waits in the reader and the socket; bytes not read are not late.
    connection.paused = true;
    connection.readNotifier->setEnabled(false);
    connection.frameTimer->stop();
}

void CommandSocketServer::Resume(uint64_t id) {
    Connection* connection = Find(id);
    if (!connection || !connection->paused || connection->closing || inputFull_ ||
        connection->queued >= limits_.maxQueuedPerConnection)
        return;
    connection->paused = false;
    // Its hello's time starts anew: the server, not the peer, held it up.
    if (!connection->accepted) connection->frameTimer->start(limits_.helloTimeoutMs);
    ReadFrames(id);
    connection = Find(id);
    if (connection && !connection->paused && !connection->closing) connection->readNotifier->setEnabled(true);
}

void CommandSocketServer::KeepInputBound() {
    // Requests alone never take more than half: replies always have room,
    // and peers that do not read their replies never stop the others' input.
    const bool full = heldInput_ >= limits_.maxHeld / 2;
    if (full == inputFull_) return;
    inputFull_ = full;
    if (full) {
        for (auto& [id, connection] : connections_)
            if (!connection->closing) Pause(*connection);
        return;
    }
    std::vector<uint64_t> ids;
    for (const auto& [id, connection] : connections_)
        if (connection->paused) ids.push_back(id);
    for (const uint64_t id : ids)
        Resume(id);
}

void CommandSocketServer::OnReadable(uint64_t id) {
    Connection* connection = Find(id);
    if (!connection || connection->closing || connection->paused) return;
    char buffer[kReadChunk];
    const ssize_t count = read(connection->fd, buffer, sizeof buffer);
    if (count < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (count < 0) {
        Drop(id);
        KeepInputBound();
        RunQueue();
        return;
    }
    if (count == 0) {
        // The peer sends no more: what it sent whole is still answered.
        Fault(*connection, connection->accepted ? connection->reader.GetPartialKind() : 0);
        KeepInputBound();
        RunQueue();
        return;
    }
    connection->reader.Append(std::string_view(buffer, size_t(count)));
    connection->inputHeld += size_t(count);
    heldInput_ += size_t(count);
    KeepInputBound();
    ReadFrames(id);
    KeepInputBound();
    RunQueue();
}

void CommandSocketServer::OnFrameLate(uint64_t id) {
    Connection* late = Find(id);
    if (!late || late->closing || late->paused) return;
    // Bytes already waiting in the socket came in time: a window busy with
    // other transactions read them late, the peer did not send them late.
    int waiting = 0;
    if (ioctl(late->fd, FIONREAD, &waiting) == 0 && waiting > 0) {
        char buffer[kReadChunk];
        for (size_t left = size_t(waiting); left > 0;) {
            const ssize_t count = read(late->fd, buffer, std::min(left, sizeof buffer));
            if (count <= 0) break;
            late->reader.Append(std::string_view(buffer, size_t(count)));
            late->inputHeld += size_t(count);
            heldInput_ += size_t(count);
            left -= size_t(count);
        }
        const bool completed = ReadFrames(id);
        KeepInputBound();
        RunQueue();
        late = Find(id);
        if (completed || !late || late->closing || late->paused) return;
    }
    // A hello or frame that never completes: answered "not processed" when it is a transaction.
    Fault(*late, late->accepted ? late->reader.GetPartialKind() : 0);
}

bool CommandSocketServer::ReadFrames(uint64_t id) {
    bool completed = false;
    IpcFrame frame;
    for (;;) {
        Connection* connection = Find(id);
        if (!connection || connection->closing) return completed;
        if (connection->queued >= limits_.maxQueuedPerConnection || inputFull_) {
            Pause(*connection);
            return completed;
        }
        const IpcFrameReader::Result result = connection->reader.Next(frame);
        if (result == IpcFrameReader::kFault) {
            Fault(*connection, connection->reader.GetFaultKind());
            return completed;
        }
        if (result == IpcFrameReader::kNeedMore) break;
        completed = true;
        // The frame's bytes leave the reader; a queued transaction holds them on.
        const size_t size = std::min(ClientFrameSize(frame), connection->inputHeld);
        connection->inputHeld -= size;
        heldInput_ -= size;
        if (!connection->reader.HasPartialFrame()) {
            heldInput_ -= connection->inputHeld;
            connection->inputHeld = 0;
        }
        HandleFrame(*connection, frame);
    }
    Connection* connection = Find(id);
    // Before the hello, the hello's deadline runs on.
    if (!connection || !connection->accepted) return completed;
    if (!connection->reader.HasPartialFrame())
        connection->frameTimer->stop();
    else if (completed || !connection->frameTimer->isActive())
        connection->frameTimer->start(limits_.frameTimeoutMs);
    return completed;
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
        if (connection.closing) connection.readNotifier->setEnabled(false);
        connection.frameTimer->stop();
        Send(connection, reply);
        return;
    }
    if (!connection.accepted || !IpcFrame::IsClientKind(frame.kind)) {
        Fault(connection, frame.kind);
        return;
    }
    ++connection.queued;
    const size_t bytes = ClientFrameSize(frame) + sizeof(Job);
    heldInput_ += bytes;
    std::deque<Job>& jobs = waiting_[connection.id];
    if (jobs.empty()) turns_.push_back(connection.id);
    jobs.push_back(Job{connection.id, std::move(frame), connection.topic, Clock::now(), bytes});
    ++waitingCount_;
}

void CommandSocketServer::Fault(Connection& connection, uint8_t owedKind) {
    // A transaction that cannot be read is answered "not processed" after the
    // replies of those before it, then the connection ends.
    connection.closing = true;
    connection.paused = false;
    connection.frameTimer->stop();
    connection.readNotifier->setEnabled(false);
    if (owedKind == IpcFrame::kExecute || owedKind == IpcFrame::kRequest)
        connection.lastReply = NotProcessed(owedKind, CStringW());
    FinishIfDone(connection);
}

void CommandSocketServer::FinishIfDone(Connection& connection) {
    if (!connection.closing || connection.queued > 0) return;
    if (connection.lastReply) {
        const IpcFrame last = *connection.lastReply;
        connection.lastReply.reset();
        Send(connection, last);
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
    if (connection.Pending() + bytes.size() > limits_.maxPendingOutput) {
        Drop(connection.id);
        return;
    }
    connection.pending += bytes.size();
    pendingOutput_ += bytes.size();
    connection.output.push_back(std::move(bytes));
    Flush(connection);
    KeepTotalOutputBound();
}

void CommandSocketServer::KeepTotalOutputBound() {
    // Peers that do not read could together take the machine's memory: the
    // one holding the most unread replies goes first.
    while (heldInput_ + pendingOutput_ > limits_.maxHeld && pendingOutput_ > 0) {
        const auto most =
            std::max_element(connections_.begin(), connections_.end(), [](const auto& a, const auto& b) {
                return a.second->Pending() < b.second->Pending();
            });
        if (most == connections_.end() || most->second->Pending() == 0) return;
        Drop(most->first);
    }
}

void CommandSocketServer::Flush(Connection& connection) {
    const uint64_t id = connection.id;
    while (!connection.output.empty()) {
        const std::string& first = connection.output.front();
        const ssize_t sent =
            send(connection.fd, first.data() + connection.outputSent, first.size() - connection.outputSent,
                 MSG_NOSIGNAL);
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
        connection.pending -= size_t(sent);
        pendingOutput_ -= size_t(sent);
        if (connection.outputSent == first.size()) {
            // What the peer took is given back at once, so the bound counts what is held.
            connection.output.pop_front();
            connection.outputSent = 0;
        }
    }
    connection.writeNotifier->setEnabled(false);
    if (connection.closing && connection.queued == 0 && !connection.lastReply) Drop(id);
}

void CommandSocketServer::OnWritable(uint64_t id) {
    if (Connection* connection = Find(id)) Flush(*connection);
    KeepInputBound();
}

bool CommandSocketServer::MustWait() {
    // A modal dialog's event loop brings more frames; a transaction run
    // inside it could pull a document from under the dialog.
    return DialogOpen() || LongOperationRuns();
}

void CommandSocketServer::RunQueue() {
    if (waitingCount_ == 0) {
        holdSince_.reset();
        if (waitTimer_) waitTimer_->stop();
        return;
    }
    if (running_ || MustWait()) {
        if (!holdSince_) holdSince_ = Clock::now();
        if (waitTimer_ && !waitTimer_->isActive())
            waitTimer_->start(std::min(kWaitCheckMs, std::max(1, limits_.busyAfterMs)));
        return;
    }
    holdSince_.reset();
    if (waitTimer_) waitTimer_->stop();
    if (runTimer_ && !runTimer_->isActive()) runTimer_->start(0);
}

void CommandSocketServer::RunNext() {
    if (running_ || MustWait() || turns_.empty()) {
        RunQueue();
        return;
    }
    // One transaction, then the next connection's turn: a connection with
    // much queued work waits for each other one in between.
    const uint64_t id = turns_.front();
    turns_.pop_front();
    const auto entry = waiting_.find(id);
    if (entry == waiting_.end() || entry->second.empty()) {
        if (entry != waiting_.end()) waiting_.erase(entry);
        RunQueue();
        return;
    }
    std::deque<Job>& jobs = entry->second;
    Job job = std::move(jobs.front());
    jobs.pop_front();
    if (jobs.empty())
        waiting_.erase(entry);
    else
        turns_.push_back(id);
    --waitingCount_;
    heldInput_ -= job.bytes;
    running_ = true;
    runningConnection_ = job.connection;
    const IpcFrame reply = RunTransaction(job);
    runningConnection_ = 0;
    running_ = false;
    Answer(job.connection, reply);
    ++ranSinceTrim_;
    KeepInputBound();
    RunQueue();
    if (waitingCount_ == 0 && ranSinceTrim_ >= kTrimAfterTransactions && trimTimer_)
        trimTimer_->start(kTrimAfterMs);
}

void CommandSocketServer::TrimAfterBurst() {
    if (waitingCount_ > 0 || running_) return;
    ranSinceTrim_ = 0;
    ++trimCount_;
    // The commands of a burst free their memory in the process; the system
    // gets it back only when asked.
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void CommandSocketServer::AnswerBusyWaiters() {
    // Replies keep their connection's order: the transactions of the
    // connection whose transaction runs wait for its reply.
    const Clock::time_point now = Clock::now();
    const auto limit = std::chrono::milliseconds(limits_.busyAfterMs);
    std::vector<Job> busy;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        std::deque<Job>& jobs = it->second;
        while (it->first != runningConnection_ && !jobs.empty() &&
               now - std::max(jobs.front().arrived, holdSince_.value_or(jobs.front().arrived)) >= limit) {
            busy.push_back(std::move(jobs.front()));
            jobs.pop_front();
        }
        if (jobs.empty()) {
            turns_.erase(std::remove(turns_.begin(), turns_.end(), it->first), turns_.end());
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    const CStringW why =
        LoadLangString(LongOperationRuns() && !DialogOpen() ? kBusyLongOperationText : kBusyText);
    for (const Job& job : busy) {
        --waitingCount_;
        heldInput_ -= job.bytes;
        Answer(job.connection, NotProcessed(job.frame.kind, why));
    }
    KeepInputBound();
}

void CommandSocketServer::Answer(uint64_t id, const IpcFrame& reply) {
    Connection* connection = Find(id);
    if (!connection) return;
    if (connection->queued > 0) --connection->queued;
    Send(*connection, reply);
    connection = Find(id);
    if (!connection) return;
    if (connection->closing)
        FinishIfDone(*connection);
    else if (connection->paused)
        Resume(id);
}

IpcFrame CommandSocketServer::RunTransaction(const Job& job) {
    // Messages of a transaction go to the message window and its reply, never
    // into a warning box that would hold every other client until someone
    // closes it.
    const MsgMgr::WarningsHeldScope held(GetMsgMgr());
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
