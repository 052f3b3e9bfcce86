#pragma once
// Hands work from any thread to the GUI thread, which runs it later in the
// order posted. Worker threads never touch windows themselves.

#include <functional>

class GuiThreadPoster {
public:
    virtual ~GuiThreadPoster() = default;
    // Callable from any thread; task runs on the GUI thread.
    virtual void Post(std::function<void()> task) = 0;
};
