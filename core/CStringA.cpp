/*
 * Implements CStringA's byte-text operations over a reference-counted CStringRefA record holding
 * chars, length, capacity and refCount. Reading members work on the shared record directly.
 * Changing members first call MakeUnique or Reserve, which copy a shared record into a fresh one
 * and release the old one, so other holders never see the change. Most edits funnel into SetBytes
 * or Splice. These two handle source bytes that lie inside the own buffer, grow the buffer up to
 * kMaxRequest, and cut the result when growth fails. Searches work on the bytes before the first
 * zero byte.
 */
#include "core/CStringA.h"

#include "core/CharClass.h"
#include "core/ListaCStringRefSalvati.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Largest request whose rounded capacity still fits in 32 bits.
constexpr uint64_t kMaxRequest = 0xFFFFFFC0u;

// More than one holder means the bytes must not be written in place.
bool IsShared(const CStringRefA* r) {
    return r->refCount.load(std::memory_order_acquire) > 1;
}

// A null buffer counts as no bytes. Without a zero byte in the first n, all n bytes count.
size_t BytesBeforeZero(const char* p, size_t n) {
    if (!p) return 0;
    const void* z = std::memchr(p, 0, n);
    return z ? size_t(static_cast<const char*>(z) - p) : n;
}

// The bytes of the text before its first zero byte.
std::string_view Characters(const CStringA& t) {
    return {t.GetData(), BytesBeforeZero(t.GetData(), t.GetLength())};
}

// Copies n bytes keeping those before the first zero byte and zero-filling the rest.
void CopyZeroTerminatedForm(char* to, const char* from, size_t n) {
    const size_t k = BytesBeforeZero(from, n);
    if (k) std::memmove(to, from, k);
    if (n > k) std::memset(to + k, 0, n - k);
}

// Plain mode copies every byte, zeros included, and skips a null source.
void CopyBytes(char* to, const char* from, size_t n, bool zeroTerminatedForm) {
    if (zeroTerminatedForm)
        CopyZeroTerminatedForm(to, from, n);
    else if (n && from)
        std::memmove(to, from, n);
}

} // namespace

// ---------------------------------------------------------------------------
// Buffer handling

CStringA::CStringA() : m_ref(AcquireEmptyRecord<char>()) {}

// Copy construction only shares the record and raises its count; no bytes are copied.
CStringA::CStringA(const CStringA& other) : m_ref(other.m_ref) {
    AddReference(m_ref);
}

CStringA::CStringA(const char* text) : m_ref(AcquireEmptyRecord<char>()) {
    AssignText(text);
}

CStringA::~CStringA() {
    ReleaseRecord(m_ref);
}

// The new reference is added before the old one is released, so sharing from a text that already
// holds the same record never frees it in between.
void CStringA::ShareFrom(const CStringA& source) {
    CStringRefA* old = m_ref;
    AddReference(source.m_ref);
    m_ref = source.m_ref;
    ReleaseRecord(old);
}

// The record is swapped before the release, so the old record stays valid until this text no
// longer points at it.
void CStringA::AttachEmpty() {
    CStringRefA* old = m_ref;
    m_ref = AcquireEmptyRecord<char>();
    ReleaseRecord(old);
}

bool CStringA::MakeUnique() {
    CStringRefA* old = m_ref;
    // An unshared record can be written in place.
    if (!IsShared(old)) return true;
    CStringRefA* r;
    // A shared record without a buffer is replaced by a fresh record requested with capacity 0.
    if (old->capacity == 0) {
        r = AcquireRecord<char>(0);
    } else {
        // The copy asks for the shared record's capacity, with or without the pool.
        const uint32_t need = old->length + 1;
        if (auto* pool = ListaCStringRefSalvati::Instance())
            r = pool->GetA(old->capacity);
        else
            r = MakeRecordWithCapacity<char>(old->capacity);
        // The pool or allocator may hand back less than needed. The shared record is then kept and
        // the caller gets false.
        if (r->capacity < need) {
            ReleaseRecord(r);
            return false;
        }
        // need includes the terminator: a length of 5 copies 6 bytes. Bytes after an inner zero
        // byte become zeros.
        CopyZeroTerminatedForm(r->chars, old->chars, need);
        r->length = old->length;
    }
    // Switching records before releasing the old one keeps its bytes alive for the other holders.
    m_ref = r;
    ReleaseRecord(old);
    return true;
}

