/*
 * Keeps a view's columns in a ListContainer. The storage of each node is one ColumnRecord, built
 * in place through NewElementHandle and ended through DestroyElement. Lookups by number walk the
 * nodes from the first, and lookups by index go through ElementAt. New columns pass through
 * InsertColumn, which refuses a number below 1 or one already present. Assign and GetSortedCopy
 * instead use AppendCopy to reproduce an existing list as it is. The view's names, number, flags
 * and print set-up sit beside the columns, and only Assign copies them.
 */
#include "document/ColonnaList.h"

#include "core/ListaContCampo.h"
#include "core/NewElementHandle.h"
#include "core/SeqIterator.h"
#include "document/NameParts.h"

#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// The node's storage holds the ColumnRecord built there when the column was added.
const ColumnRecord& ColumnOf(const ListNode* node) {
    return *static_cast<const ColumnRecord*>(node->GetStorage());
}

ColumnRecord& ColumnOf(ListNode* node) {
    return *static_cast<ColumnRecord*>(node->GetStorage());
}

} // namespace

ColonnaList::ColonnaList() = default;

// Marked as a system view. Its name, XML name and print title come from the string-table entry.
ColonnaList::ColonnaList(int stringId, int language) : systemView_(true) {
    SetViewNamesFromString(stringId, language, true);
}

// The base starts empty, and Assign fills it with new copies of each column.
ColonnaList::ColonnaList(const ColonnaList& other) : ListContainer() {
    Assign(other);
}

ColonnaList::~ColonnaList() {
    // Emptied here, where a virtual call still reaches this class's DestroyElement, which ends
    // each ColumnRecord's life.
    RemoveAll();
}

void ColonnaList::DestroyElement(void* element) {
    // Only the destructor runs here. The storage itself belongs to the node.
    static_cast<ColumnRecord*>(element)->~ColumnRecord();
}

ColonnaList& ColonnaList::Assign(const ColonnaList& other) {
    // Without this guard, RemoveAll would empty the source before it could be copied.
    if (this == &other) return *this;
    RemoveAll();
    viewName_ = other.viewName_;
    viewXmlName_ = other.viewXmlName_;
    viewNumber_ = other.viewNumber_;
    printSetup_ = other.printSetup_;
    systemView_ = other.systemView_;
    visible_ = other.visible_;
    reserved_ = other.reserved_;
    // AppendCopy skips InsertColumn's number checks, so the copy keeps every column exactly as the
    // source holds it.
    for (const ListNode* node = other.GetFirstNode(); node; node = node->GetNext())
        AppendCopy(ColumnOf(node));
    return *this;
}

bool ColonnaList::AppendCopy(const ColumnRecord& record) {
    // The record is built in the handle's storage and becomes a column only when Commit succeeds.
    NewElementHandle handle(*this);
    handle.Alloc<ColumnRecord>(record);
    return handle.Commit();
}

void ColonnaList::AppendColumns(const ColonnaList& other) {
    // Copied first: other may be this list.
    std::vector<ColumnRecord> columns;
    for (const ListNode* node = other.GetFirstNode(); node; node = node->GetNext())
        columns.push_back(ColumnOf(node));
    // InsertColumn with -1 appends and skips numbers already here, so A.AppendColumns(A) leaves A
    // unchanged.
    for (const ColumnRecord& column : columns)
        InsertColumn(column, -1);
}

ColumnRecord* ColonnaList::ColumnAt(int index) {
    // ElementAt gives a const pointer, so the non-const overload casts the const away.
    return static_cast<ColumnRecord*>(const_cast<void*>(ElementAt(index)));
}

const ColumnRecord* ColonnaList::ColumnAt(int index) const {
    return static_cast<const ColumnRecord*>(ElementAt(index));
}

ColumnRecord* ColonnaList::FindColumn(int column) {
    // The search is written once, in the const overload.
    return const_cast<ColumnRecord*>(std::as_const(*this).FindColumn(column));
}

const ColumnRecord* ColonnaList::FindColumn(int column) const {
    // No stored column has a number below 1, so such a number ends the search at once.
    if (column < 1) return nullptr;
    for (const ListNode* node = GetFirstNode(); node; node = node->GetNext())
        if (ColumnOf(node).Number == column) return &ColumnOf(node);
    return nullptr;
}

