// The message window in the client: a reported row error is its top line and
// activating a line opens that table at that row; closing a document drops
// its messages; the warning dialog is asked through the prompt service, and
// only when someone can answer.

#include "app/AppDocumentList.h"
#include "app/Pr2App.h"
#include "app/frame/DlgAvvisaMessaggi.h"
#include "app/frame/MsgWin.h"
#include "app/frame/Pr2MDIChild.h"
#include "app/frame/QtDataWindow.h"
#include "app/frame/QtPromptService.h"
#include "app/frame/ShBaseClient.h"
#include "services/ManualTimerScheduler.h"
#include "services/MsgMgr.h"
#include "core/Utf8.h"
#include "document/ColumnRecord.h"
#include "document/DocumentList.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/PromptService.h"
#include "grid/GridViewList.h"
#include "grid/GridWindowList.h"
#include "grid/ODTView.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

CStringW W(const char* utf8) {
    return Utf8ToText(utf8);
}

// The program's objects with a client window holding the message window and
// sample documents opened from copies in a private folder.
class MessageWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "orv-msgwin-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        previousPrompts_ = SetPromptService(&prompts_);
        const char* argv[] = {"orvane"};
        app_ = std::make_unique<Pr2App>(1, argv, false);
        ASSERT_TRUE(app_->InitInstance());
        previousWindows_ = SetWindowList(&windows_);
        previousViews_ = SetViewList(&views_);
        client_ = std::make_unique<ShBaseClient>(scheduler_);
        client_->resize(900, 600);
        client_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(client_.get()));
        messages_ = new MsgWin;
        messageChild_ = client_->CreateMessageWindow(messages_);
        // Reports of these tests open no dialog unless a test asks for it.
        manager().SetWarningDialogOn(false);
    }

    void TearDown() override {
        app_->GetDocuments()->CloseAllWithoutQuestion();
        client_.reset();
        windows_.Clear();
        SetViewList(previousViews_);
        SetWindowList(previousWindows_);
        app_.reset();
        SetPromptService(previousPrompts_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    MsgMgr& manager() { return *GetMsgMgr(); }

    // A copy of a sample document, opened in its window.
    OrvCartella* OpenSample(const char* sample, const std::string& name) {
        const std::filesystem::path path = folder_ / name;
        std::filesystem::copy_file(std::filesystem::path(ORV_SAMPLES) / sample, path);
        return client_->OpenFile(Utf8ToText(path.string()));
    }

    static ODTabDati* Table(OrvCartella* document, const char* name) {
        return static_cast<ODTabDati*>(document->FindUnitByName(W(name), false));
    }

    static int ColumnNumber(ODTabDati* table, const char* name) {
        for (int i = 0; i < table->GetBaseColumns().GetCount(); ++i)
            if (const ColumnRecord* column = table->GetBaseColumns().ColumnAt(i);
                column->GetName() == W(name))
                return column->Number;
        return 0;
    }

    // The table, row and column number the active data window shows now.
    struct Shown {
        ODTabDati* table = nullptr;
        int row = -1;
        int column = 0;
    };
    Shown ActiveShown() const {
        Shown shown;
        QtDataWindow* window = client_->GetActiveDataWindow();
        ODTView* view = window ? window->GetCurrentGridView() : nullptr;
        if (!view) return shown;
        shown.table = view->GetTable();
        shown.row = view->GetCursorPosition().row;
        if (const ColumnRecord* column = view->ColumnAtIndex(view->GetCursorPosition().column))
            shown.column = column->Number;
        return shown;
    }

    void DoubleClickLine(int index) {
        QListWidget* list = messages_->ListBox();
        const QRect rect = list->visualItemRect(list->item(index));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        // A double click ends with the button let go; without it the button stays
        // down for every later test in this process.
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, rect.center());
    }

    std::filesystem::path folder_;
    std::unique_ptr<Pr2App> app_;
    GridWindowList windows_;
    GridViewList views_;
    WindowList* previousWindows_ = nullptr;
    ViewList* previousViews_ = nullptr;
    ManualTimerScheduler scheduler_;
    std::unique_ptr<ShBaseClient> client_;
    MsgWin* messages_ = nullptr;
    Pr2MDIChild* messageChild_ = nullptr;
    // Answers the warning dialog as scripted; unscripted warnings are cancelled.
    PromptService prompts_;
    PromptService* previousPrompts_ = nullptr;
};

