// The command socket served by the window: transactions from clients in other
// threads (as other programs would send them) run in the window's event loop,
// one at a time, each reply matched to its transaction; hostile peers are
// closed and the window stays responsive.
#include "AppWindowFixture.h"

#include "app/CommandSocketClient.h"
#include "app/frame/CommandSocketServer.h"
#include "app/frame/Pr2MDIChild.h"
#include "app/frame/QtDataWindow.h"
#include "core/LangString.h"
#include "platform/MonotonicClock.h"
#include "services/IpcFrameReader.h"
#include "services/MsgMgr.h"
#include "services/ProgressScope.h"
#include "tests/core/TestEnvironment.h"
#include "tests/support/ClockScope.h"

#include <QDialog>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <future>
#include <linux/sockios.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

struct Outcome {
    bool ok = false;
    IpcFrame reply;
    std::string why;
};

// Writes the value as four bytes, lowest first, which is how every length word and number on the
// socket is laid out. For example, U32(10) gives the bytes 0x0A, 0, 0, 0.
std::string U32(uint32_t value) {
    std::string out;
    for (int i = 0; i < 4; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
    return out;
}

// Builds a whole frame. The leading length word counts the kind byte plus each text, and each text
// is sent as its own length word followed by its bytes. For example, Body(k, {"ab"}) has a body of
// 1 + 4 + 2 = 7 bytes, so the result is U32(7), then k, then U32(2), then "ab": 11 bytes. Body(k,
// {}) is U32(1) followed by the kind byte.
std::string Body(uint8_t kind, const std::vector<std::string>& texts) {
    std::string body(1, char(kind));
    for (const std::string& text : texts)
        body += U32(uint32_t(text.size())) + text;
    return U32(uint32_t(body.size())) + body;
}

// Connects to path, sends bytes and collects what comes back until the
// server closes (or 60 s pass without a byte).
std::string Exchange(const std::string& path, const std::string& bytes) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address was zeroed, so the byte after the copied path is the NUL that ends sun_path.
    path.copy(address.sun_path, path.size());
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return "no connection";
    }
    // With MSG_NOSIGNAL, a server that has already closed makes send fail with EPIPE instead of
    // raising SIGPIPE, which would end the test process. The result is not checked: a refused or
    // partial send shows up in what comes back.
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    std::string received;
    char buffer[4096];
    pollfd wait{fd, POLLIN, 0};
    // Each poll waits up to a minute for input. Reading stops at the server's close (read returns
    // 0), at a read error, or after a minute of silence, so every frame the server sent before
    // closing is collected.
    while (poll(&wait, 1, 60000) > 0) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        received.append(buffer, size_t(n));
    }
    close(fd);
    return received;
}

// A password box that stays open, like a modal dialog, while the test's own
// steps run inside it; then it is cancelled.
class HeldPasswordBox : public PromptService {
public:
    // Runs once from inside the prompt, while the prompt is still open.
    std::function<void()> whileOpen;
    int shown = 0;

protected:
    // Counts each prompt and runs the test's steps from inside it. Returning false leaves the
    // password unset, which the tests treat as the user cancelling.
    bool DoAskPassword(const CStringW&, const CStringW&, int, CStringW&) override {
        ++shown;
        if (whileOpen) whileOpen();
        // Cleared after the call, so later prompts only count and return at once.
        whileOpen = nullptr;
        return false;
    }
};

using Clock = std::chrono::steady_clock;