bool ColonnaList::GetColumn(int column, ColumnRecord& out) const {
    const ColumnRecord* found = FindColumn(column);
    if (!found) return false;
    out = *found;
    return true;
}

bool ColonnaList::GetColumnAt(int index, ColumnRecord& out) const {
    const ColumnRecord* found = ColumnAt(index);
    if (!found) return false;
    out = *found;
    return true;
}

bool ColonnaList::GetTypeAt(int index, FieldTypeInfo& out) const {
    const ColumnRecord* found = ColumnAt(index);
    if (!found) return false;
    out = found->Type;
    return true;
}

bool ColonnaList::GetColumnNumberAt(int index, int& out) const {
    const ColumnRecord* found = ColumnAt(index);
    // A missing index gives 0, which no stored column has.
    out = found ? found->Number : 0;
    return found != nullptr;
}

bool ColonnaList::IsColumnProtectedAt(int index) const {
    const ColumnRecord* found = ColumnAt(index);
    return found && found->IsProtected();
}

bool ColonnaList::HasColumn(int column) const {
    return FindColumn(column) != nullptr;
}

bool ColonnaList::FindColumnIndex(int column, int& index) const {
    // index counts the nodes passed. For columns 5, 7 and 9, looking up 9 gives index 2.
    index = 0;
    if (column >= 1) {
        for (const ListNode* node = GetFirstNode(); node; node = node->GetNext(), ++index)
            if (ColumnOf(node).Number == column) return true;
    }
    // An absent column, or a number below 1, gives -1.
    index = -1;
    return false;
}

bool ColonnaList::GetColumnType(int column, FieldTypeInfo& out) const {
    const ColumnRecord* found = FindColumn(column);
    if (!found) return false;
    out = found->Type;
    return true;
}

bool ColonnaList::FindByText(const CStringW& text, bool byId, int& column, bool caseSensitive) const {
    for (const ListNode* node = GetFirstNode(); node; node = node->GetNext()) {
        const ColumnRecord& c = ColumnOf(node);
        // byId compares against ID, otherwise against Name. The first match wins, so a repeated
        // name finds the earlier column.
        if ((byId ? c.ID : c.Name).Compare(text, caseSensitive) == 0) {
            column = c.Number;
            return true;
        }
    }
    column = 0;
    return false;
}

bool ColonnaList::FindColumnByName(const CStringW& name, int& column, bool caseSensitive) const {
    return FindByText(name, false, column, caseSensitive);
}

bool ColonnaList::FindColumnById(const CStringW& id, int& column, bool caseSensitive) const {
    return FindByText(id, true, column, caseSensitive);
}

bool ColonnaList::SetColumnVisible(int column, bool visible) {
    ColumnRecord* found = FindColumn(column);
    if (!found) return false;
    found->Visible = visible;
    return true;
}

void ColonnaList::HideAllColumns() {
    for (ListNode* node = FirstColumnNode(); node; node = node->GetNext())
        ColumnOf(node).Visible = false;
}

void ColonnaList::RemoveHiddenColumns() {
    SeqIterator it(*this);
    bool ok = it.First();
    // A hidden column whose removal fails is stepped over by Next, like a visible one.
    while (ok) {
        // A removal leaves the iterator on the following column.
        if (!it.GetElementAs<ColumnRecord>()->Visible && it.RemoveCurrent())
            ok = it.IsValid();
        else
            ok = it.Next();
    }
}

bool ColonnaList::RemoveColumn(int column) {
    int index = -1;
    // The number is turned into a position, then the iterator is moved there to remove the node.
    if (!FindColumnIndex(column, index)) return false;
    SeqIterator it(*this);
    return it.Seek(index) && it.RemoveCurrent();
}

bool ColonnaList::InsertColumn(const ColumnRecord& record, int position) {
    // This is where the list's rules are kept: no number below 1 and no number twice.
    if (record.Number < 1 || HasColumn(record.Number)) return false;
    NewElementHandle handle(*this);
    handle.Alloc<ColumnRecord>(record);
    // A negative position appends. Otherwise CommitAt places the column before that index.
    return position < 0 ? handle.Commit() : handle.CommitAt(position);
}

