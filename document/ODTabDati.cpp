/*
 * A data table unit. It holds a main row list and a second row list, views whose base column list
 * gives each column its type, and an optional key index on one column. SetCellText opens a
 * CellChange scope on the table so the logic sees a row's edits together. EnterChangeRow snapshots
 * the row, StoreWithHooks wraps each store in CellChanging and CellChanged, and FinishChangeRow
 * lets the logic rewrite the whole row when the scope ends or moves on. Row changes mark the key
 * index dirty, and FindRowByKey rebuilds it lazily. Merging renumbers a copy's columns, then
 * appends its rows.
 */
#include "document/ODTabDati.h"

#include "core/StruCampiChiaviSort.h"
#include "document/ColonnaList.h"
#include "document/FieldTypeInfo.h"
#include "document/OrvAction.h"
#include "document/RowChange.h"
#include "document/RowKeyIndex.h"
#include "document/RowRecord.h"
#include "document/ViewList.h"
#include "document/ViewNotification.h"
#include "services/MsgMgr.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

#include <algorithm>
#include <vector>

namespace {

// Decimal text of an int, used for column numbers in messages and for identifier suffixes.
CStringW NumberText(int value) {
    CStringW out;
    out.SetInt(value, true);
    return out;
}

} // namespace

// A new table starts with both row lists empty and tagged by kind, and the base view as its only
// and current view.
ODTabDati::ODTabDati(OrvCartella* document, int unitId)
    : OrvDataUnit(document, unitId), rows_(std::make_unique<RigaList>()),
      secondRows_(std::make_unique<RigaList>()) {
    rows_->SetKind(RigaList::kKindRows);
    secondRows_->SetKind(RigaList::kKindSecondRows);
    ColonnaList view;
    view.SetViewNumber(TipoVisteList::kBaseView);
    views_.SetView(view);
    views_.SetCurrentView(TipoVisteList::kBaseView);
}

// Both row lists are copied into new lists. The key index is not copied, so the copy keeps a null
// index until RebuildKeyIndex makes one.
ODTabDati::ODTabDati(const ODTabDati& other)
    : OrvDataUnit(other), views_(other.views_), rows_(std::make_unique<RigaList>(*other.rows_)),
      secondRows_(std::make_unique<RigaList>(*other.secondRows_)), keyColumn_(other.keyColumn_),
      keyIndexDirty_(other.keyIndexDirty_) {
    SetProtectedTable(other.IsProtectedTable());
}

// The copy constructor keeps the source's owner; SetOwner then moves the copy to document under
// unitId.
std::unique_ptr<ODTabDati> ODTabDati::CopyAs(OrvCartella* document, int unitId) const {
    auto copy = std::make_unique<ODTabDati>(*this);
    copy->SetOwner(document, unitId);
    return copy;
}

ODTabDati::~ODTabDati() {
    // The views go while the table is still whole: closing a view may read its table.
    if (ViewList* views = GetViewList()) views->DeleteViewsOfUnit(this);
}

bool ODTabDati::CopyFrom(const OrvDataUnit& other) {
    // The base data is copied first; a unit that is not a table, or the table itself, copies
    // nothing more and still gives true.
    OrvDataUnit::CopyFrom(other);
    const ODTabDati* table = dynamic_cast<const ODTabDati*>(&other);
    if (!table || table == this) return true;
    views_.Assign(table->views_);
    rows_->Assign(*table->rows_);
    secondRows_->Assign(*table->secondRows_);
    keyColumn_ = table->keyColumn_;
    keyIndexDirty_ = table->keyIndexDirty_;
    SetProtectedTable(table->IsProtectedTable());
    // The index was built on the old rows, so it is dropped rather than shared.
    keyIndex_.reset();
    return true;
}

void ODTabDati::OnBroadcast(int, int, int) {}

void ODTabDati::SetModified(bool modified) {
    SetModifiedBase(modified);
    // SetModified(false) leaves the dirty flag as it is.
    if (modified) keyIndexDirty_ = true;
}

void ODTabDati::SetViews(const TipoVisteList& views) {
    views_.Assign(views);
}

void ODTabDati::NotifyViews(int kind, int a, int b) {
    if (!IsNotifyViews()) return;
    if (ViewList* views = GetViewList()) views->NotifyUnitViews(this, kind, a, b);
}

// Cells

bool ODTabDati::GetCellText(int row, int column, CStringW& out) const {
    return rows_->GetCellText(row, column, out);
}

