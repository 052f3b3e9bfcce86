// A cash book and a simple-accounting file in a child window of the real
// frame: the kind's two popups and the state of their commands.
#include "AppWindowFixture.h"

#include "app/frame/QtDataWindow.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/ODTabDati.h"
#include "document/TipoVisteList.h"
#include "grid/ODTView.h"

#include <QMenu>

namespace {

// The fixture provides folder_, timers_, Start, Frame, Client and MenuTitles.
class CashBookWindowTest : public AppWindowFixture {
protected:
    // A new file of the kind saved in the test folder; empty on failure.
    std::string NewKindFile(int group, int kind, const std::string& name) {
        const std::filesystem::path target = folder_ / name;
        const char* argv[] = {"orvane"};
        // A separate application instance, alive only inside this function, lets the document list
        // make and save a file before the frame under test is started.
        Pr2App maker(1, argv, false);
        EXPECT_TRUE(maker.InitInstance());
        // group and kind come from the caller; 100 is passed as it stands.
        OrvCartella* document = GetDocumentList()->NewDocument(NewFileDescriptor(group, kind, 100), false);
        EXPECT_NE(document, nullptr);
        // An empty path is the failure signal: callers ASSERT that it is not empty, which stops
        // the test.
        if (!document) return std::string();
        // A failed save is only recorded, and the path is still returned.
        EXPECT_TRUE(DocumentSaver::SaveToPath(*document, Utf8ToText(target.string())));
        // The made document is closed, so the list is empty again; OpenInWindow later asserts
        // exactly one document, the one opened from disk.
        GetDocumentList()->Close(document, false);
        return target.string();
    }

    void OpenInWindow(const std::string& path) {
        // The path goes in as a start argument. Firing the startup timer by hand and processing
        // events is what opens the file in a data window.
        Start({path});
        ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
        QApplication::processEvents();
        ASSERT_EQ(GetDocumentList()->GetCount(), 1);
        ASSERT_NE(Client().GetActiveDataWindow(), nullptr);
    }
};

TEST_F(CashBookWindowTest, ACashBookShowsItsPopupsWithRecalculationAndTheStatementOn) {
    const std::string path = NewKindFile(130, 110, "cash.qv2");
    ASSERT_FALSE(path.empty());
    OpenInWindow(path);
    // The kind adds two popups between Tools and Window, nine titles in all.
    EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"&File", "&Edit", "&Data", "F&ormat", "&Tools",
                                                      "Cash&1", "Cash&2", "&Window", "&Help"}));
    EXPECT_TRUE(Frame().QueryCommand(2260).enabled);
    EXPECT_TRUE(Frame().QueryCommand(2261).enabled);
    EXPECT_TRUE(Frame().QueryCommand(5011).enabled);
}

// The cash-book sample: its Transactions open in the window with the running
// balance the engine posted; F9 and the statement are on.
TEST_F(CashBookWindowTest, TheCashBookSampleShowsItsRunningBalances) {
    // The sample is copied into the test folder, so the test opens and may change the copy only.
    const std::filesystem::path target = folder_ / "cashbook.qv2";
    std::filesystem::copy_file(std::filesystem::path(ORV_SAMPLES) / "cashbook.qv2", target);
    OpenInWindow(target.string());
    EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"&File", "&Edit", "&Data", "F&ormat", "&Tools",
                                                      "Cash&1", "Cash&2", "&Window", "&Help"}));
    QtDataWindow* window = Client().GetActiveDataWindow();
    ASSERT_NE(window, nullptr);
    ODTView* view = window->GetCurrentGridView();
    ASSERT_TRUE(view && view->GetTable());
    ODTabDati* transactions = view->GetTable();
    // The shown table must be unit 103, and column 1353 must be in its current view and visible.
    ASSERT_EQ(transactions->GetUnitId(), 103);
    ColonnaList shown;
    transactions->GetViews().GetView(shown, view->GetCurrentViewNumber());
    ASSERT_NE(shown.FindColumn(1353), nullptr);
    EXPECT_TRUE(shown.FindColumn(1353)->Visible);
    std::vector<std::string> balances;
    // Every row's column 1353 text is read as UTF-8, in row order.
    for (int i = 0; i < transactions->GetRowCount(); ++i) {
        CStringW text;
        transactions->GetCellText(i, 1353, text);
        balances.push_back(TextToUtf8(text));
    }
    // Consecutive values differ by -800.00, -64.50, +450.00 and -38.20, each row's amount applied
    // to the one before.
    EXPECT_EQ(balances, (std::vector<std::string>{"1200.00", "400.00", "335.50", "785.50", "747.30"}));
    EXPECT_TRUE(Frame().QueryCommand(2260).enabled);
    EXPECT_TRUE(Frame().QueryCommand(5011).enabled);
    EXPECT_TRUE(Frame().QueryCommand(5018).enabled);

    // F9 from the menu leaves the same balances.
    ASSERT_TRUE(Frame().RunCommand(2260));
    CStringW last;
    transactions->GetCellText(4, 1353, last);
    EXPECT_EQ(TextToUtf8(last), "747.30");
}

TEST_F(CashBookWindowTest, ASimpleAccountingFileShowsItsOwnPopups) {
    const std::string path = NewKindFile(110, 100, "simple.qv2");
    ASSERT_FALSE(path.empty());
    OpenInWindow(path);
    EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"&File", "&Edit", "&Data", "F&ormat", "&Tools",
                                                      "Simple&1", "Simple&2", "&Window", "&Help"}));
    // Index 6 counts from 0 over the nine titles: &File 0 … &Tools 4, Simple&1 5, Simple&2 6.
    const QMenu* simple2 = Frame().menuBar()->actions().at(6)->menu();
    ASSERT_NE(simple2, nullptr);
    ASSERT_FALSE(simple2->actions().isEmpty());
    // The first item of the popup carries command 5002 in its action data.
    EXPECT_EQ(simple2->actions().front()->data().toInt(), 5002);
}

} // namespace
