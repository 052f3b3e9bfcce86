// The program's dialogs in the running window with real widgets: a file
// saved with a password opens through File > Open and the password box, the
// legal notices open in the text dialog, a dialog sticking out of the frame
// is pulled onto it, dialog texts follow the language module, and a
// start-up command never shows a box.
#include "AppWindowFixture.h"

#include "TypeText.h"
#include "app/frame/DlgAboutApplication.h"
#include "app/frame/DlgAboutTxt.h"
#include "app/frame/DlgAvvisaMessaggi.h"
#include "app/frame/DlgInputBox.h"
#include "app/frame/DlgInputBoxLista.h"
#include "app/frame/DlgInputBoxPassword.h"
#include "app/frame/Pr2MDIChild.h"
#include "app/frame/QtPromptService.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLListBox.h"
#include "app/frame/TLStatic.h"
#include "core/ContCampo.h"
#include "core/LangString.h"
#include "core/LanguageModules.h"
#include "core/ListaContCampo.h"
#include "document/DocumentBaseData.h"
#include "document/DocumentHost.h"
#include "services/MsgMgr.h"

#include <QFileDialog>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <fstream>
#include <functional>

namespace {

// Converts a UTF-8 literal into the program's wide text through Utf8ToText; the tests use it for
// prompts, titles and list rows.
CStringW W(const char* utf8) {
    return Utf8ToText(utf8);
}

// Answers each modal widget once as it appears, with the handler for its
// kind; a widget no handler takes is recorded and closed.
class ModalAnswers {
public:
    using Handler = std::function<bool(QWidget&)>;
    // The 5 ms timer fires from whatever event loop is running, including the nested loop of a
    // modal exec(), so the answers happen while the code under test is blocked in its dialog.
    // Answering starts on construction and stops when the object and its QTimer are destroyed.
    explicit ModalAnswers(std::vector<Handler> handlers) : handlers_(std::move(handlers)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    // Class names of modal widgets that no handler took, in the order they appeared; the tests
    // expect it to stay empty.
    std::vector<std::string> unexpected;

private:
    // Only the active modal widget is looked at. The "answered" property marks it, so later ticks
    // do not answer it a second time while its own click is still being processed. Handlers are
    // tried in list order and the first one that returns true ends the search.
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->property("answered").toBool()) return;
        modal->setProperty("answered", true);
        for (const Handler& handler : handlers_)
            if (handler(*modal)) return;
        // Closing the unhandled widget lets its exec() return, so the test fails on the recorded
        // name instead of hanging.
        unexpected.push_back(modal->metaObject()->className());
        modal->close();
    }
    std::vector<Handler> handlers_;
    QTimer timer_;
};

// The window keeps the fixture's prompt service (prompts_) until a test calls UseRealDialogs,
// which switches it to the QtPromptService member.
class DialogsInTheWindowTest : public AppWindowFixture {
protected:
    // The window's own prompt service: real dialogs.
    void UseRealDialogs() { SetPromptService(&dialogs_); }
    // prompts_ is put back before the base teardown, so the window no longer points at dialogs_
    // when the fixture goes away.
    void TearDown() override {
        SetPromptService(&prompts_);
        AppWindowFixture::TearDown();
    }

    // Creates a document, gives it the password, saves it as "secret books.qv2" in folder_, closes
    // it without asking, and returns the UTF-8 path. If creation fails it returns an empty string
    // after a non-fatal expectation failure. The space in the name shows the box prints the plain
    // file name.
    std::string PasswordFile(const char16_t* password) {
        OrvCartella* document = GetDocumentList()->NewDocument(NewFileDescriptor(100, 100, 100), false);
        EXPECT_NE(document, nullptr);
        if (!document) return std::string();
        document->GetBaseData().SetPassword(CStringW(password));
        const std::string path = (folder_ / "secret books.qv2").string();
        EXPECT_TRUE(DocumentSaver::SaveToPath(*document, Utf8ToText(path)));
        GetDocumentList()->Close(document, false);
        return path;
    }

    QtPromptService dialogs_;
};

