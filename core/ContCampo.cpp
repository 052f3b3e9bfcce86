#include "core/ContCampo.h"

#include "core/AmountDecimal.h"
#include "core/CharClass.h"
#include "core/NumberText.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr unsigned kHeaderUnits = 3;

// A cursor over the items of a bag. An item exists only when its whole header
// lies inside the text, and the walk stops at the first length that points
// outside it, so no reader ever looks past the end however damaged the units.
class ItemCursor {
public:
    ItemCursor() = default; // no item
    explicit ItemCursor(const ContCampo& bag, unsigned pos = 0)
        : c_(bag.GetData()), length_(c_ && bag.GetLength() < bag.GetCapacity() ? bag.GetLength() : 0) {
        valid_ = HeaderAt(pos);
    }
    bool Valid() const { return valid_; }
    unsigned Pos() const { return unsigned(pos_); }
    unsigned Key() const { return c_[pos_]; }
    uint32_t Length() const {
        // Low half first: on a little-endian machine the two units are the number.
        if constexpr (std::endian::native == std::endian::little) {
            uint32_t n;
            std::memcpy(&n, c_ + pos_ + 1, sizeof n);
            return n;
        }
        return uint32_t(c_[pos_ + 1]) | (uint32_t(c_[pos_ + 2]) << 16);
    }
    uint64_t End() const { return pos_ + kHeaderUnits + Length(); }
    bool ValueFits() const { return End() <= length_; }
    const char16_t* Value() const { return c_ + pos_ + kHeaderUnits; }
    void Next() {
        // The text's length is always below its capacity, so staying inside
        // the length keeps the walk inside the buffer too. A stored length of
        // 2^31 or more is a negative one and ends the walk as well.
        const uint64_t n = Length();
        const uint64_t q = pos_ + kHeaderUnits + n;
        valid_ = q < length_ && n <= uint64_t(INT_MAX) && HeaderAt(q);
    }

private:
    bool HeaderAt(uint64_t p) {
        pos_ = p;
        return p + kHeaderUnits <= length_ && c_[p] != 0;
    }
    const char16_t* c_ = nullptr;
    uint64_t length_ = 0;
    uint64_t pos_ = 0;
    bool valid_ = false;
};

// The first item with key (any non-zero key); not Valid() when there is none.
ItemCursor FindItem(const ContCampo& bag, unsigned key) {
    // The cursor's walk (same bounds, same stops) on plain positions: every
    // cell a report or an export reads is looked up here.
    const char16_t* c = bag.GetData();
    const uint64_t length = c && bag.GetLength() < bag.GetCapacity() ? bag.GetLength() : 0;
    uint64_t pos = 0;
    while (pos + kHeaderUnits <= length && c[pos] != 0) {
        if (c[pos] == key) return ItemCursor(bag, unsigned(pos));
        uint32_t n;
        if constexpr (std::endian::native == std::endian::little)
            std::memcpy(&n, c + pos + 1, sizeof n);
        else
            n = uint32_t(c[pos + 1]) | (uint32_t(c[pos + 2]) << 16);
        const uint64_t next = pos + kHeaderUnits + n;
        if (next >= length || n > uint64_t(INT_MAX)) break;
        pos = next;
    }
    return ItemCursor();
}

ItemCursor FindValidKey(const ContCampo& bag, int key) {
    return ContCampo::IsValidFieldKey(key) ? FindItem(bag, unsigned(key)) : ItemCursor();
}

// A value reads back without its zero units, as appending them one by one would.
void ReadValue(const ItemCursor& item, CStringW& out) {
    if (!item.Valid() || !item.ValueFits()) {
        out.Clear();
        return;
    }
    const std::u16string_view units(item.Value(), item.Length());
    if (units.find(u'\0') == std::u16string_view::npos) {
        out.SetText(units.data(), unsigned(units.size()));
        return;
    }
    std::u16string kept;
    for (char16_t ch : units)
        if (ch) kept.push_back(ch);
    out.SetText(kept.data(), unsigned(kept.size()));
}

bool ValueEquals(const ItemCursor& item, const CStringW& text, bool ignoreCase) {
    const std::u16string_view wanted = text.Characters();
    size_t matched = 0;
    if (item.Valid() && item.ValueFits()) {
        const char16_t* p = item.Value();
        for (uint32_t i = 0, n = item.Length(); i < n; ++i) {
            const char16_t ch = p[i];
            if (!ch) continue;
            if (matched == wanted.size()) return false;
            const char16_t other = wanted[matched++];
            if (ignoreCase ? ToUpperW(ch) != ToUpperW(other) : ch != other) return false;
        }
    }
    return matched == wanted.size();
}

} // namespace

// ---- The item index
//
// A row's cells are read many times between its writes, and each read used to
// walk the bag from its start. The index holds the key and position of every
// item of the bags read last, so a read is a scan of a few
// keys. It is kept only for bags whose items all fit and hold each key once
// (every bag this program writes); any other is read by the walk. A bag's own
// writes keep its index up to date; the text operations of the base drop it
// first (they test the buffer's indexed mark); a change of buffer or length
// that slipped past both would still never be read as valid.

struct ContCampo::ItemIndex {
    static constexpr int kMaxItems = 64;
    static constexpr int32_t kNotIndexed = -1;

