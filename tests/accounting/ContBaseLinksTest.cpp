// Links from transactions to outside documents: what reaches the desktop's
// opener (only web addresses and files with a secure extension, files always
// as absolute paths), how a chosen file is stored, and the three commands.
#include "AccountingDocumentFixture.h"
#include "RecordingWindow.h"

#include "document/DocumentSaver.h"
#include "document/OperazioneUndo.h"
#include "document/OrvDataView.h"
#include "document/StoriaUndo.h"
#include "platform/Shell.h"
#include "services/MessageRecord.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Column and message ids as the code uses them: kDescription and kDocLink are cell columns of the
// transactions table, kUnsafeText and kProtectedRowsText are counted messages, and kEditText is
// the name of the recorded undo step.
constexpr int kDescription = 1012;
constexpr int kDocLink = 1027;
constexpr int kUnsafeText = 3142;
constexpr int kProtectedRowsText = 3015;
constexpr int kEditText = 3337;

// The grid view of the active window: its table and current row.
class CurrentRowView : public OrvDataView {
public:
    CurrentRowView(OrvDataUnit* unit, OrvDataWindow* window) : OrvDataView(unit, window) {}
    void Notify(int, int, int) override {}
    // The row reported here is whatever the test last wrote to row, so tests move the current row
    // by assignment; a row past the table's end, such as 9, leaves the commands with no row to act
    // on.
    void GetPosition(DataUnitPosition& out) const override {
        out = DataUnitPosition();
        out.viewIndex = 0;
        out.row = row;
    }
    bool IsGridView() const override { return true; }
    int row = 0;
};

// The window's current view is a plain pointer, so tests can swap in a view of another table or
// null to check how the commands depend on the view.
class ViewWindow : public RecordingWindow {
public:
    using RecordingWindow::RecordingWindow;
    OrvDataView* GetCurrentView() const override { return view; }
    OrvDataView* view = nullptr;
};

// Each test starts with a saved document holding one transaction, a script as the desktop opener,
// and an active window whose grid view shows the transactions.
class ContBaseLinksTest : public AccountingDocumentFixture {
protected:
    void SetUp() override {
        AccountingDocumentFixture::SetUp();
        logic = NewAccounting(110);
        ASSERT_NE(logic, nullptr);
        transactions = logic->GetTransactions();
        // Clearing first makes the "Receipt" row row 0 and the only row.
        ClearRows(transactions);
        AddRow(transactions, {{kDescription, "Receipt"}});
        // Saving gives the document a folder, and relative links resolve against it; an unsaved
        // document has none.
        ASSERT_TRUE(DocumentSaver::SaveToPath(*document, Path("acc.qv2")));
        folder = Folder() + "/";
        // A space-separated list; the cases expect matching to ignore case, since "b.TXT" opens.
        settings.SecureFileExt = u"pdf txt";

        opener = Folder() + "/opener.sh";
        // printf writes each argument on its own line and appends to the launched file, so one
        // launch with one link adds exactly one line.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << Folder() << "/launched'\n";
        // The opener must be executable to run at all.
        chmod(opener.c_str(), 0755);
        // The previous opener and wait are kept so TearDown can restore them for later tests.
        previousOpener = Shell::DesktopOpener();
        previousWait = Shell::DesktopAcceptWait();
        Shell::SetDesktopOpener(opener);
        // The opener always ends: its answer, never the clock, ends the wait.
        Shell::SetDesktopAcceptWait(120000);

        // The view needs the window and the window needs the view, so both exist before they are
        // linked and made active.
        window = std::make_unique<ViewWindow>(document);
        view = std::make_unique<CurrentRowView>(transactions, window.get());
        window->view = view.get();
        windows.window = window.get();
        previousWindows = SetWindowList(&windows);
        document->SetActiveWindow(window.get());
        // Clearing here keeps setup messages out of the counts the tests check.
        messages.Clear(true);
    }
    void TearDown() override {
        // TearDown undoes SetUp in reverse order, restoring the saved window list, opener and
        // wait.
        document->SetActiveWindow(nullptr);
        SetWindowList(previousWindows);
        view.reset();
        window.reset();
        Shell::SetDesktopOpener(previousOpener);
        Shell::SetDesktopAcceptWait(previousWait);
        AccountingDocumentFixture::TearDown();
    }

    // What the opener received since the last call, one line per launch.
    std::string Launched() {
        // The file is removed after reading, so each call sees only later launches; with no launch
        // the text is empty.
        const std::string path = Folder() + "/launched";
        const std::string text = ReadAll(path);
        std::filesystem::remove(path);
        return text;
    }
    void SetLink(int row, const char* link) {
        transactions->GetRows().SetCellText(row, kDocLink, Utf8ToText(link));
    }
    bool Enabled(int command) {
        bool enabled = false;
        // Passing true asks only whether the command is enabled; the check also fails if the logic
        // does not know the command.
        EXPECT_TRUE(logic->Find(command, true, enabled));
        return enabled;
    }

