// Tools > Merge file and the compare command in the window, with the file
// choice and the questions scripted: the other file's transactions join the
// grid as one undo step; the compare opens the differences table.
#include "AppWindowFixture.h"

#include "accounting/ContBase.h"
#include "app/frame/QtDataWindow.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/OrvDataView.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"
#include "grid/DocumentCommandTable.h"

namespace {

// Tests Tools > Merge file and the compare command against a copy of the company file that holds
// one extra transaction. The fixture builds and saves that copy before the company file opens, so
// only the company file is open when a test starts. Each test scripts the prompt service, first
// with the file choice and then with the yes/no answers, before it runs a command through the
// frame. RowsDescribed counts the rows whose column 1012 text equals the given text exactly, and a
// null table gives 0.
int RowsDescribed(const ODTabDati* table, const char* description) {
    int found = 0;
    for (int i = 0; table && i < table->GetRowCount(); ++i) {
        CStringW text;
        table->GetCellText(i, 1012, text);
        if (TextToUtf8(text) == description) ++found;
    }
    return found;
}

class MergeFileWindowTest : public AppWindowFixture {
protected:
    void SetUp() override {
        AppWindowFixture::SetUp();
        // Installed after the base setup, so every question asked during a test is answered from
        // this fixture's script.
        SetPromptService(&prompts);
    }

    // The company file open in the window, beside its copy with one more
    // transaction (other); null when either could not be made.
    OrvCartella* OpenCompany() {
        const std::string company = DoubleEntryFile();
        if (company.empty()) return nullptr;
        // The client must be started before OtherFile, because OtherFile opens and saves the copy
        // through it.
        Start();
        other = OtherFile(company);
        if (other.empty()) return nullptr;
        OrvCartella* document = Client().OpenFile(Utf8ToText(company));
        QApplication::processEvents();
        return document;
    }

    // A copy of the company file with one more transaction, saved and closed.
    std::string OtherFile(const std::string& companyPath) {
        const std::string path = (folder_ / "other.qv2").string();
        // copy_file fails when the target exists, so OtherFile can run only once per test folder.
        std::filesystem::copy_file(companyPath, path);
        OrvCartella* other = Client().OpenFile(Utf8ToText(path));
        EXPECT_NE(other, nullptr);
        if (!other) return std::string();
        RowRecord row;
        row.SetCellText(1010, u"20240301");
        row.SetCellText(1012, u"Merged from the other file");
        other->GetTable(ContBase::kTransactionsId)->GetRows().Append(row, true);
        EXPECT_TRUE(DocumentSaver::SaveToPath(*other, Utf8ToText(path)));
        // Closing the copy leaves the company file as the only document, which the tests later
        // check with a count of 1.
        EXPECT_TRUE(GetDocumentList()->Close(other, false));
        QApplication::processEvents();
        return path;
    }

    PromptService prompts;
    std::string other;
};

TEST_F(MergeFileWindowTest, TheOtherFilesRowsJoinTheGridAsOneUndoStep) {
    OrvCartella* document = OpenCompany();
    ASSERT_NE(document, nullptr);
    ODTabDati* transactions = document->GetTable(ContBase::kTransactionsId);
    ASSERT_NE(transactions, nullptr);
    const int rowsBefore = transactions->GetRowCount();
    ASSERT_TRUE(Frame().QueryCommand(DocumentCommandTable::kCmdMerge).enabled);

    // The script is consumed in order: the file to merge, then the two answers.
    prompts.ScriptFile(Utf8ToText(other));
    prompts.ScriptAnswer(PromptService::kYes); // cannot be undone step by step
    prompts.ScriptAnswer(PromptService::kNo);  // headers stay
    ASSERT_TRUE(Frame().RunCommand(DocumentCommandTable::kCmdMerge));
    QApplication::processEvents();
    // A third yes/no question would mean the files were asked about as different kinds.
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kYesNo), 2) << "same kind: no question about kinds";

    EXPECT_EQ(RowsDescribed(transactions, "Merged from the other file"), 1);
    EXPECT_GT(transactions->GetRowCount(), rowsBefore);
    QtDataWindow* window = Client().GetActiveDataWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetDocument(), document);
    EXPECT_EQ(GetDocumentList()->GetCount(), 1) << "the other file is closed again";
    // The whole merge is a single undo step, so one Undo must bring the row count back to
    // rowsBefore.
    ASSERT_EQ(document->GetUndoHistory().GetUndoCount(), 1);
    EXPECT_EQ(document->GetUndoHistory().TopUndo()->GetName(), 3125);
    ASSERT_TRUE(document->GetUndoHistory().Undo(transactions));
    EXPECT_EQ(RowsDescribed(transactions, "Merged from the other file"), 0);
    EXPECT_EQ(transactions->GetRowCount(), rowsBefore);
}

TEST_F(MergeFileWindowTest, TheCompareRunByItsIdOpensTheDifferencesTable) {
    OrvCartella* document = OpenCompany();
    ASSERT_NE(document, nullptr);

    prompts.ScriptFile(Utf8ToText(other));
    // Only the file choice is scripted, so the compare asks for the file and nothing else.
    ASSERT_TRUE(Frame().RunCommand(DocumentCommandTable::kCmdCompare));
    QApplication::processEvents();
    QtDataWindow* window = Client().GetActiveDataWindow();
    ASSERT_NE(window, nullptr);
    const OrvDataView* view = window->GetCurrentView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetUnit(), nullptr);
    EXPECT_EQ(view->GetUnit()->GetUnitId(), OrvDataUnit::kDerivedTableId);
    // The other file is opened only for the compare and closed again afterwards.
    EXPECT_EQ(GetDocumentList()->GetCount(), 1);
}

} // namespace
