// Timing of the decimal amount path against binary floating point doing the
// same work: one million amount texts like "-12345.67" are parsed, added to a
// running total, and the total is written with two decimals. Each figure is
// the best of several runs, in nanoseconds per amount.
#include "core/AmountDecimal.h"
#include "core/CStringW.h"
#include "core/CoreGlobals.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr long kCount = 1000000;
constexpr int kRuns = 5;

volatile size_t g_sink = 0; // keeps the measured work from being optimised away

template <typename Work> double NsPerAmount(Work& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    return took.count() / double(kCount);
}

// Amounts of up to seven digits with two decimals, a third of them negative.
std::vector<std::string> AmountTexts() {
    std::mt19937 random(12345);
    std::uniform_int_distribution<long> cents(1, 9999999);
    std::vector<std::string> texts;
    texts.reserve(kCount);
    char buffer[32];
    for (long i = 0; i < kCount; ++i) {
        const long c = cents(random);
        std::snprintf(buffer, sizeof buffer, "%s%ld.%02ld", i % 3 == 0 ? "-" : "", c / 100, c % 100);
        texts.emplace_back(buffer);
    }
    return texts;
}

} // namespace

int main() {
    InitCoreGlobals();
    const std::vector<std::string> narrow = AmountTexts();
    std::vector<CStringW> wide(narrow.size());
    for (size_t i = 0; i < narrow.size(); ++i)
        wide[i].SetFromBytes(narrow[i].data(), unsigned(narrow[i].size()));

    std::string lastDecimal, lastDouble;
    auto decimalPath = [&] {
        AmountDecimal total, value;
        CStringW out;
        size_t length = 0;
        for (const CStringW& text : wide) {
            value.SetText(text);
            total += value;
            RoundDecimalToText(total, out, 2, 1, false);
            length += out.GetLength();
        }
        g_sink = g_sink + length;
        lastDecimal.assign(out.GetData(), out.GetData() + out.GetLength());
    };
    auto textPath = [&] {
        // The same through the text members, as a cell total is kept.
        CStringW total;
        size_t length = 0;
        for (const CStringW& text : wide) {
            total.AddAmount(text, 2, 1);
            length += total.GetLength();
        }
        g_sink = g_sink + length;
    };
    auto doublePath = [&] {
        double total = 0;
        char out[64];
        size_t length = 0;
        for (const std::string& text : narrow) {
            total += std::strtod(text.c_str(), nullptr);
            length += size_t(std::snprintf(out, sizeof out, "%.2f", total));
        }
        g_sink = g_sink + length;
        lastDouble = out;
    };

    double bestDecimal = 1e300, bestText = 1e300, bestDouble = 1e300;
    for (int r = 0; r < kRuns; ++r) {
        bestDecimal = std::min(bestDecimal, NsPerAmount(decimalPath));
        bestText = std::min(bestText, NsPerAmount(textPath));
        bestDouble = std::min(bestDouble, NsPerAmount(doublePath));
    }
    std::printf("amounts: %ld texts, best of %d runs\n", kCount, kRuns);
    std::printf("  decimal  parse + add + round to text   %8.1f ns/amount  (%.2fx)\n", bestDecimal,
                bestDecimal / bestDouble);
    std::printf("  text     CStringW::AddAmount            %8.1f ns/amount  (%.2fx)\n", bestText,
                bestText / bestDouble);
    std::printf("  double   strtod + add + snprintf %%.2f   %8.1f ns/amount\n", bestDouble);
    std::printf("  final totals: decimal %s, double %s\n", lastDecimal.c_str(), lastDouble.c_str());
    DestroyCoreGlobals();
    return 0;
}