bool ODTabDati::GetColumnType(int column, FieldTypeInfo& out) const {
    return views_.GetBaseColumns().GetColumnType(column, out);
}

// Order of checks. A column without a type is reported with its number. The logic then normalizes
// text in place, so the type check sees the normalized form. A type error is reported with subject
// when given, else the text. The logic's own check decides last.
bool ODTabDati::ValidateCellText(int row, int column, CStringW& text, const CStringW* subject) {
    MsgMgr* messages = GetMsgMgr();
    FieldTypeInfo type;
    if (!GetColumnType(column, type)) {
        if (messages)
            messages->ReportValueAt(GetUnitRef(), NumberText(column), kNoSuchColumnMessage, row, column);
        return false;
    }
    OrvAction* logic = GetAction();
    if (logic) logic->NormalizeCellText(GetUnitId(), column, text);
    if (const int code = type.Validate(text)) {
        if (messages)
            messages->ReportValueAt(GetUnitRef(), subject ? *subject : text, ValidationMessageId(code), row,
                                    column);
        return false;
    }
    return logic ? logic->ValidateCellText(GetUnitId(), column, text) : true;
}

template <class Store>
ODTabDati::StoreResult ODTabDati::StoreWithHooks(int row, int column, bool withHooks, Store store) {
    // stored means the row list changed; ok also needs CellChanged to accept. withHooks false
    // skips both hooks. store returns 0 or a RigaList error code.
    StoreResult result;
    // A missing row is refused before the logic hears of it.
    if (!rows_->RowAt(row)) return result;
    OrvAction* logic = withHooks ? GetAction() : nullptr;
    if (logic && !logic->CellChanging(GetUnitId(), row, column)) return result;
    const int code = store();
    // The logic took the row's effects out in CellChanging; it must put them
    // back whether or not the store succeeded.
    const bool changedOk = logic ? logic->CellChanged(GetUnitId(), row, column) : true;
    if (code != 0) {
        // A row the hooks removed meanwhile is no row to report on.
        MsgMgr* messages = GetMsgMgr();
        if (messages && code != RigaList::kMissingRow)
            messages->ReportAt(GetUnitRef(), kRowTooLongMessage, row, column);
        return result;
    }
    result.stored = true;
    rows_->SetInputText(row, column, CStringW());
    MarkModifiedAfterStore(column);
    NotifyViews(kNotifyCell, row, column);
    result.ok = changedOk;
    return result;
}

void ODTabDati::MarkModifiedAfterStore(int column) {
    // Only a change of the key column can make the key index stale.
    if (column == keyColumn_ && keyColumn_ > 0)
        SetModified(true);
    else
        SetModifiedBase(true);
}

bool ODTabDati::SetCellText(int row, int column, CStringW& text, bool* stored) {
    if (stored) *stored = false;
    // Without an open change, the call opens a CellChange and runs once more inside it. Finish
    // then closes the row, and the result needs both the cell and the row's finish to succeed.
    // stored is also set when the row rewrite stored a held cell.
    if (!openChange_) {
        CellChange change(*this);
        bool ok = SetCellText(row, column, text, stored);
        const bool taken = change.Finish();
        if (stored && change.heldStored_) *stored = true;
        return ok && taken;
    }
    // Null for a missing row: no row change opens, and StoreWithHooks then refuses the store.
    const RowRecord* current = rows_->RowAt(row);
    OrvAction* logic = GetAction();
    // The rest of the row may decide about the text: the logic then holds it
    // back until the change has written the row's other cells.
    const CStringW written = text;
    using CellInRow = OrvAction::CellInRow;
    CellInRow inRow = CellInRow::kAlone;
    if (current) {
        EnterChangeRow(row, *current);
        if (logic) inRow = logic->PrepareCellTextInRow(GetUnitId(), *openChange_->open_, column, text);
    }
    if (inRow == CellInRow::kRefused) return false;
    // A held text is checked as the logic left it (an amount without its
    // sign) but refused in the words it was written in.
    if (!ValidateCellText(row, column, text, inRow == CellInRow::kHeld ? &written : nullptr)) return false;
    if (inRow == CellInRow::kHeld) {
        // A held cell is not stored here; it reaches the row only through the logic's rewrite in
        // FinishChangeRow.
        openChange_->open_->cells.push_back({column, written, true, text});
        return true;
    }
    const StoreResult result =
        StoreWithHooks(row, column, true, [&] { return rows_->SetCellText(row, column, text); });
    // Only cells that were stored are recorded, with the text as written.
    if (result.stored) openChange_->open_->cells.push_back({column, written, false, CStringW()});
    if (stored) *stored = result.stored;
    return result.ok;
}

