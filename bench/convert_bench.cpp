// Timing of the conversions between accounting kinds on generated files:
// double entry with VAT (100.110) into simple accounting with VAT (110.110)
// and that file back into double entry, with 100,000 and then 200,000
// transactions; and the comparison of the balances over 10,000 and 20,000
// accounts. Each must stay linear (twice the rows at most 2.2 times the
// time), and a conversion may take at most 3 times the recheck of the file
// it made. Processor time, best of several rounds; undo is off. The
// comparison is checked as it runs after a conversion, from cold caches (see
// MeasureComparisons); its figure with warm caches is printed beside it.
// "convert_bench compare N ROUNDS" times only the comparison over N accounts
// (a profiler's run of one size).
#include "BenchClock.h"
#include "DoubleEntryBench.h"

#include "accounting/AccountingKinds.h"
#include "accounting/ContCassa.h"
#include "accounting/ContDoppia.h"
#include "core/CStringW.h"
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "document/DocumentHost.h"
#include "document/DocumentList.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "services/ProgramSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr int kSmall = 100000;
constexpr int kLarge = 200000;
constexpr int kSmallAccounts = 10000;
constexpr int kLargeAccounts = 20000;
constexpr int kRounds = 3;
constexpr int kComparisonSamples = 16;
constexpr int kBalanceAccounts = 150;
constexpr int kProfitLossAccounts = 150;

std::string Code(int n) {
    return std::to_string(n);
}

// A double-entry file with balance-sheet accounts 10000.., profit-and-loss
// accounts 30000.. (classes 3 and 4) and count transactions between them,
// rechecked as a saved file would be.
ContDoppia* MakeDoubleEntry(DocumentList& list, int balanceAccounts, int profitLossAccounts, int count) {
    OrvCartella* document = list.NewDocument(NewFileDescriptor(100, 110, 100), false);
    auto* logic = dynamic_cast<ContDoppia*>(document->GetAction());
    document->GetBaseData().amountFormat = AmountFormat(2, 1);
    document->GetUndoHistory().SetMaximum(0);
    RigaList accounts;
    for (int i = 0; i < balanceAccounts + profitLossAccounts; ++i) {
        RowRecord row;
        const bool profitLoss = i >= balanceAccounts;
        row.SetCellText(1011, Utf8ToText(Code((profitLoss ? 30000 : 10000) + i)));
        row.SetCellText(1012, Utf8ToText("Account " + std::to_string(i)));
        row.SetCellText(1013, Utf8ToText(profitLoss ? (i % 2 ? "3" : "4") : (i % 2 ? "2" : "1")));
        if (!profitLoss && i % 3 == 0) row.SetCellText(1024, Utf8ToText(std::to_string(100 + i) + ".00"));
        accounts.Append(row, true);
    }
    logic->GetAccounts()->ReplaceAllRows(accounts);
    const RigaList rows = MakeBenchTransactions(
        count, [&](int i) { return BalanceAgainstProfitLoss(i, balanceAccounts, profitLossAccounts); });
    logic->GetTransactions()->ReplaceAllRows(rows);
    logic->RecheckAll();
    return logic;
}

struct Times {
    double toSimple = 1e9;
    double toSimpleRecheck = 1e9;
    double toDouble = 1e9;
    double toDoubleRecheck = 1e9;
    double compare = 1e9;
    double compareCold = 1e9;
};

void CloseAll(DocumentList& list) {
    list.CloseAllWithoutQuestion();
}

