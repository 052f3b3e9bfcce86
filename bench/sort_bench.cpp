// Timing of the multi-key sort of a bag list against std::stable_sort on keys
// parsed beforehand. The list sort does everything a user's sort does: reads
// the key texts from the bags, turns them into sort values, sorts and moves
// the bags into the new order. Each figure is the best of several runs, in
// milliseconds per sort of the whole list.
#include "core/AmountDecimal.h"
#include "core/CStringW.h"
#include "core/ContCampo.h"
#include "core/CoreGlobals.h"
#include "core/ListaContCampo.h"
#include "core/StruCampiChiaviSort.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kRuns = 5;
// The bags hold field k under key k + 1, so key 3 is fields[2], the amount text, and key 5
// (kTextKey) is fields[4], the description.
constexpr int kAmountKey = 3;
constexpr int kTextKey = 5;

// Every timed closure adds a value from its result here, so the sort's output is read after each
// run.
volatile size_t g_sink = 0; // keeps the measured work from being optimised away

// Widens each byte to one UTF-16 unit. That gives the right text only for ASCII, which is all that
// MakeRows produces.
std::u16string Wide(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

// Rows like transactions: date, document number, amount, account, description,
// currency. Amounts repeat (2,000 distinct values) so that the text key has
// ties to break; descriptions repeat too.
struct SourceRow {
    std::u16string fields[6];
};

std::vector<SourceRow> MakeRows() {
    // The fixed seed gives the same rows on every run of the program, so figures from different
    // runs compare like for like.
    std::mt19937 random(4711);
    // Cents in -100000..99999 give amounts from -1000.00 to 999.99.
    std::uniform_int_distribution<int> cents(-100000, 99999);
    std::uniform_int_distribution<int> day(1, 28);
    std::uniform_int_distribution<int> word(0, 7);
    std::uniform_int_distribution<int> number(1, 4000);
    std::vector<int> amounts(2000);
    for (int& a : amounts)
        a = cents(random);
    std::uniform_int_distribution<int> pick(0, int(amounts.size()) - 1);
    const char* words[] = {"Rent",   "Office supplies", "Invoice", "Bank charges",
                           "Salary", "Travel",          "Fuel",    "Telephone"};
    std::vector<SourceRow> rows(kRows);
    char buffer[64];
    for (int i = 0; i < kRows; ++i) {
        SourceRow& r = rows[size_t(i)];
        // Dates are 20240301 to 20240328, since the day is drawn from 1..28.
        std::snprintf(buffer, sizeof buffer, "202403%02d", day(random));
        r.fields[0] = Wide(buffer);
        r.fields[1] = Wide(std::to_string(i + 1));
        const int c = amounts[size_t(pick(random))];
        // The sign is written separately and the cents are zero-padded. For example, c = -3705
        // gives "-" then 37 and 05, which is "-37.05".
        std::snprintf(buffer, sizeof buffer, "%s%d.%02d", c < 0 ? "-" : "", std::abs(c) / 100,
                      std::abs(c) % 100);
        r.fields[2] = Wide(buffer);
        // Accounts fall in 1000..1089, because number % 90 is 0..89.
        r.fields[3] = Wide(std::to_string(1000 + number(random) % 90));
        // Descriptions look like "Fuel 123": one of 8 words and a number from 1..4000, so some of
        // them repeat.
        std::snprintf(buffer, sizeof buffer, "%s %d", words[word(random)], number(random));
        r.fields[4] = Wide(buffer);
        r.fields[5] = u"CHF";
    }
    return rows;
}

// What the standard library sorts: the keys already parsed, and the row index.
struct ParsedKey {
    AmountDecimal amount;
    std::u16string text;
    int index;
};

struct DoubleKey {
    double amount;
    std::u16string text;
    int index;
};

// Each call of work returns its own measured duration, so any set-up it does outside its clock is
// left out of the minimum.
template <typename Work> double BestMs(Work&& work, int runs) {
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        const std::chrono::duration<double, std::milli> took = work();
        best = std::min(best, took.count());
    }
    return best;
}

using Clock = std::chrono::steady_clock;

} // namespace

