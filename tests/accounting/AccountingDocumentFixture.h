#pragma once
// A double-entry document for the posting and row-check tests: its logic
// counts the edit hooks the tables call, rows are added cell by cell, and a
// Categories table can be added so that both account tables exist.

#include "../document/DocumentListFixture.h"

#include "accounting/AccountingKinds.h"
#include "accounting/ContDoppia.h"
#include "core/Utf8.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class HookCountingContDoppia : public ContDoppia {
public:
    using ContDoppia::ContDoppia;
    bool CellChanging(int tableId, int row, int column) override {
        ++hookCalls;
        return ContDoppia::CellChanging(tableId, row, column);
    }
    bool CellChanged(int tableId, int row, int column) override {
        ++hookCalls;
        return ContDoppia::CellChanged(tableId, row, column);
    }
    void NormalizeCellText(int tableId, int column, CStringW& text) override {
        ++hookCalls;
        ContDoppia::NormalizeCellText(tableId, column, text);
    }
    bool ValidateCellText(int tableId, int column, CStringW& text) override {
        ++hookCalls;
        return ContDoppia::ValidateCellText(tableId, column, text);
    }
    int hookCalls = 0;
};

class AccountingDocumentFixture : public DocumentListFixture {
protected:
    using Cells = std::vector<std::pair<int, std::string>>;

    void SetUp() override {
        DocumentListFixture::SetUp();
        RegisterAccountingKinds();
    }
    void TearDown() override {
        DocumentListFixture::TearDown();
        UnregisterAccountingKinds();
    }

    // A new double-entry document of the kind (110: with VAT; 130: VAT and
    // currencies) whose logic counts hooks; amounts with 2 decimals.
    HookCountingContDoppia* NewAccounting(int kind) {
        const NewFileDescriptor descriptor(100, kind, 100);
        document = list.NewDocument(descriptor, false);
        if (!document) return nullptr;
        auto logic = std::make_unique<HookCountingContDoppia>(document, descriptor);
        HookCountingContDoppia* raw = logic.get();
        document->SetAction(std::move(logic));
        raw->BindTables();
        raw->GetProperties().baseCurrency = u"CHF";
        document->GetBaseData().amountFormat = AmountFormat(2, 1);
        return raw;
    }

    // NewAccounting with Accounts, Transactions and VAT codes (when the kind has them) emptied.
    HookCountingContDoppia* NewEmptyAccounting(int kind) {
        HookCountingContDoppia* logic = NewAccounting(kind);
        if (!logic) return nullptr;
        for (ODTabDati* table : {logic->GetAccounts(), logic->GetTransactions(), logic->GetVatCodes()})
            if (table) ClearRows(table);
        return logic;
    }

    // Adds an empty Categories table (key 1011) and binds it.
    void AddCategories(ContBase& logic) {
        auto table = std::make_unique<ODTabDati>(document, ContBase::kCategoriesId);
        table->SetKeyColumn(1011);
        ASSERT_TRUE(document->AddUnit(std::move(table)));
        logic.BindTables();
        ASSERT_NE(logic.GetCategories(), nullptr);
    }

    // A typed cell: the table's edit road, then the after-change step the grid runs.
    void Type(ODTabDati* table, int row, int column, const char* text) {
        while (table->GetRowCount() <= row)
            ASSERT_TRUE(table->AppendEmptyRow());
        CStringW typed = Utf8ToText(text);
        EXPECT_TRUE(table->SetCellText(row, column, typed)) << row << "/" << column << " " << text;
        document->UpdateAfterChange(true);
    }
    // Appends a row with the cells, straight into the row list; its index.
    static int AddRow(ODTabDati* table, const Cells& cells) {
        RowRecord row;
        for (const auto& [column, text] : cells)
            row.SetCellText(column, Utf8ToText(text));
        table->GetRows().Append(row, true);
        table->MarkKeyIndexDirty();
        return table->GetRowCount() - 1;
    }
    static void ClearRows(ODTabDati* table) { table->ReplaceAllRows(RigaList()); }
    static std::string Cell(const ODTabDati* table, int row, int column) {
        CStringW text;
        table->GetCellText(row, column, text);
        return TextToUtf8(text);
    }
    static std::string Text(const CStringW& text) { return TextToUtf8(text); }

    OrvCartella* document = nullptr;
};
