// Every dialog the menus open lies inside the screen's free area (the screen
// less its panel) with its buttons there too, when it first shows, on each of
// its tabs, and after going back to the first: under a window manager, which
// frames and places the windows as on the user's desktop, on screens of
// 1280x800 and 1024x768 with a panel along the bottom. The menus of each
// sample kind are walked; every item that may open a dialog is run, each
// dialog that appears is looked at and cancelled. The help window, reached
// from a dialog and after one, opens inside the free area too, there and on a
// 1024x600 screen, whose free area is lower than the help window.
#include "WindowCommandFixture.h"
#include "WindowManager.h"

#include "app/frame/HelpWindow.h"
#include "app/frame/OrvDialogWindow.h"
#include "app/frame/Pr2AppWindow.h"
#include "app/frame/TLPropertyPage.h"
#include "app/frame/TLPropertySheet.h"
#include "core/Utf8.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "grid/DocumentCommandTable.h"
#include "reports/OrvRubrica.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <X11/extensions/Xrandr.h>

#include <cstring>
#include <map>
#include <set>
#include <sstream>

namespace {

constexpr int kWaitMs = 10000;
constexpr int kPanelHeight = 40;

// The items that open no dialog: they end the program or a document, hand
// over to another program or window, open another table (the walk stays on
// the file's first), or change the rows at once.
const std::map<int, const char*> kOpenNoDialog = {
    {2143, "closes the document"},
    {2144, "closes every document"},
    {24310, "ends the program"},
    {2145, "saves"},
    {2147, "saves every document"},
    {2148, "the desktop's mail program"},
    {2158, "the print preview window"},
    {2164, "opens recent file 1"},
    {2165, "opens recent file 2"},
    {2166, "opens recent file 3"},
    {2167, "opens recent file 4"},
    {2168, "opens recent file 5"},
    {2240, "a second window"},
    {2243, "switches the warning dialog"},
    {2244, "the message window"},
    {2245, "clears the messages"},
    {2247, "the next window"},
    {2248, "the previous window"},
    {2249, "the start page"},
    {2250, "the help window"},
    {2254, "the browser"},
    {2255, "the browser"},
    {2256, "the browser"},
    {2258, "the browser"},
    {24362, "tiles the windows"},
    {2194, "another table"},
    {2196, "another table"},
    {2229, "another table"},
    {2285, "hides the table"},
    {5003, "another table"},
    {5010, "another table"},
    {9011, "another table"},
    {9012, "another table"},
    {5022, "the desktop's opener"},
    {2149, "pastes"},
    {2172, "cuts"},
    {2174, "copies"},
    {2179, "pastes rows"},
    {2182, "duplicates rows"},
    {2185, "page break"},
    {2210, "row style"},
    {2211, "row style"},
    {2212, "row style"},
    {2213, "row style"},
    {2214, "row style"},
    {2215, "row style"},
    {2216, "row style"},
    {2217, "row style"},
    {2218, "row style"},
    {2219, "row style"},
    {2222, "row heights"},
    {2223, "row heights"},
    {2551, "copies the row above"},
    {2260, "recalculates"},
    {2261, "rechecks"},
    {5002, "sorts"},
    {5023, "removes a link"},
};

// The dialogs the walk must have met, by the item that opens them and the
// sample it runs on.
const struct {
    const char* sample;
    int command;
    const char* name;
} kMustOpen[] = {
    {"addresses.qv2", 7200, "Print label 1"},
    {"company.qv2", 2228, "Properties, double entry"},
    {"currency.qv2", 2228, "Properties, foreign currencies"},
    {"cashbook.qv2", 2228, "Properties, cash book"},
    {"simple.qv2", 2228, "Properties, income and expense"},
    {"company.qv2", 2233, "Program options"},
    {"company.qv2", 5019, "Import to accounting"},
    {"company.qv2", 5020, "Export transactions"},
    {"company.qv2", 2204, "Export to Excel"},
    {"company.qv2", 2190, "Find"},
    {"company.qv2", 2192, "Replace"},
    {"company.qv2", 5015, "Create new year"},
    {"company.qv2", 2200, "Columns setup"},
    {"cashbook.qv2", 5015, "Create new year, cash book"},
};

std::string Text(const QRect& rect) {
    std::ostringstream text;
    text << rect.width() << "x" << rect.height() << "+" << rect.x() << "+" << rect.y();
    return text.str();
}

// The X screen at a size of the test's choice, through RandR (Xvfb offers
// any size up to the one it started with), with a panel along its bottom
// that the window manager keeps free; the size it had comes back at the end.
class TestScreen {
public:
    explicit TestScreen(Display* display) : display_(display), root_(DefaultRootWindow(display)) {
        XRRScreenResources* resources = XRRGetScreenResources(display_, root_);
        if (resources && resources->ncrtc > 0) {
            XRRCrtcInfo* crtc = XRRGetCrtcInfo(display_, resources, resources->crtcs[0]);
            if (crtc) {
                startMode_ = crtc->mode;
                startSize_ = QSize(int(crtc->width), int(crtc->height));
                XRRFreeCrtcInfo(crtc);
            }
        }
        if (resources) XRRFreeScreenResources(resources);
    }
    ~TestScreen() {
        RemovePanel();
        if (startMode_ != None) SetMode(startMode_, startSize_);
        XRRScreenResources* resources = XRRGetScreenResources(display_, root_);
        for (RRMode mode : madeModes_) {
            if (resources) XRRDeleteOutputMode(display_, resources->outputs[0], mode);
            XRRDestroyMode(display_, mode);
        }
        if (resources) XRRFreeScreenResources(resources);
        XSync(display_, False);
    }
    TestScreen(const TestScreen&) = delete;
    TestScreen& operator=(const TestScreen&) = delete;

