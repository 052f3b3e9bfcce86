#include "accounting/TotalsCalculator.h"

#include "accounting/TotalsHelpers.h"
#include "core/StruCampiChiaviSort.h"
#include "document/FontStyle.h"
#include "document/ODTabDati.h"
#include "document/RigaList.h"
#include "document/RowKeyIndex.h"
#include "document/RowRecord.h"
#include "services/MsgMgr.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

#include <string_view>

namespace {

constexpr char16_t kColon = u':';
const char16_t kSortKeyEnd[] = u".ZZZZ";

// One pass over the rows: the phase's total grows by a row count per pass.
void BeginPass(int pass, int rowCount) {
    if (ProgressIndicator* indicator = GetProgressIndicator()) indicator->SetTotal(rowCount * pass);
}

void ResetProgressPosition() {
    if (ProgressIndicator* indicator = GetProgressIndicator()) indicator->SetPosition(0);
}

} // namespace

TotalsCalculator::TotalsCalculator() {
    for (int i = 0; i < kAmountSlots; ++i)
        amountColumns[i] = 0;
}

bool TotalsCalculator::RecalculateTable(ODTabDati* table) {
    return table && RecalculateGroupTotals(&table->GetRows(), table);
}

CStringW TotalsCalculator::GroupCodeOf(const RowRecord& row) const {
    CStringW cell;
    row.GetCellText(groupColumn, cell);
    unsigned colon = 0;
    if (cell.FindChar(kColon, colon)) cell.Truncate(colon);
    return cell;
}

CStringW TotalsCalculator::TotalsIntoCodeOf(const RowRecord& row, bool& subtract) const {
    CStringW code;
    row.GetCellText(totalsIntoColumn, code);
    subtract = signPrefix && TakeSignPrefix(code, 0);
    return code;
}

bool TotalsCalculator::GroupCodeView(const RowRecord& row, std::u16string_view& code) const {
    if (!row.GetCellView(groupColumn, code)) return false;
    code = code.substr(0, code.find(kColon));
    return true;
}

bool TotalsCalculator::HasGroupCode(const RowRecord& row) const {
    std::u16string_view code;
    return GroupCodeView(row, code) ? !code.empty() : GroupCodeOf(row).HasText();
}

void TotalsCalculator::BuildGroupIndex(const RigaList& rows, RowKeyIndex& index) const {
    index.Clear();
    index.Reserve(rows.GetCount());
    for (int i = 0; i < rows.GetCount(); ++i) {
        const RowRecord& row = *rows.RowAt(i);
        std::u16string_view code;
        if (GroupCodeView(row, code)) {
            if (!code.empty()) index.AddIfAbsent(code, i);
        } else if (const CStringW copy = GroupCodeOf(row); copy.HasText()) {
            index.AddIfAbsent(copy, i);
        }
    }
}

void TotalsCalculator::ClearGroupRowAmounts(RigaList* rows) const {
    if (!rows) return;
    for (int i = 0; i < rows->GetCount(); ++i) {
        RowRecord& row = *rows->RowAt(i);
        if (!HasGroupCode(row)) continue;
        for (int slot = 0; slot < kAmountSlots; ++slot)
            if (amountColumns[slot] > 0) row.RemoveColumn(amountColumns[slot]);
    }
}

void TotalsCalculator::AddRowAmounts(const RowRecord& row, RowRecord& groupRow, bool subtract) const {
    CStringW text;
    AmountDecimal value, total;
    for (int slot = 0; slot < kAmountSlots; ++slot) {
        const int column = amountColumns[slot];
        if (column <= 0) continue;
        row.GetCellText(column, text);
        if (!text.HasText()) continue;
        // A cell that is not a number adds nothing rather than wiping the total.
        if (text.ToDecimal(value).IsSpecial()) continue;
        groupRow.Values().GetAmount(total, column);
        if (subtract)
            total -= value;
        else
            total += value;
        if (total.IsZero()) {
            groupRow.RemoveColumn(column);
            continue;
        }
        RoundDecimalToText(total, text, amountFormats[slot], false);
        groupRow.SetCellText(column, text);
    }
}

int TotalsCalculator::LevelFontStyle(int level, int levelCount) {
    if (levelCount <= 1) return MakeFontStyle(100, false, false);
    switch (level) {
    case 0:
        return MakeFontStyle(100, false, false);
    case 1:
        return MakeFontStyle(100, true, false);
    case 2:
        return MakeFontStyle(100, true, true);
    case 3:
        return MakeFontStyle(120, true, false);
    case 4:
        return MakeFontStyle(120, true, true);
    case 5:
        return MakeFontStyle(140, true, false);
    default:
        return level < 0 ? MakeFontStyle(100, false, false) : MakeFontStyle(140, true, true);
    }
}

