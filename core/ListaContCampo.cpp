/*
 * Keeps rows of ContCampo, each in its own list node, and builds them from delimited text, writes
 * them back as text, and sorts them. ParseLines reads one record at a time with
 * ContCampo::SplitRecord. When a quoted group does not close, it reads the same record again with
 * that quote taken as a character, and it can report the rows where this happened. The
 * kQuoteAnywhere rule instead cuts the text at every line end before splitting. Sort fills a
 * TipoRigaSortContainer with each row's key texts and then reorders only the rows' storage.
 */
#include "core/ListaContCampo.h"

#include "core/NewElementHandle.h"
#include "core/SeqIterator.h"
#include "core/StruCampiChiaviSort.h"
#include "core/TipoRigaSortContainer.h"

#include <string>
#include <string_view>

namespace {

const ContCampo& RowOf(const ListNode* node) {
    return *static_cast<const ContCampo*>(node->GetStorage());
}

// Line ends as the records count them: CR LF and LF CR are one.
int CountLineEnds(std::u16string_view units) {
    // For example, "a\r\nb\n\rc\n" counts 3 line ends.
    int count = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t ch = units[i];
        if (ch != u'\r' && ch != u'\n') continue;
        ++count;
        const char16_t other = ch == u'\r' ? u'\n' : u'\r';
        if (i + 1 < units.size() && units[i + 1] == other) ++i;
    }
    return count;
}

// A record's units without the one line end it was read with.
std::u16string_view WithoutLineEnd(std::u16string_view units) {
    // "x\r\n" gives "x", but "x\n\n" gives "x\n", because a repeated unit is a second line end.
    if (units.empty() || (units.back() != u'\r' && units.back() != u'\n')) return units;
    const char16_t last = units.back();
    units.remove_suffix(1);
    if (!units.empty() && (units.back() == u'\r' || units.back() == u'\n') && units.back() != last)
        units.remove_suffix(1);
    return units;
}

} // namespace

ListaContCampo::ListaContCampo(const ListaContCampo& other) : ListContainer() {
    AppendCopies(other);
}

ListaContCampo::~ListaContCampo() {
    RemoveAll();
}

void ListaContCampo::DestroyElement(void* element) {
    static_cast<ContCampo*>(element)->~ContCampo();
}

void ListaContCampo::AppendCopies(const ListaContCampo& other) {
    for (const ListNode* node = other.GetFirstNode(); node; node = node->GetNext())
        Add(RowOf(node));
}

ListaContCampo& ListaContCampo::Assign(const ListaContCampo& other) {
    if (this == &other) return *this;
    RemoveAll();
    AppendCopies(other);
    return *this;
}

void ListaContCampo::Add(const ContCampo& row) {
    NewElementHandle handle(*this);
    handle.Alloc<ContCampo>(row);
}

void ListaContCampo::AddChoice(const CStringW& text) {
    NewElementHandle handle(*this);
    ContCampo* row = handle.Alloc<ContCampo>();
    row->SetText(1, text);
    row->SetText(3, text);
    row->SetText(4, text);
}

bool ListaContCampo::GetAt(int index, ContCampo& out) const {
    // Cleared first, so out is empty whenever false is returned.
    out.Clear();
    const ContCampo* row = RowAt(index);
    if (!row) return false;
    out = *row;
    return true;
}

bool ListaContCampo::SetAt(int index, const ContCampo& row) {
    ContCampo* target = RowAt(index);
    if (!target) return false;
    *target = row;
    return true;
}

bool ListaContCampo::RemoveAt(int index) {
    SeqIterator it(*this);
    // Seek fails for an index out of range, and then nothing is removed.
    return it.Seek(index) && it.RemoveCurrent();
}

CStringW ListaContCampo::GetTextAt(int index) const {
    CStringW text;
    // An index out of range gives an empty text.
    if (const ContCampo* row = RowAt(index)) row->GetText(1, text);
    return text;
}

int ListaContCampo::GetIntAt(int index) const {
    const ContCampo* row = RowAt(index);
    return row ? row->GetInt(1) : 0;
}

int ListaContCampo::FindRow(int key, const CStringW& text) const {
    int index = 0;
    // Returns the index of the first matching row, or -1 when none matches.
    for (const ListNode* node = GetFirstNode(); node; node = node->GetNext(), ++index) {
        if (RowOf(node).TextEquals(key, text)) return index;
    }
    return -1;
}

void ListaContCampo::SetTextInAll(int key, const CStringW& text) {
    ForEach([&](void* element) { static_cast<ContCampo*>(element)->SetText(key, text); });
}

void ListaContCampo::RemoveRowsNotMatching(int key, const CStringW& text) {
    SeqIterator it(*this);
    bool ok = it.First();
    while (ok) {
        // A removal leaves the iterator on the following row.
        if (!it.GetElementAs<ContCampo>()->TextEquals(key, text) && it.RemoveCurrent())
            ok = it.IsValid();
        else
            ok = it.Next();
    }
}

CStringW ListaContCampo::GetMaxText(int key) const {
    CStringW best;
    CStringW value;
    // best starts empty, so a list whose values are all empty, or an empty list, gives an empty
    // text.
    for (const ListNode* node = GetFirstNode(); node; node = node->GetNext()) {
        RowOf(node).GetText(key, value);
        if (value > best) best = value;
    }
    return best;
}

