#pragma once
// The program's 8-bit text: bytes of files read or written whole, texts in a
// code page (ANSI, OEM, UTF-8) on their way to or from CStringW, the payloads of
// old document files, clipboard and web data. Same design as CStringW: copies
// share one reference-counted buffer, every change first gives the text a
// buffer of its own, the bytes are zero-terminated and counted by length.
//
// Copies made inside the type (making a shared buffer unique, Reserve of a
// shared buffer, Assign into an owned buffer, AssignText, SetText, Append, the
// constructor from text) keep the bytes before the first zero byte and
// zero-fill the rest of the copied length. Sharing copies (copy construction,
// an Assign that shares) and AppendBytes, AppendChar, InsertAt and SetFromWide
// keep every byte, so binary data is built with those.

#include "core/CStringRef.h"
#include "core/CStringW.h"

// The byte every 8-bit payload byte of an old document file is combined with.
inline constexpr char kPayloadMaskA = 0x5A;

class CStringA {
public:
    CStringA();
    CStringA(const CStringA& other);
    CStringA(const char* text);
    virtual ~CStringA();
    CStringA& operator=(const CStringA& other) {
        Assign(other);
        return *this;
    }

    unsigned GetLength() const { return m_ref->length; }
    // Null for a text that owns no buffer; callers take null as the empty text.
    const char* GetData() const { return m_ref->chars; }
    unsigned GetCapacity() const { return m_ref->capacity; }
    bool HasText() const { return m_ref->length != 0; }

    // Capacity and length
    virtual bool Reserve(unsigned capacity);
    void Clear();
    bool SetLength(unsigned newLength, char fill);
    void Truncate(unsigned newLength);
    // After an outside writer filled the buffer: the length up to the first zero byte.
    void SyncLength();

    // Access
    char GetAt(unsigned index) const;
    // count 0: every byte and the terminator; else at most count - 1 bytes and a terminator.
    void CopyTo(char* destination, unsigned count) const;
    // A unique buffer (at least 64 bytes for an empty text) for outside writers.
    char* GetWritableBuffer();

    // Assignment
    void Assign(const CStringA& source);
    void AssignText(const char* text);
    void SetText(const char* p, unsigned n);
    void SetFlagText(bool flag);

    // Appending, inserting, deleting, replacing
    void Append(const CStringA& other);
    // Appends n bytes exactly as they are, zero bytes included.
    void AppendBytes(const char* p, unsigned n);
    bool AppendIfBothNonEmpty(const CStringA& other);
    // Appends any byte, zero included.
    bool AppendChar(char ch, unsigned growBy);
    bool AppendCrLf();
    bool InsertChar(char ch, unsigned index);
    bool InsertAt(const CStringA& text, unsigned index);
    bool DeleteAt(unsigned index);
    bool DeleteRange(unsigned first, unsigned end);
    void DeleteFirst();
    bool DeleteLeft(unsigned count);
    bool SetAt(char ch, unsigned index);
    void ReplaceChar(char from, char to);
    bool ReplaceFirstChar(char from, char to);
    bool ReplaceRange(unsigned first, unsigned end, const CStringA& text);
    bool ReplaceFirst(const CStringA& find, const CStringA& replacement);
    bool SplitAt(CStringA& tail, unsigned pos);
    bool GetRange(CStringA& out, unsigned first, unsigned last) const;

    // Search and comparison: on the bytes before the first zero byte
    bool Find(const CStringA& what, unsigned& pos, bool ignoreCase, bool wholeWord) const;
    bool FindChar(char ch, unsigned& pos) const;
    bool ContainsChar(char ch) const;
    bool ContainsText(const char* text) const;
    bool Contains(const CStringA& other) const;
    bool StartsWith(const CStringA& prefix) const;
    bool EqualsText(const char* text) const;
    // Byte order (bytes unsigned); an empty text sorts before every other.
    int Compare(const CStringA& other) const;
    bool operator==(const CStringA& o) const { return Compare(o) == 0; }
    bool operator!=(const CStringA& o) const { return Compare(o) != 0; }
    bool operator<(const CStringA& o) const { return Compare(o) < 0; }
    bool operator<=(const CStringA& o) const { return Compare(o) <= 0; }
    bool operator>(const CStringA& o) const { return Compare(o) > 0; }
    bool operator>=(const CStringA& o) const { return Compare(o) >= 0; }
    void MakeUpper();
    void MakeLower();

