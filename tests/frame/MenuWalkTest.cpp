// Every menu of every file kind, walked offscreen: an item that is enabled
// must be one whose work is built (the table below) and must have a handler
// on the command road. Items whose work is missing are greyed.
#include "AppWindowFixture.h"

#include "app/CommandsNotBuilt.h"
#include "app/frame/QtDataWindow.h"
#include "core/Utf8.h"
#include "document/ODTabDati.h"
#include "grid/ODTView.h"
#include "services/CommandRouter.h"

#include <QMdiSubWindow>
#include <QMenu>

#include <map>
#include <set>

namespace {

// The commands built so far, each with what it visibly does. An issue that
// builds a command adds it here and takes it out of CommandsNotBuilt.
const std::map<int, const char*> kBuilt = {
    {2000, "the about box"},
    {2141, "the new-file dialogs, then the new document in a window"},
    {2142, "the file dialog, then the document in a window"},
    {2143, "closes the document (asking to save a changed one)"},
    {2144, "closes every document"},
    {2145, "saves the document"},
    {2146, "the file dialog, then the document saved under the name"},
    {2147, "saves every changed document"},
    {2148, "saves on request, then the file to the desktop's mail program"},
    {2149, "pastes the pending copy or the clipboard's text"},
    {2158, "the table's pages in the preview window, printed on its Print"},
    {2159, "the page set-up dialog, then the view's print setup with one undo step"},
    {2161, "Qt's print dialog choosing the application printer"},
    {2164, "opens recent file 1"},
    {2165, "opens recent file 2"},
    {2166, "opens recent file 3"},
    {2167, "opens recent file 4"},
    {2168, "opens recent file 5"},
    {2172, "cuts the selected cells"},
    {2174, "copies the selected cells with a marquee"},
    {2176, "inserts the asked number of rows"},
    {2177, "adds the asked number of rows"},
    {2179, "pastes the copied rows"},
    {2180, "copies the asked rows into the row buffer"},
    {2181, "deletes the asked rows"},
    {2182, "duplicates the selected rows"},
    {2183, "protects the asked rows"},
    {2184, "unprotects the asked rows"},
    {2185, "turns the row's page break on or off"},
    {2233, "the program options dialog, applied in the window"},
    {2235, "accounting files: the target kind, then the new file in a window"},
    {2228, "the file-properties sheet, one undo step"},
    {2203, "the rows-text export dialog, then the file"},
    {2204, "the table's Excel export sheet, then the file"},
    {2205, "the table's Html export sheet, then the file"},
    {2206, "the table's Xml export sheet, then the file"},
    {2207, "the rows-text import dialog, then the rows appended"},
    {2190, "the search dialog, then the found cell selected"},
    {2191, "searches on with the kept search"},
    {2192, "the replace dialog, then each match confirmed or all replaced"},
    {2193, "the go-to-row box, then the cursor on the row"},
    {2194, "opens the source table at the extracted row's original row"},
    {2196, "the memorized-text table of the table"},
    {2197, "the sort keys dialog, then the rows sorted"},
    {2199, "the extraction dialog, then the Selections table"},
    {2200, "the field set-up dialog"},
    {2201, "the View Manager"},
    {2210, "the selected rows in the default size"},
    {2211, "the selected rows in 8 points"},
    {2212, "the selected rows in 10 points"},
    {2213, "the selected rows in 12 points"},
    {2214, "the selected rows in 14 points"},
    {2215, "the selected rows in 12 points bold"},
    {2216, "the selected rows in 14 points bold"},
    {2217, "the selected rows bold or not bold"},
    {2218, "the selected rows italic or not italic"},
    {2219, "the current row's size as the file's default"},
    {2222, "recalculates the selected rows' heights"},
    {2223, "recalculates every row's height"},
    {2229, "the file-information table in the window"},
    {2230, "the file's Excel export sheet, then the file"},
    {2231, "the file's Html export sheet, then the file"},
    {2232, "the file's Xml export sheet, then the file"},
    {2202, "the file choice and the questions, then the merge as one undo step"},
    {2238, "double-entry files without addresses: the choice, then the address columns"},
    {2240, "a second window on the document"},
    {2243, "switches the warning dialog on or off"},
    {2244, "shows the message window"},
    {2245, "clears the messages"},
    {2247, "activates the next window"},
    {2248, "activates the previous window"},
    {2249, "shows the start page again"},
    {2250, "the help window at its contents"},
    {2255, "the support page in the browser"},
    {2256, "the update page in the browser"},
    {2258, "the new-version page in the browser"},
    {2285, "hides the table and opens the previous one"},
    {2547, "the cell-text box (Shift+F2)"},
    {2551, "copies the row above into the cell (F4)"},
    {2553, "runs the cell command (F6)"},
    {2260, "recalculates the accounting"},
    {2261, "rechecks the accounting"},
    {5000, "the lock sheet, then the rows locked and the lock info table"},
    {5001, "asks the lock password and the confirmation, then unlocks"},
    {5002, "sorts the transactions by date"},
    {5003, "the expiry-date list in the window"},
    {5004, "the VAT/Sales tax report sheet, then the report table"},
    {5010, "the recurring transactions table in the window"},
    {5011, "the enhanced statement's sheet, then the report printed or previewed"},
    {5013, "the account-card sheet, then the cards in the window"},
    {5015, "the carry-forward dialog, then next year's file in a window"},
    {5016, "the previous-year file and carry-forward dialogs, then the openings as one undo step"},
    {5012, "the balances-by-period sheet, then the Accounts periods table"},
    {5017, "the journal sheet, then the journal table"},
    {5018, "searches for the transactions that leave a difference"},
    {5020, "the export dialog, then the transactions as tab-separated text"},
    {5021, "the file dialog, then the link stored in the current transaction"},
    {5022, "hands the current row's link to the desktop's opener"},
    {5023, "removes the current transaction's link, one undo step"},
    {5019, "the import dialogs, then the rows imported as one undo step"},
    {7200, "the label sheet of layout 1, then the labels to the preview or the printer"},
    {7201, "the label sheet of layout 2, then the labels to the preview or the printer"},
    {9030, "the transactions for the exchange differences"},
    {9006, "the external-report dialog, then the AccountingReport table"},
    {9011, "the accounts with a balance in the AccountingReport table"},
    {9012, "the balance sheet by classes in the AccountingReport table"},
    {9032, "the enhanced balance sheet's sheet, then the report printed or previewed"},
    {24310, "ends the program"},
    {24337, "the print dialog, then the table shown printed"},
    {24362, "tiles the windows"},
};

// Fixture whose helpers open files of each kind in the started window and hold every enabled menu
// item against the kBuilt table above and against the frame's command chain.
class MenuWalkTest : public AppWindowFixture {
protected:
    // The kind string only labels failure messages. An empty list of enabled items fails too, so a
    // menu bar that was never filled cannot pass by having nothing to check.
    void CheckEveryEnabledItemIsBuilt(const std::string& kind) {
        const std::vector<EnabledItem> items = EnabledItems();
        EXPECT_FALSE(items.empty()) << kind;
        // Each item gets two separate checks: the command id must be a key of kBuilt, and a
        // handler must exist on the road. One item can fail either or both.
        for (const EnabledItem& item : items) {
            EXPECT_TRUE(kBuilt.count(item.command))
                << kind << ": " << item.path << " (" << item.command << ") is enabled but not built";
            // A fresh router is filled from the frame's chain for every item. The chain is read
            // while the file under test is open, so the handlers found are those reachable with
            // that document active.
            CommandRouter router;
            Frame().BuildCommandChain(router);
            // IsHandled only asks whether some link of the chain takes the id. It does not run the
            // command.
            EXPECT_TRUE(router.IsHandled(item.command)) << kind << ": " << item.path << " has no handler";
        }
    }
    // A new file of the kind, saved in the test's folder.
    std::string NewFileOfKind(int group, int kind, int variant) {
        // The descriptor's group, kind and variant choose the template of the new document.
        OrvCartella* document =
            GetDocumentList()->NewDocument(NewFileDescriptor(group, kind, variant), false);
        EXPECT_NE(document, nullptr);
        // With no document, an empty path comes back. The walk's ASSERT_FALSE(path.empty()) then
        // stops the test before any file is opened.
        if (!document) return std::string();
        // The name joins group and kind, so group 130 with kind 140 gives "kind130-140.qv2". The
        // variant is left out, which works because every caller passes 100.
        const std::string path =
            (folder_ / ("kind" + std::to_string(group) + "-" + std::to_string(kind) + ".qv2")).string();
        // The document is saved and then closed, so the walk later reaches it through
        // Client().OpenFile from disk, as a user would.
        EXPECT_TRUE(DocumentSaver::SaveToPath(*document, Utf8ToText(path)));
        GetDocumentList()->Close(document, false);
        return path;
    }
};

// Walks the menus with no file open and then with one file of each kind open at a time.
TEST_F(MenuWalkTest, EveryEnabledItemOfEveryKindIsBuilt) {
    Start();
    // With nothing open, only the frame's own menus are checked.
    CheckEveryEnabledItemIsBuilt("no file");

    // Each entry pairs a label for failure messages with the path of the file to open.
    std::vector<std::pair<std::string, std::string>> files;
    const std::filesystem::path books = std::filesystem::path(ORV_SAMPLES) / "books.qv2";
    // The sample table is optional. If ORV_SAMPLES holds no books.qv2, the simple-table case is
    // skipped rather than failed.
    if (std::filesystem::exists(books)) {
        std::filesystem::copy_file(books, folder_ / "books.qv2");
        files.emplace_back("simple table", (folder_ / "books.qv2").string());
    }
    // Six double-entry kinds, all in group 100.
    for (int kind : {100, 110, 120, 130, 140, 150})
        files.emplace_back("double entry " + std::to_string(kind), NewFileOfKind(100, kind, 100));
    // Two groups times four kinds give eight cash or simple-accounting files.
    for (int group : {110, 130})
        for (int kind : {100, 110, 140, 150})
            files.emplace_back("cash/simple " + std::to_string(group) + "." + std::to_string(kind),
                               NewFileOfKind(group, kind, 100));
    // Three label kinds in group 400, the group of the address book used by the label printing
    // test.
    for (int kind : {100, 110, 120})
        files.emplace_back("labels " + std::to_string(kind), NewFileOfKind(400, kind, 100));
    // Up to eighteen files are walked in all: one sample, six double-entry, eight cash or simple,
    // and three label files.
    for (const auto& [kind, path] : files) {
        // A path left empty by NewFileOfKind stops the test here, naming the kind it belonged to.
        ASSERT_FALSE(path.empty()) << kind;
        // A null result means the file did not open, and there would be no menus of that kind to
        // walk.
        ASSERT_NE(Client().OpenFile(Utf8ToText(path)), nullptr) << kind;
        // Pending events are handled before the enabled items are read.
        QApplication::processEvents();
        CheckEveryEnabledItemIsBuilt(kind);
        // Every document is closed before the next file is opened, so each kind's menus are
        // checked with only that file open.
        GetDocumentList()->CloseAll();
        QApplication::processEvents();
    }
}

// Runs three built commands on a double-entry file and checks what each does. It then checks that
// every command still listed as not built is greyed.
TEST_F(MenuWalkTest, BuiltAccountingAndWindowItemsShowTheirEffect) {
    // The file is made before Start so the window can open it from disk.
    const std::string path = DoubleEntryFile();
    ASSERT_FALSE(path.empty());
    Start();
    ASSERT_NE(Client().OpenFile(Utf8ToText(path)), nullptr);
    QApplication::processEvents();
    // Yields the id of the table shown in the active window's current grid view. It yields -1 when
    // there is no active data window, no view or no table.
    const auto activeTableId = [this] {
        QtDataWindow* window = Client().GetActiveDataWindow();
        ODTView* view = window ? window->GetCurrentGridView() : nullptr;
        return view && view->GetTable() ? view->GetTable()->GetUnitId() : -1;
    };
    // The window count is read before command 2240, which should add exactly one window.
    const int windows = int(Client().subWindowList().size());
    // RunCommand must report the command as run. Otherwise the effect checks below would test
    // nothing.
    ASSERT_TRUE(Frame().RunCommand(2240));
    QApplication::processEvents();
    EXPECT_EQ(int(Client().subWindowList().size()), windows + 1) << "New window";
    ASSERT_TRUE(Frame().RunCommand(2229));
    // Table 1000 is expected to become the active window's table after command 2229.
    EXPECT_EQ(activeTableId(), 1000) << "File info";
    ASSERT_TRUE(Frame().RunCommand(5010));
    // Table 1001 is expected after command 5010.
    EXPECT_EQ(activeTableId(), 1001) << "Recurring transactions";
    // What is not built (nothing, once every command is) is greyed whichever
    // link of the road would take it.
    int count = 0;
    // Ids writes the number of ids into count and returns the array. When count is zero the loop
    // is skipped and the check passes trivially.
    const int* greyed = CommandsNotBuilt::Ids(count);
    // Each listed id must come back disabled from QueryCommand, whichever link of the road would
    // answer it.
    for (int i = 0; i < count; ++i)
        EXPECT_FALSE(Frame().QueryCommand(greyed[i]).enabled) << greyed[i];
}

} // namespace
