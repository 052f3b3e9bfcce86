#pragma once
// Writes files of program version 2.02 from a short text description, for
// tests and benchmarks: no header, 6-byte record headers (tag, level,
// length, little-endian) and payloads in the old 8-bit bag form (byte 1 and
// a key byte open an item; keys 1-127 are the key plus one, 512-639 the key
// minus 383).
//
// One directive a line; blank lines and lines starting with '#' are skipped.
// Bags are written "key=value;key=value"; a value is 8-bit text in which
// \xHH writes any byte but 0 and 1, "\;" a semicolon and "\\" a backslash.
//   kind G.K              the file kind (record 1 after the start record)
//   mask on | mask off    a switch record (900 / 901) at this point
//   document BAG          the document record (keys 10, 11, 12, 20-22 ...)
//   password TEXT         base-data record 4
//   decimals N            base-data record 5
//   headers BAG           a print set-up group whose record 11 is the bag
//   table ID              a table; its body follows
//   second | rows         the first / the second row-list group
//   row BAG [@ BAG]       a row: its values, then its record 1 (1 wrapped
//                         lines, 3 protection, 4 page break, 5 style)
//   view BAG              a view record 1 (1 name, 2 number)
//   column BAG [: BAG]    a column record 1 of the last view, then its data type
//   onelist               the table's body gets one row-list group only
//   noend                 the end record is left out
// A table writes its two row-list groups (empty ones too) and then its views.

#include <string>
#include <string_view>

class OldFile202Writer {
public:
    // The file's bytes; false, with error set, for a description it cannot write.
    static bool ToBytes(std::string_view description, std::string& out, std::string* error = nullptr);
    static bool WriteFile(const std::string& path, std::string_view description, std::string* error = nullptr);

    // A double-entry file (2.02 kind 100.100) of fifty accounts and n
    // transactions with VAT rates, for the benchmarks and the import tests.
    static std::string DoubleEntryDescription(int transactions);
    static bool WriteDoubleEntryFile(const std::string& path, int transactions);
};
