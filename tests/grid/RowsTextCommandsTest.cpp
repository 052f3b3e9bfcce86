// "Export rows to txt" and "Import rows" of the grid, their dialogs answered
// by scripts that work the dialogs' models as a user works the controls.
#include "GridCommandFixture.h"

#include "core/ContCampo.h"
#include "document/DefStrutDatiExport.h"
#include "document/DlgDatiTabExportModel.h"
#include "document/DlgDatiTabImportModel.h"
#include "document/OperazioneUndo.h"
#include "document/PromptService.h"
#include "document/StoriaUndo.h"
#include "document/TipoVisteList.h"
#include "services/MessageWindow.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Copies a CStringW's characters into a std::u16string, so cells compare directly with u""
// literals.
std::u16string S(const CStringW& text) {
    return std::u16string(text.Characters());
}

} // namespace

// Each test gets a fresh temporary folder that holds the document's file name, so relative names
// typed in the dialogs resolve there and the file choosers open there. The parameter table is
// ensured first because the export and import records are read back from its rows. Files are read
// and written in binary, so CR LF endings reach the assertions unchanged.
class RowsTextCommandsTest : public GridCommandFixture {
protected:
    static constexpr int kDate = GridDocument::kDateColumn;

    RowsTextCommandsTest() {
        grid.document->EnsureParameterTable();
        std::string tmpl = (fs::temp_directory_path() / "orv-gridrows-XXXXXX").string();
        // mkdtemp replaces the XXXXXX of the writable template in place, so tmpl names the created
        // folder afterwards.
        EXPECT_NE(mkdtemp(tmpl.data()), nullptr);
        folder_ = tmpl;
        grid.document->SetFileName(Path("books.qv2"));
    }
    ~RowsTextCommandsTest() override {
        std::error_code ignored;
        // The error_code overload keeps a failed cleanup from throwing out of the destructor.
        fs::remove_all(folder_, ignored);
    }

    CStringW Path(const char* name) const { return Utf8ToText((folder_ / name).string()); }
    std::string Read(const char* name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const char* name, const std::string& bytes) const {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }

    // The ledger with its rows saved, so that imports may add to it.
    ODTView* ShowLedger(int rows) {
        // Each amount is set to i+1 with two decimals, so row 1 holds 1.00 and row 3 holds 3.00.
        ODTabDati* table = grid.MakeLedger(rows);
        table->SetSaveRows(true);
        for (int i = 0; i < rows; ++i)
            table->GetRows().RowAt(i)->SetCellText(kAmount,
                                                   Utf8ToText((std::to_string(i + 1) + ".00").c_str()));
        return ShowTable(table);
    }
    // The shown view puts the date first and hides the amount; the base
    // order stays text, amount, date.
    ODTView* ShowDateFirstView(int rows) {
        ODTabDati* table = grid.MakeLedger(rows);
        table->SetSaveRows(true);
        ColonnaList shown;
        shown.SetViewNumber(1);
        shown.SetViewName(CStringW(u"Base"), false);
        const ColonnaList& base = table->GetBaseColumns();
        // The view is rebuilt from copies of the base columns, and Assign replaces view 1, so the
        // grid shows only date and text while the amount stays in the base.
        shown.InsertColumn(*base.FindColumn(kDate), -1);
        shown.InsertColumn(*base.FindColumn(kText), -1);
        ColumnRecord amount(*base.FindColumn(kAmount));
        amount.Visible = false;
        shown.InsertColumn(amount, -1);
        table->GetViews().FindView(1)->Assign(shown);
        return ShowTable(table);
    }
    // The next export dialog takes this file, format and header choice.
    void ScriptExport(const char* name, int format, bool header, bool visibleOnly = true) {
        // SetFormatEntry takes the list entry, one below the format number, so kFormatNone selects
        // no entry. A null name leaves the field empty. Returning true accepts the dialog, whereas
        // a script that returns false has the command write nothing.
        prompts.ScriptRowsTextExport([=, this](DlgDatiTabExportModel& dialog) {
            dialog.SetFileName(name ? Path(name) : CStringW());
            dialog.SetFormatEntry(format - 1);
            dialog.SetColumnHeader(header);
            dialog.SetVisibleColumnsOnly(visibleOnly);
            return true;
        });
    }
    void ScriptImport(const char* name, int format, bool header) {
        prompts.ScriptRowsTextImport([=, this](DlgDatiTabImportModel& dialog) {
            // From-clipboard is cleared first; with it on, the file name would be ignored.
            dialog.SetFromClipboard(false);
            dialog.SetFileName(name ? Path(name) : CStringW());
            dialog.SetFormatEntry(format - 1);
            dialog.SetColumnHeader(header);
            return true;
        });
    }