bool CStringA::Reserve(unsigned capacity) {
    CStringRefA* old = m_ref;
    // Reserve never shrinks; a capacity already large enough counts as success.
    if (old->capacity >= capacity) return true;
    if (capacity > kMaxRequest) return false;
    // An owned record grows in place through ResizeRecord.
    if (!IsShared(old)) return ResizeRecord(*old, capacity);
    CStringRefA* r = AcquireRecord<char>(capacity);
    if (r->capacity < capacity) {
        ReleaseRecord(r);
        return false;
    }
    // A shared record that has no buffer gives an empty text in the new one.
    if (old->chars) {
        CopyZeroTerminatedForm(r->chars, old->chars, size_t(old->length) + 1);
        r->length = old->length;
    } else {
        r->chars[0] = 0;
        r->length = 0;
    }
    m_ref = r;
    ReleaseRecord(old);
    return true;
}

void CStringA::Clear() {
    if (m_ref->length == 0) return;
    // A shared record is left to its other holders, and this text takes the empty record instead.
    if (IsShared(m_ref)) {
        AttachEmpty();
        return;
    }
    m_ref->length = 0;
    m_ref->chars[0] = 0;
}

bool CStringA::SetLength(unsigned newLength, char fill) {
    const unsigned length = m_ref->length;
    if (newLength == length) return true;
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
    // Growing needs room for newLength bytes plus the terminator. Example: length 3, capacity 8,
    // newLength 7 gives 8 >= 8, so Reserve(8) runs and returns true at once. The fill then covers
    // indexes 3 to 6 and the terminator goes at 7.
    if (uint64_t(newLength) + 1 >= m_ref->capacity) {
        if (uint64_t(newLength) + 1 > kMaxRequest) return false;
        if (!Reserve(newLength + 1)) return false;
    }
    // Only the new bytes take fill; the old bytes stay.
    std::memset(m_ref->chars + length, fill, newLength - length);
    m_ref->chars[newLength] = 0;
    m_ref->length = newLength;
    return true;
}

void CStringA::Truncate(unsigned newLength) {
    if (newLength >= m_ref->length) return;
    // Only shortens, so the fill byte is never written.
    SetLength(newLength, ' ');
}

void CStringA::SyncLength() {
    // MakeUnique may swap in a new record, so the buffer is checked again afterwards.
    if (!m_ref->chars || !MakeUnique() || !m_ref->chars) return;
    CStringRefA* r = m_ref;
    const size_t n = BytesBeforeZero(r->chars, r->capacity);
    // With no zero byte within the capacity, the last byte is forced to zero and the length
    // becomes capacity - 1.
    if (n < r->capacity) {
        r->length = unsigned(n);
    } else {
        r->length = r->capacity - 1;
        r->chars[r->length] = 0;
    }
}

// ---------------------------------------------------------------------------
// Access

char CStringA::GetAt(unsigned index) const {
    if (!m_ref->chars || index >= m_ref->length) return 0;
    return m_ref->chars[index];
}

void CStringA::CopyTo(char* destination, unsigned count) const {
    if (!destination) return;
    const unsigned length = m_ref->length;
    // Example: count 10 with a 20-byte text copies 9 bytes and writes the terminator at index 9.
    const unsigned n = count == 0 ? length : std::min(length, count - 1);
    if (n) std::memcpy(destination, m_ref->chars, n);
    destination[n] = 0;
}

char* CStringA::GetWritableBuffer() {
    if (!MakeUnique()) return nullptr;
    // 64 bytes are reserved only when the record has no buffer at all.
    if (m_ref->capacity == 0 && !Reserve(64)) return nullptr;
    return m_ref->chars;
}

// ---------------------------------------------------------------------------
// Assignment

