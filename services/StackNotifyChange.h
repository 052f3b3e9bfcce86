#pragma once
// The chain of nested change notifications. A logic object's cell-changing and
// cell-changed handlers may change further cells, which notify again; every
// notification enters a level here and leaves it when done. A notification
// already in progress higher up the chain would never end, so it is refused,
// and once the outermost level is left the user is told with message 3021.
// A chain that grows past 38 levels is refused and reported the same way.
//
// Calling pattern: when Push answers false, return at once without the work
// and without LeaveLevel; otherwise do the work, then LeaveLevel.

#include "services/DataUnitRef.h"

#include <array>

class MsgMgr;

class StackNotifyChange {
public:
    // "Infinite loop: impossible to calculate totals"
    static constexpr int kLoopMessage = 3021;
    static constexpr int kMaxLevels = 38;

    struct Entry {
        DataUnitRef unit;
        int row = -1;
        int column = -1;
        bool changing = false;
        bool operator==(const Entry& other) const = default;
    };

    // messages: where the loop is reported; null = the program-wide manager.
    explicit StackNotifyChange(MsgMgr* messages = nullptr) : messages_(messages) {}
    StackNotifyChange(const StackNotifyChange&) = delete;
    StackNotifyChange& operator=(const StackNotifyChange&) = delete;
    virtual ~StackNotifyChange() = default;

    // changing: true in the cell-changing handler, false in the cell-changed
    // one. True when the caller may go on; false when it must skip its work.
    bool Push(const DataUnitRef& unit, int row, int column, bool changing);
    // False when a loop was reported by this call or is still pending for the
    // outermost level; callers may ignore it.
    virtual bool LeaveLevel();

    int GetDepth() const { return depth_; }
    bool IsLoopFound() const { return loopFound_; }
    const Entry& GetLoopEntry() const { return loopEntry_; }

private:
    bool loopFound_ = false;
    int depth_ = 0;
    Entry loopEntry_;
    // Level n (from 1) is held in entry n; entry 0 stays unused.
    std::array<Entry, kMaxLevels + 2> levels_{};
    MsgMgr* messages_;
};

// The program-wide guard (not owned here): null until the program's services
// are created.
StackNotifyChange* GetStackNotifyChange();
// Makes guard the program-wide one; returns the previous one.
StackNotifyChange* SetStackNotifyChange(StackNotifyChange* guard);