    const void* owner;
    const CStringRefW* record;
    uint32_t length;
    // Items; kNotIndexed for a bag read by the walk.
    int32_t count;
    // Bit key % 128 is set for every key held (and may stay set for a key
    // that went): most absent keys are told at once.
    uint64_t present[2];
    uint16_t keys[kMaxItems];
    uint32_t pos[kMaxItems];

    static uint64_t Bit(unsigned key) { return uint64_t(1) << (key & 63); }
    bool MayHold(unsigned key) const { return present[(key >> 6) & 1] & Bit(key); }
    void Push(unsigned key, uint32_t at) {
        keys[count] = uint16_t(key);
        pos[count] = at;
        present[(key >> 6) & 1] |= Bit(key);
        ++count;
    }
    // Ordinal of key's item, -1 when absent.
    int Find(unsigned key) const {
        if (!MayHold(key)) return -1;
#if defined(__SSE2__)
        const __m128i wanted = _mm_set1_epi16(short(key));
        for (int i = 0; i < count; i += 8) {
            const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(keys + i));
            const unsigned hits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(eight, wanted)));
            if (hits) {
                const int at = i + std::countr_zero(hits) / 2;
                return at < count ? at : -1;
            }
        }
        return -1;
#else
        for (int i = 0; i < count; ++i)
            if (keys[i] == key) return i;
        return -1;
#endif
    }
    // The item at ordinal i (at position at) is gone and the items after it
    // moved down by size. The entries need not follow the item order (a key
    // is held once), so the last entry takes the free place.
    void Erase(int i, uint32_t at, uint32_t size) {
        --count;
        keys[i] = keys[count];
        pos[i] = pos[count];
        for (int j = 0; j < count; ++j)
            pos[j] -= pos[j] > at ? size : 0;
    }
};

struct ContCampo::IndexTable {
    static constexpr int kEntries = 4;
    ItemIndex entries[kEntries];
    // The entry the next new index takes, round robin.
    unsigned next;
};

// Plain data, zero at the start of each thread: no constructor runs.
thread_local ContCampo::IndexTable ContCampo::t_indexTable;

ContCampo::~ContCampo() {
    // A bag with an index has its buffer marked; most bags never had one.
    if (!m_ref->indexed) return;
    for (ItemIndex& index : t_indexTable.entries)
        if (index.owner == this) DropIndex(this, m_ref);
}

void ContCampo::DropIndex(const void* owner, CStringRefW* record) {
    bool recordStillIndexed = false;
    for (ItemIndex& index : t_indexTable.entries) {
        if (index.owner == owner)
            index.owner = nullptr;
        else if (index.owner && index.record == record)
            recordStillIndexed = true;
    }
    if (!recordStillIndexed && record->indexed) record->indexed = false;
}

ContCampo::ItemIndex* ContCampo::CurrentIndex() const {
    for (ItemIndex& index : t_indexTable.entries)
        if (index.owner == this)
            return index.record == m_ref && index.length == m_ref->length ? &index : nullptr;
    return nullptr;
}

const ContCampo::ItemIndex* ContCampo::IndexForReading() const {
    ItemIndex* own = nullptr;
    for (ItemIndex& index : t_indexTable.entries) {
        if (index.owner != this) continue;
        if (index.record == m_ref && index.length == m_ref->length) return &index;
        own = &index;
        break;
    }
    // An empty bag is read at once without one.
    if (m_ref->length == 0) return nullptr;
    IndexTable& table = t_indexTable;
    if (!own) {
        own = &table.entries[table.next++ % IndexTable::kEntries];
        if (own->owner) own->owner = nullptr;
    }
    BuildIndex(*own);
    return own;
}

void ContCampo::BuildIndex(ItemIndex& index) const {
    index.owner = this;
    RebindIndex(index);
    index.count = 0;
    const char16_t* c = m_ref->chars;
    const uint64_t length = m_ref->length;
    // The readers see no item in a text without room for its terminator.
    if (!c || length >= m_ref->capacity) {
        index.count = ItemIndex::kNotIndexed;
        return;
    }
    index.present[0] = index.present[1] = 0;
    uint64_t pos = 0;
    while (pos < length) {
        if (pos + kHeaderUnits > length || c[pos] == 0 || index.count == ItemIndex::kMaxItems) {
            index.count = ItemIndex::kNotIndexed;
            return;
        }
        uint32_t units;
        std::memcpy(&units, c + pos + 1, sizeof units);
        if constexpr (std::endian::native != std::endian::little)
            units = uint32_t(c[pos + 1]) | (uint32_t(c[pos + 2]) << 16);
        const uint64_t next = pos + kHeaderUnits + units;
        if (units > uint64_t(INT_MAX) || next > length) {
            index.count = ItemIndex::kNotIndexed;
            return;
        }
        // A key held twice sends the bag to the walk.
        const unsigned key = c[pos];
        if (index.Find(key) >= 0) {
            index.count = ItemIndex::kNotIndexed;
            return;
        }
        index.Push(key, uint32_t(pos));
        pos = next;
    }
}

void ContCampo::RebindIndex(ItemIndex& index) const {
    index.record = m_ref;
    index.length = m_ref->length;
    // The shared empty buffer is never written, so it needs no mark.
    if (!m_ref->permanent) m_ref->indexed = true;
}