void CStringA::Assign(const CStringA& source) {
    CStringRefA* own = m_ref;
    const CStringRefA* src = source.m_ref;
    // The same record is already held, so there is nothing to do.
    if (own == src) return;
    // Only an unshared own record may be written in place; an empty source simply clears it.
    if (own->refCount.load(std::memory_order_acquire) == 1) {
        if (src->length == 0) {
            Clear();
            return;
        }
        // A text assigned again and again keeps reusing its own buffer.
        if (src->length < own->capacity) {
            CopyZeroTerminatedForm(own->chars, src->chars, size_t(src->length) + 1);
            own->length = src->length;
            return;
        }
    }
    ShareFrom(source);
}

void CStringA::SetBytes(const char* p, unsigned n, bool zeroTerminatedForm) {
    if (!p || n == 0) {
        Clear();
        return;
    }
    const CStringRefA* r = m_ref;
    // The test uses capacity, not length, so a pointer past the end of the text still counts as
    // inside the buffer.
    if (r->chars && p >= r->chars && p < r->chars + r->capacity) {
        // The source lies in the own buffer, which may move or be overwritten.
        const size_t avail = p < r->chars + r->length ? size_t(r->chars + r->length - p) : 0;
        const std::string copy(p, std::min<size_t>(n, avail));
        SetBytes(copy.data(), unsigned(copy.size()), zeroTerminatedForm);
        return;
    }
    // Requests are capped at kMaxRequest; whatever does not fit is cut below through kept.
    const unsigned want = uint64_t(n) + 1 > kMaxRequest ? unsigned(kMaxRequest) : n + 1;
    if (IsShared(m_ref)) {
        // The old contents are not needed: a fresh record instead of a copy.
        CStringRefA* old = m_ref;
        m_ref = AcquireRecord<char>(want);
        ReleaseRecord(old);
    } else {
        // The result of Reserve is not checked here; the capacity read next decides how much fits.
        Reserve(want);
    }
    const unsigned cap = m_ref->capacity;
    if (cap == 0) return; // no buffer at all: stays empty
    // What does not fit in a buffer that could not grow is lost.
    const unsigned kept = std::min(n, cap - 1);
    CopyBytes(m_ref->chars, p, kept, zeroTerminatedForm);
    m_ref->chars[kept] = 0;
    m_ref->length = kept;
}

void CStringA::AssignText(const char* text) {
    if (!text || !*text) {
        Clear();
        return;
    }
    // strlen sets the count, so the zero-terminated copy never meets a zero byte inside it.
    const size_t n = std::strlen(text);
    SetBytes(text, unsigned(std::min<size_t>(n, kMaxRequest)), true);
}

void CStringA::SetText(const char* p, unsigned n) {
    SetBytes(p, n, true);
}

// true is stored as "1", and false as the empty text.
void CStringA::SetFlagText(bool flag) {
    if (flag)
        AssignText("1");
    else
        Clear();
}

// ---------------------------------------------------------------------------
// Appending, inserting, deleting, replacing

