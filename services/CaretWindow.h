#pragma once
// A window that can own the program's text caret (the grid view, the in-cell
// editor). The window layer's classes implement it.

class CaretWindow {
public:
    virtual ~CaretWindow() = default;
    // False while the window object exists but its native window does not.
    virtual bool HasWindowHandle() const = 0;
};