// Flow: File > Open shows the file dialog, which gets the path. The password box first gets
// "wrong", the warning is dismissed, and the box comes back and gets "Sesam".
TEST_F(DialogsInTheWindowTest, APasswordFileOpensThroughTheProgramsPasswordBox) {
    Start();
    const std::string path = PasswordFile(u"Sesam");
    UseRealDialogs();
    int boxes = 0;
    std::vector<std::string> shownTexts;
    ModalAnswers answers({
        [&](QWidget& w) {
            auto* files = qobject_cast<QFileDialog*>(&w);
            if (!files) return false;
            files->selectFile(QString::fromStdString(path));
            static_cast<QDialog*>(files)->accept();
            return true;
        },
        [&](QWidget& w) {
            auto* box = qobject_cast<DlgInputBoxPassword*>(&w);
            if (!box) return false;
            ++boxes;
            EXPECT_EQ(box->GetDialogId(), 4022);
            EXPECT_EQ(box->helpTopic, 2212);
            EXPECT_TRUE(box->Item(OrvDialogWindow::kIdHelp)->isEnabled());
            // Each box appearance adds its two static texts, the prompt and the file name. Two
            // boxes therefore give four entries, and only the first box's pair is compared below.
            shownTexts.push_back(qobject_cast<TLStatic*>(box->Item(20))->text().toStdString());
            shownTexts.push_back(qobject_cast<TLStatic*>(box->Item(24))->text().toStdString());
            // The count chooses the answer: box 1 gets "wrong", box 2 gets the right password.
            TypeText(box->ValueEdit(), boxes == 1 ? QStringLiteral("wrong") : QStringLiteral("Sesam"));
            qobject_cast<QPushButton*>(box->Item(OrvDialogWindow::kIdOk))->click();
            return true;
        },
        // The wrong password's message.
        [&](QWidget& w) {
            auto* warning = dynamic_cast<DlgAvvisaMessaggi*>(&w);
            if (!warning) return false;
            warning->Button(DlgAvvisaMessaggi::kControlOk)->click();
            return true;
        },
    });
    // Every dialog is answered inside this call, because the modal loops nest in it. processEvents
    // then lets queued work such as the new child window finish.
    EXPECT_TRUE(Frame().RunCommand(ShBaseClient::kCmdOpen));
    QApplication::processEvents();
    EXPECT_TRUE(answers.unexpected.empty());
    EXPECT_EQ(boxes, 2);
    ASSERT_EQ(shownTexts.size(), 4u);
    EXPECT_EQ(shownTexts[0], TextToUtf8(LoadLangString(3110)));
    EXPECT_EQ(shownTexts[1], "secret books.qv2");
    // One wrong attempt gives exactly one message 3064.
    EXPECT_EQ(CountMessages(3064), 1);
    // The document opened if the active child's title contains the full path.
    QMdiSubWindow* child = Client().activeSubWindow();
    ASSERT_NE(child, nullptr);
    EXPECT_NE(child->windowTitle().toStdString().find(path), std::string::npos)
        << child->windowTitle().toStdString();
}

// The file is made in a first start and stop of the window. The second start gets command-line
// arguments asking it to open that file. With no handlers, any modal widget would be recorded as
// unexpected and closed.
TEST_F(DialogsInTheWindowTest, AStartupOpenWithoutPasswordShowsNoBoxAndFails) {
    std::string path;
    {
        Start();
        path = PasswordFile(u"Sesam");
        Stop();
    }
    UseRealDialogs();
    ModalAnswers answers({});
    Start({"-cmd=file_open", "-cmd_file=" + path});
    // The start-up command runs only when the start-up timer is fired by hand.
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    QApplication::processEvents();
    EXPECT_TRUE(answers.unexpected.empty());
    // The failure is reported only through the message count and the start-up request's non-zero
    // errorCode.
    EXPECT_EQ(CountMessages(3064), 1);
    // No document window: the start page alone.
    EXPECT_EQ(Client().GetActiveDataWindow(), nullptr);
    EXPECT_EQ(GetDocumentList()->GetCount(), 0);
    EXPECT_NE(app_->GetStartupRequest().errorCode, 0);
}

// AskText shows DlgInputBox with prompt 3201 and returns the typed text through the reference,
// which starts as "Cash". ChooseFromList shows DlgInputBoxLista with the given row preselected.
TEST_F(DialogsInTheWindowTest, TheDocumentsAskTextsAndChoicesThroughTheBoxes) {
    Start();
    UseRealDialogs();
    std::string prompt;
    std::vector<int> preselected;
    ModalAnswers answers({
        [&](QWidget& w) {
            auto* box = qobject_cast<DlgInputBox*>(&w);
            if (!box) return false;
            prompt = qobject_cast<TLStatic*>(box->Item(DlgInputBox::kControlPrompt))->text().toStdString();
            box->ValueEdit()->setText(QStringLiteral("Kassa"));
            qobject_cast<QPushButton*>(box->Item(OrvDialogWindow::kIdOk))->click();
            return true;
        },
        [&](QWidget& w) {
            auto* box = qobject_cast<DlgInputBoxLista*>(&w);
            if (!box) return false;
            preselected.push_back(box->Choice().List()->GetCurSel());
            box->Choice().List()->SetCurSel(2);
            qobject_cast<QPushButton*>(box->Item(OrvDialogWindow::kIdOk))->click();
            return true;
        },
    });
    CStringW text = W("Cash");
    ASSERT_TRUE(GetDocumentHost().AskText(3201, text));
    EXPECT_EQ(TextToUtf8(text), "Kassa");
    EXPECT_EQ(prompt, "Orvane");

    // Rows with the same key, or none, are still told apart by their place.
    ListaContCampo choices;
    // Two rows carry the same text in column 3, so only the returned index tells them apart.
    for (const char* shown : {"Same", "Same", "Third"}) {
        ContCampo row;
        row.SetText(3, W(shown));
        choices.Add(row);
    }
    int chosen = -1;
    // The preselected index 1 reaches the list box, since the handler records it. The handler then
    // picks row 2, which comes back in chosen.
    ASSERT_TRUE(GetDocumentHost().ChooseFromList(nullptr, W("Kind"), choices, 1, chosen));
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(preselected, std::vector<int>{1});
    EXPECT_TRUE(answers.unexpected.empty());
}