ODTabDati::CellChange::CellChange(ODTabDati& table, const TypedRow* typed)
    : table_(table), owner_(table.openChange_ == nullptr), typed_(typed) {
    if (owner_) table_.openChange_ = this;
}

ODTabDati::CellChange::~CellChange() {
    Finish();
}

const TurnMarks* ODTabDati::CellChange::TurnOf(int row) const {
    // A linear search; the first turn recorded for the row, or null when there is none.
    for (const auto& [turned, marks] : turns_)
        if (turned == row) return &marks;
    return nullptr;
}

bool ODTabDati::CellChange::Finish() {
    // Runs once: owner_ is false afterwards, so the destructor's call does nothing.
    // FinishChangeRow runs before openChange_ is cleared because it reads it.
    if (!owner_) return true;
    const bool taken = table_.FinishChangeRow();
    table_.openChange_ = nullptr;
    owner_ = false;
    return taken;
}

void ODTabDati::EnterChangeRow(int row, const RowRecord& current) {
    std::unique_ptr<RowChange>& open = openChange_->open_;
    // At most one row change is open. Moving to another row finishes the previous one first, and
    // that finish's result is not used here.
    if (open && open->row == row) return;
    if (open) FinishChangeRow();
    open = std::make_unique<RowChange>();
    open->row = row;
    // Values of its own: shared with the row's, they would make the row's
    // next store move its values to a new buffer.
    open->before = current.Values();
    if (open->before.GetCapacity() > 0) open->before.Reserve(open->before.GetCapacity() + 1);
    // The typed row is taken only when it is the row being entered.
    if (const TypedRow* typed = openChange_->typed_; typed && typed->row == row)
        open->TakeTyped(*typed, current);
}

bool ODTabDati::FinishChangeRow() {
    CellChange& change = *openChange_;
    // Moved out, so open_ is null afterwards even on the early return.
    const std::unique_ptr<RowChange> done = std::move(change.open_);
    OrvAction* logic = GetAction();
    const RowRecord* current = done ? rows_->RowAt(done->row) : nullptr;
    // No logic, a vanished row or no recorded cell ends the row with true, without asking the
    // logic.
    if (!logic || !current || done->cells.empty()) return true;
    // The change itself may have replaced what the typed turn wrote.
    if (done->continuesTurn && !change.typed_->TurnStands(*current)) done->continuesTurn = false;
    // The logic edits a copy. The row is replaced only when the decision asks for it and the
    // values differ, and then through StoreWithHooks, so the hooks run for decision.column.
    RowRecord withRow = *current;
    const OrvAction::RowDecision decision = logic->FinishRowChange(GetUnitId(), *done, withRow);
    if (decision.store && !withRow.Values().Equals(current->Values())) {
        const StoreResult result = StoreWithHooks(done->row, decision.column, true, [&] {
            return ReplaceRowAt(done->row, withRow) ? 0 : int(RigaList::kMissingRow);
        });
        const bool held = std::any_of(done->cells.begin(), done->cells.end(),
                                      [](const RowChange::Cell& cell) { return cell.held; });
        if (result.stored) NotifyViews(kNotifyRowState, done->row, 0);
        // Tells the outer SetCellText that a held cell reached the row.
        if (result.stored && held && !decision.refused) change.heldStored_ = true;
    }
    if (decision.turned) change.turns_.emplace_back(done->row, decision.turn);
    // The typed row's cells are kept for the caller unless the logic refused the row.
    if (change.typed_ && change.typed_->row == done->row && !decision.refused) change.typedCells_ = done->cells;
    return !decision.refused;
}

// The same hook path as a cell store, but no CellChange is opened, so the logic sees no row
// change.
bool ODTabDati::ApplyCellAmount(int row, int column, const CStringW& amount, int decimals, int roundingType,
                                int op, bool* stored) {
    const StoreResult result = StoreWithHooks(row, column, true, [&] {
        return rows_->ApplyAmount(row, column, amount, decimals, roundingType, op);
    });
    if (stored) *stored = result.stored;
    return result.ok;
}

