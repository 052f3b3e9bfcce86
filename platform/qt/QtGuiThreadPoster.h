#pragma once
// The GUI-thread poster of the desktop: tasks are queued on the application
// object and run by its event loop.

#include "platform/GuiThreadPoster.h"

class QtGuiThreadPoster : public GuiThreadPoster {
public:
    void Post(std::function<void()> task) override;
};
