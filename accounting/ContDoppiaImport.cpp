// ContDoppia: the completion of imported Transactions rows (import option A).

#include "accounting/ContDoppia.h"

#include "document/RowRecord.h"

// Only Transactions rows in a file with VAT or currencies are touched. VAT and side amounts are
// stored first, so the currency analysis runs on the completed row.
void ContDoppia::ProcessImportedRow(int tableId, RowRecord* row) {
    if (!row || tableId != kTransactionsId) return;
    if (!properties.hasVat && !properties.multiCurrency) return;
    if (properties.hasVat) StoreVatAndSideAmounts(*row, -1);
    if (properties.multiCurrency) {
        TipoMovDoppia analysis;
        AnalyseTransactionRow(-1, *row, analysis);
        GetCurrencyConverter().CompleteImportedTransactionCurrency(*row, analysis);
    }
}
