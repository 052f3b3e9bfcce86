#pragma once
// Runs the built program as a caller on the command line would: arguments
// passed as given (no shell), a chosen working folder and environment, and
// standard output and error collected whole. Every wait has a deadline: a
// program that does not end in time is killed and the run says so.

#include <string>
#include <vector>

struct ProgramResult {
    // The exit code; -1 when the program did not exit normally.
    int exitCode = -1;
    std::string out;
    std::string err;
    // The program did not end within its time and was killed.
    bool timedOut = false;
};

// Seconds a run of the program may take before it is killed: far above any
// run of the tests, so that only a hang reaches it.
constexpr int kProgramRunSeconds = 180;

// environment: "NAME=value" entries replacing the whole environment.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingFolder, const std::vector<std::string>& environment,
                         int timeoutSeconds = kProgramRunSeconds);
// The same run as another user (uid and gid; the caller must be the super-user),
// so that permissions apply to it.
ProgramResult RunProgramAs(int uid, int gid, const std::string& program,
                           const std::vector<std::string>& arguments, const std::string& workingFolder,
                           const std::vector<std::string>& environment,
                           int timeoutSeconds = kProgramRunSeconds);

// Starts the program in the background (its output into outputFile) and
// returns its process id, -1 when it could not start.
int StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& workingFolder, const std::vector<std::string>& environment,
                 const std::string& outputFile);
// Ends a program started by StartProgram (SIGTERM; SIGKILL when it has not
// ended within kProgramRunSeconds) and waits for it.
void StopProgram(int pid);
// Sends signalNumber to a program started by StartProgram and waits for it:
// its exit code, -1 when it did not exit normally (killed by a signal), or
// kProgramDidNotEnd when it was still running after kProgramRunSeconds (it is
// then killed).
constexpr int kProgramDidNotEnd = -2;
int SignalProgram(int pid, int signalNumber, int timeoutSeconds = kProgramRunSeconds);
// Waits for a program started by StartProgram to end by itself; the result as
// SignalProgram's.
int WaitForProgram(int pid, int timeoutSeconds = kProgramRunSeconds);
// Waits until the program has a handler of its own for signalNumber (as its
// process status shows) or has ended; false when neither came within
// timeoutSeconds or the program ended first.
bool WaitUntilCatching(int pid, int signalNumber, int timeoutSeconds = kProgramRunSeconds);
