/*
 * Drives the Import to accounting command end to end on fixture documents. Scripted answers queued
 * on the fixture's sheets play the file-choice dialog and the transactions-options dialog. Each
 * test runs ContBase::ExecuteCommand and then reads the rows, undo steps, kept parameters and
 * messages it left. The fixture subclass installs an AccountingImportRunner as the launcher for
 * each test. The last test checks, on their own, that the option records keep their fields through
 * Save and Load.
 */
#include "ImportFixture.h"

#include "accounting/Dlg_ImportaCambi_Parametri.h"
#include "accounting/Dlg_ImportaConti_Parametri.h"
#include "accounting/Dlg_ImportaFileModel.h"
#include "accounting/Dlg_ImportaMov_Parametri.h"
#include "accounting/ImportFileChoice.h"
#include "document/OperazioneUndo.h"
#include "import/AccountingImportRunner.h"
#include "import/TransactionsImporter.h"
#include "platform/test/RecordingClipboard.h"
#include "services/MessageWindow.h"

#include <string>
#include <vector>

namespace {

using FileAnswer = ScriptedAccountingSheets::ImportFileAnswer;
using MovAnswer = ScriptedAccountingSheets::ImportTransactionsAnswer;

// Builds a file-dialog answer with only a format code and a file name; every other field keeps the
// answer type's default.
FileAnswer Choose(int format, const CStringW& fileName) {
    FileAnswer answer;
    answer.formatCode = format;
    answer.fileName = fileName;
    return answer;
}

class ImportCommandTest : public ImportFixture {
protected:
    // The base fixture is set up first so the document exists before the runner is installed; the
    // launcher it replaces is kept for TearDown.
    void SetUp() override {
        ImportFixture::SetUp();
        previousLauncher_ = SetAccountingImportLauncher(&runner_);
    }
    // Puts the previous launcher back before the base fixture tears down, so a later test never
    // meets a pointer to this test's destroyed runner_.
    void TearDown() override {
        SetAccountingImportLauncher(previousLauncher_);
        ImportFixture::TearDown();
    }

private:
    AccountingImportRunner runner_;
    AccountingImportLauncher* previousLauncher_ = nullptr;
};

// Cancelling the file dialog still lets the test read what it offered: the command returns false,
// and the dialog is recorded once for each document group with its kinds and format codes.
TEST_F(ImportCommandTest, TheFormatsOfferedFitTheKindOfFile) {
    const struct {
        int group;
        std::vector<int> kinds;
        std::vector<int> formats;
    } cases[] = {
        // A cash book never offers other files' transactions nor the accounts kind.
        {130, {ImportFileChoice::kKindTransactions, ImportFileChoice::kKindCategories}, {101, 112, 104, 50}},
        {110, {ImportFileChoice::kKindTransactions, ImportFileChoice::kKindAccounts, ImportFileChoice::kKindCategories},
         {101, 102, 112, 104, 50}},
        {100, {ImportFileChoice::kKindTransactions, ImportFileChoice::kKindAccounts}, {101, 102, 100, 112, 104, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        ContBase* logic = NewFile(c.group);
        ASSERT_NE(logic, nullptr);
        // Cleared for each group so index 0 is always this group's dialog.
        sheets.importFileShown.clear();
        FileAnswer cancel;
        cancel.ok = false;
        sheets.ScriptImportFile(cancel);
        EXPECT_FALSE(logic->ExecuteCommand(ContBase::kCmdImportToAccounting));
        ASSERT_EQ(sheets.importFileShown.size(), 1u);
        EXPECT_EQ(sheets.importFileShown[0].kindsShown, c.kinds);
        EXPECT_EQ(sheets.importFileShown[0].formatCodes, c.formats);
        // The sort texts run from "1" up to the number of formats, in list order; the 100 group's
        // six formats give "1" to "6".
        std::vector<CStringW> sorts;
        for (size_t i = 1; i <= c.formats.size(); ++i)
            sorts.push_back(Utf8ToText(std::to_string(i)));
        EXPECT_EQ(sheets.importFileShown[0].sortTexts, sorts);
    }
}

TEST_F(ImportCommandTest, AStatementComesInThroughBothDialogsAsOneUndoStep) {
    ContBase* logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    // Two :61: lines make two transaction rows; the :20:, :86: and :62F: lines add none.
    WriteFile("statement.sta",
              ":20:X\n:61:240102C100,00NTRF\n:86:SALARY\n:61:240103D20,00NTRF\n:62F:C240131CHF80,00\n");
    sheets.ScriptImportFile(Choose(112, CStringW(u"statement.sta")));
    MovAnswer options;
    options.account = CStringW(u"1020");
    sheets.ScriptImportTransactions(options);
    // The scripted answers are used in order: the file dialog takes format 112 and the name, then
    // the transactions dialog takes account 1020.
    ASSERT_TRUE(logic->ExecuteCommand(ContBase::kCmdImportToAccounting));
    EXPECT_EQ(TransactionRows(*logic), 2);
    // find() lets the shown name carry a folder in front of the name as typed.
    EXPECT_EQ(Text(sheets.importTransactionsShown[0].fileName).find("statement.sta") != std::string::npos,
              true);
    // The choices are kept per format, the file name as typed.
    CStringW kept;
    EXPECT_TRUE(document->GetParamText(kept, u"IMPORTACONTA", u"TIPO112", u"FILENAME"));
    EXPECT_EQ(Text(kept), "statement.sta");
    // Both dialogs and all the rows they bring form a single undo step, so one Undo removes every
    // imported row.
    EXPECT_TRUE(document->IsModified());
    ASSERT_EQ(UndoSteps(), 1);
    ASSERT_TRUE(document->GetUndoHistory().Undo(logic->GetTransactions()));
    EXPECT_EQ(TransactionRows(*logic), 0);

    // The next run opens on the kept choices.
    FileAnswer cancel;
    // Only the format code is given on this cancel, so the file name the dialog shows can come
    // only from what the first run kept under TIPO112.
    cancel.ok = false;
    cancel.formatCode = 112;
    sheets.ScriptImportFile(cancel);
    EXPECT_FALSE(logic->ExecuteCommand(ContBase::kCmdImportToAccounting));
    EXPECT_EQ(Text(sheets.importFileShown.back().fileName), "statement.sta");
}

TEST_F(ImportCommandTest, WithTheClipboardOkNeedsNoFileName) {
    ContBase* logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    RecordingClipboard clipboard;
    // One header line and one data row, read later because the second file answer ticks the
    // clipboard.
    clipboard.text = u"Date;Description;Income\n15.03.2024;Sale;12.50\n";
    // No file and no clipboard: OK is refused and the dialog stays open.
    sheets.ScriptImportFile(Choose(104, CStringW()));
    // The second answer chooses the clipboard; the dialog accepts OK without a file name and
    // disables its file controls.
    FileAnswer fromClipboard;
    fromClipboard.fromClipboard = true;
    sheets.ScriptImportFile(fromClipboard);
    MovAnswer options;
    options.account = CStringW(u"1000");
    sheets.ScriptImportTransactions(options);
    ASSERT_TRUE(logic->ExecuteCommand(ContBase::kCmdImportToAccounting));
    // Exactly one OK was refused: the first scripted answer, which had neither file nor clipboard.
    EXPECT_EQ(sheets.importFileShown[0].refusedOks, 1);
    EXPECT_FALSE(sheets.importFileShown[0].fileControlsEnabled);
    ASSERT_EQ(TransactionRows(*logic), 1);
    const ODTabDati* transactions = logic->GetTransactions();
    // The imported row is the table's last; the amount is in column 1352 and the chosen account in
    // column 1350.
    const int last = transactions->GetRowCount() - 1;
    EXPECT_EQ(Cell(transactions, last, 1352), "12.50");
    EXPECT_EQ(Cell(transactions, last, 1350), "1000");
}

// Counts the warning boxes the manager opens, with what each shows.
class BoxCountingWindow : public MessageWindow {
public:
    void AddLine(const CStringW&) override {}
    void DeleteLine(int) override {}
    void ClearLines() override {}
    void ForgetManager() override {}
    // Records "subject | text" for each box and returns 1 at once, so no dialog blocks the test;
    // the bool argument is left untouched.
    int ShowWarningDialog(const MessageRecord& record, bool&) override {
        boxes.push_back(TextToUtf8(record.subject) + " | " + TextToUtf8(record.text));
        return 1;
    }
    void OpenUnitAt(const DataUnitRef&, int, int) override {}
    void OpenHelpTopic(int) override {}
    std::vector<std::string> boxes;
};

TEST_F(ImportCommandTest, ManyStatementLinesLeftOutGiveOneBoxAndTheMessageWindowListsEach) {
    ContBase* logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    BoxCountingWindow window;
    messages.SetWindow(&window);
    // Detaches the window on every way out of the test, early ASSERT returns included, so the
    // manager never keeps a pointer to the local window.
    struct Unlink {
        MsgMgr& manager;
        ~Unlink() { manager.SetWindow(nullptr); }
    } unlink{messages};
    std::string statement = ":20:X\n:61:240102C100,00NTRF\n:86:SALARY\n";
    // Sixty more :61: lines, dated the 30th and the 31st of month 02 in turn (i % 2). Both days
    // fail, so only the first :61: line becomes a row.
    for (int i = 0; i < 60; ++i)
        statement += ":61:2402" + std::to_string(30 + i % 2) + "C1,00NTRF\n";
    const CStringW path = WriteFile("statement.sta", statement);
    sheets.ScriptImportFile(Choose(112, CStringW(u"statement.sta")));
    MovAnswer options;
    options.account = CStringW(u"1020");
    sheets.ScriptImportTransactions(options);
    ASSERT_TRUE(logic->ExecuteCommand(ContBase::kCmdImportToAccounting));
    EXPECT_EQ(TransactionRows(*logic), 1);
    // Each line left out is in the message window, and so is how many of how many.
    EXPECT_EQ(CountMessages(TransactionsImporter::kLineDateText), 60);
    EXPECT_EQ(CountMessages(TransactionsImporter::kLinesLeftOutText), 1);
    // One box, about the file, naming how many messages the list holds (the
    // completion's warning about the account included) and sending the user there.
    EXPECT_EQ(messages.GetCount(), 62);
    // The box's subject is the full path WriteFile returned, and its text gives only the total,
    // not each line.
    EXPECT_EQ(window.boxes,
              std::vector<std::string>{Text(path) + " | The import reported 62 messages: the message "
                                                    "window lists each line and value it left out, "
                                                    "changed or found wrong"});
}

// A file name that was never written: the command fails before the transactions dialog, and
// message 3059 names the full path.
TEST_F(ImportCommandTest, AMissingFileIsReportedAndChangesNothing) {
    ContBase* logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    sheets.ScriptImportFile(Choose(112, CStringW(u"gone.sta")));
    EXPECT_FALSE(logic->ExecuteCommand(ContBase::kCmdImportToAccounting));
    EXPECT_EQ(CountMessages(3059), 1);
    EXPECT_EQ(SubjectOf(3059), Text(Path("gone.sta")));
    // A failed run adds no row and records no undo step.
    EXPECT_EQ(TransactionRows(*logic), 0);
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_TRUE(sheets.importTransactionsShown.empty());
}

// The importer is built directly on the written file rather than through the command;
// ImportTextWithHeaders(true) opens the options dialog.
TEST_F(ImportCommandTest, TheTransactionOptionsRefuseADayThatDoesNotExist) {
    ContBase* logic = NewDoubleEntry();
    ASSERT_NE(logic, nullptr);
    // The first answer gives 31.02.2024. The dialog refuses it with the date as YYYYMMDD followed
    // by "Invalid date ", stays open and takes the second answer.
    MovAnswer invalid;
    invalid.startDate = CStringW(u"31.02.2024");
    sheets.ScriptImportTransactions(invalid);
    MovAnswer empty;
    empty.startDate = CStringW();
    empty.endDate = CStringW();
    sheets.ScriptImportTransactions(empty);
    TransactionsImporter importer(
        *logic, WriteFile("moves.txt", "Date\tAmount\n20240110\t1.00\n20240111\t2.00\n"), false);
    ASSERT_TRUE(importer.ImportTextWithHeaders(true));
    ASSERT_EQ(sheets.importTransactionsShown.size(), 1u);
    EXPECT_EQ(sheets.importTransactionsShown[0].refusals,
              std::vector<CStringW>({CStringW(u"20240231 Invalid date ")}));
    // With both dates cleared the range stays empty, and both rows, dated 10 and 11 January, come
    // in.
    EXPECT_EQ(Text(importer.GetParams().startDate), "");
    EXPECT_EQ(Text(importer.GetParams().endDate), "");
    EXPECT_EQ(TransactionRows(*logic), 2);
}

// Each option record is written with Save into a ContCampo and read back with Load at the same
// index 0, and must keep its fields.
TEST_F(ImportCommandTest, OptionRecordsReadBackWhatTheyKept) {
    Dlg_ImportaMov_Parametri mov;
    mov.destinationAccount = u"1020";
    mov.skipExisting = true;
    mov.readAsUtf8 = false;
    mov.completeValues = false;
    mov.completeContraAccount = true;
    mov.startDate = u"20240101";
    ContCampo bag;
    mov.Save(bag, 0);
    Dlg_ImportaMov_Parametri movBack;
    movBack.Load(bag, 0);
    EXPECT_EQ(Text(movBack.destinationAccount), "1020");
    EXPECT_TRUE(movBack.skipExisting);
    EXPECT_FALSE(movBack.readAsUtf8);
    EXPECT_FALSE(movBack.completeValues);
    EXPECT_TRUE(movBack.completeContraAccount);
    // The range comes from the rows each time, never from the file.
    EXPECT_EQ(Text(movBack.startDate), "");

    Dlg_ImportaConti_Parametri accounts;
    accounts.replaceOpeningBalance = false;
    accounts.includeCostCenters = false;
    ContCampo accountsBag;
    accounts.Save(accountsBag, 0);
    // replaceDescription and addNewAccounts are left at their defaults here and come back true.
    Dlg_ImportaConti_Parametri accountsBack;
    accountsBack.Load(accountsBag, 0);
    EXPECT_TRUE(accountsBack.replaceDescription);
    EXPECT_FALSE(accountsBack.replaceOpeningBalance);
    EXPECT_TRUE(accountsBack.addNewAccounts);
    EXPECT_FALSE(accountsBack.includeCostCenters);

    Dlg_ImportaCambi_Parametri rates;
    rates.replaceRates = false;
    rates.addRows = true;
    ContCampo ratesBag;
    rates.Save(ratesBag, 0);
    // The two rates flags come back independently: replaceRates off, addRows on.
    Dlg_ImportaCambi_Parametri ratesBack;
    ratesBack.Load(ratesBag, 0);
    EXPECT_FALSE(ratesBack.replaceRates);
    EXPECT_TRUE(ratesBack.addRows);
}

} // namespace