unsigned ContCampo::ItemPos(unsigned key) const {
    if (const ItemIndex* index = IndexForReading(); index && index->count != ItemIndex::kNotIndexed) {
        const int i = index->Find(key);
        return i < 0 ? kNoItem : index->pos[i];
    }
    const ItemCursor item = FindItem(*this, key);
    return item.Valid() ? item.Pos() : kNoItem;
}

bool ContCampo::Reserve(unsigned capacity) {
    ItemIndex* index = CurrentIndex();
    const bool done = CStringWBase::Reserve(capacity);
    // The units stay as they were, possibly in another buffer.
    if (index) RebindIndex(*index);
    return done;
}

ContCampo& ContCampo::operator=(const ContCampo& other) {
    if (this == &other) return *this;
    DropIndex(this, m_ref);
    if (m_ref->refCount.load(std::memory_order_relaxed) == 1) {
        const unsigned n = other.GetLength();
        if (n == 0) {
            Clear();
            return *this;
        }
        if (n < GetCapacity()) {
            std::memcpy(Chars(), other.GetData(), size_t(n) * sizeof(char16_t));
            Chars()[n] = 0;
            SetLengthRaw(n);
            return *this;
        }
    }
    ShareFrom(other);
    return *this;
}

unsigned ContCampo::NextItem(unsigned pos) const {
    if (pos == kNoItem) {
        const ItemCursor first(*this);
        return first.Valid() ? first.Pos() : kNoItem;
    }
    ItemCursor it(*this, pos);
    if (!it.Valid()) return kNoItem;
    it.Next();
    return it.Valid() ? it.Pos() : kNoItem;
}

// ---- Reading

bool ContCampo::GetText(int key, CStringW& out) const {
    ReadValue(IsValidFieldKey(key) ? ItemCursor(*this, ItemPos(unsigned(key))) : ItemCursor(), out);
    return true;
}

namespace {

// GetLong of one item, straight from its stored units. Zero units are left
// out of a value as GetText leaves them out.
int ItemLong(const ItemCursor& item) {
    if (!item.Valid() || !item.ValueFits()) return 0;
    const std::u16string_view units(item.Value(), item.Length());
    if (units.find(u'\0') == std::u16string_view::npos) return ReadLeadingInt(units);
    CStringW value;
    ReadValue(item, value);
    return value.ToLong();
}

} // namespace

int ContCampo::GetLong(int key) const {
    return IsValidFieldKey(key) ? ItemLong(ItemCursor(*this, ItemPos(unsigned(key)))) : 0;
}

void ContCampo::GetLongs(int first, int count, int* out) const {
    if (count <= 0) return;
    std::fill(out, out + count, 0);
    // The first item of a key is the one GetLong reads; later ones are skipped.
    bool small[16] = {};
    std::vector<bool> large(count > 16 ? size_t(count) : 0, false);
    auto seen = [&](int i) { return count > 16 ? bool(large[size_t(i)]) : small[i]; };
    auto mark = [&](int i) {
        if (count > 16)
            large[size_t(i)] = true;
        else
            small[i] = true;
    };
    int left = count;
    for (ItemCursor item(*this); item.Valid() && left > 0; item.Next()) {
        const int i = int(item.Key()) - first;
        if (i < 0 || i >= count || seen(i) || !IsValidFieldKey(int(item.Key()))) continue;
        mark(i);
        --left;
        out[i] = ItemLong(item);
    }
}

double ContCampo::GetDouble(int key) const {
    CStringW value;
    GetText(key, value);
    return value.ToDouble();
}

bool ContCampo::ValueView(int key, std::u16string_view& view) const {
    view = {};
    if (!IsValidFieldKey(key)) return true;
    const ItemCursor item(*this, ItemPos(unsigned(key)));
    if (!item.Valid() || !item.ValueFits()) return true;
    const std::u16string_view units(item.Value(), item.Length());
    const size_t zero = units.find(u'\0');
    if (zero == std::u16string_view::npos) {
        view = units;
        return true;
    }
    // Zero units at the end only (as this program stores them) leave the text before them.
    if (units.find_first_not_of(u'\0', zero) != std::u16string_view::npos) return false;
    view = units.substr(0, zero);
    return true;
}

std::u16string_view ContCampo::StoredUnits(int key) const {
    if (!IsValidFieldKey(key)) return {};
    // Checks that look at a cell or two of many rows walk; an index there
    // would cost more than it saves.
    unsigned pos = kNoItem;
    if (const ItemIndex* index = CurrentIndex(); index && index->count != ItemIndex::kNotIndexed) {
        const int i = index->Find(unsigned(key));
        if (i >= 0) pos = index->pos[i];
    } else if (const ItemCursor found = FindItem(*this, unsigned(key)); found.Valid()) {
        pos = found.Pos();
    }
    const ItemCursor item(*this, pos);
    if (!item.Valid() || !item.ValueFits()) return {};
    return std::u16string_view(item.Value(), item.Length());
}

bool ContCampo::TextEquals(int key, const CStringW& text) const {
    return ValueEquals(IsValidFieldKey(key) ? ItemCursor(*this, ItemPos(unsigned(key))) : ItemCursor(), text,
                       false);
}

// ---- Writing

