// Timing of the text types against the standard library doing the same work:
// a row-sized value bag against std::map, and append and find on 1 MiB texts.
// Each figure is the best of several runs, in nanoseconds per operation.
#include "core/CStringW.h"
#include "core/ContCampo.h"
#include "core/CoreGlobals.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each closure adds its output length or position here, so the measured operations are read after
// each run.
volatile size_t g_sink = 0; // keeps the measured work from being optimised away

// Times one call of work and divides by ops, the number of operations that call performs. work is
// taken by reference, so the caller's closure is not copied.
template <typename Work> double NsPerOp(long ops, Work& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    return took.count() / double(ops);
}

// The two contenders run in turns, so a busy moment of the machine hits both;
// the best run of each counts.
template <typename A, typename B> std::pair<double, double> BestNsPerOp(int runs, long ops, A&& a, B&& b) {
    // Starting at 1e300 lets the first run set both minimums.
    std::pair<double, double> best{1e300, 1e300};
    for (int r = 0; r < runs; ++r) {
        best.first = std::min(best.first, NsPerOp(ops, a));
        best.second = std::min(best.second, NsPerOp(ops, b));
    }
    return best;
}

// This overload takes a single contender, for work with no standard-library counterpart.
template <typename A> double BestNsPerOp(int runs, long ops, A&& a) {
    double best = 1e300;
    for (int r = 0; r < runs; ++r)
        best = std::min(best, NsPerOp(ops, a));
    return best;
}

// Twenty cell-like values: amounts, dates, account numbers and descriptions.
std::vector<std::u16string> RowValues() {
    std::vector<std::u16string> values;
    const char16_t* samples[] = {u"1000",
                                 u"20240115",
                                 u"Office rent January",
                                 u"1250.00",
                                 u"6000",
                                 u"V8",
                                 u"Invoice 2024-0017",
                                 u"-37.45",
                                 u"Bank transfer",
                                 u"3",
                                 u"20241231",
                                 u"CHF",
                                 u"1.0825",
                                 u"Supplier AG, Main Street 12",
                                 u"0.00",
                                 u"x",
                                 u"Memo",
                                 u"99999.99",
                                 u"20240301",
                                 u"Some longer description of the transaction"};
    for (const char16_t* s : samples)
        values.emplace_back(s);
    return values;
}

void BenchBag() {
    const std::vector<std::u16string> raw = RowValues();
    std::vector<CStringW> texts;
    for (const auto& v : raw)
        texts.emplace_back(v.c_str());
    const int n = int(texts.size());
    // ops equals rounds, so each figure is the time to build and read back one whole row.
    const long rounds = 50000;

    const auto [bag, map] = BestNsPerOp(
        21, rounds,
        [&] {
            CStringW out;
            size_t total = 0;
            for (long r = 0; r < rounds; ++r) {
                // A fresh bag each round puts the building of the row in the figure, not just the
                // reads.
                ContCampo row;
                for (int k = 0; k < n; ++k)
                    row.SetText(k + 1, texts[size_t(k)]);
                for (int k = 0; k < n; ++k) {
                    row.GetText(k + 1, out);
                    total += out.GetLength();
                }
            }
            g_sink = g_sink + total;
        },
        [&] {
            std::u16string out;
            size_t total = 0;
            for (long r = 0; r < rounds; ++r) {
                // The map uses the same keys, k + 1, as the bag.
                std::map<int, std::u16string> row;
                for (int k = 0; k < n; ++k)
                    row[k + 1] = raw[size_t(k)];
                for (int k = 0; k < n; ++k) {
                    // The found string is assigned into a reused out, as the bag side reads into a
                    // reused out.
                    out = row.find(k + 1)->second;
                    total += out.size();
                }
            }
            g_sink = g_sink + total;
        });
    std::printf("row of %d items, build and read back every item (per row):\n", n);
    std::printf("  ContCampo                      %9.1f ns\n", bag);
    std::printf("  std::map<int, std::u16string>  %9.1f ns\n", map);
    std::printf("  ratio bag / map                %9.2f\n", bag / map);
}

void BenchLongTexts() {
    // 1 << 19 = 524,288 units of 2 bytes each make 1 MiB.
    const unsigned units = 1u << 19; // 1 MiB of UTF-16
    const std::u16string chunk = u"0123456789abcdef";
    const CStringW chunkW(chunk.c_str());
    // 524,288 / 16 = 32,768 appends, which is the op count for the first pair.
    const long appends = long(units / chunk.size());

    const auto [appendW, appendStd] = BestNsPerOp(
        7, appends,
        [&] {
            CStringW text;
            for (long i = 0; i < appends; ++i)
                text.Append(chunkW);
            g_sink = g_sink + text.GetLength();
        },
        [&] {
            std::u16string text;
            for (long i = 0; i < appends; ++i)
                text += chunk;
            g_sink = g_sink + text.size();
        });
    // ops is units here, so these figures are per appended character.
    const auto [appendCharW, appendCharStd] = BestNsPerOp(
        7, units,
        [&] {
            CStringW text;
            for (unsigned i = 0; i < units; ++i)
                text.AppendChar(char16_t(u'a' + i % 26), 10);
            g_sink = g_sink + text.GetLength();
        },
        [&] {
            std::u16string text;
            for (unsigned i = 0; i < units; ++i)
                text.push_back(char16_t(u'a' + i % 26));
            g_sink = g_sink + text.size();
        });

    // The needle sits at the very end, so each search reads the whole text.
    std::u16string hay;
    // Chunks are added while size + 16 < units, so the loop stops at 524,272 units. With the
    // 10-unit needle, the text is 524,282 units, just under units.
    for (unsigned i = 0; hay.size() + 16 < units; ++i)
        hay += chunk;
    hay += u"NEEDLE-xyz";
    const CStringW hayW(hay.c_str());
    const CStringW needleW(u"NEEDLE-xyz");
    const std::u16string needle = u"NEEDLE-xyz";
    const int searches = 50;
    const auto [findW, findStd] = BestNsPerOp(
        7, searches,
        [&] {
            for (int i = 0; i < searches; ++i) {
                unsigned pos = 0;
                // pos receives the match position and feeds g_sink. The third argument differs
                // only in the ignore-case run below.
                hayW.Find(needleW, pos, false, false);
                g_sink = g_sink + pos;
            }
        },
        [&] {
            for (int i = 0; i < searches; ++i)
                g_sink = g_sink + hay.find(needle);
        });
    // Fewer runs and 5 searches per run; ops is 5 to match.
    const double findNoCaseW = BestNsPerOp(3, 5, [&] {
        for (int i = 0; i < 5; ++i) {
            unsigned pos = 0;
            hayW.Find(needleW, pos, true, false);
            g_sink = g_sink + pos;
        }
    });

    std::printf("1 MiB text (%u units):\n", units);
    std::printf("  Append of 16 units    CStringW %9.2f ns   std::u16string %9.2f ns\n", appendW, appendStd);
    std::printf("  AppendChar (grow 10)  CStringW %9.2f ns   std::u16string %9.2f ns\n", appendCharW,
                appendCharStd);
    std::printf("  Find at the end       CStringW %9.0f ns   std::u16string %9.0f ns\n", findW, findStd);
    std::printf("  Find ignoring case    CStringW %9.0f ns\n", findNoCaseW);
}

} // namespace

int main() {
    // Core globals are set up before any core type is used and torn down only after both
    // benchmarks finish.
    InitCoreGlobals();
    BenchBag();
    BenchLongTexts();
    DestroyCoreGlobals();
    return 0;
}
