#pragma once
// Transactions into the open file: from a text whose first line names the
// Transactions columns, from a bank statement in MT 940 form and from a
// receipt/payment text. Every format ends the same way: the options dialog
// (destination account, date range, first document number), the date range
// and duplicate filters, the completion by the file's logic and one undo
// step "Import transactions".
//
// MT 940 and receipt/payment rows arrive as money in and out (work cells,
// IncomeExpenseWorkColumns); they become the columns of the file's kind just
// before they are inserted.

#include "accounting/Dlg_ImportaMov_Parametri.h"
#include "import/AccountingImporter.h"

#include <vector>

class ContCassa;
class ListaContCampo;

class TransactionsImporter : public AccountingImporter {
public:
    static constexpr const char16_t* kSection = u"IMPORTACONTA_MOV";
    static constexpr int kUndoText = 5339;
    // "Line @1: statement line not imported: ..." (date, amount) and
    // "@1 of @2 statement lines were not imported".
    static constexpr int kLineDateText = 9707;
    static constexpr int kLineAmountText = 9708;
    static constexpr int kLinesLeftOutText = 9709;
    // "no date, the line is not imported" and "Income and Expenses give no
    // amount, the line is not imported", after the line's number.
    static constexpr int kNoDateText = 9717;
    static constexpr int kNoAmountText = 9718;

    // The options kept for this source, else the defaults.
    TransactionsImporter(ContBase& owner, const CStringW& sourcePath, bool fromClipboard);

    Dlg_ImportaMov_Parametri& GetParams() { return params_; }

    // Format 50. The encoding chosen in the import dialog is kept as the
    // record's own choice.
    bool ImportTextWithHeaders(bool askOptions);
    // Format 112.
    bool ImportMt940(bool askOptions = true);
    bool ReadMt940();
    // Format 104.
    bool ImportReceiptPaymentText(bool askOptions = true);
    bool ReadReceiptPaymentText();

    // Formats 100 and 102: the Transactions of another file of the program
    // (source: an open document, or null to open the source path). False
    // after 9421 or 9422 (with the source's name) for a source of the wrong
    // kind, or when the source cannot be opened (the opener told why).
    bool ImportFromDoubleEntryFile(bool askOptions, OrvCartella* source);
    bool ImportFromSimpleFile(bool askOptions, OrvCartella* source);
    bool ImportSimpleIntoDoubleEntry(bool askOptions, OrvCartella* source);
    // Income/expense rows made debit/credit rows: Account on the debit side,
    // Category on the credit side, swapped for a negative amount.
    bool ConvertSimpleRowsToDoubleEntry(ContCassa* source);

    // The options dialog on a copy of the record, kept on OK; false when
    // cancelled or when no window can show it.
    bool AskImportOptions(bool withAccountList);
    // Date range, duplicates, completion and the insertion as one undo step.
    bool InsertImportedRows();
    // Drops the rows whose date, document, description and amounts the
    // Transactions table already holds.
    void RemoveExistingTransactions();
    // The rows of an income/expense table: its columns by name, Income,
    // Expenses, Account and ContraAccount into the work cells. A line whose
    // Income or Expenses is no number, or that has no date, is named and left out.
    bool MapIncomeExpenseTable(ListaContCampo& fields);
    // Options, the rows made into the file's kind, stored form, insertion. A
    // row left without an amount (none given, zero, or one the cell refuses)
    // is named and left out.
    bool CompleteIncomeExpenseRows(bool askOptions);
    void ToDoubleEntryRows();
    void ToCashBookRows();

private:
    enum class SourceKind { kDoubleEntry, kSimple };
    bool ImportFromFile(bool askOptions, OrvCartella* given, SourceKind kind, bool convert);
    void SetRangeFromRows();
    // The Transactions columns that hold a row's amount in this file's kind.
    std::vector<int> AmountColumns() const;
    // Reported in the Transactions table, named by the line being read.
    void ReportInTransactions(int textId) const;
    // The counter of initialDocumentNumber for the rows without Doc.
    void NumberDocuments();

    Dlg_ImportaMov_Parametri params_;
};
