#pragma once
// The tables of a new double-entry file: Accounts (100), Transactions (103),
// Totals (150), Account card (120), Exchange rates (105) and the column list
// the VAT report table (111) is made from. Each builder hands back a new
// table (owned by the caller, who adds it to the document) with its columns,
// views, key column, flags and first rows; the shared column sets come from
// AccountingSchemas.

#include "accounting/AccountingSchemas.h"

#include <memory>

class ODTabDati;
class OrvCartella;

class DoubleEntrySchemas {
public:
    static constexpr int kAccountsUnit = 100;
    static constexpr int kTransactionsUnit = 103;
    static constexpr int kExchangeRatesUnit = 105;
    static constexpr int kAccountCardUnit = 120;
    static constexpr int kTotalsUnit = 150;
    // Totals rows are bold and kept in reports.
    static constexpr int kTotalsRowCount = 12;

    static ColonnaList& BuildAccountsColumns(const SchemaOptions& options, ColonnaList& out);
    static std::unique_ptr<ODTabDati> CreateAccountsTable(OrvCartella* document,
                                                          const SchemaOptions& options);

    // Index, SysCod, the common transaction columns, the double-entry columns,
    // then (VAT) the VAT columns, the cost-centre, expiry and lock columns.
    static ColonnaList& BuildTransactionsColumns(const SchemaOptions& options, ColonnaList& out);
    static std::unique_ptr<ODTabDati> CreateTransactionsTable(OrvCartella* document,
                                                              const SchemaOptions& options);

    static ColonnaList& BuildTotalsColumns(const SchemaOptions& options, ColonnaList& out);
    static std::unique_ptr<ODTabDati> CreateTotalsTable(OrvCartella* document, const SchemaOptions& options);

    static ColonnaList& BuildAccountCardColumns(const SchemaOptions& options, ColonnaList& out);
    static std::unique_ptr<ODTabDati> CreateAccountCardTable(OrvCartella* document,
                                                             const SchemaOptions& options);

    static std::unique_ptr<ODTabDati> CreateExchangeRatesTable(OrvCartella* document,
                                                               const SchemaOptions& options);

    // The list AccountingSchemas::CreateVatReportTable takes; only files with VAT have that table.
    static ColonnaList& BuildVatReportColumns(const SchemaOptions& options, ColonnaList& out);
};
