#pragma once
// The statement lines of a bank customer's statement (MT 940) as a table of
// income and expenses: a header row "Date", "Description", "Income",
// "Expenses", then one row per ":61:" line. The statement's other lines
// (references, account, balances) give no row; the information to the
// account owner (":86:", ":NS:") becomes the description of the statement
// line it follows, up to the next tag line or block end.
//
// The text is the bank's, not ours: every field is read within the line it
// lies in, never past it. A statement line that cannot make a true row (an
// impossible date, an amount cut short or no number) gives no row; it is
// listed instead, so that the import can name it.

#include "core/CStringW.h"

#include <vector>

class ContCampo;
class ListaContCampo;

class Mt940Reader {
public:
    // Fields of a row.
    static constexpr int kDate = 1;
    static constexpr int kDescription = 2;
    static constexpr int kIncome = 3;
    static constexpr int kExpenses = 4;

    // Why a statement line gave no row.
    enum class Fault { kImpossibleDate, kAmountCutShort };
    struct LeftOut {
        int line = 0; // in the text, from 1
        Fault fault = Fault::kImpossibleDate;
        CStringW text; // the line as written
    };

    // fields becomes the header row and the rows; the number of statement
    // lines read, left out ones included (0: the text is no statement).
    // leftOut (when given) gets the lines that gave no row, in order;
    // rowLines (when given) the line of each row's statement line.
    static int Read(const CStringW& text, ListaContCampo& fields, std::vector<LeftOut>* leftOut = nullptr,
                    std::vector<int>* rowLines = nullptr);

    // The header row "Date", "Description", "Income", "Expenses".
    static ContCampo MakeIncomeExpenseHeader();
    // Lower case, then upper case for each letter that starts a word.
    static CStringW TitleCase(const CStringW& text);
};
