#include "core/CodePage.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <array>
#include <cstdio>
#include <memory>
#include <unordered_map>

namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// An opened converter with what we learnt about it when it was opened.
struct Converter {
    ConverterPtr cnv;
    // The library's PC code pages rotate 0x1A, 0x1C and 0x7F to other control
    // characters; the system conversion keeps ASCII controls as they are.
    bool rotatedControls = false;
};

// Any invalid or unmapped input sequence becomes U+FFFD, whatever the code page.
void ToUnicodeReplace(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                      UConverterCallbackReason reason, UErrorCode* err) {
    if (reason > UCNV_IRREGULAR) return;
    static const UChar kReplacement = 0xFFFD;
    *err = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, err);
}

UConverter* OpenByName(const char* name) {
    UErrorCode err = U_ZERO_ERROR;
    UConverter* c = ucnv_open(name, &err);
    if (U_FAILURE(err)) {
        if (c) ucnv_close(c);
        return nullptr;
    }
    return c;
}

UConverter* OpenForCodePage(int codePage) {
    switch (codePage) {
    case kCodePageAnsi:
    case 3: // the thread's ANSI code page
        return OpenByName("windows-1252");
    case kCodePageOem:
        return OpenByName("ibm-850");
    case 2: // the Macintosh code page
        return OpenByName("windows-10000");
    case kCodePageUtf8:
        return OpenByName("UTF-8");
    case 65000:
        return OpenByName("UTF-7");
    case 1200:
    case 1201:
    case 12000:
    case 12001:
        return nullptr; // UTF-16 and UTF-32 are no byte code pages
    default:
        break;
    }
    if (codePage < 37) return nullptr;
    char name[32];
    if ((codePage >= 28591 && codePage <= 28599) || codePage == 28603 || codePage == 28605) {
        std::snprintf(name, sizeof name, "iso-8859-%d", codePage - 28590);
        return OpenByName(name);
    }
    std::snprintf(name, sizeof name, "windows-%d", codePage);
    if (UConverter* c = OpenByName(name)) return c;
    std::snprintf(name, sizeof name, "ibm-%d", codePage);
    return OpenByName(name);
}

bool IsUnicodeConverter(UConverter* c) {
    UConverterType t = ucnv_getType(c);
    return t == UCNV_UTF8 || t == UCNV_UTF7 || t == UCNV_CESU8;
}

Converter MakeConverter(int codePage) {
    Converter result;
    result.cnv.reset(OpenForCodePage(codePage));
    UConverter* c = result.cnv.get();
    if (!c) return result;
    UErrorCode err = U_ZERO_ERROR;
    ucnv_setToUCallBack(c, ToUnicodeReplace, nullptr, nullptr, nullptr, &err);
    if (!IsUnicodeConverter(c)) {
        err = U_ZERO_ERROR;
        // The question mark of the code page itself (0x6F in EBCDIC, not 0x3F).
        static const UChar kQuestionMark[] = {u'?'};
        ucnv_setSubstString(c, kQuestionMark, 1, &err);
        if (U_FAILURE(err)) {
            err = U_ZERO_ERROR;
            ucnv_setSubstChars(c, "?", 1, &err);
        }
        UChar probe[1];
        const char in = 0x1A;
        const char* src = &in;
        UChar* dst = probe;
        err = U_ZERO_ERROR;
        ucnv_toUnicode(c, &dst, probe + 1, &src, &in + 1, nullptr, true, &err);
        result.rotatedControls = U_SUCCESS(err) && dst == probe + 1 && probe[0] == 0x1C;
        ucnv_reset(c);
    }
    return result;
}

// Converters are not thread-safe; each thread keeps its own, opened on first use.
// A code page that cannot be opened is remembered as such.
Converter* GetConverter(int codePage) {
    thread_local std::unordered_map<int, Converter> cache;
    auto it = cache.find(codePage);
    if (it == cache.end()) it = cache.emplace(codePage, MakeConverter(codePage)).first;
    if (!it->second.cnv) return nullptr;
    ucnv_reset(it->second.cnv.get());
    return &it->second;
}

