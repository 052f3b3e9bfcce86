#pragma once
// The window system's text caret, as the caret controller drives it. The
// window layer implements it; there is one caret in the whole program.

class CaretWindow;

class CaretDisplay {
public:
    virtual ~CaretDisplay() = default;
    // The caret's width: the width of a window border.
    virtual int GetBorderWidth() const = 0;
    virtual void Create(CaretWindow& window, int width, int height) = 0;
    virtual void Show(CaretWindow& window) = 0;
    virtual void SetPosition(int x, int y) = 0;
    // Hides the caret in whichever window shows it.
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};
