// A signal reaching the window run while the user is being asked or while
// work runs that lets events through (a print, a preview, a filter's wait):
// the question ends as Cancel, the work is cancelled, and only once the code
// that ran it is back in the main loop do the documents close, their changes
// kept in automatic copies.
#include "WindowCommandFixture.h"

#include "app/frame/DlgStampaVai.h"
#include "app/frame/LabelPageForm.h"
#include "app/frame/LabelSheetDialog.h"
#include "app/frame/QtDataWindow.h"
#include "app/frame/TApxPreviewWin.h"
#include "app/frame/TPrinterAbortDlgN.h"
#include "document/FieldTypeInfo.h"
#include "document/ODTabDati.h"
#include "document/ProgramFolderLookup.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "grid/ODTView.h"
#include "import/ImportFilterDefinition.h"
#include "platform/Printer.h"
#include "reports/OrvRubrica.h"
#include "reports/StampaEtichetteSheet.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Raises SIGTERM once, from the events handled by whatever runs, as soon as
// ready() holds.
class SignalWhen {
public:
    explicit SignalWhen(std::function<bool()> ready) {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this, ready = std::move(ready)] {
            if (!ready()) return;
            poll_.stop();
            raised = true;
            std::raise(SIGTERM);
        });
        poll_.start();
    }
    bool raised = false;

private:
    QTimer poll_;
};

template <typename T> T* Modal() {
    return qobject_cast<T*>(QApplication::activeModalWidget());
}

TApxPreviewWin* VisiblePreview() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* preview = dynamic_cast<TApxPreviewWin*>(widget); preview && preview->isVisible())
            return preview;
    return nullptr;
}

class SignalEndTest : public WindowCommandFixture {
protected:
    void SetUp() override {
        WindowCommandFixture::SetUp();
        handleSignals_ = true;
    }

    // Runs work from the main loop, as the program runs a command, and the
    // loop on until the program ends. Then the usual end is expected: the
    // document at path was still open when the work returned, the loop ended
    // with 143, every document closed, the settings were saved (the file is
    // the last one used) and the file is as it was. A safety net ends a loop
    // that never ends: left running, it would end a later test's loop.
    void RunAndExpectOrderlyEnd(const std::function<void()>& work, const std::string& path,
                                const std::string& before) {
        int openAfterWork = -1;
        QTimer::singleShot(0, [&] {
            work();
            openAfterWork = GetDocumentList()->GetCount();
        });
        QTimer safety;
        safety.setSingleShot(true);
        QObject::connect(&safety, &QTimer::timeout, [] { QApplication::exit(-1); });
        safety.start(60000);
        EXPECT_EQ(QApplication::exec(), 128 + SIGTERM);
        safety.stop();
        EXPECT_EQ(openAfterWork, 1) << "a document closed under the work that used it";
        EXPECT_EQ(window_->GetEndingSignal(), SIGTERM);
        EXPECT_EQ(GetDocumentList()->GetCount(), 0);
        SetPromptService(&prompts_);
        EXPECT_EQ(Stop(), 128 + SIGTERM);
        EXPECT_EQ(ReadAll(path), before) << "the document was saved silently";
        EXPECT_EQ(TextToUtf8(StoredSettings().GetRecentEntry(0, 1)), path);
    }

    // The sample books in the window; the path of their copy and its bytes.
    void StartOnBooks(std::string& path, std::string& before) {
        ASSERT_NO_FATAL_FAILURE(StartOnSampleBooks());
        path = (folder_ / "books.qv2").string();
        before = ReadAll(path);
        SetPromptService(&dialogs_);
    }

    // The first table of the active window with a text column, shown and
    // grown to rows rows.
    ODTView* ShowLongTable(int rows) {
        QtDataWindow* window = Client().GetActiveDataWindow();
        if (!window) return nullptr;
        OrvCartella* document = window->GetDocument();
        for (OrvDataUnit* unit = document->NextUnitInOrder(nullptr); unit;
             unit = document->NextUnitInOrder(unit)) {
            if (!unit->IsTable()) continue;
            auto* table = static_cast<ODTabDati*>(unit);
            if (table->GetRowCount() < 1 || table->IsSortRefused()) continue;
            ODTView* view = window->OpenDataUnitAt(unit->GetUnitId(), -1, 0, 0);
            if (!view) continue;
            const RowRecord first = *table->GetRows().RowAt(0);
            while (table->GetRowCount() < rows)
                table->GetRows().Append(first, true);
            table->MarkKeyIndexDirty();
            view->RecalcAllRowHeights();
            return view;
        }
        return nullptr;
    }
};

