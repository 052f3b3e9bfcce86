#pragma once
// The group and code keys of a coded table (Accounts, Categories, VAT codes),
// counted once so that a pass analysing every row answers "is this group or
// code held twice" and "which row carries this group" without scanning the
// table again for each row. A snapshot: build it again after a key cell
// changes.

#include "core/CStringW.h"
#include "document/RowKeyIndex.h"

class RigaList;

class AccountKeyCounts {
public:
    static constexpr int kGroupColumn = 1010;
    static constexpr int kCodeColumn = 1011;

    // groupColumn is keyed by its first ':'-part, codeColumn by its whole text.
    explicit AccountKeyCounts(const RigaList& rows, int groupColumn = kGroupColumn,
                              int codeColumn = kCodeColumn);
    // Only the keys one row asks about (its group, its Gr, its code): the
    // counts of a single edit, kept small so that one scan of a large table
    // stays cheap. Other keys count as absent.
    AccountKeyCounts(const RigaList& rows, int groupColumn, int codeColumn, const CStringW& group,
                     const CStringW& gr, const CStringW& code);

    // The first row whose group is group, -1 when none (or group is empty).
    int FirstGroupRow(const CStringW& group) const { return group.HasText() ? groups_.Find(group) : -1; }
    // At least two rows have this group / this exact code.
    bool IsGroupRepeated(const CStringW& group) const { return repeatedGroups_.Contains(group); }
    bool IsCodeRepeated(const CStringW& code) const { return repeatedCodes_.Contains(code); }

private:
    // Adds every row's keys; with a filter only the keys it lets through.
    template <class Filter>
    void Count(const RigaList& rows, int groupColumn, int codeColumn, Filter&& wanted);

    RowKeyIndex groups_;
    RowKeyIndex repeatedGroups_;
    RowKeyIndex codes_;
    RowKeyIndex repeatedCodes_;
};
