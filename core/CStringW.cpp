/*
 * Implements copy-on-write texts over CStringRefW records. Copies share one record by reference
 * count, and a change first secures an unshared buffer through MakeUnique, Reserve or
 * PrepareOverwrite. Records are taken from and returned to the pool through AcquireRecord and
 * ReleaseRecord, and a shared text that is emptied switches to the shared empty record instead of
 * copying. CStringW builds its editing on a few primitives: insertions go through InsertAt,
 * deletions through DeleteRange, and whole-content assignment through SetText. Requests are capped
 * at kMaxRequest, the largest value that RoundCapacity64 leaves unchanged, so a capacity plus its
 * rounding never wraps past 32 bits.
 */
#include "core/CStringW.h"

#include "core/CharClass.h"
#include "core/ContCampo.h"
#include "core/ListaCStringRefSalvati.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Largest request whose rounded capacity still fits in 32 bits.
constexpr uint64_t kMaxRequest = 0xFFFFFFC0u;

// A null pointer counts as length 0.
size_t Len16(const char16_t* p) {
    size_t n = 0;
    if (p)
        while (p[n])
            ++n;
    return n;
}

// memmove permits the overlapping shifts done by InsertAt, InsertChar and DeleteRange. With n = 0
// the call is skipped, so a null buffer is never passed.
void Copy16(char16_t* to, const char16_t* from, size_t n) {
    if (n) std::memmove(to, from, n * sizeof(char16_t));
}

// The permanent empty record's count is kPermanentCount, so it always reads as shared here and is
// never written in place.
bool IsShared(const CStringRefW* r) {
    return r->refCount.load(std::memory_order_acquire) > 1;
}

} // namespace

// ---------------------------------------------------------------------------
// CStringWBase: buffer handling

CStringWBase::CStringWBase(const CStringWBase& other) : m_ref(other.m_ref) {
    AddReference(m_ref);
}

// The reference is added before the old one is released, so sharing a text's own record never lets
// the count reach zero.
void CStringWBase::ShareFrom(const CStringWBase& source) {
    CStringRefW* old = m_ref;
    AddReference(source.m_ref);
    m_ref = source.m_ref;
    ReleaseRecord(old);
}

void CStringWBase::AttachEmpty() {
    CStringRefW* old = m_ref;
    m_ref = AcquireEmptyRecord<char16_t>();
    ReleaseRecord(old);
}

// need counts the terminator. For example, length 100 asks the pool for 101 units, while without
// the pool the copy keeps the old capacity, for instance 128. A failed allocation leaves capacity
// 0, which the check below turns into false with the text unchanged.
bool CStringWBase::MakeUnique() {
    CStringRefW* old = m_ref;
    if (!IsShared(old)) return true;
    CStringRefW* r;
    if (old->capacity == 0) {
        r = AcquireRecord<char16_t>(0);
    } else {
        const uint32_t need = old->length + 1;
        // Without the pool the copy keeps the shared record's capacity.
        if (auto* pool = ListaCStringRefSalvati::Instance())
            r = pool->GetW(need);
        else
            r = MakeRecordWithCapacity<char16_t>(old->capacity);
        if (r->capacity < need) {
            ReleaseRecord(r);
            return false;
        }
        Copy16(r->chars, old->chars, need);
        r->length = old->length;
    }
    // The new record is installed before the old one is released, so the old record stays valid
    // while it is being copied.
    m_ref = r;
    ReleaseRecord(old);
    return true;
}

// capacity counts units including the terminator. An unshared record is reallocated in place. A
// shared one gets a new record, for example Reserve(100) giving capacity 128, with the old units
// and terminator copied over; the other holders keep the original.
bool CStringWBase::Reserve(unsigned capacity) {
    CStringRefW* old = m_ref;
    if (old->capacity >= capacity) return true;
    if (capacity > kMaxRequest) return false;
    if (!IsShared(old)) return ResizeRecord(*old, capacity);
    CStringRefW* r = AcquireRecord<char16_t>(capacity);
    if (r->capacity < capacity) {
        ReleaseRecord(r);
        return false;
    }
    if (old->chars) {
        Copy16(r->chars, old->chars, size_t(old->length) + 1);
        r->length = old->length;
    } else {
        r->chars[0] = 0;
        r->length = 0;
    }
    m_ref = r;
    ReleaseRecord(old);
    return true;
}