// The real dialogs are not switched on here. The about box is created directly, and its button
// opens DlgAboutTxt modally, which the handler reads and closes with OK.
TEST_F(DialogsInTheWindowTest, TheLegalNoticesOpenInTheTextDialog) {
    Start();
    std::string title;
    std::string text;
    ModalAnswers answers({[&](QWidget& w) {
        auto* notices = qobject_cast<DlgAboutTxt*>(&w);
        if (!notices) return false;
        title = notices->windowTitle().toStdString();
        text = notices->TextEdit()->toPlainText().toStdString();
        qobject_cast<QPushButton*>(notices->Item(OrvDialogWindow::kIdOk))->click();
        return true;
    }});
    const std::unique_ptr<DlgAboutApplication> box = window_->CreateAboutBox(false);
    box->LegalNoticesButton()->click();
    EXPECT_TRUE(answers.unexpected.empty());
    EXPECT_EQ(title, "Patent and legal notices");
    // The edit keeps lines apart with LF.
    std::string expected = TextToUtf8(DlgAboutApplication::LegalNoticeText());
    // std::erase drops every CR, so CRLF line ends in the source text compare equal with the
    // edit's LF-only text.
    std::erase(expected, '\r');
    EXPECT_EQ(text, expected);
}

// The frame is put into a normal, known geometry first, because a maximized frame would leave no
// room outside it.
TEST_F(DialogsInTheWindowTest, ADialogStickingOutOfTheFrameIsPulledOntoIt) {
    Start();
    Frame().showNormal();
    Frame().setGeometry(100, 100, 900, 700);
    QApplication::processEvents();
    const QRect frame = Frame().frameGeometry();
    {
        DlgInputBox box(&Frame(), W("x"), CStringW());
        box.resize(300, 150);
        // The 300 px box starts 100 px inside the right edge, so 200 px stick out. Showing it
        // centres it horizontally and keeps its top. For example, a 900 px frame and a 300 px box
        // give a left edge 300 px in from the frame's left.
        box.move(frame.right() - 100, frame.top() + 50);
        box.show();
        const QRect placed = box.frameGeometry();
        EXPECT_EQ(placed.left(), frame.left() + (frame.width() - placed.width()) / 2);
        EXPECT_EQ(placed.top(), frame.top() + 50);
    }
    {
        DlgInputBox box(&Frame(), W("x"), CStringW());
        box.resize(300, 150);
        // A box already inside the frame keeps the position it was moved to.
        box.move(frame.left() + 20, frame.top() + 20);
        box.show();
        EXPECT_EQ(box.frameGeometry().topLeft(), QPoint(frame.left() + 20, frame.top() + 20));
    }
}

// A language module folder is built in folder_: the English module is copied in, and a German
// module is written that carries the running program's version text. Its strings section sets
// language 7, and it holds texts only for dialog 4021.
TEST_F(DialogsInTheWindowTest, DialogTextsComeFromTheCurrentLanguageModule) {
    Start();
    LanguageModules* modules = GetLanguageModules();
    const CStringW installed = modules->GetFolder();
    const std::filesystem::path langs = folder_ / "langdll";
    std::filesystem::create_directories(langs);
    std::filesystem::copy_file(std::filesystem::path(ORV_SOURCE_DIR) / "resources/lang/orv5000.enu",
                               langs / "orv5000.enu");
    std::ofstream(langs / "orv5000.deu")
        << "orvlang 1\nversion " << TextToUtf8(GetProgramVersionText()) << "\n\n[strings]\n"
        << "1262 Deutsch\n1263 deu\n1264 7\n1265 German\n1266 1252\n"
        << "\n[dialog 4021]\n0 Wert eingeben\n1 &OK\n2 &Abbrechen\n9 &?\n\n[end]\n";
    modules->SetFolder(Utf8ToText(langs.string() + "/"));
    // The returned language number shows that module 7 was loaded from the new folder.
    ASSERT_EQ(modules->SetCurrentLanguage(7), 7);
    {
        DlgInputBox box(nullptr, W("Wert"), CStringW());
        EXPECT_EQ(box.windowTitle().toStdString(), "Wert eingeben");
        EXPECT_EQ(qobject_cast<QPushButton*>(box.Item(OrvDialogWindow::kIdCancel))->text().toStdString(),
                  "&Abbrechen");
        // A dialog the module has no texts for speaks English.
        DlgInputBoxPassword password(nullptr, W("p"), W("f"));
        EXPECT_EQ(password.windowTitle().toStdString(), "Input value");
    }
    // Language 9 gives the English texts checked below.
    modules->SetCurrentLanguage(9);
    DlgInputBox box(nullptr, W("Value"), CStringW());
    EXPECT_EQ(box.windowTitle().toStdString(), "Input value");
    EXPECT_EQ(qobject_cast<QPushButton*>(box.Item(OrvDialogWindow::kIdCancel))->text().toStdString(),
              "&Cancel");
    // The installed folder is restored, so later tests read the program's own modules.
    modules->SetFolder(installed);
}

} // namespace