bool ColonnaList::InsertColumnAfter(const ColumnRecord& record, int afterColumn) {
    int index = -1;
    // With columns 2, 5 and 8, inserting after 5 gives index 1, so the column goes to position 2,
    // just before 8.
    if (!FindColumnIndex(afterColumn, index)) return InsertColumn(record, -1);
    return InsertColumn(record, index + 1);
}

bool ColonnaList::UpdateColumn(const ColumnRecord& record, bool keepVisibility) {
    ColumnRecord* found = FindColumn(record.Number);
    if (!found) return false;
    // The old visibility is saved first, because the assignment replaces it.
    const bool visible = found->Visible;
    *found = record;
    if (keepVisibility) found->Visible = visible;
    return true;
}

bool ColonnaList::MergeColumnDefinition(const ColumnRecord& record) {
    ColumnRecord* found = FindColumn(record.Number);
    if (!found) {
        // A definition that is new to this view is appended hidden. InsertColumn still refuses a
        // number below 1.
        ColumnRecord hidden(record);
        hidden.Visible = false;
        return InsertColumn(hidden, -1);
    }
    // SetName also sets ID, and SetId then replaces it with the record's own ID. Both are stored
    // in identifier form.
    found->SetName(record.Name, true);
    found->SetId(record.ID);
    found->Type = record.Type;
    return true;
}

bool ColonnaList::SetColumnLayout(const ColumnRecord& record, bool withVisibility) {
    ColumnRecord* found = FindColumn(record.Number);
    // An absent column is appended as given, with its visibility.
    if (!found) return InsertColumn(record, -1);
    found->CopyLayoutFrom(record, withVisibility);
    return true;
}

void ColonnaList::CopyHeadersFrom(const ColonnaList& other) {
    for (ListNode* node = FirstColumnNode(); node; node = node->GetNext()) {
        ColumnRecord& column = ColumnOf(node);
        const ColumnRecord* source = other.FindColumn(column.Number);
        // When other is this list, source is the column itself, and copying it is skipped.
        if (!source || source == &column) continue;
        column.Header1 = source->Header1;
        column.Header2 = source->Header2;
        column.Format = source->Format;
        column.Width = source->Width;
    }
}

bool ColonnaList::RenumberColumn(int oldColumn, int newColumn) {
    // The new number is checked as valid and free before any column is touched.
    if (newColumn < 1 || HasColumn(newColumn)) return false;
    if (ColumnRecord* found = FindColumn(oldColumn)) found->Number = newColumn;
    return true;
}

bool ColonnaList::SwapColumns(int indexA, int indexB) {
    ColumnRecord* a = ColumnAt(indexA);
    ColumnRecord* b = ColumnAt(indexB);
    if (!a || !b) return false;
    // Whole records swap, numbers included. The positions exchange their columns, and the set of
    // numbers stays the same.
    if (a != b) std::swap(*a, *b);
    return true;
}

int ColonnaList::NextFreeUserColumnNumber() const {
    // One flag per user number, at index number - 4096. With 4096 and 4097 used, the result is
    // 4098.
    std::vector<bool> used(ColumnRecord::kLastUserColumn - ColumnRecord::kFirstUserColumn + 1, false);
    for (const ListNode* node = GetFirstNode(); node; node = node->GetNext()) {
        const ColumnRecord& c = ColumnOf(node);
        if (c.IsUserColumn()) used[c.Number - ColumnRecord::kFirstUserColumn] = true;
    }
    for (size_t i = 0; i < used.size(); ++i)
        if (!used[i]) return ColumnRecord::kFirstUserColumn + int(i);
    // 0 is never a valid column number, so it can stand for "none free".
    return 0;
}

namespace {

// Widths of a damaged file may be anything; the sum must not overflow.
int64_t WidthTotal(const ColonnaList& list) {
    // A 64-bit sum cannot overflow for any count of int widths this list can hold.
    int64_t sum = 0;
    for (const ListNode* node = list.GetFirstNode(); node; node = node->GetNext())
        sum += ColumnOf(node).Width;
    return sum;
}

} // namespace