TEST_F(MessageWindowTest, ARowErrorIsTheTopLineAndActivatingItOpensThatTableAndRow) {
    OrvCartella* company = OpenSample("company.qv2", "company.qv2");
    ASSERT_NE(company, nullptr);
    ODTabDati* accounts = Table(company, "Accounts");
    ODTabDati* transactions = Table(company, "Transactions");
    ASSERT_NE(accounts, nullptr);
    ASSERT_NE(transactions, nullptr);
    const int description = ColumnNumber(transactions, "Description");
    ASSERT_GT(description, 0);
    ASSERT_TRUE(client_->OpenUnitAt(company, accounts->GetUnitId(), 0, 0));
    ASSERT_EQ(ActiveShown().table, accounts);

    manager().ReportPlainText(W("older"), W("A message about nothing"));
    manager().ReportTextAt(transactions, W("Rent"), W("Text too long"), 2, description);
    ASSERT_EQ(messages_->GetLineCount(), 2);
    EXPECT_EQ(TextToUtf8(messages_->GetLine(0)),
              "[Transactions : Row 3,Column Description] \"Rent\" Text too long");
    EXPECT_EQ(TextToUtf8(messages_->GetLine(1)), "\"older\" A message about nothing");

    DoubleClickLine(0);
    const Shown shown = ActiveShown();
    EXPECT_EQ(shown.table, transactions);
    EXPECT_EQ(shown.row, 2);
    EXPECT_EQ(shown.column, description);

    // A message without a row goes nowhere.
    ASSERT_TRUE(client_->OpenUnitAt(company, accounts->GetUnitId(), 1, 0));
    DoubleClickLine(1);
    EXPECT_EQ(ActiveShown().table, accounts);
    EXPECT_EQ(ActiveShown().row, 1);
}

TEST_F(MessageWindowTest, AWindowMadeLaterShowsTheMessagesThatCameBefore) {
    manager().ReportText(W("older"));
    manager().ReportText(W("newer"));
    MsgWin later;
    ASSERT_EQ(later.GetLineCount(), 2);
    EXPECT_EQ(TextToUtf8(later.GetLine(0)), "\"newer\" ");
    EXPECT_EQ(TextToUtf8(later.GetLine(1)), "\"older\" ");
    EXPECT_EQ(manager().GetWindow(), &later);
}

TEST_F(MessageWindowTest, ClosingADocumentDropsItsMessagesAndTheRestStillOpenTheirRows) {
    OrvCartella* first = OpenSample("books.qv2", "first.qv2");
    OrvCartella* second = OpenSample("books.qv2", "second.qv2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ODTabDati* firstTransactions = Table(first, "Transactions");
    ODTabDati* secondAccounts = Table(second, "Accounts");
    ODTabDati* secondTransactions = Table(second, "Transactions");
    manager().ReportTextAt(secondTransactions, CStringW(), W("second, row 2"), 1, 0);
    manager().ReportTextAt(firstTransactions, CStringW(), W("first, row 1"), 0, 0);
    manager().ReportPlainText(CStringW(), W("no table"));
    manager().ReportTextAt(secondAccounts, CStringW(), W("second accounts, row 3"), 2, 0);
    ASSERT_EQ(messages_->GetLineCount(), 4);

    ASSERT_TRUE(app_->GetDocuments()->Close(first, false));
    ASSERT_EQ(messages_->GetLineCount(), 2);
    EXPECT_EQ(TextToUtf8(messages_->GetLine(0)), "[Accounts : Row 3] second accounts, row 3");
    EXPECT_EQ(TextToUtf8(messages_->GetLine(1)), "[Transactions : Row 2] second, row 2");

    DoubleClickLine(1);
    EXPECT_EQ(ActiveShown().table, secondTransactions);
    EXPECT_EQ(ActiveShown().row, 1);
    DoubleClickLine(0);
    EXPECT_EQ(ActiveShown().table, secondAccounts);
    EXPECT_EQ(ActiveShown().row, 2);
}

TEST_F(MessageWindowTest, TheWarningIsAQuestionOfThePromptServiceAndNeverComesInACommandRun) {
    OrvCartella* books = OpenSample("books.qv2", "books.qv2");
    ASSERT_NE(books, nullptr);
    ODTabDati* accounts = Table(books, "Accounts");
    ASSERT_NE(accounts, nullptr);
    manager().SetWarningDialogOn(true);
    prompts_.ScriptWarning(PromptService::kOk, false);

    // A command run asks nothing and keeps the script for later.
    manager().SetCommandMode(true);
    manager().ReportPlainText(W("in a command run"), W("x"));
    EXPECT_EQ(prompts_.CountAsked(PromptService::Kind::kMessageWarning), 0);
    EXPECT_TRUE(manager().IsBeepOn());
    manager().SetCommandMode(false);

    // The dialog shows the line with the subject on a line of its own, and the message's help.
    manager().ReportTextAt(accounts, W("about accounts"), W("x"), 0, 0);
    EXPECT_TRUE(manager().IsWarningDialogOn());
    EXPECT_FALSE(manager().IsBeepOn());
    manager().ReportValue(W("about nothing"), 3057);
    const std::vector<PromptService::Question>& asked = prompts_.Asked();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].kind, PromptService::Kind::kMessageWarning);
    EXPECT_EQ(TextToUtf8(asked[0].text), "[Accounts : Row 1] \"about accounts\"\r\nx");
    EXPECT_EQ(asked[0].helpTopic, 0);
    EXPECT_EQ(TextToUtf8(asked[1].text),
              "\"about nothing\"\r\nCannot open file: incompatible type or version");
    EXPECT_EQ(asked[1].helpTopic, 3057);
    // Unscripted, it was cancelled: the dialog stays on and the beep as it was.
    EXPECT_TRUE(manager().IsWarningDialogOn());
    EXPECT_FALSE(manager().IsBeepOn());

    // "Don't warn" switches the dialog off and the box's state becomes the beep setting.
    prompts_.ScriptWarning(PromptService::kDontWarn, true);
    manager().ReportPlainText(W("last one shown"), W("x"));
    EXPECT_FALSE(manager().IsWarningDialogOn());
    EXPECT_TRUE(manager().IsBeepOn());
    prompts_.ScriptWarning(PromptService::kOk, false);
    manager().ReportPlainText(W("not shown"), W("x"));
    EXPECT_EQ(prompts_.CountAsked(PromptService::Kind::kMessageWarning), 3);
    EXPECT_TRUE(manager().IsBeepOn());
    // Every message still has its line.
    EXPECT_EQ(messages_->GetLineCount(), 5);
}

