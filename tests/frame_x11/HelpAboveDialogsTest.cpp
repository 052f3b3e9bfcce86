// Help asked from a dialog while the help window is the active window, on an
// X server without a window manager (where opening the help makes it the
// active window): the grid's F1 then Account1 > Account cards and F1, Help >
// Index then Tools > Program options and F1, Help > Index then File > File
// and accounting properties and "?". Each time the dialog belongs to the main
// window, the help shows the dialog's section and answers clicks while the
// dialog runs, it is a window to assistive tools, and it stays open when the
// dialog closes. Under the sanitizer build a dialog deleted with the help
// window ends the test program.
#include "HelpWindowProbe.h"
#include "WindowCommandFixture.h"

#include "accounting/ContBase.h"
#include "app/frame/HelpWindow.h"
#include "app/frame/OrvDialogWindow.h"
#include "app/frame/QtDataWindow.h"
#include "app/frame/QtText.h"
#include "app/frame/TLPropertySheet.h"
#include "core/LangString.h"
#include "grid/DocumentCommandTable.h"
#include "platform/qt/QtGridHost.h"

#include <QAccessible>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <string>

namespace {

class HelpAboveDialogsTest : public WindowCommandFixture {
protected:
    HelpWindow* Help() const { return window_->GetHelpWindow(); }

    // The help window shown and the active window, as after the user opened it.
    void HelpIsActive() {
        HelpWindow* help = Help();
        ASSERT_NE(help, nullptr);
        // (The help's window counts as active with the main window: wait for
        // the help itself.)
        ASSERT_TRUE(QTest::qWaitFor([help] { return QApplication::activeWindow() == help; }, 10000));
    }

    // What the modal dialog of the command saw when help was asked in it.
    struct Seen {
        bool answered = false;
        bool ownedByTheMainWindow = false;
        std::string at;              // where the help went
        int role = -1;               // the help's accessible role
        std::string name;            // its accessible name
        bool clickableAbove = false; // the help answered a click while the dialog ran
        bool dialogOpenAfterHelp = false;
    };
    // Runs the menu command; in its modal dialog asks for help with `ask`,
    // looks at the help, then cancels the dialog.
    Seen AskHelpIn(int command, const std::function<void(QWidget&)>& ask) {
        Seen seen;
        AnswerModal answer([&](QWidget& modal) {
            seen.ownedByTheMainWindow = modal.parentWidget() == &Frame();
            ask(modal);
            QApplication::processEvents();
            seen.dialogOpenAfterHelp = QApplication::activeModalWidget() == &modal;
            HelpWindow* help = Help();
            if (help) {
                seen.at = Where(help);
                if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(help)) {
                    seen.role = face->role();
                    seen.name = face->text(QAccessible::Name).toStdString();
                }
                ClickThroughTheWindow(*help->ContentsButton());
                seen.clickableAbove = Where(help) == "orvane.html";
            }
            if (auto* dialog = qobject_cast<QDialog*>(&modal)) dialog->reject();
        });
        RunMenuCommand(command);
        seen.answered = answer.answered;
        return seen;
    }
};

TEST_F(HelpAboveDialogsTest, HelpFromADialogWhileTheHelpIsTheActiveWindow) {
    ASSERT_NO_FATAL_FAILURE(StartOnSample("company.qv2"));
    // The program's own dialogs, as the user meets them.
    SetPromptService(&dialogs_);
    QtDataWindow* data = Client().GetActiveDataWindow();
    ASSERT_NE(data, nullptr);
    const QString title = QtText::ToQString(LoadLangString(HelpWindow::kTitleText));

    const auto f1 = [](QWidget& modal) {
        QWidget* target = modal.focusWidget() ? modal.focusWidget() : &modal;
        QTest::keyClick(target, Qt::Key_F1);
    };
    const auto questionButton = [](QWidget& modal) {
        auto* sheet = qobject_cast<TLPropertySheet*>(&modal);
        ASSERT_NE(sheet, nullptr);
        QTest::mouseClick(sheet->Button(OrvDialogWindow::kIdHelp), Qt::LeftButton);
    };
    const struct {
        const char* road;
        bool fromTheGrid; // else Help > Index
        int command;
        std::function<void(QWidget&)> ask;
        const char* section;
    } roads[] = {
        {"grid F1, Account cards, F1", true, ContBase::kCmdAccountCards, f1, "dialogs.html#2254"},
        {"Index, Program options, F1", false, ShBaseClient::kCmdProgramOptions, f1, "dialogs.html#2210"},
        {"Index, File and accounting properties, ?", false, DocumentCommandTable::kCmdProperties,
         questionButton, "dialogs.html#2284"},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        if (road.fromTheGrid) {
            QtGridHost& grid = data->GetGridHost();
            QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier,
                              QPoint(grid.width() / 2, grid.height() / 2));
            QTest::keyClick(&grid, Qt::Key_F1);
        } else {
            RunMenuCommand(Pr2AppWindow::kCmdHelpIndex);
        }
        ASSERT_EQ(Where(Help()), "orvane.html");
        ASSERT_NO_FATAL_FAILURE(HelpIsActive());
        const QPointer<HelpWindow> help = Help();

        const Seen seen = AskHelpIn(road.command, road.ask);
        ASSERT_TRUE(seen.answered);
        EXPECT_TRUE(seen.ownedByTheMainWindow);
        EXPECT_TRUE(seen.dialogOpenAfterHelp);
        EXPECT_EQ(seen.at, road.section);
        EXPECT_TRUE(seen.role == QAccessible::Window || seen.role == QAccessible::Dialog) << seen.role;
        EXPECT_EQ(seen.name, title.toStdString());
        EXPECT_TRUE(seen.clickableAbove);
        // The same window, still open after the dialog closed.
        EXPECT_EQ(Help(), help.data());
        ASSERT_FALSE(help.isNull());
        EXPECT_TRUE(help->isVisible());
    }
}

} // namespace