    // Removed with everything in it when the test ends.
    fs::path folder_;
};

// Export

TEST_F(RowsTextCommandsTest, ASingleCellExportsEveryRowALargerSelectionOnlyItsRows) {
    // A single selected cell exports every row and neither ticks nor enables selected rows only; a
    // two-row range or a whole-row selection ticks it and writes just its rows.
    struct Case {
        Posizione anchor, end;
        bool offered;
        const char* written;
    };
    const Case cases[] = {
        {Posizione(1, 0), Posizione(1, 0), false, "Row 1\r\nRow 2\r\nRow 3\r\nRow 4\r\n"},
        {Posizione(1, 0), Posizione(2, 0), true, "Row 2\r\nRow 3\r\n"},
        // Whole rows count by their rows.
        {Posizione(3, -1), Posizione(3, -1), true, "Row 4\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        ODTView* view = ShowLedger(4);
        // The second argument is true just for the whole-row case, where the anchor's column is
        // -1.
        view->GetSelection().Set(c.anchor, c.anchor.column < 0, false);
        view->GetSelection().SetEnd(c.end);
        bool offered = false, enabled = false;
        prompts.ScriptRowsTextExport([&](DlgDatiTabExportModel& dialog) {
            offered = dialog.GetSelectedRowsOnly();
            enabled = dialog.IsSelectedRowsOnlyEnabled();
            dialog.SetFileName(Path("rows.txt"));
            dialog.SetColumnHeader(false);
            return true;
        });
        ASSERT_TRUE(Query(view, ODTView::kCmdExportRowsTxt).enabled);
        ASSERT_TRUE(Run(view, ODTView::kCmdExportRowsTxt));
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(enabled, c.offered);
        std::string text = Read("rows.txt");
        // The text column alone says which rows were written.
        std::string firstFields;
        // Each line keeps its text before the first tab, which also drops the CR that getline
        // leaves, then gets CR LF back, so the result compares with written.
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            firstFields += line.substr(0, line.find('\t')) + "\r\n";
        EXPECT_EQ(firstFields, c.written);
        // Removed so that the next case's export meets no existing file and no replace question.
        fs::remove(folder_ / "rows.txt");
    }
}

// Unticking the box writes all three rows, each column tab-separated and each line ended by CR LF.
// When the dialog opens on one cell, the box ignores being ticked.
TEST_F(RowsTextCommandsTest, ClearingSelectedRowsOnlyWritesEveryRowButItCannotBeSet) {
    ODTView* view = ShowLedger(3);
    view->GetSelection().Set(Posizione(0, 0), false, false);
    view->GetSelection().SetEnd(Posizione(1, 0));
    prompts.ScriptRowsTextExport([&](DlgDatiTabExportModel& dialog) {
        dialog.SetSelectedRowsOnly(false);
        dialog.SetFileName(Path("all.txt"));
        dialog.SetColumnHeader(false);
        return true;
    });
    ASSERT_TRUE(view->ExportRowsToText());
    EXPECT_EQ(Read("all.txt"),
              "Row 1\t1.00\t2024-01-15\r\nRow 2\t2.00\t2024-01-15\r\nRow 3\t3.00\t2024-01-15\r\n");

    // Opened with one cell: the box stays off whatever the user does.
    view->GetSelection().Set(Posizione(0, 0), false, false);
    bool after = true;
    prompts.ScriptRowsTextExport([&](DlgDatiTabExportModel& dialog) {
        dialog.SetSelectedRowsOnly(true);
        after = dialog.GetSelectedRowsOnly();
        // Returning false cancels, so nothing is exported.
        return false;
    });
    EXPECT_FALSE(view->ExportRowsToText());
    EXPECT_FALSE(after);
}

// With visible columns only, header and fields follow the shown view, date before description,
// with the hidden amount left out; otherwise every base column is written in base order. The
// amount is the ledger's own, since ShowDateFirstView sets none.
TEST_F(RowsTextCommandsTest, VisibleColumnsFollowTheGridOtherwiseEveryBaseColumnInBaseOrder) {
    struct Case {
        bool visibleOnly;
        const char* written;
    };
    for (const Case c : {Case{true, "Date\tDescription\r\n2024-01-15\tRow 1\r\n"},
                         Case{false, "Description\tAmount\tDate\r\nRow 1\t1234.5\t2024-01-15\r\n"}}) {
        SCOPED_TRACE(c.written);
        ODTView* view = ShowDateFirstView(1);
        ASSERT_EQ(view->ColumnCount(), 2);
        ScriptExport("cols.txt", DefStrutDatiExport::kFormatText, true, c.visibleOnly);
        ASSERT_TRUE(view->ExportRowsToText());
        EXPECT_EQ(Read("cols.txt"), c.written);
        fs::remove(folder_ / "cols.txt");
    }
}

// No keeps the old bytes and makes the export fail, while Yes rewrites the file. Either way
// exactly one yes-no question is asked, its text the full path followed by the rewrite question.
TEST_F(RowsTextCommandsTest, AnExistingFileIsReplacedOnlyAfterYes) {
    ODTView* view = ShowLedger(1);
    Write("old.txt", "keep me");
    for (const int answer : {PromptService::kNo, PromptService::kYes}) {
        SCOPED_TRACE(answer);
        prompts.ClearAsked();
        ScriptExport("old.txt", DefStrutDatiExport::kFormatText, false);
        prompts.ScriptAnswer(answer);
        EXPECT_EQ(view->ExportRowsToText(), answer == PromptService::kYes);
        ASSERT_EQ(prompts.CountAsked(PromptService::Kind::kYesNo), 1);
        const PromptService::Question& question = prompts.Asked().back();
        EXPECT_EQ(question.text, Path("old.txt") + CStringW(u"\n\r  File already exists: Rewrite?"));
        EXPECT_EQ(question.detail, CStringW(u"Orvane"));
        EXPECT_EQ(Read("old.txt"), answer == PromptService::kYes ? "Row 1\t1.00\t2024-01-15\r\n" : "keep me");
    }
}

// No format entry, a cancelled dialog and an empty name each end the export before any file is
// written; the dialog opens all three times, no replace question comes, and the empty name reports
// the no-file-name message.
TEST_F(RowsTextCommandsTest, NoFormatCancelAndNoNameWriteNothing) {
    ODTView* view = ShowLedger(1);
    // Format 0: nothing selected in the format list.
    ScriptExport("none.txt", DefStrutDatiExport::kFormatNone, false);
    EXPECT_FALSE(view->ExportRowsToText());
    // Cancel: no script.
    EXPECT_FALSE(view->ExportRowsToText());
    ScriptExport(nullptr, DefStrutDatiExport::kFormatText, false);
    EXPECT_FALSE(view->ExportRowsToText());
    EXPECT_EQ(ReportedIds().back(), ODTView::kTextNoFileName);
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kRowsTextExport), 3);
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kYesNo), 0);
    // The folder stays empty, with not even the document's own file written.
    EXPECT_TRUE(fs::is_empty(folder_));
}

