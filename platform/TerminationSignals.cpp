/*
 * Records SIGTERM and SIGINT from a signal handler into a flag and a non-blocking pipe, so an
 * event loop can watch ReadDescriptor and then check Received. Install creates the pipe only once
 * and keeps it across Uninstall, which drains it and clears the flag so that a later Install
 * starts clean.
 */
#include "platform/TerminationSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t g_received = 0;
int g_pipe[2] = {-1, -1};
bool g_installed = false;

extern "C" void OnTerminationSignal(int number) {
    if (g_received != 0) _exit(128 + number);
    g_received = number;
    // errno is saved because write may change it in the middle of whatever code the signal
    // interrupted.
    const int saved = errno;
    const char byte = char(number);
    // Non-blocking: a full pipe already says a signal is pending.
    [[maybe_unused]] const ssize_t n = write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

bool TerminationSignals::Install() {
    if (g_installed) return true;
    if (g_pipe[0] < 0 && pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    g_received = 0;
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal resume rather than fail.
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGTERM, &action, nullptr) != 0 || sigaction(SIGINT, &action, nullptr) != 0) return false;
    g_installed = true;
    return true;
}

void TerminationSignals::Uninstall() {
    if (!g_installed) return;
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    g_installed = false;
    Drain();
    g_received = 0;
}

int TerminationSignals::ReadDescriptor() {
    return g_pipe[0];
}

void TerminationSignals::Drain() {
    char buffer[64];
    while (g_pipe[0] >= 0 && read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
}

int TerminationSignals::Received() {
    return g_received;
}