// The unshared path goes through Reserve and keeps its contents. On a short allocation the
// returned capacity can be below n or be 0, and callers size their writes by it.
unsigned CStringWBase::PrepareOverwrite(unsigned n) {
    if (IsShared(m_ref)) {
        // The old contents are not needed: a fresh record instead of a copy.
        CStringRefW* old = m_ref;
        m_ref = AcquireRecord<char16_t>(n);
        ReleaseRecord(old);
    } else {
        Reserve(n);
    }
    return m_ref->capacity;
}

// An out-of-range size class falls back to 128000. For example, class 0 with length 10 and
// capacity 64 gives 10 + 32000 ≥ 64, so the target is 64 + 64000 = 64064, already a multiple of
// 64. The sums are taken in 64 bits so they cannot wrap.
bool CStringWBase::ReserveExtra(int sizeClass) {
    static constexpr uint32_t kExtra[] = {32000, 64000, 128000, 512000, 1024000, 5120000};
    const uint64_t extra = (sizeClass >= 0 && sizeClass < 6) ? kExtra[sizeClass] : 128000;
    if (m_ref->length + extra < m_ref->capacity) return true;
    const uint64_t want = m_ref->capacity + 2 * extra;
    if (want > kMaxRequest) return false;
    return Reserve(unsigned(want));
}

void CStringWBase::DropItemIndex() {
    ContCampo::DropIndex(this, m_ref);
}

// Growing fills the new units with fill. For example, length 3 to 6 with '*' writes units 3 to 5
// and a terminator at 6. Growing reserves when newLength + 1 ≥ capacity; shrinking only moves the
// terminator.
bool CStringWBase::SetLength(unsigned newLength, char16_t fill) {
    const unsigned length = m_ref->length;
    if (newLength == length) return true;
    ForgetItemIndex();
    if (IsShared(m_ref)) {
        if (newLength == 0) {
            AttachEmpty();
            return true;
        }
        if (!MakeUnique()) return false;
    }
    if (newLength < length) {
        m_ref->length = newLength;
        m_ref->chars[newLength] = 0;
        return true;
    }
    if (uint64_t(newLength) + 1 >= m_ref->capacity) {
        if (uint64_t(newLength) + 1 > kMaxRequest) return false;
        if (!Reserve(newLength + 1)) return false;
    }
    std::fill(m_ref->chars + length, m_ref->chars + newLength, fill);
    m_ref->chars[newLength] = 0;
    m_ref->length = newLength;
    return true;
}

// Only shrinks; fill is never used because SetLength then takes its shrinking path.
void CStringWBase::Truncate(unsigned newLength) {
    if (newLength >= m_ref->length) return;
    SetLength(newLength, u' ');
}

// Zeroes the terminator and every spare unit up to the capacity; a record without a buffer is left
// alone.
void CStringWBase::ZeroFillSpare() {
    CStringRefW* r = m_ref;
    if (!r->chars) return;
    std::fill(r->chars + r->length, r->chars + r->capacity, char16_t(0));
}

// This is reached only through Clear when the length is non-zero, so an unshared record has a
// buffer to terminate and keeps it for reuse.
void CStringWBase::ClearUnits() {
    ForgetItemIndex();
    if (IsShared(m_ref)) {
        AttachEmpty();
        return;
    }
    m_ref->length = 0;
    m_ref->chars[0] = 0;
}

// A sole owner reuses its buffer when the source plus its terminator fits. For example, with
// capacity 64, a source of 63 units is copied, while 64 units makes the text share the source's
// record instead. The copy covers every unit of the length, zero units included.
void CStringWBase::AssignOther(const CStringWBase& source) {
    ForgetItemIndex();
    CStringRefW* own = m_ref;
    const CStringRefW* src = source.m_ref;
    if (own->refCount.load(std::memory_order_acquire) == 1) {
        if (src->length == 0) {
            Clear();
            return;
        }
        // A text assigned again and again keeps reusing its own buffer.
        if (src->length < own->capacity) {
            if (own != src) Copy16(own->chars, src->chars, size_t(src->length) + 1);
            own->length = src->length;
            return;
        }
    }
    if (own != src) ShareFrom(source);
}

