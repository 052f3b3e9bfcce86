#pragma once
// What the double-entry timing programs share: a file of a double-entry kind
// (110, the default, with VAT) as a loaded file holds it before its rows
// come, the logic made and its tables bound.

#include "accounting/ContDoppia.h"
#include "core/Utf8.h"
#include "document/DocumentBaseData.h"
#include "document/NewFileDescriptor.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>

struct DoubleEntryBenchFile {
    std::unique_ptr<OrvCartella> document;
    ContDoppia* logic = nullptr;
};

inline DoubleEntryBenchFile MakeDoubleEntryBenchFile(int kind = 110) {
    DoubleEntryBenchFile file;
    const NewFileDescriptor descriptor(100, kind, 100);
    file.document = std::make_unique<OrvCartella>(descriptor);
    // The kind (with VAT or not) decides which tables the logic makes.
    file.document->GetBaseData().fileType = descriptor.fileType;
    auto logic = std::make_unique<ContDoppia>(file.document.get(), descriptor);
    file.logic = logic.get();
    file.document->SetAction(std::move(logic));
    file.logic->CreateTables();
    file.logic->BindTables();
    return file;
}

// count transactions dated through 2024, numbered from 1, with amounts of
// one to 997 units; accounts(i) gives row i's debit and credit codes.
inline RigaList MakeBenchTransactions(int count, const std::function<std::pair<int, int>(int)>& accounts) {
    RigaList rows;
    for (int i = 0; i < count; ++i) {
        RowRecord row;
        char date[16];
        std::snprintf(date, sizeof date, "2024%02d%02d", 1 + i % 12, 1 + i % 28);
        row.SetCellText(1010, Utf8ToText(date));
        row.SetCellText(1011, Utf8ToText(std::to_string(i + 1)));
        row.SetCellText(1012, Utf8ToText("Transaction " + std::to_string(i)));
        const auto [debit, credit] = accounts(i);
        row.SetCellText(1350, Utf8ToText(std::to_string(debit)));
        row.SetCellText(1351, Utf8ToText(std::to_string(credit)));
        row.SetCellText(1352, Utf8ToText(std::to_string(1 + i % 997) + "." + std::to_string(10 + i % 90)));
        rows.Append(row, true);
    }
    return rows;
}

// Row i between balance-sheet account 10000 + i % balanceAccounts and
// profit-and-loss account 30000 + balanceAccounts + 7i % profitLossAccounts,
// one row in five the other way round.
inline std::pair<int, int> BalanceAgainstProfitLoss(int i, int balanceAccounts, int profitLossAccounts) {
    const int debit = 10000 + i % balanceAccounts;
    const int credit = 30000 + balanceAccounts + (i * 7) % profitLossAccounts;
    return i % 5 == 0 ? std::pair{credit, debit} : std::pair{debit, credit};
}
