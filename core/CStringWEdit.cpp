// The editing operations of CStringW: trimming, signs, separated fields,
// identifiers, XML escaping, natural order, CRC-32 and the key hash.

#include "core/CStringW.h"

#include "core/CharClass.h"
#include "core/LocaleInfo.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace {

// Each member below that adds or drops blanks or signs uses these two units, so a change here
// alters padding, trimming, identifiers and sign handling together.
constexpr char16_t kBlank = u' ';
constexpr char16_t kMinus = u'-';

void SetUnits(CStringWBase& out, std::u16string_view units) {
    out.SetText(units.data(), unsigned(units.size()));
}

// Field `index` of the characters split at separator; false when there is no
// such field. An empty text has no field at all.
bool FieldOf(const CStringWBase& t, unsigned index, char16_t separator, std::u16string_view& field) {
    // Splitting reads Characters(), not Units(). Example with "a,b,,c" and ',': index 2 gives an
    // empty field and true, index 3 gives "c", and index 4 gives false.
    if (!t.HasText()) return false;
    const std::u16string_view s = t.Characters();
    size_t start = 0;
    for (unsigned i = 0; i < index; ++i) {
        const size_t sep = s.find(separator, start);
        if (sep == std::u16string_view::npos) return false;
        start = sep + 1;
    }
    // When no separator follows, find returns npos and the minimum clamps the end to the size, so
    // the last field runs to the end of the characters.
    const size_t end = std::min(s.find(separator, start), s.size());
    field = s.substr(start, end - start);
    return true;
}

