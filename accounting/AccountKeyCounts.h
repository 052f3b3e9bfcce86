#pragma once
// The group and code keys of a coded table (Accounts, Categories, VAT codes),
// counted once so that a pass analysing every row answers "is this group or
// code held twice" and "which row carries this group" without scanning the
// table again for each row. A snapshot: build it again after a key cell
// changes; a row appended below the counted ones can be added instead.

#include "core/CStringW.h"
#include "document/RowKeyIndex.h"

class RigaList;
class RowRecord;

class AccountKeyCounts {
public:
    static constexpr int kGroupColumn = 1010;
    static constexpr int kCodeColumn = 1011;

    // Nothing counted: every key reads as absent. For a pass that reads
    // none of what the counts decide (a repeated group or code, the Gr row),
    // which then costs no scan of the table.
    AccountKeyCounts() : groupColumn_(kGroupColumn), codeColumn_(kCodeColumn) {}
    // groupColumn is keyed by its first ':'-part, codeColumn by its whole text.
    explicit AccountKeyCounts(const RigaList& rows, int groupColumn = kGroupColumn,
                              int codeColumn = kCodeColumn);
    // Only the keys one row asks about (its group, its Gr, its code): the
    // counts of a single edit, kept small so that one scan of a large table
    // stays cheap. Other keys count as absent.
    AccountKeyCounts(const RigaList& rows, int groupColumn, int codeColumn, const CStringW& group,
                     const CStringW& gr, const CStringW& code);

    // Adds the keys of a row appended after every row counted so far (row is
    // its index); only for counts of the whole table.
    void AddAppendedRow(const RowRecord& row, int index);

    // A bulk change that only appends rows and changes no key cell of the
    // rows already there holds the whole table's counts while it runs: each
    // row hook then looks its keys up in them instead of counting the table
    // again, which made such a change grow with the square of the rows.
    class Hold;
    // The counts a Hold keeps for these rows and columns; null when none does.
    static const AccountKeyCounts* HeldFor(const RigaList& rows, int groupColumn, int codeColumn);

    // The first row whose group is group, -1 when none (or group is empty).
    int FirstGroupRow(const CStringW& group) const { return group.HasText() ? groups_.Find(group) : -1; }
    // At least two rows have this group / this exact code.
    bool IsGroupRepeated(const CStringW& group) const { return repeatedGroups_.Contains(group); }
    bool IsCodeRepeated(const CStringW& code) const { return repeatedCodes_.Contains(code); }

private:
    // Adds every row's keys; with a filter only the keys it lets through.
    template <class Filter>
    void Count(const RigaList& rows, Filter&& wanted);
    template <class Filter>
    void CountRow(const RowRecord& row, int index, CStringW& text, Filter&& wanted);

    int groupColumn_;
    int codeColumn_;

    RowKeyIndex groups_;
    RowKeyIndex repeatedGroups_;
    RowKeyIndex codes_;
    RowKeyIndex repeatedCodes_;
};

class AccountKeyCounts::Hold {
public:
    explicit Hold(const RigaList& rows, int groupColumn = kGroupColumn, int codeColumn = kCodeColumn);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    // The row just appended at index joins the counts.
    void AddAppendedRow(int index);

private:
    friend class AccountKeyCounts;
    const RigaList& rows_;
    AccountKeyCounts counts_;
    Hold* previous_;
};
