#pragma once
// The list of entries the info pane offers while the user types a code into a
// cell: the rows whose key begins with the typed text, or, when no key does,
// the rows whose description (or another searched column) contains it. Built,
// filled and discarded within one call; one index may be built over several
// row lists in turn (accounts, then categories), each text offered once.
//
// An entry is a bag: key 7 the text put into the cell, key 5 the text shown
// (the key, a tab, the description), key 8 the sort key (the text shown).

#include "core/CStringW.h"
#include "core/ListaContCampo.h"
#include "document/RowKeyIndex.h"

#include <vector>

class ODTabDati;
class RigaList;

class KeyIndex {
public:
    static constexpr int kEntryTextKey = 7;
    static constexpr int kEntryShownKey = 5;
    static constexpr int kEntrySortKey = 8;

    KeyIndex(RigaList* rows, const CStringW& typedText, int keyColumn, int descriptionColumn);

    // Adds the matching rows of `rows` to the matches; nothing without rows or
    // for a list above the program's smart-fill limit.
    void Build();
    // The pane in list mode, cleared, given the matches, sorted; its first
    // entry becomes the in-cell editor's proposal.
    void ShowInInfoWindow() const;
    // The key matches, or the description matches when there is no key match.
    void CopyEntries(ListaContCampo& out) const;

    RigaList* rows;
    CStringW typedText;
    int keyColumn;
    int descriptionColumn;
    // Searched for the typed text while no key matches; starts with the description column.
    std::vector<int> searchColumns;
    // 0 or more: only that ':'-field of the key is used.
    int partIndex = -1;
    // Keys beginning with one of these are never offered.
    CStringW skipCharacters;
    // When set, keys are marked by leading repetitions of its first character
    // and only keys with exactly one mark are offered.
    CStringW levelCharacters;
    // Put in front of the offered text.
    CStringW prefix;
    RowKeyIndex seen;
    ListaContCampo keyMatches;
    ListaContCampo descriptionMatches;

private:
    const ListaContCampo& Entries() const;
};

// Builds a KeyIndex with these options and shows it in the info pane.
void ShowMatchingEntries(RigaList* rows, const CStringW& typedText, int keyColumn, int descriptionColumn,
                         const CStringW& skipCharacters, const CStringW& levelCharacters,
                         const CStringW& prefix);
// The info pane lists the rows of the table whose key cell equals the text
// (ignoring case), sorted; the first becomes the editor's proposal.
void ShowEqualEntries(const ODTabDati* table, const CStringW& text, int keyColumn, int descriptionColumn);
