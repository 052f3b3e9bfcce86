#pragma once
// Starting other programs. Arguments always travel as an argument vector, never
// through a command interpreter, so no character of a file name or parameter
// has a meaning of its own. Started programs get /dev/null as input and the
// default signal dispositions; a program left running is reaped in the
// background, so it never lingers as a zombie.

#include <functional>
#include <string>
#include <vector>

enum class DesktopRefusal;

namespace Shell {

// The program that hands files and addresses to the desktop: "xdg-open" by
// default (found in PATH); tests point it at a program of their own.
void SetDesktopOpener(const std::string& program);
const std::string& DesktopOpener();

// How long a hand-over waits for the helper's answer before it takes a helper
// still running as one that accepted: 1500 ms. Tests whose helpers always end
// set a long wait, so that their answer never depends on the machine's speed.
void SetDesktopAcceptWait(int ms);
int DesktopAcceptWait();

// Hands a request to one of the desktop's helper programs (argv[0], found in
// PATH when it has no '/'). Waits up to acceptMs (below 0: the accept wait
// above) for the helper: true when it
// ended successfully or is still running (the handler took the request in the
// foreground). False when it could not start or reported failure; then the
// installed DesktopFeedback is told once, naming subject (what was handed
// over) and the reason the helper's exit status gives.
// A helper that outlasts the wait and then ends with one of its own refusal
// codes soon after is kept as a late refusal (ReportLateDesktopRefusals).
bool HandToDesktop(const std::vector<std::string>& argv, const std::string& subject, int acceptMs);

// Tells the installed DesktopFeedback, on the calling thread, of every late
// refusal kept since the last call; true when there was one.
bool ReportLateDesktopRefusals();

// True while a late refusal may still come (a helper that outlasted its wait
// is within its answer window) or one is kept untold: as long as someone
// should call ReportLateDesktopRefusals. A hand-over that starts such a wait
// tells the installed DesktopFeedback (ExpectLateAnswers).
bool LateDesktopRefusalsPending();

// Hands a file or an address to the desktop's handler, without parameters
// (HandToDesktop with the opener).
bool OpenWithDesktop(const std::string& target, int acceptMs = -1);

// The desktop's mail program gets a new message with file attached and the
// subject given (none when empty): "xdg-email --attach FILE --subject TEXT",
// each an argument of its own (HandToDesktop).
bool SendFileByMail(const std::string& file, const std::string& subject, int acceptMs = -1);

// Starts argv[0] with the arguments argv (a name without '/' is found in PATH).
// waitMs <= 0: true as soon as the program started. Otherwise waits up to
// waitMs for it to end: true when it ended in time (whatever its exit status,
// given in *exitStatus when asked: the exit code, or 128 + signal), false on a
// time-out, when the program keeps running. False when it cannot be started.
bool StartProgram(const std::vector<std::string>& argv, int waitMs, int* exitStatus = nullptr);

// How a filter run ended.
enum class FilterEnd { kEnded, kNotStarted, kStopped, kCancelled };

// Runs a converter program that must not outlive its wait, nor leave anything
// it started behind: argv[0] is a path (never searched in PATH), started as the
// leader of a process group of its own, with /dev/null as its input and output
// and no other descriptor of ours. A guard process of ours stands between, in
// a session of its own: it adopts every orphan of the program's tree (a child
// that left the group or the session with setsid included, and the program
// itself when it kills its parent, which is a link of the guard's, never the
// guard), and when the program ends or is stopped it kills and reaps the whole
// tree before the answer. Waits up to waitMs (0: none) for the program to end;
// every few milliseconds meanwhile this process looks at the tree and then
// asks keepWaiting (when given), and false stops the program (kCancelled). A
// program still running at the end of its wait gets SIGTERM with its whole
// tree and SIGKILL a second later (kStopped). A stop waits a few seconds at
// most for the guard's clean-up. While the filter runs, this process adopts
// the orphans of its tree (PR_SET_CHILD_SUBREAPER): a guard that was killed
// or stopped, or takes longer, is killed once what is below it is stopped, and
// this process kills and reaps the filter's tree: the guard's session and every
// process it saw below the guard, each known by its number and start time.
// Nothing else it adopted meanwhile (a browser a desktop opener left running)
// is ended: that is collected whenever it ends.
// exitStatus as for StartProgram (kEnded only).
FilterEnd RunFilter(const std::vector<std::string>& argv, int waitMs, int* exitStatus = nullptr,
                    const std::function<bool()>& keepWaiting = {});

} // namespace Shell
