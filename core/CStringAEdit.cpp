// Editing operations, conversions and the legacy helpers of the 8-bit text.

#include "core/CStringA.h"

#include "core/CharClass.h"
#include "core/CodePage.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char kBlank = ' ';
constexpr char kMinus = '-';
constexpr char kFill = '_';

// The bytes before the first zero byte, or all of them when there is none. A text without storage
// gives an empty view.
std::string_view Characters(const CStringA& t) {
    const char* p = t.GetData();
    if (!p) return {};
    const void* z = std::memchr(p, 0, t.GetLength());
    return {p, z ? size_t(static_cast<const char*>(z) - p) : size_t(t.GetLength())};
}

// Every byte up to the stored length, embedded zeros included. The checksum and the byte filters
// use this view.
std::string_view AllBytes(const CStringA& t) {
    return {t.GetData(), t.GetData() ? t.GetLength() : 0u};
}

// Digit runs compared by value without reading them into an integer: leading
// zeros do not count, a longer run is larger, equal lengths go digit by digit.
int CompareDigitRuns(std::string_view a, std::string_view b) {
    // Example: "007" against "10" compares "7" with "10", and the shorter run is smaller, so the
    // result is -1. "0" against "000" strips both to empty and gives 0.
    while (!a.empty() && a.front() == '0')
        a.remove_prefix(1);
    while (!b.empty() && b.front() == '0')
        b.remove_prefix(1);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Only 'A' to 'Z' are folded; every other byte keeps its unsigned value.
int LowerAscii(char ch) {
    const auto b = static_cast<unsigned char>(ch);
    return (b >= 'A' && b <= 'Z') ? b + ('a' - 'A') : b;
}

// Built once on the first call and shared afterwards: one entry for each byte value, each made by
// eight shift steps that xor in the constant whenever a set low bit falls out.
const std::array<unsigned, 256>& CrcTable() {
    static const std::array<unsigned, 256> table = [] {
        std::array<unsigned, 256> t{};
        for (unsigned n = 0; n < 256; ++n) {
            unsigned c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// The fields of a text written as "field;field;": a separator at the very end
// closes the last field and does not open another one.
std::vector<std::string_view> SplitTerminatedFields(std::string_view text, char separator) {
    // Example: "a;b;" gives "a" and "b", "a;;b" gives "a", "" and "b", ";" gives one empty field,
    // and an empty text gives none.
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (start < text.size()) {
        const size_t sep = text.find(separator, start);
        if (sep == std::string_view::npos) {
            fields.push_back(text.substr(start));
            break;
        }
        fields.push_back(text.substr(start, sep - start));
        start = sep + 1;
    }
    return fields;
}

} // namespace

// ---------------------------------------------------------------------------
// Trimming, removing and keeping bytes

void CStringA::TrimChar(char ch) {
    TrimCharAtSide(true, ch);
    TrimCharAtSide(false, ch);
}

// Only the run of ch at one end is counted, and the rest is kept through KeepSpan. An empty text
// or missing storage is left untouched.
void CStringA::TrimCharAtSide(bool atEnd, char ch) {
    const char* p = m_ref->chars;
    const unsigned length = m_ref->length;
    if (!p || length == 0) return;
    unsigned first = 0, end = length;
    if (atEnd)
        while (end > 0 && p[end - 1] == ch)
            --end;
    else
        while (first < length && p[first] == ch)
            ++first;
    KeepSpan(first, end);
}

// Returns whether any byte went, found by comparing the length before and after. A zero byte is
// refused with false.
bool CStringA::TrimLeadingChar(char ch) {
    if (ch == 0) return false;
    const unsigned before = m_ref->length;
    TrimCharAtSide(false, ch);
    return m_ref->length != before;
}

bool CStringA::RemoveChar(char ch) {
    if (!HasText() || ch == 0) return false;
    // n covers only the bytes before the first zero byte. The call returns false when ch is absent
    // there or no private copy can be made.
    const size_t n = Characters(*this).size();
    if (!std::memchr(m_ref->chars, ch, n) || !MakeUnique()) return false;
    // Only the bytes before the first zero byte are searched; the rest moves down.
    char* p = m_ref->chars;
    const unsigned length = m_ref->length;
    // Example: "a-b\0-c" (length 6, n 3) compacts to "ab", then the tail "\0-c" moves down,
    // leaving "ab\0-c" with length 5.
    char* kept = std::remove(p, p + n, ch);
    const size_t removed = size_t(p + n - kept);
    std::memmove(kept, p + n, length - n);
    m_ref->length = unsigned(length - removed);
    p[m_ref->length] = 0;
    return true;
}

bool CStringA::RemoveControlChars() {
    // Bytes 1 to 31 are removed anywhere up to the length, even past a zero byte; zero bytes and
    // 127 stay. The call returns false when none is found.
    const std::string_view all = AllBytes(*this);
    auto isControl = [](char c) {
        return static_cast<unsigned char>(c) >= 1 && static_cast<unsigned char>(c) <= 31;
    };
    if (std::none_of(all.begin(), all.end(), isControl) || !MakeUnique()) return false;
    char* p = m_ref->chars;
    char* end = std::remove_if(p, p + m_ref->length, isControl);
    m_ref->length = unsigned(end - p);
    p[m_ref->length] = 0;
    return true;
}

bool CStringA::KeepOnlyChars(const CStringA& allowed) {
    // The allowed set comes from the bytes before allowed's first zero, so a zero byte is never
    // kept, and an empty allowed text drops every byte.
    bool keep[256] = {};
    for (char c : Characters(allowed))
        keep[static_cast<unsigned char>(c)] = true;
    auto dropped = [&keep](char c) { return !keep[static_cast<unsigned char>(c)]; };
    const std::string_view all = AllBytes(*this);
    if (std::none_of(all.begin(), all.end(), dropped) || !MakeUnique()) return false;
    char* p = m_ref->chars;
    char* end = std::remove_if(p, p + m_ref->length, dropped);
    m_ref->length = unsigned(end - p);
    p[m_ref->length] = 0;
    return true;
}

// ---------------------------------------------------------------------------
// Signs

void CStringA::RemoveSign() {
    // Every leading '-' goes, so "--5" becomes "5".
    TrimLeadingChar(kMinus);
}

void CStringA::MakeNegative() {
    // Leading minus signs collapse to one: "5" and "--5" both give "-5", and an empty text stays
    // empty.
    RemoveSign();
    if (HasText()) InsertChar(kMinus, 0);
}

void CStringA::ToggleSign() {
    if (!HasText()) return;
    // A leading '-' removes all leading minus signs, so "--5" toggles to "5".
    if (GetAt(0) == kMinus)
        RemoveSign();
    else
        InsertChar(kMinus, 0);
}

bool CStringA::IsCharKindAt(unsigned index, int kind) const {
    const char ch = GetAt(index);
    // Kinds 1 and 2 test the same class; any kind outside 0 to 5 gives false.
    switch (kind) {
    case 0:
        return IsDigitA(ch);
    case 1:
    case 2:
        return IsCharAlphaNumericA(ch);
    case 3:
        return IsCharAlphaNumericA(ch) || ch == kFill;
    case 4:
        return IsCharLowerA(ch);
    case 5:
        return IsCharUpperA(ch);
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// Fields and shaping

bool CStringA::GetField(unsigned index, char separator, CStringA& out) const {
    const std::string_view text = Characters(*this);
    const bool hasText = HasText();
    size_t start = 0;
    bool found = hasText;
    // index counts from 0 and skips that many separators before the first zero byte. Example:
    // "a;b;c" with index 1 gives "b" and true; index 3 gives "" and false.
    for (unsigned seen = 0; found && seen < index; ++seen) {
        const size_t sep = text.find(separator, start);
        if (sep == std::string_view::npos)
            found = false;
        else
            start = sep + 1;
    }
    CStringA result;
    // A field after a trailing separator, as index 2 in "a;b;", exists but is empty: out gets ""
    // and the call returns true.
    if (found && start < text.size()) {
        const size_t sep = text.find(separator, start);
        const size_t end = sep == std::string_view::npos ? text.size() : sep;
        result.AppendBytes(text.data() + start, unsigned(end - start));
    }
    // The result is built in a local first, so out may be this same object.
    out.ShareFrom(result);
    return found;
}

void CStringA::Enclose(CStringA& out, char ch, bool evenIfEmpty) const {
    CStringA result;
    // An empty text gives an empty result unless evenIfEmpty is set.
    if (HasText() || evenIfEmpty) {
        result.AppendChar(ch, 10);
        result.AppendBytes(m_ref->chars, m_ref->length);
        result.AppendChar(ch, 10);
    }
    out.ShareFrom(result);
}

bool CStringA::PadTo(char ch, unsigned length, bool atEnd) {
    const unsigned own = m_ref->length;
    // Returns false when the text already has at least length bytes, when length is too large, or
    // when the storage cannot be made private or grown.
    if (own >= length) return false;
    if (uint64_t(length) + 1 > 0xFFFFFFC0u || !MakeUnique() || !Reserve(length + 1)) return false;
    char* p = m_ref->chars;
    const unsigned add = length - own;
    // Example: "42" padded with '0' to 5 gives "42000" at the end and "00042" at the start.
    // memmove is used because the shifted bytes overlap their old place.
    if (atEnd) {
        std::memset(p + own, ch, add);
    } else {
        std::memmove(p + add, p, own);
        std::memset(p, ch, add);
    }
    p[length] = 0;
    m_ref->length = length;
    return true;
}

bool CStringA::PadWithSpaces(unsigned length, bool atEnd) {
    return PadTo(kBlank, length, atEnd);
}

bool CStringA::Reverse() {
    // All stored bytes are reversed, zero bytes included, and the call returns true in every case.
    if (!HasText() || !MakeUnique()) return true;
    std::reverse(m_ref->chars, m_ref->chars + m_ref->length);
    return true;
}

void CStringA::RemainderAfterCommonPrefix(CStringA& out, const CStringA& other) const {
    CStringA result;
    const std::string_view a = AllBytes(*this), b = AllBytes(other);
    // Either text being empty gives an empty result. Example: "abcdef" against "abxy" leaves
    // "cdef".
    if (!a.empty() && !b.empty()) {
        size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i])
            ++i;
        result.AppendBytes(a.data() + i, unsigned(a.size() - i));
    }
    out.ShareFrom(result);
}

// The 8-bit identifier: path and dot characters become '_', blanks vanish,
// no capitalising and no removal of leading characters.
void CStringA::ToIdentifier(CStringA& out, bool upperCase) const {
    // Example: " a.b / c " becomes "a.b / c", then "a.b/c", then "a_b_c". "x..y." becomes "x__y_",
    // loses the trailing '_' and collapses to "x_y". Leading '_' stay.
    CStringA t(*this);
    if (upperCase) t.MakeUpper();
    t.TrimChar(kBlank);
    t.RemoveChar(kBlank);
    t.ReplaceChar('.', kFill);
    t.ReplaceChar('/', kFill);
    t.ReplaceChar('\\', kFill);
    t.TrimCharAtSide(true, kFill);
    // The "__" check reads up to the first zero byte, while the loop runs over the full length and
    // keeps the first '_' of each run.
    if (t.HasText() && std::strstr(t.m_ref->chars, "__") && t.MakeUnique()) {
        char* p = t.m_ref->chars;
        const unsigned length = t.m_ref->length;
        unsigned j = 0;
        for (unsigned i = 0; i < length; ++i)
            if (!(p[i] == kFill && j > 0 && p[j - 1] == kFill)) p[j++] = p[i];
        t.m_ref->length = j;
        p[j] = 0;
    }
    out.ShareFrom(t);
}

// ---------------------------------------------------------------------------
// Comparing and hashing

int CStringA::CompareNatural(const CStringA& other) const {
    const unsigned la = m_ref->length, lb = other.m_ref->length;
    // An empty text sorts before any non-empty one, and two empty texts are equal.
    if (la == 0 || lb == 0) return la == lb ? 0 : (la < lb ? -1 : 1);
    const std::string_view a = Characters(*this), b = Characters(other);
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // Digit runs compare by value, so "file9" sorts before "file10" and "a2" equals "A02".
        if (IsDigitA(a[i]) && IsDigitA(b[j])) {
            const size_t si = i, sj = j;
            while (i < a.size() && IsDigitA(a[i]))
                ++i;
            while (j < b.size() && IsDigitA(b[j]))
                ++j;
            const int c = CompareDigitRuns(a.substr(si, i - si), b.substr(sj, j - sj));
            if (c != 0) return c;
            continue;
        }
        const int c = LowerAscii(a[i]) - LowerAscii(b[j]);
        if (c != 0) return c;
        ++i;
        ++j;
    }
    // When one side runs out, the other's next byte decides, so "abc" after "ab" gives a positive
    // result. Results are differences, not only -1, 0 and 1.
    const int ca = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    const int cb = j < b.size() ? static_cast<unsigned char>(b[j]) : 0;
    return ca - cb;
}

unsigned CStringA::Crc32(unsigned start) const {
    const auto& table = CrcTable();
    // A start of 0 begins from all ones. No final inversion is applied, so a nonzero result can be
    // passed back as start to continue over more text.
    unsigned c = start == 0 ? 0xFFFFFFFFu : start;
    for (char ch : AllBytes(*this))
        c = table[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
    return c;
}

// ---------------------------------------------------------------------------
// Conversions

CStringW CStringA::ToWide() const {
    CStringW wide;
    wide.FromNarrow(*this, kCodePageAnsi);
    return wide;
}

CStringA CStringA::AnsiToUtf8() const {
    return ToWide().ToUtf8();
}

bool CStringA::SetFromWide(const CStringW& source, int codePage) {
    // An empty source, or one whose conversion yields no bytes, leaves the text empty. The call
    // returns true in every case.
    if (!source.HasText() || !source.GetData()) {
        Clear();
        return true;
    }
    std::string bytes;
    Utf16ToBytes(codePage, std::u16string_view(source.GetData(), source.GetLength()), bytes);
    if (bytes.empty()) {
        Clear();
        return true;
    }
    // The byte count is capped one below the limit PadTo checks.
    SetBytes(bytes.data(), unsigned(std::min<size_t>(bytes.size(), 0xFFFFFFC0u - 1)), false);
    return true;
}

bool CStringA::ConvertToAnsi(int kind) {
    // Kinds 0 and 1 leave the bytes alone and kind 2 converts from OEM. Any other kind returns
    // false, except that an empty text returns true for every kind.
    if (kind == 0 || !HasText() || kind == 1) return true;
    if (kind != 2) return false;
    ConvertFromOem();
    return true;
}

void CStringA::ConvertToOem() {
    if (!HasText() || !MakeUnique()) return;
    AnsiToOemInPlace(m_ref->chars, m_ref->length);
}

void CStringA::ConvertFromOem() {
    if (!HasText() || !MakeUnique()) return;
    OemToAnsiInPlace(m_ref->chars, m_ref->length);
}

void CStringA::MaskBytes() {
    if (!HasText() || !MakeUnique()) return;
    char* p = m_ref->chars;
    // The xor stops at the first zero byte or at the length, whichever comes first.
    for (unsigned i = 0; i < m_ref->length && p[i] != 0; ++i)
        p[i] = static_cast<char>(p[i] ^ kPayloadMaskA);
}

CStringW CStringA::EscapeXml() const {
    return ToWide().EscapeXml();
}

CStringW CStringA::EscapeXmlAttribute() const {
    return ToWide().EscapeXmlAttribute();
}

// ---------------------------------------------------------------------------
// Padded field lists

void CStringA::ReplaceFieldPadded(int index, const CStringA& value, bool dropRest, char separator) {
    constexpr int kMaxFields = 10;
    // Only indexes 0 to 9 are written. The result holds at most ten fields, so fields past the
    // tenth are dropped.
    if (index < 0 || index >= kMaxFields) return;
    const std::vector<std::string_view> fields = SplitTerminatedFields(Characters(*this), separator);
    std::string result;
    // Example with ';': "1;2;", index 3 and value "x" give "1;2;0;x;". "a;b;c;d;" with index 1 and
    // value "X" gives "a;X;c;d;", or "a;X;" with dropRest.
    for (int i = 0; i < kMaxFields; ++i) {
        if (i < index) {
            // Missing fields before the one written are filled with "0".
            if (size_t(i) < fields.size())
                result.append(fields[size_t(i)]);
            else
                result.push_back('0');
        } else if (i == index) {
            result.append(Characters(value));
        } else if (dropRest || size_t(i) >= fields.size()) {
            break;
        } else {
            result.append(fields[size_t(i)]);
        }
        result.push_back(separator);
        if (i == index && dropRest) break;
    }
    SetBytes(result.data(), unsigned(result.size()), false);
}

void CStringA::SetFieldInt(int index, int value, bool dropRest, char separator) {
    // 16 bytes hold any int with its sign and terminator.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    ReplaceFieldPadded(index, CStringA(digits), dropRest, separator);
}
