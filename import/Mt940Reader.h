#pragma once
// The statement lines of a bank customer's statement (MT 940) as a table of
// income and expenses: a header row "Date", "Description", "Income",
// "Expenses", then one row per ":61:" line. The statement's other lines
// (references, account, balances) give no row; the information to the
// account owner (":86:", ":NS:") becomes the description of the statement
// line it follows, up to the next tag line or block end.
//
// The text is the bank's, not ours: every field is read within the line it
// lies in, a line cut short gives empty fields, never a fault.

#include "core/CStringW.h"

class ContCampo;
class ListaContCampo;

class Mt940Reader {
public:
    // Fields of a row.
    static constexpr int kDate = 1;
    static constexpr int kDescription = 2;
    static constexpr int kIncome = 3;
    static constexpr int kExpenses = 4;

    // fields becomes the header row and the rows; the number of statement
    // lines read (0: the text is no statement).
    static int Read(const CStringW& text, ListaContCampo& fields);

    // The header row "Date", "Description", "Income", "Expenses".
    static ContCampo MakeIncomeExpenseHeader();
    // Lower case, then upper case for each letter that starts a word.
    static CStringW TitleCase(const CStringW& text);
};
