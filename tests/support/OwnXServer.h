#pragma once
// An X server of a test's own (Xvfb). It picks a free display itself and
// names it, so that tests running side by side never collide, and it counts
// as started only once a client's connection to that display is accepted: on
// a loaded machine the first client may come before the server serves, and a
// program that cannot connect ends at once. A server that ends before it
// serves (it lost its display to another one starting) is started again,
// within one bounded time for the whole start. The server goes with the
// object, and with the thread that started it if that ends first (a test
// process killed at its time-out).

#include <chrono>
#include <csignal>
#include <string>

#include <sys/types.h>

class OwnXServer {
public:
    // The most the whole start may take, retries included.
    static constexpr std::chrono::seconds kStartTime{60};

    // screen: Xvfb's "-screen 0" value, WIDTHxHEIGHTxDEPTH.
    explicit OwnXServer(std::string screen);
    ~OwnXServer();
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    // Starts the server and waits until it accepts a connection; false, with
    // Error() saying what was seen, when it does not within kStartTime.
    bool Start();
    // ":N" once started, else empty.
    const std::string& Display() const { return display_; }
    const std::string& Error() const { return error_; }
    // Ends the server with the signal and waits for it.
    void Stop(int signal = SIGTERM);

private:
    using Clock = std::chrono::steady_clock;
    // Runs Xvfb and reads the display it names; false when it names none.
    bool Launch(Clock::time_point deadline, std::string& display);
    // Connects to the display until a connection is accepted; false when the
    // server ended or the deadline came first.
    bool WaitUntilAccepting(const std::string& display, Clock::time_point deadline);
    // One connection made and closed: whether the server accepted it.
    bool Connects(const std::string& display, Clock::time_point deadline);
    // Whether the server has ended (it is then collected).
    bool Ended();
    bool Fail(const std::string& what);

    std::string screen_;
    pid_t pid_ = -1;
    int status_ = 0;
    std::string display_;
    std::string error_;
};
