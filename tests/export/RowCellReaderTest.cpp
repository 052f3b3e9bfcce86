// The one-walk cell reader of the writers reads what the row's own look-up
// reads, for sound bags and for bags damaged on disk.
#include "export/RowCellReader.h"

#include "core/ContCampo.h"
#include "core/Utf8.h"
#include "document/RowRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A bag holding exactly these units, as a record read from disk would.
ContCampo RawBag(const std::vector<char16_t>& units) {
    ContCampo bag;
    static_cast<CStringWBase&>(bag).SetText(units.data(), unsigned(units.size()));
    return bag;
}

TEST(RowCellReaderTest, ReadsWhatTheRowLooksUp) {
    const struct {
        const char* what;
        std::vector<char16_t> units;
    } kBags[] = {
        {"empty", {}},
        {"plain", {5, 2, 0, u'a', u'b', 7, 1, 0, u'c', 2, 0, 0}},
        {"a key twice: the first counts", {5, 1, 0, u'x', 7, 0, 0, 5, 1, 0, u'y'}},
        {"zero units inside a value", {5, 3, 0, u'a', 0, u'b', 7, 1, 0, 0}},
        {"a length past the end", {5, 1, 0, u'a', 7, 9, 0, u'b', u'c'}},
        {"a length past the end on the first item", {5, 40, 0, u'a'}},
        {"a zero key ends the walk", {5, 1, 0, u'a', 0, 1, 0, u'b', 7, 1, 0, u'c'}},
        {"a header cut short", {5, 1, 0, u'a', 7, 1}},
        {"a negative length", {5, 1, 0, u'a', 7, 0, 0x8000, u'b', 9, 1, 0, u'c'}},
        {"highest key", {32700, 1, 0, u'z', 5, 1, 0, u'a'}},
    };
    // Absent, repeated and impossible column numbers among the asked ones.
    const std::vector<int> numbers = {7, 5, 9, 5, 0, -3, 32700, 32701, 40000, 2, 7};
    for (const auto& bag : kBags) {
        RowRecord row;
        row.SetValues(RawBag(bag.units));
        RowCellReader reader(numbers);
        reader.Read(row);
        for (size_t i = 0; i < numbers.size(); ++i) {
            CStringW expected(u"stale"), read(u"stale");
            row.GetCellText(numbers[i], expected);
            reader.GetText(i, read);
            EXPECT_EQ(TextToUtf8(read), TextToUtf8(expected)) << bag.what << ", column " << numbers[i];
        }
    }
}

TEST(RowCellReaderTest, EachRowReadsItsOwnCells) {
    RowRecord first, second;
    first.SetCellText(1001, CStringW(u"one"));
    first.SetCellText(1002, CStringW(u"two"));
    second.SetCellText(1002, CStringW(u"zwei"));
    RowCellReader reader({1001, 1002});
    CStringW text;
    reader.Read(first);
    reader.GetText(0, text);
    EXPECT_EQ(TextToUtf8(text), "one");
    reader.Read(second);
    reader.GetText(0, text);
    EXPECT_EQ(TextToUtf8(text), "");
    reader.GetText(1, text);
    EXPECT_EQ(TextToUtf8(text), "zwei");
}

} // namespace