void MeasureConversions(DocumentList& list, int count, Times& best) {
    ContDoppia* source = MakeDoubleEntry(list, kBalanceAccounts, kProfitLossAccounts, count);
    NewFileDescriptor simpleKind;
    simpleKind.InitFromDocument(source->GetDocument());
    simpleKind.fileType = FileTypeTriple(110, 110, 100);
    double start = CpuSeconds();
    OrvCartella* simple = ContCassa::CreateFromDoubleEntry(source, simpleKind, false);
    best.toSimple = std::min(best.toSimple, CpuSeconds() - start);
    auto* simpleLogic = simple ? dynamic_cast<ContCassa*>(simple->GetAction()) : nullptr;
    if (!simpleLogic) {
        std::fprintf(stderr, "no simple-accounting file made\n");
        std::exit(1);
    }
    simple->GetUndoHistory().SetMaximum(0);
    start = CpuSeconds();
    simpleLogic->RecheckAll();
    best.toSimpleRecheck = std::min(best.toSimpleRecheck, CpuSeconds() - start);

    NewFileDescriptor doubleKind;
    doubleKind.InitFromDocument(simple);
    doubleKind.fileType = FileTypeTriple(100, 110, 100);
    start = CpuSeconds();
    OrvCartella* back = ContDoppia::CreateFromCashBook(simpleLogic, doubleKind, false);
    best.toDouble = std::min(best.toDouble, CpuSeconds() - start);
    auto* backLogic = back ? dynamic_cast<ContDoppia*>(back->GetAction()) : nullptr;
    if (!backLogic || backLogic->GetTransactions()->GetRowCount() < count) {
        std::fprintf(stderr, "no double-entry file made\n");
        std::exit(1);
    }
    back->GetUndoHistory().SetMaximum(0);
    start = CpuSeconds();
    backLogic->RecheckAll();
    best.toDoubleRecheck = std::min(best.toDoubleRecheck, CpuSeconds() - start);
    CloseAll(list);
}

// A double-entry file of accounts (half balance sheet, half profit and
// loss, no transactions) and its conversion into simple accounting.
struct ComparedPair {
    ContDoppia* source = nullptr;
    ContBase* target = nullptr;
};

ComparedPair MakeComparedPair(DocumentList& list, int accounts) {
    ComparedPair pair;
    pair.source = MakeDoubleEntry(list, accounts / 2, accounts / 2, 0);
    NewFileDescriptor simpleKind;
    simpleKind.InitFromDocument(pair.source->GetDocument());
    simpleKind.fileType = FileTypeTriple(110, 110, 100);
    OrvCartella* simple = ContCassa::CreateFromDoubleEntry(pair.source, simpleKind, false);
    pair.target = simple ? dynamic_cast<ContBase*>(simple->GetAction()) : nullptr;
    if (!pair.target) {
        std::fprintf(stderr, "no simple-accounting file made\n");
        std::exit(1);
    }
    return pair;
}

// Reads a buffer far larger than the processor's caches, so that the next
// comparison finds none of the files' rows there.
volatile long evictionSink;

void EvictCaches() {
    static const std::vector<long> junk(size_t(512) << 20 >> 3, 1);
    long sum = 0;
    for (size_t i = 0; i < junk.size(); i += 8)
        sum += junk[i];
    evictionSink = sum;
}

// Times the comparison over each size in the list, two ways. Warm: the same
// comparison again and again, each sample comparing 20,000 accounts (the
// smaller files twice), so that the smaller files' rows stay in the caches.
// Cold: each comparison after the caches were emptied, as after converting a
// real file, whose transactions leave none of the accounts' rows there. The
// pairs of every size are made first and the samples taken by turns, so that
// a slow spell of a shared machine falls on every size alike.
void MeasureComparisons(DocumentList& list, std::initializer_list<int> sizes, std::initializer_list<Times*> best) {
    std::vector<ComparedPair> pairs;
    for (const int accounts : sizes)
        pairs.push_back(MakeComparedPair(list, accounts));
    bool same = true;
    // An untimed first run builds the key indexes the new files left to build.
    for (const ComparedPair& pair : pairs)
        same = CompareAccountBalances(pair.source, pair.target, true) && same;
    for (int sample = 0; same && sample < kComparisonSamples; ++sample) {
        for (size_t k = 0; k < pairs.size(); ++k) {
            const size_t at = sample % 2 == 0 ? k : pairs.size() - 1 - k;
            Times& figures = *std::data(best)[at];
            const int calls = std::max(1, kLargeAccounts / std::data(sizes)[at]);
            double start = CpuSeconds();
            for (int call = 0; call < calls; ++call)
                same = CompareAccountBalances(pairs[at].source, pairs[at].target, true) && same;
            figures.compare = std::min(figures.compare, (CpuSeconds() - start) / calls);
            EvictCaches();
            start = CpuSeconds();
            same = CompareAccountBalances(pairs[at].source, pairs[at].target, true) && same;
            figures.compareCold = std::min(figures.compareCold, CpuSeconds() - start);
        }
    }
    if (!same) {
        std::fprintf(stderr, "balances differ\n");
        std::exit(1);
    }
    CloseAll(list);
}

