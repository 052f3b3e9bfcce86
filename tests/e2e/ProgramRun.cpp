/*
 * Starts the program with fork and execve, sending its standard output and error into two pipes
 * (RunProgramAs) or into one file (StartProgram), and bounds every wait with a steady-clock
 * deadline. RunProgramAs sets one deadline, drains both pipes through ReadAll until they close,
 * then reaps the child with WaitForEnd against that same deadline; missing it kills and reaps
 * through KillAndReap and sets timedOut. The background helpers share WaitForEnd and KillAndReap,
 * and a process id from StartProgram is reaped by StopProgram, SignalProgram or WaitForProgram.
 */
#include "ProgramRun.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Never negative: a deadline already passed gives 0, which ReadAll takes as the end of its time.
int MsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Reads both pipes until they close or the deadline passes; false at the deadline.
bool ReadAll(int outFd, int errFd, std::string& out, std::string& err, Clock::time_point deadline) {
    // Index i of fds and sinks belong together: 0 is standard output, 1 is standard error.
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    int open = 2;
    char buffer[4096];
    bool inTime = true;
    while (open > 0) {
        const int left = MsLeft(deadline);
        // With no time left poll is skipped, and ready 0 is handled as the deadline.
        const int ready = left > 0 ? poll(fds, 2, left) : 0;
        // A poll error other than EINTR stops reading with inTime still true, so the caller goes
        // on to reap.
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (ready == 0) {
            inTime = false;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // POLLHUP and POLLERR are included so that a closed writer end is read once more to
            // get the 0 that closes it; closed entries hold fd -1, which poll ignores.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, size_t(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    // At the deadline the pipes still open are closed here.
    for (const pollfd& fd : fds)
        if (fd.fd >= 0) close(fd.fd);
    return inTime;
}

// Reaps pid when it ends before the deadline: true with its status.
bool WaitForEnd(int pid, int& status, Clock::time_point deadline) {
    for (;;) {
        // WNOHANG with a 5 ms sleep lets the deadline be checked; an error other than EINTR, such
        // as no such child, gives false.
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) return true;
        if (ended < 0 && errno != EINTR) return false;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Kills pid and reaps it (SIGKILL cannot be caught, so this ends).
void KillAndReap(int pid) {
    // Only EINTR repeats the blocking waitpid.
    kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingFolder, const std::vector<std::string>& environment,
                         int timeoutSeconds) {
    // A uid of -1 makes the child skip the change of user.
    return RunProgramAs(-1, -1, program, arguments, workingFolder, environment, timeoutSeconds);
}

ProgramResult RunProgramAs(int uid, int gid, const std::string& program,
                           const std::vector<std::string>& arguments, const std::string& workingFolder,
                           const std::vector<std::string>& environment, int timeoutSeconds) {
    // One deadline for reading and reaping: with 180 seconds and 170 spent reading, 10 remain for
    // WaitForEnd.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    ProgramResult result;
    int outPipe[2], errPipe[2];
    // O_CLOEXEC keeps the pipe ends out of the executed program; only the copies made by dup2 on 1
    // and 2 survive execve.
    if (pipe2(outPipe, O_CLOEXEC) != 0) return result;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return result;
    }
    // argv and envp point into strings that stay alive until execve; the const_cast only fits
    // execve's signature.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        // Groups and gid are changed before uid, since after setuid the child may no longer change
        // them; 125, 126 and 127 tell a failed change of user, chdir and execve apart.
        if (uid >= 0 && (setgroups(0, nullptr) != 0 || setgid(gid_t(gid)) != 0 || setuid(uid_t(uid)) != 0))
            _exit(125);
        if (chdir(workingFolder.c_str()) != 0) _exit(126);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // The parent closes its write ends, or ReadAll would never see end of file and would wait
    // until the deadline.
    close(outPipe[1]);
    close(errPipe[1]);
    // A failed fork returns exitCode -1 with timedOut false.
    if (pid < 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        return result;
    }
    int status = 0;
    // WaitForEnd runs only when reading ended in time.
    if (!ReadAll(outPipe[0], errPipe[0], result.out, result.err, deadline) ||
        !WaitForEnd(pid, status, deadline)) {
        result.timedOut = true;
        KillAndReap(pid);
        return result;
    }
    // A child ended by a signal keeps exitCode -1.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

int StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& workingFolder, const std::vector<std::string>& environment,
                 const std::string& outputFile) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Opened in the child, so both streams share one file offset and the parent keeps no
        // descriptor.
        const int fd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) _exit(125);
        dup2(fd, 1);
        dup2(fd, 2);
        if (chdir(workingFolder.c_str()) != 0) _exit(126);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // -1 when fork failed.
    return pid;
}

void StopProgram(int pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    if (!WaitForEnd(pid, status, Clock::now() + std::chrono::seconds(kProgramRunSeconds))) KillAndReap(pid);
}

int SignalProgram(int pid, int signalNumber, int timeoutSeconds) {
    if (pid <= 0) return -1;
    kill(pid, signalNumber);
    return WaitForProgram(pid, timeoutSeconds);
}

int WaitForProgram(int pid, int timeoutSeconds) {
    if (pid <= 0) return -1;
    int status = 0;
    if (!WaitForEnd(pid, status, Clock::now() + std::chrono::seconds(timeoutSeconds))) {
        KillAndReap(pid);
        return kProgramDidNotEnd;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool WaitUntilCatching(int pid, int signalNumber, int timeoutSeconds) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    // SigCgt is a hex mask where bit n-1 stands for signal n: SIGTERM, 15, is bit 14, 0x4000.
    const uint64_t bit = uint64_t(1) << (signalNumber - 1);
    for (;;) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        // A status file that cannot be opened counts as an ended process.
        bool ended = !status;
        while (std::getline(status, line)) {
            // A State line with a Z marks a zombie: the program has ended but is not reaped.
            if (line.rfind("State:", 0) == 0 && line.find('Z') != std::string::npos) ended = true;
            if (line.rfind("SigCgt:", 0) == 0 && (std::stoull(line.substr(7), nullptr, 16) & bit) != 0)
                return true;
        }
        if (ended || Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