bool IsAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// One-character case-insensitive comparison of the "C" locale: only A-Z fold.
char16_t FoldAscii(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

const std::array<uint32_t, 256>& CrcTable() {
    // The table is built once, on the first call, as a function-local static. Each entry is the
    // byte shifted eight times through the reflected polynomial 0xEDB88320.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

// The program's punctuation list; each of these becomes the fill character of an identifier.
constexpr std::u16string_view kIdentifierPunctuation =
    u".,;:/\\#!?*+{}[]()'\"^~-<>&$%\u00AC|\u00A6\u00A7\u00B0@";
// The count guards the list: adding or removing a character without changing 33 stops the build.
static_assert(kIdentifierPunctuation.size() == 33);

// The same set as a table over the first 256 units, so that a name is
// checked in one look-up per character (row identifiers make many).
constexpr std::array<bool, 256> MakePunctuationTable() {
    // The table can index by the unit directly because the static_assert below rejects any listed
    // character at or above 256.
    std::array<bool, 256> table{};
    for (const char16_t c : kIdentifierPunctuation)
        table[c] = true;
    return table;
}
constexpr std::array<bool, 256> kIsIdentifierPunctuation = MakePunctuationTable();
static_assert([] {
    for (const char16_t c : kIdentifierPunctuation)
        if (c >= 256) return false;
    return true;
}());

} // namespace

char16_t GetIdentifierFillChar() {
    const LocaleInfo* cache = GetLocaleInfoCache();
    // When there is no locale cache, '_' is the fill character.
    return cache ? cache->FillChar() : u'_';
}

// ---------------------------------------------------------------------------
// Trimming, removing and keeping characters

void CStringW::TrimChar(char16_t ch) {
    TrimCharAtSide(true, ch);
    TrimCharAtSide(false, ch);
}

void CStringW::TrimCharAtSide(bool atEnd, char16_t ch) {
    // This works on Units(), so it reaches past a zero unit. For "xxabxx" with 'x', the end side
    // keeps "xxab" and the front side then gives "ab".
    const std::u16string_view s = Units();
    if (s.empty()) return;
    if (atEnd) {
        size_t n = s.size();
        while (n > 0 && s[n - 1] == ch)
            --n;
        Truncate(unsigned(n));
    } else {
        size_t k = 0;
        while (k < s.size() && s[k] == ch)
            ++k;
        DeleteLeft(unsigned(k));
    }
}

bool CStringW::TrimLeadingChar(char16_t ch) {
    // A zero unit is refused outright. Otherwise the result is whatever DeleteLeft reports for the
    // count of leading matches, including a count of zero.
    if (ch == 0) return false;
    const std::u16string_view s = Units();
    size_t k = 0;
    while (k < s.size() && s[k] == ch)
        ++k;
    return DeleteLeft(unsigned(k));
}

bool CStringW::RemoveChar(char16_t ch) {
    if (!HasText()) return false;
    const std::u16string_view chars = Characters();
    if (ch == 0 || chars.find(ch) == std::u16string_view::npos) return false;
    // Units after the first zero unit are kept as they are.
    std::u16string kept;
    for (char16_t c : chars)
        if (c != ch) kept.push_back(c);
    kept.append(Units().substr(chars.size()));
    SetUnits(*this, kept);
    return true;
}

bool CStringW::RemoveControlChars() {
    const std::u16string_view s = Units();
    std::u16string kept;
    for (char16_t c : s)
        if (c == 0 || c > 31) kept.push_back(c);
    if (kept.size() == s.size()) return false;
    SetUnits(*this, kept);
    return true;
}

bool CStringW::KeepOnlyChars(const CStringW& allowed) {
    const std::u16string_view s = Units();
    const std::u16string_view ok = allowed.Characters();
    std::u16string kept;
    for (char16_t c : s)
        if (ok.find(c) != std::u16string_view::npos) kept.push_back(c);
    // Only the characters of allowed count. The text is rewritten only when at least one unit was
    // dropped, and false means it stayed as it was.
    if (kept.size() == s.size()) return false;
    SetUnits(*this, kept);
    return true;
}

// ---------------------------------------------------------------------------
// Signs of number texts

int CStringW::GetSign() const {
    if (!HasText()) return 0;
    // Any first unit other than '-' gives 1, so "0" and "abc" both count as positive.
    return GetAt(0) == kMinus ? -1 : 1;
}

void CStringW::RemoveSign() {
    // Every leading minus goes, not just one: "--5" becomes "5".
    TrimLeadingChar(kMinus);
}

void CStringW::MakeNegative() {
    RemoveSign();
    // The sign goes first so that repeated calls never stack minuses. An empty text stays empty
    // rather than becoming "-".
    if (HasText()) InsertChar(kMinus, 0);
}

void CStringW::ToggleSign() {
    if (!HasText()) return;
    // "-5" gives "5" and "5" gives "-5". Because RemoveSign drops every leading minus, "--5" also
    // gives "5".
    if (GetAt(0) == kMinus)
        RemoveSign();
    else
        InsertChar(kMinus, 0);
}

bool CStringW::IsCharKindAt(unsigned index, int kind) const {
    const char16_t c = GetAt(index);
    // Kinds 1 and 2 apply the same test, and any kind outside 0 to 5 answers false.
    switch (kind) {
    case 0:
        return IsDigitW(c);
    case 1:
    case 2:
        return IsLetterOrDigitW(c);
    case 3:
        return IsLetterOrDigitW(c) || c == u'_';
    case 4:
        return IsLowerW(c);
    case 5:
        return IsUpperW(c);
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// Separated fields

bool CStringW::GetField(unsigned index, char16_t separator, CStringWBase& out) const {
    std::u16string_view field;
    if (!FieldOf(*this, index, separator, field)) {
        out.Clear();
        return false;
    }
    // Copied before out changes: out may be this text.
    const std::u16string copy(field);
    // The field is a view into this text. It is copied first because writing out when out is *this
    // would otherwise read freed or changed units.
    SetUnits(out, copy);
    return true;
}

void CStringW::ReplaceField(CStringW& out, int index, char16_t separator, const CStringWBase& value,
                            bool dropRest) const {
    std::u16string result;
    const std::u16string_view v = value.Units();
    std::u16string_view field;
    // Fields are copied one at a time until FieldOf fails. With "a,b,c", index 1 and value "X",
    // the result is "a,X,c", or "a,X" with dropRest. Index 3 appends to give "a,b,c,X"; index 5 or
    // a negative index leaves the text unchanged.
    for (unsigned i = 0;; ++i) {
        const bool isIndex = index >= 0 && unsigned(index) == i;
        if (!FieldOf(*this, i, separator, field)) {
            // The value is appended only when the index is exactly one past the last field. For an
            // empty text with index 0, the result is the value with no separator.
            if (isIndex) {
                if (i > 0) result.push_back(separator);
                result.append(v);
            }
            break;
        }
        if (i > 0) result.push_back(separator);
        if (isIndex) {
            result.append(v);
            if (dropRest) break;
        } else {
            result.append(field);
        }
    }
    SetUnits(out, result);
}

// ---------------------------------------------------------------------------
// Shaping

void CStringW::Enclose(CStringW& out, char16_t ch, bool evenIfEmpty) const {
    // With evenIfEmpty, an empty text becomes the enclosing character twice.
    if (!HasText() && !evenIfEmpty) {
        out.Clear();
        return;
    }
    std::u16string s;
    s.push_back(ch);
    s.append(Units());
    s.push_back(ch);
    SetUnits(out, s);
}

bool CStringW::PadTo(char16_t ch, unsigned length, bool atEnd) {
    const unsigned have = GetLength();
    // False means the text already had the length or more and nothing was added. At the end,
    // SetLength does the filling; at the front, the padding is built ahead of a copy.
    if (have >= length) return false;
    if (atEnd) return SetLength(length, ch);
    std::u16string s(length - have, ch);
    s.append(Units());
    SetUnits(*this, s);
    return true;
}

bool CStringW::PadWithSpaces(unsigned length, bool atEnd) {
    return PadTo(kBlank, length, atEnd);
}

bool CStringW::Reverse() {
    if (!HasText()) return true;
    std::u16string s(Units());
    std::reverse(s.begin(), s.end());
    SetUnits(*this, s);
    return true;
}

void CStringW::RemainderAfterCommonPrefix(CStringW& out, const CStringW& other) const {
    if (!HasText() || !other.HasText()) {
        out.Clear();
        return;
    }
    const std::u16string_view a = Units(), b = other.Units();
    size_t i = 0;
    // With "abcdef" and "abXY" the common prefix is "ab", so out becomes "cdef". Equal texts give
    // an empty result.
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    const std::u16string rest(a.substr(i));
    SetUnits(out, rest);
}

void CStringW::Capitalise(CStringW& out, bool lowerFirst) const {
    const std::u16string_view units = Units();
    // A word starts at the beginning and after any non-letter. With lowerFirst, "hELLO wORLD-wide"
    // becomes "Hello World-Wide"; without it, only first letters change.
    if (std::all_of(units.begin(), units.end(), [](char16_t c) { return c < 0x80; })) {
        // Plain ASCII, as row identifiers mostly are: the same case mapping
        // without the character tables.
        auto isLetter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
        std::u16string s(units);
        bool startOfWord = true;
        for (char16_t& c : s) {
            if (startOfWord && c >= u'a' && c <= u'z')
                c = char16_t(c - u'a' + u'A');
            else if (!startOfWord && lowerFirst && c >= u'A' && c <= u'Z')
                c = char16_t(c - u'A' + u'a');
            startOfWord = !isLetter(c);
        }
        SetUnits(out, s);
        return;
    }
    // The general path takes each unit from the upper-cased copy at a word start and from the
    // second copy elsewhere. That copy is lowered only when lowerFirst is set.
    CStringW upper(*this), lower(*this);
    upper.MakeUpper();
    if (lowerFirst) lower.MakeLower();
    const std::u16string_view u = upper.Units(), l = lower.Units();
    std::u16string s;
    s.reserve(u.size());
    bool startOfWord = true;
    for (size_t i = 0; i < u.size(); ++i) {
        const char16_t c = startOfWord ? u[i] : l[i];
        s.push_back(c);
        // A word start is judged on the character just written, so digits and punctuation begin a
        // new word as well.
        startOfWord = !IsLetterW(c);
    }
    SetUnits(out, s);
}

void CStringW::ToIdentifier(CStringW& out, bool upperCase) const {
    // The steps are capitalise, optionally upper-case, strip blanks, map punctuation to the fill,
    // and tidy the fills. For example, "  hello, world! " becomes "Hello_World".
    CStringW id;
    Capitalise(id, false);
    const char16_t fill = GetIdentifierFillChar();
    if (upperCase) id.MakeUpper();
    id.TrimChar(kBlank);
    id.RemoveChar(kBlank);

    std::u16string s(id.Units());
    for (char16_t& c : s)
        if (c < 256 && kIsIdentifierPunctuation[c]) c = fill;
    // Trailing fills go before collapsing, so "A,,." loses all three, not just the last.
    while (!s.empty() && s.back() == fill)
        s.pop_back();
    // Runs of fill characters shrink to one.
    std::u16string collapsed;
    for (char16_t c : s)
        if (c != fill || collapsed.empty() || collapsed.back() != fill) collapsed.push_back(c);
    size_t lead = 0;
    // Leading units are dropped only while they are neither fill nor letter or digit. Leading
    // punctuation has already become fill, so ",abc" keeps "_abc".
    while (lead < collapsed.size() && collapsed[lead] != fill && !IsLetterOrDigitW(collapsed[lead]))
        ++lead;
    SetUnits(out, std::u16string_view(collapsed).substr(lead));
}

namespace {

std::u16string Escape(std::u16string_view s, bool attribute) {
    std::u16string r;
    r.reserve(s.size());
    for (char16_t c : s) {
        switch (c) {
        case u'&':
            r += u"&amp;";
            break;
        case u'<':
            r += u"&lt;";
            break;
        case u'>':
            r += u"&gt;";
            break;
        case u'"':
            // Quotes are escaped only in attribute mode; element text keeps them as they are.
            r += attribute ? u"&quot;" : u"\"";
            break;
        case u'\'':
            r += attribute ? u"&apos;" : u"'";
            break;
        default:
            r.push_back(c);
        }
    }
    return r;
}

} // namespace

CStringW CStringW::EscapeXml() const {
    CStringW r;
    SetUnits(r, Escape(Units(), false));
    return r;
}

CStringW CStringW::EscapeXmlAttribute() const {
    CStringW r;
    SetUnits(r, Escape(Units(), true));
    return r;
}

// ---------------------------------------------------------------------------
// Comparing and hashing

int CStringW::CompareNatural(const CStringW& other) const {
    const unsigned la = GetLength(), lb = other.GetLength();
    // An empty text sorts before any non-empty one, and two empty texts are equal.
    if (la == 0 || lb == 0) return la == lb ? 0 : (la < lb ? -1 : 1);
    const char16_t* a = GetData();
    const char16_t* b = other.GetData();
    size_t i = 0, j = 0;
    // Units are read until a zero unit on either side. Outside digit runs, only A-Z fold to lower
    // case.
    while (a[i] && b[j]) {
        if (IsAsciiDigit(a[i]) && IsAsciiDigit(b[j])) {
            // Digit runs compare by value, however long they are: leading zeros
            // do not count, a longer run is larger, equal lengths digit by digit.
            size_t ia = i, jb = j;
            while (a[ia] == u'0')
                ++ia;
            while (b[jb] == u'0')
                ++jb;
            size_t ea = ia, eb = jb;
            while (IsAsciiDigit(a[ea]))
                ++ea;
            while (IsAsciiDigit(b[eb]))
                ++eb;
            // With "file9" and "file10", the runs "9" and "10" differ in length, so the answer is
            // -1. "007" equals "7", and the comparison then moves on past both runs.
            if (ea - ia != eb - jb) return ea - ia < eb - jb ? -1 : 1;
            for (size_t k = 0; k < ea - ia; ++k)
                if (a[ia + k] != b[jb + k]) return a[ia + k] < b[jb + k] ? -1 : 1;
            i = ea;
            j = eb;
            continue;
        }
        const char16_t ca = FoldAscii(a[i]), cb = FoldAscii(b[j]);
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // The final units are subtracted unfolded, so "abc" against "abcd" gives 0 minus 'd', which is
    // negative.
    return int(a[i]) - int(b[j]);
}

unsigned CStringW::Crc32(unsigned start) const {
    // A start of 0 means a fresh CRC with register 0xFFFFFFFF. No final inversion is applied, so a
    // returned value can be passed back as start to continue over more text.
    uint32_t crc = start == 0 ? 0xFFFFFFFFu : start;
    const auto& table = CrcTable();
    for (char16_t c : Units())
        crc = table[(crc ^ uint8_t(c)) & 0xFF] ^ (crc >> 8);
    return crc;
}

unsigned CStringW::TextHash() const {
    const char16_t* p = GetData();
    if (!p) return 0;
    // The first n bytes of the storage of n units, as little-endian 32-bit words.
    const unsigned n = GetLength();
    // Byte b comes from unit b/2, low byte first, and lands at bit 8*(b%4). For "ab", n is 2 and
    // the bytes are 0x61 and 0x00, so the hash is 2 ^ 0x61 = 0x63.
    uint32_t h = n;
    for (unsigned b = 0; b < n; ++b) {
        const char16_t unit = p[b / 2];
        const uint32_t byte = (b % 2 == 0) ? (unit & 0xFF) : (unit >> 8);
        h ^= byte << (8 * (b % 4));
    }
    return h;
}
