#pragma once
// A simple-accounting file (110.100) posted by the engine as a user types it:
// BANK with an opening of 1000.00, the categories SALES and RENT, a sale of
// 500.00 on 05.01.2024 and rent of 300.00 on 10.01.2024. The statement's
// items are read back one string per printed line, "format:text" for each
// item a visible format prints, so a test compares the whole report at once.

#include "../document/DocumentListFixture.h"

#include "accounting/AccountingKinds.h"
#include "accounting/ContCassa.h"
#include "core/LocaleInfo.h"
#include "document/ODTabDati.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "platform/LocaleSource.h"
#include "reports/ReportItemList.h"
#include "reports/ReportSemplice.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

class StatementFixture : public DocumentListFixture {
protected:
    using Cells = std::vector<std::pair<int, std::string>>;
    // Accounts and Categories.
    static constexpr int kGroup = 1010;
    static constexpr int kKey = 1011;
    static constexpr int kDescription = 1012;
    static constexpr int kGr = 1014;
    static constexpr int kOpening = 1024;
    static constexpr int kPrior = 1037;
    // Transactions.
    static constexpr int kDate = 1010;
    static constexpr int kCategory = 1350;
    static constexpr int kIncome = 1351;
    static constexpr int kExpenses = 1352;
    static constexpr int kAccount = 1357;

    void SetUp() override {
        LocaleValues values;
        values.decimalSeparator = u".";
        values.thousandsSeparator = u",";
        values.shortDatePattern = datePattern;
        locale_ = FixedLocaleSource(values);
        previousLocale_ = InstallLocaleSource(&locale_);
        ReloadLocaleInfoCache();
        DocumentListFixture::SetUp();
        RegisterAccountingKinds();
        ASSERT_NE(Open(ContCassa::kGroupSimple, 100), nullptr);
    }
    void TearDown() override {
        DocumentListFixture::TearDown();
        UnregisterAccountingKinds();
        InstallLocaleSource(previousLocale_);
        ReloadLocaleInfoCache();
    }

    // A new file of the kind, its tables emptied (a cash book keeps its cash account).
    ContCassa* Open(int group, int kind) {
        document = list.NewDocument(NewFileDescriptor(group, kind, 100), false);
        if (!document) return nullptr;
        logic = dynamic_cast<ContCassa*>(document->GetAction());
        if (!logic) return nullptr;
        document->GetBaseData().amountFormat = AmountFormat(2, 1);
        logic->GetProperties().openingDate = u"20240101";
        logic->GetProperties().closingDate = u"20241231";
        accounts = logic->GetAccounts();
        categories = logic->GetCategories();
        transactions = logic->GetTransactions();
        transactions->ReplaceAllRows(RigaList());
        categories->ReplaceAllRows(RigaList());
        if (group == ContCassa::kGroupSimple) accounts->ReplaceAllRows(RigaList());
        return logic;
    }

    // The fixture's year: BANK 1000.00 to 1200.00, SALES 500.00, RENT -300.00.
    void PostYear(const char* sales = "500.00", const char* rent = "300.00") {
        Type(accounts, {{kKey, "BANK"}, {kDescription, "Bank"}, {kOpening, "1000.00"}});
        Type(categories, {{kKey, "SALES"}, {kDescription, "Sales"}});
        Type(categories, {{kKey, "RENT"}, {kDescription, "Rent"}});
        Type(transactions, {{kDate, "20240105"}, {kAccount, "BANK"}, {kCategory, "SALES"}, {kIncome, sales}});
        Type(transactions, {{kDate, "20240110"}, {kAccount, "BANK"}, {kCategory, "RENT"}, {kExpenses, rent}});
    }