// A null pointer or n = 0 empties the text. Otherwise the text is resized with PrepareOverwrite to
// n + 1 units, clamped to kMaxRequest. If memory runs short, the units that fit are kept instead
// of failing.
void CStringWBase::SetText(const char16_t* p, unsigned n) {
    ForgetItemIndex();
    if (!p || n == 0) {
        Clear();
        return;
    }
    const CStringRefW* r = m_ref;
    if (r->chars && p >= r->chars && p < r->chars + r->capacity) {
        // The source lies in the own buffer, which may move or be overwritten.
        const size_t avail = p < r->chars + r->length ? size_t(r->chars + r->length - p) : 0;
        const std::u16string copy(p, std::min<size_t>(n, avail));
        SetText(copy.data(), unsigned(copy.size()));
        return;
    }
    const unsigned cap =
        uint64_t(n) + 1 > kMaxRequest ? PrepareOverwrite(unsigned(kMaxRequest)) : PrepareOverwrite(n + 1);
    if (cap == 0) return; // no buffer at all: stays empty
    const unsigned kept = std::min(n, cap - 1);
    Copy16(m_ref->chars, p, kept);
    m_ref->chars[kept] = 0;
    m_ref->length = kept;
}

// index is clamped to the length. The return value is false when the buffer could not reach length
// + add + 1 units, but the units that fit are still written. The keep reference makes MakeUnique
// copy rather than write in place when text shares this record.
bool CStringWBase::InsertAt(const CStringWBase& text, unsigned index) {
    if (text.m_ref->length == 0) return true;
    ForgetItemIndex();
    // Holding a reference keeps the inserted units where they are, even when
    // text is this very object.
    const CStringWBase keep(text);
    const unsigned length = m_ref->length;
    if (index > length) index = length;
    const unsigned add = keep.m_ref->length;
    const uint64_t total = uint64_t(length) + add;
    if (!MakeUnique()) return false;
    const bool grown = total + 1 <= kMaxRequest && Reserve(unsigned(total + 1));
    CStringRefW* r = m_ref;
    if (r->capacity == 0) return false;
    const uint64_t room = r->capacity - 1;
    // Units pushed past the end of a buffer that could not grow are lost.
    const size_t tail =
        size_t(std::min<uint64_t>(length - index, room > uint64_t(index) + add ? room - index - add : 0));
    const size_t put = size_t(std::min<uint64_t>(add, room - std::min<uint64_t>(room, index)));
    if (tail) Copy16(r->chars + index + add, r->chars + index, tail);
    Copy16(r->chars + index, keep.m_ref->chars, put);
    r->length = unsigned(index + put + tail);
    r->chars[r->length] = 0;
    return grown;
}

// XOR with the mask after MakeUnique, so texts sharing the record keep the unmasked units.
void CStringWBase::MaskAllUnits() {
    if (m_ref->length == 0) return;
    ForgetItemIndex();
    if (!MakeUnique()) return;
    char16_t* p = m_ref->chars;
    for (unsigned i = 0; i < m_ref->length; ++i)
        p[i] ^= kPayloadMaskW;
}

// ---------------------------------------------------------------------------
// CStringW: construction and access

CStringW::CStringW(const char16_t* text) {
    AssignText(text);
}

CStringW& CStringW::operator+=(const CStringWBase& other) {
    Append(other);
    return *this;
}

CStringW& CStringW::operator+=(char16_t ch) {
    AppendChar(ch, 10);
    return *this;
}

// An empty right side returns left unchanged, and an empty left side returns a text sharing
// right's record, so neither case copies units.
CStringW operator+(CStringW left, const CStringW& right) {
    if (!right.HasText()) return left;
    if (!left.HasText()) return right;
    left.Append(right);
    return left;
}

// count is the destination size including the terminator, while 0 means no limit. For example,
// length 10 with count 5 writes 4 units and a zero.
void CStringW::CopyTo(char16_t* destination, unsigned count) const {
    if (!destination) return;
    const unsigned length = m_ref->chars ? m_ref->length : 0;
    const unsigned n = count == 0 ? length : std::min(length, count - 1);
    Copy16(destination, m_ref->chars, n);
    destination[n] = 0;
}

// An empty text is given an unshared buffer of at least 64 units, or null if none could be had. A
// non-empty text is made unique first, and SyncLength recounts the length after direct writes.
char16_t* CStringW::GetWritableBuffer() {
    if (m_ref->length == 0) {
        if (IsShared(m_ref) || m_ref->capacity < 64) PrepareOverwrite(64);
        if (m_ref->chars) {
            m_ref->length = 0;
            m_ref->chars[0] = 0;
        }
    } else if (!MakeUnique()) {
        // A shared buffer is never handed out for writing.
        return nullptr;
    }
    return m_ref->chars;
}