    // Whether the window manager shows the panel; asks again while not: a
    // window mapped while it starts may go unnoticed.
    bool PanelShown() {
        XWindowAttributes attributes{};
        if (!panel_ || !XGetWindowAttributes(display_, panel_, &attributes)) return false;
        if (attributes.map_state == IsViewable) return true;
        XMapWindow(display_, panel_);
        XFlush(display_);
        return false;
    }

    bool Resize(const QSize& size) {
        if (startMode_ == None) return false;
        RemovePanel();
        XRRScreenResources* resources = XRRGetScreenResources(display_, root_);
        if (!resources) return false;
        const std::string name = std::to_string(size.width()) + "x" + std::to_string(size.height()) + "-test";
        XRRModeInfo info{};
        info.width = unsigned(size.width());
        info.height = unsigned(size.height());
        info.hTotal = info.width;
        info.vTotal = info.height;
        info.dotClock = 60ul * info.hTotal * info.vTotal;
        info.name = const_cast<char*>(name.c_str());
        info.nameLength = unsigned(name.size());
        const RRMode mode = XRRCreateMode(display_, root_, &info);
        madeModes_.push_back(mode);
        XRRAddOutputMode(display_, resources->outputs[0], mode);
        XRRFreeScreenResources(resources);
        return SetMode(mode, size) && AddPanel(size);
    }

private:
    // The screen takes the new size while no crtc shows it.
    bool SetMode(RRMode mode, const QSize& size) {
        XRRScreenResources* resources = XRRGetScreenResources(display_, root_);
        if (!resources) return false;
        XRRSetCrtcConfig(display_, resources, resources->crtcs[0], CurrentTime, 0, 0, None, RR_Rotate_0,
                         nullptr, 0);
        XRRFreeScreenResources(resources);
        // 96 dots per inch.
        XRRSetScreenSize(display_, root_, size.width(), size.height(), size.width() * 254 / 960,
                         size.height() * 254 / 960);
        resources = XRRGetScreenResources(display_, root_);
        if (!resources) return false;
        RROutput output = resources->outputs[0];
        const Status status = XRRSetCrtcConfig(display_, resources, resources->crtcs[0], CurrentTime, 0, 0,
                                               mode, RR_Rotate_0, &output, 1);
        XRRFreeScreenResources(resources);
        XSync(display_, False);
        return status == RRSetConfigSuccess;
    }
    // A dock along the bottom, reserving its height as the desktop's panels do.
    bool AddPanel(const QSize& screen) {
        XSetWindowAttributes attributes{};
        attributes.background_pixel = BlackPixel(display_, DefaultScreen(display_));
        panel_ = XCreateWindow(display_, root_, 0, screen.height() - kPanelHeight, unsigned(screen.width()),
                               kPanelHeight, 0, CopyFromParent, InputOutput, CopyFromParent, CWBackPixel,
                               &attributes);
        const Atom type = XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False);
        const Atom dock = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DOCK", False);
        XChangeProperty(display_, panel_, type, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&dock), 1);
        // Left, right, top, bottom, then the start and end of each.
        const long strut[12] = {0, 0, 0, kPanelHeight, 0, 0, 0, 0, 0, 0, 0, screen.width() - 1};
        XChangeProperty(display_, panel_, XInternAtom(display_, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL,
                        32, PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
        XChangeProperty(display_, panel_, XInternAtom(display_, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 4);
        XMapWindow(display_, panel_);
        XSync(display_, False);
        return true;
    }
    void RemovePanel() {
        if (!panel_) return;
        XDestroyWindow(display_, panel_);
        XSync(display_, False);
        panel_ = 0;
    }

    Display* display_;
    Window root_;
    RRMode startMode_ = None;
    QSize startSize_;
    std::vector<RRMode> madeModes_;
    Window panel_ = 0;
};

// A page whose content asks for the given height.
class PageOfHeight : public TLPropertyPage {
public:
    PageOfHeight(TLPropertySheet* sheet, const char16_t* title, int height)
        : TLPropertyPage(sheet, 4028, CStringW(title)), height_(height) {}

protected:
    void SetupPage() override {
        auto* content = new QWidget(this);
        content->setMinimumSize(300, height_);
        (new QVBoxLayout(this))->addWidget(content);
    }

private:
    int height_;
};

// A dialog whose content asks for the given height.
class DialogOfHeight : public OrvDialogWindow {
public:
    DialogOfHeight(QWidget* owner, int height) : OrvDialogWindow(owner, 0), height_(height) {}

protected:
    void SetupWindow() override {
        auto* content = new QWidget(this);
        content->setMinimumSize(300, height_);
        (new QVBoxLayout(this))->addWidget(content);
    }

private:
    int height_;
};

class DialogsOnTheScreenTest : public WindowCommandFixture {
protected:
    void SetUp() override {
        WindowCommandFixture::SetUp();
        ASSERT_TRUE(view_.Connected());
        ASSERT_TRUE(manager_.Start(view_));
        screen_ = std::make_unique<TestScreen>(view_.Connection());
    }
    void TearDown() override {
        WindowCommandFixture::TearDown();
        screen_.reset();
    }

    // The screen at the size, its free area known to the window manager and
    // to the program.
    void ScreenOf(const QSize& size) {
        ASSERT_TRUE(screen_->Resize(size));
        const QRect free(0, 0, size.width(), size.height() - kPanelHeight);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QScreen* screen = QGuiApplication::primaryScreen();
                return screen_->PanelShown() && view_.WorkArea() == free && screen &&
                       screen->availableGeometry() == free;
            },
            kWaitMs))
            << "work area " << Text(view_.WorkArea()) << ", the program's "
            << Text(QGuiApplication::primaryScreen()->availableGeometry());
        freeArea_ = free;
    }

    // An address book of a few rows, saved in the test's folder.
    std::string AddressBook() {
        return NewFileInFolder("addresses.qv2", NewFileDescriptor(400, 120, 100), [](OrvCartella& document) {
            RigaList rows;
            for (const char16_t* name : {u"Person01", u"Person02", u"Person03"}) {
                RowRecord row;
                row.SetCellText(1011, CStringW(name));
                rows.Append(row, true);
            }
            document.GetTable(OrvRubrica::kTableId)->ReplaceAllRows(rows);
        });
    }

    // The program maximised as a user keeps it, the program's own dialogs
    // answering.
    void StartProgram() {
        Start();
        Frame().showMaximized();
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame(), kWindowActiveMs));
        ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
        QApplication::processEvents();
        SetPromptService(&dialogs_);
    }

    static Window Id(QWidget& window) { return static_cast<Window>(window.winId()); }

    // The dialog where the X server has it (the window manager has done
    // what the program asked) inside the free area, and each button it
    // shows inside it too; waits for that state, says what it saw.
    ::testing::AssertionResult InsideTheFreeArea(QWidget& dialog) {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QRect frame;
        std::string outside;
        const bool inside = QTest::qWaitFor(
            [&] {
                outside.clear();
                frame = view_.FrameOf(Id(dialog));
                if (frame.isEmpty() || view_.ClientOf(Id(dialog)) != dialog.geometry()) {
                    outside = "not placed yet";
                    return false;
                }
                if (!freeArea_.contains(frame)) outside = "the dialog";
                for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
                    if (!button->isVisible() || !qobject_cast<QPushButton*>(button)) continue;
                    const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
                    if (!freeArea_.contains(at) || !frame.contains(at))
                        outside += " button \"" + button->text().toStdString() + "\" at " + Text(at);
                }
                return outside.empty();
            },
            kWaitMs);
        if (inside) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "\"" << dialog.windowTitle().toStdString() << "\" framed at " << Text(frame)
               << " in the free area " << Text(freeArea_) << ", outside: " << outside;
    }

    // Looks at the dialog on each of its tabs and back on the first; the
    // titles of what was looked at.
    void LookAt(QWidget& dialog, const std::string& where, std::set<std::string>& seen) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kWaitMs)) << where;
        seen.insert(dialog.windowTitle().toStdString());
        EXPECT_TRUE(InsideTheFreeArea(dialog)) << where << ", first shown";
        for (QTabBar* tabs : dialog.findChildren<QTabBar*>()) {
            if (!tabs->isVisible()) continue;
            const int first = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                EXPECT_EQ(tabs->currentIndex(), i) << where << ": the page was not left";
                EXPECT_TRUE(InsideTheFreeArea(dialog)) << where << ", tab " << tabs->tabText(i).toStdString();
            }
            tabs->setCurrentIndex(first);
            EXPECT_TRUE(InsideTheFreeArea(dialog)) << where << ", back on the first tab";
        }
    }

    // Runs the item; each modal dialog it shows is looked at and cancelled.
    // The number of dialogs seen.
    int RunAndLookAtDialogs(int command, const std::string& where, std::set<std::string>& seen) {
        int dialogs = 0;
        std::set<QWidget*> done;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QPointer<QWidget> modal = QApplication::activeModalWidget();
            if (!modal || done.count(modal)) return;
            done.insert(modal);
            ++dialogs;
            LookAt(*modal, where, seen);
            if (modal.isNull()) return;
            if (auto* dialog = qobject_cast<QDialog*>(modal.data()))
                dialog->reject();
            else
                modal->close();
        });
        poll.start();
        RunMenuCommand(command);
        QApplication::processEvents();
        return dialogs;
    }

    // Every item of the file's menus that may open a dialog, run on the
    // file's first table; the commands that showed one.
    std::set<int> WalkTheMenus(const std::string& file, std::set<std::string>& seen) {
        std::set<int> opened;
        for (const EnabledItem& item : EnabledItems()) {
            if (kOpenNoDialog.count(item.command)) continue;
            const std::string where = file + ": " + item.path + " (" + std::to_string(item.command) + ")";
            if (!MenuItemEnabled(item.command)) {
                ADD_FAILURE() << where << " is no longer enabled";
                continue;
            }
            if (RunAndLookAtDialogs(item.command, where, seen) > 0) opened.insert(item.command);
            if (HasFailure()) return opened;
        }
        return opened;
    }

    void EveryDialogInside(const QSize& size) {
        ASSERT_NO_FATAL_FAILURE(ScreenOf(size));
        std::vector<std::pair<std::string, std::string>> files;
        for (const char* sample : {"company.qv2", "currency.qv2", "cashbook.qv2", "simple.qv2"}) {
            const std::filesystem::path copy = folder_ / sample;
            std::filesystem::copy_file(std::filesystem::path(ORV_SAMPLES) / sample, copy);
            files.emplace_back(sample, copy.string());
        }
        files.emplace_back("addresses.qv2", AddressBook());
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        std::set<std::string> seen;
        std::map<std::string, std::set<int>> opened;
        for (const auto& [name, path] : files) {
            SCOPED_TRACE(name);
            ASSERT_NE(Client().OpenFile(Utf8ToText(path)), nullptr);
            QApplication::processEvents();
            opened[name] = WalkTheMenus(name, seen);
            ASSERT_FALSE(HasFailure());
            GetDocumentList()->CloseAllWithoutQuestion();
            QApplication::processEvents();
        }
        for (const auto& must : kMustOpen)
            EXPECT_TRUE(opened[must.sample].count(must.command)) << must.name << " was not met";
        std::string titles;
        for (const std::string& title : seen)
            titles += " \"" + title + "\"";
        RecordProperty("dialogs", titles);
    }

    // The help as a user opens it after dialogs: F1 in one, then, closed,
    // Help > Index after another; each time inside the free area.
    void HelpInside(const QSize& size) {
        ASSERT_NO_FATAL_FAILURE(ScreenOf(size));
        const std::filesystem::path copy = folder_ / "company.qv2";
        std::filesystem::copy_file(std::filesystem::path(ORV_SAMPLES) / "company.qv2", copy);
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_NE(Client().OpenFile(Utf8ToText(copy.string())), nullptr);
        QApplication::processEvents();
        AnswerModal f1([&](QWidget& modal) {
            EXPECT_TRUE(InsideTheFreeArea(modal));
            QTest::keyClick(modal.focusWidget() ? modal.focusWidget() : &modal, Qt::Key_F1);
            if (HelpWindow* help = window_->GetHelpWindow())
                EXPECT_TRUE(InsideTheFreeArea(*help)) << "F1 in a dialog";
            else
                ADD_FAILURE() << "F1 in a dialog opened no help";
            qobject_cast<QDialog*>(&modal)->reject();
        });
        RunMenuCommand(ShBaseClient::kCmdProgramOptions);
        ASSERT_TRUE(f1.answered);
        ASSERT_NE(window_->GetHelpWindow(), nullptr);
        window_->GetHelpWindow()->close();
        std::set<std::string> seen;
        ASSERT_EQ(RunAndLookAtDialogs(DocumentCommandTable::kCmdProperties, "properties", seen), 1);
        RunMenuCommand(Pr2AppWindow::kCmdHelpIndex);
        HelpWindow* help = window_->GetHelpWindow();
        ASSERT_TRUE(help && help->isVisible());
        EXPECT_TRUE(InsideTheFreeArea(*help)) << "Help > Index after a dialog";
    }

    WindowManagerView view_;
    WindowManagerProcess manager_;
    std::unique_ptr<TestScreen> screen_;
    QRect freeArea_;
};

