// An exchange-rate history file in its window: the kind's popup with its
// three commands, and a new series of dated rates reaching the grid.
#include "AppWindowFixture.h"

#include "accounting/StoricoCambi.h"
#include "document/ODTabDati.h"
#include "document/RowRecord.h"

#include <QMenu>
#include <QStatusBar>

namespace {

// Fixture that writes its own rate-history file and reads the grid's row count back from the
// status bar.
class ExchangeRateWindowTest : public AppWindowFixture {
protected:
    // A history file with two current rates and a dated one.
    std::string HistoryFile() {
        // Initialises a Pr2App instance and makes a new document from the descriptor. It replaces
        // the document's rate rows with the three rows below, saves it to target and closes it. An
        // empty returned path means no document could be made.
        const std::filesystem::path target = folder_ / "rates.qv2";
        const char* argv[] = {"orvane"};
        Pr2App maker(1, argv, false);
        EXPECT_TRUE(maker.InitInstance());
        OrvCartella* document = GetDocumentList()->NewDocument(NewFileDescriptor(100, 200, 100), false);
        EXPECT_NE(document, nullptr);
        if (!document) return std::string();
        ODTabDati* rates = document->GetTable(StoricoCambi::kRatesTableId);
        // Clears whatever rows the new document starts with, so the saved file holds only the
        // three rows below.
        rates->GetRows().Clear();
        // Each triple fills columns 1010, 1014 and 1019 in that order, and column 1018 is set to
        // CHF on every row. Only the third row has a non-empty value for column 1019.
        const char16_t* const cells[][3] = {
            {u"USD", u"0.9", u""}, {u"EUR", u"0.95", u""}, {u"USD", u"0.92", u"20240101"}};
        for (const auto& cell : cells) {
            RowRecord row;
            row.SetCellText(1018, u"CHF");
            row.SetCellText(1010, cell[0]);
            row.SetCellText(1014, cell[1]);
            row.SetCellText(1019, cell[2]);
            rates->GetRows().Append(row, true);
        }
        EXPECT_TRUE(DocumentSaver::SaveToPath(*document, Utf8ToText(target.string())));
        GetDocumentList()->Close(document, false);
        return target.string();
    }

    // The row count of the status bar's "row/count".
    int StatusRowCount() const {
        // Takes the text after the first slash as the count: "2/3" gives 3. A message without a
        // slash gives -1, and a tail that is not a number gives 0 through toInt.
        const QString text = Frame().statusBar()->currentMessage();
        const qsizetype slash = text.indexOf(u'/');
        return slash < 0 ? -1 : text.mid(slash + 1).toInt();
    }
};

TEST_F(ExchangeRateWindowTest, ThePopupsNewSeriesAddsFourRowsToTheGrid) {
    const std::string path = HistoryFile();
    // An empty path means HistoryFile could not make the document, so nothing can be opened.
    ASSERT_FALSE(path.empty());
    Start({path});
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    QApplication::processEvents();
    ASSERT_EQ(GetDocumentList()->GetCount(), 1);
    ASSERT_NE(Client().GetActiveDataWindow(), nullptr);
    OrvCartella* document = GetDocumentList()->GetDocumentAt(0);
    ASSERT_NE(dynamic_cast<StoricoCambi*>(document->GetAction()), nullptr);

    const std::vector<std::string> titles = MenuTitles();
    // The title is matched verbatim, ampersand mnemonic included.
    const auto popup = std::find(titles.begin(), titles.end(), "Exchange&1");
    ASSERT_NE(popup, titles.end());
    QMenu* menu = Frame().menuBar()->actions().at(int(popup - titles.begin()))->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title().toStdString(), "Exchange&1");
    // PrepareMenu runs before the actions are read, so their enabled state is current.
    Frame().PrepareMenu(menu);
    std::vector<std::string> items;
    for (const QAction* action : menu->actions()) {
        items.push_back(action->text().toStdString());
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    }
    EXPECT_EQ(items, (std::vector<std::string>{"&Create new exchange rate series", "&Sort by date",
                                               "Sort by c&urrency"}));
    // Commands 5000 to 5002 are also queried by id, apart from their menu actions.
    for (const int command : {5000, 5001, 5002})
        EXPECT_TRUE(Frame().QueryCommand(command).enabled) << command;

    const int before = StatusRowCount();
    // The three rows written by HistoryFile give a count of 3 before the command runs.
    ASSERT_EQ(before, 3);
    prompts_.ScriptDate(u"20240630");
    EXPECT_TRUE(Frame().RunCommand(StoricoCambi::kCmdCreateNewExchangeRateSeries));
    QApplication::processEvents();
    // One date prompt is answered, and the grid goes from 3 to 7 rows: four rows added by a single
    // new series.
    EXPECT_EQ(prompts_.CountAsked(PromptService::Kind::kDate), 1);
    EXPECT_EQ(document->GetTable(StoricoCambi::kRatesTableId)->GetRowCount(), 7);
    EXPECT_EQ(StatusRowCount(), before + 4);

    // Cancelled, the command adds nothing.
    prompts_.ScriptDateCancel();
    // With the date prompt cancelled, RunCommand still returns true, but the status count stays at
    // 7.
    EXPECT_TRUE(Frame().RunCommand(StoricoCambi::kCmdCreateNewExchangeRateSeries));
    QApplication::processEvents();
    EXPECT_EQ(StatusRowCount(), before + 4);
    // Clears the modified flag left by the added series.
    document->SetModified(false);
}

} // namespace