// The length is recounted up to the first zero unit within the capacity. If no zero is found, the
// last unit is overwritten with one and the length becomes capacity - 1.
void CStringW::SyncLength() {
    if (!m_ref->chars || m_ref->chars[0] == 0) {
        if (m_ref->length != 0) SetLength(0, u' ');
        return;
    }
    if (!MakeUnique()) return;
    CStringRefW* r = m_ref;
    unsigned n = 0;
    while (n < r->capacity && r->chars[n])
        ++n;
    if (n >= r->capacity) {
        n = r->capacity - 1;
        r->chars[n] = 0;
    }
    r->length = n;
}

void CStringW::SetFlagText(bool flag) {
    if (flag)
        AssignText(u"1");
    else
        Clear();
}

// ---------------------------------------------------------------------------
// Assignment

void CStringW::AssignText(const char16_t* text) {
    const size_t n = Len16(text);
    if (n == 0) {
        Clear();
        return;
    }
    SetText(text, unsigned(std::min<size_t>(n, kMaxRequest)));
}

// The text is cleared in every case; false means only that text was null.
bool CStringW::SetFromBuffer(const char16_t* text) {
    Clear();
    if (!text) return false;
    AssignText(text);
    return true;
}

// Each non-zero byte is widened as unsigned char, and zero bytes are dropped. For example, bytes
// 'A', 0, 'B' become u"AB", length 2. Writing stops when the buffer is full.
void CStringW::SetFromBytes(const char* p, unsigned n) {
    Clear();
    if (!p || n == 0) return;
    const unsigned cap = PrepareOverwrite(uint64_t(n) + 1 > kMaxRequest ? unsigned(kMaxRequest) : n + 1);
    if (cap == 0) return;
    char16_t* out = m_ref->chars;
    unsigned k = 0;
    for (unsigned i = 0; i < n && k + 1 < cap; ++i)
        if (p[i] != 0) out[k++] = char16_t(static_cast<unsigned char>(p[i]));
    out[k] = 0;
    m_ref->length = k;
}

// ---------------------------------------------------------------------------
// Appending, inserting, deleting, replacing

void CStringW::Append(const CStringWBase& other) {
    if (!other.HasText()) return;
    InsertAt(other, m_ref->length);
}

bool CStringW::AppendIfBothNonEmpty(const CStringWBase& other) {
    if (!HasText() || !other.HasText()) return false;
    Append(other);
    return true;
}

// A zero unit is ignored and reported as success. Growth starts when length + 2 ≥ capacity. For
// example, length 62 and capacity 64 with growBy 10 asks for 74, which Reserve rounds to 128.
bool CStringW::AppendChar(char16_t ch, unsigned growBy) {
    if (ch == 0) return true;
    const unsigned length = m_ref->length;
    if (uint64_t(length) + 2 > kMaxRequest) return false;
    if (!MakeUnique()) return false;
    if (length + 2 >= m_ref->capacity) {
        // At least room for the unit and the terminator, whatever growBy the caller passed.
        const uint64_t want = std::max<uint64_t>(uint64_t(m_ref->capacity) + growBy, length + 2);
        if (want > kMaxRequest || !Reserve(unsigned(want))) return false;
    }
    CStringRefW* r = m_ref;
    r->chars[length] = ch;
    r->chars[length + 1] = 0;
    r->length = length + 1;
    return true;
}

bool CStringW::AppendCrLf() {
    AppendChar(13, 10);
    AppendChar(10, 10);
    return true;
}

// index may equal the length, which appends. With a full buffer that cannot grow and index at the
// end, no unit is written and false is returned.
bool CStringW::InsertChar(char16_t ch, unsigned index) {
    const unsigned length = m_ref->length;
    if (index > length) return false;
    if (uint64_t(length) + 2 > kMaxRequest) return false;
    if (!MakeUnique()) return false;
    bool complete = true;
    if (length + 1 >= m_ref->capacity) {
        const uint64_t want = std::max<uint64_t>(uint64_t(m_ref->capacity) + 5, length + 2);
        complete = want <= kMaxRequest && Reserve(unsigned(want));
    }
    CStringRefW* r = m_ref;
    if (r->capacity == 0) return false;
    // A full buffer that could not grow loses its last unit.
    const unsigned newLength = std::min(length + 1, r->capacity - 1);
    if (index < newLength) {
        Copy16(r->chars + index + 1, r->chars + index, newLength - index - 1);
        r->chars[index] = ch;
    }
    r->length = newLength;
    r->chars[newLength] = 0;
    return complete;
}