// A page taller than the screen: the sheet keeps to the screen, its buttons
// there, the page getting what room is left.
TEST_F(DialogsOnTheScreenTest, ASheetWithAPageTallerThanTheScreenKeepsItsButtonsOnIt) {
    ASSERT_NO_FATAL_FAILURE(ScreenOf(QSize(1024, 768)));
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    for (int start : {0, 1}) {
        SCOPED_TRACE(start == 0 ? "the tall page shown later" : "opened on the tall page");
        TLPropertySheet sheet(&Frame(), CStringW(u"Tall"), start);
        new PageOfHeight(&sheet, u"Short", 200);
        new PageOfHeight(&sheet, u"Tall", 1000);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet, kWaitMs));
        EXPECT_TRUE(InsideTheFreeArea(sheet));
        sheet.Tabs()->setCurrentIndex(1);
        EXPECT_TRUE(InsideTheFreeArea(sheet));
        sheet.Tabs()->setCurrentIndex(0);
        EXPECT_TRUE(InsideTheFreeArea(sheet));
    }
}

// Placed before the window manager framed it, the frame estimated from the
// maximised owner's (no border, no handle): once its own frame comes, a
// dialog that fills most of the free area is kept inside it with no other
// event to make it look again.
TEST_F(DialogsOnTheScreenTest, ADialogPlacedBeforeItWasFramedIsKeptInsideItsOwnFrame) {
    ASSERT_NO_FATAL_FAILURE(ScreenOf(QSize(1024, 768)));
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    for (int height : {600, 640, 680}) {
        SCOPED_TRACE("content of " + std::to_string(height));
        DialogOfHeight dialog(&Frame(), height);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kWaitMs));
        EXPECT_TRUE(InsideTheFreeArea(dialog));
    }
}

TEST_F(DialogsOnTheScreenTest, TheHelpWindowOpensInsideAt1280x800) {
    HelpInside(QSize(1280, 800));
}

TEST_F(DialogsOnTheScreenTest, TheHelpWindowOpensInsideAt1024x768) {
    HelpInside(QSize(1024, 768));
}

TEST_F(DialogsOnTheScreenTest, TheHelpWindowOpensInsideAt1024x600) {
    HelpInside(QSize(1024, 600));
}

TEST_F(DialogsOnTheScreenTest, At1280x800) {
    EveryDialogInside(QSize(1280, 800));
}

TEST_F(DialogsOnTheScreenTest, At1024x768) {
    EveryDialogInside(QSize(1024, 768));
}

} // namespace
