#pragma once
// A plain double-entry file (100.100) typed in as a user would: 1000 Bank
// (class 1), 2000 Loan (2), 3000 Sales (4), 4000 Costs (3) and three
// transactions posted by the engine. The balance sheet's item list is read
// back as one string per printed line so that a test compares the whole
// report at once.

#include "../accounting/AccountingDocumentFixture.h"

#include "accounting/ReportBilancioOpzioni.h"
#include "core/LocaleInfo.h"
#include "platform/LocaleSource.h"
#include "reports/ReportBilancio.h"
#include "reports/ReportItemList.h"

#include <string>
#include <vector>

class BalanceSheetFixture : public AccountingDocumentFixture {
protected:
    static constexpr int kDate = 1010;
    static constexpr int kDescription = 1012;
    static constexpr int kDebitAccount = 1350;
    static constexpr int kCreditAccount = 1351;
    static constexpr int kAmount = 1352;
    static constexpr int kGroup = 1010;
    static constexpr int kKey = 1011;
    static constexpr int kBClass = 1013;
    static constexpr int kBalance = 1025;
    static constexpr int kCurrency = 1050;
    static constexpr int kGr = 1014;

    void SetUp() override {
        // The user's separators as the expected amounts are written.
        LocaleValues values;
        values.decimalSeparator = u".";
        values.thousandsSeparator = u",";
        values.shortDatePattern = u"dd.mm.yyyy";
        locale_ = FixedLocaleSource(values);
        previousLocale_ = InstallLocaleSource(&locale_);
        ReloadLocaleInfoCache();
        AccountingDocumentFixture::SetUp();
        logic = NewAccounting(100);
        ASSERT_NE(logic, nullptr);
        accounts = logic->GetAccounts();
        transactions = logic->GetTransactions();
        ASSERT_TRUE(accounts && transactions && logic->GetTotals());
        options = ReportBilancioOpzioni(document);
        ClearRows(accounts);
        ClearRows(transactions);
        const char* chart[][3] = {
            {"1000", "Bank", "1"}, {"2000", "Loan", "2"}, {"3000", "Sales", "4"}, {"4000", "Costs", "3"}};
        for (const auto& account : chart)
            AddAccount(account[0], account[1], account[2]);
    }

    void TearDown() override {
        AccountingDocumentFixture::TearDown();
        InstallLocaleSource(previousLocale_);
        ReloadLocaleInfoCache();
    }

    void AddAccount(const char* key, const char* description, const char* bclass) {
        const int row = accounts->GetRowCount();
        Type(accounts, row, kKey, key);
        Type(accounts, row, kDescription, description);
        if (*bclass) Type(accounts, row, kBClass, bclass);
    }
    // The fixture's year: a profit of 100.00.
    void PostProfit() {
        AddTransaction("20240110", "1000", "2000", "900.00");
        AddTransaction("20240215", "1000", "3000", "500.00");
        AddTransaction("20240320", "4000", "1000", "400.00");
    }
    // Bank 900, Loan 1000, Sales 400, Costs 500: a loss of 100.00.
    void PostLoss() {
        AddTransaction("20240110", "1000", "2000", "1000.00");
        AddTransaction("20240215", "1000", "3000", "400.00");
        AddTransaction("20240320", "4000", "1000", "500.00");
    }

    void AddTransaction(const char* date, const char* debit, const char* credit, const char* amount) {
        const int row = transactions->GetRowCount();
        Type(transactions, row, kDate, date);
        Type(transactions, row, kDescription, "Entry");
        Type(transactions, row, kDebitAccount, debit);
        Type(transactions, row, kCreditAccount, credit);
        Type(transactions, row, kAmount, amount);
    }
    // The Totals row keyed "01" (the balance sheet's result), -1 when none.
    int TotalsResultRow() const {
        const ODTabDati* totals = logic->GetTotals();
        for (int i = 0; i < totals->GetRowCount(); ++i)
            if (Cell(totals, i, kGroup) == "01") return i;
        return -1;
    }

    // A build with options (the defaults of a new file when left alone).
    bool Build() {
        ReportBilancio builder(logic, &list);
        builder.GetOptions().Assign(options);
        return builder.Build();
    }

    // One string per printed line of text items: their texts joined by '|',
    // empty texts left out.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        std::string line;
        bool any = false;
        for (int i = 0; i < list.Count(); ++i) {
            const ReportItem& item = list.At(i);
            if (item.kind != ReportItem::kText) continue;
            const std::string text = Text(item.Get(ReportItem::kKeyText));
            if (!text.empty()) line += (any ? "|" : "") + text;
            any = any || !text.empty();
            if (!item.lineEnd) continue;
            if (any) out.push_back(line);
            line.clear();
            any = false;
        }
        return out;
    }
    // Every item: kind, format name, text, and "E" at a line end.
    std::vector<std::string> Items(int kind) const {
        std::vector<std::string> out;
        for (int i = 0; i < list.Count(); ++i) {
            const ReportItem& item = list.At(i);
            if (item.kind != kind) continue;
            out.push_back(Text(item.Get(ReportItem::kKeyFormatName)) + ":" +
                          Text(item.Get(ReportItem::kKeyText)) + (item.lineEnd ? ":E" : ""));
        }
        return out;
    }

    HookCountingContDoppia* logic = nullptr;
    ODTabDati* accounts = nullptr;
    ODTabDati* transactions = nullptr;
    ReportBilancioOpzioni options;
    ReportItemList list;

private:
    FixedLocaleSource locale_;
    const LocaleSource* previousLocale_ = nullptr;
};
