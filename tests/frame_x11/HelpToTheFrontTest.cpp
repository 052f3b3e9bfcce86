// F1 and "?" in a dialog bring the help window to the front and make it the
// active window, also after the help was closed (or minimised) while that
// dialog stays open: under a window manager, which decides the stacking and
// the focus, as on the user's desktop (the other window tests run without
// one).
#include "HelpWindowProbe.h"
#include "WindowCommandFixture.h"
#include "WindowManager.h"

#include "app/frame/HelpWindow.h"
#include "app/frame/OrvDialogWindow.h"
#include "app/frame/TLPropertySheet.h"
#include "grid/DocumentCommandTable.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int kWaitMs = 20000;

class HelpToTheFrontTest : public WindowCommandFixture {
protected:
    void SetUp() override {
        WindowCommandFixture::SetUp();
        ASSERT_TRUE(view_.Connected());
        ASSERT_TRUE(manager_.Start(view_));
    }

    static Window Id(QWidget& window) { return static_cast<Window>(window.winId()); }
    HelpWindow* Help() const { return window_->GetHelpWindow(); }

    // The help is shown, the window manager's active window and above the
    // main window; and the program knows it as its active window.
    ::testing::AssertionResult HelpInFront() {
        HelpWindow* help = Help();
        if (!help) return ::testing::AssertionFailure() << "no help window";
        const bool front = QTest::qWaitFor(
            [&] {
                return help->isVisible() && view_.Active() == Id(*help) &&
                       view_.StackedAbove(Id(*help), Id(Frame())) && QApplication::activeWindow() == help;
            },
            kWaitMs);
        if (front) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "visible " << help->isVisible() << ", active for the window manager "
               << (view_.Active() == Id(*help)) << ", above the main window "
               << view_.StackedAbove(Id(*help), Id(Frame())) << ", active for the program "
               << (QApplication::activeWindow() == help);
    }

    // Closes the help as its title bar's close button does: through the
    // window manager.
    void CloseHelpThroughTheManager() {
        QPointer<HelpWindow> help = Help();
        ASSERT_FALSE(help.isNull());
        const Window id = Id(*help);
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = id;
        close.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = CurrentTime;
        close.xclient.data.l[1] = 2; // asked by the user (a pager)
        XSendEvent(display, DefaultRootWindow(display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &close);
        XFlush(display);
        XCloseDisplay(display);
        ASSERT_TRUE(QTest::qWaitFor([&] { return help.isNull() || !help->isVisible(); }, kWaitMs));
    }

    WindowManagerView view_;
    WindowManagerProcess manager_;
};

TEST_F(HelpToTheFrontTest, F1AndTheQuestionButtonBringTheHelpToTheFrontAfterItWasClosed) {
    ASSERT_NO_FATAL_FAILURE(StartOnSample("company.qv2"));
    SetPromptService(&dialogs_);
    const auto f1 = [](QWidget& modal) {
        QWidget* target = modal.focusWidget() ? modal.focusWidget() : &modal;
        QTest::keyClick(target, Qt::Key_F1);
    };
    const auto questionButton = [](QWidget& modal) {
        auto* sheet = qobject_cast<TLPropertySheet*>(&modal);
        ASSERT_NE(sheet, nullptr);
        sheet->Button(OrvDialogWindow::kIdHelp)->click();
    };
    const struct {
        const char* road;
        int command;
        std::function<void(QWidget&)> ask;
        const char* section;
    } roads[] = {
        {"Program options, F1", ShBaseClient::kCmdProgramOptions, f1, "dialogs.html#2210"},
        {"File and accounting properties, ?", DocumentCommandTable::kCmdProperties, questionButton,
         "dialogs.html#2284"},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view_.Active() == Id(Frame()); }, kWaitMs));
        std::vector<std::string> seen;
        AnswerModal answer([&](QWidget& modal) {
            // Asked, closed, asked again, closed, asked a third time,
            // minimised, asked a fourth time.
            const auto steps = [&] {
                for (int time = 1; time <= 4; ++time) {
                    ASSERT_TRUE(QTest::qWaitFor([&] { return view_.Active() == Id(modal); }, kWaitMs))
                        << time;
                    road.ask(modal);
                    const ::testing::AssertionResult front = HelpInFront();
                    seen.push_back(std::to_string(time) + " " + Where(Help()) +
                                   (front ? " in front" : " not in front"));
                    EXPECT_TRUE(front) << time;
                    if (time < 3) {
                        ASSERT_NO_FATAL_FAILURE(CloseHelpThroughTheManager());
                    } else if (time == 3) {
                        Help()->showMinimized();
                        // Minimised for the window manager, and out of sight
                        // for the program.
                        ASSERT_TRUE(QTest::qWaitFor(
                            [&] {
                                return view_.Minimised(Id(*Help())) && Help()->isMinimized() &&
                                       !Help()->windowHandle()->isExposed();
                            },
                            kWaitMs));
                    }
                }
            };
            steps();
            // Whatever failed, the dialog ends.
            if (auto* dialog = qobject_cast<QDialog*>(&modal)) dialog->reject();
        });
        RunMenuCommand(road.command);
        ASSERT_TRUE(answer.answered);
        const std::string at = road.section;
        EXPECT_EQ(seen, (std::vector<std::string>{"1 " + at + " in front", "2 " + at + " in front",
                                                  "3 " + at + " in front", "4 " + at + " in front"}));
        // Left open after the dialog; closed before the next road.
        ASSERT_NE(Help(), nullptr);
        EXPECT_TRUE(Help()->isVisible());
        ASSERT_NO_FATAL_FAILURE(CloseHelpThroughTheManager());
        Frame().activateWindow();
    }
}

} // namespace
