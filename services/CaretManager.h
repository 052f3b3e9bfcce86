#pragma once
// Owner of the program's single text caret, shared by the grid view and the
// in-cell editor. Disabled until the main window is first activated; the main
// window enables it when it becomes active and destroys and disables it when
// it becomes inactive.

#include <functional>

class CaretDisplay;
class CaretWindow;

class CaretManager {
public:
    CaretManager() = default;
    CaretManager(const CaretManager&) = delete;
    CaretManager& operator=(const CaretManager&) = delete;
    virtual ~CaretManager() = default;

    // The window system's caret (not owned); null: the state is kept, nothing is shown.
    void SetDisplay(CaretDisplay* display) { display_ = display; }
    // Answers the "caret always on" setting; unset counts as off.
    void SetAlwaysOnSetting(std::function<bool()> caretAlwaysOn) {
        caretAlwaysOn_ = std::move(caretAlwaysOn);
    }

    // Shows the caret in window at (x, y), height pixels high, hiding it
    // wherever it was. With onlyIfAlwaysOn nothing at all happens while the
    // setting is off; nothing either while disabled.
    void Show(CaretWindow* window, int height, int x, int y, bool onlyIfAlwaysOn);
    void Hide();
    void Destroy();
    // Destroy, when window owns the caret.
    void DestroyFor(const CaretWindow* window);

    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsEnabled() const { return enabled_; }
    bool IsShown() const { return shown_; }
    bool IsCreated() const { return created_; }
    CaretWindow* GetOwner() const { return owner_; }
    int GetX() const { return x_; }
    int GetY() const { return y_; }
    int GetHeight() const { return height_; }
    int GetWidth() const { return width_; }

private:
    int x_ = 0;
    int y_ = 0;
    int height_ = 0;
    int width_ = 0;
    CaretWindow* owner_ = nullptr;
    bool enabled_ = false;
    bool shown_ = false;
    bool created_ = false;
    CaretDisplay* display_ = nullptr;
    std::function<bool()> caretAlwaysOn_;
};

// The program-wide controller (not owned here): null until the program's
// services are created.
CaretManager* GetCaretManager();
// Makes manager the program-wide one; returns the previous one.
CaretManager* SetCaretManager(CaretManager* manager);
