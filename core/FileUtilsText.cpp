// Whole-file readers: the bytes of a file and a text file with byte-order-mark
// detection.

#include "core/CodePage.h"
#include "core/FileUtils.h"
#include "core/TipoFile.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

namespace {

// The most bytes an 8-bit text holds (its buffer also needs the terminator).
constexpr int64_t kMaxFileBytes = 0xFFFFFFC0ll - 2;
constexpr size_t kChunk = 64 * 1024;

// The file's length is taken when it opens; a file that shrinks while it is
// read fails, one that grows is read up to that length. 0 or an errno value.
int ReadWholeFileInto(const CStringW& path, CStringA& out) {
    TipoFile file(path);
    if (!file.Open(TipoFile::kRead, false)) return file.GetLastError() ? file.GetLastError() : ENOENT;
    const int64_t size = file.GetOpenFileSize();
    // Devices and pipes may never end; larger files do not fit a text.
    if (size < 0) return EINVAL;
    if (size > kMaxFileBytes) return EFBIG;
    if (size == 0) return 0;
    if (!out.Reserve(unsigned(size + 1))) return ENOMEM;
    std::string chunk(std::min<size_t>(kChunk, size_t(size)), '\0');
    for (int64_t left = size; left > 0;) {
        const size_t n = std::min<size_t>(chunk.size(), size_t(left));
        if (!file.ReadRaw(chunk.data(), 1, n)) return file.GetLastError() ? file.GetLastError() : EIO;
        out.AppendBytes(chunk.data(), unsigned(n));
        left -= int64_t(n);
    }
    return 0;
}

// errno is set last, after the file object is gone, so the caller sees it.
bool ReadWholeFile(const CStringW& path, CStringA& out) {
    out.Clear();
    const int error = ReadWholeFileInto(path, out);
    if (error == 0) return true;
    out.Clear();
    errno = error;
    return false;
}

CStringW& SetUnits(CStringW& out, const std::u16string& units) {
    out.SetText(units.data(), unsigned(units.size()));
    return out;
}

// Pairs of bytes, the high one first when bigEndian; a last odd byte pairs
// with 0, and units that come out as 0 are dropped.
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    for (size_t i = 0; i < bytes.size(); i += 2) {
        const unsigned a = static_cast<unsigned char>(bytes[i]);
        const unsigned b = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        const char16_t unit = char16_t(bigEndian ? (a << 8) | b : (b << 8) | a);
        if (unit != 0) units += unit;
    }
    return units;
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        size_t length = 0;
        unsigned low = 0x80, high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (i + length > bytes.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const unsigned byte = static_cast<unsigned char>(bytes[i + k]);
            if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) return false;
        }
        i += length;
    }
    return true;
}

// UTF-16 without NUL units and with every surrogate in a pair.
bool IsPlainUtf16(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0) return false;
    bool expectLow = false;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        const unsigned a = static_cast<unsigned char>(bytes[i]);
        const unsigned b = static_cast<unsigned char>(bytes[i + 1]);
        const unsigned unit = bigEndian ? (a << 8) | b : (b << 8) | a;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (unit == 0 || low != expectLow) return false;
        expectLow = unit >= 0xD800 && unit <= 0xDBFF;
    }
    return !expectLow;
}

} // namespace

TextEncoding ChooseTextEncoding(std::string_view bytes, bool assumeUtf8) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return TextEncoding::kUtf8WithMark;
    if (bytes.substr(0, 2) == "\xFE\xFF") return TextEncoding::kUtf16BigEndian;
    if (bytes.substr(0, 2) == "\xFF\xFE") return TextEncoding::kUtf16LittleEndian;
    if (assumeUtf8) return TextEncoding::kUtf8;
    const bool beyondAscii = std::any_of(bytes.begin(), bytes.end(),
                                         [](char byte) { return static_cast<unsigned char>(byte) > 0x7F; });
    return beyondAscii && IsValidUtf8(bytes) ? TextEncoding::kUtf8 : TextEncoding::kAnsi;
}

bool IsPlainTextBytes(std::string_view bytes, bool assumeUtf8) {
    switch (ChooseTextEncoding(bytes, assumeUtf8)) {
    case TextEncoding::kUtf8WithMark:
        return bytes.find('\0') == std::string_view::npos && IsValidUtf8(bytes.substr(3));
    case TextEncoding::kUtf16BigEndian:
        return IsPlainUtf16(bytes.substr(2), true);
    case TextEncoding::kUtf16LittleEndian:
        return IsPlainUtf16(bytes.substr(2), false);
    case TextEncoding::kUtf8:
        return bytes.find('\0') == std::string_view::npos && IsValidUtf8(bytes);
    case TextEncoding::kAnsi:
        break;
    }
    return bytes.find('\0') == std::string_view::npos;
}

bool ReadFileBytes(const CStringW& path, CStringA& out) {
    return ReadWholeFile(path, out);
}

bool ReadTextFile(const CStringW& path, CStringW& out, bool assumeUtf8) {
    out.Clear();
    CStringA bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    DecodeTextBytes(std::string_view(bytes.GetData() ? bytes.GetData() : "", bytes.GetLength()), out,
                    assumeUtf8);
    return true;
}

void DecodeTextBytes(std::string_view all, CStringW& out, bool assumeUtf8) {
    std::u16string units;
    switch (ChooseTextEncoding(all, assumeUtf8)) {
    case TextEncoding::kUtf8WithMark:
        BytesToUtf16(kCodePageUtf8, all.substr(3), units);
        break;
    case TextEncoding::kUtf16BigEndian:
        units = DecodeUtf16(all.substr(2), true);
        break;
    case TextEncoding::kUtf16LittleEndian:
        units = DecodeUtf16(all.substr(2), false);
        break;
    case TextEncoding::kUtf8:
        BytesToUtf16(kCodePageUtf8, all, units);
        break;
    case TextEncoding::kAnsi:
        BytesToUtf16(kCodePageAnsi, all, units);
        break;
    }
    SetUnits(out, units);
}
