// The program's help in its window: the topic asked opens at its section
// (dialogs' F1 and "?", a message's help, Help > Index), back and forward,
// a missing help file reported with its path, and every topic the program
// can ask for has its section in the help the build ships.
#include "AppWindowFixture.h"
#include "HelpWindowProbe.h"

#include "accounting/ContBase.h"
#include "accounting/ContiPerPeriodo_Parametri.h"
#include "accounting/DatiSelezionaPeriodo.h"
#include "accounting/RiassuntoIva_Parametri.h"
#include "accounting/SchedaConto_Parametri.h"
#include "app/frame/DlgAvvisaMessaggi.h"
#include "app/frame/DlgImpostazioniBase.h"
#include "app/frame/ExportOptionsSheet.h"
#include "app/frame/HelpBrowser.h"
#include "app/frame/HelpFile.h"
#include "app/frame/HelpWindow.h"
#include "app/frame/MsgWin.h"
#include "app/frame/QtAccountingSheets.h"
#include "app/frame/QtPromptService.h"
#include "app/frame/TLPropertyPage.h"
#include "app/frame/TLPropertySheet.h"
#include "app/frame/VatReportSheet.h"
#include "core/LangString.h"
#include "core/ListaContCampo.h"
#include "document/DocumentBaseData.h"
#include "document/DocumentHost.h"
#include "export/CB_ArchiviaTo_parametri.h"
#include "grid/DocumentCommandTable.h"
#include "platform/qt/QtSaveFileAsker.h"
#include "services/MsgMgr.h"

#include <QAccessible>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace {

// Where the anchor's text stands in the browser's viewport (its top), or
// nothing when the page shown has no such anchor.
std::optional<int> AnchorTop(QTextBrowser& browser, const QString& name) {
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(name)) {
                QTextCursor cursor(browser.document());
                cursor.setPosition(it.fragment().position());
                return browser.cursorRect(cursor).top();
            }
    return std::nullopt;
}

class HelpTest : public AppWindowFixture {
protected:
    std::string HelpAt() const { return Where(window_->GetHelpWindow()); }
};

TEST_F(HelpTest, OpensAtTheTopicAskedAndAtTheContentsOtherwise) {
    Start();
    EXPECT_EQ(window_->GetHelpWindow(), nullptr);
    const struct {
        int topic;
        int command;
        const char* at;
        const char* shows; // a text of the section shown
    } cases[] = {
        {0, 0, "orvane.html", "Contents"},
        {-3, 0, "orvane.html", "Contents"},
        {2210, 0, "dialogs.html#2210", "Program options"},
        {2210, 15, "dialogs.html#2210", "Program options"},
        {1101, 0, "kinds.html#1101", "Double-entry accounting"},
        {3064, 0, "messages.html#3064", "Invalid password"},
        // A message whose text breaks the line.
        {3079, 0, "messages.html#3079", "Check your installation"},
        // A topic the help has no section for, and a command other than a context topic's.
        {2299, 0, "orvane.html", "Contents"},
        {2210, 1, "orvane.html", "Contents"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.topic) + "/" + std::to_string(c.command));
        ASSERT_TRUE(window_->OpenHelpTopic(c.topic, c.command));
        HelpWindow* help = window_->GetHelpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(HelpAt(), c.at);
        EXPECT_TRUE(help->Browser()->toPlainText().contains(QString::fromUtf8(c.shows)));
    }
    EXPECT_EQ(CountMessages(3059), 0);
}

TEST_F(HelpTest, BackForwardAndContentsGoThroughThePagesSeen) {
    Start();
    ASSERT_TRUE(window_->OpenHelpTopic(2210, 0));
    ASSERT_TRUE(window_->OpenHelpTopic(3064, 0));
    HelpWindow* help = window_->GetHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->ForwardButton()->isEnabled());
    ASSERT_TRUE(help->BackButton()->isEnabled());
    help->BackButton()->click();
    EXPECT_EQ(HelpAt(), "dialogs.html#2210");
    ASSERT_TRUE(help->ForwardButton()->isEnabled());
    help->ForwardButton()->click();
    EXPECT_EQ(HelpAt(), "messages.html#3064");
    help->ContentsButton()->click();
    EXPECT_EQ(HelpAt(), "orvane.html");
    // One window for every request.
    ASSERT_TRUE(window_->OpenHelpTopic(2206, 0));
    EXPECT_EQ(window_->GetHelpWindow(), help);
}

