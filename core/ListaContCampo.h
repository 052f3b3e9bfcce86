#pragma once
// A list of value bags: choice lists (the row's key under 1, its display text
// under 3, its sort text under 4), imported lines and sets of rows.

#include "core/ContCampo.h"
#include "core/ListContainer.h"

#include <vector>

class StruCampiChiaviSort;

class ListaContCampo : public ListContainer {
public:
    ListaContCampo() = default;
    ListaContCampo(const ListaContCampo& other);
    ListaContCampo& operator=(const ListaContCampo& other) { return Assign(other); }
    ~ListaContCampo() override;

    // Empties the list, then copies every bag of other in order.
    ListaContCampo& Assign(const ListaContCampo& other);
    using ListContainer::Add;
    // Appends a copy of the bag.
    void Add(const ContCampo& row);
    // Appends a bag holding text under keys 1, 3 and 4.
    void AddChoice(const CStringW& text);

    // By index; out of range: GetAt clears out and answers false, SetAt and
    // RemoveAt answer false, GetTextAt gives the empty text, GetIntAt 0.
    bool GetAt(int index, ContCampo& out) const;
    bool SetAt(int index, const ContCampo& row);
    bool RemoveAt(int index);
    CStringW GetTextAt(int index) const;
    int GetIntAt(int index) const;

    // Index of the first row whose value of key equals text (case-sensitive); -1 when none.
    int FindRow(int key, const CStringW& text) const;
    void SetTextInAll(int key, const CStringW& text);
    // Removes every row whose value of key differs from text (case-sensitive).
    void RemoveRowsNotMatching(int key, const CStringW& text);
    // Greatest value of key (case-sensitive order); empty for an empty list.
    CStringW GetMaxText(int key) const;
    // Smallest value of key below "999999999"; rows with an empty bag count
    // only with includeEmptyRows. Empty when no value is below it.
    CStringW GetMinText(int key, bool includeEmptyRows) const;

    // out = every row's values joined with separator (ContCampo::JoinValues),
    // each row ended by CR LF; with quote, ParseLines with quoting reads it back.
    void ToText(CStringW& out, char16_t separator, bool quote) const;
    // A record read with an opening quote as a character (ParseLines).
    struct QuoteAsCharacter {
        // Index of its bag in the list.
        int row = 0;
        // The text's line, from 1, where the record starts.
        int line = 0;
        // The record as written, without its line end.
        CStringW text;
    };

    // The list becomes one bag per record of text, the fields under keys 1,
    // 2, ... (ContCampo::SplitRecord): a record ends at a line end (CR, LF,
    // CR LF, LF CR) outside a group; empty lines give empty bags, and a last
    // line without line end is taken when not empty. A group that opened at a
    // field's start continues over a line end only when it closes properly;
    // otherwise its quote is a character and the record ends at its own line
    // end: such records are listed in quoteAsCharacter when given.
    // kQuoteAnywhere (lists of our own files): every line end cuts, every
    // quote groups. fieldCounts, when given (rows rule only), gets each
    // record's number of fields, empty ones included.
    void ParseLines(const CStringW& text, char16_t separator, bool quoted,
                    ContCampo::QuoteRule rule = ContCampo::kQuoteAtFieldStart,
                    std::vector<int>* fieldCounts = nullptr,
                    std::vector<QuoteAsCharacter>* quoteAsCharacter = nullptr);

    // Stable sort of the rows by up to five keys of the request; the bags are
    // not copied, the nodes take them in the new order. False, with the order
    // unchanged, when a row is pinned by a handle.
    bool Sort(const StruCampiChiaviSort& request);
    // Sort by the sort text of choice lists (key 4), digit runs by value.
    bool SortByKey4(bool ascending);

    void DestroyElement(void* element) override;

private:
    void AppendCopies(const ListaContCampo& other);
    void ParseLinesQuotingAnywhere(std::u16string_view units, char16_t separator);
    ContCampo* RowAt(int index) { return static_cast<ContCampo*>(const_cast<void*>(ElementAt(index))); }
    const ContCampo* RowAt(int index) const { return static_cast<const ContCampo*>(ElementAt(index)); }
};
