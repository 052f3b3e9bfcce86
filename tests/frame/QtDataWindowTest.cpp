// The data window in the client, offscreen: where a unit opens, which mouse
// and scroll events the first touch of an inactive window swallows, and the
// Ctrl + wheel zoom.

#include "AppWindowFixture.h"
#include "../document/CloseAtFirstWarning.h"

#include "accounting/ContBase.h"
#include "app/frame/Pr2MDIChild.h"
#include "app/frame/QtDataWindow.h"
#include "document/ODTabDati.h"
#include "grid/DocumentCommandTable.h"
#include "grid/ODTView.h"
#include "platform/qt/QtGridHost.h"
#include "platform/qt/QtImageCanvas.h"

#include <QPointer>

#include <filesystem>
#include <functional>
#include <utility>

namespace {

constexpr int kAccounts = 100;

class QtDataWindowTest : public AppWindowFixture {
protected:
    // The double-entry file in a window showing its accounts.
    QtDataWindow* OpenAccounts() {
        document_ = Client().OpenFile(Utf8ToText(DoubleEntryFile()));
        if (!document_) return nullptr;
        QtDataWindow* window = Client().GetActiveDataWindow();
        if (!window || !window->OpenDataUnitAt(kAccounts, -1, -1, -1)) return nullptr;
        return window;
    }
    static PixelRect Cell(ODTView& view, int row, int column) {
        PixelRect cell;
        EXPECT_TRUE(view.CellRect(Posizione(row, column), cell));
        return cell;
    }

    OrvCartella* document_ = nullptr;
};

TEST_F(QtDataWindowTest, AUnitOpensAtItsStoredPlaceElseAtItsStart) {
    Start();
    QtDataWindow* window = OpenAccounts();
    ASSERT_NE(window, nullptr);
    ODTView* view = window->GetCurrentGridView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTable()->GetUnitId(), kAccounts);
    // The grid fills the window and lays its cells out there.
    QApplication::processEvents();
    EXPECT_EQ(window->GetGridHost().size(), window->size());
    EXPECT_FALSE(view->DataArea().IsEmpty());
    // Nothing stored: the table's current view, row 0, column 0.
    EXPECT_EQ(view->GetCursorPosition(), Posizione(0, 0));
    EXPECT_EQ(view->GetCurrentViewNumber(), view->GetTable()->GetViews().GetCurrentViewNumber());

    // A given place wins; the stored one serves a new window.
    ASSERT_NE(window->OpenDataUnitAt(kAccounts, -1, 4, 1), nullptr);
    EXPECT_EQ(view->GetCursorPosition(), Posizione(4, 1));
    document_->GetTable(kAccounts)->SaveViewPosition();
    ASSERT_TRUE(Client().RouteCommand(DocumentCommandTable::kCmdNewWindow));
    QtDataWindow* second = Client().GetActiveDataWindow();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, window);
    ASSERT_NE(second->GetCurrentGridView(), nullptr);
    EXPECT_EQ(second->GetCurrentGridView()->GetTable()->GetUnitId(), kAccounts);
    EXPECT_EQ(second->GetCurrentGridView()->GetCursorPosition(), Posizione(4, 1));
    // Each window keeps its own view of the unit.
    EXPECT_NE(second->GetCurrentGridView(), view);
}

TEST_F(QtDataWindowTest, TheFirstTouchOfAnInactiveWindowOnlyActivatesIt) {
    Start();
    QtDataWindow* window = OpenAccounts();
    ASSERT_NE(window, nullptr);
    ODTView* view = window->GetCurrentGridView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(window->IsActive());
    const PixelRect cell = Cell(*view, 2, 1);
    const int x = (cell.left + cell.right) / 2;
    const int y = (cell.top + cell.bottom) / 2;

    window->Activate(false);
    // A right click stays swallowed and leaves the window inactive.
    window->MouseDown(GridHostClient::kRightButton, 0, x, y);
    EXPECT_FALSE(window->IsActive());
    window->MouseDown(GridHostClient::kLeftButton, 0, x, y);
    EXPECT_TRUE(window->IsActive());
    EXPECT_EQ(view->GetCursorPosition(), Posizione(0, 0));
    window->MouseDown(GridHostClient::kLeftButton, 0, x, y);
    window->MouseUp(GridHostClient::kLeftButton, 0, x, y);
    EXPECT_EQ(view->GetCursorPosition(), Posizione(2, 1));

    // The vertical bar is never swallowed; the horizontal one is once.
    window->Activate(false);
    window->Scroll(GridHost::kVertical, GridHostClient::kLineDown, 0);
    EXPECT_FALSE(window->IsActive());
    window->Scroll(GridHost::kHorizontal, GridHostClient::kLineDown, 0);
    EXPECT_TRUE(window->IsActive());
}