TEST_F(HelpTest, HelpIndexAndF1InTheMainWindowOpenTheContents) {
    Start();
    ASSERT_TRUE(Frame().QueryCommand(Pr2AppWindow::kCmdHelpIndex).enabled);
    ASSERT_TRUE(Frame().RunCommand(Pr2AppWindow::kCmdHelpIndex));
    EXPECT_EQ(HelpAt(), "orvane.html");
    ASSERT_TRUE(window_->OpenHelpTopic(2210, 0));
    QTest::keyClick(&Frame(), Qt::Key_F1);
    EXPECT_EQ(HelpAt(), "orvane.html");
}

TEST_F(HelpTest, AMissingHelpFileIsReportedWithItsPathEachTime) {
    Start();
    const struct {
        const char* name;
        bool found; // the finder claims a file that is not there
    } cases[] = {{"not found", false}, {"found but gone", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetMsgMgr()->Clear(true);
        const std::string path = (folder_ / "doc" / "enu" / "orvane.html").string();
        window_->SetHelpFileFinder([&](CStringW& out) {
            out = Utf8ToText(path);
            return c.found;
        });
        EXPECT_FALSE(window_->OpenHelpTopic(2210, 0));
        ASSERT_EQ(CountMessages(3059), 1);
        EXPECT_EQ(TextToUtf8(GetMsgMgr()->GetMessage(0)->subject), path);
        EXPECT_EQ(window_->GetHelpWindow(), nullptr);
        // The next request looks again.
        ASSERT_TRUE(Frame().RunCommand(Pr2AppWindow::kCmdHelpIndex));
        EXPECT_EQ(CountMessages(3059), 2);
    }
}

TEST_F(HelpTest, F1AndTheQuestionButtonOfADialogOpenItsSection) {
    Start();
    ProgramSettings settings;
    DlgImpostazioniBase options(&Frame(), settings);
    options.show();
    QTest::keyClick(&options, Qt::Key_F1);
    EXPECT_EQ(HelpAt(), "dialogs.html#2210");
    window_->OpenHelpTopic(0, 0);
    ASSERT_NE(options.Item(OrvDialogWindow::kIdHelp), nullptr);
    qobject_cast<QPushButton*>(options.Item(OrvDialogWindow::kIdHelp))->click();
    EXPECT_EQ(HelpAt(), "dialogs.html#2210");
}

// File > Properties of an accounting file: F1 on each page opens that
// page's section, with the help window usable above the modal sheet.
TEST_F(HelpTest, F1OnEachPageOfFilePropertiesOpensThePagesSection) {
    Start();
    OrvCartella* document = Client().OpenFile(Utf8ToText(DoubleEntryFile()));
    ASSERT_NE(document, nullptr);
    std::vector<std::string> seen;
    QTimer::singleShot(0, [this, &seen] {
        auto* sheet = qobject_cast<TLPropertySheet*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        // Every path ends with the sheet closed.
        for (int i = 0; i < sheet->GetPageCount(); ++i) {
            EXPECT_TRUE(sheet->SetActivePage(i));
            QTest::keyClick(sheet->GetPage(i), Qt::Key_F1);
            seen.push_back(std::to_string(sheet->GetPage(i)->GetDialogId()) + " " + HelpAt());
            // Usable above the sheet: not blocked by it.
            if (HelpWindow* help = window_->GetHelpWindow()) {
                ClickThroughTheWindow(*help->ContentsButton());
                EXPECT_EQ(HelpAt(), "orvane.html");
            }
        }
        sheet->Button(OrvDialogWindow::kIdCancel)->click();
    });
    ASSERT_TRUE(Client().RouteCommand(DocumentCommandTable::kCmdProperties));
    // The sample company: the accounting pages, then the general ones.
    const std::vector<std::string> expected = {"5045 dialogs.html#2284", "5050 dialogs.html#2285",
                                               "5040 dialogs.html#2286", "5065 dialogs.html#2290",
                                               "4031 dialogs.html#2205", "4034 dialogs.html#2206",
                                               "4090 dialogs.html#2207"};
    EXPECT_EQ(seen, expected);
}

// The general sheet's first page opens the section of the file's kind.
TEST_F(HelpTest, TheFilePropertiesPageOpensTheFileKindsSection) {
    Start();
    OrvCartella* document = Client().OpenFile(Utf8ToText(DoubleEntryFile()));
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->GetKindCode(), OrvCartella::kKindDoubleEntry);
    std::string at;
    QTimer::singleShot(0, [this, &at] {
        auto* sheet = qobject_cast<TLPropertySheet*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet->SetActivePage(0));
        sheet->Button(OrvDialogWindow::kIdHelp)->click();
        at = HelpAt();
        sheet->Button(OrvDialogWindow::kIdCancel)->click();
    });
    DocumentBaseData edit = document->GetBaseData();
    EXPECT_FALSE(GetDocumentHost().ShowBaseDataSheet(nullptr, *document, edit));
    EXPECT_EQ(at, "kinds.html#1101");
}