bool ODTabDati::ApplyCellAmountNoHooks(int row, int column, const CStringW& amount, int decimals,
                                       int roundingType, int op) {
    return StoreWithHooks(row, column, false,
                          [&] { return rows_->ApplyAmount(row, column, amount, decimals, roundingType, op); })
        .ok;
}

// Works on a detached record: the logic's check, then the type check, then the store into row. It
// calls no hooks and notifies no views, and reports with row -1.
bool ODTabDati::CheckAndSetRowCell(RowRecord& row, int column, CStringW& text) {
    if (OrvAction* logic = GetAction()) {
        logic->NormalizeCellText(GetUnitId(), column, text);
        if (!logic->ValidateCellText(GetUnitId(), column, text)) return false;
    }
    FieldTypeInfo type;
    int code = kValidNoSuchColumn;
    if (GetColumnType(column, type)) {
        code = type.Validate(text);
        if (code == kValidOk) code = row.SetCellText(column, text);
    }
    if (code == kValidOk) return true;
    if (MsgMgr* messages = GetMsgMgr())
        messages->ReportValueAt(GetUnitRef(), text, ValidationMessageId(code), -1, column);
    return false;
}

// Key column

void ODTabDati::SetKeyColumn(int column) {
    keyColumn_ = column;
    // The index is rebuilt at the next lookup; column 0 turns indexed lookups off.
    keyIndexDirty_ = true;
}

bool ODTabDati::FindRowByKey(int column, const CStringW& text, int& out) {
    out = -1;
    // Empty text finds nothing and leaves out at -1.
    if (!text.HasText()) return false;
    // The index is used only for the key column and only once RebuildKeyIndex has made it;
    // otherwise the rows are searched one by one.
    if (column == keyColumn_ && keyColumn_ > 0 && keyIndex_) {
        if (keyIndexDirty_) RebuildKeyIndex(false);
        out = keyIndex_->Find(text);
        // Rows changed through the bare row list leave the index behind: a
        // hit on a row that no longer holds the key is answered afresh.
        const RowRecord* hit = out >= 0 ? rows_->RowAt(out) : nullptr;
        if (out >= 0 && !(hit && hit->CellEqualsInPassing(column, text))) {
            RebuildKeyIndex(true);
            out = keyIndex_->Find(text);
        }
        return out >= 0;
    }
    return rows_->FindRowByText(column, text, out);
}

bool ODTabDati::RebuildKeyIndex(bool force) {
    // A non-forced call does nothing when the index exists and is clean. With no key column the
    // flag is cleared and any old index left unused.
    if (!force && keyIndex_ && !keyIndexDirty_) return true;
    keyIndexDirty_ = false;
    if (keyColumn_ == 0) return true;
    if (!keyIndex_) keyIndex_ = std::make_unique<RowKeyIndex>();
    return rows_->BuildKeyIndex(keyIndex_.get(), keyColumn_);
}

// Rows

bool ODTabDati::AppendEmptyRow() {
    rows_->Append(RowRecord(), true);
    NotifyViews(kNotifyRowsInserted, rows_->GetCount() - 1, 1);
    SetModified(true);
    return true;
}

// count 0 or less inserts nothing and notifies nothing. at is clamped, so 50 on a 10-row table
// inserts at 10.
bool ODTabDati::InsertEmptyRows(int at, int count) {
    if (count <= 0) return true;
    if (at < 0) at = 0;
    if (at > rows_->GetCount()) at = rows_->GetCount();
    RigaList empty;
    for (int i = 0; i < count; ++i)
        empty.Append(RowRecord(), false);
    rows_->InsertAll(at, empty, true);
    NotifyViews(kNotifyRowsInserted, at, count);
    SetModified(true);
    return true;
}

bool ODTabDati::InsertRow(int at, const RowRecord& row, bool newKey) {
    if (at < 0) at = 0;
    if (at > rows_->GetCount()) at = rows_->GetCount();
    rows_->InsertAt(at, row, newKey);
    NotifyViews(kNotifyRowsInserted, at, 1);
    SetModified(true);
    return true;
}

bool ODTabDati::InsertRows(int at, const RigaList& rows, bool newKeys) {
    if (rows.IsEmpty()) return true;
    at = std::clamp(at, 0, rows_->GetCount());
    rows_->InsertAll(at, rows, newKeys);
    keyIndexDirty_ = true;
    NotifyViews(kNotifyRowsInserted, at, rows.GetCount());
    SetModified(true);
    return true;
}