bool ContCampo::RemoveItemAt(unsigned pos) {
    ItemCursor next(*this, pos);
    next.Next();
    char16_t* c = Chars();
    if (next.Valid()) {
        const unsigned tail = GetLength() - next.Pos();
        std::memmove(c + pos, c + next.Pos(), size_t(tail) * sizeof(char16_t));
        SetLengthRaw(pos + tail);
        c[pos + tail] = 0;
        return true;
    }
    c[pos] = c[pos + 1] = c[pos + 2] = 0;
    SetLengthRaw(pos);
    return false;
}

int ContCampo::AppendItem(unsigned key, const char16_t* value, unsigned n, unsigned end) {
    // Units after the last readable item (a damaged tail) would hide the new
    // item from every reader, so they go before it is written.
    if (end < GetLength()) {
        SetLengthRaw(end);
        Chars()[end] = 0;
    }
    const uint64_t length = GetLength();
    const uint64_t needed = length + n + kHeaderUnits + 1;
    if (needed >= 0xFFFFFFFFu || !Reserve(unsigned(needed)) || needed > GetCapacity()) return 10;
    char16_t* c = Chars() + length;
    c[0] = char16_t(key);
    c[1] = char16_t(n & 0xFFFF);
    c[2] = char16_t(n >> 16);
    // A value keeps its length; units from its first zero on are stored as zeros.
    const size_t kept = std::u16string_view(value, n).find(u'\0');
    const size_t copied = kept == std::u16string_view::npos ? n : kept;
    char16_t* units = c + kHeaderUnits;
    std::memcpy(units, value, copied * sizeof(char16_t));
    for (size_t i = copied; i <= n; ++i)
        units[i] = 0; // and the terminator
    SetLengthRaw(unsigned(length + n + kHeaderUnits));
    return 0;
}

int ContCampo::SetIndexedItem(ItemIndex& index, unsigned key, const char16_t* value, unsigned n) {
    // The index says the items all fit and hold each key once: SetItem's
    // rewrite in place, without its walk. Whatever happens, the index follows.
    struct Follow {
        const ContCampo& bag;
        ItemIndex& index;
        ~Follow() { bag.RebindIndex(index); }
    } follow{*this, index};
    const int found = index.Find(key);
    if (n == 0 && found < 0) return 0;
    if (n > 0 && found < 0 && index.count == ItemIndex::kMaxItems) index.count = ItemIndex::kNotIndexed;
    const uint64_t length = GetLength();
    const uint64_t foundPos = found < 0 ? 0 : index.pos[found];
    uint64_t foundSize = 0;
    if (found >= 0) {
        uint32_t units;
        std::memcpy(&units, GetData() + foundPos + 1, sizeof units);
        if constexpr (std::endian::native != std::endian::little)
            units = uint32_t(GetData()[foundPos + 1]) | (uint32_t(GetData()[foundPos + 2]) << 16);
        foundSize = kHeaderUnits + units;
    }
    const uint64_t needed = n > 0 ? length - foundSize + n + kHeaderUnits + 1 : 0;
    if (needed >= 0xFFFFFFFFu) return 10;
    // (The base's Reserve: the index is followed once, at the end.)
    const auto roomy = [&] {
        return needed == 0 || (CStringWBase::Reserve(unsigned(needed)) && needed <= GetCapacity());
    };
    if (!roomy() || !MakeUnique() || !roomy()) return 10;
    char16_t* w = Chars();
    uint64_t end = length;
    if (found >= 0) {
        std::memmove(w + foundPos, w + foundPos + foundSize,
                     size_t(length - foundPos - foundSize) * sizeof(char16_t));
        end -= foundSize;
        if (index.count != ItemIndex::kNotIndexed) index.Erase(found, uint32_t(foundPos), uint32_t(foundSize));
    }
    if (n > 0) {
        // AppendItem's writing; the room is there.
        char16_t* c = w + end;
        c[0] = char16_t(key);
        c[1] = char16_t(n & 0xFFFF);
        c[2] = char16_t(n >> 16);
        char16_t* units = c + kHeaderUnits;
        unsigned i = 0;
        for (; i < n && value[i]; ++i)
            units[i] = value[i];
        for (; i < n; ++i)
            units[i] = 0;
        if (index.count != ItemIndex::kNotIndexed) index.Push(key, uint32_t(end));
        end += kHeaderUnits + n;
    }
    SetLengthRaw(unsigned(end));
    w[end] = 0;
    return 0;
}

