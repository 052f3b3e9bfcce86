// Typing help in the real window, offscreen, on the company sample: an amount
// cleaned as it is stored, the pane's list while a description is typed, a
// date completed from the one above, F6 on a date and on an empty Doc, and
// Account2 > Open link handing the link to the desktop's opener.
#include "AppWindowFixture.h"

#include "app/frame/InputLineWidget.h"
#include "app/frame/QtDataWindow.h"
#include "core/LocaleInfo.h"
#include "document/ODTabDati.h"
#include "document/RigaList.h"
#include "grid/InfoWindow.h"
#include "grid/ODTView.h"
#include "platform/LocaleSource.h"
#include "platform/Shell.h"
#include "platform/qt/QtGridHost.h"
#include "services/InfoPane.h"
#include "services/MessageRecord.h"
#include "services/MsgMgr.h"

#include <QTest>

#include <sys/stat.h>

#include <fstream>

namespace {

constexpr int kDate = 1010;
constexpr int kDoc = 1011;
constexpr int kDescription = 1012;
constexpr int kAmount = 1352;
constexpr int kDocLink = 1027;
constexpr int kUnsafeText = 3142;

class TypingHelpWindowTest : public AppWindowFixture {
protected:
    // SetUp installs a fixed locale whose short date pattern is dd.mm.yy, so the dates typed and
    // shown in these tests read like "2.12.24". It also keeps the previous locale source, desktop
    // opener and accept wait so TearDown can put them back.
    void SetUp() override {
        AppWindowFixture::SetUp();
        LocaleValues values;
        values.shortDatePattern = u"dd.mm.yy";
        locale_ = FixedLocaleSource(values);
        // InstallLocaleSource returns the source it replaces, and that source is what TearDown
        // reinstalls. The cache reload makes the locale info read the new pattern.
        previousLocale_ = InstallLocaleSource(&locale_);
        ReloadLocaleInfoCache();
        previousOpener_ = Shell::DesktopOpener();
        previousWait_ = Shell::DesktopAcceptWait();
    }
    // The opener and wait are restored before the fixture goes, and the locale after it. The cache
    // is then reloaded so later tests see the previous locale again.
    void TearDown() override {
        Shell::SetDesktopOpener(previousOpener_);
        Shell::SetDesktopAcceptWait(previousWait_);
        AppWindowFixture::TearDown();
        InstallLocaleSource(previousLocale_);
        ReloadLocaleInfoCache();
    }

    // The company sample in the window, its Transactions current.
    ODTView* OpenCompany() {
        // The sample is copied into the test's own folder, so whatever the test types never
        // reaches the file under ORV_SAMPLES.
        const std::filesystem::path target = folder_ / "company.qv2";
        std::filesystem::copy_file(std::filesystem::path(ORV_SAMPLES) / "company.qv2", target);
        Start({target.string()});
        // The start-up timer is fired by hand so the start-up work runs now, and processEvents
        // lets its queued results land before the active window is asked for.
        EXPECT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
        QApplication::processEvents();
        ReloadLocaleInfoCache();
        QtDataWindow* window = Client().GetActiveDataWindow();
        // This returns null when no data window is active. window_ is set only past this point, so
        // TypeInto and Key need a successful OpenCompany first.
        if (!window) return nullptr;
        window_ = window;
        // The unit opened here is the one the first test asserts has id 103 and calls its
        // transactions.
        ODTView* view = window->OpenDataUnitAt(103, -1, 0, 0);
        QApplication::processEvents();
        return view;
    }
    // The view is addressed by column index and the table by column number, so this maps a number
    // such as kAmount to its index. It returns -1 when the view has no such column.
    int ColumnIndex(ODTView& view, int number) {
        for (int i = 0; i < view.ColumnCount(); ++i)
            if (view.ColumnAtIndex(i)->Number == number) return i;
        return -1;
    }
    // The cursor on the cell, then the keys.
    void TypeInto(ODTView& view, int row, int column, const char* keys) {
        view.GoToCell(row, ColumnIndex(view, column));
        // Keys go to the grid host widget, the one that takes the window's keyboard input.
        QTest::keyClicks(&window_->GetGridHost(), keys);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&window_->GetGridHost(), key, modifiers);
    }
    // This reads the stored text, not the shown one, so a date comes back as yyyymmdd: 31.12.24
    // reads "20241231".
    static std::string Cell(const ODTabDati* table, int row, int column) {
        CStringW text;
        table->GetCellText(row, column, text);
        return TextToUtf8(text);
    }

    QtDataWindow* window_ = nullptr;

private:
    FixedLocaleSource locale_;
    const LocaleSource* previousLocale_ = nullptr;
    std::string previousOpener_;
    int previousWait_ = 0;
};