// The program's own service shows the dialog: the message's line, its help,
// and the answer and box state back in the manager.
TEST_F(MessageWindowTest, TheProgramsPromptServiceShowsTheWarningDialog) {
    QtPromptService shown;
    SetPromptService(&shown);
    std::vector<int> topics;
    messages_->SetHelpOpener([&](int topic) { topics.push_back(topic); });
    manager().SetWarningDialogOn(true);
    ASSERT_TRUE(manager().IsBeepOn());
    // Answers the dialog once it is open: boxClick toggles the signal box, then the button (0: Esc).
    std::vector<int>* seenTopics = &topics;
    const auto answerWith = [seenTopics](int control, bool boxClick, std::string* label, bool* boxBefore) {
        QTimer::singleShot(0, [=] {
            auto* dialog = dynamic_cast<DlgAvvisaMessaggi*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no warning dialog";
                return;
            }
            *label = dialog->MessageLabel()->text().toStdString();
            *boxBefore = dialog->SignalBox()->isChecked();
            if (boxClick) dialog->SignalBox()->click();
            // "?" opens the message's help.
            if (!dialog->Button(DlgAvvisaMessaggi::kControlHelp)->isVisibleTo(dialog))
                ADD_FAILURE() << "\"?\" hidden";
            seenTopics->push_back(dialog->GetHelpTopic());
            if (control)
                dialog->Button(control)->click();
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
    };
    std::string label;
    bool boxBefore = false;

    // Esc: the dialog stays on and the beep as it was, whatever the box shows.
    answerWith(0, true, &label, &boxBefore);
    manager().ReportValue(W("Rent"), 3057);
    EXPECT_EQ(label, "\"Rent\"\nCannot open file: incompatible type or version");
    EXPECT_TRUE(boxBefore);
    EXPECT_TRUE(manager().IsWarningDialogOn());
    EXPECT_TRUE(manager().IsBeepOn());

    // "Don't warn" with the box cleared: off, and no more beeps.
    answerWith(DlgAvvisaMessaggi::kControlDontWarn, true, &label, &boxBefore);
    manager().ReportPlainText(W("Cash"), W("x"));
    EXPECT_EQ(label, "\"Cash\"\nx");
    EXPECT_TRUE(boxBefore);
    EXPECT_FALSE(manager().IsWarningDialogOn());
    EXPECT_FALSE(manager().IsBeepOn());
    // Each message's help topic; one without a topic of its own gets the warning's.
    EXPECT_EQ(topics, (std::vector<int>{3057, 2201}));
    EXPECT_EQ(shown.CountAsked(PromptService::Kind::kMessageWarning), 2);
    SetPromptService(&prompts_);
}

// Before the client has a window nothing can own the dialog: the message is
// kept and nobody is asked.
TEST(MessageWindowWithoutClientTest, NoOwnerNoWarning) {
    ASSERT_EQ(GetClient(), nullptr);
    const char* argv[] = {"orvane"};
    Pr2App app(1, argv, false);
    ASSERT_TRUE(app.InitInstance());
    PromptService prompts;
    PromptService* previous = SetPromptService(&prompts);
    prompts.ScriptWarning(PromptService::kDontWarn, false);
    {
        MsgWin messages;
        MsgMgr& manager = *GetMsgMgr();
        ASSERT_EQ(manager.GetWindow(), &messages);
        manager.SetWarningDialogOn(true);
        manager.ReportPlainText(W("early"), W("x"));
        EXPECT_EQ(messages.GetLineCount(), 1);
        EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kMessageWarning), 0);
        EXPECT_TRUE(manager.IsWarningDialogOn());
        EXPECT_TRUE(manager.IsBeepOn());
        bool beepOn = true;
        EXPECT_EQ(messages.ShowWarningDialog(*manager.GetMessage(0), beepOn), MessageWindow::kNoOwner);
    }
    SetPromptService(previous);
}