    HookCountingContDoppia* logic = nullptr;
    ODTabDati* transactions = nullptr;
    std::string folder;
    std::string opener;
    std::string previousOpener;
    int previousWait = 0;
    std::unique_ptr<ViewWindow> window;
    std::unique_ptr<CurrentRowView> view;
    OneWindowList windows;
    WindowList* previousWindows = nullptr;
};

TEST_F(ContBaseLinksTest, OnlyAddressesAndSecureFilesReachTheOpenerAsAbsolutePaths) {
    const struct {
        const char* link;
        const char* launched; // "<f>" stands for the document's folder; null: refused with 3142
    } cases[] = {
        {"doc\\a.pdf", "<f>doc/a.pdf"},
        {"doc/b.TXT", "<f>doc/b.TXT"},
        {"x.exe", nullptr},
        {"https://example.org/i", "https://example.org/i"},
        {"http://example.org/x.exe", "http://example.org/x.exe"},
        {"HTTP://x", nullptr},
        {"javascript:x//a.pdf", "<f>javascript:x//a.pdf"},
        {"C:\\a\\b.pdf", "<f>C:/a/b.pdf"},
        {"/srv/share/c.pdf", "/srv/share/c.pdf"},
        {"doc/../a.exe", nullptr},
        {"README", nullptr},
        {"pdf", nullptr},
        {"-x.pdf", "<f>-x.pdf"},
    };
    for (const auto& c : cases) {
        messages.Clear(true);
        // Messages are cleared for each case, so the count below sees only this case's refusal.
        const bool opened = logic->OpenLink(Utf8ToText(c.link));
        EXPECT_EQ(opened, c.launched != nullptr) << c.link;
        std::string expected;
        if (c.launched) {
            expected = c.launched;
            // folder ends in "/", so "<f>doc/a.pdf" becomes folder + "doc/a.pdf"; backslashes in
            // the link arrive as slashes.
            if (expected.rfind("<f>", 0) == 0) expected = folder + expected.substr(3);
            expected += "\n";
        }
        EXPECT_EQ(Launched(), expected) << c.link;
        // Each refusal gives exactly one unsafe-file message, and each launch gives none.
        EXPECT_EQ(CountMessages(kUnsafeText), c.launched ? 0 : 1) << c.link;
    }
    messages.Clear(true);
    EXPECT_FALSE(logic->OpenLink(CStringW(u"doc\\x.exe")));
    // The message names the resolved absolute path, with the backslash turned into a slash.
    EXPECT_EQ(SubjectOf(kUnsafeText), folder + "doc/x.exe");

    // With no secure extension only addresses open.
    settings.SecureFileExt = CStringW();
    EXPECT_TRUE(logic->OpenLink(CStringW(u"https://example.org/i")));
    EXPECT_FALSE(logic->OpenLink(CStringW(u"a.pdf")));
    // Only the address reached the opener; the refused pdf added no line.
    EXPECT_EQ(Launched(), "https://example.org/i\n");
}

TEST_F(ContBaseLinksTest, UnusableLinksOpenNothingQuietly) {
    // The length is given so the NUL stays inside the text instead of ending it.
    const std::u16string withNul(u"a\0b.pdf", 7);
    for (const CStringW& link : {CStringW(), CStringW(u"  "), CStringW(u"a\x01.pdf"), CStringW(u"a\nb.pdf")})
        EXPECT_FALSE(logic->OpenLink(link));
    CStringW nul;
    nul.SetText(withNul.data(), unsigned(withNul.size()));
    EXPECT_FALSE(logic->OpenLink(nul));
    // A relative link of a document that was never saved has no folder.
    HookCountingContDoppia* unsaved = NewAccounting(110);
    ASSERT_NE(unsaved, nullptr);
    // The window is kept active so the missing folder alone must refuse the relative link.
    document->SetActiveWindow(window.get());
    EXPECT_FALSE(unsaved->OpenLink(CStringW(u"a.pdf")));
    EXPECT_EQ(Launched(), "");
    // None of these refusals gives a message, unlike the unsafe-extension refusals.
    EXPECT_EQ(messages.GetCount(), 0);
    // Without an active window nothing opens.
    document->SetActiveWindow(nullptr);
    // An absolute path needs no folder, so here the missing window is what stops it.
    EXPECT_FALSE(unsaved->OpenLink(CStringW(u"/x/a.pdf")));
    EXPECT_EQ(Launched(), "");
}