TEST_F(SignalEndTest, ASignalDuringTheSaveQuestionCancelsItAndTheEndFollowsFromTheMainLoop) {
    const std::string path = DoubleEntryFile();
    ASSERT_FALSE(path.empty());
    const std::string before = ReadAll(path);
    Start({path});
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    ASSERT_EQ(GetDocumentList()->GetCount(), 1);
    GetDocumentList()->GetDocumentAt(0)->SetModified(true);

    // The real dialogs, so that the question runs its own event loop.
    SetPromptService(&dialogs_);
    QString asked;
    QTimer::singleShot(50, [&] {
        if (auto* box = Modal<QMessageBox>()) asked = box->text();
        std::raise(SIGTERM);
    });
    bool closed = true;
    RunAndExpectOrderlyEnd([&] { closed = Frame().close(); }, path, before);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(asked.startsWith(QStringLiteral("Save changes?:  "))) << asked.toStdString();

    const std::string copy = TextToUtf8(StoredSettings().GetRecentEntry(1, 1));
    ASSERT_FALSE(copy.empty());
    EXPECT_TRUE(fs::exists(copy)) << copy;
    EXPECT_NE(ReadAll(copy), "");
}

TEST_F(SignalEndTest, ASignalDuringATablePrintCancelsThePrintBeforeTheDocumentCloses) {
    std::string path, before;
    ASSERT_NO_FATAL_FAILURE(StartOnBooks(path, before));
    // About a hundred pages: the print is far from its end when the signal comes.
    ODTView* view = ShowLongTable(5000);
    ASSERT_NE(view, nullptr);
    const fs::path pdf = folder_ / "table.pdf";
    pdfFiles_.ScriptFile(pdf.u16string());

    const SignalWhen signal([] { return Modal<TPrinterAbortDlgN>() != nullptr; });
    bool printed = true;
    RunAndExpectOrderlyEnd([&] { printed = view->PrintTable(1, 30000, 1, 1, false, 0); }, path, before);
    EXPECT_TRUE(signal.raised);
    EXPECT_FALSE(printed);
    EXPECT_TRUE(Printer::IsPrintCancelled());
    EXPECT_FALSE(fs::exists(pdf)) << "a cancelled print writes no file";
}

TEST_F(SignalEndTest, ASignalDuringALabelPrintCancelsThePrintBeforeTheAddressBookCloses) {
    // An address book of 18 addresses, printed 300 times each: hundreds of pages.
    const fs::path path = folder_ / "addresses.qv2";
    {
        const char* argv[] = {"orvane"};
        Pr2App maker(1, argv, false);
        ASSERT_TRUE(maker.InitInstance());
        OrvCartella* document = GetDocumentList()->NewDocument(NewFileDescriptor(400, 120, 100), false);
        ASSERT_NE(document, nullptr);
        RigaList rows;
        for (int i = 1; i <= 18; ++i) {
            RowRecord row;
            row.SetCellText(1011, Utf8ToText("Person" + std::to_string(i)));
            row.SetCellText(1018, CStringW(u"Zurich"));
            rows.Append(row, true);
        }
        document->GetTable(OrvRubrica::kTableId)->ReplaceAllRows(rows);
        ASSERT_TRUE(DocumentSaver::SaveToPath(*document, Utf8ToText(path.string())));
        GetDocumentList()->Close(document, false);
    }
    const std::string before = ReadAll(path);
    Start({path.string()});
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    QApplication::processEvents();
    SetPromptService(&dialogs_);
    const fs::path pdf = folder_ / "labels.pdf";
    pdfFiles_.ScriptFile(pdf.u16string());

    // The sheet's Print with 300 copies, the print dialog's OK.
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* sheet = Modal<LabelSheetDialog>()) {
            sheet->Form(StampaEtichetteSheet::kPagePrint)->Edit(StampaLabelDlg::kCopies)->setText("300");
            sheet->Button(TLPropertySheet::kIdExtra)->click();
        } else if (auto* box = Modal<DlgStampaVai>()) {
            qobject_cast<QPushButton*>(box->Item(OrvDialogWindow::kIdOk))->click();
        }
    });
    answer.start();
    const SignalWhen signal([] { return Modal<TPrinterAbortDlgN>() != nullptr; });
    RunAndExpectOrderlyEnd([&] { RunMenuCommand(OrvRubrica::kCmdPrintLabel1); }, path.string(), before);
    EXPECT_TRUE(signal.raised);
    EXPECT_TRUE(Printer::IsPrintCancelled());
    EXPECT_FALSE(fs::exists(pdf)) << "a cancelled print writes no file";
}

