// The built program as a running window (offscreen, in the background) and
// as a client in another process: requests and executes over the command
// socket, the client's exit codes, and files handed over to the window.
#include "CommandLineFixture.h"
#include "ProgramRun.h"
#include "platform/LocalSocketEndpoint.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kProgram = ORV_PROGRAM;
const fs::path kSamples = ORV_SAMPLES;

// Waits until the file (a program's standard error) holds the text.
bool WaitForText(const fs::path& path, const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (e2e::ReadBytes(path).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// A connection to path that does not wait: -1 when the server's queue is full.
int ConnectAtOnce(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    close(fd);
    return -1;
}

// Whether fd becomes readable (or closed) within the deadline.
bool Readable(int fd, std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd wait{fd, POLLIN, 0};
    return left.count() > 0 && poll(&wait, 1, int(left.count())) > 0;
}

} // namespace

class CommandSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orv-ipc-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        work_ = root_ / "work";
        for (const char* sub : {"work", "work/a b", "other", "config", "runtime", "data", "cache"})
            fs::create_directory(root_ / sub);
        fs::permissions(root_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        fs::copy_file(kSamples / "books.qv2", work_ / "t.qv2");
        fs::copy_file(kSamples / "books.qv2", work_ / "a b" / "t.qv2");
        fs::copy_file(kSamples / "books.qv2", root_ / "other" / "b.qv2");
        environment_ = {"HOME=" + root_.string(),
                        "XDG_CONFIG_HOME=" + (root_ / "config").string(),
                        "XDG_RUNTIME_DIR=" + (root_ / "runtime").string(),
                        "XDG_DATA_HOME=" + (root_ / "data").string(),
                        "XDG_CACHE_HOME=" + (root_ / "cache").string(),
                        "QT_QPA_PLATFORM=offscreen",
                        "LC_ALL=en_US.UTF-8",
                        "LSAN_OPTIONS=print_suppressions=0"};
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* value = std::getenv(name))
                environment_.push_back(std::string(name) + "=" + value);
    }
    void TearDown() override {
        StopProgram(window_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    ProgramResult Client(const std::string& send, const std::string& topic, const std::string& data,
                         const std::string& service = "") const {
        std::vector<std::string> arguments = {"-ipc_send=" + send, "-ipc_topic=" + topic,
                                              "-ipc_data=" + data};
        if (!service.empty()) arguments.push_back("-ipc_service=" + service);
        return RunProgram(kProgram, arguments, (root_ / "other").string(), environment_);
    }
    std::string Cell(const fs::path& file, int row, bool xml) const {
        return Client("request", "CONNECT",
                      "GETCELL;" + file.string() + ";Transactions;" + std::to_string(row) + ";Amount" +
                          (xml ? ";XML" : ""))
            .out;
    }
    // Starts the window with the files and waits until it answers.
    void StartWindow(const std::vector<std::string>& files) {
        window_ =
            StartProgram(kProgram, files, work_.string(), environment_, (root_ / "window.log").string());
        ASSERT_GT(window_, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Client("request", "CONNECT", "cmd=get_lasterror").exitCode == 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        FAIL() << "the window never answered";
    }
    // Waits until the window has the file open.
    bool WaitForCell(const fs::path& file, const std::string& expected) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Cell(file, 1, true) == expected) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    fs::path root_;
    fs::path work_;
    std::vector<std::string> environment_;
    int window_ = -1;
};

TEST_F(CommandSocketTest, ClientsTalkToTheRunningWindowAndFilesAreHandedOver) {
    // Nobody serves yet: 69 and nothing on standard output.
    const ProgramResult none = Client("request", "CONNECT", "cmd=get_lasterror");
    EXPECT_EQ(none.exitCode, 69);
    EXPECT_EQ(none.out, "");

    StartWindow({"t.qv2", "a b/t.qv2"});
    ASSERT_TRUE(WaitForCell(work_ / "t.qv2", "1800.00"));
    EXPECT_EQ(Cell(work_ / "a b" / "t.qv2", 1, true), "1800.00");
    // Displayed names without "XML".
    EXPECT_EQ(Cell(work_ / "a b" / "t.qv2", 2, false), Cell(work_ / "a b" / "t.qv2", 2, true));

    const ProgramResult missing =
        Client("request", "CONNECT",
               "cmd=get_cell cmd_file=t.qv2 cmd_table=Transactions cmd_row=99 cmd_column=Amount");
    EXPECT_EQ(missing.exitCode, 7);
    EXPECT_EQ(missing.out, "007: COMMAND ERROR:Row not found");
    const ProgramResult last = Client("request", "CONNECT", "cmd=get_lasterror");
    EXPECT_EQ(last.exitCode, 0);
    EXPECT_EQ(last.out,
              "7\t007: COMMAND ERROR:Row not found\tcmd=get_cell cmd_file=t.qv2 cmd_table=Transactions "
              "cmd_row=99 cmd_column=Amount\t");

    const ProgramResult shown =
        Client("execute", "CONNECT", "[cmd=file_show cmd_file=" + (work_ / "t.qv2").string() + "]");
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_EQ(Client("execute", "CONNECT", "cmd=nothing").exitCode, 11);
    const ProgramResult system = Client("request", "SYSTEM", "cmd=get_lasterror");
    EXPECT_EQ(system.exitCode, 11);
    EXPECT_EQ(system.out, "");
    EXPECT_EQ(Client("request", "connect", "cmd=get_lasterror", "VODERI").exitCode, 0);
    EXPECT_EQ(Client("request", "CONNECT", "cmd=get_lasterror", "Other").exitCode, 69);

    // A second "orvane FILE" from another folder hands the file over and ends.
    const ProgramResult handed = RunProgram(kProgram, {"b.qv2"}, (root_ / "other").string(), environment_);
    EXPECT_EQ(handed.exitCode, 0);
    EXPECT_EQ(Cell(root_ / "other" / "b.qv2", 1, true), "1800.00");
}

TEST_F(CommandSocketTest, ALaterWindowTakesTheSocketOverWhenTheServingOneEnds) {
    StartWindow({});
    const fs::path laterLog = root_ / "later.log";
    const int later = StartProgram(kProgram, {}, work_.string(), environment_, laterLog.string());
    ASSERT_GT(later, 0);
    // The later window says that it waits, then the first one ends.
    EXPECT_TRUE(WaitForText(laterLog, "another window serves the socket")) << e2e::ReadBytes(laterLog);
    StopProgram(window_);
    window_ = later;
    int exitCode = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline &&
           (exitCode = Client("request", "CONNECT", "cmd=get_lasterror").exitCode) != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(exitCode, 0) << "the later window never served";
    EXPECT_NE(e2e::ReadBytes(laterLog).find("this window serves the socket now"), std::string::npos)
        << e2e::ReadBytes(laterLog);
}

TEST_F(CommandSocketTest, ARefusedSocketFolderIsNamedOnStandardErrorAndTheWindowGoesOn) {
    const fs::path folder = root_ / "runtime" / "orvane";
    fs::create_directory(folder);
    fs::permissions(folder,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::replace);
    const fs::path log = root_ / "window.log";
    window_ = StartProgram(kProgram, {}, work_.string(), environment_, log.string());
    ASSERT_GT(window_, 0);
    EXPECT_TRUE(
        WaitForText(log, "orvane: " + folder.string() +
                             ": Command server: others may use the socket folder (mode 0755, not 0700)"))
        << e2e::ReadBytes(log);
    // No box holds the window: it still runs, and nobody serves.
    int status = 0;
    EXPECT_EQ(waitpid(window_, &status, WNOHANG), 0);
    EXPECT_EQ(Client("request", "CONNECT", "cmd=get_lasterror").exitCode, 69);
}

// A server that is there but stuck: one that never accepts (its queue
// filled), one that never answers the hello, one that accepts the hello and
// never answers the transaction. The client gives up after its time-out,
// names the step and exits 75.
TEST_F(CommandSocketTest, AStuckServerEndsTheClientAfterItsTimeOutNamingTheStep) {
    const fs::path folder = root_ / "runtime" / "orvane";
    LocalSocketEndpoint stuck(folder.string(), "Orvane50");
    std::string why;
    ASSERT_EQ(stuck.Listen(why), LocalSocketEndpoint::ListenResult::kListening) << why;
    const auto run = [&](const std::vector<std::string>& extra) {
        std::vector<std::string> arguments = {"-ipc_send=request", "-ipc_topic=CONNECT",
                                              "-ipc_data=cmd=get_lasterror"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const auto start = std::chrono::steady_clock::now();
        const ProgramResult result =
            RunProgram(kProgram, arguments, (root_ / "other").string(), environment_, 90);
        return std::make_pair(result, std::chrono::steady_clock::now() - start);
    };

    // Nobody accepts yet: the first client's connection waits in the queue
    // and its hello is never read.
    {
        const auto [result, took] = run({"-ipc_timeout=1.5"});
        EXPECT_FALSE(result.timedOut) << "the client never ended";
        EXPECT_EQ(result.exitCode, 75) << result.err;
        EXPECT_NE(result.err.find("timed out in the hello step"), std::string::npos) << result.err;
        EXPECT_GE(took, std::chrono::milliseconds(1500));
        EXPECT_EQ(result.out, "");
    }
    // A server that takes the hello and then says nothing (the first
    // client's connection, left in the queue, goes first).
    for (int fd; (fd = accept(stuck.GetListeningDescriptor(), nullptr, nullptr)) >= 0;)
        close(fd);
    {
        std::thread server([&] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
            if (!Readable(stuck.GetListeningDescriptor(), deadline)) return;
            const int fd = accept(stuck.GetListeningDescriptor(), nullptr, nullptr);
            if (fd < 0) return;
            char buffer[256];
            if (Readable(fd, deadline) && read(fd, buffer, sizeof buffer) > 0) {
                const char accepted[] = {2, 0, 0, 0, char(0x81), 1};
                (void)!send(fd, accepted, sizeof accepted, MSG_NOSIGNAL);
                // Holds the connection until the client leaves.
                while (Readable(fd, deadline) && read(fd, buffer, sizeof buffer) > 0) {
                }
            }
            close(fd);
        });
        const auto [result, took] = run({"-ipc_timeout=1"});
        server.join();
        EXPECT_FALSE(result.timedOut) << "the client never ended";
        EXPECT_EQ(result.exitCode, 75) << result.err;
        EXPECT_NE(result.err.find("timed out in the transaction step"), std::string::npos) << result.err;
        EXPECT_GE(took, std::chrono::milliseconds(1000));
    }
    // The queue full: the connection itself waits, with the default time-out
    // (5 s) and with a switch.
    std::vector<int> queued;
    for (int fd; queued.size() < 10000 && (fd = ConnectAtOnce(stuck.GetSocketPath())) >= 0;)
        queued.push_back(fd);
    ASSERT_LT(queued.size(), 10000u) << "the server's queue never filled";
    for (const auto& [extra, atLeast] : {std::pair<std::vector<std::string>, int>{{"-ipc_timeout=0.5"}, 500},
                                         std::pair<std::vector<std::string>, int>{{}, 5000}}) {
        const auto [result, took] = run(extra);
        EXPECT_FALSE(result.timedOut) << "the client never ended";
        EXPECT_EQ(result.exitCode, 75) << result.err;
        EXPECT_NE(result.err.find("timed out in the connect step"), std::string::npos) << result.err;
        EXPECT_GE(took, std::chrono::milliseconds(atLeast));
    }
    for (const int fd : queued)
        close(fd);

    // A time-out that is not a number of seconds is refused before anything is sent.
    for (const char* bad : {"0", "-1", "abc", "", ".", "86401", "1e3", "0.0001"}) {
        const auto [result, took] = run({std::string("-ipc_timeout=") + bad});
        EXPECT_EQ(result.exitCode, 1) << bad;
        EXPECT_NE(result.err.find("-ipc_timeout must be"), std::string::npos) << bad << ": " << result.err;
    }
}

TEST_F(CommandSocketTest, TheExternalReportIsReadLineByLineInTheRunningWindow) {
    for (const char* name : {"reportbooks.qv2", "report.qv2"})
        fs::copy_file(kSamples / name, work_ / name);
    StartWindow({"reportbooks.qv2"});
    const std::string books = (work_ / "reportbooks.qv2").string();
    auto line = [this, &books](int row) {
        return Client("request", "CONNECT",
                      "cmd=get_line cmd_file=" + books +
                          " cmd_table=AccountingReport cmd_row=" + std::to_string(row))
            .out;
    };
    auto report = [this, &books](const std::string& options) {
        return Client("execute", "CONNECT", "cmd=acc_externalreport cmd_file=" + books + " " + options)
            .exitCode;
    };
    // The file may still be opening: the first report waits for it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int built = -1;
    while (std::chrono::steady_clock::now() < deadline &&
           (built = report("cmd_p1=report.qv2 cmd_p2=Gr1")) != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(built, 0);
    EXPECT_NE(line(1).find("1000"), std::string::npos) << line(1);
    EXPECT_NE(line(3).find("CA"), std::string::npos) << line(3);
    EXPECT_NE(line(3).find("700.00"), std::string::npos) << line(3);
    EXPECT_NE(line(6).find("1000.00"), std::string::npos) << line(6);

    EXPECT_EQ(report("cmd_p1=report.qv2 cmd_p2=Gr1 cmd_op=Ad"), 0);
    EXPECT_NE(line(3).find("1300"), std::string::npos) << line(3);
    // A missing report file builds nothing and says so.
    EXPECT_EQ(report("cmd_p1=missing.qv2 cmd_p2=Gr1"), 11);
    EXPECT_EQ(report("cmd_p1=reportbooks.qv2"), 11);
}

TEST_F(CommandSocketTest, TablesGoByTheirTabTextAndAnImportAnswersWithTheMessagesOfItsRows) {
    for (const char* name : {"company.qv2", "currency.qv2"})
        fs::copy_file(kSamples / name, work_ / name);
    StartWindow({"company.qv2", "currency.qv2"});
    const std::string company = (work_ / "company.qv2").string();
    const std::string currency = (work_ / "currency.qv2").string();
    // The files may still be opening: the first request waits for them.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline &&
           (Client("request", "CONNECT", "TABLEINFO;" + company + ";VatCodes;;XML").exitCode != 0 ||
            Client("request", "CONNECT", "TABLEINFO;" + currency + ";ExchangeRates;;XML").exitCode != 0))
        std::this_thread::sleep_for(std::chrono::milliseconds(100));

    const struct {
        std::string item;
        std::string xmlName;
    } tables[] = {
        {"TABLEINFO;" + company + ";VAT codes", "VatCodes"},
        {"TABLEINFO;" + company + ";VatCodes;;XML", "VatCodes"},
        {"TABLEINFO;" + currency + ";Exchange rates", "ExchangeRates"},
        {"TABLEINFO;" + currency + ";ExchangeRates", "ExchangeRates"},
    };
    for (const auto& t : tables) {
        const ProgramResult info = Client("request", "CONNECT", t.item);
        EXPECT_EQ(info.exitCode, 0) << t.item << ": " << info.out;
        EXPECT_NE(info.out.find("TableNameXml\t" + t.xmlName + "\r\n"), std::string::npos)
            << t.item << ": " << info.out;
    }

    // Rows inserted at the top: a date refused (the row then has none) and a
    // negative amount turned. The reply says how many and quotes the first.
    std::ofstream(work_ / "rows.txt") << "Date\tDescription\tAccountDebit\tAccountCredit\tAmount\n"
                                         "20240230\tBad date\t1000\t3000\t10.00\n"
                                         "20240113\tRefund\t1000\t3000\t-5.00\n";
    std::ofstream(work_ / "clean.txt") << "Date\tDescription\tAccountDebit\tAccountCredit\tAmount\n"
                                          "20240114\tSale\t1000\t3000\t5.00\n";
    const std::string import = "cmd=import cmd_file=" + company +
                               " cmd_table=Transactions cmd_p2=1 cmd_p1=" + (work_ / "rows.txt").string();
    const std::string expected =
        "3 messages; the first: [Transactions : Row 1,Column Date] \"20240230\" Invalid date ";
    const ProgramResult refused = Client("request", "CONNECT", import);
    EXPECT_EQ(refused.exitCode, 0) << refused.err;
    EXPECT_EQ(refused.out, expected);
    // An execute carries the same in its reply: get_lasterror shows it.
    EXPECT_EQ(Client("execute", "CONNECT", import).exitCode, 0);
    EXPECT_EQ(Client("request", "CONNECT", "cmd=get_lasterror").out, "\t" + expected + "\t" + import + "\t");

    // A clean import answers as it always did: nothing.
    const ProgramResult clean = Client("request", "CONNECT",
                                       "cmd=import cmd_file=" + company + " cmd_table=Transactions cmd_p1=" +
                                           (work_ / "clean.txt").string());
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    EXPECT_EQ(clean.out, "");
}
