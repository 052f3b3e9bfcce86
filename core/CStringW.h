#pragma once
// The program's text: UTF-16 units, length-counted and zero-terminated. Copies
// share one reference-counted buffer; every change first gives the text a
// buffer of its own (copy on write). A text may hold zero units inside its
// length; the operations that work on "the characters" stop at the first one.

#include "core/CStringRef.h"

#include <cstdint>
#include <string_view>

class CStringA;

// The 16-bit value every payload unit of the document file is combined with.
inline constexpr char16_t kPayloadMaskW = 0xA55A;

class CStringWBase {
public:
    CStringWBase() : m_ref(AcquireEmptyRecord<char16_t>()) {}
    CStringWBase(const CStringWBase& other);
    // An empty text refers to the permanent shared record: nothing to let go.
    virtual ~CStringWBase() {
        if (!m_ref->permanent) ReleaseRecord(m_ref);
    }
    CStringWBase& operator=(const CStringWBase& other) {
        Assign(other);
        return *this;
    }

    unsigned GetLength() const { return m_ref->length; }
    // Null for a text that owns no buffer; callers take null as the empty text.
    const char16_t* GetData() const { return m_ref->chars; }
    unsigned GetCapacity() const { return m_ref->capacity; }
    bool HasText() const { return m_ref->length != 0; }
    // Every unit within the length, zero units included.
    std::u16string_view Units() const {
        return m_ref->chars ? std::u16string_view(m_ref->chars, m_ref->length) : std::u16string_view();
    }
    // The characters: the units before the first zero unit.
    std::u16string_view Characters() const {
        const std::u16string_view all = Units();
        return all.substr(0, all.find(u'\0'));
    }

    virtual bool Reserve(unsigned capacity);
    bool ReserveExtra(int sizeClass);
    bool SetLength(unsigned newLength, char16_t fill);
    void Truncate(unsigned newLength);
    void ZeroFillSpare();
    void Clear() {
        if (m_ref->length != 0) ClearUnits();
    }
    // Taking the record a text already has changes nothing (two empty texts, mostly).
    void Assign(const CStringWBase& source) {
        if (source.m_ref != m_ref) AssignOther(source);
    }
    void SetText(const char16_t* p, unsigned n);
    bool InsertAt(const CStringWBase& text, unsigned index);
    // Combines every unit of the length with kPayloadMaskW; twice restores the text.
    void MaskAllUnits();

protected:
    // Gives the text a buffer of its own; false (text unchanged) when no memory.
    bool MakeUnique();
    // Writable characters of an unshared buffer (call MakeUnique or Reserve first).
    char16_t* Chars() { return m_ref->chars; }
    void SetLengthRaw(unsigned n) { m_ref->length = n; }
    // Takes a reference on source before releasing its own (safe on self-assignment).
    void ShareFrom(const CStringWBase& source);
    // An unshared buffer for n units whose old contents will be overwritten; the
    // capacity reached (below n, possibly 0, when memory is short).
    unsigned PrepareOverwrite(unsigned n);
    // Releases the record and refers to the shared empty one.
    void AttachEmpty();
    // Every operation here that changes the units calls this first: a value
    // bag's item index must not outlive the positions it describes.
    void ForgetItemIndex() {
        if (m_ref->indexed) DropItemIndex();
    }

    CStringRefW* m_ref;

private:
    void DropItemIndex();
    void ClearUnits();
    void AssignOther(const CStringWBase& source);
};

class CStringW : public CStringWBase {
public:
    CStringW() = default;
    CStringW(const CStringWBase& other) : CStringWBase(other) {}
    CStringW(const CStringW& other) : CStringWBase(other) {}
    CStringW(const char16_t* text);
    ~CStringW() override = default;
    CStringW& operator=(const CStringW& other) {
        Assign(other);
        return *this;
    }
    CStringW& operator=(const CStringWBase& other) {
        Assign(other);
        return *this;
    }
    void CopyConstruct(const CStringWBase& other) { ShareFrom(other); }

