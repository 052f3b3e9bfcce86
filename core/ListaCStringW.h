#pragma once
// A list of texts, each held by its own list node.

#include "core/CStringW.h"
#include "core/ListContainer.h"

class ListaCStringW : public ListContainer {
public:
    ListaCStringW() = default;
    ListaCStringW(const ListaCStringW& other);
    ListaCStringW& operator=(const ListaCStringW& other) { return Assign(other); }
    ~ListaCStringW() override;

    // Empties the list, then copies every text of other in order.
    ListaCStringW& Assign(const ListaCStringW& other);
    using ListContainer::Add;
    // Appends a copy of text.
    void Add(const CStringW& text);
    // out is cleared, then gets the text at index; false when out of range.
    bool GetAt(int index, CStringW& out) const;
    // Remove every entry equal to text (case-sensitive / when both are upper-cased).
    void RemoveText(const CStringW& text);
    void RemoveTextNoCase(const CStringW& text);
    // The list becomes the lines of text, cut at CR, LF, CR LF and LF CR; text
    // after the last line end is not taken. With maxLines > 0 at most that many.
    void SplitLines(const CStringW& text, int maxLines);

    void DestroyElement(void* element) override;

private:
    void AppendCopies(const ListaCStringW& other);
    template <class Matches> void RemoveWhere(Matches matches);
};