TEST_F(QtDataWindowTest, CtrlAndWheelZoomWithinLimits) {
    const struct {
        int zoom, delta, expected;
    } cases[] = {
        {300, 120, 295}, {300, -120, 300}, {30, 120, 30}, {100, -240, 110}, {100, 60, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtDataWindow::ZoomAfterWheel(c.zoom, c.delta), c.expected) << c.zoom << " " << c.delta;

    Start();
    QtDataWindow* window = OpenAccounts();
    ASSERT_NE(window, nullptr);
    ProgramSettings& settings = CurrentProgramSettings();
    settings.Zoom = 100;
    window->Wheel(0, 120, 10, 10);
    EXPECT_EQ(settings.Zoom, 100);
    window->Wheel(GridHostClient::kControl, 120, 10, 10);
    EXPECT_EQ(settings.Zoom, 95);
    window->Wheel(GridHostClient::kControl, -360, 10, 10);
    EXPECT_EQ(settings.Zoom, 110);
}

TEST_F(QtDataWindowTest, AWindowWhoseDocumentClosedForgetsItsViewsAtOnce) {
    Start();
    QtDataWindow* window = OpenAccounts();
    ASSERT_NE(window, nullptr);
    QPointer<QtDataWindow> alive(window);
    ASSERT_TRUE(GetDocumentList()->CloseDocument(document_));
    // The frame goes on the next turn of the event loop; until then events
    // may still reach the window, and they must not reach the deleted views.
    ASSERT_FALSE(alive.isNull());
    EXPECT_EQ(window->GetDocument(), nullptr);
    EXPECT_EQ(window->GetCurrentView(), nullptr);
    QtImageCanvas screen(50, 50, 96);
    window->Paint(screen.GetCanvas(), PixelRect{0, 0, 50, 50});
    window->MouseDown(GridHostClient::kLeftButton, 0, 10, 10);
    window->Wheel(GridHostClient::kControl, 120, 10, 10);
    EXPECT_TRUE(window->HintText(ODTView::kToolCorner).empty());
    EXPECT_TRUE(window->CanClose());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

// Shift+F9 shows a warning box for each wrong row. Under the first the user
// chooses File > Close, then OK on the boxes that follow; the recheck ends on
// the whole document, the save question (No) comes after it, and then the
// document closes with its window. The other open document stays.
TEST_F(QtDataWindowTest, ADocumentClosedUnderARecheckWarningClosesWhenTheRecheckEnds) {
    Start();
    CloseAtFirstWarning scripted;
    SetPromptService(&scripted);
    const std::string company = DoubleEntryFile();
    const std::filesystem::path otherPath = folder_ / "other.qv2";
    std::filesystem::copy_file(company, otherPath);
    OrvCartella* other = Client().OpenFile(Utf8ToText(otherPath.string()));
    ASSERT_NE(other, nullptr);
    const int otherRows = other->GetTable(ContBase::kTransactionsId)->GetRowCount();
    document_ = Client().OpenFile(Utf8ToText(company));
    ASSERT_NE(document_, nullptr);
    ASSERT_NE(document_, other);
    ASSERT_EQ(Client().GetActiveDataWindow()->GetDocument(), document_);
    QPointer<Pr2MDIChild> child(Client().GetActiveDataWindow()->GetChild());

    // Two transactions on accounts nobody has: a warning each.
    ODTabDati* transactions = document_->GetTable(ContBase::kTransactionsId);
    ASSERT_NE(transactions, nullptr);
    for (const char16_t* account : {u"9991", u"9992"}) {
        const int row = transactions->GetRowCount();
        ASSERT_TRUE(transactions->AppendEmptyRow());
        const std::pair<int, const char16_t*> cells[] = {
            {1010, u"20240301"}, {1350, account}, {1351, u"1000"}, {1352, u"5"}};
        for (const auto& [column, text] : cells) {
            CStringW typed(text);
            ASSERT_TRUE(transactions->SetCellText(row, column, typed));
        }
    }
    document_->UpdateAfterChange(true);
    scripted.ClearAsked();
    scripted.ScriptAnswer(PromptService::kNo);
    scripted.close = [this] { Frame().RunCommand(QtDataWindow::kCmdClose); };

    ASSERT_TRUE(Frame().RunCommand(ContBase::kCmdRecheckAccounting));

    DocumentList* documents = GetDocumentList();
    EXPECT_FALSE(documents->Contains(document_));
    ASSERT_TRUE(documents->Contains(other));
    EXPECT_EQ(other->GetTable(ContBase::kTransactionsId)->GetRowCount(), otherRows);
    const std::vector<PromptService::Question>& asked = scripted.Asked();
    ASSERT_GE(asked.size(), 3u);
    for (size_t i = 0; i + 1 < asked.size(); ++i)
        EXPECT_EQ(asked[i].kind, PromptService::Kind::kMessageWarning) << i;
    EXPECT_EQ(asked.back().kind, PromptService::Kind::kYesNoCancel) << "the save question waits for the end";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(child.isNull()) << "the window went with the document";
    SetPromptService(&prompts_);
}

} // namespace