// Exporting leaves the table modified and a record readable from the parameter rows, and the next
// dialog opens with the same choices: the relative name as typed, CSV, UTF-8 off, all columns,
// header on.
TEST_F(RowsTextCommandsTest, RecordsComeBackPerTableAndDirectionWithoutSeparatorOrMapping) {
    ODTView* view = ShowLedger(1);
    ODTabDati* table = view->GetTable();
    prompts.ScriptRowsTextExport([&](DlgDatiTabExportModel& dialog) {
        dialog.SetFileName(CStringW(u"out.csv"));
        // Entry 2 is the CSV format, as the stored record confirms.
        dialog.SetFormatEntry(2);
        dialog.SetUtf8(false);
        dialog.SetVisibleColumnsOnly(false);
        return true;
    });
    table->SetModified(false);
    ASSERT_TRUE(view->ExportRowsToText());
    EXPECT_TRUE(table->IsModified());
    EXPECT_TRUE(fs::exists(folder_ / "out.csv"));

    DefStrutDatiExport stored;
    ASSERT_TRUE(stored.LoadFromParams(grid.document->GetParamRows(), CStringW(u"TABELLA_100"),
                                      CStringW(u"DatiExport"), CStringW()));
    EXPECT_EQ(stored.format, DefStrutDatiExport::kFormatCsv);
    DefStrutDatiExport seen;
    prompts.ScriptRowsTextExport([&](DlgDatiTabExportModel& dialog) {
        dialog.SaveToOptions();
        seen = dialog.GetOptions();
        return false;
    });
    EXPECT_FALSE(view->ExportRowsToText());
    EXPECT_EQ(seen.fileName, CStringW(u"out.csv"));
    EXPECT_EQ(seen.format, DefStrutDatiExport::kFormatCsv);
    EXPECT_FALSE(seen.utf8);
    EXPECT_FALSE(seen.visibleColumnsOnly);
    EXPECT_TRUE(seen.columnHeader);

    // The import keeps its own record; separator and mapping start afresh.
    Write("in.txt", "Row 9\r\n");
    prompts.ScriptRowsTextImport([&](DlgDatiTabImportModel& dialog) {
        dialog.SetFileName(Path("in.txt"));
        dialog.SetFormatEntry(1);
        dialog.SetColumnHeader(false);
        dialog.SetAutocomplete(true);
        return true;
    });
    ASSERT_TRUE(view->ImportRowsFromText());
    prompts.ScriptRowsTextImport([&](DlgDatiTabImportModel& dialog) {
        dialog.SaveToOptions();
        seen = dialog.GetOptions();
        return false;
    });
    EXPECT_FALSE(view->ImportRowsFromText());
    // Entry 1 reads back as kFormatAscii, and the name comes back as the full path that was typed.
    EXPECT_EQ(seen.fileName, Path("in.txt"));
    EXPECT_EQ(seen.format, DefStrutDatiExport::kFormatAscii);
    EXPECT_FALSE(seen.columnHeader);
    EXPECT_TRUE(seen.autocomplete);
    EXPECT_EQ(seen.separator, u'\t');
    EXPECT_TRUE(seen.mapping.IsEmpty());
}

