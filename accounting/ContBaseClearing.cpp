// The clearing helpers of the shared schemas: what a file drops when it is
// copied into, or merged with, a kind that lacks VAT/Sales tax or addresses.

#include "accounting/ContBase.h"
#include "document/ODTabDati.h"
#include "document/RowRecord.h"

namespace {

constexpr int kFirstPostingColumn = 1350;
constexpr int kLastPostingColumn = 1499;

constexpr int kAccountVatColumns[] = {1042, 1017};
constexpr int kTransactionVatColumns[] = {1111, 1110, 1113, 1142, 1115, 1100, 1112, 1119, 1124, 1125, 1114,
                                          1116, 1126, 1117, 1118, 1130, 1131, 1141, 1121, 1122, 1205, 1206};
// Company (1102) and the address code (1122) are missing on purpose.
constexpr int kAddressColumns[] = {1100, 1101, 1104, 1105, 1106, 1107, 1108, 1109, 1110, 1111, 1112,
                                   1113, 1114, 1115, 1123, 1124, 1125, 1126, 1127, 1130, 1131, 1132};

// Removes the cells of columns from every row; the table is marked modified
// when a cell went.
template <size_t N> void RemoveCells(ODTabDati* table, const int (&columns)[N]) {
    if (!table) return;
    RigaList& rows = table->GetRows();
    bool changed = false;
    CStringW text;
    for (int i = 0; i < rows.GetCount(); ++i) {
        RowRecord* row = rows.RowAt(i);
        if (!row) continue;
        for (int column : columns) {
            if (!row->GetCellText(column, text) || !text.HasText()) {
                CStringW input;
                if (!row->GetInputText(column, input) || !input.HasText()) continue;
            }
            row->RemoveColumn(column);
            changed = true;
        }
    }
    if (changed) table->SetModified(true);
}

} // namespace

void ContBase::ClearVatData() {
    properties.vatAccount = CStringW();
    properties.vatRounding = CStringW();
    properties.cc1VatAmount = 0;
    properties.cc2VatAmount = 0;
    properties.cc3VatAmount = 0;
    RemoveCells(accounts, kAccountVatColumns);
    RemoveCells(categories, kAccountVatColumns);
    RemoveCells(transactions, kTransactionVatColumns);
}

void ContBase::ClearAddressData() {
    RemoveCells(accounts, kAddressColumns);
}

void RemovePostingColumns(RowRecord& row) {
    row.RemoveColumnRange(kFirstPostingColumn, kLastPostingColumn);
}
