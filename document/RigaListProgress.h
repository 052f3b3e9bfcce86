#pragma once
// Progress of the long operations of row lists (sorting). The row lists sit
// below the program's progress display, so they report through this hook,
// which does nothing until the program installs one that shows the steps.

class RigaListProgress {
public:
    virtual ~RigaListProgress();

    // A phase of total steps begins; Step adds n; End closes the phase.
    virtual void Begin(int total);
    virtual void Step(int n);
    virtual void End();

    // The installed hook; a silent one when none is installed.
    static RigaListProgress& Current();
    // null restores the silent hook. The caller keeps ownership.
    static void Install(RigaListProgress* hook);
};

// One phase of the installed hook for the lifetime of the object.
class RigaListProgressScope {
public:
    explicit RigaListProgressScope(int total) : hook_(RigaListProgress::Current()) { hook_.Begin(total); }
    RigaListProgressScope(const RigaListProgressScope&) = delete;
    RigaListProgressScope& operator=(const RigaListProgressScope&) = delete;
    ~RigaListProgressScope() { hook_.End(); }
    void Step() { hook_.Step(1); }

private:
    RigaListProgress& hook_;
};