TEST_F(TypingHelpWindowTest, TypingInTheCompanySampleIsHelped) {
    ODTView* view = OpenCompany();
    ASSERT_NE(view, nullptr);
    ODTabDati* transactions = view->GetTable();
    ASSERT_EQ(transactions->GetUnitId(), 103);
    // Row 33 is the sample's last row. Its date is checked first because the date completion and
    // F6 steps below start from it.
    const int last = 33;
    ASSERT_EQ(Cell(transactions, last, kDate), "20241231");
    for (int column : {kDate, kDoc, kDescription, kAmount})
        ASSERT_GE(ColumnIndex(*view, column), 0) << column;

    // "-100" into Amount is stored as 100.00.
    TypeInto(*view, 2, kAmount, "-100");
    // Enter stores the typed text. The minus sign is dropped and two decimals are added, so "-100"
    // is stored as "100.00".
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(transactions, 2, kAmount), "100.00");

    // "Sa" into a Description: the pane lists the matching descriptions.
    TypeInto(*view, last, kDescription, "Sa");
    // The pane is reached as an InfoWindow to read its list of choices; a null result from the
    // cast fails the test.
    auto* pane = dynamic_cast<InfoWindow*>(GetInfoPane());
    ASSERT_NE(pane, nullptr);
    std::vector<std::string> listed;
    for (int i = 0; i < pane->GetChoices().GetCount(); ++i) {
        ContCampo entry;
        CStringW text;
        pane->GetChoices().GetAt(i, entry);
        // Field 7 of each choice holds the description that is compared below.
        entry.GetText(7, text);
        listed.push_back(TextToUtf8(text));
    }
    // The list is in text order, which puts February before January.
    EXPECT_EQ(listed, (std::vector<std::string>{"Salaries February", "Salaries January", "Salaries March"}));
    // Escape abandons the typed "Sa", and the cell keeps the description it had.
    Key(Qt::Key_Escape);
    EXPECT_EQ(Cell(transactions, last, kDescription), "Depreciation of the computers");

    // A new row under 31.12.24: "2" and Enter is the 2nd of December.
    ASSERT_TRUE(transactions->AppendEmptyRow());
    QApplication::processEvents();
    const int added = last + 1;
    TypeInto(*view, added, kDate, "2");
    // Before Enter the input line already shows the completed date: day 2 takes the month and year
    // of the row above (31.12.24) and becomes 2.12.24, which is stored as 20241202.
    EXPECT_EQ(TextToUtf8(Frame().GetInputLine()->Editor().GetText()), "2.12.24");
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(transactions, added, kDate), "20241202");

    // F6 on 31.12.24 gives 01.01.25, Ctrl+Z brings it back; on the empty Doc the next number.
    view->GoToCell(last, ColumnIndex(*view, kDate));
    // F6 moves the date on by one day, here across the year end: 20241231 becomes 20250101.
    Key(Qt::Key_F6);
    EXPECT_EQ(Cell(transactions, last, kDate), "20250101");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Cell(transactions, last, kDate), "20241231");
    view->GoToCell(added, ColumnIndex(*view, kDoc));
    // On the new row's empty Doc cell, F6 fills in the next number, here 35.
    Key(Qt::Key_F6);
    EXPECT_EQ(Cell(transactions, added, kDoc), "35");
}

TEST_F(TypingHelpWindowTest, OpenLinkHandsSecureFilesToTheOpener) {
    // The script appends each argument it receives as its own line in the file "launched", so the
    // test can read what the program handed over.
    const std::string opener = (folder_ / "opener.sh").string();
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << (folder_ / "launched").string()
                          << "'\n";
    // Mode 0755 makes the script executable, so it can be started as the opener.
    chmod(opener.c_str(), 0755);
    Shell::SetDesktopOpener(opener);
    Shell::SetDesktopAcceptWait(120000);
    ODTView* view = OpenCompany();
    ASSERT_NE(view, nullptr);
    ODTabDati* transactions = view->GetTable();
    const std::string folder = folder_.string() + "/";

    // The links are written straight into the stored rows, under column number kDocLink: a
    // relative path in row 0 and an ".exe" name in row 1.
    transactions->GetRows().SetCellText(0, kDocLink, CStringW(u"doc/a.pdf"));
    transactions->GetRows().SetCellText(1, kDocLink, CStringW(u"x.exe"));
    view->GoToCell(0, 0);
    ASSERT_TRUE(Frame().QueryCommand(5022).enabled);
    ASSERT_TRUE(Frame().RunCommand(5022));
    // The file is read right after RunCommand returns, so the opener must have written its line by
    // then.
    std::ifstream launched(folder_ / "launched");
    std::string line;
    ASSERT_TRUE(std::getline(launched, line));
    // The relative link reaches the opener joined to the document's folder: folder_ + "/" +
    // "doc/a.pdf".
    EXPECT_EQ(line, folder + "doc/a.pdf");

    MsgMgr* messages = GetMsgMgr();
    ASSERT_NE(messages, nullptr);
    // The count taken before the run lets the check pick out exactly the message the "x.exe" run
    // adds.
    const int before = messages->GetCount();
    view->GoToCell(1, 0);
    Frame().RunCommand(5022);
    ASSERT_EQ(messages->GetCount(), before + 1);
    EXPECT_EQ(messages->GetMessage(before)->helpId, kUnsafeText);
    EXPECT_TRUE(Frame().QueryCommand(5023).enabled);
}

} // namespace
