// Timing of the info pane filled for a transaction row (the cursor moving
// onto it) in a balanced double-entry file and a cash book, each with 10,000
// and then 100,000 transactions. The pane analyses one row and finds its
// accounts through the key index, so:
// - 100,000 transactions at most 1.3 times 10,000 (no pass over the rows);
// - at most twice the commit of one typed amount in the same file.
// Each figure is the best of several rounds (process processor time), the
// sizes taking turns.
#include "CpuTiming.h"

#include "accounting/ContCassa.h"
#include "accounting/ContDoppia.h"
#include "core/CStringW.h"
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "document/DocumentBaseData.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "services/InfoPane.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <time.h>

namespace {

// The two table sizes built for each file kind; Report divides each kLarge figure by the matching
// kSmall one.
constexpr int kSmall = 10000;
constexpr int kLarge = 100000;
// Rounds per size. Each round measures the small file and then the large one, and Figures keeps
// only the lowest value seen.
constexpr int kRounds = 5;
// Pane updates per round. They are timed together as one block, and the total is divided by kMoves
// to give the per-move figure.
constexpr int kMoves = 200;
// Typed amounts per round. Each is timed on its own, and the times are summed and then divided by
// kEdits.
constexpr int kEdits = 10;
// Accounts or categories written by AccountRows. Transactions pick theirs with i % kAccountCount,
// so the codes in use run from 1000 to 1390.
constexpr int kAccountCount = 40;

// Transactions.
constexpr int kDate = 1010;
constexpr int kDescription = 1012;
// The cash-book ids below reuse these three numbers. So kAmount, which Measure passes for both
// kinds, is the same id as kExpenses.
constexpr int kDebit = 1350;
constexpr int kCredit = 1351;
constexpr int kAmount = 1352;
constexpr int kCategory = 1350;
constexpr int kIncome = 1351;
constexpr int kExpenses = 1352;

// A pane that keeps what it is given, as the window's keeps its entries.
class CountingPane : public InfoPane {
public:
    // Clear starts each fill at zero; only Repaint carries the count into total.
    void Clear() override { entries = 0; }
    void SetMode(int) override {}
    // An entry counts once, plus once more when its text is not empty: "12.50" adds 2, and an
    // empty text adds 1.
    void AddEntry(int, int, int, const CStringW& text, bool, const CStringW&) override {
        entries += 1 + int(text.GetLength() > 0);
    }
    void AddLinkedEntry(int, const CStringW&, const CStringW&, const CStringW&) override { ++entries; }
    void AddRedEntry(int, const CStringW&, int) override { ++entries; }
    void AddBlueEntry(int, const CStringW&, int) override { ++entries; }
    void AddRedTextEntry(int, const CStringW&, const CStringW&) override { ++entries; }
    void AddBlueTextEntry(int, const CStringW&, const CStringW&) override { ++entries; }
    void AddChoice(const ContCampo&) override {}
    void SetChoices(const ListaContCampo&) override {}
    CStringW SortEntries() override { return CStringW(); }
    // total grows only when a fill is repainted, so it stays 0 as long as no repainted fill had an
    // entry.
    void Repaint() override { total += entries; }
    // Kept across every Measure call and both file kinds; never reset.
    long total = 0;
    int entries = 0;
};

// Account code for index i, in steps of ten: 0 gives "1000" and 39 gives "1390".
std::string Code(int i) {
    return std::to_string(1000 + 10 * i);
}

// Always two decimals, from 1.10 up to 97.99. For i = 100 the parts are 1 + 3 = 4 and 10 + 10 =
// 20, giving "4.20".
std::string Amount(int i) {
    return std::to_string(1 + i % 97) + "." + std::to_string(10 + i % 90);
}

// The month advances every 28 rows and the day stays within 1..28, so every date is valid and in
// 2024. For i = 30 that is month 2, day 3, giving "20240203".
std::string Date(int i) {
    char date[16];
    std::snprintf(date, sizeof date, "2024%02d%02d", 1 + (i / 28) % 12, 1 + i % 28);
    return date;
}

// logic and transactions point into objects whose owner was moved into document by SetAction, so
// they are usable only while document lives.
struct Bench {
    std::unique_ptr<OrvCartella> document;
    ContBase* logic = nullptr;
    ODTabDati* transactions = nullptr;
    int editColumn = 0;
};

// Builds an empty file in this order: the document, then its logic, which receives the document
// pointer and is handed over to it. Then the tables are created and bound, and the amount format
// and the 2024 period are set; every Date falls within that period.
template <class Kind> Bench NewFile(int group, int kind) {
    Bench bench;
    const NewFileDescriptor descriptor(group, kind, 100);
    bench.document = std::make_unique<OrvCartella>(descriptor);
    bench.document->GetBaseData().fileType = descriptor.fileType;
    auto logic = std::make_unique<Kind>(bench.document.get(), descriptor);
    bench.logic = logic.get();
    bench.document->SetAction(std::move(logic));
    bench.logic->CreateTables();
    bench.logic->BindTables();
    bench.document->GetBaseData().amountFormat = AmountFormat(2, 1);
    bench.logic->GetProperties().openingDate = u"20240101";
    bench.logic->GetProperties().closingDate = u"20241231";
    bench.transactions = bench.logic->GetTransactions();
    return bench;
}

// Account list used by both kinds. With withClass, column 1013 also gets 1 to 4 in turn.
RigaList AccountRows(bool withClass) {
    RigaList rows;
    for (int i = 0; i < kAccountCount; ++i) {
        RowRecord row;
        row.SetCellText(1011, Utf8ToText(Code(i)));
        row.SetCellText(1012, Utf8ToText("Account " + std::to_string(i)));
        if (withClass) row.SetCellText(1013, Utf8ToText(std::to_string(1 + i % 4)));
        rows.Append(row, true);
    }
    return rows;
}

// Every transaction moves an amount between two accounts: balanced.
Bench DoubleEntryFile(int count) {
    Bench bench = NewFile<ContDoppia>(100, 100);
    bench.logic->GetAccounts()->ReplaceAllRows(AccountRows(true));
    RigaList rows;
    for (int i = 0; i < count; ++i) {
        RowRecord row;
        row.SetCellText(kDate, Utf8ToText(Date(i)));
        row.SetCellText(kDescription, Utf8ToText("Row " + std::to_string(i)));
        // Debit takes account i and credit account i + 7, both mod 40, so the two sides never
        // match: row 0 has debit 1000 and credit 1070.
        row.SetCellText(kDebit, Utf8ToText(Code(i % kAccountCount)));
        row.SetCellText(kCredit, Utf8ToText(Code((i + 7) % kAccountCount)));
        row.SetCellText(kAmount, Utf8ToText(Amount(i)));
        rows.Append(row, true);
    }
    // All rows go in with one replace and a single RecheckAll, so building the file stays outside
    // every timed part.
    bench.transactions->ReplaceAllRows(rows);
    bench.logic->RecheckAll();
    bench.editColumn = kAmount;
    return bench;
}

Bench CashBookFile(int count) {
    Bench bench = NewFile<ContCassa>(130, 100);
    bench.logic->GetCategories()->ReplaceAllRows(AccountRows(false));
    RigaList rows;
    for (int i = 0; i < count; ++i) {
        RowRecord row;
        row.SetCellText(kDate, Utf8ToText(Date(i)));
        row.SetCellText(kDescription, Utf8ToText("Row " + std::to_string(i)));
        row.SetCellText(kCategory, Utf8ToText(Code(i % kAccountCount)));
        // Every third row (i = 0, 3, 6, ...) puts its amount under expenses; the others put it
        // under income.
        row.SetCellText(i % 3 == 0 ? kExpenses : kIncome, Utf8ToText(Amount(i)));
        rows.Append(row, true);
    }
    bench.transactions->ReplaceAllRows(rows);
    bench.logic->RecheckAll();
    bench.editColumn = kIncome;
    return bench;
}

struct Figures {
    // Both start far above any real time, so the first round's values always replace them.
    double pane = 1e18;
    double commit = 1e18;
};

void Measure(Bench& bench, CountingPane& pane, Figures& best) {
    const int count = bench.transactions->GetRowCount();
    // Rows are visited at (m * 7919) % count. With 10,000 rows, m = 1 gives row 7919 and m = 2
    // gives row 5838, so the moves spread over the whole table.
    const double moves = Time([&] {
        for (int m = 0; m < kMoves; ++m)
            bench.logic->UpdateInfoPane(ContBase::kTransactionsId, (m * 7919) % count, kAmount);
    });
    best.pane = std::min(best.pane, moves / kMoves);
    double edits = 0;
    // Each timed edit includes the document's update after the change. The amounts stay written,
    // so later rounds retype the same rows with the same values.
    for (int e = 0; e < kEdits; ++e) {
        CStringW amount = Utf8ToText(std::to_string(e + 1) + ".25");
        const int row = (e * 7919) % count;
        edits += Time([&] {
            bench.transactions->SetCellText(row, bench.editColumn, amount);
            bench.document->UpdateAfterChange(true);
        });
    }
    best.commit = std::min(best.commit, edits / kEdits);
    // total is cumulative, so this prints only while no repaint so far has counted an entry.
    if (pane.total == 0) std::printf("the pane stayed empty\n");
}

// The limits are only printed; main returns 0 whatever the ratios.
void Report(const char* kind, const Figures& small, const Figures& large) {
    std::printf("%s: pane %.4f ms (10,000) %.4f ms (100,000), ratio %.2f (at most 1.30)\n", kind, small.pane,
                large.pane, large.pane / small.pane);
    std::printf("%s: commit of one typed amount %.4f ms (10,000) %.4f ms (100,000); pane / commit %.3f and "
                "%.3f (at most 2)\n",
                kind, small.commit, large.commit, small.pane / small.commit, large.pane / large.commit);
}

} // namespace

int main() {
    InitCoreGlobals();
    CountingPane pane;
    // The pane in place before is put back before main returns.
    InfoPane* previous = SetInfoPane(&pane);
    struct Kind {
        const char* name;
        Bench (*make)(int);
    } kinds[] = {{"double entry", DoubleEntryFile}, {"cash book", CashBookFile}};
    // Both sizes are built once and then measured in turns in every round, so both share the
    // machine's conditions.
    for (const Kind& kind : kinds) {
        Bench small = kind.make(kSmall);
        Bench large = kind.make(kLarge);
        Figures smallBest, largeBest;
        for (int round = 0; round < kRounds; ++round) {
            Measure(small, pane, smallBest);
            Measure(large, pane, largeBest);
        }
        Report(kind.name, smallBest, largeBest);
    }
    SetInfoPane(previous);
    return 0;
}
