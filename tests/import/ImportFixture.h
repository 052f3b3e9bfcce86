#pragma once
// An accounting file to import into, with what the import asks through:
// scripted sheets, an active window, the locale pinned ("dd.mm.yyyy", ';')
// and today fixed at 15 June 2024. Files to import are written into the
// fixture's private folder.

#include "../accounting/AccountingDocumentFixture.h"
#include "../accounting/RecordingWindow.h"

#include "accounting/AccountingKinds.h"
#include "accounting/AccountingSheets.h"
#include "accounting/ContBase.h"
#include "accounting/ScriptedAccountingSheets.h"
#include "core/LocaleInfo.h"
#include "core/Utf8.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"
#include "platform/Clock.h"
#include "platform/LocaleSource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ImportFixture : public AccountingDocumentFixture {
protected:
    void SetUp() override {
        AccountingDocumentFixture::SetUp();
        previousLocale_ = InstallLocaleSource(&locale_);
        ReloadLocaleInfoCache();
        previousClock_ = InstallClock(&clock_);
        previousSheets_ = SetAccountingSheets(&sheets);
        previousWindows_ = SetWindowList(&windows_);
        Answering(true);
    }
    void TearDown() override {
        SetWindowList(previousWindows_);
        SetAccountingSheets(previousSheets_);
        InstallClock(previousClock_);
        InstallLocaleSource(previousLocale_);
        ReloadLocaleInfoCache();
        AccountingDocumentFixture::TearDown();
    }

    // Group 100 double entry, 130 cash book, 110 simple accounting; the file
    // has an active window and amounts with 2 decimals.
    ContBase* NewFile(int group, int kind = 100) {
        document = list.NewDocument(NewFileDescriptor(group, kind, 100), false);
        if (!document) return nullptr;
        document->GetBaseData().amountFormat = AmountFormat(2, 1);
        // Named in the private folder, so that file names resolve beside it.
        document->SetFileName(Path("accounting.qv2"));
        window_ = std::make_unique<RecordingWindow>(document);
        windows_.window = window_.get();
        document->SetActiveWindow(window_.get());
        auto* logic = dynamic_cast<ContBase*>(document->GetAction());
        if (logic) logic->GetProperties().baseCurrency = u"CHF";
        return logic;
    }

    // A file in the private folder holding the bytes; its path.
    CStringW WriteFile(const std::string& name, const std::string& bytes) {
        std::ofstream(Folder() + "/" + name, std::ios::binary) << bytes;
        return Path(name);
    }

    int UndoSteps() { return document->GetUndoHistory().GetUndoCount(); }

    // A double-entry file with accounts 1000 and 1020.
    ContBase* NewDoubleEntry() {
        ContBase* logic = NewFile(100);
        if (logic)
            for (const char* account : {"1000", "1020"})
                AddRow(logic->GetAccounts(), {{1011, account}});
        return logic;
    }
    // The Transactions rows with a date.
    static int TransactionRows(const ContBase& logic) {
        int rows = 0;
        const ODTabDati* table = logic.GetTransactions();
        for (int i = 0; i < table->GetRowCount(); ++i)
            if (!Cell(table, i, 1010).empty()) ++rows;
        return rows;
    }
    // The cells of each dated Transactions row, each followed by '|'.
    static std::vector<std::string> TransactionCells(const ContBase& logic, const std::vector<int>& columns) {
        std::vector<std::string> rows;
        const ODTabDati* table = logic.GetTransactions();
        for (int i = 0; i < table->GetRowCount(); ++i) {
            if (Cell(table, i, 1010).empty()) continue;
            std::string line;
            for (int column : columns)
                line += Cell(table, i, column) + "|";
            rows.push_back(line);
        }
        return rows;
    }

    // The user's decimal and thousands marks from here on; the rest of the
    // pinned locale stays.
    void SetNumberMarks(const char16_t* decimal, const char16_t* thousands) {
        LocaleValues values = locale_.Read();
        values.decimalSeparator = decimal;
        values.thousandsSeparator = thousands;
        locale_ = FixedLocaleSource(values);
        ReloadLocaleInfoCache();
    }

    ScriptedAccountingSheets sheets;

private:
    FixedLocaleSource locale_{LocaleValues{u";", u"dd.mm.yyyy", u"'", u".", 2}};
    FixedClock clock_{LocalDateTime{2024, 6, 15, 12, 0, 0, 0}};
    std::unique_ptr<RecordingWindow> window_;
    OneWindowList windows_;
    const LocaleSource* previousLocale_ = nullptr;
    const Clock* previousClock_ = nullptr;
    AccountingSheets* previousSheets_ = nullptr;
    WindowList* previousWindows_ = nullptr;
};