bool CStringA::Splice(unsigned first, unsigned end, const char* p, unsigned n, bool zeroTerminatedForm) {
    // Splice always works on an unshared record; it returns false at once when no unique copy can
    // be made.
    if (!MakeUnique()) return false;
    CStringRefA* r = m_ref;
    if (n && r->chars && p >= r->chars && p < r->chars + r->capacity) {
        // The inserted bytes lie in the own buffer, which may move or be overwritten.
        const std::string copy(p, n);
        return Splice(first, end, copy.data(), n, zeroTerminatedForm);
    }
    const unsigned length = r->length;
    // total is the length after replacing end - first bytes with n bytes. It is computed in 64
    // bits so it cannot wrap.
    const uint64_t total = uint64_t(length) - (end - first) + n;
    // An empty result needs no buffer, so nothing is reserved.
    if (total == 0) {
        if (r->chars) r->chars[0] = 0;
        r->length = 0;
        return true;
    }
    // If Reserve fails, the existing buffer is filled as far as it goes and the result is false.
    const bool grown = total + 1 <= kMaxRequest && Reserve(unsigned(total + 1));
    // Reserve may have replaced the record, so r is read again.
    r = m_ref;
    if (r->capacity == 0) return false;
    const uint64_t room = r->capacity - 1;
    // Bytes pushed past the end of a buffer that could not grow are lost.
    const size_t put = size_t(std::min<uint64_t>(n, room - first));
    const uint64_t tailRoom = room - first - put;
    // When the inserted bytes themselves were cut, the old tail is dropped entirely; otherwise as
    // much of it as fits is kept. Example: capacity 8 (room 7), length 5, and 4 bytes inserted at
    // 2 without growth give put 4, tailRoom 1 and tail 1, for a 7-byte text.
    const size_t tail = put < n ? 0 : size_t(std::min<uint64_t>(length - end, tailRoom));
    // The tail moves before the new bytes are written, because they go into the space it leaves.
    // memmove handles the overlap.
    if (tail) std::memmove(r->chars + first + put, r->chars + end, tail);
    CopyBytes(r->chars + first, p, put, zeroTerminatedForm);
    r->length = unsigned(first + put + tail);
    r->chars[r->length] = 0;
    return grown;
}

void CStringA::KeepSpan(unsigned first, unsigned end) {
    // The whole text is already kept, and an empty or inverted span clears it.
    if (first == 0 && end == m_ref->length) return;
    if (first >= end) {
        Clear();
        return;
    }
    if (!MakeUnique()) return;
    CStringRefA* r = m_ref;
    // The span moves to the front of the same buffer, so memmove is needed for the overlap.
    std::memmove(r->chars, r->chars + first, end - first);
    r->length = end - first;
    r->chars[r->length] = 0;
}

void CStringA::Append(const CStringA& other) {
    if (other.m_ref->length == 0) return;
    // Holding a reference keeps the appended bytes alive even when other is this text.
    const CStringA keep(other);
    Splice(m_ref->length, m_ref->length, keep.m_ref->chars, keep.m_ref->length, true);
}

void CStringA::AppendBytes(const char* p, unsigned n) {
    if (!p || n == 0) return;
    // Unlike Append, AppendBytes keeps zero bytes.
    Splice(m_ref->length, m_ref->length, p, n, false);
}

bool CStringA::AppendIfBothNonEmpty(const CStringA& other) {
    if (!HasText() || !other.HasText()) return false;
    Append(other);
    return true;
}

bool CStringA::AppendChar(char ch, unsigned growBy) {
    if (!MakeUnique()) return false;
    const unsigned length = m_ref->length;
    // The byte and its terminator need length + 2 bytes, and the check also grows a buffer that
    // would end up exactly full. Example: capacity 16 and length 14 ask for max(16 + growBy, 16).
    if (uint64_t(length) + 2 >= m_ref->capacity) {
        // Grow by growBy, but always far enough for the byte and its terminator.
        const uint64_t want = std::max<uint64_t>(uint64_t(m_ref->capacity) + growBy, uint64_t(length) + 2);
        if (want > kMaxRequest || !Reserve(unsigned(want))) return false;
    }
    CStringRefA* r = m_ref;
    r->chars[length] = ch;
    r->chars[length + 1] = 0;
    r->length = length + 1;
    return true;
}

bool CStringA::AppendCrLf() {
    AppendChar('\r', 10);
    AppendChar('\n', 10);
    return true;
}

bool CStringA::InsertChar(char ch, unsigned index) {
    // An index equal to the length appends.
    if (index > m_ref->length) return false;
    return Splice(index, index, &ch, 1, false);
}

bool CStringA::InsertAt(const CStringA& text, unsigned index) {
    if (text.m_ref->length == 0) return true;
    const CStringA keep(text);
    // An index past the end is clamped, so the text is appended.
    const unsigned at = std::min(index, m_ref->length);
    return Splice(at, at, keep.m_ref->chars, keep.m_ref->length, false);
}

bool CStringA::DeleteAt(unsigned index) {
    if (!m_ref->chars || index >= m_ref->length) return false;
    // A Splice with no bytes removes the byte at index.
    return Splice(index, index + 1, nullptr, 0, false);
}