bool TotalsCalculator::ClearAndIndexGroups(RigaList& rows, RowKeyIndex& groups) const {
    bool workingColumns = false;
    groups.Clear();
    for (int i = 0; i < rows.GetCount(); ++i) {
        RowRecord& row = *rows.RowAt(i);
        workingColumns = workingColumns || row.HasAnyColumn(kLevelColumn, kSortKeyColumn, kLevelColumn);
        std::u16string_view code;
        CStringW copy;
        if (!GroupCodeView(row, code)) {
            copy = GroupCodeOf(row);
            code = copy.Characters();
        }
        if (code.empty()) continue;
        // Indexed before the amounts go: the view is into the row.
        groups.AddIfAbsent(code, i);
        for (int slot = 0; slot < kAmountSlots; ++slot)
            if (amountColumns[slot] > 0) row.RemoveColumn(amountColumns[slot]);
    }
    return workingColumns;
}

TotalsCalculator::Links TotalsCalculator::BuildLinks(const RigaList& rows, const RowKeyIndex& groups) const {
    Links links;
    const size_t count = size_t(rows.GetCount());
    links.target.assign(count, -1);
    links.subtract.assign(count, false);
    links.code.resize(count);
    // Rows in a run mostly name the group of the row before: that code and
    // its target are shared rather than copied and looked up again.
    std::u16string_view previousCell;
    size_t previous = count;
    for (size_t i = 0; i < count; ++i) {
        const RowRecord& row = *rows.RowAt(int(i));
        std::u16string_view cell;
        const bool inPlace = row.GetCellView(totalsIntoColumn, cell);
        if (inPlace && cell.empty()) continue;
        if (inPlace && previous < count && cell == previousCell) {
            links.code[i] = links.code[previous];
            links.subtract[i] = links.subtract[previous];
            links.target[i] = links.target[previous];
            continue;
        }
        bool subtract = false;
        links.code[i] = TotalsIntoCodeOf(row, subtract);
        links.subtract[i] = subtract;
        if (links.code[i].HasText()) links.target[i] = groups.Find(links.code[i]);
        previous = inPlace ? i : count;
        previousCell = cell;
    }
    return links;
}

int TotalsCalculator::ComputeLevels(RigaList& rows, const Links& links, ODTabDati* unit,
                                    std::vector<int>& levels) const {
    const int count = rows.GetCount();
    levels.assign(size_t(count), 0);
    MsgMgr* messages = unit ? GetMsgMgr() : nullptr;
    CStringW lastCode;
    for (int pass = 1;; ++pass) {
        if (pass >= kMaxPasses) {
            // Only a cycle of totals-into codes (or an absurdly deep tree) gets here.
            if (messages) messages->ReportValueInUnit(unit->GetUnitRef(), lastCode, kInfiniteLoopText);
            if (unit) unit->GetViews().RemoveColumnFromAll(kLevelColumn);
            rows.RemoveColumnFromAll(kLevelColumn);
            return 0;
        }
        BeginPass(pass, count);
        bool changed = false;
        for (int i = 0; i < count; ++i) {
            StepProgress();
            if (levels[size_t(i)] != pass - 1) continue;
            const CStringW& code = links.code[size_t(i)];
            if (!code.HasText()) continue;
            lastCode = code;
            const int target = links.target[size_t(i)];
            if (target >= 0) {
                levels[size_t(target)] = pass;
                changed = true;
            } else if (pass == 1 && messages && reportMissingGroups) {
                // Every row is seen in the first pass; a row whose level rises is
                // seen again and must not repeat its message.
                messages->ReportValueAt(unit->GetUnitRef(), code, kGroupNotFoundText, i, 0);
            }
        }
        if (!changed) return pass;
    }
}

void TotalsCalculator::SumByLevel(RigaList& rows, const Links& links, const std::vector<int>& levels,
                                  int levelCount) const {
    const int count = rows.GetCount();
    ResetProgressPosition();
    for (int pass = 1;; ++pass) {
        BeginPass(pass, count);
        bool anyRow = false;
        for (int i = 0; i < count; ++i) {
            StepProgress();
            const int level = levels[size_t(i)];
            if (level != pass - 1) continue;
            anyRow = true;
            RowRecord& row = *rows.RowAt(i);
            if (styleByLevel) {
                const bool isGroup = level == 0 && HasGroupCode(row);
                row.SetStyle(LevelFontStyle(isGroup ? 1 : level, levelCount));
            }
            const int target = links.target[size_t(i)];
            if (target < 0) continue;
            RowRecord& groupRow = *rows.RowAt(target);
            AddRowAmounts(row, groupRow, links.subtract[size_t(i)]);
            if (markColumn != 0) groupRow.SetCellText(markColumn, CStringW(u"1"));
        }
        if (!anyRow) return;
    }
}