void Check(const char* what, double ratio, double limit, bool& ok) {
    const bool within = ratio <= limit;
    std::printf("%-44s %6.2f (at most %.1f) %s\n", what, ratio, limit, within ? "ok" : "TOO SLOW");
    ok = ok && within;
}

} // namespace

int main(int argc, char** argv) {
    // The program makes the core's globals at start; without them every empty text allocates.
    InitCoreGlobals();
    ProgramSettings settings;
    DocumentList list(&settings);
    SetDocumentHost(&list);
    SetDocumentList(&list);
    RegisterAccountingKinds();

    if (argc == 4 && std::string(argv[1]) == "compare") {
        Times only;
        for (int round = 0; round < std::atoi(argv[3]); ++round)
            MeasureComparisons(list, {std::atoi(argv[2])}, {&only});
        std::printf("balance comparison, %s accounts: %.5f s, from cold caches %.5f s\n", argv[2], only.compare,
                    only.compareCold);
        UnregisterAccountingKinds();
        SetDocumentList(nullptr);
        SetDocumentHost(nullptr);
        return 0;
    }

    Times small;
    Times large;
    for (int round = 0; round < kRounds; ++round) {
        MeasureConversions(list, kSmall, small);
        MeasureConversions(list, kLarge, large);
        MeasureComparisons(list, {kSmallAccounts, kLargeAccounts}, {&small, &large});
    }
    std::printf("%-44s %10s %10s\n", "seconds (processor, best of 3)", "100,000", "200,000");
    std::printf("%-44s %10.3f %10.3f\n", "100.110 into 110.110", small.toSimple, large.toSimple);
    std::printf("%-44s %10.3f %10.3f\n", "  recheck of the 110.110 file", small.toSimpleRecheck, large.toSimpleRecheck);
    std::printf("%-44s %10.3f %10.3f\n", "110.110 into 100.110", small.toDouble, large.toDouble);
    std::printf("%-44s %10.3f %10.3f\n", "  recheck of the 100.110 file", small.toDoubleRecheck, large.toDoubleRecheck);
    std::printf("%-44s %10.4f %10.4f\n", "balance comparison (10,000 / 20,000 accounts)", small.compare, large.compare);
    std::printf("%-44s %10.4f %10.4f\n", "  the same from cold caches", small.compareCold, large.compareCold);

    bool ok = true;
    Check("100.110 into 110.110, 200,000 / 100,000", large.toSimple / small.toSimple, 2.2, ok);
    Check("110.110 into 100.110, 200,000 / 100,000", large.toDouble / small.toDouble, 2.2, ok);
    Check("comparison, 20,000 / 10,000 accounts, cold", large.compareCold / small.compareCold, 2.2, ok);
    std::printf("%-44s %6.2f\n", "  (the same, warm: no limit)", large.compare / small.compare);
    Check("100.110 into 110.110 / its recheck (200,000)", large.toSimple / large.toSimpleRecheck, 3.0, ok);
    Check("110.110 into 100.110 / its recheck (200,000)", large.toDouble / large.toDoubleRecheck, 3.0, ok);

    UnregisterAccountingKinds();
    SetDocumentList(nullptr);
    SetDocumentHost(nullptr);
    return ok ? 0 : 1;
}
