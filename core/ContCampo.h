#pragma once
// A keyed value bag held in one UTF-16 text. Each item is a 16-bit key
// (1..32700), a 32-bit length (low half first) and that many value units;
// the items follow each other with no gap and no count. Bags are written to
// the document file unit for unit, so the layout and the item order (the
// order in which keys were last set) are part of the file format.
//
// Reading never trusts the stored lengths: a bag read from disk may be
// damaged, and every walk stops at the first item that does not fit.

#include "core/CStringW.h"
#include "core/LegacyCodePage.h"

#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

class ContCampo : public CStringWBase {
public:
    static constexpr int kMaxKey = 32700;
    // NextItem's "no item" and "start from the beginning" position.
    static constexpr unsigned kNoItem = 0xFFFFFFFFu;

    ContCampo() = default;
    ContCampo(const ContCampo& other) : CStringWBase(other) {}
    ~ContCampo() override;
    ContCampo& operator=(const ContCampo& other);

    bool Reserve(unsigned capacity) override;

    static bool IsValidFieldKey(int key) { return key != 0 && unsigned(key) <= unsigned(kMaxKey); }

    // Reading. An invalid or absent key reads as the empty text or 0.
    bool GetText(int key, CStringW& out) const;
    int GetLong(int key) const;
    int GetInt(int key) const { return GetLong(key); }
    // GetLong of the keys first .. first + count - 1 into out[0 .. count - 1],
    // in one walk over the items: for records of small numbers read whole.
    void GetLongs(int first, int count, int* out) const;
    double GetDouble(int key) const;
    bool TextEquals(int key, const CStringW& text) const;
    // The key's text as GetText reads it, without a copy: the view stays valid
    // until this bag changes or goes (copies of it do not count). Empty for an
    // invalid or absent key. False, with an empty view, for a value from
    // outside that holds a zero unit before other units: GetText reads that.
    bool ValueView(int key, std::u16string_view& view) const;
    // The stored units of the key's value, zero units included (GetText leaves
    // them out); empty for an invalid or absent key. Valid until the bag changes.
    std::u16string_view StoredUnits(int key) const;
    // The value as a decimal amount; zero for an invalid or absent key.
    AmountDecimal& GetAmount(AmountDecimal& out, int key) const;

    // Writing. 0 on success (an invalid key does nothing and also gives 0),
    // 10 when the text cannot grow: the bag is then as it was.
    int SetText(int key, const CStringW& value);
    int SetInt(int key, int value);
    bool SetTextIfChanged(int key, const CStringW& text);
    bool CopyKeyFrom(int key, const ContCampo& other);
    // Appends an item for a key the bag does not hold yet, without the search
    // SetText makes: for building a bag in one pass. Result as SetText.
    int AppendNewKey(int key, const CStringW& value);
    int RemoveKey(int key);
    int RemoveKeyRange(int first, int last);
    void RenameKey(int oldKey, int newKey);
    void ToggleSign(int key);
    // op 0 stores amount rounded (and gives the rounded text back in amount),
    // 1 adds it, 2 subtracts it, 3 removes the key, other ops round the stored
    // value again. A zero result removes the key. Result as SetText.
    int ApplyAmountOp(int key, CStringW& amount, int decimals, int roundingType, int op);

    // Keys
    bool HasAnyKey(int k1, int k2, int k3) const;
    // The same for any number of keys, in one walk over the items.
    bool HasAnyKey(std::initializer_list<int> keys) const;
    int MaxKey() const;
    int CountItems() const;
    bool IsEmpty() const { return GetLength() == 0; }
    int FirstFreeKey() const;
    int NextKey(int key) const;
    // Position of the item after the one at pos (kNoItem: the first item);
    // kNoItem when there is none. The item's key is the unit at the position.
    unsigned NextItem(unsigned pos) const;
    // The text of every key from 0 to MaxKey (empty where absent), as GetText
    // reads it, in one walk.
    std::vector<CStringW> ValuesByKey() const;
    int FindKeyByValue(const CStringW& text) const;
    int FindKeyByValueNoCase(const CStringW& text) const;
    bool Equals(const ContCampo& other) const;

