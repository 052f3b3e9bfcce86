// Timing of the accounting imports into a double-entry file with 300
// accounts. Measured, processor time, best of three runs:
// - an MT 940 statement and a text with headers of 100,000 and 200,000 rows:
//   200,000 at most 2.2 times 100,000;
// - the text with headers at most 1.5 times the command language's "import"
//   of the same rows (ImportTextFileRows);
// - skipExisting over a file that already holds the 100,000 transactions at
//   most 1.5 times the import without it;
// - 10,000 and 20,000 accounts into as many: linear (at most 2.2 times).
#include "CpuTiming.h"
#include "ImportBenchEnvironment.h"

#include "../tests/accounting/RecordingWindow.h"

#include "accounting/AccountingKinds.h"
#include "accounting/AccountingSheets.h"
#include "accounting/ContDoppia.h"
#include "accounting/ScriptedAccountingSheets.h"
#include "core/CStringW.h"
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "document/DataUnitPosition.h"
#include "document/DocumentBaseData.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/OrvDataWindow.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"
#include "document/TextImport.h"
#include "document/WindowList.h"
#include "import/AccountsImporter.h"
#include "import/TransactionsImporter.h"
#include "services/MsgMgr.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Every transaction row of the text refers to accounts below this count, so each one exists in a
// file made with MakeFile(windows, kAccounts).
constexpr int kAccounts = 300;
// Each run measures both sizes once, and each field of Figures keeps the fastest of these runs.
constexpr int kRuns = 3;

// The import asks its options of the file's window: the tests' window, which shows nothing.
using QuietWindow = RecordingWindow;
using OneWindow = OneWindowList;

// The members are destroyed in reverse order, so the window goes before the document it was made
// for.
struct File {
    std::unique_ptr<OrvCartella> document;
    ContDoppia* logic = nullptr;
    std::unique_ptr<QuietWindow> window;
};

// Account numbers start at 1000: Account(0) is "1000" and Account(299) is "1299".
std::string Account(int i) {
    return std::to_string(1000 + i);
}

// Gives a double-entry file with the given number of accounts, named "Account 0" and up, and no
// transactions. Its window is made the document's active window and stored in `windows`, where the
// import asks for its options. Each call replaces the window stored there.
File MakeFile(OneWindow& windows, int accounts) {
    File file;
    file.document = NewBenchDocument(100, file.logic);
    RigaList rows;
    for (int i = 0; i < accounts; ++i) {
        RowRecord row;
        row.SetCellText(1011, Utf8ToText(Account(i)));
        row.SetCellText(1012, Utf8ToText("Account " + std::to_string(i)));
        rows.Append(row, true);
    }
    file.logic->GetAccounts()->ReplaceAllRows(rows);
    file.logic->GetTransactions()->ReplaceAllRows(RigaList());
    // The recheck runs here, before any timing starts, so its cost stays out of the measured
    // figures.
    file.logic->RecheckAll();
    file.window = std::make_unique<QuietWindow>(file.document.get());
    windows.window = file.window.get();
    file.document->SetActiveWindow(file.window.get());
    return file;
}

// The day never passes 28, so every date is valid. For example, i = 0 gives "20240101", i = 27
// gives "20240128", i = 28 gives "20240201", and the months wrap after 336 rows.
std::string Date(int i) {
    char date[16];
    std::snprintf(date, sizeof date, "2024%02d%02d", 1 + (i / 28) % 12, 1 + i % 28);
    return date;
}

