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

#include <algorithm>
#include <deque>
#include <string_view>

namespace {

constexpr char16_t kColon = u':';
const char16_t kSortKeyEnd[] = u".ZZZZ";

// One pass over the rows: the phase's total grows by a row count per pass.
void BeginPass(int pass, int rowCount) {
    if (ProgressIndicator* indicator = GetProgressIndicator()) indicator->SetTotal(rowCount * pass);
}

bool IsWorkingColumn(int column) {
    return column == TotalsCalculator::kLevelColumn || column == TotalsCalculator::kSortKeyColumn;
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

void TotalsCalculator::BuildGroupIndex(const RigaList& rows, RowKeyIndex& index) const {
    index.Clear();
    index.Reserve(rows.GetCount());
    for (int i = 0; i < rows.GetCount(); ++i) {
        const CStringW code = GroupCodeOf(*rows.RowAt(i));
        if (code.HasText()) index.AddIfAbsent(code, i);
    }
}

void TotalsCalculator::ClearGroupRowAmounts(RigaList* rows) const {
    if (!rows) return;
    for (int i = 0; i < rows->GetCount(); ++i) {
        RowRecord& row = *rows->RowAt(i);
        if (!GroupCodeOf(row).HasText()) continue;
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

TotalsCalculator::Links TotalsCalculator::PrepareRows(RigaList& rows, bool& workingColumnsFound) const {
    // One pass over the rows does what three did (clear the group rows'
    // amounts, index the group codes, read the totals-into codes): in a large
    // table each visit of a row costs more than the work done on it. Each row
    // sees the steps in the order the separate passes gave them.
    bool groupColumnCleared = false;
    for (int slot = 0; slot < kAmountSlots; ++slot)
        groupColumnCleared =
            groupColumnCleared || (amountColumns[slot] > 0 && amountColumns[slot] == groupColumn);
    // Sized by the group rows as they come: in a table of accounts they are few.
    RowKeyIndex groups;
    Links links;
    const size_t count = size_t(rows.GetCount());
    links.target.assign(count, -1);
    links.subtract.assign(count, false);
    links.hasCode.assign(count, false);
    // The totals-into codes, looked up once every group is indexed: views of
    // the cells (a row changes only while it is prepared, before its code is
    // read), or of a cleaned copy kept here.
    std::vector<std::u16string_view> codes(count);
    std::deque<CStringW> cleaned;
    // A member's amounts are read here, while its row is at hand: the sums
    // then never go back to the rows that are not groups.
    const bool readAmounts = SumsOnDecimals();
    if (readAmounts) links.amountStart.assign(count + 1, 0);
    CStringW text;
    AmountDecimal value;
    workingColumnsFound = false;
    for (size_t i = 0; i < count; ++i) {
        RowRecord& row = *rows.RowAt(int(i));
        const CStringW group = GroupCodeOf(row);
        if (group.HasText()) {
            for (int slot = 0; slot < kAmountSlots; ++slot)
                if (amountColumns[slot] > 0) row.RemoveColumn(amountColumns[slot]);
            // A group column among the amounts is gone now and indexes nothing.
            if (!groupColumnCleared) groups.AddIfAbsent(group, int(i));
        }
        if (signPrefix || !row.GetCellView(totalsIntoColumn, codes[i])) {
            bool subtract = false;
            const CStringW code = TotalsIntoCodeOf(row, subtract);
            links.subtract[i] = subtract;
            codes[i] = code.HasText() ? cleaned.emplace_back(code).Characters() : std::u16string_view();
        }
        links.hasCode[i] = !codes[i].empty();
        if (!workingColumnsFound && row.HasAnyColumn(kLevelColumn, kSortKeyColumn, 0))
            workingColumnsFound = true;
        if (!readAmounts) continue;
        links.amountStart[i] = int(links.amounts.size());
        if (!links.hasCode[i]) continue;
        for (int slot = 0; slot < kAmountSlots; ++slot) {
            if (amountColumns[slot] <= 0) continue;
            row.GetCellText(amountColumns[slot], text);
            // A cell that is not a number adds nothing rather than wiping the total.
            if (text.HasText() && !text.ToDecimal(value).IsSpecial()) links.amounts.push_back({slot, value});
        }
    }
    if (readAmounts) links.amountStart[count] = int(links.amounts.size());
    for (size_t i = 0; i < count; ++i)
        if (links.hasCode[i]) links.target[i] = groups.Find(codes[i]);
    return links;
}

int TotalsCalculator::ComputeLevels(RigaList& rows, const Links& links, ODTabDati* unit,
                                    std::vector<int>& levels) const {
    const int count = rows.GetCount();
    levels.assign(size_t(count), 0);
    MsgMgr* messages = unit ? GetMsgMgr() : nullptr;
    // The rows are as PrepareRows left them, so a code is read again from its row.
    const auto codeOf = [&](int i) {
        bool subtract = false;
        return i < 0 ? CStringW() : TotalsIntoCodeOf(*rows.RowAt(i), subtract);
    };
    int lastCodeRow = -1;
    for (int pass = 1;; ++pass) {
        if (pass >= kMaxPasses) {
            // Only a cycle of totals-into codes (or an absurdly deep tree) gets here.
            if (messages)
                messages->ReportValueInUnit(unit->GetUnitRef(), codeOf(lastCodeRow), kInfiniteLoopText);
            if (unit) unit->GetViews().RemoveColumnFromAll(kLevelColumn);
            rows.RemoveColumnFromAll(kLevelColumn);
            return 0;
        }
        BeginPass(pass, count);
        bool changed = false;
        for (int i = 0; i < count; ++i) {
            StepProgress();
            if (levels[size_t(i)] != pass - 1) continue;
            if (!links.hasCode[size_t(i)]) continue;
            lastCodeRow = i;
            const int target = links.target[size_t(i)];
            if (target >= 0) {
                levels[size_t(target)] = pass;
                changed = true;
            } else if (pass == 1 && messages && reportMissingGroups) {
                // Every row is seen in the first pass; a row whose level rises is
                // seen again and must not repeat its message.
                messages->ReportValueAt(unit->GetUnitRef(), codeOf(i), kGroupNotFoundText, i, 0);
            }
        }
        if (!changed) return pass;
    }
}

template <class AddMember>
void TotalsCalculator::WalkByLevel(RigaList& rows, const Links& links, const std::vector<int>& levels,
                                   int levelCount, AddMember&& addMember) const {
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
            if (styleByLevel) {
                RowRecord& row = *rows.RowAt(i);
                const bool isGroup = level == 0 && GroupCodeOf(row).HasText();
                row.SetStyle(LevelFontStyle(isGroup ? 1 : level, levelCount));
            }
            const int target = links.target[size_t(i)];
            if (target >= 0) addMember(i, target);
        }
        if (!anyRow) return;
    }
}

bool TotalsCalculator::SumsOnDecimals() const {
    for (int slot = 0; slot < kAmountSlots; ++slot) {
        const int column = amountColumns[slot];
        if (column > 0 && (column == markColumn || column == groupColumn || column == totalsIntoColumn))
            return false;
    }
    return true;
}

void TotalsCalculator::SumByLevel(RigaList& rows, const Links& links, const std::vector<int>& levels,
                                  int levelCount) const {
    if (!SumsOnDecimals()) {
        SumCellByCell(rows, links, levels, levelCount);
        return;
    }
    // A group's running total of one slot, as its cell would hold it after
    // each member: rounded text and the value read back from it, or absent.
    struct Sum {
        AmountDecimal value;
        CStringW text;
        bool present = false;
        // When the cell was last written (or removed): the cells are written
        // at the end in that order, as writing a cell puts it last in its row.
        int touched = 0;
    };
    const int count = rows.GetCount();
    std::vector<int> used;
    int ordinal[kAmountSlots];
    for (int slot = 0; slot < kAmountSlots; ++slot) {
        ordinal[slot] = int(used.size());
        if (amountColumns[slot] > 0) used.push_back(slot);
    }
    const size_t width = used.size();
    // The rows that receive members, numbered in row order.
    std::vector<int> groupOf(size_t(count), -1);
    std::vector<int> groupRows;
    for (int i = 0; i < count; ++i) {
        const int target = links.target[size_t(i)];
        if (target >= 0 && groupOf[size_t(target)] < 0) groupOf[size_t(target)] = -2;
    }
    for (int i = 0; i < count; ++i)
        if (groupOf[size_t(i)] == -2) {
            groupOf[size_t(i)] = int(groupRows.size());
            groupRows.push_back(i);
        }
    std::vector<Sum> sums(groupRows.size() * width);
    std::vector<int> marked(groupRows.size(), 0);
    int touch = 0;
    auto add = [&](Sum& sum, int slot, const AmountDecimal& amount, bool subtract) {
        AmountDecimal total = sum.present ? sum.value : AmountDecimal();
        if (subtract)
            total -= amount;
        else
            total += amount;
        sum.touched = ++touch;
        sum.present = false;
        if (total.IsZero()) return;
        RoundDecimalToText(total, sum.text, amountFormats[slot], false);
        sum.present = sum.text.HasText();
        if (sum.present) sum.text.ToDecimal(sum.value);
    };

    WalkByLevel(rows, links, levels, levelCount, [&](int i, int target) {
        const int group = groupOf[size_t(target)];
        Sum* into = &sums[size_t(group) * width];
        const bool subtract = links.subtract[size_t(i)];
        if (const int own = groupOf[size_t(i)]; own >= 0) {
            // A group adds what its members gave it.
            const Sum* mine = &sums[size_t(own) * width];
            for (size_t k = 0; k < width; ++k)
                if (mine[k].present) add(into[k], used[k], mine[k].value, subtract);
        } else {
            for (int a = links.amountStart[size_t(i)]; a < links.amountStart[size_t(i) + 1]; ++a) {
                const MemberAmount& amount = links.amounts[size_t(a)];
                add(into[ordinal[amount.slot]], amount.slot, amount.value, subtract);
            }
        }
        if (markColumn != 0) marked[size_t(group)] = ++touch;
    });

    // Each group row's cells, in the order of their last change; a total
    // that came to nothing stays absent, as the group rows start cleared.
    const CStringW mark(u"1");
    std::vector<std::pair<int, int>> writes;
    for (size_t group = 0; group < groupRows.size(); ++group) {
        writes.clear();
        const Sum* mine = &sums[group * width];
        for (size_t k = 0; k < width; ++k)
            if (mine[k].present) writes.emplace_back(mine[k].touched, int(k));
        if (marked[group] != 0) writes.emplace_back(marked[group], -1);
        std::sort(writes.begin(), writes.end());
        RowRecord& groupRow = *rows.RowAt(groupRows[group]);
        for (const auto& [when, k] : writes) {
            if (k < 0)
                groupRow.SetCellText(markColumn, mark);
            else
                groupRow.SetCellText(amountColumns[used[size_t(k)]], mine[k].text);
        }
    }
}

void TotalsCalculator::SumCellByCell(RigaList& rows, const Links& links, const std::vector<int>& levels,
                                     int levelCount) const {
    WalkByLevel(rows, links, levels, levelCount, [&](int i, int target) {
        RowRecord& groupRow = *rows.RowAt(target);
        AddRowAmounts(*rows.RowAt(i), groupRow, links.subtract[size_t(i)]);
        if (markColumn != 0) groupRow.SetCellText(markColumn, CStringW(u"1"));
    });
}

bool TotalsCalculator::RecalculateGroupTotals(RigaList* rows, ODTabDati* unitForMessages) {
    if (!rows) return false;
    bool workingColumnsFound = false;
    const Links links = PrepareRows(*rows, workingColumnsFound);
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
    // The working columns are kept in memory now; a row holds them only when
    // it came with them, or when an amount or mark column is one of them.
    for (int slot = 0; slot < kAmountSlots; ++slot)
        workingColumnsFound = workingColumnsFound || IsWorkingColumn(amountColumns[slot]);
    if (workingColumnsFound || IsWorkingColumn(markColumn)) {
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
