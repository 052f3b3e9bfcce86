#pragma once
// Cells a transaction import row carries while it is being prepared: money
// in and out and the two sides of the posting, before they become the
// columns of the file's kind. They are no columns of any table and never
// reach one.

namespace IncomeExpenseWorkColumns {
constexpr int kIncome = 203;
constexpr int kExpenses = 204;
constexpr int kAccount = 205;
constexpr int kContraAccount = 206;
} // namespace IncomeExpenseWorkColumns
