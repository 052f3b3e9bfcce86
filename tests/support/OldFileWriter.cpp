/*
 * Builds the bytes of 3.00 and 4.00 document files in memory. The constructor writes the header
 * block, each Record call appends one record in the form its version picks, and MaskOn/MaskOff
 * switch a flag that later 3.00 payloads read. FromText drives the same calls from a description:
 * a "header" line makes the writer, every later line adds one record, and the accumulated bytes
 * are copied out at the end. Records land in call order, so the text's line order is the file's
 * record order.
 */
#include "OldFileWriter.h"

#include <fstream>
#include <sstream>

namespace {

// The header's fields and checksum sit in the first 80 bytes; the whole block up to the first
// record is 100 bytes, the rest zero.
constexpr int kHeaderSize = 80;
constexpr int kHeaderArea = 100;
constexpr int kChecksumOffset = 76;
constexpr unsigned char kLegacyMask = 0x5A;
constexpr char16_t kPayloadMask = 0xA55A;

// Little-endian: bytes 64 00 00 00 at `at` give 100.
int32_t Read32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return int32_t(v);
}

// Lenient UTF-8 decoding: the lead byte picks how many continuation bytes follow, a sequence cut
// off at the end keeps the bits read so far, and a stray byte 0x80-0xBF becomes a unit of its own
// value.
std::u16string Utf16(const std::string& utf8) {
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        uint32_t cp = c;
        int more = 0;
        if (c >= 0xF0) {
            cp = c & 0x07;
            more = 3;
        } else if (c >= 0xE0) {
            cp = c & 0x0F;
            more = 2;
        } else if (c >= 0xC0) {
            cp = c & 0x1F;
            more = 1;
        }
        ++i;
        for (int k = 0; k < more && i < utf8.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
        // Above the BMP a surrogate pair is written: U+1F600 leaves 0xF600, giving 0xD83D then
        // 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
    }
    return out;
}

// A value of the text form: \xHH, \; and \\ unescaped. A \x unit above 0xFF
// (\xHHHH) is kept as a marker pair for 4.00 values.
std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The test needs both hex digits present; a backslash before any other character keeps
        // that character, so "\;" gives ";" and "\\" gives "\".
        if (text[i] == '\\' && i + 3 < text.size() + 0 && text[i + 1] == 'x') {
            // std::stoi throws for digits that are not hex.
            out.push_back(char(std::stoi(text.substr(i + 2, 2), nullptr, 16)));
            i += 3;
        } else if (text[i] == '\\' && i + 1 < text.size()) {
            out.push_back(text[++i]);
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    // Carriage returns are trimmed too, so descriptions with CRLF line ends read the same.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

OldFileWriter::OldFileWriter(int group, int kind, int version, int subVersion, int codePage)
    : version_(version) {
    // Seven 32-bit little-endian fields fill offsets 0-27.
    const int32_t fields[] = {group, kind, 100, version, subVersion, 2, codePage};
    for (const int32_t field : fields) Put32(uint32_t(field));
    bytes_.resize(kHeaderArea, '\0');
    // The sum of the nine integers, 17 and the reserved bytes (all zero here).
    int64_t sum = 17;
    // Example: header 100 110 300 gives 100+110+100+300+0+2+0+17 = 629.
    for (size_t at = 0; at <= 24; at += 4) sum += Read32(bytes_, at);
    const uint32_t checksum = uint32_t(sum);
    for (int i = 0; i < 4; ++i) bytes_[kChecksumOffset + i] = char((checksum >> (8 * i)) & 0xFF);
    static_assert(kHeaderSize < kHeaderArea);
}

void OldFileWriter::Put16(unsigned value) {
    bytes_.push_back(char(value & 0xFF));
    bytes_.push_back(char((value >> 8) & 0xFF));
}

void OldFileWriter::Put32(uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(char((value >> (8 * i)) & 0xFF));
}

std::string OldFileWriter::LegacyPayload(const std::vector<Item>& items) const {
    std::string out;
    for (const auto& [key, value] : items) {
        out.push_back('\x01');
        // Keys 1 to 127 in the bytes 2 to 128, keys 512 and up from byte 129.
        out.push_back(char(key <= 127 ? key + 1 : key - 383));
        out += value;
    }
    return out;
}

void OldFileWriter::Record(int level, int tag, const std::vector<Item>& items) {
    // Versions below 310 take the 3.00 form: an 8-byte header (tag, level, a zero byte, 16-bit
    // payload length, two zero bytes) and 8-bit items. Only the payload is masked, never the
    // header.
    if (version_ < 310) {
        std::string payload = LegacyPayload(items);
        if (masked_)
            for (char& b : payload) b = char(static_cast<unsigned char>(b) ^ kLegacyMask);
        Put16(unsigned(tag));
        bytes_.push_back(char(level));
        bytes_.push_back('\0');
        Put16(unsigned(payload.size()));
        Put16(0);
        bytes_ += payload;
        return;
    }
    // 4.00 items are UTF-16 units: key, then the text length as low and high units, then the text.
    // For example 10="Firm" gives 10, 4, 0, F, i, r, m: seven units.
    std::u16string units;
    for (const auto& [key, value] : items) {
        const std::u16string text = Utf16(value);
        units.push_back(char16_t(key));
        units.push_back(char16_t(text.size() & 0xFFFF));
        units.push_back(char16_t(text.size() >> 16));
        units += text;
    }
    Put16(unsigned(tag));
    bytes_.push_back(char(level));
    // The byte after the level is 1 only when a payload follows.
    bytes_.push_back(units.empty() ? '\0' : '\x01');
    // The length counts 16-bit units, not bytes.
    Put32(uint32_t(units.size()));
    Put16(0);
    for (const char16_t unit : units) Put16(unsigned(unit ^ kPayloadMask));
}

void OldFileWriter::MaskOn() {
    // A switch record has a header only: tag, zero level and flag, zero length. It is itself
    // unmasked; masking applies from the next record's payload.
    Put16(900);
    Put16(0);
    Put32(0);
    masked_ = true;
}

void OldFileWriter::MaskOff() {
    Put16(901);
    Put16(0);
    Put32(0);
    masked_ = false;
}

bool OldFileWriter::WriteTo(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes_.data(), std::streamsize(bytes_.size()));
    // Reports whether the stream was still good after the write, so an unopened path gives false.
    return bool(out);
}