    // How double quotes group when a text is split with quoting on. Rows text:
    // a quote opens a group only where a field starts (elsewhere it is the
    // character itself); inside a group "" and \" are a quote, and a quote
    // followed by a separator, a line end or the text's end (backslashes may
    // come between: the writer puts them after the group) closes it; any
    // other quote closes it mid-field. Command strings (name="a b"): every
    // quote opens or closes a group.
    enum QuoteRule { kQuoteAtFieldStart, kQuoteAnywhere };
    // Where a record read by SplitRecord stopped. kEndBrokenGroup: a group
    // that crossed a line end closed mid-field, or the text ended inside a
    // group; the record is to be read again with that group's opening quote
    // as a character, so that a stray quote never swallows the lines after it.
    enum RecordEnd { kEndLine, kEndText, kEndBrokenGroup };
    struct RecordRead {
        RecordEnd end = kEndText;
        // 1 + the separators outside groups: empty fields and those past
        // kMaxKey included.
        int fields = 1;
        // With kEndBrokenGroup: the position of that group's opening quote.
        size_t brokenQuote = 0;
    };

    // Fields of a separated text under keys 1, 2, 3 ...; empty fields stay
    // absent, fields past kMaxKey are ignored, NUL units dropped. With quoting,
    // \" gives a double quote (a backslash before anything else is itself).
    void SplitText(const CStringW& text, char16_t separator, bool quoted,
                   QuoteRule rule = kQuoteAtFieldStart);
    // One record of text from start, fields as SplitText with the rows rule;
    // it ends at a line end (CR, LF, CR LF, LF CR, consumed) outside a group,
    // or at the text's end. The quotes at the positions in plainQuotes
    // (ascending) are characters. Answers the position after the record.
    size_t SplitRecord(std::u16string_view text, size_t start, char16_t separator, bool quoted,
                       std::span<const size_t> plainQuotes, RecordRead& read);
    // The writer that SplitRecord reads back exactly (with quote): keys 1 to
    // the highest, an absent key an empty field; a double quote is written \",
    // a value holding the separator, CR or LF is enclosed in double quotes
    // with the closing quote before a trailing run of backslashes.
    void JoinValues(CStringW& out, char16_t separator, bool quote) const;
    // One value as JoinValues writes it with quote, appended to out.
    static void AppendQuotedField(std::u16string& out, std::u16string_view value, char16_t separator);

    // The 8-bit form of old files: byte 1 and a key byte start an item. Reads up
    // to the first zero byte or the end of the view. The values' bytes are
    // characters of the file's code page (windows-1252 unless the file names
    // another); key bytes are numbers and are never decoded.
    void FromLegacyText(std::string_view text8);
    void FromLegacyText(std::string_view text8, const LegacyCodePage& codePage);

    // Hints for walks over bags that lie far apart in memory: the bag's record,
    // then (once the record is at hand) its units are asked for a few steps
    // ahead of their reading. The bag does not change.
    void PrefetchRecord() const { __builtin_prefetch(m_ref); }
    void PrefetchUnits() const { __builtin_prefetch(m_ref->chars); }

    // Structural check of a bag read from outside.
    bool IsWellFormed() const;

private:
    // Where the items of a bag lie, kept per thread for the bags read last
    // (see ContCampo.cpp).
    struct ItemIndex;
    struct IndexTable;
    // Bags are read and written on one thread; each thread has its own table.
    static thread_local IndexTable t_indexTable;
    friend class CStringWBase;
    // Forgets the index of owner; record is the owner's buffer.
    static void DropIndex(const void* owner, CStringRefW* record);
    // The index of this bag as it is now, or null (nothing is built).
    ItemIndex* CurrentIndex() const;
    // The index of this bag as it is now, built when there is none; null for
    // an empty bag.
    const ItemIndex* IndexForReading() const;
    void BuildIndex(ItemIndex& index) const;
    // The index follows the bag to the buffer it now has.
    void RebindIndex(ItemIndex& index) const;
    // Position of the first item of a valid key; kNoItem when there is none.
    unsigned ItemPos(unsigned key) const;
    int SetIndexedItem(ItemIndex& index, unsigned key, const char16_t* value, unsigned n);

    int SetItem(int key, const char16_t* value, unsigned n);
    // Removes the item at pos; true when an item followed and moved down,
    // false when the text now ends at pos.
    bool RemoveItemAt(unsigned pos);
    // Writes a new item after the readable items, which end at unit end.
    int AppendItem(unsigned key, const char16_t* value, unsigned n, unsigned end);
    size_t SplitFieldsOf(std::u16string_view text, size_t start, char16_t separator, bool quoted,
                         bool stopAtLineEnd, std::span<const size_t> plainQuotes, RecordRead& read);
};