CStringW ListaContCampo::GetMinText(int key, bool includeEmptyRows) const {
    // The ceiling works as a marker for "none found". A value equal to or above it is never taken,
    // and a result still equal to it is returned as empty; a single row holding "999999999" gives
    // empty.
    const CStringW ceiling(u"999999999");
    CStringW best(ceiling);
    CStringW value;
    for (const ListNode* node = GetFirstNode(); node; node = node->GetNext()) {
        const ContCampo& row = RowOf(node);
        if (row.IsEmpty() && !includeEmptyRows) continue;
        row.GetText(key, value);
        if (value < best) best = value;
    }
    return best == ceiling ? CStringW() : best;
}

void ListaContCampo::ToText(CStringW& out, char16_t separator, bool quote) const {
    out.Clear();
    CStringW line;
    for (const ListNode* node = GetFirstNode(); node; node = node->GetNext()) {
        RowOf(node).JoinValues(line, separator, quote);
        out += line;
        // Every row, the last included, ends with CR LF.
        out.AppendCrLf();
    }
}

void ListaContCampo::ParseLines(const CStringW& text, char16_t separator, bool quoted,
                                ContCampo::QuoteRule rule, std::vector<int>* fieldCounts,
                                std::vector<QuoteAsCharacter>* quoteAsCharacter) {
    RemoveAll();
    if (fieldCounts) fieldCounts->clear();
    if (quoteAsCharacter) quoteAsCharacter->clear();
    const std::u16string_view units = text.Units();
    // Under this rule, quotes do not hold line ends together, so the text is cut at every line end
    // first.
    if (quoted && rule == ContCampo::kQuoteAnywhere) {
        ParseLinesQuotingAnywhere(units, separator);
        return;
    }
    // Opening quotes of groups that did not close properly, read again as
    // characters; each reading of a record adds one, further on.
    std::vector<size_t> plainQuotes;
    // Lines are counted only up to a record that is listed.
    int line = 1;
    size_t counted = 0;
    size_t pos = 0;
    while (pos < units.size()) {
        ContCampo::RecordRead read;
        ContCampo record;
        const size_t next = record.SplitRecord(units, pos, separator, quoted, plainQuotes, read);
        // pos is not advanced, so the same record is read again with this quote taken as a
        // character; a further broken group adds another quote.
        if (read.end == ContCampo::kEndBrokenGroup) {
            plainQuotes.push_back(read.brokenQuote);
            continue;
        }
        // A last line without line end counts when it holds more than NULs.
        if (read.end == ContCampo::kEndText &&
            units.substr(pos).find_first_not_of(u'\0') == std::u16string_view::npos)
            break;
        // A row is reported only when its record needed at least one retry.
        if (quoteAsCharacter && !plainQuotes.empty()) {
            // Line ends are counted only across the text since the last reported record, so the
            // line number stays right without counting for every record.
            line += CountLineEnds(units.substr(counted, pos - counted));
            counted = pos;
            std::u16string_view written = units.substr(pos, next - pos);
            // The record's text as written, without the line end that closed it.
            if (read.end == ContCampo::kEndLine) written = WithoutLineEnd(written);
            QuoteAsCharacter entry;
            // The record is appended next, so the current count is the row it will take.
            entry.row = GetCount();
            entry.line = line;
            entry.text.SetText(written.data(), unsigned(written.size()));
            quoteAsCharacter->push_back(std::move(entry));
        }
        // Cleared so that the next record starts with no quotes taken as characters.
        plainQuotes.clear();
        NewElementHandle handle(*this);
        handle.Alloc<ContCampo>(record);
        if (fieldCounts) fieldCounts->push_back(read.fields);
        pos = next;
    }
}

void ListaContCampo::ParseLinesQuotingAnywhere(std::u16string_view units, char16_t separator) {
    CStringW line;
    size_t start = 0;
    const auto take = [&](size_t end) {
        line.SetText(units.data() + start, unsigned(end - start));
        NewElementHandle handle(*this);
        handle.Alloc<ContCampo>()->SplitText(line, separator, true, ContCampo::kQuoteAnywhere);
    };
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t ch = units[i];
        if (ch != u'\r' && ch != u'\n') continue;
        // Each line is split on its own with kQuoteAnywhere.
        take(i);
        const char16_t other = ch == u'\r' ? u'\n' : u'\r';
        // A CR LF or LF CR pair ends only one line.
        if (i + 1 < units.size() && units[i + 1] == other) ++i;
        start = i + 1;
    }
    // Trailing text without a line end is kept, unless it holds only NULs.
    if (start < units.size() && units.substr(start).find_first_not_of(u'\0') != std::u16string_view::npos)
        take(units.size());
}

bool ListaContCampo::Sort(const StruCampiChiaviSort& request) {
    // With fewer than two rows the order is already sorted.
    if (GetCount() < 2) return true;
    TipoRigaSortContainer records;
    CStringW text;
    int index = 0;
    for (const ListNode* node = GetFirstNode(); node; node = node->GetNext(), ++index) {
        SortRow* record = records.AddRow(node->GetStorage(), index);
        const ContCampo& row = RowOf(node);
        for (int position = 0; position < StruCampiChiaviSort::kKeyCount; ++position) {
            // A key that names no field has the same empty value in every row;
            // leaving it unset on every record compares the same way.
            if (!ContCampo::IsValidFieldKey(request.key[position])) continue;
            row.GetText(request.key[position], text);
            record->SetValue(request, position, text);
        }
    }
    // If any row did not get a record, the list is left unchanged and false is returned.
    if (records.GetCount() != GetCount()) return false;
    // The records are dropped afterwards, so only the rows' order is wanted.
    return ReorderStorage(records.GetSortedRows(0, -1));
}

bool ListaContCampo::SortByKey4(bool ascending) {
    StruCampiChiaviSort request;
    request.key[0] = 4;
    request.ascending[0] = ascending;
    return Sort(request);
}