bool CStringW::DeleteAt(unsigned index) {
    if (!m_ref->chars || index >= m_ref->length) return false;
    return DeleteRange(index, index + 1);
}

// The range is half-open and clamped to the length, and the move includes the terminator. For
// example, "abcdef" with DeleteRange(1, 3) becomes "adef".
bool CStringW::DeleteRange(unsigned first, unsigned end) {
    const unsigned length = m_ref->length;
    if (length == 0) return false;
    first = std::min(first, length);
    end = std::clamp(end, first, length);
    if (first == end) return false;
    if (!MakeUnique()) return false;
    CStringRefW* r = m_ref;
    Copy16(r->chars + first, r->chars + end, size_t(length - end) + 1);
    r->length = length - (end - first);
    return true;
}

void CStringW::DeleteFirst() {
    DeleteAt(0);
}

bool CStringW::DeleteLeft(unsigned count) {
    if (!HasText() || count == 0) return false;
    return DeleteRange(0, std::min(count, m_ref->length));
}

bool CStringW::SetAt(char16_t ch, unsigned index) {
    if (index >= m_ref->length || !MakeUnique()) return false;
    m_ref->chars[index] = ch;
    return true;
}

// The first scan reads without copying, so a text without from keeps sharing its record.
void CStringW::ReplaceChar(char16_t from, char16_t to) {
    const unsigned length = m_ref->length;
    if (length == 0 || from == to) return;
    const char16_t* p = m_ref->chars;
    unsigned i = 0;
    while (i < length && p[i] != from)
        ++i;
    if (i == length || !MakeUnique()) return;
    char16_t* q = m_ref->chars;
    for (; i < length; ++i)
        if (q[i] == from) q[i] = to;
}

bool CStringW::ReplaceFirstChar(char16_t from, char16_t to) {
    const unsigned length = m_ref->length;
    if (length == 0) return false;
    const char16_t* p = m_ref->chars;
    unsigned i = 0;
    while (i < length && p[i] != from)
        ++i;
    if (i == length) return false;
    return SetAt(to, i);
}

// The clamps match DeleteRange, so InsertAt puts the text exactly where the deleted units began.
// An empty replacement returns true after the delete.
bool CStringW::ReplaceRange(unsigned first, unsigned end, const CStringWBase& text) {
    const CStringWBase keep(text); // text may be this very object
    const unsigned length = m_ref->length;
    first = std::min(first, length);
    end = std::clamp(end, first, length);
    DeleteRange(first, end);
    return InsertAt(keep, first);
}

// The match is case-sensitive and not whole-word. The replaced span is find's units up to its
// first zero unit.
bool CStringW::ReplaceFirst(const CStringW& find, const CStringW& replacement) {
    if (!HasText() || !find.HasText()) return false;
    unsigned pos = 0;
    if (!Find(find, pos, false, false)) return false;
    const unsigned n = unsigned(find.Characters().size());
    return ReplaceRange(pos, pos + n, replacement);
}

// For example, "abcdef" split at 2 leaves "ab" and gives tail "cdef". At 0 the whole text moves to
// tail.
bool CStringW::SplitAt(CStringWBase& tail, unsigned pos) {
    const unsigned length = m_ref->length;
    if (length == 0 || pos >= length) return false;
    CStringW rest;
    if (pos == 0) {
        rest = *this;
        Clear();
    } else {
        TailFrom(rest, pos);
        Truncate(pos);
    }
    tail.Assign(rest);
    return true;
}

// ---------------------------------------------------------------------------
// Sub-texts

void CStringW::Mid(CStringWBase& out, unsigned start, unsigned count) const {
    const unsigned length = m_ref->length;
    if (length == 0 || start >= length || count == 0) {
        out.Clear();
        return;
    }
    out.SetText(m_ref->chars + start, std::min(count, length - start));
}

// last is inclusive. For example, length 5, first 1 and last 3 give units 1 to 3. The result is
// true for any non-empty text, even when out ends up empty.
bool CStringW::GetRange(CStringWBase& out, unsigned first, unsigned last) const {
    const unsigned length = m_ref->length;
    if (length == 0) {
        out.Clear();
        return false;
    }
    first = std::min(first, length);
    last = std::clamp(last, first, length);
    // last is inclusive; clamped to the length it stops at the end.
    const unsigned end = std::min<uint64_t>(uint64_t(last) + 1, length);
    if (first >= end)
        out.Clear();
    else
        out.SetText(m_ref->chars + first, end - first);
    return true;
}