// Byte 0x1A is read as U+001C by the library, 0x1C as U+007F and 0x7F as U+001A.
char16_t UnrotateUnit(char16_t u) {
    switch (u) {
    case 0x1C:
        return 0x1A;
    case 0x7F:
        return 0x1C;
    case 0x1A:
        return 0x7F;
    default:
        return u;
    }
}

char16_t RotateUnit(char16_t u) {
    switch (u) {
    case 0x1A:
        return 0x1C;
    case 0x1C:
        return 0x7F;
    case 0x7F:
        return 0x1A;
    default:
        return u;
    }
}

} // namespace

bool BytesToUtf16(int codePage, std::string_view bytes, std::u16string& out) {
    out.clear();
    Converter* conv = GetConverter(codePage);
    if (!conv) return false;
    if (bytes.empty()) return true;
    UConverter* c = conv->cnv.get();
    out.reserve(bytes.size());
    const char* src = bytes.data();
    const char* srcEnd = src + bytes.size();
    UChar buffer[2048];
    UErrorCode err;
    do {
        err = U_ZERO_ERROR;
        UChar* dst = buffer;
        ucnv_toUnicode(c, &dst, buffer + 2048, &src, srcEnd, nullptr, true, &err);
        out.append(reinterpret_cast<const char16_t*>(buffer), size_t(dst - buffer));
    } while (err == U_BUFFER_OVERFLOW_ERROR);
    if (conv->rotatedControls)
        for (char16_t& u : out)
            u = UnrotateUnit(u);
    return true;
}

bool Utf16ToBytes(int codePage, std::u16string_view units, std::string& out) {
    out.clear();
    Converter* conv = GetConverter(codePage);
    if (!conv) return false;
    if (units.empty()) return true;
    UConverter* c = conv->cnv.get();
    std::u16string rotated;
    if (conv->rotatedControls) {
        rotated.assign(units);
        for (char16_t& u : rotated)
            u = RotateUnit(u);
        units = rotated;
    }
    out.reserve(units.size());
    const UChar* src = reinterpret_cast<const UChar*>(units.data());
    const UChar* srcEnd = src + units.size();
    char buffer[4096];
    UErrorCode err;
    do {
        err = U_ZERO_ERROR;
        char* dst = buffer;
        ucnv_fromUnicode(c, &dst, buffer + sizeof buffer, &src, srcEnd, nullptr, true, &err);
        out.append(buffer, size_t(dst - buffer));
    } while (err == U_BUFFER_OVERFLOW_ERROR);
    return true;
}

namespace {

// Byte-to-byte tables between the OEM and the ANSI code page; a character the
// target lacks becomes '?'.
using ByteTable = std::array<char, 256>;

ByteTable MakeByteTable(int from, int to) {
    ByteTable table{};
    for (int b = 0; b < 256; ++b) {
        const char in = static_cast<char>(b);
        std::u16string units;
        std::string bytes;
        BytesToUtf16(from, std::string_view(&in, 1), units);
        Utf16ToBytes(to, units, bytes);
        table[b] = bytes.size() == 1 ? bytes[0] : '?';
    }
    return table;
}

void MapInPlace(const ByteTable& table, char* p, size_t n) {
    if (!p) return;
    for (size_t i = 0; i < n; ++i)
        p[i] = table[static_cast<unsigned char>(p[i])];
}

} // namespace

void OemToAnsiInPlace(char* p, size_t n) {
    static const ByteTable table = MakeByteTable(kCodePageOem, kCodePageAnsi);
    MapInPlace(table, p, n);
}

void AnsiToOemInPlace(char* p, size_t n) {
    static const ByteTable table = MakeByteTable(kCodePageAnsi, kCodePageOem);
    MapInPlace(table, p, n);
}
