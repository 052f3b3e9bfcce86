#pragma once
// A copy source: the block the grid copied last, which the program pastes
// from without going through the system clipboard and which shows a marquee
// until it is released. The program keeps one at a time; releasing it (Esc,
// Close all, Save all, another program taking the clipboard, the view
// closing) removes the marquee and forgets it.

#include "core/CStringW.h"

class SorgenteCopy {
public:
    static constexpr int kFormatPlain = 1000;
    static constexpr int kFormatHtml = 1002;

    virtual ~SorgenteCopy() = default;
    virtual int ColumnCount() { return 0; }
    virtual int RowCount() { return 0; }
    virtual bool GetData(CStringW& out, int /*format*/) {
        out.Clear();
        return false;
    }
    virtual bool GetCellText(int /*rowOffset*/, int /*columnOffset*/, CStringW& out) {
        out.Clear();
        return false;
    }
    virtual void Release() {}
};

// The program's current copy source (not owned); null when none.
SorgenteCopy* GetCopySource();
// Makes source the current one without releasing the previous one; returns it.
SorgenteCopy* SetCopySource(SorgenteCopy* source);
// Releases the current copy source and forgets it; false when there was none.
bool ReleasePendingClipboardData();
// Forgets source without releasing it when it is the current one (its owner
// is going away).
void ForgetCopySource(const SorgenteCopy* source);
