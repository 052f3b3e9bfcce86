#pragma once
// A double-entry file with VAT (100.110) typed in as a user would: accounts
// 1000, 2200 (VAT), 3000 and 4000, the codes V22 (due) and I22 (recoverable),
// and four transactions, three of them coded. The report's rows are read back
// as one line each so that a test compares the whole table at once.

#include "../accounting/AccountingDocumentFixture.h"

#include "document/WindowList.h"
#include "reports/RiassuntoIva.h"

#include <string>
#include <vector>

class VatReportFixture : public AccountingDocumentFixture {
protected:
    // Transactions.
    static constexpr int kDate = 1010;
    static constexpr int kDescription = 1012;
    static constexpr int kDebitAccount = 1350;
    static constexpr int kCreditAccount = 1351;
    static constexpr int kAmount = 1352;
    static constexpr int kAmountCurrency = 1371;
    static constexpr int kVatCode = 1111;
    static constexpr int kVatNumber = 1118;
    // Accounts and VAT codes.
    static constexpr int kGroup = 1010;
    static constexpr int kKey = 1011;
    static constexpr int kBClass = 1013;
    static constexpr int kCodeGr = 1013;
    static constexpr int kGr = 1014;
    static constexpr int kIsDue = 1015;
    static constexpr int kRate = 1016;
    static constexpr int kAccountVatNumber = 1040;
    static constexpr int kAccountCurrency = 1050;
    // Report.
    static constexpr int kTaxable = 1100;
    static constexpr int kRecoverable = 1132;
    static constexpr int kDue = 1133;
    static constexpr int kBalance = 1134;
    static constexpr int kReportGroup = 1135;
    static constexpr int kReportGr = 1136;

    void SetUp() override {
        AccountingDocumentFixture::SetUp();
        logic = NewAccounting(Kind());
        ASSERT_NE(logic, nullptr);
        multiCurrency_ = logic->GetProperties().multiCurrency;
        accounts = logic->GetAccounts();
        transactions = logic->GetTransactions();
        vatCodes = logic->GetVatCodes();
        report = logic->GetVatReport();
        ASSERT_TRUE(accounts && transactions && vatCodes && report);
        ClearRows(accounts);
        ClearRows(transactions);
        ClearRows(vatCodes);
        logic->GetProperties().vatAccount = u"2200";

        const char* chart[][4] = {
            // Account, Description, BClass, Gr
            {"1000", "Cash", "1", ""},
            {"2200", "VAT", "2", ""},
            {"3000", "Purchases", "3", ""},
            {"4000", "Sales", "4", ""},
        };
        int row = 0;
        for (const auto& account : chart) {
            Type(accounts, row, kKey, account[0]);
            Type(accounts, row, kDescription, account[1]);
            Type(accounts, row, kBClass, account[2]);
            if (multiCurrency_) Type(accounts, row, kAccountCurrency, "CHF");
            ++row;
        }
        AddCode("V22", "Sales 22", "22", "1");
        AddCode("I22", "Purchases 22", "22", "");

        AddTransaction("20240115", "1000", "3000", "122", "V22");
        AddTransaction("20240210", "4000", "1000", "61", "I22");
        AddTransaction("20240305", "1000", "3000", "244", "V22");
        AddTransaction("20240320", "1000", "3000", "50", "");
    }

    // The kind of file: 100.110, double entry with VAT.
    virtual int Kind() const { return 110; }

    void AddCode(const char* code, const char* description, const char* rate, const char* isDue,
                 const char* gr = "") {
        const int row = vatCodes->GetRowCount();
        Type(vatCodes, row, kKey, code);
        Type(vatCodes, row, kDescription, description);
        Type(vatCodes, row, kRate, rate);
        if (*isDue) Type(vatCodes, row, kIsDue, isDue);
        if (*gr) Type(vatCodes, row, kCodeGr, gr);
    }
    // A group row of the VAT codes table.
    void AddCodeGroup(const char* group, const char* description, const char* gr = "") {
        const int row = vatCodes->GetRowCount();
        Type(vatCodes, row, kGroup, group);
        Type(vatCodes, row, kDescription, description);
        if (*gr) Type(vatCodes, row, kCodeGr, gr);
    }
    int AddTransaction(const char* date, const char* debit, const char* credit, const char* amount,
                       const char* code) {
        const int row = transactions->GetRowCount();
        Type(transactions, row, kDate, date);
        Type(transactions, row, kDescription, "Entry");
        if (*debit) Type(transactions, row, kDebitAccount, debit);
        if (*credit) Type(transactions, row, kCreditAccount, credit);
        // With currencies the amount is typed in the transaction's currency.
        Type(transactions, row, multiCurrency_ ? kAmountCurrency : kAmount, amount);
        if (*code) Type(transactions, row, kVatCode, code);
        return row;
    }

    RiassuntoIva_Parametri& Stored() { return logic->GetProperties().vatReportOptions; }
    void SetFlag(int flag, bool on) { Stored().flags[size_t(flag)] = on; }

    bool Build() {
        RiassuntoIva builder(logic, CStringW());
        return builder.Build();
    }

    // One line per report row: kind, Group, Gr, Date, VatCode, Description,
    // VatTaxable, VatRecoverable, VatDue, VatBalance.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (int i = 0; i < report->GetRowCount(); ++i) {
            const RowRecord& row = *report->GetRows().RowAt(i);
            std::string line = std::to_string(row.GetReservedA());
            for (int column : {kReportGroup, kReportGr, kDate, kVatCode, kDescription, kTaxable, kRecoverable,
                               kDue, kBalance})
                line += "|" + TextToUtf8(row.CellText(column));
            out.push_back(line);
        }
        return out;
    }
    // The rows whose Group is key (total rows), or whose Date is key.
    int FindReportRow(int column, const char* key) const {
        for (int i = 0; i < report->GetRowCount(); ++i)
            if (Cell(report, i, column) == key) return i;
        return -1;
    }

    bool multiCurrency_ = false;
    HookCountingContDoppia* logic = nullptr;
    ODTabDati* accounts = nullptr;
    ODTabDati* transactions = nullptr;
    ODTabDati* vatCodes = nullptr;
    ODTabDati* report = nullptr;
};
