/*
 * Stores each text in its own list node, created through NewElementHandle and ended by
 * DestroyElement with a direct destructor call. Copying walks the other list's nodes read-only.
 * Removal walks with a SeqIterator that moves on to the following entry by itself after
 * RemoveCurrent.
 */
#include "core/ListaCStringW.h"

#include "core/NewElementHandle.h"
#include "core/SeqIterator.h"

ListaCStringW::ListaCStringW(const ListaCStringW& other) : ListContainer() {
    AppendCopies(other);
}

ListaCStringW::~ListaCStringW() {
    // Called here so that DestroyElement still dispatches to this class; in ListContainer's
    // destructor the virtual call would no longer reach it.
    RemoveAll();
}

void ListaCStringW::DestroyElement(void* element) {
    static_cast<CStringW*>(element)->~CStringW();
}

void ListaCStringW::AppendCopies(const ListaCStringW& other) {
    for (const ListNode* node = other.GetFirstNode(); node; node = node->GetNext())
        Add(*static_cast<const CStringW*>(node->GetStorage()));
}

ListaCStringW& ListaCStringW::Assign(const ListaCStringW& other) {
    // Without this guard, RemoveAll would empty the source before it was copied.
    if (this == &other) return *this;
    RemoveAll();
    AppendCopies(other);
    return *this;
}

void ListaCStringW::Add(const CStringW& text) {
    NewElementHandle handle(*this);
    handle.Alloc<CStringW>(text);
}

bool ListaCStringW::GetAt(int index, CStringW& out) const {
    // Cleared first, so out is empty whenever false is returned.
    out.Clear();
    const auto* text = static_cast<const CStringW*>(ElementAt(index));
    if (!text) return false;
    out = *text;
    return true;
}

template <class Matches> void ListaCStringW::RemoveWhere(Matches matches) {
    SeqIterator it(*this);
    bool ok = it.First();
    while (ok) {
        // A removal leaves the iterator on the following entry.
        if (matches(*it.GetElementAs<CStringW>()) && it.RemoveCurrent())
            ok = it.IsValid();
        else
            ok = it.Next();
    }
}

void ListaCStringW::RemoveText(const CStringW& text) {
    RemoveWhere([&](const CStringW& entry) { return entry == text; });
}

void ListaCStringW::RemoveTextNoCase(const CStringW& text) {
    CStringW upper(text);
    // Both sides are compared upper-cased, so "abc" removes "ABC" and "Abc".
    upper.MakeUpper();
    RemoveWhere([&](const CStringW& entry) {
        CStringW entryUpper(entry);
        entryUpper.MakeUpper();
        return entryUpper == upper;
    });
}

void ListaCStringW::SplitLines(const CStringW& text, int maxLines) {
    RemoveAll();
    const unsigned n = text.GetLength();
    const char16_t* units = text.GetData();
    CStringW line;
    for (unsigned i = 0; i < n; ++i) {
        const char16_t ch = units[i];
        if (ch == u'\r' || ch == u'\n') {
            Add(line);
            line.Clear();
            const char16_t other = ch == u'\r' ? u'\n' : u'\r';
            // A CR LF or LF CR pair ends only one line. "a\r\n\r\nb" gives "a" and "", while "b"
            // has no line end and is dropped.
            if (i + 1 < n && units[i + 1] == other) ++i;
        } else {
            line += ch;
        }
        // Checked after every unit, so the loop stops as soon as maxLines lines are held.
        if (maxLines > 0 && GetCount() >= maxLines) break;
    }
}
