/*
 * Serves canned HTTP answers on the loopback interface from one background thread. The constructor
 * opens the listener and starts Run. Run polls the listener, a wake pipe and each open connection,
 * reads each request head and lets Answer pick the response a test set for that path. Tests call
 * SetResponse, Release and the readers from their own thread. Every shared field is guarded by
 * mutex_, and Wake writes to the pipe so a blocked poll returns and sees a new stopping_ or
 * released_.
 */
#include "platform/test/LocalHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

LocalHttpServer::LocalHttpServer() {
    // Any failure leaves listener_ at -1 and starts no thread, so IsRunning answers false and the
    // destructor has nothing to join.
    if (pipe2(wake_, O_CLOEXEC) != 0) return;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The zeroed port lets the kernel pick a free one; getsockname reads back the port actually
    // bound.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        close(fd);
        return;
    }
    listener_ = fd;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
}

LocalHttpServer::~LocalHttpServer() {
    {
        // stopping_ is set under the lock before the wake, so Run, which checks it at the top of
        // each turn, cannot miss it. The listener closes only after the join.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    Wake();
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
    for (const int fd : wake_)
        if (fd >= 0) close(fd);
}

void LocalHttpServer::Wake() {
    if (wake_[1] >= 0) {
        const char byte = 1;
        // The byte's value is ignored; only its arrival ends the poll. A failed write is dropped.
        [[maybe_unused]] const ssize_t n = write(wake_[1], &byte, 1);
    }
}

void LocalHttpServer::SetResponse(const std::string& path, const Response& response) {
    std::lock_guard lock(mutex_);
    responses_[path] = response;
}

void LocalHttpServer::Release() {
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    Wake();
}

std::vector<std::string> LocalHttpServer::RequestLines() const {
    std::lock_guard lock(mutex_);
    return requestLines_;
}

std::vector<std::string> LocalHttpServer::UserAgents() const {
    std::lock_guard lock(mutex_);
    return userAgents_;
}

bool LocalHttpServer::WaitForRequests(size_t count, std::chrono::milliseconds deadline) const {
    std::unique_lock lock(mutex_);
    return seen_.wait_for(lock, deadline, [&] { return requestLines_.size() >= count; });
}

void LocalHttpServer::Send(int fd, const Response& response) {
    // The reason phrase is a fixed placeholder. Connection: close lets a client without
    // Content-Length read the body up to the end of the connection. For kCutOff the length claims
    // 100 bytes more than are sent, so a 5-byte body announces 105. A 204 gets neither a length
    // nor a body.
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " X\r\nConnection: close\r\n";
    if (response.sendLength && response.status != 204) {
        const size_t length = response.body.size() + (response.mode == Mode::kCutOff ? 100 : 0);
        head += "Content-Length: " + std::to_string(length) + "\r\n";
    }
    if (!response.location.empty()) head += "Location: " + response.location + "\r\n";
    const std::string all = head + "\r\n" + (response.status == 204 ? std::string() : response.body);
    for (size_t sent = 0; sent < all.size();) {
        // MSG_NOSIGNAL keeps a peer that already closed from raising SIGPIPE; an error or a
        // zero-byte send ends the attempt.
        const ssize_t n = send(fd, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += size_t(n);
    }
}

void LocalHttpServer::Answer(Connection& connection) {
    // Nothing happens until the whole head, up to the blank line, has arrived; a request body is
    // never read.
    const size_t end = connection.in.find("\r\n\r\n");
    if (end == std::string::npos) return;
    connection.answered = true;
    const std::string head = connection.in.substr(0, end);
    const std::string line = head.substr(0, head.find("\r\n"));
    std::string agent;
    const size_t at = head.find("\r\nUser-Agent: ");
    if (at != std::string::npos) {
        // 14 is the length of the CRLF, the header name and the space before its value. The match
        // is case-sensitive.
        const size_t start = at + 14;
        agent = head.substr(start, head.find("\r\n", start) - start);
    }
    // For GET /a?b=1 HTTP/1.1 the target is /a?b=1 and the path is /a.
    const size_t pathStart = line.find(' ') + 1;
    const std::string target = line.substr(pathStart, line.find(' ', pathStart) - pathStart);
    const std::string path = target.substr(0, target.find('?'));
    Response response;
    response.status = 404;
    {
        std::lock_guard lock(mutex_);
        requestLines_.push_back(line);
        userAgents_.push_back(agent);
        const auto found = responses_.find(path);
        if (found != responses_.end()) response = found->second;
        // A held answer is queued under the same lock Run takes at Release, so it cannot slip in
        // between the check and the clear.
        if (response.mode == Mode::kLate) late_.emplace_back(connection.fd, response);
    }
    seen_.notify_all();
    // kLate and kNever keep the socket open. The connection stays in the list with answered set,
    // so Run watches it only for hang-up.
    if (response.mode == Mode::kLate || response.mode == Mode::kNever) return;
    Send(connection.fd, response);
    close(connection.fd);
    connection.fd = -1;
}

void LocalHttpServer::Run() {
    std::vector<Connection> connections;
    while (true) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            // released_ stays set, so a kLate request that arrives after Release is answered on
            // the loop's next turn.
            if (released_) {
                for (auto& [fd, response] : late_) {
                    response.mode = Mode::kAnswer;
                    Send(fd, response);
                    for (Connection& c : connections)
                        if (c.fd == fd) {
                            close(c.fd);
                            c.fd = -1;
                        }
                }
                late_.clear();
            }
        }
        // Entries 0 and 1 are the listener and the wake pipe; each entry i from 2 on belongs to
        // connections[i - 2]. An answered connection asks for no events, yet poll still reports
        // hang-up and error for it.
        std::vector<pollfd> fds{{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        for (const Connection& c : connections)
            fds.push_back({c.fd, short(c.answered ? 0 : POLLIN), 0});
        // A failed or interrupted poll just starts the turn again.
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        if (fds[1].revents & POLLIN) {
            char buffer[64];
            [[maybe_unused]] const ssize_t n = read(wake_[0], buffer, sizeof buffer);
        }
        if (fds[0].revents & POLLIN) {
            const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            // A new connection is appended after fds was built, so the index mapping below still
            // holds; it is first polled on the next turn.
            if (fd >= 0) connections.push_back({fd, {}, false});
        }
        for (size_t i = 2; i < fds.size(); ++i) {
            Connection& c = connections[i - 2];
            if (c.fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            if (c.answered) {
                // A held connection the client gave up.
                std::lock_guard lock(mutex_);
                std::erase_if(late_, [&](const auto& entry) { return entry.first == c.fd; });
                close(c.fd);
                c.fd = -1;
                continue;
            }
            char buffer[4096];
            const ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
            // Zero or less means the client closed or failed before its head was complete.
            if (n <= 0) {
                close(c.fd);
                c.fd = -1;
                continue;
            }
            c.in.append(buffer, size_t(n));
            Answer(c);
        }
        // Closed connections leave the list only here, after the loop, so the index mapping holds
        // throughout it.
        std::erase_if(connections, [](const Connection& c) { return c.fd < 0; });
    }
    for (const Connection& c : connections)
        if (c.fd >= 0) close(c.fd);
}