// A connection made before the deadline; a full backlog is tried again.
int ConnectWithin(const std::string& path, Clock::time_point deadline) {
    // The socket is non-blocking. On a Unix socket whose listener backlog is full, connect then
    // fails with EAGAIN instead of waiting, and this loop retries every millisecond until the
    // deadline. Any other error ends the loop at once. The caller owns the returned descriptor,
    // which stays non-blocking.
    for (;;) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, path.size());
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
        // errno is saved before close, because close may change it.
        const int error = errno;
        close(fd);
        if (error != EAGAIN || Clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

struct Conversation {
    // The server ended the connection before every reply came.
    bool closed = false;
    // Frames in the order they arrived. They are kept whether the conversation ended by count, by
    // close or by deadline.
    std::vector<IpcFrame> replies;
};

// Sends bytes while reading what comes back, until `replies` frames came, the
// server closed or the deadline passed; a server that stops reading cannot
// block the sender.
Conversation Converse(const std::string& path, const std::string& bytes, size_t replies,
                      std::chrono::milliseconds within = std::chrono::seconds(20)) {
    Conversation c;
    // One deadline bounds the whole conversation, connecting included, rather than each poll
    // separately.
    const Clock::time_point deadline = Clock::now() + within;
    const int fd = ConnectWithin(path, deadline);
    if (fd < 0) return c;
    IpcFrameReader reader(IpcFrame::kMaxReplyBody);
    std::vector<char> buffer(64 * 1024);
    size_t sent = 0;
    while (c.replies.size() < replies && !c.closed) {
        // The time left is recomputed each turn, so a slow trickle of bytes cannot stretch the
        // conversation past `within`.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        // POLLOUT is asked for only while unsent bytes remain. A writable socket would otherwise
        // make poll return at once on every turn.
        pollfd wait{fd, short(POLLIN | (sent < bytes.size() ? POLLOUT : 0)), 0};
        // A zero from poll means the deadline came; a negative value other than EINTR is an error.
        // Both end the conversation with whatever replies came.
        const int ready = poll(&wait, 1, int(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        if (wait.revents & POLLOUT) {
            const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            // A partial send moves `sent` forward by what was taken. A refused send (for example
            // EAGAIN on this non-blocking socket) is tried again on the next turn.
            if (n > 0) sent += size_t(n);
        }
        // POLLHUP and POLLERR also lead to a read, so the server's close is seen as a zero or
        // failing read.
        if (!(wait.revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t n = read(fd, buffer.data(), buffer.size());
        // On the non-blocking socket, EAGAIN only means nothing was ready after all.
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) {
            c.closed = true;
            break;
        }
        // One read may hold several frames or only part of one. The reader keeps the partial bytes
        // until the rest arrives, and the inner loop takes every complete frame.
        reader.Append(std::string_view(buffer.data(), size_t(n)));
        IpcFrame frame;
        IpcFrameReader::Result result;
        while ((result = reader.Next(frame)) == IpcFrameReader::kFrame)
            c.replies.push_back(frame);
        // A reply stream the reader refuses ends the conversation as if the server had closed it.
        if (result == IpcFrameReader::kFault) c.closed = true;
    }
    close(fd);
    return c;
}

// Raises a flag when the test leaves, also through a failed assertion, so
// that the threads it tells to end do not wait for their own deadlines.
struct RaiseOnExit {
    // A reference to a flag that the test's worker threads poll between their waits.
    std::atomic<bool>& flag;
    ~RaiseOnExit() { flag = true; }
};

// The busy text of a dialog that is open, or of a long operation that runs.
std::string Busy(int textId = 3386) {
    // Looked up by id in the language strings, so the checks follow whatever wording they hold.
    // The tests pass 3387 for the long-operation case.
    return TextToUtf8(LoadLangString(textId));
}

} // namespace

// Each test starts one window with StartServing or StartOn. Client work runs on std::async threads
// while the test thread turns the window's event loop through Pump or PumpUntil. Transactions are
// answered only from that loop, so a blocking wait on a future alone would never see a reply.
class CommandSocketServerTest : public AppWindowFixture {
protected:
    // A window on the socket folder, whether it serves or not.
    void StartOn(const std::string& folder) {
        // Kept so that Send can give its client threads the folder, since they do not ask the
        // window for it.
        socketFolder_ = folder;
        const char* argv[] = {"orvane"};
        app_ = std::make_unique<Pr2App>(1, argv, false);
        window_ = std::make_unique<Pr2AppWindow>(*app_, &timers_);
        // The folder and the signal choice are set before InitInstance. Afterwards the tests find
        // the server either started or refused.
        window_->SetCommandSocketFolder(socketFolder_);
        window_->SetHandlesTerminationSignals(handleSignals_);
        // Error lines are collected instead of written out, and the tests compare them whole,
        // prefix included.
        window_->SetErrorLineWriter([this](const std::string& line) { errorLines_.push_back(line); });
        // An ASSERT here returns only from StartOn. StartServing's own check below then fails the
        // test as well.
        ASSERT_TRUE(window_->InitInstance());
        // One turn of the event loop, so that work posted while starting has run before the test
        // looks.
        QApplication::processEvents();
    }
    void StartServing() {
        StartOn((folder_ / "runtime").string());
        // A null server means the window did not serve, for example because the socket was taken
        // or refused.
        ASSERT_NE(window_->GetCommandServer(), nullptr);
    }
    // The text of the newest message about subject; empty when there is none.
    static std::string MessageAbout(const std::string& subject) {
        // Returns the first match counting up from index 0. Messages may be absent altogether,
        // which reads as no message.
        const MsgMgr* messages = GetMsgMgr();
        for (int i = 0; messages && i < messages->GetCount(); ++i)
            if (TextToUtf8(messages->GetMessage(i)->subject) == subject)
                return TextToUtf8(messages->GetMessage(i)->text);
        return std::string();
    }
    // Serving with the limits changed as the test needs; the limits in force.
    CommandSocketServer::Limits
    StartServing(const std::function<void(CommandSocketServer::Limits&)>& change) {
        StartServing();
        // Starts from Limits' own defaults, not from the server's current values. The callback
        // changes only what a test names.
        CommandSocketServer::Limits limits;
        change(limits);
        // Checked because the ASSERT inside StartServing() returns from that function only, and
        // this one carries on.
        if (window_->GetCommandServer()) window_->GetCommandServer()->SetLimits(limits);
        return limits;
    }
    // Dereferences the server without a check, so it may be called only while the window serves.
    std::string SocketPath() const { return window_->GetCommandServer()->GetSocketPath(); }

    std::future<Outcome> Send(const std::string& service, const std::string& topic, uint8_t kind,
                              const std::string& data) {
        // Copied into a local so that the thread reads its own string, not the fixture's member.
        const std::string folder = socketFolder_;
        // std::launch::async forces a new thread. A deferred task would run only inside get() on
        // the test thread, which is the thread that must also turn the event loop for the reply.
        return std::async(std::launch::async, [=] {
            Outcome outcome;
            CommandSocketClient client(folder, "Orvane50");
            // Transact is skipped when Connect fails. `why` holds the text of whichever step
            // failed.
            outcome.ok = client.Connect(service, topic, outcome.why) &&
                         client.Transact(kind, data, outcome.reply, outcome.why);
            return outcome;
        });
    }
    // The window's event loop runs until the future is ready. A result that
    // does not come in time ends the test: the window and its server go
    // first, so that the client thread (whose every step has a time-out of
    // its own) ends before the test does.
    template <typename T> T Pump(std::future<T>& future) {
        const auto ready = [&] {
            // Waits zero milliseconds, so this only checks readiness and never blocks the event
            // loop.
            return future.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!ready() && std::chrono::steady_clock::now() < deadline)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!ready()) {
            Stop();
            // After the server is gone, the client thread gets 90 s to see its own time-outs.
            const bool ended = future.wait_for(std::chrono::seconds(90)) == std::future_status::ready;
            if (!ended) {
                // A thread past every time-out: ending the process names the
                // hang instead of waiting for it.
                std::fputs("CommandSocketServerTest: a client thread outlived its time-outs\n", stderr);
                std::abort();
            }
            // An exception leaving a test body is reported by googletest as a failure of that
            // test.
            throw std::runtime_error("no result from the client thread within 120 s; the server was stopped");
        }
        // get() may be called only once; the future is invalid afterwards.
        return future.get();
    }
    Outcome Transact(const std::string& topic, uint8_t kind, const std::string& data,
                     const std::string& service = "Orvane50") {
        // Each call opens a fresh client and connection. Nothing carries over between transactions
        // except the window's own state.
        std::future<Outcome> future = Send(service, topic, kind, data);
        return Pump(future);
    }
    std::string Raw(const std::string& bytes) {
        const std::string path = SocketPath();
        std::future<std::string> future =
            std::async(std::launch::async, [=] { return Exchange(path, bytes); });
        return Pump(future);
    }
    std::string Sample() {
        const std::string path = DoubleEntryFile();
        // EXPECT rather than ASSERT, so a missing sample fails the test but still returns the
        // empty path.
        EXPECT_FALSE(path.empty());
        return path;
    }

    // The window's event loop runs until done() holds; false when the deadline came first.
    bool PumpUntil(const std::function<bool()>& done,
                   std::chrono::seconds within = std::chrono::seconds(60)) {
        const Clock::time_point deadline = Clock::now() + within;
        // done() is checked before each turn, so a condition that already holds returns true
        // without turning the loop.
        while (!done()) {
            if (Clock::now() >= deadline) return false;
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }
    CommandSocketServer& Server() const { return *window_->GetCommandServer(); }
    static std::string Hello(const std::string& topic = "CONNECT") {
        // The hello every ordinary client sends first: service "Orvane50" and the given topic.
        return Body(IpcFrame::kHello, {"Orvane50", topic});
    }
    std::future<Conversation> Talk(const std::string& bytes, size_t replies,
                                   std::chrono::milliseconds within = std::chrono::seconds(20)) {
        const std::string path = SocketPath();
        // The path is read here, on the test thread, because SocketPath asks the window for it.
        return std::async(std::launch::async, [=] { return Converse(path, bytes, replies, within); });
    }

    std::string socketFolder_;
    std::vector<std::string> errorLines_;
};

TEST_F(CommandSocketServerTest, ExecuteAndRequestRunInTheWindowAndFileShowActivatesTheDocument) {
    StartServing();
    const std::string first = Sample();
    // A name with a blank, so the quoted path on SYSTEM has something to keep together.
    const std::string second = (folder_ / "a b.qv2").string();
    std::filesystem::copy_file(first, second);
    struct stat st {};
    ASSERT_EQ(stat(socketFolder_.c_str(), &st), 0);
    // Masking with 07777 drops the file-type bits. The folder must be exactly 0700 and the socket
    // exactly 0600.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_EQ(stat(SocketPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // The desktop's open on "SYSTEM", quoted path with a blank: a child window.
    Outcome opened = Transact("SYSTEM", IpcFrame::kExecute, "\"" + second + "\"");
    ASSERT_TRUE(opened.ok) << opened.why;
    // A set flag with error code 0 is how a successful transaction reads throughout these tests.
    EXPECT_TRUE(opened.reply.flag);
    EXPECT_EQ(opened.reply.errorCode, 0);
    opened = Transact("CONNECT", IpcFrame::kExecute, "DOC_OPEN;" + first);
    ASSERT_TRUE(opened.ok) << opened.why;
    // Both opens took effect: the quoted path on SYSTEM and the DOC_OPEN form on CONNECT.
    ASSERT_EQ(GetDocumentList()->GetCount(), 2);
    // An empty string when there is no active child, no data window or no document.
    auto activeDocument = [this]() -> std::string {
        const Pr2MDIChild* child = Client().GetActiveChild();
        const QtDataWindow* window = child ? child->GetDataWindow() : nullptr;
        return window && window->GetDocument() ? TextToUtf8(window->GetDocument()->GetFileName()) : "";
    };
    // The document opened last is the active one, so file_show below has something to change.
    EXPECT_EQ(activeDocument(), first);

    const Outcome shown =
        Transact("CONNECT", IpcFrame::kExecute, "[cmd=file_show cmd_file=\"" + second + "\"]");
    ASSERT_TRUE(shown.ok) << shown.why;
    EXPECT_TRUE(shown.reply.flag);
    EXPECT_EQ(activeDocument(), second);

    // An unknown command is answered with the flag down and error code 11. Its text is checked
    // later through get_lasterror.
    const Outcome nothing = Transact("CONNECT", IpcFrame::kExecute, "cmd=nothing");
    ASSERT_TRUE(nothing.ok);
    EXPECT_FALSE(nothing.reply.flag);
    EXPECT_EQ(nothing.reply.errorCode, 11);
    // No data on "SYSTEM", but the error says why and names what was sent.
    const Outcome onSystem = Transact("SYSTEM", IpcFrame::kRequest, "cmd=get_lasterror");
    ASSERT_TRUE(onSystem.ok);
    EXPECT_FALSE(onSystem.reply.flag);
    EXPECT_EQ(onSystem.reply.text1, "");
    EXPECT_EQ(onSystem.reply.errorCode, 11);
    EXPECT_EQ(onSystem.reply.text2,
              "011: COMMAND ERROR:The SYSTEM topic answers no request; it opens the file "
              "an execute sends: cmd=get_lasterror");
    // An empty execute is refused the same way on both topics.
    for (const char* topic : {"SYSTEM", "CONNECT"}) {
        const Outcome empty = Transact(topic, IpcFrame::kExecute, "");
        ASSERT_TRUE(empty.ok) << empty.why;
        EXPECT_FALSE(empty.reply.flag);
        EXPECT_EQ(empty.reply.errorCode, 11);
        EXPECT_EQ(empty.reply.text1, "011: COMMAND ERROR:The execute carries no data: nothing to run")
            << topic;
    }
    const Outcome alias = Transact("connect", IpcFrame::kRequest, "cmd=get_lasterror", "VODERI");
    ASSERT_TRUE(alias.ok) << alias.why;
    // The reply still names cmd=nothing, so the refusals on SYSTEM and of the empty executes did
    // not replace the last error. The fields are error code, text and command, each followed by a
    // tab. The service "VODERI" and the lower-case topic are both accepted.
    EXPECT_EQ(alias.reply.text1, "11\t011: COMMAND ERROR:Unknown command: nothing\tcmd=nothing\t");
    const Outcome other = Transact("CONNECT", IpcFrame::kRequest, "cmd=get_lasterror", "Other");
    // An unknown service is refused at connect, so `ok` is false before any transaction.
    EXPECT_FALSE(other.ok);
    EXPECT_TRUE(errorLines_.empty());
}

TEST_F(CommandSocketServerTest, TwoClientsAtOnceGetEveryReplyMatched) {
    StartServing();
    const std::string file = Sample();
    ASSERT_TRUE(Transact("CONNECT", IpcFrame::kExecute, "DOC_OPEN;" + file).ok);
    // Two different rows give two reference texts. A reply delivered to the wrong client would
    // then fail to match.
    const Outcome one = Transact("CONNECT", IpcFrame::kRequest, "GETLINE;" + file + ";Accounts;1");
    const Outcome two = Transact("CONNECT", IpcFrame::kRequest, "GETLINE;" + file + ";Accounts;2");
    ASSERT_TRUE(one.ok && two.ok);
    ASSERT_NE(one.reply.text1, two.reply.text1);
    const std::string folder = socketFolder_;
    // Each thread makes 200 connections, one per transaction. The offset makes the threads ask for
    // different rows at the same moment: at i = 0, offset 0 asks for row 1 and offset 1 asks for
    // row 2.
    auto client = [=](int offset) {
        int matched = 0;
        for (int i = 0; i < 200; ++i) {
            const int row = (i + offset) % 2 + 1;
            CommandSocketClient c(folder, "Orvane50");
            Outcome o;
            if (c.Connect("Orvane50", "CONNECT", o.why) &&
                c.Transact(IpcFrame::kRequest, "GETLINE;" + file + ";Accounts;" + std::to_string(row),
                           o.reply, o.why) &&
                o.reply.text1 == (row == 1 ? one.reply.text1 : two.reply.text1))
                ++matched;
        }
        return matched;
    };
    std::future<int> a = std::async(std::launch::async, client, 0);
    std::future<int> b = std::async(std::launch::async, client, 1);
    // While Pump waits for a it also turns the loop for b, so b is usually finished by the time it
    // is pumped.
    EXPECT_EQ(Pump(a), 200);
    EXPECT_EQ(Pump(b), 200);
}

TEST_F(CommandSocketServerTest, HostilePeersAreClosedAndTheWindowStaysResponsive) {
    // A 200 ms frame time-out lets the unfinished frames below be given up within the test's time.
    StartServing([](auto& l) { l.frameTimeoutMs = 200; });
    const std::string hello = Body(IpcFrame::kHello, {"Orvane50", "CONNECT"});
    // The two-byte reply to a hello the server takes. The refused-service case below expects the
    // same with a different second byte.
    const std::string accepted = U32(2) + std::string("\x81\x01", 2);
    // Length 10 counts the two leading bytes and two four-byte words (2 + 4 + 4). The request form
    // is 14 because it carries one word more.
    const std::string executeRefused = U32(10) + std::string("\x82\x00", 2) + U32(11) + U32(0);
    const std::string requestRefused = U32(14) + std::string("\x83\x00", 2) + U32(0) + U32(11) + U32(0);
    const struct {
        const char* name;
        std::string sent;
        std::string expected;
    } cases[] = {
        {"transaction before hello", Body(IpcFrame::kExecute, {"cmd=nothing"}), executeRefused},
        {"refused service", Body(IpcFrame::kHello, {"Other", "CONNECT"}),
         U32(2) + std::string("\x81\x00", 2)},
        {"oversized execute", hello + U32(IpcFrame::kMaxClientBody + 1) + "\x02", accepted + executeRefused},
        {"invalid UTF-8 request", hello + Body(IpcFrame::kRequest, {"\xC3\x28"}), accepted + requestRefused},
        {"NUL in a request", hello + Body(IpcFrame::kRequest, {std::string("a\0b", 3)}),
         accepted + requestRefused},
        {"unknown kind", hello + Body(0x44, {}), accepted},
        {"second hello", hello + hello, accepted},
        {"request never finished", hello + U32(100) + "\x03", accepted + requestRefused},
        {"length word never finished", hello + std::string("\x10\x00", 2), accepted},
        {"reply kind from a client", hello + Body(IpcFrame::kHelloReply, {}), accepted},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Raw(c.sent), c.expected) << c.name;

    // A thousand connections at once: those past the limit are closed, the
    // rest served or closed as they go; nothing breaks.
    const std::string path = SocketPath();
    // Blocking sockets this time. Each connection that succeeds sends a hello and is held for 300
    // ms, so many are open at once, and then all are closed. The thread returns how many
    // connected.
    std::future<int> crowd = std::async(std::launch::async, [=] {
        std::vector<int> fds;
        for (int i = 0; i < 1000; ++i) {
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            path.copy(address.sun_path, path.size());
            if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                send(fd, hello.data(), hello.size(), MSG_NOSIGNAL);
                fds.push_back(fd);
            } else {
                close(fd);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (const int fd : fds)
            close(fd);
        return int(fds.size());
    });
    EXPECT_GT(Pump(crowd), 0);
    // However many came, the server never holds more than kMaxConnections.
    EXPECT_LE(window_->GetCommandServer()->GetConnectionCount(), CommandSocketServer::kMaxConnections);

    // A peer that sends a burst and leaves without reading: nothing breaks.
    std::future<bool> greedy = std::async(std::launch::async, [=] {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, path.size());
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
        std::string burst = hello;
        // One hello followed by 2000 requests. The replies to them are never read.
        for (int i = 0; i < 2000; ++i)
            burst += Body(IpcFrame::kRequest, {"cmd=get_lasterror"});
        size_t sent = 0;
        while (sent < burst.size()) {
            const ssize_t n = send(fd, burst.data() + sent, burst.size() - sent, MSG_NOSIGNAL);
            // Sending stops at the first failure, which is how a server that closed this peer
            // shows up.
            if (n <= 0) break;
            sent += size_t(n);
        }
        close(fd);
        return true;
    });
    EXPECT_TRUE(Pump(greedy));
    // About a hundred short turns, so the server can finish with the peers that have gone.
    for (int i = 0; i < 100; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 5);

    const Outcome after = Transact("CONNECT", IpcFrame::kRequest, "cmd=get_lasterror");
    ASSERT_TRUE(after.ok) << after.why;
    // The get_lasterror reply ends with the tab after its last field, as in the other tests.
    EXPECT_EQ(after.reply.text1.back(), '\t');
}

TEST_F(CommandSocketServerTest, APeerOfAnotherUserIsClosedUnanswered) {
    // setuid and setgid below need the super-user.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    StartServing();
    // The other user reaches the socket only because the test opens the way.
    for (std::filesystem::path p = socketFolder_; p != folder_.parent_path(); p = p.parent_path())
        chmod(p.c_str(), 0711);
    // With mode 0666 the other user's connect passes the file-system check, so only the server's
    // own check of the peer can turn it away.
    chmod(SocketPath().c_str(), 0666);
    const std::string path = SocketPath();
    // A request follows the hello, so a server that answered would send bytes back.
    const std::string hello =
        Body(IpcFrame::kHello, {"Orvane50", "CONNECT"}) + Body(IpcFrame::kRequest, {"cmd=get_lasterror"});
    std::future<int> other = std::async(std::launch::async, [=] {
        const pid_t child = fork();
        if (child == 0) {
            // The group is dropped before the user, because once the user is no longer root setgid
            // would fail. Exit code 2 marks ids that could not be changed.
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
            // Exit code 0 only when nothing came back before the connection ended.
            _exit(Exchange(path, hello).empty() ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // -1 when the child did not exit normally.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    });
    EXPECT_EQ(Pump(other), 0);
    chmod(socketFolder_.c_str(), 0700);
}

TEST_F(CommandSocketServerTest, ALaterWindowTakesTheSocketOverWhenTheServingOneEnds) {
    // The endpoint stands for the window that started first and serves.
    const std::string folder = (folder_ / "runtime").string();
    // Listens on the same folder and name, the way an earlier window would.
    auto first = std::make_unique<LocalSocketEndpoint>(folder, "Orvane50");
    std::string why;
    ASSERT_EQ(first->Listen(why), LocalSocketEndpoint::ListenResult::kListening) << why;
    StartOn(folder);
    const std::string socket = folder + "/Orvane50";
    EXPECT_EQ(window_->GetCommandServer(), nullptr);
    // The window keeps retrying on its timer at kCommandServerRetryMs instead of giving up.
    ASSERT_TRUE(timers_.IsTimerRunning(Pr2AppWindow::kTimerCommandServer));
    EXPECT_EQ(timers_.Interval(Pr2AppWindow::kTimerCommandServer), Pr2AppWindow::kCommandServerRetryMs);
    EXPECT_EQ(errorLines_,
              std::vector<std::string>{"orvane: " + socket +
                                       ": Command server: another window serves the socket; this "
                                       "window takes it over when that one ends"});
    // While it only waits, the window writes an error line but adds no entry to the message
    // window.
    EXPECT_EQ(MessageAbout(socket), "");
    // While the first one serves, trying again changes nothing.
    ASSERT_TRUE(timers_.Fire(Pr2AppWindow::kTimerCommandServer));
    EXPECT_EQ(window_->GetCommandServer(), nullptr);

    // Destroying the endpoint ends its listening, so the next retry finds the socket free.
    first.reset();
    ASSERT_TRUE(timers_.Fire(Pr2AppWindow::kTimerCommandServer));
    ASSERT_NE(window_->GetCommandServer(), nullptr);
    // Once it serves, the retry timer stops.
    EXPECT_FALSE(timers_.IsTimerRunning(Pr2AppWindow::kTimerCommandServer));
    const std::string takenOver =
        "Command server: this window serves the socket now: the window that served it has ended";
    EXPECT_EQ(MessageAbout(socket), takenOver);
    EXPECT_EQ(errorLines_.back(), "orvane: " + socket + ": " + takenOver);
    EXPECT_TRUE(Warnings().empty());
    const Outcome answered = Transact("CONNECT", IpcFrame::kRequest, "cmd=get_lasterror");
    ASSERT_TRUE(answered.ok) << answered.why;
    // A fresh window has no last error: three empty fields, each followed by its tab.
    EXPECT_EQ(answered.reply.text1, "\t\t\t");
}

TEST_F(CommandSocketServerTest, ARefusedFolderOrSocketNameIsNamedWithItsCauseAndNoBox) {
    const std::string folder = (folder_ / "runtime").string();
    const std::string socket = folder + "/Orvane50";
    // A real private folder that the symbolic links in the cases point into.
    const std::filesystem::path elsewhere = folder_ / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    chmod(elsewhere.c_str(), 0700);
    // A correct socket folder, for the cases that spoil the socket's name instead.
    auto privateFolder = [&] {
        std::filesystem::create_directory(folder);
        chmod(folder.c_str(), 0700);
    };
    // prepare returns false when a case cannot be set up, which here happens only without the
    // super-user, and that case is skipped.
    const struct {
        const char* name;
        std::function<bool()> prepare;
        std::string path;
        std::string cause;
    } cases[] = {
        {"mode 0755",
         [&] {
             std::filesystem::create_directory(folder);
             return chmod(folder.c_str(), 0755) == 0;
         },
         folder, "others may use the socket folder (mode 0755, not 0700)"},
        {"a symbolic link",
         [&] {
             std::filesystem::create_directory_symlink(elsewhere, folder);
             return true;
         },
         folder, "the socket folder is a symbolic link"},
        {"a plain file",
         [&] {
             std::FILE* f = std::fopen(folder.c_str(), "w");
             return f && std::fclose(f) == 0;
         },
         folder, "the socket folder is not a folder"},
        {"another owner",
         [&] {
             privateFolder();
             // Only the super-user can give the folder away.
             return geteuid() == 0 && chown(folder.c_str(), 65534, 65534) == 0;
         },
         folder, "the socket folder belongs to another user (user 65534)"},
        {"the socket's name is a plain file",
         [&] {
             privateFolder();
             std::FILE* f = std::fopen(socket.c_str(), "w");
             return f && std::fclose(f) == 0;
         },
         socket, "the socket's name is taken by something that is not a socket"},
        {"the socket's name is a symbolic link",
         [&] {
             privateFolder();
             // The link points at a name that is never created inside elsewhere, so it is left
             // dangling.
             std::filesystem::create_symlink(elsewhere / "Orvane50", socket);
             return true;
         },
         socket, "the socket's name is a symbolic link"},
    };
    for (const auto& c : cases) {
        // The previous case's window is stopped before its folder is removed. remove_all with an
        // error_code does not throw when nothing is there, and it removes a symbolic link without
        // following it.
        Stop();
        errorLines_.clear();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        if (!c.prepare()) {
            std::printf("skipped \"%s\": it needs the super-user\n", c.name);
            continue;
        }
        // Each cause must leave the window without a server and without a retry timer. Unlike a
        // socket another window serves, a refused path is not retried. The message and the error
        // line name the path and the cause, and no warning box appears.
        StartOn(folder);
        EXPECT_EQ(window_->GetCommandServer(), nullptr) << c.name;
        EXPECT_FALSE(timers_.IsTimerRunning(Pr2AppWindow::kTimerCommandServer)) << c.name;
        EXPECT_EQ(MessageAbout(c.path), "Command server: " + c.cause) << c.name;
        EXPECT_EQ(errorLines_, std::vector<std::string>{"orvane: " + c.path + ": Command server: " + c.cause})
            << c.name;
        EXPECT_TRUE(Warnings().empty()) << c.name;
    }
    // The last case's link is still there, so the window neither removed nor replaced a socket
    // name it refused.
    EXPECT_TRUE(std::filesystem::is_symlink(socket));
}

TEST_F(CommandSocketServerTest, AStartupCommandWithoutExitBringsItsDocumentIntoAWindow) {
    const std::string path = DoubleEntryFile();
    // A startup command line without an exit option.
    Start({"-cmd=get_tableinfo", "-cmd_file=" + path, "-cmd_table=Accounts"});
    // Tests serve nothing unless they ask.
    EXPECT_EQ(window_->GetCommandServer(), nullptr);
    // The startup timer is what runs the command given on the command line.
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    QApplication::processEvents();
    // The document the command named stays open and is shown in the active child.
    ASSERT_EQ(GetDocumentList()->GetCount(), 1);
    const Pr2MDIChild* child = Client().GetActiveChild();
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->GetDataWindow(), nullptr);
    EXPECT_EQ(TextToUtf8(child->GetDataWindow()->GetDocument()->GetFileName()), path);
}

namespace {

// Returns -1 unless the text starts with "LineCount" and a tab. Otherwise atoi reads the digits
// that follow, stopping at the first non-digit: "LineCount\t12\t..." gives 12.
int LineCount(const std::string& tableInfo) {
    const std::string head = "LineCount\t";
    if (tableInfo.compare(0, head.size(), head) != 0) return -1;
    return std::atoi(tableInfo.c_str() + head.size());
}

bool IsBusy(const IpcFrame& reply, int textId = 3386) {
    // Execute replies carry their error text in text1 and the other replies in text2, as the
    // tests' expectations show.
    const std::string& text = reply.kind == IpcFrame::kExecuteReply ? reply.text1 : reply.text2;
    // Busy means the flag is down, the error code is 11, and the busy text for the given id
    // appears in the error text.
    return !reply.flag && reply.errorCode == 11 && text.find(Busy(textId)) != std::string::npos;
}

} // namespace

TEST_F(CommandSocketServerTest, PipelinedTransactionsPastTheQueueLimitAreEachAnsweredInOrder) {
    // At most 8 queued per connection, far fewer than the 300 pipelined below, so the server must
    // stop reading and resume rather than refuse.
    StartServing([](auto& l) { l.maxQueuedPerConnection = 8; });
    const std::string file = Sample();
    const std::string rows = (folder_ / "row.txt").string();
    // A one-row import file: a header line and a single transaction.
    std::ofstream(rows) << "Date\tDoc\tDescription\tAccountDebit\tAccountCredit\tAmount\n"
                           "20240601\t900\tOne row\t1000\t1020\t1.00\n";
    ASSERT_TRUE(Transact("CONNECT", IpcFrame::kExecute, "DOC_OPEN;" + file).ok);
    const std::string info = "TABLEINFO;" + file + ";Transactions";
    // The line count before any import, to compare each later count against.
    const int lines = LineCount(Transact("CONNECT", IpcFrame::kRequest, info).reply.text1);
    ASSERT_GT(lines, 0);

    // 300 transactions: each import is followed by a count that tells which import it came after.
    constexpr int kImports = 150;
    std::string bytes = Hello();
    // Each import is followed by a count. After import i (counting from 0) the count must be lines
    // + i + 1, which shows the two ran in the order sent.
    for (int i = 0; i < kImports; ++i)
        bytes += Body(IpcFrame::kExecute,
                      {"cmd=import cmd_file=" + file + " cmd_table=Transactions cmd_p1=" + rows}) +
                 Body(IpcFrame::kRequest, {info});
    std::future<Conversation> pipelined = Talk(bytes, 1 + 2 * kImports, std::chrono::seconds(240));
    // The pumping deadline of 300 s is longer than the conversation's 240 s, so the client's own
    // deadline ends a stall first.
    ASSERT_TRUE(
        PumpUntil([&] { return pipelined.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                  std::chrono::seconds(300)));
    const Conversation c = pipelined.get();
    ASSERT_EQ(c.replies.size(), size_t(1 + 2 * kImports)) << (c.closed ? "closed by the server" : "deadline");
    EXPECT_TRUE(c.replies[0].flag);
    int matched = 0;
    for (int i = 0; i < kImports; ++i) {
        // The hello reply is at index 0, import i at 1 + 2i, and its count at 2 + 2i. For example,
        // i = 149 reads replies 299 and 300.
        const IpcFrame& imported = c.replies[size_t(1 + 2 * i)];
        const IpcFrame& counted = c.replies[size_t(2 + 2 * i)];
        if (imported.kind == IpcFrame::kExecuteReply && imported.flag && imported.errorCode == 0 &&
            counted.kind == IpcFrame::kRequestReply && LineCount(counted.text1) == lines + i + 1)
            ++matched;
        else if (matched == i)
            ADD_FAILURE() << "first mismatch at " << i << ": " << int(imported.errorCode) << " "
                          << imported.text1 << " / " << counted.text1.substr(0, 20);
    }
    EXPECT_EQ(matched, kImports);
}

TEST_F(CommandSocketServerTest, PeersThatNeverReadStayUnderTheTotalBoundWhileOthersAreServed) {
    // A bound of 1 MB on what the server holds for all peers together.
    CommandSocketServer::Limits limits = StartServing([](auto& l) { l.maxHeld = 1024 * 1024; });
    // The answer names the unknown command twice (data and error text): about 120 KB each.
    constexpr int kPeers = 40;
    // 40 peers times 4 requests times about 120 KB of answers is roughly 19 MB if everything were
    // kept, far above the bound.
    constexpr int kRequests = 4;
    std::string burst = Hello();
    for (int i = 0; i < kRequests; ++i)
        burst += Body(IpcFrame::kRequest, {"cmd=" + std::string(60000, 'x')});
    const std::string path = SocketPath();
    // Counts peers that have finished sending, or could not connect at all.
    std::atomic<int> takenWhole = 0;
    std::atomic<bool> release = false;
    std::vector<std::future<int>> peers;
    // The lambdas capture burst, takenWhole and release by reference. Those are declared before
    // peers and so outlive the futures, whose destructors wait for their threads.
    for (int p = 0; p < kPeers; ++p)
        peers.push_back(std::async(std::launch::async, [&, path] {
            // 1: the server closed this peer; 0: it kept it; -1: no connection.
            const Clock::time_point deadline = Clock::now() + std::chrono::seconds(240);
            const int fd = ConnectWithin(path, deadline);
            if (fd < 0) {
                ++takenWhole;
                return -1;
            }
            size_t sent = 0;
            while (sent < burst.size() && Clock::now() < deadline) {
                pollfd wait{fd, POLLOUT, 0};
                // Waits up to 100 ms for room to write, then tries again until the deadline.
                if (poll(&wait, 1, 100) <= 0) continue;
                const ssize_t n = send(fd, burst.data() + sent, burst.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += size_t(n);
            }
            // Until the server has read every byte sent (or closed the peer).
            int unread = 1;
            // SIOCOUTQ gives the bytes this socket has sent that the server has not yet taken. At
            // zero, the server has read every byte. A failing ioctl also ends the wait.
            while (!release && Clock::now() < deadline && ioctl(fd, SIOCOUTQ, &unread) == 0 && unread > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ++takenWhole;
            while (!release && Clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // Only now read: a closed peer finds the end after what it was sent.
            std::vector<char> buffer(64 * 1024);
            int closed = 0;
            // Drains without waiting. A zero read is the server's close. EAGAIN means the
            // connection is still open with nothing more to read. Any other error also counts as
            // closed.
            for (;;) {
                const ssize_t n = recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
                if (n > 0) continue;
                closed = n == 0 || errno != EAGAIN;
                break;
            }
            close(fd);
            return closed;
        }));
    // Declared after the futures, it is destroyed before them. The flag is therefore raised before
    // each future's destructor waits for its thread.
    const RaiseOnExit releaseAtEnd{release};
    size_t most = 0;
    // Records the server's held bytes on every turn, for up to 180 s.
    const auto watch = [&](const std::function<bool()>& done) {
        return PumpUntil(
            [&] {
                most = std::max(most, Server().GetHeldBytes());
                return done();
            },
            std::chrono::seconds(180));
    };
    // Every peer has had its whole burst taken or been closed.
    EXPECT_TRUE(watch([&] { return takenWhole == kPeers; }));
    // Queued behind every peer's transactions, and answered.
    std::future<Conversation> good = Talk(Hello() + Body(IpcFrame::kRequest, {"cmd=get_lasterror"}), 2);
    EXPECT_TRUE(watch([&] { return good.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    const Conversation served = good.get();
    ASSERT_EQ(served.replies.size(), 2u);
    EXPECT_EQ(served.replies[1].kind, IpcFrame::kRequestReply);
    EXPECT_LE(most, limits.maxHeld);
    // The bound must have been approached, more than 512 KB, or the check above would prove
    // nothing.
    EXPECT_GT(most, limits.maxHeld / 2) << "the peers never came near the bound";
    release = true;
    int closed = 0, kept = 0;
    for (std::future<int>& peer : peers) {
        const int result = Pump(peer);
        closed += result == 1;
        kept += result == 0;
    }
    EXPECT_EQ(closed + kept, kPeers);
    EXPECT_GT(closed, 0);
    // Some peers were closed and some kept: the server closed only a part of them to stay under
    // the bound, not every peer that never reads.
    EXPECT_GT(kept, 0) << "only the peers holding the most are closed";
}

TEST_F(CommandSocketServerTest, BytesSentInTimeAreNotLateWhenTheWindowIsBusyElsewhere) {
    const CommandSocketServer::Limits limits = StartServing([](auto& l) {
        // Short hello and frame time-outs, so that a late read would count against them.
        l.helloTimeoutMs = 200;
        l.frameTimeoutMs = 200;
    });
    // The largest request a client may send: after its first byte, the rest
    // takes the window two reads.
    const std::string command(IpcFrame::kMaxClientBody - 9, 'x');
    const std::string bytes = Hello() + Body(IpcFrame::kRequest, {"cmd=" + command});
    const struct {
        const char* name;
        size_t cut;
    } cases[] = {{"hello", 5}, {"request", Hello().size() + 1}};
    for (const auto& c : cases) {
        const int fd = ConnectWithin(SocketPath(), Clock::now() + std::chrono::seconds(20));
        ASSERT_GE(fd, 0) << c.name;
        // Closes the descriptor at the end of each case, also when an ASSERT leaves the loop
        // early.
        const std::unique_ptr<const int, void (*)(const int*)> closeAtEnd(&fd,
                                                                          [](const int* f) { close(*f); });
        ASSERT_EQ(send(fd, bytes.data(), c.cut, MSG_NOSIGNAL), ssize_t(c.cut)) << c.name;
        int unread = 1;
        // Turns the loop until the server has read the first part, so its frame timer is running.
        EXPECT_TRUE(PumpUntil([&] { return ioctl(fd, SIOCOUTQ, &unread) == 0 && unread == 0; })) << c.name;
        // The rest comes in time, while the window runs something long.
        ASSERT_EQ(send(fd, bytes.data() + c.cut, bytes.size() - c.cut, MSG_NOSIGNAL),
                  ssize_t(bytes.size() - c.cut));
        // The test thread sleeps twice the frame time-out without turning the loop. The rest of
        // the bytes arrived in time, but the window can read them only after the time-out has
        // passed.
        std::this_thread::sleep_for(std::chrono::milliseconds(2 * limits.frameTimeoutMs));
        IpcFrameReader reader(IpcFrame::kMaxReplyBody);
        std::vector<IpcFrame> replies;
        bool closed = false;
        // Reads without waiting on each turn, until two replies or the server's close.
        EXPECT_TRUE(PumpUntil([&] {
            char buffer[4096];
            const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) reader.Append(std::string_view(buffer, size_t(n)));
            closed = n == 0 || (n < 0 && errno != EAGAIN);
            IpcFrame frame;
            while (reader.Next(frame) == IpcFrameReader::kFrame)
                replies.push_back(frame);
            return closed || replies.size() == 2;
        })) << c.name;
        ASSERT_EQ(replies.size(), 2u) << c.name << (closed ? ": closed by the server" : "");
        EXPECT_TRUE(replies[0].flag) << c.name;
        EXPECT_EQ(replies[1].kind, IpcFrame::kRequestReply) << c.name;
        // Answered as the command it is, not refused as a frame that never came whole.
        EXPECT_NE(replies[1].text2.find(command), std::string::npos) << c.name << " " << replies[1].text2;
    }
}

TEST_F(CommandSocketServerTest,
       IdleConnectionsGoAfterTheHelloTimeOutAFullServerRefusesAndATalkerIsNeverReset) {
    // A three-second hello time-out: long enough for the talker below, short enough for the silent
    // connections to end within the test.
    StartServing([](auto& l) { l.helloTimeoutMs = 3000; });
    const std::string path = SocketPath();
    std::atomic<int> answers = 0;
    std::atomic<bool> stop = false;
    // A client already talking: one request after another on one connection.
    std::future<std::string> talker = std::async(std::launch::async, [&, path]() -> std::string {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(120);
        const int fd = ConnectWithin(path, deadline);
        if (fd < 0) return "no connection";
        IpcFrameReader reader(IpcFrame::kMaxReplyBody);
        std::string failure;
        const auto exchange = [&](const std::string& bytes) {
            if (send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != ssize_t(bytes.size())) return false;
            char buffer[4096];
            IpcFrame frame;
            while (reader.Next(frame) != IpcFrameReader::kFrame) {
                pollfd wait{fd, POLLIN, 0};
                // A reply that takes more than 10 s counts as the talker being dropped.
                if (poll(&wait, 1, 10000) <= 0) return false;
                const ssize_t n = read(fd, buffer, sizeof buffer);
                if (n <= 0) return false;
                reader.Append(std::string_view(buffer, size_t(n)));
            }
            // Any frame other than a hello reply counts as an answer. A hello reply counts only
            // when its flag shows it was accepted.
            return frame.kind != IpcFrame::kHelloReply || frame.flag;
        };
        if (!exchange(Hello())) failure = "hello";
        while (failure.empty() && !stop && Clock::now() < deadline) {
            if (exchange(Body(IpcFrame::kRequest, {"cmd=get_lasterror"})))
                ++answers;
            else
                failure = "no reply after " + std::to_string(answers) + " answers";
        }
        close(fd);
        return failure;
    });
    const RaiseOnExit stopAtEnd{stop};
    // The talker is being answered before the silent crowd arrives.
    ASSERT_TRUE(PumpUntil([&] { return answers > 0; }));

    // 300 connections that never say anything: each ends with the refusal at
    // once or, without a byte, when its hello is late.
    constexpr int kIdle = 300;
    // The reply a full server sends before closing: a length word of 2 and two bytes.
    const std::string refusal = U32(2) + std::string("\x81\x00", 2);
    std::future<std::vector<std::string>> idle = std::async(std::launch::async, [=] {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
        std::vector<int> fds;
        // All connections are made first and read afterwards, so all of them are open at once. A
        // failed connect is kept as -1.
        for (int i = 0; i < kIdle; ++i)
            fds.push_back(ConnectWithin(path, deadline));
        std::vector<std::string> ends;
        for (const int fd : fds) {
            std::string received;
            char buffer[64];
            bool ended = false;
            // One shared 60 s deadline covers the reading of all of them.
            while (fd >= 0 && !ended && Clock::now() < deadline) {
                pollfd wait{fd, POLLIN, 0};
                if (poll(&wait, 1, 100) <= 0) continue;
                const ssize_t n = read(fd, buffer, sizeof buffer);
                if (n > 0)
                    received.append(buffer, size_t(n));
                else
                    ended = n == 0 || (errno != EAGAIN && errno != EINTR);
            }
            // Either "no connection", "still open", or the bytes received before the server ended
            // it.
            ends.push_back(fd < 0 ? "no connection" : !ended ? "still open" : received);
            if (fd >= 0) close(fd);
        }
        return ends;
    });
    size_t most = 0;
    const int answersBefore = answers;
    ASSERT_TRUE(PumpUntil([&] {
        most = std::max(most, Server().GetConnectionCount());
        return idle.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
    int refused = 0, timedOut = 0;
    for (const std::string& end : idle.get()) {
        // An end equal to the refusal was turned away as the server was full. An empty end was
        // closed without a byte after its hello time-out.
        refused += end == refusal;
        timedOut += end.empty();
    }
    // Every connection is one of those two: none stayed open past the deadline and none failed to
    // connect.
    EXPECT_EQ(refused + timedOut, kIdle);
    EXPECT_GE(refused, 1) << "the server was never full";
    EXPECT_LE(most, CommandSocketServer::kMaxConnections);
    // Only the talker is left once the silent connections are gone.
    EXPECT_TRUE(PumpUntil([&] { return Server().GetConnectionCount() == 1; }));
    // The talker kept being answered while the crowd came and went.
    EXPECT_GT(answers, answersBefore);
    stop = true;
    // An empty failure text means the talker never missed a reply.
    EXPECT_EQ(Pump(talker), "");
    // The places are free again.
    std::future<Conversation> pending = Talk(Hello() + Body(IpcFrame::kRequest, {"cmd=get_lasterror"}), 2);
    EXPECT_EQ(Pump(pending).replies.size(), 2u);
}

TEST_F(CommandSocketServerTest, ASystemOpenThatFailsIsAnsweredToItsClientAndGoesToTheMessageWindow) {
    StartServing();
    // The data is one path, never read as a command string.
    const std::string evil = (folder_ / "t.qv2").string() +
                             " cmd=file_saveas cmd_p1=" + (folder_ / "evil.qv2").string() +
                             " log_file=" + (folder_ / "evil.log").string();
    // The long string and "/etc/passwd", a file that exists but is no document.
    for (const std::string& data : {evil, std::string("/etc/passwd")}) {
        const int before = GetMsgMgr()->GetCount();
        std::future<Conversation> opened = Talk(Hello("SYSTEM") + Body(IpcFrame::kExecute, {data}), 2);
        const Conversation c = Pump(opened);
        ASSERT_EQ(c.replies.size(), 2u) << data;
        // "file_open" takes the request also when the file does not open; the error tells.
        const IpcFrame& reply = c.replies[1];
        // Error code 4, with its text beginning "004: COMMAND ERROR:".
        EXPECT_EQ(reply.errorCode, 4) << data;
        EXPECT_EQ(reply.text1.substr(0, 19), "004: COMMAND ERROR:") << data;
        EXPECT_TRUE(Warnings().empty()) << data;
        ASSERT_GT(GetMsgMgr()->GetCount(), before) << data;
        // The newest message, at index 0, has the data itself as its subject.
        EXPECT_EQ(TextToUtf8(GetMsgMgr()->GetMessage(0)->subject), data);
    }
    // No file was saved or logged, so the options inside the path never ran.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "evil.qv2"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "evil.log"));
    EXPECT_TRUE(errorLines_.empty());
}

TEST_F(CommandSocketServerTest, WhileTheUserHasADialogOpenTransactionsWaitAndAreAnsweredBusyInTime) {
    // Transactions still waiting after 300 ms are answered busy.
    CommandSocketServer::Limits limits = StartServing([](auto& l) { l.busyAfterMs = 300; });
    const std::string file = Sample();
    // A modal dialog of the frame, as a user's open dialog would be.
    QDialog dialog(&Frame());
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeModalWidget() == &dialog; }));
    // Three replies: the hello, the execute and the request.
    std::future<Conversation> waiting = Talk(Hello() + Body(IpcFrame::kExecute, {"DOC_OPEN;" + file}) +
                                                 Body(IpcFrame::kRequest, {"cmd=get_lasterror"}),
                                             3);
    const Conversation c = Pump(waiting);
    ASSERT_EQ(c.replies.size(), 3u);
    EXPECT_TRUE(IsBusy(c.replies[1])) << c.replies[1].errorCode << " " << c.replies[1].text1;
    EXPECT_TRUE(IsBusy(c.replies[2])) << c.replies[2].errorCode << " " << c.replies[2].text2;
    EXPECT_EQ(GetDocumentList()->GetCount(), 0) << "a busy transaction changes nothing";

    // One that waits less than the busy time runs once the dialog is closed.
    limits.busyAfterMs = 60000;
    Server().SetLimits(limits);
    std::future<Conversation> held = Talk(Hello() + Body(IpcFrame::kExecute, {"DOC_OPEN;" + file}), 2);
    // The execute is held, not run, while the dialog is open.
    ASSERT_TRUE(PumpUntil([&] { return Server().GetWaitingCount() == 1; }));
    EXPECT_EQ(GetDocumentList()->GetCount(), 0);
    // Closing the dialog lets the held execute run.
    dialog.reject();
    const Conversation ran = Pump(held);
    ASSERT_EQ(ran.replies.size(), 2u);
    EXPECT_TRUE(ran.replies[1].flag);
    EXPECT_EQ(ran.replies[1].errorCode, 0);
    EXPECT_EQ(GetDocumentList()->GetCount(), 1);
}

TEST_F(CommandSocketServerTest,
       ATransactionInADialogHoldsOthersWhoAreAnsweredBusyAndItsOwnRepliesKeepTheirOrder) {
    StartServing([](auto& l) { l.busyAfterMs = 300; });
    // A document with a password, saved and closed, so that opening it asks for the password.
    OrvCartella* document = GetDocumentList()->NewDocument(NewFileDescriptor(100, 100, 100), false);
    ASSERT_NE(document, nullptr);
    document->GetBaseData().SetPassword(CStringW(u"Sesam"));
    const std::string secret = (folder_ / "secret.qv2").string();
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, Utf8ToText(secret)));
    GetDocumentList()->Close(document, false);
    const std::string missing = (folder_ / "missing.qv2").string();

    HeldPasswordBox box;
    SetPromptService(&box);
    Conversation other;
    // Runs inside the first transaction's password prompt. Pump there turns the event loop from
    // within that transaction.
    box.whileOpen = [&] {
        // Sent while the first waits in its password box: held, then told busy.
        std::future<Conversation> sent = Talk(Hello() + Body(IpcFrame::kRequest, {"cmd=get_lasterror"}), 2);
        other = Pump(sent);
    };
    // The second transaction of the same client waits behind the first.
    std::future<Conversation> first =
        Talk(Hello("SYSTEM") + Body(IpcFrame::kExecute, {secret}) + Body(IpcFrame::kExecute, {missing}), 3);
    const Conversation mine = Pump(first);
    // The fixture's prompts are put back before the checks, so a failing ASSERT does not leave the
    // local box installed.
    SetPromptService(&prompts_);
    EXPECT_EQ(box.shown, 1);
    ASSERT_EQ(other.replies.size(), 2u);
    EXPECT_TRUE(IsBusy(other.replies[1])) << other.replies[1].errorCode << " " << other.replies[1].text2;
    ASSERT_EQ(mine.replies.size(), 3u);
    EXPECT_EQ(mine.replies[1].errorCode, 4);
    // The cancelled password is reported as error 4 naming the protected file.
    EXPECT_NE(mine.replies[1].text1.find(secret), std::string::npos) << mine.replies[1].text1;
    EXPECT_EQ(mine.replies[2].errorCode, 4);
    // The second execute reports its own error, not the first one's text.
    EXPECT_EQ(mine.replies[2].text1.find(secret), std::string::npos) << mine.replies[2].text1;
}

namespace {

// A connection the test's own thread drives without blocking, so that it can
// be made and written to between two turns of the window's event loop.
struct OwnConnection {
    int fd = -1;
    IpcFrameReader reader{IpcFrame::kMaxReplyBody};
    std::vector<IpcFrame> replies;

    OwnConnection(const std::string& path, const std::string& bytes) {
        fd = ConnectWithin(path, Clock::now() + std::chrono::seconds(20));
        // The whole message must be taken by a single send on the non-blocking socket. Otherwise
        // the connection is closed and fd is -1.
        if (fd >= 0 && send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != ssize_t(bytes.size())) {
            close(fd);
            fd = -1;
        }
    }
    ~OwnConnection() {
        if (fd >= 0) close(fd);
    }
    // Takes what has come, without waiting.
    void Take() {
        char buffer[4096];
        ssize_t n;
        while (fd >= 0 && (n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
            reader.Append(std::string_view(buffer, size_t(n)));
        IpcFrame frame;
        while (reader.Next(frame) == IpcFrameReader::kFrame)
            replies.push_back(frame);
    }
};

// count copies of the same request frame, one after another.
std::string Requests(int count, const std::string& item) {
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += Body(IpcFrame::kRequest, {item});
    return bytes;
}

} // namespace

TEST_F(CommandSocketServerTest, ANewClientIsServedWhileABurstOfOtherClientsRuns) {
    // Held by a dialog, the burst is read whole before it begins to run.
    StartServing([](auto& l) { l.busyAfterMs = 600000; });
    QDialog dialog(&Frame());
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeModalWidget() == &dialog; }));
    constexpr int kClients = 4;
    constexpr int kRequests = 200;
    std::vector<std::future<Conversation>> burst;
    for (int c = 0; c < kClients; ++c)
        burst.push_back(Talk(Hello() + Requests(kRequests, "cmd=get_lasterror"), 1 + kRequests,
                             std::chrono::seconds(240)));
    // All 800 requests read and waiting, none run yet.
    ASSERT_TRUE(PumpUntil([&] { return Server().GetWaitingCount() == size_t(kClients * kRequests); }));

    // The new client comes as the burst begins; one turn of the event loop at a time.
    OwnConnection late(SocketPath(), Hello() + Body(IpcFrame::kRequest, {"cmd=get_lasterror"}));
    ASSERT_GE(late.fd, 0);
    dialog.reject();
    std::optional<size_t> waitingAtHello, waitingAtReply;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(120);
    // One turn at a time. The waiting count is noted when the late hello reply arrives and when
    // the late request reply arrives.
    while (late.replies.size() < 2 && Clock::now() < deadline) {
        QApplication::processEvents();
        late.Take();
        if (late.replies.size() >= 1 && !waitingAtHello) waitingAtHello = Server().GetWaitingCount();
        if (late.replies.size() >= 2) waitingAtReply = Server().GetWaitingCount();
    }
    ASSERT_EQ(late.replies.size(), 2u);
    EXPECT_TRUE(late.replies[0].flag);
    EXPECT_EQ(late.replies[1].kind, IpcFrame::kRequestReply);
    // Answered among the first turns, not after the other clients' work.
    EXPECT_GT(waitingAtHello.value_or(0), size_t(kClients * kRequests / 2));
    EXPECT_GT(waitingAtReply.value_or(0), size_t(kClients * kRequests / 2));

    for (std::future<Conversation>& client : burst) {
        const Conversation c = Pump(client);
        ASSERT_EQ(c.replies.size(), size_t(1 + kRequests)) << (c.closed ? "closed" : "deadline");
        EXPECT_EQ(std::count_if(c.replies.begin() + 1, c.replies.end(),
                                [](const IpcFrame& r) { return r.kind == IpcFrame::kRequestReply; }),
                  kRequests);
    }
    // The memory the burst freed goes back to the system once the queues are empty.
    EXPECT_TRUE(PumpUntil([&] { return Server().GetTrimCount() > 0; }));
}

TEST_F(CommandSocketServerTest, ASignalToEndDuringABurstEndsTheWindowWithoutRunningTheRest) {
    // The window handles SIGTERM itself instead of the process ending.
    handleSignals_ = true;
    StartServing([](auto& l) { l.busyAfterMs = 600000; });
    OrvCartella* document = GetDocumentList()->NewDocument(NewFileDescriptor(100, 100, 100), false);
    ASSERT_NE(document, nullptr);
    document->GetBaseData().SetPassword(CStringW(u"Sesam"));
    const std::string secret = (folder_ / "secret.qv2").string();
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, Utf8ToText(secret)));
    GetDocumentList()->Close(document, false);
    // The first transaction to run asks for the password: the signal comes while it runs.
    HeldPasswordBox box;
    // Raised from inside the password prompt, while the first transaction is running.
    box.whileOpen = [] { std::raise(SIGTERM); };
    SetPromptService(&box);

    // Without a parent: the window that ends deletes its children.
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeModalWidget() == &dialog; }));
    // The open waits behind the dialog before the burst arrives, so it is the first to run.
    std::future<Conversation> opening = Talk(Hello("SYSTEM") + Body(IpcFrame::kExecute, {secret}), 2);
    ASSERT_TRUE(PumpUntil([&] { return Server().GetWaitingCount() == 1; }));
    constexpr int kClients = 4;
    constexpr int kRequests = 100;
    std::vector<std::future<Conversation>> burst;
    for (int c = 0; c < kClients; ++c)
        burst.push_back(Talk(Hello() + Requests(kRequests, "cmd=get_lasterror"), 1 + kRequests,
                             std::chrono::seconds(120)));
    // One open plus 400 requests, all waiting.
    ASSERT_TRUE(PumpUntil([&] { return Server().GetWaitingCount() == size_t(1 + kClients * kRequests); }));
    dialog.reject();

    // A safety net that goes with the test: a later exit would end the next test's dialogs.
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QApplication::exit(-1); });
    safety.start(60000);
    // 128 plus the signal number is the code the loop ends with for SIGTERM.
    EXPECT_EQ(QApplication::exec(), 128 + SIGTERM);
    safety.stop();
    SetPromptService(&prompts_);
    EXPECT_EQ(box.shown, 1);
    EXPECT_EQ(window_->GetEndingSignal(), SIGTERM);
    // The end came between two transactions, not after the whole queue.
    EXPECT_GT(Server().GetWaitingCount(), size_t(kClients * kRequests / 2));
    EXPECT_EQ(Stop(), 128 + SIGTERM);
    // The server went with the window: every client finds its connection closed.
    EXPECT_EQ(opening.get().replies.size(), 2u);
    for (std::future<Conversation>& client : burst)
        EXPECT_TRUE(client.get().closed);
}

TEST_F(CommandSocketServerTest, WhileALongOperationShowsItsProgressTransactionsAreAnsweredBusyAndNotRun) {
    StartServing([](auto& l) { l.busyAfterMs = 300; });
    const std::string file = Sample();
    const std::string both = Hello() + Body(IpcFrame::kExecute, {"DOC_OPEN;" + file}) +
                             Body(IpcFrame::kRequest, {"cmd=get_lasterror"});
    Conversation held;
    {
        // The event loop turns inside the operation, as it does while a filter runs.
        const ProgressScope operation(100, 0);
        std::future<Conversation> sent = Talk(both, 3);
        held = Pump(sent);
    }
    ASSERT_EQ(held.replies.size(), 3u);
    // During a long operation the busy text has id 3387.
    EXPECT_TRUE(IsBusy(held.replies[1], 3387)) << held.replies[1].errorCode << " " << held.replies[1].text1;
    EXPECT_TRUE(IsBusy(held.replies[2], 3387)) << held.replies[2].errorCode << " " << held.replies[2].text2;
    EXPECT_EQ(GetDocumentList()->GetCount(), 0) << "a busy transaction changes nothing";

    // Once the operation has ended the same transactions run.
    std::future<Conversation> again = Talk(both, 3);
    const Conversation ran = Pump(again);
    ASSERT_EQ(ran.replies.size(), 3u);
    EXPECT_TRUE(ran.replies[1].flag);
    EXPECT_EQ(ran.replies[1].errorCode, 0);
    // The same bytes, after the operation, run and open the document.
    EXPECT_EQ(GetDocumentList()->GetCount(), 1);
}

namespace {

// A warning box that stays open, as a real one does while nobody answers it:
// a modal dialog of the window is up while the test's own steps run; then it
// is closed.
class HeldWarningBox : public PromptService {
public:
    explicit HeldWarningBox(QWidget* owner) : owner_(owner) {}
    std::function<void()> whileOpen;

protected:
    // A real modal dialog is up while whileOpen runs, so activeModalWidget is set. The box then
    // answers kCancel.
    int DoShowMessageWarning(const CStringW&, int, bool&) override {
        QDialog box(owner_);
        box.setModal(true);
        box.show();
        if (whileOpen) whileOpen();
        whileOpen = nullptr;
        // The box is closed before returning, so no modal dialog outlives the call.
        box.reject();
        return kCancel;
    }

private:
    QWidget* owner_;
};

} // namespace

// Nobody may be there to answer a box about the timer's copy, and while one
// is open every other program is told the window is busy: the failure goes
// to the message window only. A person's save keeps its box.
TEST_F(CommandSocketServerTest, AnAutomaticCopyWrittenNowhereIsListedWithoutABoxAndTransactionsRunOn) {
    // A manual clock starting at 100 × 60000, installed for the test's scope.
    ManualMonotonicClock clock(100 * 60000);
    const ClockScope clockScope(clock);
    StartServing([](auto& l) { l.busyAfterMs = 300; });
    // Runs the startup timer before the automatic-copy settings are changed.
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    CurrentProgramSettings().SaveAutomatically = true;
    CurrentProgramSettings().SaveInterval = 1;
    const std::filesystem::path docs = folder_ / "docs";
    std::filesystem::create_directory(docs);
    const std::string path = (docs / "books.qv2").string();
    std::filesystem::copy_file(Sample(), path);
    OrvCartella* document = Client().OpenFile(Utf8ToText(path));
    ASSERT_NE(document, nullptr);
    document->SetModified(true);
    // Moves the clock past the interval since the document changed, so the timer's copy is due.
    clock.Advance(2 * 60000);

    // Root writes into any folder: the document's folder makes way for a
    // plain file, and the private folder would lie under one too.
    std::filesystem::rename(docs, folder_ / "docs-moved");
    // A plain file now stands where the document's folder was.
    std::ofstream(docs.string()) << "not a folder";
    std::ofstream((folder_ / "a-file").string()) << "not a folder";
    ScopedEnvironment environment;
    // The data folder lies under a plain file, so no copy can be written there either.
    // ScopedEnvironment restores the variable at the end.
    environment.Set("XDG_DATA_HOME", (folder_ / "a-file" / "data").string());

    const std::string request = Hello() + Body(IpcFrame::kRequest, {"cmd=get_lasterror"});
    HeldWarningBox box(&Frame());
    std::optional<Conversation> whileReported;
    box.whileOpen = [&] {
        // Sends only if a modal box is actually up. Otherwise whileReported stays empty.
        if (!PumpUntil([] { return QApplication::activeModalWidget() != nullptr; })) return;
        std::future<Conversation> sent = Talk(request, 2);
        whileReported = Pump(sent);
    };
    SetPromptService(&box);
    const bool fired = timers_.Fire(ShBaseClient::kTimerAutomaticCopies);
    // Put back before the ASSERT, so a failure does not leave the local box installed.
    SetPromptService(&prompts_);
    ASSERT_TRUE(fired);
    // No copy was made, one message tells of the failure, and no warning box was asked for.
    EXPECT_FALSE(document->GetAutomaticBackupPath().HasText());
    EXPECT_EQ(CountMessages(DocumentSaver::kAutomaticCopyFailedText), 1);
    EXPECT_EQ(box.CountAsked(PromptService::Kind::kMessageWarning), 0) << "the timer's copy opened a box";
    // Checked only if a box opened after all; a transaction sent during it must not be told busy.
    if (whileReported) {
        ASSERT_EQ(whileReported->replies.size(), 2u);
        EXPECT_FALSE(IsBusy(whileReported->replies[1]))
            << "sent while the copy's failure was told: " << whileReported->replies[1].text2;
    }
    // No modal dialog is left, and a transaction afterwards succeeds.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    std::future<Conversation> sent = Talk(request, 2);
    const Conversation after = Pump(sent);
    ASSERT_EQ(after.replies.size(), 2u);
    EXPECT_TRUE(after.replies[1].flag);
    EXPECT_EQ(after.replies[1].errorCode, 0) << after.replies[1].text2;

    // The user's own save of the same document fails with a warning box.
    EXPECT_FALSE(DocumentSaver::CmdSave(*document));
    EXPECT_EQ(Warnings(), std::vector<int>{DocumentSaver::kSaveFailedText});
    // The document no longer counts as changed when the test ends.
    document->SetModified(false);
}

TEST_F(CommandSocketServerTest, QueuedRequestsAndUnreadRepliesStayUnderOneBound) {
    const CommandSocketServer::Limits limits = StartServing([](auto& l) {
        // A 4 MB bound, and ten minutes before busy, so the dialog holds everything unrun.
        l.maxHeld = 4 * 1024 * 1024;
        l.busyAfterMs = 600000;
    });
    // Requests of 60 KB each, twice the bound together, held by a dialog.
    QDialog dialog(&Frame());
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeModalWidget() == &dialog; }));
    constexpr int kClients = 8;
    constexpr int kRequests = 16;
    // About 60 KB each: 8 clients × 16 requests ≈ 7.7 MB, nearly twice the bound.
    const std::string item = "cmd=get_lasterror cmd_p9=" + std::string(60000, 'x');
    std::vector<std::future<Conversation>> clients;
    for (int c = 0; c < kClients; ++c)
        clients.push_back(Talk(Hello() + Requests(kRequests, item), 1 + kRequests, std::chrono::seconds(240)));
    size_t most = 0;
    const auto turn = [&] {
        QApplication::processEvents();
        most = std::max(most, Server().GetHeldBytes());
    };
    // The server reads until the requests hold half the bound; a hundred
    // more turns of the event loop read nothing more.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(120);
    // Turns the loop until the held requests reach half the bound.
    while (Server().GetHeldBytes() < limits.maxHeld / 2 && Clock::now() < deadline)
        turn();
    ASSERT_GE(Server().GetHeldBytes(), limits.maxHeld / 2);
    for (int i = 0; i < 100; ++i)
        turn();
    // Fewer than all 128 requests waiting: the server stopped reading at the bound.
    EXPECT_LT(Server().GetWaitingCount(), size_t(kClients * kRequests));
    dialog.reject();
    // After the dialog closes, every client gets all its replies, while the largest held amount
    // keeps being recorded.
    EXPECT_TRUE(PumpUntil(
        [&] {
            most = std::max(most, Server().GetHeldBytes());
            return std::all_of(clients.begin(), clients.end(), [](std::future<Conversation>& client) {
                return client.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
            });
        },
        std::chrono::seconds(180)));
    for (std::future<Conversation>& client : clients) {
        const Conversation c = Pump(client);
        ASSERT_EQ(c.replies.size(), size_t(1 + kRequests)) << (c.closed ? "closed" : "deadline");
        for (size_t r = 1; r < c.replies.size(); ++r)
            EXPECT_EQ(c.replies[r].errorCode, 0) << r << " " << c.replies[r].text2.substr(0, 80);
    }
    EXPECT_LE(most, limits.maxHeld);
}