// The help asked from a modal dialog stays open when the dialog closes, and
// assistive tools see it as a window named by its title.
TEST_F(HelpTest, HelpFromADialogOutlivesTheDialogAndIsAWindow) {
    Start();
    {
        ProgramSettings settings;
        DlgImpostazioniBase options(&Frame(), settings);
        QTimer::singleShot(0, [&options] {
            QTest::keyClick(&options, Qt::Key_F1);
            static_cast<QDialog&>(options).reject();
        });
        options.Run();
    }
    HelpWindow* help = window_->GetHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(HelpAt(), "dialogs.html#2210");
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(help);
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->role() == QAccessible::Window || face->role() == QAccessible::Dialog) << face->role();
    EXPECT_EQ(face->text(QAccessible::Name), help->windowTitle());
    EXPECT_FALSE(help->windowTitle().isEmpty());
}

// While the help is the active window, boxes and file questions belong to
// the modal dialog that runs, else to the main window: never to the help.
TEST_F(HelpTest, BoxesAndFileQuestionsNeverBelongToTheHelp) {
    Start();
    ASSERT_TRUE(window_->OpenHelpTopic(0, 0));
    ASSERT_NE(window_->GetHelpWindow(), nullptr);
    QtPromptService prompts;
    QtSaveFileAsker files;
    const struct {
        const char* name;
        std::function<void()> ask;
    } questions[] = {
        {"yes/no box", [&] { prompts.AskYesNo(CStringW(u"Replace?"), CStringW(u"Orvane")); }},
        {"text box",
         [&] {
             CStringW text;
             prompts.AskText(CStringW(u"Name"), CStringW(u"Orvane"), 0, text);
         }},
        {"file question",
         [&] {
             CStringW path;
             PromptService::FileChoice choice;
             prompts.ChooseFile(choice, path);
         }},
        {"save-file question",
         [&] {
             std::u16string path;
             files.AskFile(SaveFileAsker::Request{}, path);
         }},
        {"replace question", [&] { files.AskReplace(u"Replace?", u"Orvane"); }},
    };
    // Asks the question with the help the active window; whom the
    // question's window belonged to.
    const auto ownerOf = [&](const std::function<void()>& ask) {
        QWidget* owner = nullptr;
        QWidget* const before = QApplication::activeModalWidget();
        QTimer closer;
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == before || owner) return;
            owner = modal->parentWidget();
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        });
        HelpWindow* help = window_->GetHelpWindow();
        EXPECT_NE(help, nullptr);
        if (help) help->activateWindow();
        // (Its window counts as active with the main window: wait for the help itself.)
        EXPECT_TRUE(QTest::qWaitFor([&] { return help && QApplication::activeWindow() == help; }, 10000));
        closer.start();
        ask();
        return owner;
    };
    for (const auto& question : questions) {
        SCOPED_TRACE(question.name);
        EXPECT_EQ(ownerOf(question.ask), &Frame());
    }
    // Inside a modal dialog that asked for help: the dialog owns the box.
    ProgramSettings settings;
    DlgImpostazioniBase options(&Frame(), settings);
    QWidget* nested = nullptr;
    QTimer::singleShot(0, [&] {
        QTest::keyClick(&options, Qt::Key_F1);
        nested = ownerOf(questions[0].ask);
        static_cast<QDialog&>(options).reject();
    });
    options.Run();
    EXPECT_EQ(nested, &options);
}