// Unlike the insert methods, these removals and replacements neither notify views nor call
// SetModified; they only dirty the key index.
bool ODTabDati::RemoveRowAt(int row) {
    if (!rows_->DeleteAt(row)) return false;
    keyIndexDirty_ = true;
    return true;
}

int ODTabDati::RemoveRows(int first, int count) {
    const int removed = rows_->DeleteRange(first, count);
    if (removed > 0) keyIndexDirty_ = true;
    return removed;
}

bool ODTabDati::ReplaceRowAt(int row, const RowRecord& record) {
    if (!rows_->ReplaceAt(row, record)) return false;
    keyIndexDirty_ = true;
    return true;
}

void ODTabDati::ReplaceAllRows(const RigaList& rows) {
    rows_->Assign(rows);
    // Set after Assign, so the list stays tagged as the main rows whatever list it came from.
    rows_->SetKind(RigaList::kKindRows);
    keyIndexDirty_ = true;
}

bool ODTabDati::SetRowState(int row, int state) {
    if (!rows_->SetRowState(row, state)) return false;
    NotifyViews(kNotifyRowState, row, 0);
    return true;
}

bool ODTabDati::HasProtectedRowInRange(int first, int last) const {
    // The range is clamped to the rows: first -3 and last 100 on 10 rows checks rows 0 to 9. last
    // below first gives false.
    if (first < 0) first = 0;
    if (last >= rows_->GetCount()) last = rows_->GetCount() - 1;
    for (int i = first; i <= last; ++i)
        if (rows_->RowAt(i)->GetProtection() != RowRecord::kNotProtected) return true;
    return false;
}

bool ODTabDati::HasErrorRows() const {
    for (int i = 0; i < rows_->GetCount(); ++i)
        if (rows_->RowAt(i)->GetState() == RowRecord::kStateError) return true;
    return false;
}

void ODTabDati::KeepMatchingRows(const ExtractionCondition& condition) {
    rows_->RemoveRowsNotMatching(condition);
    NotifyViews(kNotifyWholeTable, 0, 0);
    SetModified(true);
}

void ODTabDati::Sort(const StruCampiChiaviSort& request) {
    StruCampiChiaviSort keys(request);
    for (int i = 0; i < StruCampiChiaviSort::kKeyCount; ++i) {
        FieldTypeInfo type;
        // The request is copied, so the caller's keys are unchanged. A key of 0, or a column
        // without a type, keeps the decimal slot as requested.
        if (keys.key[i] > 0 && GetColumnType(keys.key[i], type)) keys.decimal[i] = type.Type;
    }
    rows_->Sort(keys);
    NotifyViews(kNotifyWholeTable, 0, 0);
    SetModified(true);
}

bool ODTabDati::ReformatColumn(int column, int decimals, int roundingType, bool keepZero) {
    // Both row lists, so the second rows keep the column's format.
    rows_->ReformatColumn(column, decimals, roundingType, keepZero);
    secondRows_->ReformatColumn(column, decimals, roundingType, keepZero);
    return true;
}

// Row identifiers

bool ODTabDati::ClearRowIdentifiers() {
    rows_->RemoveColumnFromAll(kIdentifierColumn);
    return true;
}

void ODTabDati::FillRowIdentifiers(const CStringW& prefixIn) {
    const CStringW prefix = prefixIn.HasText() ? prefixIn : GetXmlName();
    // With neither a prefix nor an XML name, every row loses its identifier cell.
    if (!prefix.HasText()) {
        ClearRowIdentifiers();
        return;
    }
    // Each row gets its unique identifier, or loses the cell when it has none.
    ForEachRowIdentifier(prefix, [&](int index, const CStringW& identifier) {
        if (identifier.HasText())
            rows_->SetCellText(index, kIdentifierColumn, identifier);
        else
            rows_->RemoveCell(index, kIdentifierColumn);
    });
}

void ODTabDati::ForEachRowIdentifier(const CStringW& prefix,
                                     const std::function<void(int, const CStringW&)>& visit) {
    VisitRowIdentifiers(prefix, [&](int index, const CStringW& identifier) {
        visit(index, identifier);
        return true;
    });
}

