// F6 and Shift+F6 in a cell: the data-entry accelerators every accounting
// kind shares. Each change replaces a copy of the row, so it is one undo step
// "Edit" and the row is analysed and posted again by the kind's hooks.

#include "accounting/ContBase.h"

#include "accounting/CalcoloIva.h"
#include "accounting/ContDoppia.h"
#include "accounting/TipoMovDoppia.h"
#include "accounting/TotalsHelpers.h"
#include "accounting/VatSplit.h"
#include "core/DateUtils.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DataUnitPosition.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/OrvDataView.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/TipoVisteList.h"
#include "services/CellCommandRequest.h"
#include "services/MsgMgr.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Command ids carried by the request. Only kShiftF6 is tested by name, so any other id reaching
// ExecuteCellCommand is handled as F6, by table and column.
constexpr int kF6 = 1;
constexpr int kShiftF6 = 2;

// Accounts and Categories.
constexpr int kOpeningColumn = 1024;
constexpr int kBudgetColumn = 1035;
constexpr int kOpeningCurrencyColumn = 1051;
// Transactions.
constexpr int kDateColumn = 1010;
constexpr int kDocColumn = 1011;
constexpr int kDescriptionColumn = 1012;
constexpr int kDocumentDateColumn = 1015;
constexpr int kVatCodeColumn = 1111;
constexpr int kDebitColumn = 1350;
constexpr int kCreditColumn = 1351;
constexpr int kAmountColumn = 1352;
constexpr int kCashAccountColumn = 1357;
constexpr int kIncomeColumn = 1351;
constexpr int kExpensesColumn = 1352;
constexpr int kCurrencyColumn = 1370;
constexpr int kAmountCurrencyColumn = 1371;
constexpr int kRateColumn = 1372;
constexpr int kRateMultiplierColumn = 1373;
// The system code column is stripped from memorized copies before they are inserted, so a new row
// does not take over the code of the row it came from.
constexpr int kSystemCodeColumn = 2;

// Texts.
constexpr int kCopyRowsText = 3327;
// The message text reported with the typed key when no memorized row of Transactions has that key
// in its Doc cell.
constexpr int kNoMemorizedTextText = 3068;

// How far up an empty date cell looks for the date to move on from.
constexpr int kDateSearchRows = 20;

// F6 treats 1010, 1015 and 1016 to 1018 as date columns. Each of them steps to the following day
// in the same way.
bool IsDateColumn(int column) {
    return column == 1010 || column == 1015 || column == 1016 || column == 1017 || column == 1018;
}