// Statement rows use a six-digit date, because the leading "20" is cut off. The amount has a
// decimal comma and always a two-digit fraction. i = 0 gives "240101D1,10NTRFNONREF", a debit,
// because i % 3 is 0. i = 1 gives a credit of "2,11".
std::string Statement(int rows) {
    std::string text = ":20:BENCH\n:25:CH001\n:28C:1/1\n:60F:C231231CHF0,00\n";
    for (int i = 0; i < rows; ++i) {
        const std::string date = Date(i).substr(2);
        text += ":61:" + date + (i % 3 ? "C" : "D") + std::to_string(1 + i % 97) + "," +
                std::to_string(10 + i % 90) + "NTRFNONREF\n:86:PAYMENT " + std::to_string(i) + "\nINVOICE " +
                std::to_string(i % 500) + "\n";
    }
    return text + ":62F:C241231CHF0,00\n-}\n";
}

// The debit and credit accounts are always 7 apart modulo 300, so they are never the same account.
// For example, i = 5 gives debit 1005, credit 1012 and amount "6.15".
std::string TextWithHeaders(int rows) {
    std::string text = "Date\tDoc\tDescription\tAccountDebit\tAccountCredit\tAmount\n";
    for (int i = 0; i < rows; ++i)
        text += Date(i) + "\t" + std::to_string(i) + "\tRow " + std::to_string(i) + "\t" +
                Account(i % kAccounts) + "\t" + Account((i + 7) % kAccounts) + "\t" +
                std::to_string(1 + i % 97) + "." + std::to_string(10 + i % 90) + "\n";
    return text;
}

// Only even account numbers are written. With 10,000 rows against a file of 10,000 accounts (1000
// to 10999), rows i < 5000 name an existing account and the other half name new ones.
std::string AccountsText(int rows) {
    std::string text = "Account\tDescription\tOpening\n";
    for (int i = 0; i < rows; ++i)
        text +=
            Account(i * 2) + "\tImported " + std::to_string(i) + "\t" + std::to_string(i % 1000) + ".50\n";
    return text;
}

// The binary mode writes the newlines unchanged. The temporary stream is closed at the end of the
// statement, so the file is complete before the path is returned.
CStringW Write(const std::string& folder, const std::string& name, const std::string& text) {
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return Utf8ToText(path);
}

int TransactionCount(const File& file) {
    return file.logic->GetTransactions()->GetRowCount();
}

// Every field starts far above any real time, so the first std::min replaces it.
struct Figures {
    double mt940 = 1e18;
    double mt940Plain = 1e18;
    double text = 1e18;
    double command = 1e18;
    double skip = 1e18;
    double noSkip = 1e18;
    double accounts = 1e18;
};