CStringW ODTabDati::RowIdentifierBase(const RowRecord& row, const CStringW& prefix, OrvAction* logic) {
    CStringW text;
    // The logic's display text wins. Without it the text is prefix, fill character and key, or
    // stays as the logic left it when there is no key.
    if (!(logic && logic->GetRowDisplayText(this, row, prefix, text))) {
        CStringW key;
        if (keyColumn_ > 0) row.GetCellText(keyColumn_, key);
        if (key.HasText()) {
            text = prefix;
            text += GetIdentifierFillChar();
            text += key;
        }
    }
    CStringW id;
    text.ToIdentifier(id, false);
    return id;
}

int ODTabDati::VisitRowIdentifiers(const CStringW& prefixIn,
                                   const std::function<bool(int, const CStringW&)>& visit) {
    // Returns the index at which visit returned false, or the row count. Without a prefix every
    // row is visited with an empty identifier.
    const CStringW prefix = prefixIn.HasText() ? prefixIn : GetXmlName();
    const int count = rows_->GetCount();
    if (!prefix.HasText()) {
        for (int i = 0; i < count; ++i)
            if (!visit(i, CStringW())) return i;
        return count;
    }
    ProgressScope progress(count, 0);
    OrvAction* logic = GetAction();
    const char16_t fill = GetIdentifierFillChar();
    // The identifiers given so far (the row index is not used).
    RowKeyIndex takenIndex;
    // Sized once: growing it step by step cost more than the pass itself on large tables.
    takenIndex.Reserve(count);
    for (int i = 0; i < count; ++i) {
        StepProgress();
        const CStringW id = RowIdentifierBase(*rows_->RowAt(i), prefix, logic);
        // Candidates go up in steps of two (id_2, id_4, ...), as files made
        // before expect them.
        CStringW candidate = id;
        // A suffixed candidate may itself be taken by an earlier row, so each one is tested. Three
        // rows with base id give id, id+fill+2 and id+fill+4.
        for (int n = 2; candidate.HasText() && takenIndex.Contains(candidate); n += 2) {
            candidate = id;
            candidate += fill;
            candidate += NumberText(n);
        }
        // An empty candidate is not recorded and is passed to visit as empty.
        if (candidate.HasText()) takenIndex.AddIfAbsent(candidate, i);
        if (!visit(i, candidate)) return i;
    }
    return count;
}

namespace {

// An ASCII letter or digit survives the identifier form, so a text holding
// one always gives an identifier.
bool HasAsciiLetterOrDigit(std::u16string_view text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    });
}

bool GivesIdentifier(const CStringW& text) {
    if (HasAsciiLetterOrDigit(text.Units())) return true;
    CStringW id;
    text.ToIdentifier(id, false);
    return id.HasText();
}

} // namespace

// Counts the rows in first..last whose base identifier is not empty. Suffixes never empty a
// candidate, so this matches the non-empty identifiers VisitRowIdentifiers gives without building
// them.
int ODTabDati::CountRowIdentifiers(const CStringW& prefixIn, int first, int last) {
    const CStringW prefix = prefixIn.HasText() ? prefixIn : GetXmlName();
    if (!prefix.HasText()) return 0;
    OrvAction* logic = GetAction();
    const bool prefixGives = HasAsciiLetterOrDigit(prefix.Units());
    int counted = 0;
    CStringW text;
    CStringW key;
    // first below 0 starts at 0, and last past the end stops at the last row.
    for (int i = std::max(0, first); i <= last && i < rows_->GetCount(); ++i) {
        const RowRecord& row = *rows_->RowAt(i);
        // The same text as RowIdentifierBase makes, without making it when the
        // prefix alone decides.
        text = CStringW();
        if (logic && logic->GetRowDisplayText(this, row, prefix, text)) {
            if (GivesIdentifier(text)) ++counted;
            continue;
        }
        key = CStringW();
        if (keyColumn_ > 0) row.GetCellText(keyColumn_, key);
        if (!key.HasText()) {
            // Text the logic left while declining still counts, as RowIdentifierBase would use it.
            if (text.HasText() && GivesIdentifier(text)) ++counted;
            continue;
        }
        // An ASCII letter or digit in the prefix already guarantees an identifier for a row with a
        // key.
        if (prefixGives) {
            ++counted;
            continue;
        }
        text = prefix;
        text += GetIdentifierFillChar();
        text += key;
        if (GivesIdentifier(text)) ++counted;
    }
    return counted;
}

// Views and columns

