// Timing of a table's rows at the size of a large accounting file: 100,000
// rows of 20 columns. Builds the rows, indexes the key column, looks rows up
// by key, reformats an amount column, sorts and digests the list. Lookups by
// key must not grow with the table: 100,000 lookups in the table of 100,000
// rows are timed against 10 x 10,000 lookups in a table of its first 10,000
// rows. Each figure is the best of several runs, in milliseconds.
#include "core/CStringW.h"
#include "core/CoreGlobals.h"
#include "core/StruCampiChiaviSort.h"
#include "core/Utf8.h"
#include "document/RigaList.h"
#include "document/RowKeyIndex.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 20;
constexpr int kKeyColumn = 1;
constexpr int kAmountColumn = 5;
constexpr int kRuns = 5;

volatile long g_sink = 0; // keeps the measured work from being optimised away

// The cells of the rows, made once so that building the list times the list.
struct Source {
    std::vector<CStringW> keys;
    std::vector<std::vector<CStringW>> cells; // per row, columns 2..20
};

Source MakeSource() {
    std::mt19937 random(4711);
    std::uniform_int_distribution<int> cents(-1000000, 999999);
    std::uniform_int_distribution<int> word(0, 5);
    const char* words[] = {"Rent", "Office supplies", "Invoice", "Bank charges", "Salary", "Travel"};
    Source source;
    source.keys.reserve(kRows);
    source.cells.resize(kRows);
    char buffer[64];
    for (int i = 0; i < kRows; ++i) {
        std::snprintf(buffer, sizeof buffer, "K%06d", i + 1);
        source.keys.push_back(Utf8ToText(buffer));
        auto& row = source.cells[size_t(i)];
        for (int c = 2; c <= kColumns; ++c) {
            if (c == kAmountColumn) {
                const int v = cents(random);
                std::snprintf(buffer, sizeof buffer, "%s%d.%03d", v < 0 ? "-" : "", std::abs(v) / 1000,
                              std::abs(v) % 1000);
            } else if (c == 2) {
                std::snprintf(buffer, sizeof buffer, "2024%02d%02d", 1 + i % 12, 1 + i % 28);
            } else {
                std::snprintf(buffer, sizeof buffer, "%s %d/%d", words[word(random)], i, c);
            }
            row.push_back(Utf8ToText(buffer));
        }
    }
    return source;
}

void Build(RigaList& list, const Source& source, int rows) {
    list.Clear();
    RowRecord row;
    for (int i = 0; i < rows; ++i) {
        row = RowRecord();
        row.SetCellText(kKeyColumn, source.keys[size_t(i)]);
        const auto& cells = source.cells[size_t(i)];
        for (int c = 2; c <= kColumns; ++c)
            row.SetCellText(c, cells[size_t(c - 2)]);
        list.Append(row, true);
    }
}

// Looks each key up; with readRow also reads the row's amount, as a posting
// would. The keys lie side by side, as in the caller's own row, so that
// fetching them does not weigh on the figure.
long LookUp(const RigaList& list, const RowKeyIndex& index, const std::vector<std::u16string>& keys,
            bool readRow) {
    long found = 0;
    CStringW amount;
    for (const std::u16string& key : keys) {
        const int row = index.Find(key);
        if (row < 0) continue;
        if (!readRow) {
            found += row;
            continue;
        }
        list.GetCellText(row, kAmountColumn, amount);
        found += amount.GetLength() > 0;
    }
    return found;
}

// The same through the linear search, for comparison.
long LookUpLinear(const RigaList& list, const std::vector<std::u16string>& keys) {
    long found = 0;
    CStringW text;
    for (const std::u16string& key : keys) {
        text.SetText(key.data(), unsigned(key.size()));
        int row = -1;
        found += list.FindRowByText(kKeyColumn, text, row);
    }
    return found;
}

double BestOf(const std::function<void()>& prepare, const std::function<void()>& work) {
    double best = 1e30;
    for (int run = 0; run < kRuns; ++run) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

} // namespace