// The export chooser returns a path without extension; the dialog adds .txt and, because the file
// lies in the document's folder, keeps only rows.txt. The chooser's detail is that folder with a
// trailing separator, which appending an empty path element supplies.
TEST_F(RowsTextCommandsTest, TheChoosersAddTxtAndKeepANameInTheDocumentsFolderRelative) {
    ODTView* view = ShowLedger(1);
    CStringW exported, imported;
    prompts.ScriptFile(Path("rows"));
    prompts.ScriptRowsTextExport([&](DlgDatiTabExportModel& dialog) {
        EXPECT_TRUE(dialog.Browse());
        exported = dialog.GetFileName();
        return false;
    });
    view->ExportRowsToText();
    EXPECT_EQ(exported, CStringW(u"rows.txt"));
    EXPECT_EQ(prompts.Asked().back().detail, Utf8ToText((folder_ / "").string()));

    prompts.ScriptFile(Path("other"));
    prompts.ScriptRowsTextImport([&](DlgDatiTabImportModel& dialog) {
        EXPECT_TRUE(dialog.Browse());
        imported = dialog.GetFileName();
        return false;
    });
    view->ImportRowsFromText();
    // The import's chooser opens an existing file: its full path, unchanged.
    EXPECT_EQ(imported, Path("other"));
}

// Import

TEST_F(RowsTextCommandsTest, WithoutHeaderFieldsFillTheGridsColumnsInViewOrderAsOneUndoStep) {
    // The grid shows date and then description, so fields one and two fill those columns. The
    // blank line adds no row, dates come back in their stored digit form, and the whole import is
    // one undo step that removes both rows.
    ODTView* view = ShowDateFirstView(1);
    ODTabDati* table = view->GetTable();
    Write("plain.txt", "2023-12-31\tFirst\t99\r\n\r\n2024-02-29\tSecond\r\n");
    ScriptImport("plain.txt", DefStrutDatiExport::kFormatText, false);
    ASSERT_TRUE(Query(view, ODTView::kCmdImportRows).enabled);
    ASSERT_TRUE(Run(view, ODTView::kCmdImportRows));
    EXPECT_EQ(Column(table, kText), (std::vector<std::u16string>{u"Row 1", u"First", u"Second"}));
    EXPECT_EQ(Column(table, kDate), (std::vector<std::u16string>{u"20240115", u"20231231", u"20240229"}));
    // The hidden amount is no column of the grid: the third field has none.
    EXPECT_EQ(S(Cell(table, 1, kAmount)), u"");
    ASSERT_EQ(History().GetUndoCount(), 1);
    EXPECT_EQ(History().TopUndo()->GetName(), 3331);
    Run(view, ODTView::kCmdUndo);
    EXPECT_EQ(Column(table, kText), (std::vector<std::u16string>{u"Row 1"}));
}