void ODTabDati::SetViewsPrintTexts(const CStringW& text5, const CStringW& text6) {
    // Every view until ViewAt returns null gets the same print texts 5 and 6.
    for (int i = 0; ColonnaList* view = views_.ViewAt(i); ++i) {
        view->PrintSetup().SetPrintText(5, text5);
        view->PrintSetup().SetPrintText(6, text6);
    }
}

void ODTabDati::ApplyColumnEdits(const ColonnaList& edited) {
    for (int i = 0; const ColumnRecord* column = edited.ColumnAt(i); ++i) {
        // Columns marked for deletion lose their cells in both row lists before the views apply
        // the edits.
        if (!column->DeleteMark) continue;
        rows_->RemoveColumnFromAll(column->Number);
        secondRows_->RemoveColumnFromAll(column->Number);
    }
    views_.ApplyColumnEdits(edited);
}

bool ODTabDati::RenumberColumn(int oldColumn, int newColumn) {
    // Checked first: a refused renumbering must leave the key column alone.
    if (newColumn < 1 || views_.GetBaseColumns().HasColumn(newColumn)) return false;
    if (!views_.GetBaseColumns().HasColumn(oldColumn)) return false;
    if (oldColumn == keyColumn_) {
        keyColumn_ = newColumn;
        keyIndexDirty_ = true;
    }
    for (int i = 0; ColonnaList* view = views_.ViewAt(i); ++i)
        view->RenumberColumn(oldColumn, newColumn);
    // The base list follows the first view; its old column, put back hidden
    // by SetView, then leaves every list.
    if (const ColonnaList* first = views_.ViewAt(0)) {
        const ColonnaList view(*first);
        views_.SetView(view);
        views_.RemoveColumnFromAll(oldColumn);
    }
    rows_->RenameColumn(oldColumn, newColumn);
    secondRows_->RenameColumn(oldColumn, newColumn);
    return true;
}

// The other's user columns missing here are appended hidden; no cells come with them.
void ODTabDati::AddUserColumnsFrom(const ODTabDati& other) {
    ColonnaList columns(views_.GetBaseColumns());
    const ColonnaList& theirs = other.views_.GetBaseColumns();
    for (int i = 0; const ColumnRecord* column = theirs.ColumnAt(i); ++i) {
        if (!column->IsUserColumn() || columns.HasColumn(column->Number)) continue;
        ColumnRecord hidden(*column);
        hidden.Visible = false;
        columns.InsertColumn(hidden, -1);
    }
    views_.SetView(columns);
    ApplyColumnEdits(columns);
}

// The other's columns are walked in order; only the copy passed as other is changed. A column with
// the same number and the same type keeps this table's definition.
bool ODTabDati::MergeColumnsFrom(ODTabDati& other, int option1, int option2) {
    ColonnaList merged(views_.GetBaseColumns());
    const ColonnaList theirs(other.views_.GetBaseColumns());
    // Numbers that already received cells of the other table; cells are moved
    // one column at a time, so no target may be a column the other still has
    // or one that took cells before (that would mix two columns' values).
    std::vector<int> targets;
    auto isTaken = [&](int number) {
        return theirs.HasColumn(number) || std::find(targets.begin(), targets.end(), number) != targets.end();
    };
    auto moveCells = [&](int from, int to) {
        other.rows_->RenameColumn(from, to);
        other.secondRows_->RenameColumn(from, to);
        targets.push_back(to);
    };
    auto freeUserNumber = [&] {
        for (int n = ColumnRecord::kFirstUserColumn; n <= ColumnRecord::kLastUserColumn; ++n)
            if (!merged.HasColumn(n) && !isTaken(n)) return n;
        return 0;
    };
    for (int i = 0; const ColumnRecord* column = theirs.ColumnAt(i); ++i) {
        const int number = column->Number;
        const bool system = number < ColumnRecord::kFirstUserColumn;
        bool renumber = false;
        if (const ColumnRecord* mine = merged.FindColumn(number)) {
            // A differing type renumbers a user column always, and a system column only with
            // option1.
            if (mine->Type.Type != column->Type.Type && (!system || option1)) renumber = true;
        } else if (system) {
            // A system column absent here is renumbered only with option1; otherwise it is not
            // added and its cells keep their number.
            renumber = option1 != 0;
        } else {
            int named = 0;
            // A user column absent by number is matched by name. Same type: its cells move there.
            // Other type: it is renumbered. No match: it is inserted as it is.
            if (merged.FindColumnByName(column->Name, named, false) && named > 0 && !isTaken(named)) {
                if (merged.FindColumn(named)->Type.Type == column->Type.Type)
                    moveCells(number, named);
                else
                    renumber = true;
            } else {
                merged.InsertColumn(*column, -1);
            }
        }
        // option2 keeps system columns from being renumbered.
        if (!renumber || (option2 && system)) continue;
        const int target = freeUserNumber();
        if (target == 0) {
            // No user number is left: the column's data cannot come along.
            other.rows_->RemoveColumnFromAll(number);
            other.secondRows_->RemoveColumnFromAll(number);
            continue;
        }
        ColumnRecord copy(*column);
        copy.Number = target;
        copy.System = false;
        copy.SystemProtected = false;
        merged.InsertColumn(copy, -1);
        moveCells(number, target);
    }
    views_.SetView(merged);
    ApplyColumnEdits(merged);
    return true;
}