TEST_F(MessageWindowTest, TheSelectionGoesToTheStatusBarAndF1OpensTheMessagesHelp) {
    std::vector<std::string> status;
    std::vector<int> topics;
    messages_->SetStatusTextSink([&](const CStringW& text) { status.push_back(TextToUtf8(text)); });
    messages_->SetHelpOpener([&](int topic) { topics.push_back(topic); });
    manager().ReportText(W("first"));
    manager().ReportPlainText(W("second"), W("x"));
    manager().ReportText(W("third"));
    // While the window is hidden its lines and selection leave the status bar alone.
    messages_->SelectLine(0);
    messages_->SelectLine(-1);
    EXPECT_TRUE(status.empty());

    // Activating the message window's frame shows where the selection is.
    messageChild_->show();
    client_->setActiveSubWindow(messageChild_);
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back(), "/3");
    messages_->SelectLine(1);
    EXPECT_EQ(status.back(), "2/3");

    QTest::keyClick(messages_->ListBox(), Qt::Key_F1);
    ASSERT_EQ(topics.size(), 1u);
    EXPECT_EQ(topics[0], manager().GetMessage(1)->helpId);
}

// The dialog itself, run modally and answered through its buttons.
TEST_F(MessageWindowTest, WarningDialogAnswersWithItsButtonAndKeepsTheSignalBox) {
    const MessageRecord record(nullptr, 4, 0, W("Rent"), W("Amount missing"), 0);
    struct Case {
        const char* name;
        int control; // the button pressed; 0: Esc
        bool boxBefore;
        bool boxClicked;
        int result;
        bool signalAfter;
    } cases[] = {
        {"OK", DlgAvvisaMessaggi::kControlOk, true, false, DlgAvvisaMessaggi::kResultOk, true},
        {"Don't warn", DlgAvvisaMessaggi::kControlDontWarn, true, true, DlgAvvisaMessaggi::kResultDontWarn,
         false},
        {"Esc", 0, false, true, DlgAvvisaMessaggi::kResultCancel, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DlgAvvisaMessaggi dialog(client_.get(), record);
        dialog.acousticSignal = c.boxBefore;
        QTimer::singleShot(0, &dialog, [&] {
            if (c.boxClicked) dialog.SignalBox()->click();
            if (c.control)
                dialog.Button(c.control)->click();
            else
                QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        EXPECT_EQ(dialog.Run(), c.result);
        EXPECT_EQ(dialog.acousticSignal, c.signalAfter);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Message");
        EXPECT_EQ(dialog.MessageLabel()->text().toStdString(), "Row 5 \"Rent\"\nAmount missing");
        EXPECT_FALSE(dialog.Button(DlgAvvisaMessaggi::kControlCancel)->isVisible());
    }
    // Without a topic of its own the dialog's help is the warning's topic.
    EXPECT_EQ(DlgAvvisaMessaggi(nullptr, record).GetHelpTopic(), 2201);
    EXPECT_EQ(DlgAvvisaMessaggi(nullptr, MessageRecord(nullptr, -1, 0, W("x"), W("y"), 3057)).GetHelpTopic(),
              3057);
}

} // namespace
