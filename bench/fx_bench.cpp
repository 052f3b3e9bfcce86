// Timing of the double-entry engine on a generated multi-currency file: 300
// accounts, 100,000 (then 200,000) transactions, half of them in currencies
// whose rate is found only across the euro (a cross rate), the others in a
// currency with a direct rate. Measured, processor time of the thread:
// - the recheck (Shift+F9) with 6 rate rows and with 60 (the same
//   transactions): the rate lookup must not grow with the table, at most
//   1.3 times;
// - the recheck of 200,000 transactions against 100,000: at most 2.2 times.
// Best of several runs, the files taking turns.
#include "accounting/AccountingProperties.h"
#include "accounting/ContDoppia.h"
#include "accounting/ExchangeRates.h"
#include "core/CStringW.h"
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "document/DocumentBaseData.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <time.h>
#include <vector>

namespace {

constexpr int kAccountsPerCurrency = 50;
constexpr int kSmall = 100000;
constexpr int kLarge = 200000;
constexpr int kRounds = 3;

// The currencies of the transactions: USD has a direct rate, the others are
// reached across the euro.
const char* const kCurrencies[] = {"USD", "GBP", "JPY", "SEK", "NOK", "CHF"};
constexpr int kCurrencyCount = 6;

CStringW Text(const std::string& s) {
    return Utf8ToText(s);
}

void AddRow(RigaList& rows, std::initializer_list<std::pair<int, std::string>> cells) {
    RowRecord row;
    for (const auto& [column, text] : cells)
        if (!text.empty()) row.SetCellText(column, Text(text));
    rows.Append(row, true);
}

// Rate rows: the filler currencies come first, so a lookup that scans the
// table pays for each of them.
RigaList RateRows(int count) {
    RigaList rows;
    char code[8];
    for (int i = 0; i < count - 6; ++i) {
        std::snprintf(code, sizeof code, "Q%02d", i);
        AddRow(rows, {{1018, "EUR"}, {1010, code}, {1014, std::to_string(2 + i)}});
    }
    AddRow(rows, {{1010, "USD"}, {1014, "1.25"}});
    AddRow(rows, {{1018, "EUR"}, {1010, "CHF"}, {1014, "0.95"}});
    AddRow(rows, {{1018, "EUR"}, {1010, "GBP"}, {1014, "0.85"}});
    AddRow(rows, {{1018, "EUR"}, {1010, "JPY"}, {1014, "160"}});
    AddRow(rows, {{1018, "EUR"}, {1010, "SEK"}, {1014, "11.2"}});
    AddRow(rows, {{1018, "EUR"}, {1010, "NOK"}, {1014, "11.6"}});
    return rows;
}

struct Bench {
    std::unique_ptr<OrvCartella> document;
    ContDoppia* logic = nullptr;
};

Bench MakeFile(int transactionCount, int rateRows) {
    Bench bench;
    const NewFileDescriptor descriptor(100, 130, 100);
    bench.document = std::make_unique<OrvCartella>(descriptor);
    bench.document->GetBaseData().fileType = descriptor.fileType;
    auto logic = std::make_unique<ContDoppia>(bench.document.get(), descriptor);
    bench.logic = logic.get();
    bench.document->SetAction(std::move(logic));
    bench.logic->CreateTables();
    bench.logic->BindTables();
    bench.document->GetBaseData().amountFormat = AmountFormat(2, 1);
    AccountingProperties& properties = bench.logic->GetProperties();
    properties.baseCurrency = u"CHF";
    properties.currencyFormat = AmountFormat(2, 1);

    ODTabDati* rates = bench.logic->GetExchangeRates();
    rates->ReplaceAllRows(RateRows(rateRows));
    rates->MarkKeyIndexDirty();

    ODTabDati* accounts = bench.logic->GetAccounts();
    accounts->ReplaceAllRows(RigaList());
    RigaList& accountRows = accounts->GetRows();
    for (int c = 0; c < kCurrencyCount; ++c)
        for (int i = 0; i < kAccountsPerCurrency; ++i)
            AddRow(accountRows, {{1011, std::to_string(1000 + c * 100 + i)},
                                 {1013, std::to_string(1 + i % 4)},
                                 {1050, kCurrencies[c]}});
    accounts->MarkKeyIndexDirty();

    // Every transaction between two accounts of its currency, completed as
    // typing would have completed it.
    std::vector<RowRecord> rateOf(kCurrencyCount);
    for (int c = 0; c < kCurrencyCount; ++c)
        GetCurrencyRateRow(properties, &rates->GetRows(), Text(kCurrencies[c]), rateOf[c]);
    ODTabDati* transactions = bench.logic->GetTransactions();
    transactions->ReplaceAllRows(RigaList());
    RigaList& rows = transactions->GetRows();
    for (long long t = 0; t < transactionCount; ++t) {
        // Half across the euro, the other half in USD or CHF.
        const int c = t % 2 == 0 ? 1 + int(t / 2 % 4) : (t % 4 == 1 ? 0 : 5);
        const int debit = int(t * 7 % kAccountsPerCurrency);
        const int credit = (debit + 1 + int(t % 13)) % kAccountsPerCurrency;
        char amountText[32];
        std::snprintf(amountText, sizeof amountText, "%lld.%02lld", t % 997 + 1, t % 100);
        CStringW amount;
        RowRecord working = rateOf[c];
        if (working.CellText(ExchangeRateColumns::kIntermediate) == CStringW(kEuroCode))
            ConvertThroughEuro(2, 1, working, Text(amountText), amount);
        else
            ConvertToReference(2, 1, working, Text(amountText), amount);
        AddRow(rows, {{1010, "20240315"},
                      {1350, std::to_string(1000 + c * 100 + debit)},
                      {1351, std::to_string(1000 + c * 100 + credit)},
                      {1370, kCurrencies[c]},
                      {1371, amountText},
                      {1372, TextToUtf8(working.CellText(ExchangeRateColumns::kRate))},
                      {1352, TextToUtf8(amount)}});
    }
    transactions->MarkKeyIndexDirty();
    return bench;
}

double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

template <class F> double TimeOnce(F work) {
    const double start = ThreadMilliseconds();
    work();
    return ThreadMilliseconds() - start;
}

} // namespace

int main() {
    InitCoreGlobals();
    Bench few = MakeFile(kSmall, 6);
    Bench many = MakeFile(kSmall, 60);
    Bench large = MakeFile(kLarge, 6);
    double fewBest = 1e300;
    double manyBest = 1e300;
    double largeBest = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        fewBest = std::min(fewBest, TimeOnce([&] { few.logic->RecheckAll(); }));
        manyBest = std::min(manyBest, TimeOnce([&] { many.logic->RecheckAll(); }));
        largeBest = std::min(largeBest, TimeOnce([&] { large.logic->RecheckAll(); }));
    }
    std::printf("recheck %d transactions, 6 rate rows:   %8.1f ms\n", kSmall, fewBest);
    std::printf("recheck %d transactions, 60 rate rows:  %8.1f ms  (%.2fx, at most 1.3x)\n", kSmall, manyBest,
                manyBest / fewBest);
    std::printf("recheck %d transactions, 6 rate rows:   %8.1f ms  (%.2fx, at most 2.2x)\n", kLarge,
                largeBest, largeBest / fewBest);
    const bool ok = manyBest <= 1.3 * fewBest && largeBest <= 2.2 * fewBest;
    std::printf("%s\n", ok ? "within the limits" : "OUTSIDE THE LIMITS");
    return ok ? 0 : 1;
}
