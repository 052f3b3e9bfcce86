#pragma once
// An HTTP server for tests on 127.0.0.1 (a free port), run by one thread of
// its own. Each path answers as the test set it: a status and body, cut off
// before its Content-Length, held until Release, or never. It records every
// request line and User-Agent it saw.

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
public:
    enum class Mode {
        kAnswer, // the status and body at once
        kCutOff, // a Content-Length beyond the body, then the connection closes
        kLate,   // the answer goes out at Release
        kNever,  // no answer while the server runs
    };
    struct Response {
        int status = 200;
        std::string body;
        Mode mode = Mode::kAnswer;
        std::string location; // a Location header when not empty
        bool sendLength = true; // without: the body ends when the connection closes
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool IsRunning() const { return listener_ >= 0; }
    int Port() const { return port_; }
    // The path without its query; unknown paths answer 404.
    void SetResponse(const std::string& path, const Response& response);
    void Release();

    std::vector<std::string> RequestLines() const;
    std::vector<std::string> UserAgents() const;
    bool WaitForRequests(size_t count, std::chrono::milliseconds deadline) const;

private:
    struct Connection {
        int fd = -1;
        std::string in;
        bool answered = false;
    };
    void Run();
    void Answer(Connection& connection);
    static void Send(int fd, const Response& response);
    void Wake();

    int listener_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
    bool stopping_ = false;
    bool released_ = false;
    mutable std::mutex mutex_;
    mutable std::condition_variable seen_;
    std::map<std::string, Response> responses_;
    std::vector<std::string> requestLines_;
    std::vector<std::string> userAgents_;
    std::vector<std::pair<int, Response>> late_;
    std::thread thread_;
};