    // Editing
    void TrimChar(char ch);
    void TrimCharAtSide(bool atEnd, char ch);
    bool TrimLeadingChar(char ch);
    bool RemoveChar(char ch);
    bool RemoveControlChars();
    bool KeepOnlyChars(const CStringA& allowed);
    void RemoveSign();
    void MakeNegative();
    void ToggleSign();
    bool IsCharKindAt(unsigned index, int kind) const;
    bool GetField(unsigned index, char separator, CStringA& out) const;
    void Enclose(CStringA& out, char ch, bool evenIfEmpty) const;
    bool PadTo(char ch, unsigned length, bool atEnd);
    bool PadWithSpaces(unsigned length, bool atEnd);
    bool Reverse();
    void RemainderAfterCommonPrefix(CStringA& out, const CStringA& other) const;
    void ToIdentifier(CStringA& out, bool upperCase) const;
    int CompareNatural(const CStringA& other) const;
    unsigned Crc32(unsigned start) const;

    // Numbers and amounts
    // Readers of the leading number, as the C run-time reads it ('.' always).
    int ToLong() const;
    int ToInt() const;
    double ToDouble() const;
    int ToHundredths() const;
    void SetInt(int value, bool zeroAsDigit);
    // Measures: rounded through a text with two more places, so that a value
    // printed as an exact half rounds by the rounding type.
    void SetDouble(double value, int decimals, int roundingType, bool keepZero);
    void SetDoubleToUnit(double value, int decimals, int roundingType, const CStringA& unit, bool keepZero);
    void SetCentimetres(int hundredths);
    // Amounts: decimal arithmetic. op 0 assign, 1 add, 2 subtract, 3 clear,
    // other: rewrite the own value.
    bool ApplyAmountOp(const CStringA& other, int decimals, int roundingType, int op);
    bool AddAmount(const CStringA& other, int decimals, int roundingType);
    bool SubtractAmount(const CStringA& other, int decimals, int roundingType);
    void ApplyLocaleDecimalPoint();
    void DecimalSeparatorToPoint();
    void InsertThousandsSeparators();
    void NormalizeFormattedNumber();
    void FormatWithMask(const CStringA& mask, int roundingType);
    void FormatWithMaskPlain(const CStringA& mask, int roundingType);
    void GetMd5Hex(CStringA& out, bool upperCase) const;

    // Dates and times: as the CStringW members, on ANSI bytes.
    bool ParseDateText(const CStringA& orderPattern, int defaultYear, int defaultMonth, int defaultDay);
    bool ParseDate(CStringA orderPattern);
    bool NormalizeTimeDigits();
    bool FormatDate(const CStringA& pattern);
    bool FormatIsoDate();
    bool FormatLocaleDate();
    bool FormatLocaleDateFullYear();
    bool FormatTime(const CStringA& pattern);
    bool FormatTimeSeconds();
    bool FormatTimeWithMs();

    // Conversions and the type's own operations
    CStringW ToWide() const;
    CStringA AnsiToUtf8() const;
    bool SetFromWide(const CStringW& source, int codePage);
    // kind 0 and 1: nothing to do; 2: the text is in the OEM code page; other kinds: false.
    virtual bool ConvertToAnsi(int kind);
    void ConvertToOem();
    void ConvertFromOem();
    // Combines every byte before the first zero byte with kPayloadMaskA.
    void MaskBytes();
    CStringW EscapeXml() const;
    CStringW EscapeXmlAttribute() const;
    // Rebuilds the text as at most 10 fields, each followed by separator.
    void ReplaceFieldPadded(int index, const CStringA& value, bool dropRest, char separator);
    void SetFieldInt(int index, int value, bool dropRest, char separator);

private:
    bool MakeUnique();
    void AttachEmpty();
    void ShareFrom(const CStringA& source);
    // Replaces the whole text with n bytes from p (zero-terminated form on request).
    void SetBytes(const char* p, unsigned n, bool zeroTerminatedForm);
    // Replaces [first, end) (first <= end <= length) with n bytes from p; false
    // when the buffer could not grow and the result was cut.
    bool Splice(unsigned first, unsigned end, const char* p, unsigned n, bool zeroTerminatedForm);
    // Keeps only the bytes [first, end) of the text.
    void KeepSpan(unsigned first, unsigned end);

    CStringRefA* m_ref;
};

CStringA operator+(CStringA left, const CStringA& right);