// Thirty rows each carry a refused amount: odd rows 12abc, even rows a comma-grouped value. The
// rows are still inserted and each refusal is reported as 3026, but only one box, 9713, appears;
// with a single refusal, the box shown is 3026 itself.
TEST_F(RowsTextCommandsTest, ManyRefusedValuesGiveOneBoxAndEachIsInTheMessageWindow) {
    ODTView* view = ShowLedger(0);
    ODTabDati* table = view->GetTable();
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "Row " + std::to_string(i) + "\t" + (i % 2 ? "12abc" : "1,234.50") + "\r\n";
    Write("bad.txt", text);
    ScriptImport("bad.txt", DefStrutDatiExport::kFormatText, false);
    ASSERT_TRUE(Run(view, ODTView::kCmdImportRows));
    EXPECT_EQ(table->GetRowCount(), 30) << "the rows stay without the refused values";
    int refused = 0;
    for (int id : ReportedIds())
        if (id == 3026) ++refused;
    EXPECT_EQ(refused, 30);
    EXPECT_EQ(BoxesShown(), std::vector<int>{9713});

    // A text with one refused value shows that message's own box.
    Write("one.txt", "Row\tabc\r\n");
    ScriptImport("one.txt", DefStrutDatiExport::kFormatText, false);
    ASSERT_TRUE(Run(view, ODTView::kCmdImportRows));
    EXPECT_EQ(BoxesShown(), (std::vector<int>{9713, 3026}));
}

// As CSV (entry 2) from the clipboard, the file controls are disabled, Browse returns false
// without any chooser, and the missing file name raises no not-found message. The header line maps
// the semicolon fields, and the quoted 1'234.50 is stored as 1234.50.
TEST_F(RowsTextCommandsTest, TheClipboardIgnoresTheFileNameAndItsBoxDisablesTheFileControls) {
    ODTView* view = ShowLedger(1);
    ODTabDati* table = view->GetTable();
    clipboard.text = u"Description;Amount\r\nPasted;\"1'234.50\"\r\n";
    bool enabledBefore = false, enabledAfter = true, browsed = true;
    prompts.ScriptRowsTextImport([&](DlgDatiTabImportModel& dialog) {
        dialog.SetFileName(Path("missing.txt"));
        dialog.SetFormatEntry(2);
        enabledBefore = dialog.AreFileControlsEnabled();
        dialog.SetFromClipboard(true);
        enabledAfter = dialog.AreFileControlsEnabled();
        browsed = dialog.Browse();
        return true;
    });
    ASSERT_TRUE(view->ImportRowsFromText());
    EXPECT_TRUE(enabledBefore);
    EXPECT_FALSE(enabledAfter);
    EXPECT_FALSE(browsed);
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kFile), 0);
    EXPECT_EQ(Column(table, kText), (std::vector<std::u16string>{u"Row 1", u"Pasted"}));
    EXPECT_EQ(S(Cell(table, 1, kAmount)), u"1234.50");
    for (int id : ReportedIds())
        EXPECT_NE(id, ODTView::kTextFileNotFound);
}

// The command stays enabled, yet a protected table or one without saved rows is refused with the
// protected-table message before the import dialog opens.
TEST_F(RowsTextCommandsTest, TablesThatTakeNoImportsAreRefusedBeforeTheDialog) {
    struct Case {
        const char* name;
        bool protectedTable;
        bool saveRows;
    };
    for (const Case c : {Case{"protected", true, true}, Case{"rows not saved", false, false}}) {
        SCOPED_TRACE(c.name);
        ODTView* view = ShowLedger(1);
        view->GetTable()->SetProtectedTable(c.protectedTable);
        view->GetTable()->SetSaveRows(c.saveRows);
        ScriptImport("any.txt", DefStrutDatiExport::kFormatText, false);
        EXPECT_TRUE(Query(view, ODTView::kCmdImportRows).enabled);
        EXPECT_FALSE(view->ImportRowsFromText());
        EXPECT_EQ(ReportedIds().back(), ODTView::kTextProtectedTable);
        EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kRowsTextImport), 0);
        EXPECT_EQ(view->GetTable()->GetRowCount(), 1);
    }
}

