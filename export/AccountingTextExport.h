#pragma once
// Accounting rows out as tab-separated text: one line per row, one field per
// column of a layout, no header, CR LF after each line, in UTF-8 or the ANSI
// code page, written safely (WriteRowsTextFile): a failure leaves the old file.
//
// Fields are the stored forms of the cells (dates "yyyymmdd", amounts as
// stored). A value holding a tab, a line break or a double quote is quoted as
// the rows-text writer quotes a field, so no value splits a line for any
// reader and the program's own reader takes every value back exactly; any
// other value is written as it is.

#include "core/CStringW.h"
#include "export/Dlg_EsportaMov_Parametri.h"

class ContBase;
class ContCampo;
class RigaList;

class AccountingTextExport {
public:
    // The transactions layout (format 104), in output order.
    static constexpr int kTransactionsLayout[] = {1010, 1011, 1012, 1350, 1351, 1352, 1111, 1020, 1021, 1022};

    AccountingTextExport(ContBase* accounting, const CStringW& fileName, bool utf8);

    // The transactions layout over the transactions of the period.
    bool ExportTransactions();
    // Every transaction whose date (1010) lies in the period, in table order,
    // written with WriteRows. False without a Transactions table (no file).
    bool WriteTransactions(const ContCampo& layout);
    // The rows written to fileName, resolved against the document's folder;
    // a failure is reported (3061 with the path) and answers false, leaving
    // an earlier file as it was.
    bool WriteRows(const CStringW& fileName, const RigaList* rows, const ContCampo& layout);

    // A layout: keys 1, 2, ... hold the column numbers in output order.
    static void MakeTransactionsLayout(ContCampo& layout);
    // The lines of rows under the layout, appended to out; one progress step per row.
    static void AppendLines(const RigaList& rows, const ContCampo& layout, std::u16string& out);

    Dlg_EsportaMov_Parametri& GetOptions() { return options_; }

private:
    ContBase* accounting_;
    CStringW fileName_;
    bool utf8_;
    Dlg_EsportaMov_Parametri options_;
};