bool OldFileWriter::FromText(const std::string& text, std::string& bytes, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    OldFileWriter* writer = nullptr;
    // The vector owns the writer; a later "header" line clears it, which drops every record
    // written before.
    std::vector<OldFileWriter> holder;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "header") {
            int group = 0, kind = 0, version = 0, sub = 0, codePage = 0;
            words >> group >> kind >> version;
            if (!words) {
                error = "line " + std::to_string(number) + ": header needs group, kind and version";
                return false;
            }
            // Sub-version and code page are optional; if absent, extraction fails and they stay 0.
            words >> sub >> codePage;
            holder.clear();
            holder.emplace_back(group, kind, version, sub, codePage);
            writer = &holder.back();
            continue;
        }
        if (!writer) {
            error = "line " + std::to_string(number) + ": no header before the records";
            return false;
        }
        if (first == "mask") {
            std::string state;
            words >> state;
            // Any word other than "on", or none, switches masking off.
            if (state == "on")
                writer->MaskOn();
            else
                writer->MaskOff();
            continue;
        }
        int level = 0, tag = 0;
        try {
            level = std::stoi(first);
        } catch (...) {
            error = "line " + std::to_string(number) + ": not a level";
            return false;
        }
        words >> tag;
        if (!words) {
            error = "line " + std::to_string(number) + ": no tag";
            return false;
        }
        std::string rest;
        std::getline(words, rest);
        std::vector<Item> items;
        // Items split at ";" not preceded by a backslash.
        std::string item;
        // Empty pieces are skipped, so ";;" or a trailing ";" add no item; the key is read with
        // std::stoi, which throws for a non-number.
        auto take = [&]() -> bool {
            const std::string trimmed = Trim(item);
            item.clear();
            if (trimmed.empty()) return true;
            const size_t eq = trimmed.find('=');
            if (eq == std::string::npos) return false;
            items.emplace_back(std::stoi(trimmed.substr(0, eq)), Unescape(trimmed.substr(eq + 1)));
            return true;
        };
        for (size_t i = 0; i < rest.size(); ++i) {
            // A backslash and the following character stay together and raw, so an escaped ";"
            // does not split; Unescape resolves them later.
            if (rest[i] == '\\' && i + 1 < rest.size()) {
                item.push_back(rest[i]);
                item.push_back(rest[++i]);
            } else if (rest[i] == ';') {
                if (!take()) {
                    error = "line " + std::to_string(number) + ": an item without '='";
                    return false;
                }
            } else {
                item.push_back(rest[i]);
            }
        }
        // The last item has no ";" after it and is taken here.
        if (!take()) {
            error = "line " + std::to_string(number) + ": an item without '='";
            return false;
        }
        writer->Record(level, tag, items);
    }
    if (!writer) {
        error = "no header";
        return false;
    }
    bytes = writer->Bytes();
    return true;
}

bool OldFileWriter::WriteText(const std::string& text, const std::string& path) {
    std::string bytes;
    std::string error;
    // The error text is dropped; callers only see false.
    if (!FromText(text, bytes, error)) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}
