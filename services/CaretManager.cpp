#include "services/CaretManager.h"

#include "services/CaretDisplay.h"
#include "services/CaretWindow.h"

namespace {
CaretManager* g_caretManager = nullptr;
} // namespace

CaretManager* GetCaretManager() {
    return g_caretManager;
}

CaretManager* SetCaretManager(CaretManager* manager) {
    CaretManager* previous = g_caretManager;
    g_caretManager = manager;
    return previous;
}

void CaretManager::Show(CaretWindow* window, int height, int x, int y, bool onlyIfAlwaysOn) {
    if (onlyIfAlwaysOn && !(caretAlwaysOn_ && caretAlwaysOn_())) return;
    if (!enabled_) return;
    if (shown_) Hide();
    if (!window) return;
    // A window without its native window yet still takes the caret over.
    owner_ = window;
    if (!window->HasWindowHandle()) return;
    height_ = height;
    x_ = x;
    y_ = y;
    width_ = display_ ? display_->GetBorderWidth() : 1;
    shown_ = true;
    created_ = true;
    if (display_) {
        display_->Create(*window, width_, height_);
        display_->Show(*window);
        display_->SetPosition(x_, y_);
    }
}

void CaretManager::Hide() {
    if (!shown_) return;
    shown_ = false;
    owner_ = nullptr;
    if (display_) display_->Hide();
}

void CaretManager::Destroy() {
    Hide();
    // A window that took the caret without a native window never showed it;
    // once destroyed nobody owns it, so no dangling owner is kept.
    owner_ = nullptr;
    if (created_ && display_) display_->Destroy();
}

void CaretManager::DestroyFor(const CaretWindow* window) {
    if (window && window == owner_) Destroy();
}
