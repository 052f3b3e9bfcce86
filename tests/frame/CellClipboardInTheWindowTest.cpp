// Cut, Copy, Paste and Add row in the real window on the sample books,
// offscreen: enabled in the Edit menu and the toolbar, Ctrl+C marks the
// block with the dotted frame and puts text and a page on the system
// clipboard, Ctrl+V elsewhere shows the copied values.
#include "WindowCommandFixture.h"

#include "app/frame/QtDataWindow.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "grid/ODTView.h"
#include "platform/qt/QtGridHost.h"

#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolBar>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

namespace {

class CellClipboardInTheWindowTest : public WindowCommandFixture {
protected:
    // Colours of the pixels along a row of the host, from x1 to x2.
    static std::set<QRgb> RowColours(const QImage& shot, int y, int x1, int x2) {
        std::set<QRgb> colours;
        for (int x = x1; x <= x2; ++x)
            colours.insert(shot.pixel(x, y));
        return colours;
    }
};

TEST_F(CellClipboardInTheWindowTest, CopyMarksTheBlockAndPasteShowsTheValues) {
    ASSERT_NO_FATAL_FAILURE(StartOnSampleBooks());
    QtDataWindow* window = Client().GetActiveDataWindow();
    ASSERT_NE(window, nullptr);
    // The first table with rows enough for a copy and a paste below it.
    ODTView* view = nullptr;
    OrvCartella* document = window->GetDocument();
    for (OrvDataUnit* unit = document->NextUnitInOrder(nullptr); unit && !view;
         unit = document->NextUnitInOrder(unit)) {
        auto* candidate = static_cast<ODTabDati*>(unit);
        if (!unit->IsTable() || candidate->GetRowCount() < 4 || candidate->HasProtectedRowInRange(0, 3))
            continue;
        view = window->OpenDataUnitAt(unit->GetUnitId(), -1, 0, 0);
        if (view && (view->ColumnCount() < 2 || view->HasProtectedColumnInRange(0, 1))) view = nullptr;
    }
    ASSERT_NE(view, nullptr);
    QApplication::processEvents();
    ODTabDati* table = view->GetTable();
    ASSERT_GE(table->GetRowCount(), 4);
    ASSERT_GE(view->ColumnCount(), 2);

    for (const int command : {ODTView::kCmdCut, ODTView::kCmdCopy, ODTView::kCmdAddRows})
        EXPECT_TRUE(MenuItemEnabled(command)) << command;
    Frame().UpdateToolbar();
    for (const int command : {ODTView::kCmdCut, ODTView::kCmdCopy, ODTView::kCmdAddRow}) {
        QAction* button = Frame().FindToolbarAction(command);
        ASSERT_NE(button, nullptr) << command;
        EXPECT_TRUE(button->isEnabled()) << command;
    }

    // The block of rows 0-1, columns 0-1, then Ctrl+C.
    QtGridHost& host = window->GetGridHost();
    view->GoToCell(0, 0);
    view->GetSelection().SetEnd(Posizione(1, 1));
    QApplication::processEvents();
    PixelRect first;
    PixelRect last;
    ASSERT_TRUE(view->CellRect(Posizione(0, 0), first));
    ASSERT_TRUE(view->CellRect(Posizione(1, 1), last));
    host.repaint();
    const QImage before = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QTest::keyClick(&host, Qt::Key_C, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(GetCopySource(), &view->GetCopyZone());
    host.repaint();
    const QImage after = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The frame's top side, one pixel above the block: white and dotted.
    const int y = first.top - 1;
    const std::set<QRgb> framed = RowColours(after, y, first.left + 2, last.right - 4);
    EXPECT_GE(framed.size(), 2u);
    EXPECT_NE(framed, RowColours(before, y, first.left + 2, last.right - 4));

    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasText());
    EXPECT_TRUE(data->hasHtml());
    EXPECT_TRUE(data->html().contains("<table"));
    // The page is valid XHTML (its DTD from the catalog, never the network).
    const std::filesystem::path page = folder_ / "copy.html";
    {
        std::ofstream out(page, std::ios::binary);
        out << data->html().toStdString();
    }
    const std::string lint = "xmllint --noout --nonet --valid '" + page.string() + "' 2>&1";
    FILE* pipe = popen(lint.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << output;
    EXPECT_EQ(output, "");

    // Ctrl+V at row 2: rows 2-3 show rows 0-1.
    CStringW expected[2][2];
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            view->GetCellTextAt(r, c, expected[r][c]);
    view->GoToCell(2, 0);
    QTest::keyClick(&host, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            CStringW pasted;
            view->GetCellTextAt(2 + r, c, pasted);
            EXPECT_EQ(TextToUtf8(pasted), TextToUtf8(expected[r][c])) << r << "," << c;
        }
    EXPECT_EQ(view->GetSelection().GetBottomRight(), Posizione(3, 1));
    EXPECT_TRUE(MenuItemEnabled(ODTView::kCmdPaste));

    table->SetModified(false);
    GetDocumentList()->CloseAll();
    Stop();
}

} // namespace