bool TotalsCalculator::RecalculateGroupTotals(RigaList* rows, ODTabDati* unitForMessages) {
    if (!rows) return false;
    RowKeyIndex groups;
    bool workingColumns = IsWorkingColumn(markColumn);
    bool amountInGroupColumn = false;
    for (int column : amountColumns) {
        workingColumns = workingColumns || (column > 0 && IsWorkingColumn(column));
        amountInGroupColumn = amountInGroupColumn || (column > 0 && column == groupColumn);
    }
    if (amountInGroupColumn) {
        // Clearing the amounts clears the group codes too: the index comes after.
        for (int i = 0; i < rows->GetCount(); ++i)
            workingColumns =
                workingColumns || rows->RowAt(i)->HasAnyColumn(kLevelColumn, kSortKeyColumn, kLevelColumn);
        ClearGroupRowAmounts(rows);
        BuildGroupIndex(*rows, groups);
    } else {
        workingColumns = ClearAndIndexGroups(*rows, groups) || workingColumns;
    }
    const Links links = BuildLinks(*rows, groups);
    ProgressScope progress(rows->GetCount(), kProgressText);
    std::vector<int> levels;
    const int levelCount = ComputeLevels(*rows, links, unitForMessages, levels);
    if (levelCount == 0) return false;
    SumByLevel(*rows, links, levels, levelCount);
    if (sortAsTree) {
        SortRowsByGroupTree(rows);
        // The table's key index points at the old row positions.
        if (unitForMessages && &unitForMessages->GetRows() == rows) unitForMessages->MarkKeyIndexDirty();
    }
    // Only this run writes the working columns (the tree sort removes its
    // own): rows that came without them need no walk.
    if (workingColumns) {
        rows->RemoveColumnFromAll(kLevelColumn);
        rows->RemoveColumnFromAll(kSortKeyColumn);
    }
    return true;
}

TotalsCalculator::PathMemo::PathMemo(const TotalsCalculator& calculator, const RigaList& rowsIn)
    : rows(rowsIn) {
    const size_t count = size_t(rows.GetCount());
    calculator.BuildGroupIndex(rows, groups);
    sequences.resize(count);
    paths.resize(count);
    done.assign(count, false);
    for (size_t i = 0; i < count; ++i) {
        rows.GetCellText(int(i), kSequenceColumn, sequences[i]);
        if (!sequences[i].HasText()) sequences[i].SetInt(int(i), true);
    }
}

CStringW TotalsCalculator::PathOf(PathMemo& memo, const CStringW& groupCode) const {
    // The chain of rows from the named one upwards, stopping at a row whose
    // path is known already.
    std::vector<int> chain;
    bool brokenAbove = false;
    CStringW code = groupCode;
    while (code.HasText() && int(chain.size()) < kMaxPasses) {
        const int index = memo.groups.Find(code);
        if (index < 0) {
            brokenAbove = !chain.empty();
            break;
        }
        chain.push_back(index);
        if (memo.done[size_t(index)]) break;
        bool subtract = false;
        code = TotalsIntoCodeOf(*memo.rows.RowAt(index), subtract);
    }
    if (chain.empty()) return CStringW();
    // Back down: a row's path is the path of its own group, ".", its sequence;
    // a group code that names no row has the empty path.
    size_t start = chain.size();
    CStringW above;
    if (memo.done[size_t(chain.back())]) {
        above = memo.paths[size_t(chain.back())];
        --start;
    }
    for (size_t k = start; k-- > 0;) {
        const size_t index = size_t(chain[k]);
        const bool hasGroupAbove = above.HasText() || (brokenAbove && k + 1 == chain.size());
        above = hasGroupAbove ? above + CStringW(u".") + memo.sequences[index] : memo.sequences[index];
        memo.paths[index] = above;
        memo.done[index] = true;
    }
    return memo.paths[size_t(chain.front())];
}

CStringW TotalsCalculator::BuildGroupPath(const RigaList& rows, const CStringW& groupCode) const {
    PathMemo memo(*this, rows);
    return PathOf(memo, groupCode);
}

void TotalsCalculator::SortRowsByGroupTree(RigaList* rows) const {
    if (!rows) return;
    const int count = rows->GetCount();
    ProgressScope progress(count, kProgressText);
    PathMemo memo(*this, *rows);
    for (int i = 0; i < count; ++i) {
        RowRecord& row = *rows->RowAt(i);
        bool subtract = false;
        const CStringW into = TotalsIntoCodeOf(row, subtract);
        const CStringW& sequence = memo.sequences[size_t(i)];
        CStringW key;
        if (into.HasText())
            key = PathOf(memo, into) + CStringW(u".") + sequence + CStringW(kSortKeyEnd);
        else if (GroupCodeOf(row).HasText())
            key = sequence + CStringW(kSortKeyEnd);
        row.SetCellText(kSortKeyColumn, key);
        StepProgress();
    }
    StruCampiChiaviSort byKey;
    byKey.key[0] = kSortKeyColumn;
    rows->Sort(byKey);
    rows->RemoveColumnFromAll(kSortKeyColumn);
}
