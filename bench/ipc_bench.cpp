// Timing of the command socket: 10,000 get_cell requests over one connection
// on a document of 100,000 rows, served by the window's server on a Qt event
// loop, the client in another thread. The last 1,000 round trips must take at
// most 1.2 times the first 1,000 (nothing grows per transaction), compared by
// their medians so that a neighbour's burst on a shared machine does not
// decide; the median
// round trip is compared with the same requests run in process through the
// same topic code, without the socket.
#include "app/CommandSocketClient.h"
#include "app/Pr2App.h"
#include "app/TDDEServer.h"
#include "app/frame/CommandSocketServer.h"
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "tools/SampleDescription.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kRequests = 10000;
constexpr int kWindow = 1000;

using Clock = std::chrono::steady_clock;

double Micro(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double MedianOf(const std::vector<double>& values, size_t from, size_t count) {
    return Median(std::vector<double>(values.begin() + long(from), values.begin() + long(from + count)));
}

std::string Item(const std::string& file, int i) {
    // Rows spread over the whole table so that no cache favours the start.
    const int row = int((long long)(i)*7919 % kRows) + 1;
    return "GETCELL;" + file + ";Items;" + std::to_string(row) + ";Amount;XML";
}

} // namespace

int main(int argc, char** argv) {
    InitCoreGlobals(); // as the program does at start
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-ipcbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const std::filesystem::path root = pattern;
    // Settings and the socket stay in the bench's own folder.
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    QCoreApplication qt(argc, argv);
    Pr2App app(argc, argv, true);
    if (!app.InitInstance()) return 1;

    std::string description = "document big.qv2\ntable Items Items\ncolumn Doc string key Doc\n"
                              "column Amount amount:2 Amount\n";
    for (int i = 1; i <= kRows; ++i)
        description += "row " + std::to_string(i) + " | " + std::to_string(i % 9973) + ".25\n";
    SampleDescription samples;
    if (!samples.Parse(description) || !samples.WriteAll(root.string())) {
        std::fprintf(stderr, "cannot write the document: %s\n", samples.GetError().c_str());
        return 1;
    }
    const std::string file = (root / "big.qv2").string();

    TDDEServer topics(app.GetExecutor());
    CmdExecute_param open;
    topics.OnExecute(CStringW(u"CONNECT"), Utf8ToText("DOC_OPEN;" + file), open);
    if (open.errorCode != 0) return 1;

    // In process: the same topic code, no socket.
    std::vector<double> inProcess;
    for (int i = 0; i < kRequests; ++i) {
        CmdExecute_param request;
        const auto start = Clock::now();
        topics.OnRequest(CStringW(u"CONNECT"), Utf8ToText(Item(file, i)), request);
        inProcess.push_back(Micro(Clock::now() - start));
    }

    const std::string folder = (root / "runtime").string();
    CommandSocketServer server(app.GetExecutor(), folder, "Orvane50");
    std::string why;
    if (server.Start(why) != CommandSocketServer::StartResult::kServing) {
        std::fprintf(stderr, "no server: %s\n", why.c_str());
        return 1;
    }
    std::vector<double> roundTrips;
    std::atomic<bool> done = false;
    bool failed = false;
    std::thread client([&] {
        CommandSocketClient connection(folder, "Orvane50");
        if (!connection.Connect("Orvane50", "CONNECT", why)) {
            failed = true;
        } else {
            for (int i = 0; i < kRequests && !failed; ++i) {
                IpcFrame reply;
                const auto start = Clock::now();
                if (!connection.Transact(IpcFrame::kRequest, Item(file, i), reply, why) ||
                    reply.errorCode != 0)
                    failed = true;
                roundTrips.push_back(Micro(Clock::now() - start));
            }
        }
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    client.join();
    if (failed) {
        std::fprintf(stderr, "a request failed: %s\n", why.c_str());
        return 1;
    }
    const double first = MedianOf(roundTrips, 0, kWindow);
    const double last = MedianOf(roundTrips, roundTrips.size() - kWindow, kWindow);
    const double socketMedian = Median(roundTrips);
    const double localMedian = Median(inProcess);
    std::printf("rows %d, requests %d over one connection\n", kRows, kRequests);
    std::printf("median of the first %d: %.1f us, of the last %d: %.1f us, ratio %.2f (limit 1.20)\n",
                kWindow, first, kWindow, last, last / first);
    std::printf("median round trip %.1f us; in process %.1f us; ratio %.2f\n", socketMedian, localMedian,
                socketMedian / localMedian);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return last <= 1.2 * first ? 0 : 2;
}
