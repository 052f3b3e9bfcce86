#pragma once
// An accounting document test whose commands find an active window and the
// given accounting sheets, and whose derived tables are made as the program
// makes them.

#include "AccountingDocumentFixture.h"
#include "RecordingWindow.h"

#include "accounting/AccountingSheets.h"
#include "document/DerivedTableHost.h"

#include <memory>

template <class Sheets> class WindowSheetsFixture : public AccountingDocumentFixture {
protected:
    void SetUp() override {
        AccountingDocumentFixture::SetUp();
        previousSheets_ = SetAccountingSheets(&sheets);
        // The list of open documents refuses derived tables; the program's host makes them.
        previousHost_ = SetDocumentHost(&derivedTables_);
    }
    void TearDown() override {
        SetDocumentHost(previousHost_);
        SetAccountingSheets(previousSheets_);
        AccountingDocumentFixture::TearDown();
    }

    // A new active window for the current document.
    RecordingWindow& ActiveWindow() {
        active_.reset();
        active_ = std::make_unique<ActiveRecordingWindow>(document);
        return active_->window;
    }

    Sheets sheets;

private:
    AccountingSheets* previousSheets_ = nullptr;
    DerivedTableHost derivedTables_;
    DocumentHost* previousHost_ = nullptr;
    std::unique_ptr<ActiveRecordingWindow> active_;
};