int main() {
    InitCoreGlobals();
    const std::vector<SourceRow> source = MakeRows();

    ListaContCampo list;
    for (const SourceRow& r : source) {
        ContCampo bag;
        for (int k = 0; k < 6; ++k)
            bag.SetText(k + 1, CStringW(r.fields[k].c_str()));
        list.Add(bag);
    }
    // These are the bag storages in the order they were built; each list-sort run restores this
    // order before timing.
    std::vector<void*> inputOrder;
    for (const ListNode* node = list.GetFirstNode(); node; node = node->GetNext())
        inputOrder.push_back(node->GetStorage());

    std::vector<ParsedKey> parsed;
    std::vector<DoubleKey> doubles;
    for (int i = 0; i < kRows; ++i) {
        ParsedKey key;
        // The same amount text is parsed once into AmountDecimal and once into double (below), so
        // both std columns sort identical values.
        key.amount.SetText(CStringW(source[size_t(i)].fields[2].c_str()));
        key.text = source[size_t(i)].fields[4];
        key.index = i;
        parsed.push_back(key);
        const std::u16string& amount = source[size_t(i)].fields[2];
        // std::stod needs a narrow string; the narrowing is exact because the amount texts are
        // ASCII.
        doubles.push_back({std::stod(std::string(amount.begin(), amount.end())), key.text, i});
    }

    auto listSort = [&](const StruCampiChiaviSort& request) {
        // The request is captured by copy, so each closure keeps its own keys. The list and
        // inputOrder are captured by reference and must outlive the closure.
        return [&list, &inputOrder, request] {
            // Without this, every run after the first would sort an already sorted list.
            list.ReorderStorage(inputOrder); // every run starts from the input order
            const auto start = Clock::now();
            list.Sort(request);
            const std::chrono::duration<double, std::milli> took = Clock::now() - start;
            g_sink = g_sink + size_t(list.GetCount());
            return took;
        };
    };
    auto stdSort = [](auto& keys, auto less) {
        return [&keys, less] {
            // Each run sorts a fresh copy of the unsorted keys. The copy is made before the clock
            // starts.
            auto work = keys; // the unsorted keys, copied outside the timing
            const auto start = Clock::now();
            std::stable_sort(work.begin(), work.end(), less);
            const std::chrono::duration<double, std::milli> took = Clock::now() - start;
            g_sink = g_sink + size_t(work.front().index);
            return took;
        };
    };
    // The comparators are generic, so the same lambda serves both ParsedKey and DoubleKey. Ending
    // on the index makes the order total: equal keys stay in input order.
    auto byAmount = [](const auto& a, const auto& b) {
        if (a.amount < b.amount) return true;
        if (b.amount < a.amount) return false;
        return a.index < b.index;
    };
    auto byAmountAndText = [](const auto& a, const auto& b) {
        if (a.amount < b.amount) return true;
        if (b.amount < a.amount) return false;
        // u16string::compare orders by UTF-16 code unit, so "Fuel 10" sorts before "Fuel 9".
        const int c = a.text.compare(b.text);
        if (c != 0) return c < 0;
        return a.index < b.index;
    };
    auto byText = [](const auto& a, const auto& b) {
        const int c = a.text.compare(b.text);
        if (c != 0) return c < 0;
        return a.index < b.index;
    };

    // Key 3 with decimal set is the first key; the copies below start from this request and
    // inherit it as their first key.
    StruCampiChiaviSort amountOnly;
    amountOnly.key[0] = kAmountKey;
    amountOnly.decimal[0] = 1;
    // The copy shares the amount first key; only the second key, the description with number off,
    // is added.
    StruCampiChiaviSort amountAndText(amountOnly);
    amountAndText.key[1] = kTextKey;
    amountAndText.number[1] = false;
    StruCampiChiaviSort amountAndNatural(amountAndText);
    // This differs from amountAndText only in number[1]. The printout below labels it as comparing
    // digit runs by value.
    amountAndNatural.number[1] = true;
    StruCampiChiaviSort textOnly;
    textOnly.key[0] = kTextKey;
    textOnly.number[0] = false;

    struct Line {
        const char* name;
        double list;
        double std;
        double stdDouble;
    };
    // Each line holds the best list-sort time and the best std::stable_sort times over the
    // AmountDecimal and double keys.
    Line lines[] = {
        {"decimal key", BestMs(listSort(amountOnly), kRuns), BestMs(stdSort(parsed, byAmount), kRuns),
         BestMs(stdSort(doubles, byAmount), kRuns)},
        {"decimal key, then text key", BestMs(listSort(amountAndText), kRuns),
         BestMs(stdSort(parsed, byAmountAndText), kRuns), BestMs(stdSort(doubles, byAmountAndText), kRuns)},
        {"text key", BestMs(listSort(textOnly), kRuns), BestMs(stdSort(parsed, byText), kRuns),
         BestMs(stdSort(doubles, byText), kRuns)},
    };
    // There is no std counterpart for this one, so it is printed on its own line.
    const double natural = BestMs(listSort(amountAndNatural), kRuns);

    std::printf("sort of %d bags, best of %d runs (ms per sort)\n", kRows, kRuns);
    std::printf("  %-28s %10s %12s %8s %14s\n", "keys", "list sort", "std decimal", "ratio", "std double");
    for (const Line& l : lines)
        std::printf("  %-28s %10.1f %12.1f %8.2f %14.1f\n", l.name, l.list, l.std, l.list / l.std,
                    l.stdDouble);
    std::printf("  decimal key, then text key with digit runs by value: list sort %.1f ms\n", natural);
    DestroyCoreGlobals();
    return 0;
}