int ColonnaList::SumWidths() const {
    const int64_t sum = WidthTotal(*this);
    // The sum is held to the int range instead of wrapping.
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : int(sum);
}

void ColonnaList::ComputeWidthPercents() {
    const int64_t sum = WidthTotal(*this);
    for (ListNode* node = FirstColumnNode(); node; node = node->GetNext()) {
        ColumnRecord& c = ColumnOf(node);
        // The division is done in integers before the conversion, so each percent is a whole
        // number rounded down. Widths 1 and 2 give 33 and 66. A total of 0 or less gives 0 for
        // every column.
        c.WidthPercent = sum > 0 ? double(int64_t(c.Width) * 100 / sum) : 0;
    }
}

void ColonnaList::ComputePixelWidths(double factor) {
    for (ListNode* node = FirstColumnNode(); node; node = node->GetNext()) {
        ColumnRecord& c = ColumnOf(node);
        // TruncateToInt holds the product to the int range and turns not-a-number into 0.
        c.WidthPx = TruncateToInt(c.Width * factor);
    }
}

void ColonnaList::GetSortedCopy(ColonnaList& out, int sortBy) const {
    // Returning early keeps the later out.RemoveAll from emptying this list.
    if (&out == this) return;
    out.Assign(*this);
    // An unknown sortBy leaves out as a plain copy.
    if (sortBy != kSortByHeader1 && sortBy != kSortByHeader2 && sortBy != kSortById &&
        sortBy != kSortByXmlName && sortBy != kSortByNumber)
        return;

    // One row per column, last column first: key 1 its number, key 2 its
    // position (exact even if a number repeats), key 4 the sort text.
    std::vector<const ColumnRecord*> columns;
    for (const ListNode* node = GetFirstNode(); node; node = node->GetNext())
        columns.push_back(&ColumnOf(node));
    ListaContCampo rows;
    // Key 2 holds the 1-based position, so i + 1 maps back to columns[i].
    for (int i = int(columns.size()) - 1; i >= 0; --i) {
        const ColumnRecord& c = *columns[i];
        CStringW text;
        // Both kSortById and kSortByXmlName fall to the last branch and sort by ID.
        if (sortBy == kSortByHeader1)
            text = c.Header1;
        else if (sortBy == kSortByHeader2)
            text = c.Header2;
        else if (sortBy == kSortByNumber)
            text.SetInt(c.Number, true);
        else
            text = c.ID;
        ContCampo row;
        row.SetInt(1, c.Number);
        row.SetInt(2, i + 1);
        row.SetText(4, text);
        rows.Add(row);
    }
    rows.SortByKey4(true);

    // The pointers in columns point into this list, not into out, so emptying out leaves them
    // valid.
    out.RemoveAll();
    ContCampo row;
    // Reading the sorted rows from the last reverses their order. Key 2 minus 1 indexes the column
    // to copy.
    for (int r = rows.GetCount() - 1; r >= 0; --r) {
        rows.GetAt(r, row);
        out.AppendCopy(*columns[row.GetInt(2) - 1]);
    }
}

void ColonnaList::SetColumnAttribute(int column, int code, const CStringW& text) {
    // A number with no column is ignored.
    if (ColumnRecord* found = FindColumn(column)) found->SetAttribute(code, text);
}

void ColonnaList::SetViewName(const CStringW& text, bool alsoPrintTitle) {
    viewName_ = text;
    // The view name keeps the text as given. The XML name is the text in identifier form.
    text.ToIdentifier(viewXmlName_, false);
    if (alsoPrintTitle) printSetup_.SetPrintText(1, text);
}

void ColonnaList::SetViewXmlName(const CStringW& text) {
    text.ToIdentifier(viewXmlName_, false);
}

void ColonnaList::SetViewNamesFromString(int stringId, int language, bool alsoPrintTitle) {
    // Only the XML name and the header of the entry are used. The header becomes the view name.
    const NameParts parts(stringId, language);
    viewXmlName_ = parts.XmlName;
    viewName_ = parts.Header;
    if (alsoPrintTitle) printSetup_.SetPrintText(1, viewName_);
}
