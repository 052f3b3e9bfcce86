/*
 * Counts the group and code keys of a table's rows into four row-key indexes: the first row
 * holding each key, and the keys met again. Both counting constructors run Count, which feeds each
 * present row to CountRow with a filter deciding which keys are kept. A Hold builds whole-table
 * counts and pushes itself onto a file-local chain that HeldFor searches newest first, unlinking
 * itself when destroyed.
 */
#include "accounting/AccountKeyCounts.h"

#include "document/RigaList.h"
#include "document/RowRecord.h"

#include <string_view>

namespace {

// The filter of whole-table counts: every non-empty key is kept.
bool AnyKey(bool, std::u16string_view) {
    return true;
}

// The innermost Hold; the accounting logic runs on one thread.
AccountKeyCounts::Hold* heldCounts = nullptr;

} // namespace

AccountKeyCounts::AccountKeyCounts(const RigaList& rows, int groupColumn, int codeColumn)
    : groupColumn_(groupColumn), codeColumn_(codeColumn) {
    codes_.Reserve(rows.GetCount());
    Count(rows, AnyKey);
}

AccountKeyCounts::AccountKeyCounts(const RigaList& rows, int groupColumn, int codeColumn,
                                   const CStringW& group, const CStringW& gr, const CStringW& code)
    : groupColumn_(groupColumn), codeColumn_(codeColumn) {
    const std::u16string_view wantedGroup = group.Characters();
    const std::u16string_view wantedGr = gr.Characters();
    const std::u16string_view wantedCode = code.Characters();
    // A group key is kept when it equals the row's group or its Gr, a code key only when it equals
    // the code.
    Count(rows, [&](bool isGroup, std::u16string_view key) {
        return isGroup ? key == wantedGroup || key == wantedGr : key == wantedCode;
    });
}

void AccountKeyCounts::AddAppendedRow(const RowRecord& row, int index) {
    CStringW text;
    CountRow(row, index, text, AnyKey);
}

const AccountKeyCounts* AccountKeyCounts::HeldFor(const RigaList& rows, int groupColumn, int codeColumn) {
    // Matches the very list object, by address, and both columns.
    for (const Hold* hold = heldCounts; hold; hold = hold->previous_)
        if (&hold->rows_ == &rows && hold->counts_.groupColumn_ == groupColumn &&
            hold->counts_.codeColumn_ == codeColumn)
            return &hold->counts_;
    return nullptr;
}

AccountKeyCounts::Hold::Hold(const RigaList& rows, int groupColumn, int codeColumn)
    : rows_(rows), counts_(rows, groupColumn, codeColumn), previous_(heldCounts) {
    heldCounts = this;
}

AccountKeyCounts::Hold::~Hold() {
    // Holds end in the reverse order of their start (they live on the stack).
    heldCounts = previous_;
}

void AccountKeyCounts::Hold::AddAppendedRow(int index) {
    if (const RowRecord* row = rows_.RowAt(index)) counts_.AddAppendedRow(*row, index);
}

template <class Filter>
void AccountKeyCounts::Count(const RigaList& rows, Filter&& wanted) {
    // One text reused for every cell, as this runs over whole tables.
    CStringW text;
    const int count = rows.GetCount();
    for (int i = 0; i < count; ++i)
        if (const RowRecord* row = rows.RowAt(i)) CountRow(*row, i, text, wanted);
}

template <class Filter>
void AccountKeyCounts::CountRow(const RowRecord& row, int index, CStringW& text, Filter&& wanted) {
    // The group is looked at in place (its first ':'-part) rather than copied.
    row.GetCellText(groupColumn_, text);
    const std::u16string_view cell = text.Characters();
    // With no ':' find gives npos and substr keeps the whole cell; "10:A" gives "10".
    const std::u16string_view group = cell.substr(0, cell.find(u':'));
    // AddIfAbsent answers false when the key is already held; the repeated set then keeps the
    // index of the first row repeating it.
    if (!group.empty() && wanted(true, group) && !groups_.AddIfAbsent(group, index))
        repeatedGroups_.AddIfAbsent(group, index);
    row.GetCellText(codeColumn_, text);
    const std::u16string_view code = text.Characters();
    if (!code.empty() && wanted(false, code) && !codes_.AddIfAbsent(code, index))
        repeatedCodes_.AddIfAbsent(code, index);
}
