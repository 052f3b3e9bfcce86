#include "ManagedDesktop.h"

#include "WindowManager.h"

struct ManagedDesktop::Parts {
    WindowManagerView view;
    WindowManagerProcess manager;
};

ManagedDesktop::ManagedDesktop() : parts_(std::make_unique<Parts>()) {}

ManagedDesktop::~ManagedDesktop() = default;

::testing::AssertionResult ManagedDesktop::Start() {
    if (!parts_->view.Connected()) return ::testing::AssertionFailure() << "no connection to the X server";
    return parts_->manager.Start(parts_->view);
}

bool ManagedDesktop::Active(QWidget& window) {
    return parts_->view.Active() == static_cast<Window>(window.winId());
}