int ContCampo::SetItem(int key, const char16_t* value, unsigned n) {
    if (!IsValidFieldKey(key)) return 0;
    if (!value) n = 0;
    if (ItemIndex* index = CurrentIndex(); index && index->count != ItemIndex::kNotIndexed)
        return SetIndexedItem(*index, unsigned(key), value, n);
    DropIndex(this, m_ref);
    // One walk finds the key's item and the end of the items. A bag whose
    // items all fit and hold the key at most once (every bag this program
    // writes) is rewritten in place; any other goes the long way below.
    const char16_t* c = GetData();
    const uint64_t length = c ? GetLength() : 0;
    uint64_t pos = 0, found = 0, foundPos = 0, foundSize = 0;
    bool whole = true;
    while (pos < length) {
        if (pos + kHeaderUnits > length || c[pos] == 0) {
            whole = false;
            break;
        }
        uint32_t units;
        if constexpr (std::endian::native == std::endian::little)
            std::memcpy(&units, c + pos + 1, sizeof units);
        else
            units = uint32_t(c[pos + 1]) | (uint32_t(c[pos + 2]) << 16);
        const uint64_t next = pos + kHeaderUnits + units;
        if (units > uint64_t(INT_MAX) || next > length) {
            whole = false;
            break;
        }
        if (c[pos] == unsigned(key) && found++ == 0) {
            foundPos = pos;
            foundSize = next - pos;
        }
        pos = next;
    }
    const bool inPlace = whole && found <= 1;
    if (n == 0 && found == 0 && inPlace) return 0; // nothing to remove
    // Room first, in a buffer of its own: a bag that cannot grow is left as it
    // was. (A shared bag's copy may come with less room than reserved.)
    const uint64_t needed = n > 0 ? length - (inPlace ? foundSize : 0) + n + kHeaderUnits + 1 : 0;
    if (needed >= 0xFFFFFFFFu) return 10;
    const auto roomy = [&] { return needed == 0 || (Reserve(unsigned(needed)) && needed <= GetCapacity()); };
    if (!roomy() || !MakeUnique() || !roomy()) return 10;
    if (inPlace) {
        uint64_t end = length;
        if (found == 1) {
            char16_t* w = Chars();
            std::memmove(w + foundPos, w + foundPos + foundSize,
                         size_t(length - foundPos - foundSize) * sizeof(char16_t));
            end -= foundSize;
            SetLengthRaw(unsigned(end));
            w[end] = 0;
        }
        return n == 0 ? 0 : AppendItem(unsigned(key), value, n, unsigned(end));
    }
    // Every item of the key goes, the duplicates of a bag read from outside
    // too: the new value is the one every reader then finds.
    RemoveKey(key);
    if (n == 0) return 0;
    uint64_t end = 0;
    for (ItemCursor it(*this); it.Valid(); it.Next()) {
        if (!it.ValueFits()) {
            end = it.Pos();
            break;
        }
        end = it.End();
    }
    return AppendItem(unsigned(key), value, n, unsigned(end));
}

int ContCampo::SetText(int key, const CStringW& value) {
    return SetItem(key, value.GetData(), value.GetLength());
}

int ContCampo::AppendNewKey(int key, const CStringW& value) {
    DropIndex(this, m_ref);
    if (!IsValidFieldKey(key) || !value.HasText()) return 0;
    if (!MakeUnique()) return 10;
    // Growing by half again keeps a bag built item by item linear.
    const uint64_t needed = uint64_t(GetLength()) + value.GetLength() + kHeaderUnits + 1;
    if (needed > GetCapacity() && needed < 0x7FFFFFFFu)
        Reserve(unsigned(std::min<uint64_t>(needed + needed / 2, 0x7FFFFFFEu)));
    return AppendItem(unsigned(key), value.GetData(), value.GetLength(), GetLength());
}

int ContCampo::SetInt(int key, int value) {
    if (value == 0) return SetItem(key, nullptr, 0);
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    char16_t units[16];
    const unsigned n = unsigned(result.ptr - digits);
    for (unsigned i = 0; i < n; ++i)
        units[i] = char16_t(digits[i]);
    return SetItem(key, units, n);
}

bool ContCampo::SetTextIfChanged(int key, const CStringW& text) {
    if (!IsValidFieldKey(key) || TextEquals(key, text)) return false;
    return SetText(key, text) == 0;
}

bool ContCampo::CopyKeyFrom(int key, const ContCampo& other) {
    if (!IsValidFieldKey(key)) return false;
    // The other bag's units stay where they are while this one is written
    // (a shared buffer is copied first), unless the other bag is this one.
    std::u16string_view view;
    if (&other != this && other.ValueView(key, view)) {
        SetItem(key, view.data(), unsigned(view.size()));
        return true;
    }
    CStringW value;
    other.GetText(key, value);
    SetText(key, value);
    return true;
}

int ContCampo::RemoveKey(int key) {
    if (!IsValidFieldKey(key)) return 0;
    if (ItemIndex* index = CurrentIndex(); index && index->count != ItemIndex::kNotIndexed) {
        const int found = index->Find(unsigned(key));
        if (found < 0) return 0;
        if (MakeUnique()) {
            const unsigned pos = index->pos[found];
            const ItemCursor item(*this, pos);
            const uint32_t size = uint32_t(item.End() - pos);
            RemoveItemAt(pos);
            index->Erase(found, pos, size);
        }
        RebindIndex(*index);
        return 0;
    }
    DropIndex(this, m_ref);
    const ItemCursor first = FindValidKey(*this, key);
    if (!first.Valid() || !MakeUnique()) return 0;
    // A bag read from outside may hold a key twice; removing an item moves the
    // rest down to its place, so the walk goes on from there.
    unsigned pos = first.Pos();
    for (;;) {
        ItemCursor it(*this, pos);
        while (it.Valid() && it.Key() != unsigned(key))
            it.Next();
        if (!it.Valid()) break;
        pos = it.Pos();
        RemoveItemAt(pos);
    }
    return 0;
}