// A stored date ("yyyymmdd") that is a real day.
bool IsStoredDate(const CStringW& text) {
    // The date is accepted only as exactly eight digits in the "yyyymmdd" form. For example,
    // "20240230" passes the digit test but must still pass IsValidDate with year 2024, month 2 and
    // day 30.
    const std::u16string_view units = text.Units();
    if (units.size() != 8 ||
        !std::all_of(units.begin(), units.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
        return false;
    return IsValidDate(GetDateYear(text), GetDateMonth(text), GetDateDay(text));
}

// Lets typed text without a single digit fail at once, before ParseDate is tried on it.
bool HasDigit(const CStringW& text) {
    const std::u16string_view units = text.Units();
    return std::any_of(units.begin(), units.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

bool ContBase::ExecuteCellCommand(CellCommandRequest& request) {
    // Shift+F6 is decided before the column is read, so it behaves the same in every column of
    // Transactions.
    if (request.commandId == kShiftF6) {
        // Only Transactions: elsewhere the row number would name a transaction
        // the user is not looking at.
        if (request.tableId != kTransactionsId || !transactions) return false;
        return InsertRowWithPreviousHeader(transactions, request);
    }
    const int column = request.column;
    if (request.tableId == kAccountsId || request.tableId == kCategoriesId) {
        // Which sign toggle applies depends on the accounting kind. Budget always toggles. Opening
        // toggles unless the file is both double entry and multi-currency, and then only the
        // opening currency column toggles. For example, a double-entry file without multi-currency
        // toggles Opening, not the currency opening.
        const bool doubleEntry = IsDoubleEntry();
        const bool toggles = column == kBudgetColumn ||
                             (column == kOpeningColumn && (!doubleEntry || !properties.multiCurrency)) ||
                             (column == kOpeningCurrencyColumn && doubleEntry && properties.multiCurrency);
        // The && means ToggleAmountSign is never called for a column that does not toggle. False
        // goes back to the caller as "not handled".
        return toggles && ToggleAmountSign(request.tableId, request.row, request.cellText, column);
    }
    if (request.tableId != kTransactionsId || !transactions) return false;
    // Date columns are checked before Doc, Description and VAT code. A column listed in
    // IsDateColumn therefore always steps the date.
    if (IsDateColumn(column)) return NextDayCellCommand(transactions, request.row, column, request.cellText);
    if (column == kDocColumn) return DocCellCommand(transactions, request.row, request.cellText);
    if (column == kDescriptionColumn) return DescriptionCellCommand(request.row, request.cellText);
    // VAT codes are completed only when the file has VAT. Otherwise F6 in that column is not
    // handled.
    if (column == kVatCodeColumn && properties.hasVat)
        return VatCodeCellCommand(transactions, request.row, request.cellText);
    return false;
}

bool ContBase::ToggleAmountSign(int tableId, int row, CStringW text, int column) {
    OrvCartella* document = GetDocument();
    ODTabDati* table = document ? document->GetTable(tableId) : nullptr;
    const RowRecord* current = table ? table->GetRows().RowAt(row) : nullptr;
    if (!current) return false;
    RowRecord changed(*current);
    // When the grid passed no text, the stored cell is read instead. F6 on a cell the user did not
    // touch then flips the saved amount.
    if (!text.HasText()) changed.GetCellText(column, text);
    text.ToggleSign();
    // An empty text removes the cell.
    changed.SetCellText(column, text);
    // The whole row is replaced with an edited copy, and UpdateAfterChange runs only when the
    // replacement succeeded.
    if (!document->ReplaceRow(table, row, changed)) return false;
    document->UpdateAfterChange(true);
    return true;
}

bool ContBase::NextDayCellCommand(ODTabDati* table, int row, int column, CStringW text) {
    OrvCartella* document = GetDocument();
    const RowRecord* current = table ? table->GetRows().RowAt(row) : nullptr;
    if (!document || !current) return false;
    CStringW date;
    // Typed text that is not already a stored date must contain a digit and pass ParseDate.
    // ParseDate has to leave a stored date in date, because the check after the search tests it
    // again.
    if (text.HasText()) {
        // The grid hands the stored value when nothing was typed.
        date = text;
        if (!IsStoredDate(date)) {
            if (!HasDigit(date) || !date.ParseDate(CStringW())) return false;
        }
    }
    // With no usable text, the search starts at the row itself and moves up until a cell of this
    // column has text. It covers at most 20 rows and stops at row 0. For example, from row 5 it
    // reads rows 5 down to 0, and from row 30 it reads rows 30 down to 11.
    for (int i = row; !date.HasText() && i >= 0 && i > row - kDateSearchRows; --i)
        table->GetRows().GetCellText(i, column, date);
    if (!IsStoredDate(date)) return false;

    const int year = GetDateYear(date);
    const int month = GetDateMonth(date);
    // The day is simply incremented. When MakeDate gives no text for that day, the date rolls to
    // the 1st of the next month, and December rolls to January 1 of the next year. For example,
    // "20231231" becomes MakeDate(2024, 1, 1).
    CStringW next = MakeDate(year, month, GetDateDay(date) + 1);
    if (!next.HasText()) next = month == 12 ? MakeDate(year + 1, 1, 1) : MakeDate(year, month + 1, 1);
    if (!next.HasText()) return false;

    RowRecord changed(*current);
    changed.SetCellText(column, next);
    if (!document->ReplaceRow(table, row, changed)) return false;
    document->UpdateAfterChange(true);
    return true;
}

bool ContBase::DocCellCommand(ODTabDati* table, int row, CStringW text) {
    OrvCartella* document = GetDocument();
    if (!document || !table) return false;
    CStringW next;
    // The next document number is one more than the largest integer already in the Doc column. It
    // is computed before the branch, so both the empty-cell case and the memorized copies use it.
    next.SetInt(GetTableColumnMaxInt(table, kDocColumn) + 1, true);

    // An empty Doc cell just receives the next number. Any text is taken as the key of memorized
    // rows.
    if (!text.HasText()) {
        const RowRecord* current = table->GetRows().RowAt(row);
        if (!current) return false;
        RowRecord changed(*current);
        changed.SetCellText(kDocColumn, next);
        if (!document->ReplaceRow(table, row, changed)) return false;
        document->UpdateAfterChange(true);
        return true;
    }

    // The text names memorized rows: they come in before the current row.
    bool withDocumentDate = false;
    // The document date is filled in the copies only when the active view of this table shows that
    // column.
    if (OrvDataView* view = document->GetActiveTableView(table)) {
        DataUnitPosition position;
        view->GetPosition(position);
        // The position names the view by its number, not by its place in the list.
        const ColonnaList* shown = table->GetViews().FindView(position.viewIndex);
        const ColumnRecord* record = shown ? shown->FindColumn(kDocumentDateColumn) : nullptr;
        withDocumentDate = record && record->Visible;
    }
    // The memorized table is committed before GetSecondRows is read, so the copies come from its
    // committed rows.
    document->CommitMemorizedTextTable();
    text.MakeUpper();
    CStringW date;
    table->GetRows().GetCellText(row, kDateColumn, date);

    RigaList copies;
    const RigaList& memorized = table->GetSecondRows();
    CStringW key, value;
    // Every memorized row whose Doc matches the key is copied, in memorized order. Both sides are
    // uppercased, so "rent" matches "RENT".
    for (int i = 0; i < memorized.GetCount(); ++i) {
        const RowRecord* source = memorized.RowAt(i);
        if (!source) continue;
        source->GetCellText(kDocColumn, key);
        key.MakeUpper();
        if (key != text) continue;
        RowRecord copy(*source);
        // Copies are unprotected and take the current row's date and the new number. They go
        // through CheckAndSetRowCell rather than SetCellText.
        copy.SetProtection(RowRecord::kNotProtected);
        copy.RemoveColumn(kSystemCodeColumn);
        value = date;
        table->CheckAndSetRowCell(copy, kDateColumn, value);
        if (withDocumentDate) {
            value = date;
            table->CheckAndSetRowCell(copy, kDocumentDateColumn, value);
        }
        value = next;
        table->CheckAndSetRowCell(copy, kDocColumn, value);
        copies.Append(copy, false);
    }
    // No match reports the key with its message and changes nothing.
    if (copies.GetCount() == 0) {
        if (MsgMgr* messages = GetMsgMgr()) messages->ReportValueInUnit(table, text, kNoMemorizedTextText);
        return false;
    }
    // All copies are inserted at the current row as one insertion named by kCopyRowsText, so they
    // come before it.
    if (!document->InsertRows(table, kCopyRowsText, true, &copies, row)) return false;
    document->UpdateAfterChange(true);
    return true;
}

bool ContBase::DescriptionCellCommand(int row, CStringW text) {
    OrvCartella* document = GetDocument();
    const RowRecord* current = transactions ? transactions->GetRows().RowAt(row) : nullptr;
    if (!document || !current) return false;
    RowRecord source;
    // The search starts from the current row in Transactions. Only when nothing is found there,
    // and the properties allow it, is it repeated over the previous year's rows, passing -1 as the
    // row.
    bool found = FindRowByDescriptionStart(transactions->GetRows(), row, text, source);
    if (!found && properties.takeOverPreviousDescriptions && properties.previousYearFile.HasText()) {
        LoadPreviousYearRows();
        found = FindRowByDescriptionStart(previousYearRows, -1, text, source);
    }
    if (!found) return false;

    RowRecord changed(*current);
    auto take = [&](std::initializer_list<int> columns) {
        for (int column : columns)
            changed.CopyCell(column, source);
    };
    // Description and columns 1020 to 1022 are always copied from the found row. The VAT columns
    // are copied only when the file has VAT.
    take({kDescriptionColumn, 1020, 1021, 1022});
    if (properties.hasVat) take({1111, 1110, 1113, 1116, 1118});
    // An amount already in the current row is kept. Only when it is empty do the amount and its
    // currency amount come from the found row.
    const bool hasAmount = current->CellText(kAmountColumn).HasText();
    if (IsDoubleEntry()) {
        take({kDebitColumn, kCreditColumn});
        if (!hasAmount) take({kAmountColumn});
        if (properties.multiCurrency) {
            take({kCurrencyColumn});
            if (!hasAmount) take({kAmountCurrencyColumn});
            take({kRateColumn, kRateMultiplierColumn});
        }
    } else if (IsCashBookFamily()) {
        take({kCashAccountColumn, kDebitColumn});
        // In the cash book family, income and expenses are copied only when the current row has
        // neither, so an amount already typed is not overwritten.
        if (!current->HasAnyColumn({kIncomeColumn, kExpensesColumn})) take({kIncomeColumn, kExpensesColumn});
    }
    if (!document->ReplaceRow(transactions, row, changed)) return false;
    document->UpdateAfterChange(true);
    return true;
}

bool ContBase::VatCodeCellCommand(ODTabDati* table, int row, CStringW text) {
    OrvCartella* document = GetDocument();
    const RowRecord* current = table ? table->GetRows().RowAt(row) : nullptr;
    if (!document || !current) return false;
    int amountColumn = kAmountColumn;
    // Outside double entry, a row with text in the income column has its VAT worked out on that
    // column. Every other row uses the amount column.
    if (!IsDoubleEntry() && current->CellText(kIncomeColumn).HasText()) amountColumn = kIncomeColumn;
    CStringW amount = current->CellText(amountColumn);
    // The sign is taken off before the VAT split and put back afterwards. For example, "-100" is
    // split as "100", and the converted amount is then made negative.
    const bool negative = amount.GetAt(0) == u'-';
    amount.TrimLeadingChar(u'-');
    if (!amount.HasText()) return false;

    RowRecord changed(*current);
    text.MakeUpper();
    changed.SetCellText(kVatCodeColumn, text);
    CalcoloIva vat(this);
    // CalcoloIva fills its VAT cells into changed and sets amountType, rateUsed, roundingStep and
    // format, which the split below reads.
    vat.CalculateAndStore(changed, amount);
    CStringW vatAmount, converted;
    if (vat.amountType == CalcoloIva::kAmountExcludesVat)
        SplitGrossAmount(amount, vat.rateUsed, vat.roundingStep, vat.format, vatAmount, converted);
    else if (vat.amountType == CalcoloIva::kAmountIncludesVat)
        SplitNetAmount(amount, vat.rateUsed, vat.roundingStep, vat.format, vatAmount, converted);
    // A code whose amount is the VAT itself gives no amount to write.
    if (!converted.HasText()) return false;
    if (negative) converted.MakeNegative();
    changed.SetCellText(amountColumn, converted);

    ContDoppia* doubleEntry = AsContDoppia();
    // For multi-currency double entry, the currency amount is dropped. The row is then analysed
    // and completed again, so the currency cells follow the converted amount.
    if (doubleEntry && properties.multiCurrency) {
        changed.RemoveColumn(kAmountCurrencyColumn);
        TipoMovDoppia analysis;
        doubleEntry->AnalyseTransactionRow(row, changed, analysis);
        doubleEntry->GetCurrencyConverter().CompleteImportedTransactionCurrency(changed, analysis);
    }
    if (!document->ReplaceRow(table, row, changed)) return false;
    document->UpdateAfterChange(true);
    return true;
}