// "?" and F1 on each page of the report and export sheets open that page's
// own section, whichever page the sheet started at.
TEST_F(HelpTest, EachPageOfTheOptionSheetsOpensItsOwnSection) {
    Start();
    OrvCartella* document = Client().OpenFile(Utf8ToText(DoubleEntryFile()));
    ASSERT_NE(document, nullptr);
    auto* owner = dynamic_cast<ContBase*>(document->GetAction());
    ASSERT_NE(owner, nullptr);
    // "page: by F1 / by ?" for every page, each asked with the contents shown.
    std::vector<std::string> seen;
    const auto ask = [this](const std::function<void()>& press) {
        window_->OpenHelpTopic(0, 0);
        press();
        return HelpAt();
    };
    const auto walkSheet = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* sheet = qobject_cast<TLPropertySheet*>(modal)) {
            for (int i = 0; i < sheet->GetPageCount(); ++i) {
                EXPECT_TRUE(sheet->SetActivePage(i));
                TLPropertyPage* page = sheet->GetPage(i);
                const std::string byKey = ask([page] { QTest::keyClick(page, Qt::Key_F1); });
                const std::string byButton =
                    ask([sheet] { sheet->Button(OrvDialogWindow::kIdHelp)->click(); });
                seen.push_back(std::to_string(page->GetDialogId()) + ": " + byKey + " / " + byButton);
            }
            sheet->Button(OrvDialogWindow::kIdCancel)->click();
        } else if (auto* vat = qobject_cast<VatReportSheet*>(modal)) {
            QDialogButtonBox* buttons = vat->findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            QAbstractButton* help = nullptr;
            for (QAbstractButton* button : buttons->buttons())
                if (buttons->buttonRole(button) == QDialogButtonBox::HelpRole) help = button;
            for (int i = 0; i < vat->Tabs()->count(); ++i) {
                vat->Tabs()->setCurrentIndex(i);
                QWidget* page = vat->Tabs()->currentWidget();
                const std::string byKey = ask([page] { QTest::keyClick(page, Qt::Key_F1); });
                const std::string byButton = ask([help] {
                    if (help) help->click();
                });
                seen.push_back("tab " + std::to_string(i) + ": " + byKey + " / " + byButton);
            }
            vat->reject();
        } else {
            ADD_FAILURE() << "no sheet";
            if (modal) modal->close();
        }
    };
    QtAccountingSheets sheets;
    const struct {
        const char* name;
        std::function<void()> run;
        std::vector<std::string> expected;
    } cases[] = {
        {"account cards",
         [&] {
             SchedaConto_Parametri params;
             // Started at the period page, as a sheet left there last time opens.
             params.SetStartPage(1);
             sheets.EditAccountCardOptions(*owner, params);
         },
         {"5005: dialogs.html#2254 / dialogs.html#2254", "5010: dialogs.html#2255 / dialogs.html#2255",
          "5015: dialogs.html#2256 / dialogs.html#2256", "5020: dialogs.html#2260 / dialogs.html#2260"}},
        {"journal",
         [&] {
             DatiSelezionaPeriodo period;
             sheets.EditJournalOptions(*owner, period);
         },
         {"5010: dialogs.html#2261 / dialogs.html#2261", "5020: dialogs.html#2262 / dialogs.html#2262"}},
        {"balances by period",
         [&] {
             ContiPerPeriodo_Parametri params;
             sheets.EditBalanceByPeriodOptions(*owner, params);
         },
         {"5010: dialogs.html#2263 / dialogs.html#2263"}},
        {"VAT report",
         [&] {
             RiassuntoIva_Parametri options;
             VatReportSheet sheet(&Frame(), options, ListaContCampo());
             sheet.exec();
         },
         {"tab 0: dialogs.html#2251 / dialogs.html#2251", "tab 1: dialogs.html#2250 / dialogs.html#2250"}},
        {"export",
         [&] {
             CB_ArchiviaTo_parametri options(3);
             options.hasAccounts = options.hasVatCodes = true;
             PromptService::ExportSheet request;
             request.title = CStringW(u"Export");
             request.pages = {4043, 5035, 5010, 5001};
             ExportOptionsSheet sheet(&Frame(), request, options);
             sheet.Edit();
         },
         {"4043: dialogs.html#2231 / dialogs.html#2231", "5035: dialogs.html#2295 / dialogs.html#2295",
          "5010: dialogs.html#2233 / dialogs.html#2233", "5001: dialogs.html#2250 / dialogs.html#2250"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        QTimer::singleShot(0, walkSheet);
        c.run();
        EXPECT_EQ(seen, c.expected);
    }
}

// A section opened at its topic starts at the window's top edge, and stays
// there while the window takes its size (as a window manager gives it one),
// until the reader scrolls.
TEST_F(HelpTest, ASectionOpensWithItsHeadingAtTheTop) {
    Start();
    const struct {
        int topic;
        const char* at;
    } cases[] = {
        {7430, "messages.html#7430"},
        {3064, "messages.html#3064"},
        {2255, "dialogs.html#2255"},
        {5350, "messages.html#5350"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        ASSERT_TRUE(window_->OpenHelpTopic(c.topic, 0));
        HelpWindow* help = window_->GetHelpWindow();
        ASSERT_NE(help, nullptr);
        ASSERT_EQ(HelpAt(), c.at);
        QTextBrowser& browser = *help->Browser();
        for (const QSize size : {QSize(1100, 560), QSize(480, 700), QSize(720, 560)}) {
            SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
            help->resize(size);
            for (int round = 0; round < 5; ++round)
                QApplication::processEvents();
            // The page is long enough for the section to need scrolling.
            ASSERT_GT(browser.verticalScrollBar()->value(), 0);
            const std::optional<int> top = AnchorTop(browser, QString::number(c.topic));
            ASSERT_TRUE(top.has_value());
            EXPECT_GE(*top, 0);
            EXPECT_LE(*top, 2);
        }
    }
    // Once the reader scrolls, a new size leaves the page where it is.
    HelpWindow* help = window_->GetHelpWindow();
    QScrollBar* bar = help->Browser()->verticalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    const std::optional<int> scrolled = AnchorTop(*help->Browser(), QStringLiteral("5350"));
    ASSERT_TRUE(scrolled.has_value());
    EXPECT_LT(*scrolled, -50);
    const int value = bar->value();
    help->resize(QSize(722, 560));
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
    EXPECT_NEAR(bar->value(), value, 40);
}

TEST_F(HelpTest, AMessagesHelpOpensItsNumbersSection) {
    Start();
    MsgMgr* messages = GetMsgMgr();
    messages->SetWarningDialogOn(false);
    messages->Report(3064);
    messages->ReportValue(CStringW(u"rent.qv2"), 3061);
    // The message window: F1 on the selected line.
    MsgWin* list = window_->GetMessageWindow();
    ASSERT_NE(list, nullptr);
    list->SelectLine(1);
    QTest::keyClick(list->ListBox(), Qt::Key_F1);
    EXPECT_EQ(HelpAt(), "messages.html#3064");
    list->SelectLine(0);
    QTest::keyClick(list->ListBox(), Qt::Key_F1);
    EXPECT_EQ(HelpAt(), "messages.html#3061");
    // The warning dialog's "?".
    window_->OpenHelpTopic(0, 0);
    std::string at;
    QTimer::singleShot(0, [this, &at] {
        auto* dialog = dynamic_cast<DlgAvvisaMessaggi*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->Button(DlgAvvisaMessaggi::kControlHelp)->isVisibleTo(dialog));
        dialog->Button(DlgAvvisaMessaggi::kControlHelp)->click();
        at = HelpAt();
        dialog->Button(DlgAvvisaMessaggi::kControlOk)->click();
    });
    QtPromptService prompts;
    bool beep = false;
    prompts.ShowMessageWarning(CStringW(u"Invalid password"), 3064, beep);
    EXPECT_EQ(at, "messages.html#3064");
}

// The messages page lists messages, not the captions of menus and controls,
// and the messages met in accounting checks, imports and printing say what
// causes them and what to do.
TEST_F(HelpTest, TheMessagesPageListsMessagesWithTheirCauseAndRemedy) {
    Start();
    CStringW path;
    ASSERT_TRUE(Pr2App::GetLanguageFileName(Pr2App::kFileHelp, path));
    QFile file(QFileInfo(QString::fromStdString(TextToUtf8(path)))
                   .absoluteDir()
                   .filePath(QStringLiteral("messages.html")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    // Each entry: number, text, and the note line below it when there is one.
    const QRegularExpression entry(
        QStringLiteral("<p><a name=\"([0-9]+)\"><b>[0-9]+</b></a>&nbsp;&nbsp;(.*)</p>\n"
                       "(<p class=\"note\">(.*)</p>\n)?"));
    std::map<int, std::pair<QString, QString>> messages;
    for (auto match = entry.globalMatch(page); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        messages[found.captured(1).toInt()] = {found.captured(2), found.captured(4)};
    }
    ASSERT_GT(messages.size(), 300u);
    // No access key marks: an ampersand stands alone, between blanks.
    const QRegularExpression accessKey(QStringLiteral("&amp;[^ ]"));
    for (const auto& [id, texts] : messages)
        EXPECT_FALSE(accessKey.match(texts.first).hasMatch()) << id << " " << texts.first.toStdString();
    // A message with an ampersand of its own keeps it.
    ASSERT_TRUE(messages.count(9281));
    EXPECT_TRUE(messages[9281].first.contains(QStringLiteral("profit &amp; loss")));
    // Menu and button captions: Account1, Window, Undo, Zoom +, the help window's Contents.
    for (const int caption : {9001, 3272, 3314, 3221, 9801, 3271})
        EXPECT_EQ(messages.count(caption), 0u) << caption;
    // Accounting checks, imports, printing and saving.
    for (const int id : {5350, 5356, 5360, 5363, 5364, 5365, 5406, 5418, 7430, 9421, 9424, 9707, 9712, 9731,
                         9732, 3061, 3062}) {
        ASSERT_TRUE(messages.count(id)) << id;
        EXPECT_FALSE(messages[id].second.trimmed().isEmpty()) << id << " has no cause and remedy";
    }
}

// Every help topic the program's code names ("...HelpTopic = n"), every
// file kind and every message of the English module has its section in the
// help the build ships, and every link between its pages leads somewhere.
TEST_F(HelpTest, EveryTopicTheProgramCanAskForHasItsSection) {
    Start();
    CStringW path;
    ASSERT_TRUE(Pr2App::GetLanguageFileName(Pr2App::kFileHelp, path));
    HelpFile help;
    ASSERT_TRUE(help.Load(QString::fromStdString(TextToUtf8(path))));

    std::set<int> dialogTopics;
    const std::regex constant(R"(\b\w*HelpTopic\s*=\s*([0-9]{4}))");
    for (const char* folder :
         {"app", "grid", "reports", "accounting", "document", "export", "import", "services", "startpage"}) {
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::filesystem::path(ORV_SOURCE_DIR) / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (std::sregex_iterator it(source.begin(), source.end(), constant), end; it != end; ++it)
                dialogTopics.insert(std::stoi((*it)[1]));
        }
    }
    // The scan itself works: a good share of the dialogs is found.
    ASSERT_GT(dialogTopics.size(), 50u);
    ASSERT_TRUE(dialogTopics.count(2210));
    for (const int topic : dialogTopics)
        EXPECT_TRUE(help.HasTopic(topic)) << "dialog topic " << topic;
    for (const int kind :
         {OrvCartella::kKindExchangeRates, OrvCartella::kKindDoubleEntry, OrvCartella::kKindCashBook,
          OrvCartella::kKindAccountingReport, OrvCartella::kKindAddressBook})
        EXPECT_TRUE(help.HasTopic(kind)) << "file kind " << kind;

    // Messages: the texts from 3000 up, without the column and table names
    // ("Name;Header...") and the menu and control captions (an access key
    // "&x" or a shortcut after a backspace).
    const std::regex columnName(R"(^[A-Za-z_][A-Za-z0-9_]*;)");
    const std::regex caption(R"((^|[^&])&[^& ]|\x08)");
    int messageCount = 0;
    for (int id = 3000; id <= 65535; ++id) {
        const std::string text = TextToUtf8(LoadLangString(id));
        if (text.find_first_not_of(" \t\n\r") == std::string::npos || std::regex_search(text, columnName) ||
            std::regex_search(text, caption))
            continue;
        ++messageCount;
        EXPECT_TRUE(help.HasTopic(id)) << "message " << id << " " << text;
    }
    EXPECT_GT(messageCount, 300);

    // Links: the page exists and the anchor is on it.
    const QDir folder = QFileInfo(help.GetPath()).absoluteDir();
    const QRegularExpression link(QStringLiteral("href=\"([A-Za-z0-9_-]+\\.html)?(#([^\"]+))?\""));
    for (const QString& page : folder.entryList({QStringLiteral("*.html")})) {
        QFile file(folder.filePath(page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        for (auto match = link.globalMatch(html); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            const QString target = found.captured(1).isEmpty() ? page : found.captured(1);
            QFile targetFile(folder.filePath(target));
            ASSERT_TRUE(targetFile.open(QIODevice::ReadOnly))
                << page.toStdString() << " -> " << target.toStdString();
            const QString anchor = found.captured(3);
            if (anchor.isEmpty()) continue;
            EXPECT_TRUE(QString::fromUtf8(targetFile.readAll())
                            .contains(QStringLiteral("<a name=\"%1\">").arg(anchor)))
                << page.toStdString() << " -> " << target.toStdString() << "#" << anchor.toStdString();
        }
    }
}

} // namespace
