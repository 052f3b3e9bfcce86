#pragma once
// The tables of a new cash-book (group 130) or simple-accounting (group 110)
// file: Accounts (100), Categories (101), Transactions (103), Account card
// (120) and the column list the VAT report (111) is made from. Each builder
// hands back a new table owned by the caller, who adds it to the document.

#include "accounting/AccountingSchemas.h"

#include <memory>

class ODTabDati;
class OrvCartella;

class CashBookSchemas {
public:
    static constexpr int kAccountsUnit = 100;
    static constexpr int kCategoriesUnit = 101;
    static constexpr int kTransactionsUnit = 103;
    static constexpr int kAccountCardUnit = 120;
    // The SysCod of the cash account of a cash book.
    static constexpr const char16_t* kCashAccountCode = u"ACCOUNT";
    // Protection of the two empty rows around the cash account.
    static constexpr int kFrameRowProtection = 4;

    // Accounts (100) or Categories (101); multiCurrency of the options means a second currency.
    static ColonnaList& BuildAccountColumns(const SchemaOptions& options, int tableId, bool cashBook,
                                            ColonnaList& out);
    static std::unique_ptr<ODTabDati> CreateAccountTable(OrvCartella* document, const SchemaOptions& options,
                                                         int tableId, bool cashBook);

    // A cash book's Transactions carry a running balance (1353) and no Account
    // column; 1360/1361 only with balance, withCurrency2 and a second currency.
    static ColonnaList& BuildTransactionColumns(const SchemaOptions& options, bool cashBook, bool withBalance,
                                                bool withCurrency2, ColonnaList& out);
    static std::unique_ptr<ODTabDati> CreateTransactionsTable(OrvCartella* document,
                                                              const SchemaOptions& options, bool cashBook);
    static std::unique_ptr<ODTabDati> CreateAccountCardTable(OrvCartella* document,
                                                             const SchemaOptions& options, bool cashBook);

    // The list AccountingSchemas::CreateVatReportTable takes.
    static ColonnaList& BuildVatReportColumns(const SchemaOptions& options, bool cashBook, ColonnaList& out);
};
