#pragma once
// Writes document files of the older formats 300 (program version 3.00) and
// 400 (4.00) for tests and benchmarks: the 80-byte header with its checksum
// and 20 zero bytes, then records in the old forms (3.00: 8-byte headers and
// 8-bit payloads, masked after a switch record 900 until a 901; 4.00: 10-byte
// headers and masked UTF-16 payloads).
//
// A short text gives the whole file, one record a line:
//     header 100 110 300          group kind version [sub-version [code page]]
//     mask on | mask off          3.00 switch records 900 / 901
//     0 1102                      level and tag: a header-only record
//     1 1 1=103; 10=Firm          level, tag and the payload's items
// A value may hold \xHH for a raw byte (3.00) or unit (4.00), "\;" for ";"
// and "\\" for a backslash; blank lines and lines starting with # are skipped.
// 4.00 values are UTF-8 in the text and UTF-16 in the file; 3.00 values are
// written byte for byte (UTF-8 text above 0x7F is not converted: use \xHH).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class OldFileWriter {
public:
    // An item of a payload: key and value as the file stores it (3.00: bytes;
    // 4.00: UTF-8, converted to UTF-16 on writing).
    using Item = std::pair<int, std::string>;

    OldFileWriter(int group, int kind, int version, int subVersion = 0, int codePage = 0);

    // A record with payload (no items: a header-only record).
    void Record(int level, int tag, const std::vector<Item>& items = {});
    // 3.00 only: the switch records.
    void MaskOn();
    void MaskOff();
    // The file's bytes so far.
    const std::string& Bytes() const { return bytes_; }
    bool WriteTo(const std::string& path) const;

    // The whole file from its text description; false (error set) for a line
    // it cannot read.
    static bool FromText(const std::string& text, std::string& bytes, std::string& error);
    static bool WriteText(const std::string& text, const std::string& path);

private:
    void Put16(unsigned value);
    void Put32(uint32_t value);
    std::string LegacyPayload(const std::vector<Item>& items) const;

    int version_;
    bool masked_ = false;
    std::string bytes_;
};