    // A new row typed cell by cell, then the after-change step the grid runs.
    int Type(ODTabDati* table, const Cells& cells) {
        EXPECT_TRUE(table->AppendEmptyRow());
        const int row = table->GetRowCount() - 1;
        for (const auto& [column, text] : cells) {
            CStringW value = Utf8ToText(text);
            EXPECT_TRUE(table->SetCellText(row, column, value)) << column << " = " << text;
        }
        document->UpdateAfterChange(true);
        return row;
    }

    static std::string Text(const CStringW& text) { return TextToUtf8(text); }

    // A row put straight into the table, as a damaged file holds it.
    static void AddRowDirect(ODTabDati* table, const Cells& cells) {
        RowRecord row;
        for (const auto& [column, text] : cells)
            row.SetCellText(column, Utf8ToText(text));
        table->GetRows().Append(row, true);
        table->MarkKeyIndexDirty();
    }

    bool Build() {
        items = ReportItemList();
        ReportSemplice builder(logic, &items);
        builder.GetOptions() = options;
        const bool built = builder.Build();
        reportRows = builder.GetRows();
        return built;
    }

    // One string per printed line: "format:text" of each text item with a
    // text whose format is not hidden, joined by blanks.
    std::vector<std::string> Lines() const {
        std::set<std::string> hidden;
        for (int i = 0; i < items.Count(); ++i) {
            const ReportItem& item = items.At(i);
            if (item.kind == ReportItem::kFormat && item.Get(ReportItem::kKeyHidden).HasText())
                hidden.insert(TextToUtf8(item.Get(ReportItem::kKeyFormatName)));
        }
        std::vector<std::string> out;
        std::string line;
        for (int i = 0; i < items.Count(); ++i) {
            const ReportItem& item = items.At(i);
            if (item.kind != ReportItem::kText) continue;
            const std::string format = TextToUtf8(item.Get(ReportItem::kKeyFormatName));
            const std::string text = TextToUtf8(item.Get(ReportItem::kKeyText));
            if (!text.empty() && !hidden.count(format))
                line += (line.empty() ? "" : " ") + format + ":" + text;
            if (!item.lineEnd) continue;
            if (!line.empty()) out.push_back(line);
            line.clear();
        }
        return out;
    }
    // The items of a kind: "format:text", with ":E" at a line end.
    std::vector<std::string> Items(int kind) const {
        std::vector<std::string> out;
        for (int i = 0; i < items.Count(); ++i) {
            const ReportItem& item = items.At(i);
            if (item.kind != kind) continue;
            out.push_back(TextToUtf8(item.Get(ReportItem::kKeyFormatName)) + ":" +
                          TextToUtf8(item.Get(ReportItem::kKeyText)) + (item.lineEnd ? ":E" : ""));
        }
        return out;
    }
    // The format of that name; an empty item when there is none.
    ReportItem Format(const char* name) const {
        for (int i = 0; i < items.Count(); ++i) {
            const ReportItem& item = items.At(i);
            if (item.kind == ReportItem::kFormat && TextToUtf8(item.Get(ReportItem::kKeyFormatName)) == name)
                return item;
        }
        return ReportItem();
    }
    // A report row's cells 1 to 11 joined by '|'.
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (int i = 0; i < reportRows.GetCount(); ++i) {
            std::string row;
            for (int cell = 1; cell <= 11; ++cell)
                row += (cell > 1 ? "|" : "") + TextToUtf8(reportRows.RowAt(i)->CellText(cell));
            out.push_back(row);
        }
        return out;
    }

    // The user's short date pattern, set before SetUp.
    const char16_t* datePattern = u"dd.mm.yyyy";
    OrvCartella* document = nullptr;
    ContCassa* logic = nullptr;
    ODTabDati* accounts = nullptr;
    ODTabDati* categories = nullptr;
    ODTabDati* transactions = nullptr;
    ReportSempliceOpzioni options{nullptr};
    ReportItemList items;
    RigaList reportRows;

private:
    FixedLocaleSource locale_;
    const LocaleSource* previousLocale_ = nullptr;
};
