// Timing of a cash book with 100,000 (then 200,000) transactions over 40
// categories, every row with a date, a category and an income or an expense.
// Measured, processor time, best of several runs:
// - one typed amount with automatic recalculation (the row's postings out and
//   in, then one running-balance pass and the totals); 200,000 rows at most
//   2.2 times 100,000;
// - 1,000 rows imported at once (the hooks of each row, then one
//   after-change pass), at most 3 times one single edit;
// - the recheck (Shift+F9), linear: 200,000 rows at most 2.2 times 100,000.
#include "CashBookBench.h"
#include "CpuTiming.h"

#include "accounting/ContCassa.h"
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
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int kCategoryCount = 40;
constexpr int kSmall = 100000;
constexpr int kLarge = 200000;
constexpr int kEdits = 10;
constexpr int kImported = 1000;
constexpr int kRounds = 3;

constexpr int kDate = 1010;
constexpr int kDescription = 1012;
constexpr int kCategory = 1350;
constexpr int kIncome = 1351;
constexpr int kExpenses = 1352;
constexpr int kRunning = 1353;

std::string CategoryCode(int i) {
    return "C" + std::to_string(100 + i);
}

RowRecord TransactionRow(int i) {
    RowRecord row;
    const int day = 1 + i % 28;
    const int month = 1 + (i / 28) % 12;
    char date[16];
    std::snprintf(date, sizeof date, "2024%02d%02d", month, day);
    row.SetCellText(kDate, Utf8ToText(date));
    row.SetCellText(kDescription, Utf8ToText("Row " + std::to_string(i)));
    row.SetCellText(kCategory, Utf8ToText(CategoryCode(i % kCategoryCount)));
    const std::string amount = std::to_string(1 + i % 97) + "." + std::to_string(10 + i % 90);
    row.SetCellText(i % 3 == 0 ? kExpenses : kIncome, Utf8ToText(amount));
    return row;
}

struct Bench {
    std::unique_ptr<OrvCartella> document;
    ContCassa* logic = nullptr;
    ODTabDati* transactions = nullptr;
};

// A cash book as a loaded file holds it, posted by one recheck.
Bench MakeFile(int transactionCount) {
    Bench bench;
    CashBookBenchFile file = MakeCashBookBenchFile(130);
    bench.document = std::move(file.document);
    bench.logic = file.logic;
    bench.logic->GetProperties().openingDate = u"20240101";
    bench.logic->GetProperties().closingDate = u"20241231";
    bench.transactions = bench.logic->GetTransactions();

    ODTabDati* categories = bench.logic->GetCategories();
    RigaList categoryRows;
    for (int i = 0; i < kCategoryCount; ++i) {
        RowRecord row;
        row.SetCellText(1011, Utf8ToText(CategoryCode(i)));
        row.SetCellText(1012, Utf8ToText("Category " + std::to_string(i)));
        categoryRows.Append(row, true);
    }
    categories->ReplaceAllRows(categoryRows);
    RigaList rows;
    for (int i = 0; i < transactionCount; ++i)
        rows.Append(TransactionRow(i), true);
    bench.transactions->ReplaceAllRows(rows);
    ODTabDati* accounts = bench.logic->GetAccounts();
    CStringW opening(u"1000");
    accounts->GetRows().RowAt(bench.logic->FindCashAccountRow())->SetCellText(1024, opening);
    bench.logic->RecheckAll();
    return bench;
}

struct Figures {
    double recheck = 1e18;
    double edit = 1e18;
    double import = 1e18;
    std::string lastBalance;
};

void Measure(Bench& bench, Figures& best) {
    best.recheck = std::min(best.recheck, Time([&] { bench.logic->RecheckAll(); }));
    double edits = 0;
    const int count = bench.transactions->GetRowCount();
    for (int e = 0; e < kEdits; ++e) {
        CStringW amount = Utf8ToText(std::to_string(e + 1) + ".25");
        const int row = (e * 7919) % count;
        edits += Time([&] {
            bench.transactions->SetCellText(row, kIncome, amount);
            bench.document->UpdateAfterChange(true);
        });
    }
    best.edit = std::min(best.edit, edits / kEdits);
    RigaList imported;
    for (int i = 0; i < kImported; ++i)
        imported.Append(TransactionRow(i), true);
    best.import = std::min(best.import, Time([&] {
                               bench.logic->ProcessImportedRows(ContBase::kTransactionsId, &imported);
                               bench.document->InsertRows(bench.transactions, 0, false, &imported, -1);
                               bench.document->UpdateAfterChange(true);
                           }));
    // The rows go again, so every round starts from the same size.
    bench.document->DeleteRows(bench.transactions, false, count, kImported);
    bench.document->UpdateAfterChange(true);
    CStringW last;
    bench.transactions->GetCellText(count - 1, kRunning, last);
    best.lastBalance = TextToUtf8(last);
}

} // namespace

int main() {
    InitCoreGlobals();
    Bench small = MakeFile(kSmall);
    Bench large = MakeFile(kLarge);
    Figures smallBest, largeBest;
    for (int round = 0; round < kRounds; ++round) {
        Measure(small, smallBest);
        Measure(large, largeBest);
    }
    std::printf("cash book         %10s %10s\n", "100,000", "200,000");
    std::printf("one edit (ms)     %10.1f %10.1f  ratio %.2f (at most 2.2)\n", smallBest.edit, largeBest.edit,
                largeBest.edit / smallBest.edit);
    std::printf("import 1,000 (ms) %10.1f %10.1f  x one edit %.2f / %.2f (at most 3)\n", smallBest.import,
                largeBest.import, smallBest.import / smallBest.edit, largeBest.import / largeBest.edit);
    std::printf("recheck (ms)      %10.1f %10.1f  ratio %.2f (at most 2.2)\n", smallBest.recheck,
                largeBest.recheck, largeBest.recheck / smallBest.recheck);
    std::printf("last running balance %s / %s\n", smallBest.lastBalance.c_str(),
                largeBest.lastBalance.c_str());
    return 0;
}
