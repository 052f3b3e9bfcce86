// The command socket served by the window: transactions from clients in other
// threads (as other programs would send them) run in the window's event loop,
// one at a time, each reply matched to its transaction; hostile peers are
// closed and the window stays responsive.
#include "AppWindowFixture.h"

#include "app/CommandSocketClient.h"
#include "app/frame/CommandSocketServer.h"
#include "app/frame/Pr2MDIChild.h"
#include "app/frame/QtDataWindow.h"
#include "services/MsgMgr.h"

#include <QEventLoop>

#include <chrono>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <future>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
    bool ok = false;
    IpcFrame reply;
    std::string why;
};

std::string U32(uint32_t value) {
    std::string out;
    for (int i = 0; i < 4; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
    return out;
}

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
    path.copy(address.sun_path, path.size());
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return "no connection";
    }
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    std::string received;
    char buffer[4096];
    pollfd wait{fd, POLLIN, 0};
    while (poll(&wait, 1, 60000) > 0) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        received.append(buffer, size_t(n));
    }
    close(fd);
    return received;
}

int CountMessages(int textId) {
    const MsgMgr* messages = GetMsgMgr();
    int n = 0;
    for (int i = 0; messages && i < messages->GetCount(); ++i)
        if (messages->GetMessage(i)->helpId == textId) ++n;
    return n;
}

// A message warning that stays open, like a modal dialog, while the test's
// own steps run inside it.
class HeldPrompts : public PromptService {
public:
    std::function<void()> whileOpen;
    bool shown = false;
    CStringW shownLine;

protected:
    int DoShowMessageWarning(const CStringW& line, int, bool&) override {
        shown = true;
        shownLine = line;
        if (whileOpen) whileOpen();
        return kOk;
    }
};

} // namespace

class CommandSocketServerTest : public AppWindowFixture {
protected:
    // A window on the socket folder, whether it serves or not.
    void StartOn(const std::string& folder) {
        socketFolder_ = folder;
        const char* argv[] = {"orvane"};
        app_ = std::make_unique<Pr2App>(1, argv, false);
        window_ = std::make_unique<Pr2AppWindow>(*app_, &timers_);
        window_->SetCommandSocketFolder(socketFolder_);
        window_->SetErrorLineWriter([this](const std::string& line) { errorLines_.push_back(line); });
        ASSERT_TRUE(window_->InitInstance());
        QApplication::processEvents();
    }
    void StartServing() {
        StartOn((folder_ / "runtime").string());
        ASSERT_NE(window_->GetCommandServer(), nullptr);
    }
    // The text of the newest message about subject; empty when there is none.
    static std::string MessageAbout(const std::string& subject) {
        const MsgMgr* messages = GetMsgMgr();
        for (int i = 0; messages && i < messages->GetCount(); ++i)
            if (TextToUtf8(messages->GetMessage(i)->subject) == subject)
                return TextToUtf8(messages->GetMessage(i)->text);
        return std::string();
    }
    std::string SocketPath() const { return window_->GetCommandServer()->GetSocketPath(); }

    std::future<Outcome> Send(const std::string& service, const std::string& topic, uint8_t kind,
                              const std::string& data) {
        const std::string folder = socketFolder_;
        return std::async(std::launch::async, [=] {
            Outcome outcome;
            CommandSocketClient client(folder, "Orvane50");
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
            return future.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!ready() && std::chrono::steady_clock::now() < deadline)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!ready()) {
            Stop();
            const bool ended = future.wait_for(std::chrono::seconds(90)) == std::future_status::ready;
            if (!ended) {
                // A thread past every time-out: ending the process names the
                // hang instead of waiting for it.
                std::fputs("CommandSocketServerTest: a client thread outlived its time-outs\n", stderr);
                std::abort();
            }
            throw std::runtime_error("no result from the client thread within 120 s; the server was stopped");
        }
        return future.get();
    }
    Outcome Transact(const std::string& topic, uint8_t kind, const std::string& data,
                     const std::string& service = "Orvane50") {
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
        EXPECT_FALSE(path.empty());
        return path;
    }

    std::string socketFolder_;
    std::vector<std::string> errorLines_;
};