// Each measurement gets a fresh file, so the rows of one import never weigh on the next. The three
// input files are rewritten for each size.
void Measure(const std::string& folder, OneWindow& windows, ScriptedAccountingSheets& sheets, int rows,
             Figures& best) {
    const CStringW statement = Write(folder, "statement.sta", Statement(rows));
    const CStringW text = Write(folder, "moves.txt", TextWithHeaders(rows));
    const CStringW accounts = Write(folder, "accounts.txt", AccountsText(rows / 10));
    int count = 0;
    {
        File file = MakeFile(windows, kAccounts);
        TransactionsImporter importer(*file.logic, statement, false);
        best.mt940 = std::min(best.mt940, Time([&] { importer.ImportMt940(false); }));
        // The count is read while the file still exists, before the block ends and destroys it.
        count = TransactionCount(file);
    }
    // A short import prints a warning and the timing goes on.
    if (count < rows) std::printf("  MT 940: only %d rows came in\n", count);
    {
        // The same without the file's completion of the rows, to tell the two apart.
        File file = MakeFile(windows, kAccounts);
        TransactionsImporter importer(*file.logic, statement, false);
        // Leaving out the completion of the values separates the parsing cost from the completion
        // cost.
        importer.GetParams().completeValues = false;
        best.mt940Plain = std::min(best.mt940Plain, Time([&] { importer.ImportMt940(false); }));
    }
    {
        File file = MakeFile(windows, kAccounts);
        TransactionsImporter importer(*file.logic, text, false);
        importer.SetReadAsUtf8(true);
        best.text = std::min(best.text, Time([&] { importer.ImportTextWithHeaders(false); }));
        if (TransactionCount(file) < rows)
            std::printf("  text: only %d rows came in\n", TransactionCount(file));
        // The same rows once more, with and without the duplicate filter.
        TransactionsImporter again(*file.logic, text, false);
        // This import goes into the rows just imported and appends them all again. That makes it
        // the baseline for the skipExisting figure, which also starts from a file already holding
        // these rows.
        again.GetParams().skipExisting = false;
        best.noSkip = std::min(best.noSkip, Time([&] { again.ImportTextWithHeaders(false); }));
    }
    {
        File file = MakeFile(windows, kAccounts);
        TransactionsImporter first(*file.logic, text, false);
        // This first import is untimed: it only fills the file, so the filter has existing rows to
        // compare against.
        first.ImportTextWithHeaders(false);
        TransactionsImporter skipping(*file.logic, text, false);
        skipping.GetParams().skipExisting = true;
        best.skip = std::min(best.skip, Time([&] { skipping.ImportTextWithHeaders(false); }));
    }
    {
        File file = MakeFile(windows, kAccounts);
        best.command =
            std::min(best.command, Time([&] {
                         ImportTextFileRows(*file.logic->GetTransactions(), text, 0, CStringW(u"A"), false);
                     }));
    }
    {
        // The file starts with rows / 10 accounts, the same count as the text imports: 10,000 into
        // 10,000, or 20,000 into 20,000.
        File file = MakeFile(windows, rows / 10);
        // The dialog answer is scripted before the importer runs, so the accounts import meets it
        // ready and shows nothing.
        sheets.ScriptImportAccounts(ScriptedAccountingSheets::ImportAccountsAnswer{});
        AccountsImporter importer(*file.logic, accounts, false);
        best.accounts =
            std::min(best.accounts, Time([&] { importer.ImportFromText(*file.logic->GetAccounts()); }));
    }
}

} // namespace

int main() {
    ImportBenchEnvironment environment("orv-import-bench");
    // An empty folder means the environment could not be set up.
    if (environment.folder.empty()) return 1;
    const std::string& folder = environment.folder;
    OneWindow& windows = environment.windows;
    ScriptedAccountingSheets& sheets = environment.sheets;
    MsgMgr& messages = environment.messages;

    Figures small, large;
    // The two sizes take turns within each run, so a slow spell of the machine falls on both of
    // them.
    for (int run = 0; run < kRuns; ++run) {
        Measure(folder, windows, sheets, 100000, small);
        Measure(folder, windows, sheets, 200000, large);
        // Clearing after each run keeps the messages of one run from piling up into the next.
        messages.Clear(true);
    }
    // Prints b / a next to the limit. The limits are only printed: main returns 0 whatever the
    // ratios.
    const auto line = [](const char* what, double a, double b, double limit) {
        std::printf("%-44s %9.0f ms %9.0f ms  ratio %.2f (at most %.1f)\n", what, a, b, b / a, limit);
    };
    std::printf("%-44s %12s %12s\n", "", "100,000", "200,000");
    line("MT 940 statement", small.mt940, large.mt940, 2.2);
    line("MT 940 statement, rows not completed", small.mt940Plain, large.mt940Plain, 2.2);
    line("text with headers", small.text, large.text, 2.2);
    line("command language import of the same rows", small.command, large.command, 2.2);
    line("accounts (10,000 / 20,000 into as many)", small.accounts, large.accounts, 2.2);
    std::printf("text with headers / command import (100,000): %.2f (at most 1.5)\n",
                small.text / small.command);
    std::printf("text with headers / command import (200,000): %.2f (at most 1.5)\n",
                large.text / large.command);
    std::printf("skipExisting over 100,000 / without it:       %.2f (at most 1.5)\n",
                small.skip / small.noSkip);
    std::printf("skipExisting over 200,000 / without it:       %.2f (at most 1.5)\n",
                large.skip / large.noSkip);
    return 0;
}
