#pragma once
// SIGTERM and SIGINT turned into an orderly end. The handler only records the
// first signal and writes one byte into a pipe, which an event loop watches;
// the program then ends at a point of its own choosing. A second signal while
// the first is pending ends the process at once with 128 + its number: every
// file the program writes goes through a temporary file renamed into place,
// so that end leaves nothing half-written.

class TerminationSignals {
public:
    // Installs the handlers (once; later calls do nothing). False when the
    // pipe or a handler could not be set up.
    static bool Install();
    // Puts back the default handlers and forgets a pending signal.
    static void Uninstall();
    // The pipe's read end (-1 before Install): readable once a signal came.
    static int ReadDescriptor();
    // Empties the pipe.
    static void Drain();
    // The first signal received since Install, 0 when none.
    static int Received();
};