    // Append and keep the result (growth 10 for a single unit).
    CStringW& operator+=(const CStringWBase& other);
    CStringW& operator+=(char16_t ch);

    // Access
    char16_t GetAt(unsigned index) const {
        return m_ref->chars && index < m_ref->length ? m_ref->chars[index] : char16_t(0);
    }
    void CopyTo(char16_t* destination, unsigned count) const;
    char16_t* GetWritableBuffer();
    void SyncLength();
    void SetFlagText(bool flag);

    // Assignment
    void AssignText(const char16_t* text);
    bool SetFromBuffer(const char16_t* text);
    void SetFromBytes(const char* p, unsigned n);

    // Appending, inserting, deleting, replacing
    void Append(const CStringWBase& other);
    bool AppendIfBothNonEmpty(const CStringWBase& other);
    bool AppendChar(char16_t ch, unsigned growBy);
    bool AppendCrLf();
    bool InsertChar(char16_t ch, unsigned index);
    bool DeleteAt(unsigned index);
    bool DeleteRange(unsigned first, unsigned end);
    void DeleteFirst();
    bool DeleteLeft(unsigned count);
    bool SetAt(char16_t ch, unsigned index);
    void ReplaceChar(char16_t from, char16_t to);
    bool ReplaceFirstChar(char16_t from, char16_t to);
    bool ReplaceRange(unsigned first, unsigned end, const CStringWBase& text);
    bool ReplaceFirst(const CStringW& find, const CStringW& replacement);
    bool SplitAt(CStringWBase& tail, unsigned pos);

    // Sub-texts
    void Mid(CStringWBase& out, unsigned start, unsigned count) const;
    bool GetRange(CStringWBase& out, unsigned first, unsigned last) const;
    void TailFrom(CStringWBase& out, unsigned start) const;

    // Search and comparison
    bool Find(const CStringW& what, unsigned& pos, bool ignoreCase, bool wholeWord) const;
    bool FindChar(char16_t ch, unsigned& pos) const;
    bool ContainsChar(char16_t ch) const;
    bool ContainsText(const char16_t* text) const;
    bool Contains(const CStringW& other) const;
    bool StartsWith(const CStringW& prefix) const;
    bool EqualsText(const char16_t* text) const;
    int Compare(const CStringW& other, bool caseSensitive) const;
    bool operator==(const CStringW& o) const { return Compare(o, true) == 0; }
    bool operator!=(const CStringW& o) const { return Compare(o, true) != 0; }
    bool operator<(const CStringW& o) const { return Compare(o, true) < 0; }
    bool operator<=(const CStringW& o) const { return Compare(o, true) <= 0; }
    bool operator>(const CStringW& o) const { return Compare(o, true) > 0; }
    bool operator>=(const CStringW& o) const { return Compare(o, true) >= 0; }
    void MakeUpper();
    void MakeLower();

    // Conversions to and from 8-bit text. Code page 0 is the ANSI code page,
    // 1 the OEM code page, 65001 UTF-8; others by their number.
    bool FromNarrow(const CStringA& source, int codePage);
    bool FromUtf8(const CStringA& source);
    CStringA ToNarrow(int codePage) const;
    CStringA ToUtf8() const;

    // Editing: trimming, removing and keeping characters
    void TrimChar(char16_t ch);
    void TrimCharAtSide(bool atEnd, char16_t ch);
    bool TrimLeadingChar(char16_t ch);
    bool RemoveChar(char16_t ch);
    bool RemoveControlChars();
    bool KeepOnlyChars(const CStringW& allowed);

    // Signs of number texts
    int GetSign() const;
    void RemoveSign();
    void MakeNegative();
    void ToggleSign();

    bool IsCharKindAt(unsigned index, int kind) const;