int ContCampo::RemoveKeyRange(int first, int last) {
    if (!IsValidFieldKey(first) || !IsValidFieldKey(last) || last < first) return 0;
    const auto inRange = [&](unsigned key) { return int(key) >= first && int(key) <= last; };
    ItemCursor it(*this);
    while (it.Valid() && !inRange(it.Key()))
        it.Next();
    if (!it.Valid()) return 0;
    DropIndex(this, m_ref);
    if (!MakeUnique()) return 0;
    // One walk: the items kept move down over the removed ones. An item spans
    // up to the next readable one, so units after the last readable item stay
    // when that item stays and go with it, as removing key by key does.
    const unsigned length = GetLength();
    char16_t* c = Chars();
    unsigned kept = it.Pos();
    for (it = ItemCursor(*this, kept); it.Valid();) {
        const unsigned pos = it.Pos();
        const bool remove = inRange(it.Key());
        it.Next();
        if (remove) continue;
        const unsigned end = it.Valid() ? it.Pos() : length;
        std::memmove(c + kept, c + pos, size_t(end - pos) * sizeof(char16_t));
        kept += end - pos;
    }
    SetLengthRaw(kept);
    c[kept] = 0;
    return 0;
}

void ContCampo::RenameKey(int oldKey, int newKey) {
    DropIndex(this, m_ref);
    if (!IsValidFieldKey(oldKey) || !IsValidFieldKey(newKey) || oldKey == newKey) return;
    if (!FindValidKey(*this, oldKey).Valid() || !MakeUnique()) return;
    for (ItemCursor it(*this); it.Valid(); it.Next())
        if (it.Key() == unsigned(oldKey)) Chars()[it.Pos()] = char16_t(newKey);
}

void ContCampo::ToggleSign(int key) {
    CStringW value;
    GetText(key, value);
    if (!value.HasText()) return;
    value.ToggleSign();
    SetText(key, value);
}

// ---- Keys

bool ContCampo::HasAnyKey(int k1, int k2, int k3) const {
    const int keys[] = {k1, k2, k3};
    if (GetLength() == 0) return false;
    if (const ItemIndex* index = IndexForReading(); index && index->count != ItemIndex::kNotIndexed) {
        for (int k : keys)
            if (IsValidFieldKey(k) && index->Find(unsigned(k)) >= 0) return true;
        return false;
    }
    for (ItemCursor it(*this); it.Valid(); it.Next())
        for (int k : keys)
            if (IsValidFieldKey(k) && it.Key() == unsigned(k)) return true;
    return false;
}

bool ContCampo::HasAnyKey(std::initializer_list<int> keys) const {
    if (GetLength() == 0) return false;
    if (const ItemIndex* index = IndexForReading(); index && index->count != ItemIndex::kNotIndexed) {
        for (int k : keys)
            if (IsValidFieldKey(k) && index->Find(unsigned(k)) >= 0) return true;
        return false;
    }
    // Keys within 64 of each other are tested with one mask per item.
    unsigned low = unsigned(kMaxKey) + 1, high = 0;
    for (int k : keys) {
        if (!IsValidFieldKey(k)) continue;
        low = std::min(low, unsigned(k));
        high = std::max(high, unsigned(k));
    }
    if (high == 0) return false;
    if (high - low < 64) {
        uint64_t mask = 0;
        for (int k : keys)
            if (IsValidFieldKey(k)) mask |= uint64_t(1) << (unsigned(k) - low);
        for (ItemCursor it(*this); it.Valid(); it.Next()) {
            const unsigned key = it.Key();
            if (key >= low && key <= high && (mask >> (key - low) & 1)) return true;
        }
        return false;
    }
    for (ItemCursor it(*this); it.Valid(); it.Next())
        for (int k : keys)
            if (IsValidFieldKey(k) && it.Key() == unsigned(k)) return true;
    return false;
}

int ContCampo::MaxKey() const {
    unsigned highest = 0;
    for (ItemCursor it(*this); it.Valid(); it.Next())
        highest = std::max(highest, it.Key());
    return int(highest);
}

int ContCampo::CountItems() const {
    int count = 0;
    for (ItemCursor it(*this); it.Valid(); it.Next())
        ++count;
    return count;
}

int ContCampo::FirstFreeKey() const {
    std::bitset<kMaxKey + 1> present;
    for (ItemCursor it(*this); it.Valid(); it.Next())
        if (it.Key() <= unsigned(kMaxKey)) present.set(it.Key());
    for (int k = 1; k < kMaxKey; ++k)
        if (!present.test(size_t(k))) return k;
    return 0;
}

int ContCampo::NextKey(int key) const {
    if (key == 0) {
        const ItemCursor first(*this);
        return first.Valid() ? int(first.Key()) : 0;
    }
    ItemCursor it = FindValidKey(*this, key);
    if (!it.Valid()) return 0;
    it.Next();
    return it.Valid() ? int(it.Key()) : 0;
}

std::vector<CStringW> ContCampo::ValuesByKey() const {
    std::vector<CStringW> values(size_t(MaxKey()) + 1);
    std::vector<bool> seen(values.size());
    for (ItemCursor it(*this); it.Valid(); it.Next()) {
        if (seen[it.Key()]) continue;
        seen[it.Key()] = true;
        ReadValue(it, values[it.Key()]);
    }
    return values;
}