bool CStringA::DeleteRange(unsigned first, unsigned end) {
    const unsigned length = m_ref->length;
    if (length == 0) return false;
    // first is clamped to the length and end into [first, length]; an empty range returns false.
    first = std::min(first, length);
    end = std::clamp(end, first, length);
    if (first == end) return false;
    return Splice(first, end, nullptr, 0, false);
}

void CStringA::DeleteFirst() {
    DeleteAt(0);
}

bool CStringA::DeleteLeft(unsigned count) {
    const unsigned length = m_ref->length;
    if (length == 0 || count == 0) return false;
    // A count past the length removes everything.
    return Splice(0, std::min(count, length), nullptr, 0, false);
}

bool CStringA::SetAt(char ch, unsigned index) {
    if (index >= m_ref->length || !MakeUnique()) return false;
    m_ref->chars[index] = ch;
    return true;
}

void CStringA::ReplaceChar(char from, char to) {
    const char* p = m_ref->chars;
    const unsigned length = m_ref->length;
    // Only a text that holds from is made unique, so a text without it stays shared.
    if (!p || !std::memchr(p, from, length) || !MakeUnique()) return;
    std::replace(m_ref->chars, m_ref->chars + length, from, to);
}

bool CStringA::ReplaceFirstChar(char from, char to) {
    const unsigned length = m_ref->length;
    if (length == 0) return false;
    const void* hit = std::memchr(m_ref->chars, from, length);
    if (!hit) return false;
    // The offset is taken from the shared bytes before MakeUnique, because a copy keeps the same
    // offsets.
    const size_t at = size_t(static_cast<const char*>(hit) - m_ref->chars);
    if (!MakeUnique()) return false;
    m_ref->chars[at] = to;
    return true;
}

bool CStringA::ReplaceRange(unsigned first, unsigned end, const CStringA& text) {
    const unsigned length = m_ref->length;
    first = std::min(first, length);
    end = std::clamp(end, first, length);
    // As in Append, keep holds the record of text while Splice changes this text, which may be
    // that same text.
    const CStringA keep(text);
    if (first == end && keep.m_ref->length == 0) return true;
    return Splice(first, end, keep.m_ref->chars, keep.m_ref->length, false);
}

bool CStringA::ReplaceFirst(const CStringA& find, const CStringA& replacement) {
    if (!HasText() || !find.HasText()) return false;
    unsigned pos = 0;
    if (!Find(find, pos, false, false)) return false;
    // The replaced length is that of find up to its first zero byte, which is the part Find
    // matched.
    const size_t n = BytesBeforeZero(find.m_ref->chars, find.m_ref->length);
    return ReplaceRange(pos, pos + unsigned(n), replacement);
}

bool CStringA::SplitAt(CStringA& tail, unsigned pos) {
    const unsigned length = m_ref->length;
    if (length == 0 || pos >= length || &tail == this) return false;
    // Splitting at 0 hands the whole record to tail without copying.
    if (pos == 0) {
        tail.ShareFrom(*this);
        AttachEmpty();
        return true;
    }
    // The tail is built in a separate text and shared into tail only after this text has been cut.
    CStringA rest;
    rest.AppendBytes(m_ref->chars + pos, length - pos);
    Truncate(pos);
    tail.ShareFrom(rest);
    return true;
}

// last is inclusive: first 2 and last 4 of "abcdefg" give "cde". An empty text clears out and
// returns false, and a first past the end gives an empty out but returns true.
bool CStringA::GetRange(CStringA& out, unsigned first, unsigned last) const {
    const unsigned length = m_ref->length;
    CStringA result;
    if (length == 0) {
        out.Clear();
        return false;
    }
    first = std::min(first, length);
    last = std::clamp(last, first, length);
    if (first < length) {
        const unsigned end = std::min(last, length - 1) + 1;
        result.AppendBytes(m_ref->chars + first, end - first);
    }
    out.ShareFrom(result);
    return true;
}

// ---------------------------------------------------------------------------
// Search and comparison