TEST_F(CommandSocketServerTest, ExecuteAndRequestRunInTheWindowAndFileShowActivatesTheDocument) {
    StartServing();
    const std::string first = Sample();
    const std::string second = (folder_ / "a b.qv2").string();
    std::filesystem::copy_file(first, second);
    struct stat st {};
    ASSERT_EQ(stat(socketFolder_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_EQ(stat(SocketPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // The desktop's open on "SYSTEM", quoted path with a blank: a child window.
    Outcome opened = Transact("SYSTEM", IpcFrame::kExecute, "\"" + second + "\"");
    ASSERT_TRUE(opened.ok) << opened.why;
    EXPECT_TRUE(opened.reply.flag);
    EXPECT_EQ(opened.reply.errorCode, 0);
    opened = Transact("CONNECT", IpcFrame::kExecute, "DOC_OPEN;" + first);
    ASSERT_TRUE(opened.ok) << opened.why;
    ASSERT_EQ(GetDocumentList()->GetCount(), 2);
    auto activeDocument = [this]() -> std::string {
        const Pr2MDIChild* child = Client().GetActiveChild();
        const QtDataWindow* window = child ? child->GetDataWindow() : nullptr;
        return window && window->GetDocument() ? TextToUtf8(window->GetDocument()->GetFileName()) : "";
    };
    EXPECT_EQ(activeDocument(), first);

    const Outcome shown =
        Transact("CONNECT", IpcFrame::kExecute, "[cmd=file_show cmd_file=\"" + second + "\"]");
    ASSERT_TRUE(shown.ok) << shown.why;
    EXPECT_TRUE(shown.reply.flag);
    EXPECT_EQ(activeDocument(), second);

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
    EXPECT_EQ(alias.reply.text1, "11\t011: COMMAND ERROR:Unknown command: nothing\tcmd=nothing\t");
    const Outcome other = Transact("CONNECT", IpcFrame::kRequest, "cmd=get_lasterror", "Other");
    EXPECT_FALSE(other.ok);
    EXPECT_TRUE(errorLines_.empty());
}

TEST_F(CommandSocketServerTest, SystemDataNeverBecomesCommandsAndAWaitingTransactionRunsAfterTheDialog) {
    StartServing();
    HeldPrompts held;
    SetPromptService(&held);
    const std::string evil = (folder_ / "t.qv2").string() +
                             " cmd=file_saveas cmd_p1=" + (folder_ / "evil.qv2").string() +
                             " log_file=" + (folder_ / "evil.log").string();
    std::future<Outcome> second;
    bool waitedInDialog = false;
    held.whileOpen = [&] {
        // Sent while the first waits in its dialog: queued, not answered.
        second = Send("Orvane50", "CONNECT", IpcFrame::kRequest, "cmd=get_lasterror");
        for (int i = 0; i < 60; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        waitedInDialog = second.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready;
    };
    std::future<Outcome> first = Send("Orvane50", "SYSTEM", IpcFrame::kExecute, evil);
    const Outcome firstDone = Pump(first);
    ASSERT_TRUE(held.shown);
    EXPECT_TRUE(waitedInDialog);
    const Outcome secondDone = Pump(second);
    SetPromptService(&prompts_);
    ASSERT_TRUE(firstDone.ok) << firstDone.why;
    EXPECT_EQ(firstDone.reply.errorCode, 4);
    // The second ran after the first: it reports the first one's error.
    ASSERT_TRUE(secondDone.ok) << secondDone.why;
    EXPECT_EQ(secondDone.reply.text1.substr(0, 2), "4\t");
    EXPECT_EQ(CountMessages(3059), 1);
    EXPECT_NE(TextToUtf8(held.shownLine).find(evil), std::string::npos) << TextToUtf8(held.shownLine);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "evil.qv2"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "evil.log"));
}

TEST_F(CommandSocketServerTest, TwoClientsAtOnceGetEveryReplyMatched) {
    StartServing();
    const std::string file = Sample();
    ASSERT_TRUE(Transact("CONNECT", IpcFrame::kExecute, "DOC_OPEN;" + file).ok);
    const Outcome one = Transact("CONNECT", IpcFrame::kRequest, "GETLINE;" + file + ";Accounts;1");
    const Outcome two = Transact("CONNECT", IpcFrame::kRequest, "GETLINE;" + file + ";Accounts;2");
    ASSERT_TRUE(one.ok && two.ok);
    ASSERT_NE(one.reply.text1, two.reply.text1);
    const std::string folder = socketFolder_;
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
    EXPECT_EQ(Pump(a), 200);
    EXPECT_EQ(Pump(b), 200);
}

TEST_F(CommandSocketServerTest, HostilePeersAreClosedAndTheWindowStaysResponsive) {
    StartServing();
    window_->GetCommandServer()->SetFrameTimeout(200);
    const std::string hello = Body(IpcFrame::kHello, {"Orvane50", "CONNECT"});
    const std::string accepted = U32(2) + std::string("\x81\x01", 2);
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
    EXPECT_LE(window_->GetCommandServer()->GetConnectionCount(), CommandSocketServer::kMaxConnections);

    // A peer that sends and never reads is closed once its queue is full.
    std::future<bool> greedy = std::async(std::launch::async, [=] {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, path.size());
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
        std::string burst = hello;
        for (int i = 0; i < 2000; ++i)
            burst += Body(IpcFrame::kRequest, {"cmd=get_lasterror"});
        size_t sent = 0;
        while (sent < burst.size()) {
            const ssize_t n = send(fd, burst.data() + sent, burst.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += size_t(n);
        }
        close(fd);
        return true;
    });
    EXPECT_TRUE(Pump(greedy));
    for (int i = 0; i < 100; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 5);

    const Outcome after = Transact("CONNECT", IpcFrame::kRequest, "cmd=get_lasterror");
    ASSERT_TRUE(after.ok) << after.why;
    EXPECT_EQ(after.reply.text1.back(), '\t');
}

TEST_F(CommandSocketServerTest, APeerOfAnotherUserIsClosedUnanswered) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    StartServing();
    // The other user reaches the socket only because the test opens the way.
    for (std::filesystem::path p = socketFolder_; p != folder_.parent_path(); p = p.parent_path())
        chmod(p.c_str(), 0711);
    chmod(SocketPath().c_str(), 0666);
    const std::string path = SocketPath();
    const std::string hello =
        Body(IpcFrame::kHello, {"Orvane50", "CONNECT"}) + Body(IpcFrame::kRequest, {"cmd=get_lasterror"});
    std::future<int> other = std::async(std::launch::async, [=] {
        const pid_t child = fork();
        if (child == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
            _exit(Exchange(path, hello).empty() ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    });
    EXPECT_EQ(Pump(other), 0);
    chmod(socketFolder_.c_str(), 0700);
}

TEST_F(CommandSocketServerTest, ALaterWindowTakesTheSocketOverWhenTheServingOneEnds) {
    // The endpoint stands for the window that started first and serves.
    const std::string folder = (folder_ / "runtime").string();
    auto first = std::make_unique<LocalSocketEndpoint>(folder, "Orvane50");
    std::string why;
    ASSERT_EQ(first->Listen(why), LocalSocketEndpoint::ListenResult::kListening) << why;
    StartOn(folder);
    const std::string socket = folder + "/Orvane50";
    EXPECT_EQ(window_->GetCommandServer(), nullptr);
    ASSERT_TRUE(timers_.IsTimerRunning(Pr2AppWindow::kTimerCommandServer));
    EXPECT_EQ(timers_.Interval(Pr2AppWindow::kTimerCommandServer), Pr2AppWindow::kCommandServerRetryMs);
    EXPECT_EQ(errorLines_,
              std::vector<std::string>{"orvane: " + socket +
                                       ": Command server: another window serves the socket; this "
                                       "window takes it over when that one ends"});
    EXPECT_EQ(MessageAbout(socket), "");
    // While the first one serves, trying again changes nothing.
    ASSERT_TRUE(timers_.Fire(Pr2AppWindow::kTimerCommandServer));
    EXPECT_EQ(window_->GetCommandServer(), nullptr);

    first.reset();
    ASSERT_TRUE(timers_.Fire(Pr2AppWindow::kTimerCommandServer));
    ASSERT_NE(window_->GetCommandServer(), nullptr);
    EXPECT_FALSE(timers_.IsTimerRunning(Pr2AppWindow::kTimerCommandServer));
    const std::string takenOver =
        "Command server: this window serves the socket now: the window that served it has ended";
    EXPECT_EQ(MessageAbout(socket), takenOver);
    EXPECT_EQ(errorLines_.back(), "orvane: " + socket + ": " + takenOver);
    EXPECT_TRUE(Warnings().empty());
    const Outcome answered = Transact("CONNECT", IpcFrame::kRequest, "cmd=get_lasterror");
    ASSERT_TRUE(answered.ok) << answered.why;
    EXPECT_EQ(answered.reply.text1, "\t\t\t");
}

TEST_F(CommandSocketServerTest, ARefusedFolderOrSocketNameIsNamedWithItsCauseAndNoBox) {
    const std::string folder = (folder_ / "runtime").string();
    const std::string socket = folder + "/Orvane50";
    const std::filesystem::path elsewhere = folder_ / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    chmod(elsewhere.c_str(), 0700);
    auto privateFolder = [&] {
        std::filesystem::create_directory(folder);
        chmod(folder.c_str(), 0700);
    };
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
             std::filesystem::create_symlink(elsewhere / "Orvane50", socket);
             return true;
         },
         socket, "the socket's name is a symbolic link"},
    };
    for (const auto& c : cases) {
        Stop();
        errorLines_.clear();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        if (!c.prepare()) {
            std::printf("skipped \"%s\": it needs the super-user\n", c.name);
            continue;
        }
        StartOn(folder);
        EXPECT_EQ(window_->GetCommandServer(), nullptr) << c.name;
        EXPECT_FALSE(timers_.IsTimerRunning(Pr2AppWindow::kTimerCommandServer)) << c.name;
        EXPECT_EQ(MessageAbout(c.path), "Command server: " + c.cause) << c.name;
        EXPECT_EQ(errorLines_, std::vector<std::string>{"orvane: " + c.path + ": Command server: " + c.cause})
            << c.name;
        EXPECT_TRUE(Warnings().empty()) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(socket));
}

TEST_F(CommandSocketServerTest, AStartupCommandWithoutExitBringsItsDocumentIntoAWindow) {
    const std::string path = DoubleEntryFile();
    Start({"-cmd=get_tableinfo", "-cmd_file=" + path, "-cmd_table=Accounts"});
    // Tests serve nothing unless they ask.
    EXPECT_EQ(window_->GetCommandServer(), nullptr);
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    QApplication::processEvents();
    ASSERT_EQ(GetDocumentList()->GetCount(), 1);
    const Pr2MDIChild* child = Client().GetActiveChild();
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->GetDataWindow(), nullptr);
    EXPECT_EQ(TextToUtf8(child->GetDataWindow()->GetDocument()->GetFileName()), path);
}
