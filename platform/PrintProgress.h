#pragma once
// The window shown while a job prints: it is told the last page and each
// page as it starts, and asked after each page whether the user cancelled.

class PrintProgress {
public:
    virtual ~PrintProgress() = default;
    virtual void SetLastPage(int page) = 0;
    virtual void SetPage(int page) = 0;
    // Lets the window handle its events first.
    virtual bool IsCancelled() = 0;
};