void CStringW::TailFrom(CStringWBase& out, unsigned start) const {
    const unsigned length = m_ref->length;
    if (start >= length)
        out.Clear();
    else
        out.SetText(m_ref->chars + start, length - start);
}

// ---------------------------------------------------------------------------
// Search and comparison

bool CStringW::Find(const CStringW& what, unsigned& pos, bool ignoreCase, bool wholeWord) const {
    // pos is the start of the search on entry and the match position on exit. Only the units
    // before the first zero unit are searched. For example, finding whole word "cat" in "concat
    // cat" rejects position 3, which is preceded by 'n', and returns 7.
    if (!HasText() || !what.HasText() || pos >= m_ref->length) return false;
    if (ignoreCase) {
        CStringW text(*this), key(what);
        text.MakeUpper();
        key.MakeUpper();
        return text.Find(key, pos, false, wholeWord);
    }
    const std::u16string_view text = Characters();
    const std::u16string_view key = what.Characters();
    if (key.empty()) return false;
    size_t from = pos;
    // Case-insensitive search compares upper-cased copies, so the original texts stay unchanged.
    while (from < text.size()) {
        const size_t i = text.find(key, from);
        if (i == std::u16string_view::npos) return false;
        const size_t after = i + key.size();
        const bool isWord = !wholeWord || ((i == 0 || !IsLetterOrDigitW(text[i - 1])) &&
                                           (after >= text.size() || !IsLetterOrDigitW(text[after])));
        if (isWord) {
            pos = unsigned(i);
            return true;
        }
        // Not a whole word here: a later occurrence may be one.
        from = i + 1;
    }
    return false;
}

// The loop reaches index length, so a search for 0 finds the first embedded zero or the
// terminator.
bool CStringW::FindChar(char16_t ch, unsigned& pos) const {
    const CStringRefW* r = m_ref;
    if (!r->chars || pos >= r->length) return false;
    // Up to the first zero unit; a search for 0 finds it.
    for (unsigned i = pos; i <= r->length; ++i) {
        if (r->chars[i] == ch) {
            pos = i;
            return true;
        }
        if (r->chars[i] == 0) break;
    }
    return false;
}

// Any text with a buffer contains 0, at least as its terminator.
bool CStringW::ContainsChar(char16_t ch) const {
    if (!m_ref->chars) return false;
    if (ch == 0) return true;
    return Characters().find(ch) != std::u16string_view::npos;
}

// An empty text argument counts as found whenever this text is non-empty.
bool CStringW::ContainsText(const char16_t* text) const {
    if (!HasText() || !text) return false;
    return Characters().find(std::u16string_view(text, Len16(text))) != std::u16string_view::npos;
}

bool CStringW::Contains(const CStringW& other) const {
    if (!HasText() || !other.HasText()) return false;
    return Characters().find(other.Characters()) != std::u16string_view::npos;
}

// Raw units are compared, zero units included, and an empty prefix always matches.
bool CStringW::StartsWith(const CStringW& prefix) const {
    const unsigned n = prefix.GetLength();
    if (n == 0) return true;
    if (m_ref->length < n) return false;
    return std::memcmp(m_ref->chars, prefix.GetData(), size_t(n) * sizeof(char16_t)) == 0;
}

bool CStringW::EqualsText(const char16_t* text) const {
    if (!HasText()) return !text || text[0] == 0;
    if (!text) return false;
    return Characters() == std::u16string_view(text, Len16(text));
}

// An empty text sorts before any non-empty one. Non-empty texts compare their units up to the
// first zero unit, and the result is reduced to -1, 0 or 1.
int CStringW::Compare(const CStringW& other, bool caseSensitive) const {
    const unsigned a = m_ref->length, b = other.GetLength();
    if (a == 0 || b == 0) return a == b ? 0 : (a < b ? -1 : 1);
    if (!caseSensitive) {
        CStringW x(*this), y(other);
        x.MakeUpper();
        y.MakeUpper();
        return x.Compare(y, true);
    }
    const int c = Characters().compare(other.Characters());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void CStringW::MakeUpper() {
    if (!HasText() || !MakeUnique()) return;
    UpperCaseBufferW(m_ref->chars, m_ref->length);
}

void CStringW::MakeLower() {
    if (!HasText() || !MakeUnique()) return;
    LowerCaseBufferW(m_ref->chars, m_ref->length);
}