TEST_F(SignalEndTest, ASignalDuringAPreviewClosesItAndNothingPrints) {
    std::string path, before;
    ASSERT_NO_FATAL_FAILURE(StartOnBooks(path, before));
    ASSERT_NE(ShowLongTable(100), nullptr);
    const fs::path pdf = folder_ / "preview.pdf";
    pdfFiles_.ScriptFile(pdf.u16string());

    const SignalWhen signal([] { return VisiblePreview() != nullptr; });
    // Closes a preview the signal left open, so that the test ends.
    bool leftOpen = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        if (TApxPreviewWin* preview = VisiblePreview()) {
            leftOpen = true;
            preview->close();
        }
    });
    deadline.start(30000);
    bool mainShownAgain = false;
    RunAndExpectOrderlyEnd(
        [&] {
            RunMenuCommand(ODTView::kCmdPrintPreview);
            deadline.stop();
            mainShownAgain = Frame().isVisible();
        },
        path, before);
    EXPECT_TRUE(signal.raised);
    EXPECT_FALSE(leftOpen) << "the preview stayed open after the signal";
    EXPECT_TRUE(mainShownAgain);
    EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(SignalEndTest, ASignalDuringAFilterWaitStopsTheFilterWithWhatItStarted) {
    std::string path, before;
    ASSERT_NO_FATAL_FAILURE(StartOnBooks(path, before));
    const fs::path tools = folder_ / "ExternalTools";
    fs::create_directories(tools);
    // The filter and a child of its own, each leaving its process id.
    const fs::path script = tools / "slow.sh";
    std::ofstream(script) << "#!/bin/sh\necho $$ > \"$0.pid\"\nsleep 120 &\necho $! > \"$0.child\"\nwait\n";
    fs::permissions(script, fs::perms::owner_all, fs::perm_options::replace);
    std::ofstream(tools / "slow.ini") << "description=Slow\nfileexecute=slow.sh\nwaitmaxsecond=30\n"
                                         "requireinputfile=false\n";
    ProgramFolderLookup previousLookup;
    previousLookup = SetProgramFolderLookup([&](int kind) {
        if (kind == kProgramFolderKindExternalTools) return Utf8ToText(tools.string() + "/");
        return previousLookup ? previousLookup(kind) : CStringW();
    });
    CurrentProgramSettings().AllowThirdPartiesExternalTools = true;

    ImportFilterDefinition filter;
    ASSERT_TRUE(filter.ReadFile(Utf8ToText((tools / "slow.ini").string())));
    filter.outputPath = Utf8ToText((folder_ / "answer.txt").string());
    const SignalWhen signal([&] { return Modal<QProgressDialog>() && fs::exists(tools / "slow.sh.child"); });
    int result = -1;
    // What the filter started, each still running (true) when the wait ended.
    std::vector<std::pair<int, bool>> started;
    RunAndExpectOrderlyEnd(
        [&] {
            result = filter.Run(GetDocumentList()->GetDocumentAt(0));
            for (const char* file : {"slow.sh.pid", "slow.sh.child"}) {
                const int pid = std::stoi("0" + ReadAll(tools / file));
                started.emplace_back(pid, pid > 0 && !(kill(pid, 0) == -1 && errno == ESRCH));
            }
        },
        path, before);
    SetProgramFolderLookup(previousLookup);
    EXPECT_TRUE(signal.raised);
    EXPECT_EQ(result, ImportFilterDefinition::kCancelled);
    ASSERT_EQ(started.size(), 2u);
    for (const auto& [pid, running] : started) {
        EXPECT_GT(pid, 0);
        EXPECT_FALSE(running) << pid << " still runs";
    }
}

} // namespace