    // Separated fields
    bool GetField(unsigned index, char16_t separator, CStringWBase& out) const;
    void ReplaceField(CStringW& out, int index, char16_t separator, const CStringWBase& value,
                      bool dropRest) const;

    // Shaping
    void Enclose(CStringW& out, char16_t ch, bool evenIfEmpty) const;
    bool PadTo(char16_t ch, unsigned length, bool atEnd);
    bool PadWithSpaces(unsigned length, bool atEnd);
    bool Reverse();
    void RemainderAfterCommonPrefix(CStringW& out, const CStringW& other) const;
    void Capitalise(CStringW& out, bool lowerFirst) const;
    void ToIdentifier(CStringW& out, bool upperCase) const;
    CStringW EscapeXml() const;
    CStringW EscapeXmlAttribute() const;

    // Comparing and hashing
    int CompareNatural(const CStringW& other) const;
    unsigned Crc32(unsigned start) const;
    unsigned TextHash() const;

    // Numbers and amounts
    // Readers: leading number only, 0 when there is none. ("class" declares the
    // decimal type at namespace scope, so this header needs no decimal include.)
    int ToLong() const;
    int ToInt() const;
    double ToDouble() const;
    class AmountDecimal& ToDecimal(class AmountDecimal& out) const;
    int ToHundredths() const;
    bool KeepNumberChars();
    // Writers: zero gives the empty text unless asked for the digits.
    void SetInt(int value, bool zeroAsDigit);
    void SetDecimal(const AmountDecimal& amount, int decimals, int roundingType, bool keepZero);
    void SetDouble(double value, int decimals, int roundingType, bool keepZero);
    void SetDecimalToUnit(const AmountDecimal& amount, int decimals, int roundingType, const CStringW& unit,
                          bool keepZero);
    void SetCentimetres(int hundredths);
    // op 0 assign, 1 add, 2 subtract, 3 clear, other: rewrite the own value.
    bool ApplyAmountOp(const CStringW& other, int decimals, int roundingType, int op);
    bool AddAmount(const CStringW& other, int decimals, int roundingType);
    bool SubtractAmount(const CStringW& other, int decimals, int roundingType);
    // The user's separators in and out.
    void ApplyLocaleDecimalPoint();
    void InsertThousandsSeparators();
    void NormalizeFullWidth(char16_t decimalChar);
    // The user's marks made plain, then cut at the first character that
    // cannot belong to the number.
    void NormalizeNumberInput();
    // A typed number without the user's thousands separators and with '.'
    // as decimal point; a number followed by a blank and a word is the number.
    // False, the text unchanged, when it is not a number whole.
    bool NormalizeFormattedNumber();
    void CutAtNonNumeric();
    void FormatWithMask(const CStringW& mask, int roundingType);
    void FormatWithMaskPlain(const CStringW& mask, int roundingType);
    void GetMd5Hex(CStringW& out, bool upperCase) const;

    // Dates and times
    // Dates are stored as "yyyymmdd", times as "hhmmssiii". The parsers turn typed
    // input into those forms; the formatters write them back through a pattern.
    // ParseDateText answers false when it had to drop digits the user typed
    // (a day or month of more than two, a year of more than four, digits left
    // after the parts of an unseparated date): the text it gives is then not
    // the date that was meant.
    bool ParseDateText(const CStringW& orderPattern, int defaultYear, int defaultMonth, int defaultDay);
    bool ParseDate(CStringW orderPattern);
    bool ParseIsoDate();
    void NormalizeDateDigits();
    void KeepTimeDigits();
    bool FormatDate(const CStringW& pattern);
    bool FormatIsoDate();
    bool FormatLocaleDate();
    bool FormatLocaleDateFullYear();
    bool NormalizeTimeDigits();
    bool FormatTime(const CStringW& pattern);
    bool FormatTimeSeconds();
    bool FormatTimeWithMs();
};

CStringW operator+(CStringW left, const CStringW& right);

// The identifier fill character: always '_'.
char16_t GetIdentifierFillChar();
