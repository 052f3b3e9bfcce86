#pragma once
// The accounting files the text export tests write from: a double-entry file
// with VAT and a cash book, each built from a description and saved as
// "accounts.qv2" in the export fixture's folder, open in the list of open
// documents with a window that is its active one. Questions are asked of the
// option-sheet fixture's scripted prompts.

#include "ExportSheetSupport.h"

#include "accounting/AccountingKinds.h"
#include "accounting/ContBase.h"
#include "core/CodePage.h"
#include "core/ListaContCampo.h"
#include "reports/RiassuntoIvaLauncher.h"

#include <string>
#include <vector>

namespace accountingexport {

using exporttest::ReadAll;
namespace fs = std::filesystem;

// Double entry with VAT: the first transactions of the sample company.
inline constexpr const char* kDoubleEntry =
    "document accounts.qv2 100.110\n"
    "currency CHF\n"
    "period 20240101 20241231\n"
    "table Accounts\n"
    "fields Group | Account | Description | BClass | Gr\n"
    "row | 1000 | Cash | 1 | 1\n"
    "row | 1020 | Bank account | 1 | 1\n"
    "row | 2000 | Suppliers | 2 | 2\n"
    "row | 2800 | Share capital | 2 | 2\n"
    "row | 4000 | Purchase of goods | 3 | 3\n"
    "row | 6000 | Rent | 3 | 3\n"
    "table Transactions\n"
    "fields Date | Doc | Description | AccountDebit | AccountCredit | Amount\n"
    "row 20240102 | 1 | Share capital paid in | 1020 | 2800 | 50000.00\n"
    "row 20240105 | 3 | Rent January | 6000 | 1020 | 2400.00\n"
    "row 20240115 | 4 | Goods from the wholesaler | 4000 | 2000 | 6485.00\n";

inline constexpr const char* kCashBook = "document accounts.qv2 130.100\n"
                                         "currency CHF\n"
                                         "period 20240101 20241231\n"
                                         "table Categories\n"
                                         "fields Group | Category | Description | Gr\n"
                                         "row | SALES | Sales | TOT\n"
                                         "row | RENT | Rent | TOT\n"
                                         "row TOT | | Profit or loss\n"
                                         "table Transactions\n"
                                         "fields Date | Doc | Description | Category | Income | Expenses\n"
                                         "row 20240105 | 1 | Shop sales January | SALES | 1200.00 |\n"
                                         "row 20240110 | 2 | Rent January | RENT | | 800.00\n";

// The program's own reader over a written file: its records and their fields.
struct ReadBack {
    ListaContCampo lines;
    std::vector<int> fieldCounts;
};

inline ReadBack ReadLines(const std::string& bytes, bool utf8) {
    std::u16string units;
    BytesToUtf16(utf8 ? kCodePageUtf8 : kCodePageAnsi, bytes, units);
    CStringW text;
    text.SetText(units.data(), unsigned(units.size()));
    ReadBack read;
    read.lines.ParseLines(text, u'\t', true, ContCampo::kQuoteAtFieldStart, &read.fieldCounts);
    return read;
}

inline std::string Field(const ListaContCampo& lines, int line, int field) {
    ContCampo row;
    lines.GetAt(line, row);
    CStringW value;
    row.GetText(field, value);
    return TextToUtf8(value);
}

class AccountingExportFixture : public exporttest::ExportSheetFixture {
protected:
    void SetUp() override {
        ExportSheetFixture::SetUp();
        RegisterAccountingKinds();
        // The VAT parts reach the report as the application installs it.
        previousLauncher_ = SetVatReportLauncher(&vatLauncher_);
    }
    void TearDown() override {
        SetVatReportLauncher(previousLauncher_);
        ExportSheetFixture::TearDown();
        UnregisterAccountingKinds();
    }

    // The described file saved as accounts.qv2, open with an active window; its logic.
    ContBase* Open(const char* description) {
        document = Build(description);
        if (!document) return nullptr;
        EXPECT_TRUE(DocumentSaver::SaveToPath(*document, Path("accounts.qv2")));
        document->SetModified(false);
        window_ = std::make_unique<exporttest::StubDataWindow>(document);
        windows.shown = window_.get();
        document->SetActiveWindow(window_.get());
        messages.Clear(true);
        return dynamic_cast<ContBase*>(document->GetAction());
    }

    ODTabDati* Transactions() const { return document->GetTable(ContBase::kTransactionsId); }
    void SetCell(int row, int column, const std::string& text) {
        Transactions()->GetRows().RowAt(row)->SetCellText(column, Utf8ToText(text));
    }

    // The files of the folder besides the two documents and their backups.
    int OtherFiles() const {
        int files = 0;
        for (const auto& entry : fs::directory_iterator(Folder())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("books.qv2", 0) != 0 && name.rfind("accounts.qv2", 0) != 0) ++files;
        }
        return files;
    }

private:
    std::unique_ptr<exporttest::StubDataWindow> window_;
    RiassuntoIvaLauncher vatLauncher_;
    VatReportLauncher* previousLauncher_ = nullptr;
};

} // namespace accountingexport
