/*
 * Turns a line-based text description into a binary stream of records and writes it to a file.
 * Each record is a 6-byte header of tag, level and payload length, followed by the payload; most
 * payloads are bags that Bag builds from k=v pairs. ToBytes reads the description line by line and
 * writes most records at once, opening the document and base records the first time they are
 * needed. A table is held in a Table until a directive outside it comes. Masking is state on
 * Writer, so it covers every record written after a mask line.
 */
#include "OldFile202Writer.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each byte of a masked payload is XORed with this value.
constexpr char kMaskByte = 0x5A;

struct Row {
    std::string values;
    std::string attributes;
    bool hasAttributes = false;
};

struct Column {
    std::string record;
    std::string type;
    bool hasType = false;
};

struct View {
    std::string record;
    std::vector<Column> columns;
};

// current picks the list that later row lines join: 1 for second, anything else, including the
// starting 0, for rows. With oneList set, only second is written.
struct Table {
    int id = 0;
    std::vector<Row> second;
    std::vector<Row> rows;
    std::vector<View> views;
    bool oneList = false;
    int current = 0; // 1: second, 2: rows
};

// error keeps the last masking fault, and ToBytes fails on it at the end.
class Writer {
public:
    std::string out;
    bool masked = false;
    std::string error;

    // The header is six bytes, with each 16-bit field stored low byte first: tag 1102 is 0x044E
    // and goes out as 4E 04. length counts the stored bytes, including the zero added to a masked
    // payload. An empty payload stays empty even when masking is on.
    void Record(int tag, int level, const std::string& payload) {
        std::string stored = payload;
        // A masked byte 0x5A is stored as 0, where the reader stops unmasking.
        if (masked && payload.find(kMaskByte) != std::string::npos) error = "byte 0x5A in a masked payload";
        if (masked && !stored.empty()) {
            for (char& c : stored)
                c = char(c ^ kMaskByte);
            // The stored zero that ends the unmasking.
            stored.push_back('\0');
        }
        const int length = int(stored.size());
        const uint8_t h[6] = {uint8_t(tag), uint8_t(tag >> 8), uint8_t(level), uint8_t(level >> 8),
                              uint8_t(length), uint8_t(length >> 8)};
        out.append(reinterpret_cast<const char*>(h), 6);
        out += stored;
    }
};

// Strips spaces, tabs and carriage returns from both ends; getline has already removed the
// newline.
std::string Trim(std::string_view s) {
    size_t a = 0;
    size_t b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return std::string(s.substr(a, b - a));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Maps a key to a byte that is never 0 or 1: keys 1 to 127 become 2 to 128, and keys 512 to 638
// become 129 to 255. Every other key is refused.
bool KeyByte(int key, char& out) {
    if (key >= 1 && key <= 127) {
        out = char(key + 1);
        return true;
    }
    if (key >= 512 && key <= 638) {
        out = char(key - 383);
        return true;
    }
    return false;
}

// "k=v;k=v" into the 8-bit bag form.
bool Bag(std::string_view text, std::string& out, std::string& error) {
    // Each pair becomes byte 1, then the key byte, then the value bytes, so "1=ab;2=c" gives 01 02
    // a b 01 03 c. Spaces and semicolons before a key are skipped, so empty text gives an empty
    // bag.
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == ';')) ++i;
        if (i >= text.size()) break;
        const size_t eq = text.find('=', i);
        if (eq == std::string_view::npos) {
            error = "no '=' in bag: " + std::string(text);
            return false;
        }
        // atoi turns a non-numeric key into 0, which KeyByte refuses.
        const int key = std::atoi(std::string(text.substr(i, eq - i)).c_str());
        char keyByte = 0;
        if (!KeyByte(key, keyByte)) {
            error = "key out of range: " + std::to_string(key);
            return false;
        }
        out.push_back('\x01');
        out.push_back(keyByte);
        i = eq + 1;
        while (i < text.size() && text[i] != ';') {
            char c = text[i];
            // A backslash takes the next byte as it is, so a value can hold ';'. A \x followed by
            // two hex digits gives that byte, and a backslash at the very end stays as a
            // backslash.
            if (c == '\\' && i + 1 < text.size()) {
                const char next = text[i + 1];
                if (next == 'x' && i + 3 < text.size() + 0 && HexDigit(text[i + 2]) >= 0 &&
                    HexDigit(text[i + 3]) >= 0) {
                    c = char(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
                    i += 4;
                } else {
                    c = next;
                    i += 2;
                }
            } else {
                ++i;
            }
            // Byte 1 starts each key, so it and 0 are refused in a value, whether escaped or not.
            if (c == 0 || c == 1) {
                error = "a value cannot hold the bytes 0 and 1";
                return false;
            }
            out.push_back(c);
        }
    }
    return true;
}

