/*
 * Keeps the program-wide guard pointer and implements the notification chain. Push refuses a level
 * past kMaxLevels or one equal to an earlier level, and otherwise raises the depth. LeaveLevel
 * lowers the depth and reports a found loop only once the depth is back at 0.
 */
#include "services/StackNotifyChange.h"

#include "services/MsgMgr.h"

namespace {
StackNotifyChange* g_stackNotifyChange = nullptr;
} // namespace

StackNotifyChange* GetStackNotifyChange() {
    return g_stackNotifyChange;
}

StackNotifyChange* SetStackNotifyChange(StackNotifyChange* guard) {
    StackNotifyChange* previous = g_stackNotifyChange;
    g_stackNotifyChange = guard;
    return previous;
}

bool StackNotifyChange::Push(const DataUnitRef& unit, int row, int column, bool changing) {
    const Entry entry{unit, row, column, changing};
    const int n = depth_;
    if (n >= kMaxLevels) {
        // A chain this deep does not end either: refused and reported like a loop.
        loopEntry_ = entry;
        loopFound_ = true;
        return false;
    }
    // The slot is written before the check, but the depth is raised only on success, so a refused
    // entry is overwritten by the next Push.
    levels_[n + 1] = entry;
    for (int level = 1; level <= n; ++level) {
        // Entries are compared by unit, row, column and handler kind, so the changing and changed
        // handlers of one cell may nest.
        if (levels_[level] == entry) {
            loopEntry_ = entry;
            loopFound_ = true;
            return false;
        }
    }
    depth_ = n + 1;
    return true;
}

bool StackNotifyChange::LeaveLevel() {
    if (depth_ > 0) --depth_;
    if (!loopFound_) return true;
    // Inner levels leave quietly; only the outermost leave reports the loop and clears the flag.
    if (depth_ > 0) return false;
    loopFound_ = false;
    MsgMgr* messages = messages_ ? messages_ : GetMsgMgr();
    if (messages) {
        messages->SetWarningDialogOn(true);
        messages->ReportAt(loopEntry_.unit, kLoopMessage, loopEntry_.row, 0);
    }
    return false;
}