void ODTabDati::RemoveTrailingEmptyRows(RigaList& list, int keep) {
    // Only rows at keep or later are removed, from the end up to the first row that is not empty.
    for (int i = list.GetCount() - 1; i >= keep && list.RowAt(i)->IsEmpty(); --i)
        list.DeleteAt(i);
}

bool ODTabDati::AppendRowsFrom(const ODTabDati* other) {
    if (!other || other->rows_->IsEmpty()) return true;
    const int formerCount = rows_->GetCount();
    // A table holding one empty row has it replaced. Every row of other is then taken without
    // PrepareNewRow, and nothing is trimmed.
    const bool replacesEmptyRow = formerCount == 1 && rows_->RowAt(0)->IsEmpty();
    if (replacesEmptyRow) rows_->DeleteAt(0);
    const int count = other->rows_->GetCount();
    ProgressScope progress(count, 0);
    OrvAction* logic = GetAction();
    for (int i = 0; i < count; ++i) {
        StepProgress();
        RowRecord copy(*other->rows_->RowAt(i));
        // Otherwise each copy must pass the logic's PrepareNewRow.
        if (replacesEmptyRow || !logic || logic->PrepareNewRow(this, copy)) rows_->Append(copy, true);
    }
    // Only the appended part is trimmed: 5 rows plus 3 whose last two are empty leaves 6.
    if (!replacesEmptyRow) RemoveTrailingEmptyRows(*rows_, formerCount);
    keyIndexDirty_ = true;
    return true;
}

bool ODTabDati::AppendRowsFrom2(const ODTabDati* other) {
    // The same as AppendRowsFrom, without the logic or progress. The key index is left alone
    // because it is built from the main rows.
    if (!other || other->secondRows_->IsEmpty()) return true;
    const int formerCount = secondRows_->GetCount();
    const bool replacesEmptyRow = formerCount == 1 && secondRows_->RowAt(0)->IsEmpty();
    if (replacesEmptyRow) secondRows_->DeleteAt(0);
    const int count = other->secondRows_->GetCount();
    for (int i = 0; i < count; ++i)
        secondRows_->Append(*other->secondRows_->RowAt(i), true);
    if (!replacesEmptyRow) RemoveTrailingEmptyRows(*secondRows_, formerCount);
    return true;
}

bool ODTabDati::ImportFrom(const OrvDataUnit& other, int options) {
    const ODTabDati* table = dynamic_cast<const ODTabDati*>(&other);
    if (!table) return false;
    // Renumbering works on a copy: the other document is never changed.
    ODTabDati copy(*table);
    // options becomes option1, and option2 stays 0, so system columns can be renumbered too.
    MergeColumnsFrom(copy, options, 0);
    AppendRowsFrom(&copy);
    AppendRowsFrom2(&copy);
    // Memorized texts are refreshed only after the rows have arrived.
    if (OrvAction* logic = GetAction()) logic->RefreshMemorizedTexts(GetUnitId());
    SetModified(true);
    NotifyViews(kNotifyWholeTable, 0, 0);
    return true;
}

bool ODTabDati::MergeStructureFrom(const OrvDataUnit& other, int options) {
    const ODTabDati* table = dynamic_cast<const ODTabDati*>(&other);
    if (!table) return false;
    ODTabDati copy(*table);
    // Only the columns are merged; no rows are taken.
    MergeColumnsFrom(copy, options, 0);
    if (OrvAction* logic = GetAction()) logic->RefreshMemorizedTexts(GetUnitId());
    SetModified(true);
    NotifyViews(kNotifyWholeTable, 0, 0);
    return true;
}
