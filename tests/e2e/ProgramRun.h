#pragma once
// Runs the built program as a caller on the command line would: arguments
// passed as given (no shell), a chosen working folder and environment, and
// standard output and error collected whole.

#include <string>
#include <vector>

struct ProgramResult {
    // The exit code; -1 when the program did not exit normally.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// environment: "NAME=value" entries replacing the whole environment.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingFolder, const std::vector<std::string>& environment);
// The same run as another user (uid and gid; the caller must be the super-user),
// so that permissions apply to it.
ProgramResult RunProgramAs(int uid, int gid, const std::string& program,
                           const std::vector<std::string>& arguments, const std::string& workingFolder,
                           const std::vector<std::string>& environment);

// Starts the program in the background (its output into outputFile) and
// returns its process id, -1 when it could not start.
int StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& workingFolder, const std::vector<std::string>& environment,
                 const std::string& outputFile);
// Ends a program started by StartProgram (SIGTERM) and waits for it.
void StopProgram(int pid);
// Sends signalNumber to a program started by StartProgram and waits for it:
// its exit code, or -1 when it did not exit normally (killed by a signal).
int SignalProgram(int pid, int signalNumber);