int main() {
    InitCoreGlobals();
    const Source source = MakeSource();
    std::mt19937 random(99);

    RigaList list;
    const double build = BestOf([] {}, [&] { Build(list, source, kRows); });

    RowKeyIndex index;
    const double indexing = BestOf([] {}, [&] { list.BuildKeyIndex(&index, kKeyColumn); });

    // Lookups in the table of 100,000 rows and, 10 times over, in a table of
    // its first 10,000 rows: the same number of lookups.
    std::vector<std::u16string> allKeys;
    for (const CStringW& key : source.keys)
        allKeys.emplace_back(key.Characters());
    std::shuffle(allKeys.begin(), allKeys.end(), random);
    RigaList small;
    Build(small, source, kRows / 10);
    RowKeyIndex smallIndex;
    small.BuildKeyIndex(&smallIndex, kKeyColumn);
    std::vector<std::u16string> smallKeys;
    for (int i = 0; i < kRows / 10; ++i)
        smallKeys.emplace_back(source.keys[size_t(i)].Characters());
    std::shuffle(smallKeys.begin(), smallKeys.end(), random);

    double lookupLarge[2], lookupSmall[2];
    for (int readRow = 0; readRow < 2; ++readRow) {
        lookupLarge[readRow] =
            BestOf([] {}, [&] { g_sink = g_sink + LookUp(list, index, allKeys, readRow != 0); });
        lookupSmall[readRow] = BestOf([] {},
                                      [&] {
                                          for (int i = 0; i < 10; ++i)
                                              g_sink =
                                                  g_sink + LookUp(small, smallIndex, smallKeys, readRow != 0);
                                      });
    }
    // A hundred keys by linear search, in both tables.
    const std::vector<std::u16string> someKeys(allKeys.begin(), allKeys.begin() + 100);
    std::vector<std::u16string> someSmallKeys(smallKeys.begin(), smallKeys.begin() + 100);
    const double linearLarge = BestOf([] {}, [&] { g_sink = g_sink + LookUpLinear(list, someKeys); });
    const double linearSmall = BestOf([] {}, [&] { g_sink = g_sink + LookUpLinear(small, someSmallKeys); });

    RigaList copy;
    const double reformat =
        BestOf([&] { copy.Assign(list); }, [&] { copy.ReformatColumn(kAmountColumn, 2, 1, false); });

    StruCampiChiaviSort request;
    request.key[0] = 2;
    request.key[1] = kAmountColumn;
    request.decimal[1] = 1;
    const double sort = BestOf([&] { copy.Assign(list); }, [&] { copy.Sort(request); });

    ContCampo columns;
    for (int c = 1; c <= 4; ++c)
        columns.SetInt(c, c + 1);
    CStringW digest;
    const double chain = BestOf([] {}, [&] { list.ChainHash(digest, columns, false); });

    const long checked = LookUp(list, index, allKeys, true);
    std::printf("rows %d x %d columns (best of %d runs, ms)\n", kRows, kColumns, kRuns);
    std::printf("  build rows                          %9.1f\n", build);
    std::printf("  build key index                     %9.1f\n", indexing);
    std::printf("  by key, index only:      100,000 in 100,000 rows %9.1f, 10 x 10,000 in 10,000 rows %9.1f,"
                " ratio %.2f\n",
                lookupLarge[0], lookupSmall[0], lookupLarge[0] / lookupSmall[0]);
    std::printf("  by key, reading the row: 100,000 in 100,000 rows %9.1f, 10 x 10,000 in 10,000 rows %9.1f,"
                " ratio %.2f\n",
                lookupLarge[1], lookupSmall[1], lookupLarge[1] / lookupSmall[1]);
    std::printf(
        "  linear search, 100 keys:           in 100,000 rows %9.1f, in 10,000 rows %9.1f, ratio %.2f\n",
        linearLarge, linearSmall, linearLarge / linearSmall);
    std::printf("  reformat one amount column          %9.1f\n", reformat);
    std::printf("  sort by date and amount             %9.1f\n", sort);
    std::printf("  chain hash over 4 columns           %9.1f\n", chain);
    std::printf("  keys found %ld of %d\n", checked, kRows);
    DestroyCoreGlobals();
    return checked == kRows ? 0 : 1;
}
