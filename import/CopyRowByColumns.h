#pragma once
// A row of one table made into a row of another, column by column: the
// program's columns by number, user columns by their XML name (user column
// numbers differ between files). Each value is brought to the stored form of
// the target column and kept only when the target table accepts it.

class ODTabDati;
class RowRecord;

// Writes into out; with userColumnsOnly the program's columns are left out.
void CopyRowByColumns(const ODTabDati& source, const RowRecord& sourceRow, ODTabDati& target, RowRecord& out,
                      bool userColumnsOnly);
