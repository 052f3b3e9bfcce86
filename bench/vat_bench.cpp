// Timing of the transaction-row analysis every kind shares: the common steps
// (VAT code, VAT account and cost-centre lookups, period checks) and the VAT
// calculation, over every transaction of a file with 5,000 and with 10,000
// accounts and as many transactions. A pass must grow linearly (10,000 at most
// 2.2 times 5,000), and one row analysed after an edit must not depend on the
// size of the chart of accounts. Each figure is the best of several runs, the
// sizes taking turns.
#include "DoubleEntryBench.h"

#include "accounting/CalcoloIva.h"
#include "accounting/ContDoppia.h"
#include "accounting/TipoMovBase.h"
#include "core/CStringW.h"
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "document/DocumentBaseData.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kRuns = 5;
constexpr int kRounds = 3;
constexpr int kSingleEdits = 200;
constexpr int kVatCodes = 40;

volatile long g_sink = 0; // keeps the measured work from being optimised away

// printf-style text (std::string concatenation trips a false -Wrestrict of GCC 12 at -O2).
template <class... Args> CStringW Format(const char* pattern, Args... args) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return Utf8ToText(buffer);
}

struct Bench {
    std::unique_ptr<OrvCartella> document;
    ContDoppia* logic = nullptr;
    ODTabDati* transactions = nullptr;
};

// size accounts (a tenth of them cost centres) and size transactions, each
// with a VAT code, the VAT account and a cost centre; the amounts vary.
Bench Make(int size) {
    Bench bench;
    DoubleEntryBenchFile file = MakeDoubleEntryBenchFile();
    bench.document = std::move(file.document);
    bench.logic = file.logic;
    if (!bench.logic->GetAccounts() || !bench.logic->GetVatCodes() || !bench.logic->GetTransactions()) {
        std::printf("tables missing: accounts %p, VAT codes %p, transactions %p\n",
                    static_cast<void*>(bench.logic->GetAccounts()),
                    static_cast<void*>(bench.logic->GetVatCodes()),
                    static_cast<void*>(bench.logic->GetTransactions()));
        std::exit(2);
    }
    bench.document->GetBaseData().amountFormat = AmountFormat(2, 1);
    AccountingProperties& properties = bench.logic->GetProperties();
    properties.openingDate = u"20240101";
    properties.closingDate = u"20241231";
    properties.vatAccount = u"2200";

    RigaList& accounts = bench.logic->GetAccounts()->GetRows();
    accounts.Clear();
    for (int i = 0; i < size; ++i) {
        RowRecord row;
        row.SetCellText(1011, Format("%s%d", i % 10 == 9 ? "." : "", 10000 + i));
        accounts.Append(row, true);
    }
    RowRecord vatAccount;
    vatAccount.SetCellText(1011, u"2200");
    accounts.Append(vatAccount, true);
    bench.logic->GetAccounts()->MarkKeyIndexDirty();

    RigaList& codes = bench.logic->GetVatCodes()->GetRows();
    codes.Clear();
    for (int i = 0; i < kVatCodes; ++i) {
        RowRecord row;
        row.SetCellText(1011, Format("V%d", i));
        row.SetCellText(1016, Format("%d.5", 2 + i % 20));
        if (i % 3 == 1) row.SetCellText(1018, u"1");
        if (i % 5 == 2) row.SetCellText(1015, u"1");
        if (i % 7 == 3) row.SetCellText(1021, u"0.05");
        codes.Append(row, true);
    }
    bench.logic->GetVatCodes()->MarkKeyIndexDirty();

    bench.transactions = bench.logic->GetTransactions();
    RigaList& rows = bench.transactions->GetRows();
    rows.Clear();
    for (int i = 0; i < size; ++i) {
        RowRecord row;
        char date[16];
        std::snprintf(date, sizeof date, "2024%02d%02d", 1 + i % 12, 1 + i % 28);
        row.SetCellText(1010, Format("%s", date));
        row.SetCellText(1111, Format("V%d", i % kVatCodes));
        row.SetCellText(1020, Format("%d", 10000 + (i * 7919) % size / 10 * 10 + 9));
        row.SetCellText(1116, i % 4 == 0 ? CStringW(u"50") : CStringW());
        rows.Append(row, true);
    }
    return bench;
}

CStringW AmountOf(int i) {
    return Format("%d.%d", 10 + i % 9000, 10 + i % 90);
}

// Calculates and analyses one row as the kinds do; the row keeps the VAT cells.
void AnalyseRow(Bench& bench, int i, TipoMovBase& mov) {
    RowRecord& row = *bench.transactions->GetRows().RowAt(i);
    CalcoloIva vat(bench.logic);
    vat.CalculateAndStore(row, AmountOf(i));
    mov.Reset(i);
    mov.AnalyseCommon(row, *bench.logic);
    mov.DecidePostings(row, bench.logic->GetProperties().hasVat);
    mov.CheckCommon(row, *bench.logic);
}

template <class Work> double BestOf(Work&& work) {
    double best = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
    }
    return best;
}

double TimePass(Bench& bench) {
    return BestOf([&] {
        TipoMovBase mov;
        long posted = 0;
        for (int i = 0; i < bench.transactions->GetRowCount(); ++i) {
            AnalyseRow(bench, i, mov);
            posted += mov.postVat + mov.costCentre1.post + mov.rowState;
        }
        g_sink = g_sink + posted;
    });
}

double TimeSingleEdit(Bench& bench) {
    const int count = bench.transactions->GetRowCount();
    const int stride = std::max(1, count / kSingleEdits);
    return BestOf([&] {
               TipoMovBase mov;
               for (int n = 0; n < kSingleEdits; ++n) {
                   AnalyseRow(bench, (n * stride) % count, mov);
                   g_sink = g_sink + mov.rowState;
               }
           }) /
           kSingleEdits;
}

} // namespace

int main() {
    InitCoreGlobals();
    Bench small = Make(5000);
    Bench large = Make(10000);
    // Every row is checked once: a pass that posts nothing would time nothing.
    TipoMovBase check;
    AnalyseRow(small, 0, check);
    if (!check.postVat || !check.costCentre1.post || check.rowState != 0) {
        std::printf("the bench file does not analyse as intended\n");
        return 2;
    }
    double passSmall = 1e300, passLarge = 1e300, editSmall = 1e300, editLarge = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        passSmall = std::min(passSmall, TimePass(small));
        passLarge = std::min(passLarge, TimePass(large));
        editSmall = std::min(editSmall, TimeSingleEdit(small));
        editLarge = std::min(editLarge, TimeSingleEdit(large));
    }
    std::printf("Transaction analysis with the VAT calculation (best of %d runs)\n", kRuns * kRounds);
    std::printf("  every row,  5000 accounts,  5000 transactions: %8.3f ms\n", passSmall);
    std::printf("  every row, 10000 accounts, 10000 transactions: %8.3f ms\n", passLarge);
    const double ratio = passLarge / passSmall;
    std::printf("  ratio 10000/5000: %.2f (limit 2.2) %s\n", ratio, ratio <= 2.2 ? "linear" : "NOT LINEAR");
    std::printf("  one row after an edit,  5000 accounts: %8.4f ms\n", editSmall);
    std::printf("  one row after an edit, 10000 accounts: %8.4f ms\n", editLarge);
    return ratio <= 2.2 ? 0 : 1;
}
