#pragma once
// Events handled from inside running work (a print's page loop, a filter's
// wait) rather than by an event loop of its own. Such work still holds its
// document, so the end of the program by a signal waits until no such call
// runs, as it waits for a modal dialog's loop to return.

class NestedEvents {
public:
    // QApplication::processEvents, counted while it runs.
    static void Process();
    // Whether a Process call is running now (also from the events it handles).
    static bool IsProcessing();
};