// The text after the directive, split once at sep (outside escapes).
void SplitAt(const std::string& rest, char sep, std::string& first, std::string& second, bool& found) {
    // The byte after a backslash is skipped, so an escaped separator does not split the text and
    // both parts keep their escapes for Bag. Without a separator, first is rest as given and found
    // stays false.
    found = false;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '\\') {
            ++i;
            continue;
        }
        if (rest[i] == sep) {
            first = Trim(std::string_view(rest).substr(0, i));
            second = Trim(std::string_view(rest).substr(i + 1));
            found = true;
            return;
        }
    }
    first = rest;
    second.clear();
}

// Each child record sits one level below its parent. The fixed first child is the bag form of 1=0,
// and each row writes an attributes record, empty when the row has none, before its values.
void WriteRows(Writer& w, int level, const std::vector<Row>& rows) {
    w.Record(1102, level, std::string());
    w.Record(1, level + 1, std::string("\x01\x02" "0", 3));
    for (const Row& row : rows) {
        w.Record(1103, level + 1, std::string());
        w.Record(1, level + 2, row.hasAttributes ? row.attributes : std::string());
        w.Record(2, level + 2, row.values);
    }
}

// The table goes out at levels 2 to 8: the id bag 1=id, then the second list, then rows unless
// oneList is set, then any views with their columns and types. Bag cannot fail here, because key 1
// is in range and the id text is digits or a minus sign.
void WriteTable(Writer& w, const Table& t) {
    std::string id;
    std::string ignored;
    Bag("1=" + std::to_string(t.id), id, ignored);
    w.Record(1108, 2, std::string());
    w.Record(1, 3, id);
    w.Record(1107, 3, std::string());
    WriteRows(w, 4, t.second);
    if (!t.oneList) WriteRows(w, 4, t.rows);
    if (!t.views.empty()) {
        w.Record(1106, 4, std::string());
        for (const View& v : t.views) {
            w.Record(1104, 5, std::string());
            w.Record(1, 6, v.record);
            for (const Column& c : v.columns) {
                w.Record(1105, 6, std::string());
                w.Record(1, 7, c.record);
                if (c.hasType) {
                    w.Record(1110, 7, std::string());
                    w.Record(1, 8, c.type);
                }
            }
        }
    }
}

} // namespace