int ContCampo::FindKeyByValue(const CStringW& text) const {
    if (text.Characters().empty()) return 0;
    for (ItemCursor it(*this); it.Valid(); it.Next())
        if (ValueEquals(it, text, false)) return int(it.Key());
    return 0;
}

int ContCampo::FindKeyByValueNoCase(const CStringW& text) const {
    if (text.Characters().empty()) return 0;
    for (ItemCursor it(*this); it.Valid(); it.Next())
        if (ValueEquals(it, text, true)) return int(it.Key());
    return 0;
}

bool ContCampo::Equals(const ContCampo& other) const {
    if (CountItems() != other.CountItems()) return false;
    // Each key as GetText reads it on both sides: a key repeated in a bag
    // (renamed onto another, or read from outside) reads its first item.
    const auto readsAllOf = [](const ContCampo& bag, const ContCampo& into) {
        CStringW value;
        for (ItemCursor it(bag); it.Valid(); it.Next()) {
            ReadValue(FindItem(bag, it.Key()), value);
            if (!ValueEquals(FindItem(into, it.Key()), value, false)) return false;
        }
        return true;
    };
    return readsAllOf(*this, other) && readsAllOf(other, *this);
}

// ---- Separated texts and the old 8-bit form

void ContCampo::SplitText(const CStringW& text, char16_t separator, bool quoted, QuoteRule rule) {
    DropIndex(this, m_ref);
    if (rule == kQuoteAtFieldStart) {
        // Line ends are ordinary characters of a single text.
        RecordRead read;
        Clear();
        SplitFieldsOf(text.Units(), 0, separator, quoted, false, {}, read);
        return;
    }
    Clear();
    const char16_t* p = text.GetData();
    const unsigned n = text.GetLength();
    std::u16string field;
    int key = 1;
    bool inQuotes = false;
    // Keys only grow here, so every field is appended without a search.
    const auto store = [&] {
        if (!field.empty()) AppendItem(unsigned(key), field.data(), unsigned(field.size()), GetLength());
        field.clear();
    };
    for (unsigned i = 0; i < n; ++i) {
        const char16_t ch = p[i];
        if (quoted && ch == u'\\' && i + 1 < n && p[i + 1] == u'"') {
            field.push_back(u'"');
            ++i;
        } else if (quoted && ch == u'"') {
            inQuotes = !inQuotes;
        } else if (ch == separator && !inQuotes) {
            store();
            if (++key > kMaxKey) return;
        } else if (ch) {
            field.push_back(ch);
        }
    }
    store();
}

size_t ContCampo::SplitRecord(std::u16string_view text, size_t start, char16_t separator, bool quoted,
                              std::span<const size_t> plainQuotes, RecordRead& read) {
    DropIndex(this, m_ref);
    Clear();
    return SplitFieldsOf(text, start, separator, quoted, true, plainQuotes, read);
}

size_t ContCampo::SplitFieldsOf(std::u16string_view text, size_t start, char16_t separator, bool quoted,
                                bool stopAtLineEnd, std::span<const size_t> plainQuotes, RecordRead& read) {
    std::u16string field;
    int key = 1;
    int count = 1;
    read.fields = 1;
    bool inGroup = false;
    size_t groupStart = 0;
    bool groupCrossedLine = false;
    bool fieldStart = true;
    size_t nextPlain = 0;
    // Keys only grow here, so every field is appended without a search.
    const auto store = [&] {
        if (!field.empty() && key <= kMaxKey)
            AppendItem(unsigned(key), field.data(), unsigned(field.size()), GetLength());
        field.clear();
    };
    const size_t n = text.size();
    // A closing quote stands before a separator, a line end or the text's
    // end; the writer puts a value's trailing backslashes after it.
    const auto closesGroup = [&](size_t quote) {
        size_t j = quote + 1;
        while (j < n && text[j] == u'\\')
            ++j;
        return j == n || text[j] == separator || text[j] == u'\r' || text[j] == u'\n';
    };
    const auto broken = [&] {
        read.end = kEndBrokenGroup;
        read.brokenQuote = groupStart;
        read.fields = count;
        return n;
    };
    for (size_t i = start; i < n; ++i) {
        const char16_t ch = text[i];
        if (stopAtLineEnd && (ch == u'\r' || ch == u'\n') && !inGroup) {
            store();
            const char16_t other = ch == u'\r' ? u'\n' : u'\r';
            if (i + 1 < n && text[i + 1] == other) ++i;
            read.end = kEndLine;
            read.fields = count;
            return i + 1;
        }
        if (quoted && ch == u'\\' && i + 1 < n && text[i + 1] == u'"') {
            field.push_back(u'"');
            ++i;
        } else if (quoted && ch == u'"' && inGroup) {
            if (i + 1 < n && text[i + 1] == u'"') {
                // Doubled inside a group, as other programs write a quote.
                field.push_back(u'"');
                ++i;
            } else if (closesGroup(i)) {
                inGroup = false;
            } else if (stopAtLineEnd && groupCrossedLine) {
                return broken();
            } else {
                inGroup = false;
            }
        } else if (quoted && ch == u'"' && fieldStart) {
            while (nextPlain < plainQuotes.size() && plainQuotes[nextPlain] < i)
                ++nextPlain;
            if (nextPlain < plainQuotes.size() && plainQuotes[nextPlain] == i) {
                field.push_back(ch);
            } else {
                inGroup = true;
                groupStart = i;
                groupCrossedLine = false;
            }
        } else if (ch == separator && !inGroup) {
            store();
            // Past the last key the fields are read but not kept.
            if (key <= kMaxKey) ++key;
            if (count < INT_MAX) ++count;
            fieldStart = true;
            continue;
        } else if (ch) {
            if (ch == u'\r' || ch == u'\n') groupCrossedLine = true;
            field.push_back(ch);
        }
        fieldStart = false;
    }
    if (inGroup && stopAtLineEnd) return broken();
    store();
    read.end = kEndText;
    read.fields = count;
    return n;
}