bool CStringA::Find(const CStringA& what, unsigned& pos, bool ignoreCase, bool wholeWord) const {
    if (!HasText() || !what.HasText() || pos >= m_ref->length) return false;
    const std::string_view own = Characters(*this);
    const std::string_view needle = Characters(what);
    if (needle.empty() || pos >= own.size()) return false;
    std::string ownUpper, needleUpper;
    std::string_view hay = own, find = needle;
    if (ignoreCase) {
        ownUpper.assign(own);
        needleUpper.assign(needle);
        UpperCaseBufferA(ownUpper.data(), ownUpper.size());
        UpperCaseBufferA(needleUpper.data(), needleUpper.size());
        hay = ownUpper;
        find = needleUpper;
    }
    // Matches are found in the upper-cased copies, but the word test looks at the original bytes.
    // After a rejected match the search resumes one byte later, so overlapping occurrences are
    // tried. pos is both the start and the result.
    for (size_t i = hay.find(find, pos); i != std::string_view::npos; i = hay.find(find, i + 1)) {
        if (wholeWord) {
            // A match inside a word does not count; later occurrences may.
            const size_t after = i + find.size();
            if (i > 0 && IsCharAlphaNumericA(own[i - 1])) continue;
            if (after < own.size() && IsCharAlphaNumericA(own[after])) continue;
        }
        pos = unsigned(i);
        return true;
    }
    return false;
}

bool CStringA::FindChar(char ch, unsigned& pos) const {
    const char* p = m_ref->chars;
    const unsigned length = m_ref->length;
    if (!p || pos >= length) return false;
    // The search ends at the first zero byte, which is where a search for 0 stops.
    for (unsigned i = pos; i <= length; ++i) {
        if (p[i] == ch) {
            pos = i;
            return true;
        }
        if (p[i] == 0) break;
    }
    return false;
}

bool CStringA::ContainsChar(char ch) const {
    if (!m_ref->chars) return false;
    // A zero byte is reported present whenever a buffer exists, since the terminator is always
    // there.
    if (ch == 0) return true;
    return Characters(*this).find(ch) != std::string_view::npos;
}

bool CStringA::ContainsText(const char* text) const {
    if (!HasText() || !text) return false;
    return Characters(*this).find(text) != std::string_view::npos;
}

bool CStringA::Contains(const CStringA& other) const {
    if (!HasText() || !other.HasText()) return false;
    return Characters(*this).find(Characters(other)) != std::string_view::npos;
}

bool CStringA::StartsWith(const CStringA& prefix) const {
    const unsigned n = prefix.m_ref->length;
    // Compares raw bytes, zeros included, unlike the other searches.
    if (n == 0) return true;
    if (m_ref->length < n) return false;
    return std::memcmp(m_ref->chars, prefix.m_ref->chars, n) == 0;
}

bool CStringA::EqualsText(const char* text) const {
    // An empty text equals a null or empty argument.
    if (!HasText()) return !text || !*text;
    if (!text) return false;
    return Characters(*this) == std::string_view(text);
}

int CStringA::Compare(const CStringA& other) const {
    const unsigned a = m_ref->length, b = other.m_ref->length;
    // When either text is empty they are equal only if both are; otherwise the empty one sorts
    // first.
    if (a == 0 || b == 0) return a == b ? 0 : (a < b ? -1 : 1);
    // Both buffers are zero-terminated within their length.
    return std::strcmp(m_ref->chars, other.m_ref->chars);
}

void CStringA::MakeUpper() {
    if (!HasText() || !MakeUnique()) return;
    UpperCaseBufferA(m_ref->chars, m_ref->length);
}

void CStringA::MakeLower() {
    if (!HasText() || !MakeUnique()) return;
    LowerCaseBufferA(m_ref->chars, m_ref->length);
}

// left arrives by value, so appending to it leaves the caller's text unchanged. When one side is
// empty, the other side is returned and shares its record.
CStringA operator+(CStringA left, const CStringA& right) {
    if (!right.HasText()) return left;
    if (!left.HasText()) return right;
    left.Append(right);
    return left;
}