// On the first bad line, or at the end on a masking fault, returns false and sets *errorOut when
// given; result is assigned only on success.
bool OldFile202Writer::ToBytes(std::string_view description, std::string& result, std::string* errorOut) {
    Writer w;
    std::string error;
    auto fail = [&](const std::string& why) {
        if (errorOut) *errorOut = why;
        return false;
    };
    // Records are written as the lines come; a table is written whole when
    // the next directive that is not part of it comes.
    std::unique_ptr<Table> table;
    bool documentOpen = false;
    bool baseOpen = false;
    bool end = true;
    // Records 1113 and 1115 are each written once, the first time a directive needs them, and
    // openBase opens the document first so 1113 comes before 1115.
    auto openDocument = [&]() {
        if (!documentOpen) {
            w.Record(1113, 0, std::string());
            documentOpen = true;
        }
    };
    auto openBase = [&]() {
        openDocument();
        if (!baseOpen) {
            w.Record(1115, 1, std::string());
            baseOpen = true;
        }
    };
    auto flushTable = [&]() {
        if (table) WriteTable(w, *table);
        table.reset();
    };

    // Every stream starts with 1114 at level 0, before any directive.
    w.Record(1114, 0, std::string());
    std::istringstream lines{std::string(description)};
    std::string line;
    while (std::getline(lines, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        const size_t space = line.find(' ');
        const std::string word = line.substr(0, space);
        // A line with no space has an empty rest.
        const std::string rest = space == std::string::npos ? std::string() : Trim(line.substr(space + 1));
        std::string bag;
        const bool tableLine = word == "second" || word == "rows" || word == "row" || word == "view" ||
                               word == "column" || word == "onelist";
        // Any directive other than a table line or mask writes the pending table first, so a mask
        // line inside a table does not end it. Its marker record then comes before the table's
        // records, and the mask state at flush time covers all of them.
        if (tableLine && !table) return fail("'" + word + "' outside a table");
        if (!tableLine && word != "mask") flushTable();
        if (word == "kind") {
            const size_t dot = rest.find('.');
            // kind G.K becomes the bag 1=G;2=K.
            if (dot == std::string::npos) return fail("kind needs G.K");
            if (!Bag("1=" + rest.substr(0, dot) + ";2=" + rest.substr(dot + 1), bag, error)) return fail(error);
            w.Record(1, 0, bag);
        } else if (word == "mask") {
            // Only the text "on" switches masking on; any other rest switches it off.
            w.masked = rest == "on";
            w.Record(w.masked ? 900 : 901, 0, std::string());
        } else if (word == "document") {
            if (!Bag(rest, bag, error)) return fail(error);
            openDocument();
            w.Record(1, 1, bag);
        } else if (word == "password" || word == "decimals") {
            // The bare value goes under key 1, so "decimals 2" gives the bag 1=2 in tag 5.
            if (!Bag("1=" + rest, bag, error)) return fail(error);
            openBase();
            w.Record(word == "password" ? 4 : 5, 2, bag);
        } else if (word == "headers") {
            if (!Bag(rest, bag, error)) return fail(error);
            openBase();
            w.Record(1111, 2, std::string());
            w.Record(11, 3, bag);
        } else if (word == "table") {
            openBase();
            table = std::make_unique<Table>();
            // A non-numeric id becomes 0.
            table->id = std::atoi(rest.c_str());
        } else if (word == "second") {
            table->current = 1;
        } else if (word == "rows") {
            table->current = 2;
        } else if (word == "onelist") {
            table->oneList = true;
        } else if (word == "row") {
            std::string values;
            std::string attributes;
            bool found = false;
            SplitAt(rest, '@', values, attributes, found);
            // A row before any second or rows line goes to rows, since current starts at 0.
            Row row;
            if (!Bag(values, row.values, error)) return fail(error);
            row.hasAttributes = found;
            if (found && !Bag(attributes, row.attributes, error)) return fail(error);
            (table->current == 1 ? table->second : table->rows).push_back(row);
        } else if (word == "view") {
            View view;
            if (!Bag(rest, view.record, error)) return fail(error);
            table->views.push_back(view);
        } else if (word == "column") {
            if (table->views.empty()) return fail("column before a view");
            std::string record;
            std::string type;
            bool found = false;
            SplitAt(rest, ':', record, type, found);
            Column column;
            if (!Bag(record, column.record, error)) return fail(error);
            column.hasType = found;
            if (found && !Bag(type, column.type, error)) return fail(error);
            table->views.back().columns.push_back(column);
        } else if (word == "noend") {
            // noend anywhere in the description drops the closing record for the whole stream.
            end = false;
        } else {
            return fail("unknown directive: " + word);
        }
    }
    flushTable();
    if (end) {
        std::string bag;
        Bag("1=9999", bag, error);
        w.Record(9999, 0, bag);
    }
    // A masking fault surfaces only here, after the whole description has been read.
    if (!w.error.empty()) return fail(w.error);
    result = std::move(w.out);
    return true;
}

// Returns false when ToBytes fails, which sets *error, or when the file cannot be opened, fully
// written or closed; these file failures leave *error untouched.
bool OldFile202Writer::WriteFile(const std::string& path, std::string_view description, std::string* error) {
    std::string bytes;
    if (!ToBytes(description, bytes, error)) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Table 100 gets 50 rows with codes 1000 to 1490 in steps of 10, key 3 cycling 1 to 4, and key 11
// set to a times 100. Table 101 gets one row per transaction, and the reserve only sizes the
// buffer ahead.
std::string OldFile202Writer::DoubleEntryDescription(int transactions) {
    std::string d;
    d.reserve(size_t(transactions) * 64 + 4096);
    d += "kind 100.100\nmask on\n";
    d += "document 10=VAT due;11=VAT recoverable;12=1\n";
    d += "decimals 2\nheaders 1=Company;2=Year\n";
    d += "table 100\nrows\n";
    for (int a = 0; a < 50; ++a) {
        const std::string code = std::to_string(1000 + a * 10);
        d += "row 1=" + code + ";2=Account " + code + ";3=" + std::to_string(a % 4 + 1) + ";11=" +
             std::to_string(a * 100) + ".00\n";
    }
    d += "view 1=Base;2=1\ncolumn 1=Account;10=1;12=1\ncolumn 1=Description;10=2;12=1\n";
    d += "table 101\nrows\n";
    static const char* const kRates[] = {"", "8", "-8", "2.5"};
    for (int t = 0; t < transactions; ++t) {
        // day runs 1 to 28 and is written with two digits after 01: day 5 adds 0105 and day 12
        // adds 0112. Keys 4 and 5 take t%50 and (t+7)%50, so the two codes are never equal; for t
        // 0 they are 1000 and 1070, with an amount of 1.25.
        const int day = t % 28 + 1;
        d += "row 1=2026" + std::string(day < 10 ? "010" : "01") + std::to_string(day) + ";2=" +
             std::to_string(t + 1) + ";3=Transaction " + std::to_string(t) + ";4=" +
             std::to_string(1000 + (t % 50) * 10) + ";5=" + std::to_string(1000 + ((t + 7) % 50) * 10) +
             ";6=" + std::to_string(t % 997 + 1) + ".25";
        // When t is divisible by 4 there is no key 9; the other transactions cycle through 8, -8
        // and 2.5.
        const char* rate = kRates[t % 4];
        if (*rate) d += std::string(";9=") + rate;
        d += "\n";
    }
    d += "view 1=Base;2=1\ncolumn 1=Date;10=1;12=1\ncolumn 1=Amount;10=6;12=1\n";
    return d;
}

// No error text is requested, so a failure shows only as false.
bool OldFile202Writer::WriteDoubleEntryFile(const std::string& path, int transactions) {
    return WriteFile(path, DoubleEntryDescription(transactions));
}