void ContCampo::JoinValues(CStringW& out, char16_t separator, bool quote) const {
    const int maxKey = MaxKey();
    // One walk finds the first item of every key; absent keys still keep their place.
    std::vector<unsigned> firstOfKey(size_t(maxKey) + 1, kNoItem);
    for (ItemCursor it(*this); it.Valid(); it.Next())
        if (firstOfKey[it.Key()] == kNoItem) firstOfKey[it.Key()] = it.Pos();
    std::u16string joined;
    CStringW value;
    for (int k = 1; k <= maxKey; ++k) {
        if (k > 1) joined.push_back(separator);
        if (!IsValidFieldKey(k) || firstOfKey[size_t(k)] == kNoItem) continue;
        ReadValue(ItemCursor(*this, firstOfKey[size_t(k)]), value);
        const std::u16string_view units = value.Characters();
        if (!quote) {
            joined.append(units);
            continue;
        }
        AppendQuotedField(joined, units, separator);
    }
    out.SetText(joined.data(), unsigned(joined.size()));
}

void ContCampo::AppendQuotedField(std::u16string& out, std::u16string_view units, char16_t separator) {
    const bool wrap =
        units.find_first_of(std::u16string{separator, u'\r', u'\n'}) != std::u16string_view::npos;
    // A closing quote right after a backslash would read as \", so it goes
    // before the value's trailing backslashes.
    size_t body = units.size();
    if (wrap)
        while (body > 0 && units[body - 1] == u'\\')
            --body;
    if (wrap) out.push_back(u'"');
    for (size_t i = 0; i < body; ++i) {
        if (units[i] == u'"') out.push_back(u'\\');
        out.push_back(units[i]);
    }
    if (wrap) out.push_back(u'"');
    out.append(units.substr(body));
}

void ContCampo::FromLegacyText(std::string_view text8) {
    FromLegacyText(text8, LegacyCodePage());
}

void ContCampo::FromLegacyText(std::string_view text8, const LegacyCodePage& codePage) {
    DropIndex(this, m_ref);
    Clear();
    const size_t end = std::min(text8.size(), text8.find('\0'));
    int key = 0;
    std::u16string value;
    for (size_t i = 0; i < end;) {
        const unsigned char byte = static_cast<unsigned char>(text8[i]);
        if (byte != 1) {
            value.push_back(codePage.Decode(byte));
            ++i;
            continue;
        }
        if (!value.empty()) SetItem(key, value.data(), unsigned(value.size()));
        value.clear();
        if (i + 1 >= end) break;
        const unsigned char keyByte = static_cast<unsigned char>(text8[i + 1]);
        key = keyByte <= 128 ? keyByte - 1 : keyByte + 383;
        i += 2;
    }
    if (!value.empty()) SetItem(key, value.data(), unsigned(value.size()));
}

bool ContCampo::IsWellFormed() const {
    const uint64_t length = GetLength();
    const uint64_t capacity = GetCapacity();
    const char16_t* c = GetData();
    if (length == 0) return true;
    if (!c) return false;
    uint64_t p = 0;
    while (p < length) {
        if (c[p] == 0) return true;
        if (p + kHeaderUnits > length) return false;
        const uint64_t n = unsigned(c[p + 1]) | (unsigned(c[p + 2]) << 16);
        if (n > uint64_t(INT_MAX) || n > length || n > capacity) return false;
        const uint64_t q = p + kHeaderUnits + n;
        if (q > length || q > capacity) return false;
        p = q;
    }
    return true;
}

// ---- Amounts

AmountDecimal& ContCampo::GetAmount(AmountDecimal& out, int key) const {
    CStringW value;
    GetText(key, value);
    return value.ToDecimal(out);
}

int ContCampo::ApplyAmountOp(int key, CStringW& amount, int decimals, int roundingType, int op) {
    if (!IsValidFieldKey(key)) return 0;
    if (op == 3) return RemoveKey(key);
    AmountDecimal value;
    if (op == 0) {
        amount.ToDecimal(value);
        amount.SetDecimal(value, decimals, roundingType, false);
        return SetText(key, amount);
    }
    GetAmount(value, key);
    if (op == 1 || op == 2) {
        AmountDecimal operand;
        amount.ToDecimal(operand);
        if (op == 1)
            value += operand;
        else
            value -= operand;
    }
    if (value.IsZero()) return RemoveKey(key);
    CStringW rounded;
    rounded.SetDecimal(value, decimals, roundingType, false);
    return SetText(key, rounded);
}
