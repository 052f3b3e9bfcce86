#pragma once
// Starting other programs. Arguments always travel as an argument vector, never
// through a command interpreter, so no character of a file name or parameter
// has a meaning of its own. Started programs get /dev/null as input and the
// default signal dispositions; a program left running is reaped in the
// background, so it never lingers as a zombie.

#include <string>
#include <vector>

namespace Shell {

// The program that hands files and addresses to the desktop: "xdg-open" by
// default (found in PATH); tests point it at a program of their own.
void SetDesktopOpener(const std::string& program);
const std::string& DesktopOpener();

// Hands a file or an address to the desktop's handler, without parameters.
// Waits up to acceptMs for the opener: true when it ended successfully or is
// still running (the handler took the request in the foreground), false when
// it could not start or reported failure.
bool OpenWithDesktop(const std::string& target, int acceptMs = 1500);

// Starts argv[0] with the arguments argv (a name without '/' is found in PATH).
// waitMs <= 0: true as soon as the program started. Otherwise waits up to
// waitMs for it to end: true when it ended in time (whatever its exit status,
// given in *exitStatus when asked: the exit code, or 128 + signal), false on a
// time-out, when the program keeps running. False when it cannot be started.
bool StartProgram(const std::vector<std::string>& argv, int waitMs, int* exitStatus = nullptr);

} // namespace Shell