// Each bad source returns false and leaves the row count and undo history unchanged. A missing
// file and a folder report file-not-found, a NUL byte and malformed bytes report 3289, unknown
// headings report 3298, and empty and header-only texts simply import nothing.
TEST_F(RowsTextCommandsTest, BadTextsInsertNothingAndMakeNoUndoStep) {
    struct Case {
        const char* name;
        std::optional<std::string> file; // none: missing
        bool folder;
        bool header;
        int message; // 0: none expected from the grid
    };
    // The length 5 keeps the NUL inside the string, where the pointer-only constructor would stop
    // at it.
    const Case cases[] = {
        {"missing", std::nullopt, false, false, ODTView::kTextFileNotFound},
        {"a folder", std::nullopt, true, false, ODTView::kTextFileNotFound},
        {"empty", std::string(), false, false, 0},
        {"header only", std::string("Description\tAmount\r\n"), false, true, 0},
        {"NUL byte", std::string("a\0b\r\n", 5), false, false, 3289},
        {"invalid UTF-8", std::string("a\xc3\x28\r\nb\r\n"), false, false, 3289},
        {"unknown headers", std::string("Nope\tNeither\r\nx\ty\r\n"), false, true, 3298},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ODTView* view = ShowLedger(2);
        ODTabDati* table = view->GetTable();
        const char* name = "bad.txt";
        // A directory at the file's path must be refused like a missing file.
        if (c.folder) fs::create_directory(folder_ / name);
        if (c.file) Write(name, *c.file);
        const int undoSteps = History().GetUndoCount();
        const int messagesBefore = messages.GetCount();
        ScriptImport(name, DefStrutDatiExport::kFormatText, c.header);
        EXPECT_FALSE(view->ImportRowsFromText());
        EXPECT_EQ(table->GetRowCount(), 2);
        EXPECT_EQ(History().GetUndoCount(), undoSteps);
        // Zero skips the message check; otherwise at least one new message must arrive, and the
        // last one must be the expected id.
        if (c.message) {
            ASSERT_GT(messages.GetCount(), messagesBefore);
            EXPECT_EQ(ReportedIds().back(), c.message);
        }
        // remove_all clears both the file and the directory cases.
        fs::remove_all(folder_ / name);
    }
}

// Chosen in the file chooser, a pipe or a device is no file to import from:
// refused with the message the other imports give, at once (a pipe without
// a writer must not hang the import), and nothing changes.
TEST_F(RowsTextCommandsTest, APipeOrADeviceIsRefusedWithAMessage) {
    // mkfifo makes a named pipe readable and writable by the owner only; /dev/null is the device
    // case.
    ASSERT_EQ(mkfifo((folder_ / "pipe.txt").c_str(), 0600), 0);
    for (const CStringW& path : {Path("pipe.txt"), CStringW(u"/dev/null")}) {
        SCOPED_TRACE(TextToUtf8(path));
        ODTView* view = ShowLedger(2);
        ODTabDati* table = view->GetTable();
        const int undoSteps = History().GetUndoCount();
        const size_t boxesBefore = BoxesShown().size();
        // Clearing the message window lets the loop count only this path's messages.
        messages.Clear(true);
        prompts.ScriptFile(path);
        prompts.ScriptRowsTextImport([](DlgDatiTabImportModel& dialog) {
            dialog.SetFromClipboard(false);
            EXPECT_TRUE(dialog.Browse());
            dialog.SetFormatEntry(DefStrutDatiExport::kFormatText - 1);
            dialog.SetColumnHeader(false);
            return true;
        });
        // The command itself succeeds; the refusal shows instead as exactly one file-not-found
        // message naming the path and exactly one box of that id.
        ASSERT_TRUE(Run(view, ODTView::kCmdImportRows)); // the menu command ran
        EXPECT_EQ(table->GetRowCount(), 2);
        EXPECT_EQ(History().GetUndoCount(), undoSteps);
        std::vector<std::u16string> reported;
        for (int i = 0; i < messages.GetCount(); ++i)
            if (messages.GetMessage(i)->helpId == ODTView::kTextFileNotFound)
                reported.push_back(std::u16string(messages.GetMessage(i)->subject.Characters()));
        EXPECT_EQ(reported, std::vector<std::u16string>{std::u16string(path.Characters())});
        // Only the boxes shown since this case began are compared.
        EXPECT_EQ(std::vector<int>(BoxesShown().begin() + long(boxesBefore), BoxesShown().end()),
                  std::vector<int>{ODTView::kTextFileNotFound});
    }
}

