#pragma once
// Group totals of any table whose rows form a tree: each row may name, in its
// totals-into column, the group row (by its group code) that its amounts are
// added into. Group rows are computed, never typed. Rows are given a level
// (one more than the highest level of the rows totalled into them) so that
// one pass per level adds every group into its own group only when complete.
//
// A plain record: the caller fills the configuration before each run; nothing
// is kept between runs. Group codes are looked up through a hash index built
// once per run. Each row is visited once before the sums, where its amounts
// are read; the sums run on decimals and each group row gets its texts once.

#include "core/AmountDecimal.h"
#include "core/CStringW.h"
#include "document/RowKeyIndex.h"

#include <vector>

class ODTabDati;
class RigaList;
class RowRecord;

class TotalsCalculator {
public:
    static constexpr int kAmountSlots = 30;
    // Working columns: the row's level and its tree-sort key (both removed before
    // a run ends) and the row's sequence number for the tree sort (only read).
    static constexpr int kLevelColumn = 200;
    static constexpr int kSortKeyColumn = 201;
    static constexpr int kSequenceColumn = 202;
    // A chain of totals-into codes this long is taken for a cycle.
    static constexpr int kMaxPasses = 100;
    // "Totalization group not found", "Infinite loop: impossible to calculate totals",
    // "Recalculation in progress".
    static constexpr int kGroupNotFoundText = 3128;
    static constexpr int kInfiniteLoopText = 3021;
    static constexpr int kProgressText = 3130;

    TotalsCalculator();

    // The whole run on the table's rows, messages going to the table. Nothing
    // for null; false for null or when a cycle stopped the run.
    bool RecalculateTable(ODTabDati* table);
    // The whole run; messages are reported only when unitForMessages is given.
    // False when a cycle stopped it (no group row then holds a total).
    bool RecalculateGroupTotals(RigaList* rows, ODTabDati* unitForMessages);
    // Removes the used amount columns from every row with a group code.
    void ClearGroupRowAmounts(RigaList* rows) const;
    // Adds (or subtracts) the row's amounts into the group row's, slot by slot.
    void AddRowAmounts(const RowRecord& row, RowRecord& groupRow, bool subtract) const;
    // Group code -> first row with that code; rows without a code are left out.
    void BuildGroupIndex(const RigaList& rows, RowKeyIndex& index) const;
    // Sorts the rows so that each member comes before its group row, members in
    // their order, rows with neither code first.
    void SortRowsByGroupTree(RigaList* rows) const;
    // The path of sequences from the top of the tree down to the row the code names.
    CStringW BuildGroupPath(const RigaList& rows, const CStringW& groupCode) const;

    // The style of a row of that level in a tree of levelCount levels.
    static int LevelFontStyle(int level, int levelCount);

    // The row's group code: its group cell up to the first ':'.
    CStringW GroupCodeOf(const RowRecord& row) const;
    // The row's totals-into code, cleaned when signPrefix is on; subtract tells
    // whether it carried a leading '-'.
    CStringW TotalsIntoCodeOf(const RowRecord& row, bool& subtract) const;

    int amountColumns[kAmountSlots];
    AmountFormat amountFormats[kAmountSlots];
    int groupColumn = 0;
    int totalsIntoColumn = 0;
    bool signPrefix = false;
    bool reportMissingGroups = false;
    int markColumn = 0;
    bool sortAsTree = false;
    bool styleByLevel = false;

private:
    // A member's amount read before the sums: the slot and the value.
    struct MemberAmount {
        int slot;
        AmountDecimal value;
    };
    // For each row, the index of the row its totals-into code names (-1 none).
    struct Links {
        std::vector<int> target;
        std::vector<bool> subtract;
        // The row has a totals-into code (found or not).
        std::vector<bool> hasCode;
        // The amounts of the rows with a code, row by row: row i's are
        // amounts[amountStart[i] .. amountStart[i + 1]). Empty when the sums
        // read the cells instead.
        std::vector<MemberAmount> amounts;
        std::vector<int> amountStart;
    };
    // Clears the group rows' amounts and links every row to its group row, in
    // one pass; workingColumnsFound tells whether a row holds a working column.
    Links PrepareRows(RigaList& rows, bool& workingColumnsFound) const;
    // Levels into `levels`; the level count, or 0 after a cycle (reported).
    int ComputeLevels(RigaList& rows, const Links& links, ODTabDati* unit, std::vector<int>& levels) const;
    void SumByLevel(RigaList& rows, const Links& links, const std::vector<int>& levels, int levelCount) const;
    // The sums on decimals need the mark, group and totals-into columns apart
    // from the amount columns; otherwise each member goes through the cells.
    bool SumsOnDecimals() const;
    void SumCellByCell(RigaList& rows, const Links& links, const std::vector<int>& levels,
                       int levelCount) const;
    // Level by level from the lowest, each row in its pass (styled when
    // asked), so that a group is complete before it is added in turn:
    // addMember(row, groupRow) for each row that has a group row.
    template <class AddMember>
    void WalkByLevel(RigaList& rows, const Links& links, const std::vector<int>& levels, int levelCount,
                     AddMember&& addMember) const;
    // Group paths of one run of the tree sort, each row's path made once.
    struct PathMemo {
        PathMemo(const TotalsCalculator& calculator, const RigaList& rows);
        const RigaList& rows;
        RowKeyIndex groups;
        std::vector<CStringW> sequences;
        std::vector<CStringW> paths;
        std::vector<bool> done;
    };
    CStringW PathOf(PathMemo& memo, const CStringW& groupCode) const;
};