TEST_F(ContBaseLinksTest, AChosenFileIsStoredRelativeInsideTheFolderAsOneStep) {
    std::filesystem::create_directory(folder + "doc");
    Answering(true);
    // A nonzero maximum lets the test count one undo step per stored link.
    document->GetUndoHistory().SetMaximum(10);
    const struct {
        std::string chosen;
        std::string stored;
        std::string lastFolder;
    } cases[] = {
        {folder + "doc/a.pdf", "doc/a.pdf", folder + "doc/"},
        {"/elsewhere/b.pdf", "/elsewhere/b.pdf", "/elsewhere/"},
    };
    for (const auto& c : cases) {
        prompts.ScriptFile(Utf8ToText(c.chosen));
        const int steps = document->GetUndoHistory().GetUndoCount();
        ASSERT_TRUE(logic->ExecuteCommand(ContBase::kCmdAddLink)) << c.chosen;
        EXPECT_EQ(Cell(transactions, 0, kDocLink), c.stored);
        CStringW last;
        document->GetParamText(last, u"CONTA", u"LINKDOC_LASTDIR", CStringW());
        EXPECT_EQ(Text(last), c.lastFolder);
        // Storing a link adds one undo step, named with kEditText.
        EXPECT_EQ(document->GetUndoHistory().GetUndoCount(), steps + 1);
        EXPECT_EQ(document->GetUndoHistory().TopUndo()->GetName(), kEditText);
    }
    // The dialog starts on the present link; Cancel changes nothing.
    prompts.ScriptFileCancel();
    EXPECT_FALSE(logic->AddLinkToRow(transactions, 0));
    ASSERT_FALSE(prompts.Asked().empty());
    // The file dialog is given the present link as its detail.
    EXPECT_EQ(Text(prompts.Asked().back().detail), "/elsewhere/b.pdf");
    EXPECT_EQ(Cell(transactions, 0, kDocLink), "/elsewhere/b.pdf");

    // Remove clears it, undo brings it back.
    ASSERT_TRUE(logic->ExecuteCommand(ContBase::kCmdRemoveLink));
    EXPECT_EQ(Cell(transactions, 0, kDocLink), "");
    // Undo restores the link that Remove cleared.
    ASSERT_TRUE(document->GetUndoHistory().Undo(transactions));
    EXPECT_EQ(Cell(transactions, 0, kDocLink), "/elsewhere/b.pdf");
}

TEST_F(ContBaseLinksTest, TheEnablersFollowTheCurrentRow) {
    SetLink(0, "doc/a.pdf");
    AddRow(transactions, {{kDescription, "Empty"}});
    const int locked = AddRow(transactions, {{kDescription, "Locked"}, {kDocLink, "doc/c.pdf"}});
    transactions->GetRows().RowAt(locked)->SetProtection(RowRecord::kLocked);
    const struct {
        int row;
        bool add;
        bool open;
        bool remove;
    } cases[] = {{0, true, true, true},
                 {1, true, false, false},
                 {locked, false, true, false},
                 {9, false, false, false}};
    for (const auto& c : cases) {
        view->row = c.row;
        EXPECT_EQ(Enabled(ContBase::kCmdAddLink), c.add) << c.row;
        EXPECT_EQ(Enabled(ContBase::kCmdOpenLink), c.open) << c.row;
        EXPECT_EQ(Enabled(ContBase::kCmdRemoveLink), c.remove) << c.row;
    }
    // The locked row refuses a new link with 3015; its link still opens.
    Answering(true);
    prompts.ScriptFile(Utf8ToText(folder + "z.pdf"));
    view->row = locked;
    // On the locked row the command refuses before any file dialog appears.
    EXPECT_FALSE(logic->ExecuteCommand(ContBase::kCmdAddLink));
    EXPECT_EQ(CountMessages(kProtectedRowsText), 1);
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kFile), 0);
    ASSERT_TRUE(logic->ExecuteCommand(ContBase::kCmdOpenLink));
    // The locked row's relative link still resolves against the folder and opens.
    EXPECT_EQ(Launched(), folder + "doc/c.pdf\n");

    // Other tables: only the card and the VAT report open links.
    CurrentRowView accountsView(logic->GetAccounts(), window.get());
    window->view = &accountsView;
    EXPECT_FALSE(Enabled(ContBase::kCmdAddLink));
    EXPECT_FALSE(Enabled(ContBase::kCmdOpenLink));
    EXPECT_FALSE(Enabled(ContBase::kCmdRemoveLink));
    window->view = nullptr;
    // With no current view there is no row, so Open is off and running it fails.
    EXPECT_FALSE(Enabled(ContBase::kCmdOpenLink));
    EXPECT_FALSE(logic->ExecuteCommand(ContBase::kCmdOpenLink));
}

TEST_F(ContBaseLinksTest, ADoubleClickOpensALinkOrAsksForOne) {
    SetLink(0, "doc/a.pdf");
    // Double-clicking the link column of a row that has a link opens it.
    logic->DrillDown(window.get(), ContBase::kTransactionsId, 0, kDocLink);
    EXPECT_EQ(Launched(), folder + "doc/a.pdf\n");

    const int empty = AddRow(transactions, {{kDescription, "Empty"}});
    Answering(true);
    prompts.ScriptFile(Utf8ToText(folder + "b.txt"));
    // On an empty row the double click asks for a file and stores it relative ("b.txt") without
    // opening it.
    logic->DrillDown(window.get(), ContBase::kTransactionsId, empty, kDocLink);
    EXPECT_EQ(Cell(transactions, empty, kDocLink), "b.txt");
    EXPECT_EQ(Launched(), "");
}

} // namespace