// A clipboard import from an empty clipboard fails, as does a file import with no name, which
// reports the no-file-name message; no row and no undo step appear.
TEST_F(RowsTextCommandsTest, AnEmptyClipboardOrFileNameImportsNothing) {
    ODTView* view = ShowLedger(1);
    prompts.ScriptRowsTextImport([](DlgDatiTabImportModel& dialog) {
        dialog.SetFromClipboard(true);
        dialog.SetColumnHeader(false);
        return true;
    });
    EXPECT_FALSE(view->ImportRowsFromText());
    ScriptImport(nullptr, DefStrutDatiExport::kFormatText, false);
    EXPECT_FALSE(view->ImportRowsFromText());
    EXPECT_EQ(ReportedIds().back(), ODTView::kTextNoFileName);
    EXPECT_EQ(view->GetTable()->GetRowCount(), 1);
    EXPECT_EQ(History().GetUndoCount(), 0);
}

// For each format, the three rows are exported with a header, imported back as rows 3..5 and
// compared cell by cell with the originals, then undone so that every round starts from three
// rows. The texts hold separators, quotes, a backslash, a non-ASCII letter and a surrogate pair.
TEST_F(RowsTextCommandsTest, WhatTheGridExportsItImportsBackExactly) {
    ODTView* view = ShowLedger(3);
    ODTabDati* table = view->GetTable();
    // Control characters are no part of a stored text: the import drops them as typing does.
    const char16_t* texts[] = {u"comma, semi; \"quoted\"", u"12\" screen \\", u"Z\u00fcrich \U0001F600"};
    for (int i = 0; i < 3; ++i)
        table->GetRows().RowAt(i)->SetCellText(kText, CStringW(texts[i]));
    for (const int format : {DefStrutDatiExport::kFormatText, DefStrutDatiExport::kFormatAscii,
                             DefStrutDatiExport::kFormatCsv}) {
        SCOPED_TRACE(format);
        ScriptExport("round.txt", format, true);
        // Yes is queued for the replace question, which arises once an earlier format has left
        // round.txt behind.
        prompts.ScriptAnswer(PromptService::kYes);
        ASSERT_TRUE(view->ExportRowsToText());
        ScriptImport("round.txt", format, true);
        ASSERT_TRUE(view->ImportRowsFromText());
        ASSERT_EQ(table->GetRowCount(), 6);
        for (int i = 0; i < 3; ++i)
            for (const int column : {kText, kAmount, kDate})
                EXPECT_EQ(S(Cell(table, i + 3, column)), S(Cell(table, i, column))) << i << " " << column;
        Run(view, ODTView::kCmdUndo);
    }
}

// With the encoding box off, a file saved as UTF-8 still comes in whole; one
// in the ANSI code page reads as it always did.
TEST_F(RowsTextCommandsTest, AUtf8FileComesInWholeWithTheEncodingBoxOff) {
    const struct {
        const char* name;
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"utf8", "Description\r\nM\xC3\xBCller GmbH\r\n", u"M\u00FCller GmbH"},
        {"utf8 with mark",
         "\xEF\xBB\xBF"
         "Description\r\nJ\xC3\xA4ger AG\r\n",
         u"J\u00E4ger AG"},
        {"ansi code page", "Description\r\nZ\xFCrich \x80\r\n", u"Z\u00FCrich \u20AC"},
    };
    // Each case starts from an empty ledger, so the text column holds just the one imported value;
    // the header line Description routes the single field to it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ODTView* view = ShowLedger(0);
        Write("bank.txt", c.bytes);
        prompts.ScriptRowsTextImport([this](DlgDatiTabImportModel& dialog) {
            dialog.SetFromClipboard(false);
            dialog.SetFileName(Path("bank.txt"));
            dialog.SetFormatEntry(DefStrutDatiExport::kFormatText - 1);
            dialog.SetColumnHeader(true);
            // The encoding box is off in every case, and the expected texts show the file is still
            // read whole.
            dialog.SetUtf8(false);
            return true;
        });
        ASSERT_TRUE(view->ImportRowsFromText());
        EXPECT_EQ(Column(view->GetTable(), kText), (std::vector<std::u16string>{c.text}));
    }
}
