// The address book and label file kinds: a new file of each kind, its table,
// views and arrangements, the layouts kept in the file, and the label print
// flow with the sheet scripted, a recording printer and a scripted preview.
#include "../document/DocumentListFixture.h"

#include "core/ListaContCampo.h"
#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DataUnitPosition.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/OrvDataView.h"
#include "document/OrvDataWindow.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/TipoVisteList.h"
#include "document/WindowList.h"
#include "platform/Printer.h"
#include "platform/test/RecordingCanvas.h"
#include "reports/OrvRubrica.h"
#include "reports/PrintoutEtichette.h"
#include "reports/RegisterAddressBookKinds.h"
#include "reports/StampaEtichetteSheet.h"
#include "reports/StruStampaEtichette.h"
#include "services/PrintAndReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using S = StruStampaEtichette;
using Sheet = StampaEtichetteSheet;

constexpr int kName = 1011;
constexpr int kTown = 1018;

// The same geometry is given to the info canvas and to every job's canvas, so the layout measured
// on one matches the pages recorded on the other.
PageGeometry A4() {
    return PageGeometry{2100, 2970, 2100, 2970, 0, 0, 254, 254, 1 << 24};
}

// A printer whose device is a recording canvas; each job's pages are
// recorded as the texts drawn on them.
class RecordingPrinter : public Printer {
public:
    std::u16string GetDeviceName() const override { return u"Recorder"; }
    std::u16string GetDriverName() const override { return {}; }
    std::u16string GetOutputName() const override { return {}; }
    std::unique_ptr<Canvas> MakeInfoCanvas() override {
        ++devicesMade;
        auto canvas = std::make_unique<RecordingCanvas>(254, true);
        canvas->SetPageGeometry(A4());
        return canvas;
    }
    // Drives the printout in the order a real job would: SetPrintParams, the page range,
    // BeginPrinting, BeginDocument, each page while HasPage holds, then the matching End calls,
    // and finally the params are cleared.
    bool Print(Printout& printout) override {
        JobOptions job;
        // Records false when no job was taken from the queue.
        landscape.push_back(TakeNextJob(job) && job.landscape);
        RecordingCanvas canvas(254, true);
        canvas.SetPageGeometry(A4());
        printout.SetPrintParams(&canvas);
        const Printout::PageRange range = printout.GetPageRange();
        printout.BeginPrinting();
        printout.BeginDocument(range.fromPage, range.toPage);
        // Only the latest job's pages are kept, so each test looks at its last print.
        pages.clear();
        for (int page = range.fromPage; page <= range.toPage && printout.HasPage(page); ++page) {
            canvas.ClearOps();
            printout.PrintPage(page, canvas);
            std::vector<std::string> texts;
            // Only text-in-rect operations are kept, so a label shows up as its drawn strings, for
            // example "Name17 " and "Zurich".
            for (const CanvasOp& op : canvas.OpsOfKind(CanvasOp::kTextInRect))
                texts.push_back(TextToUtf8(CStringW(op.text.c_str())));
            pages.push_back(texts);
        }
        lastJob_ = JobResult();
        lastJob_.target = u"labels.pdf";
        lastJob_.pagesPrinted = int(pages.size());
        lastJob_.lastPage = range.fromPage + int(pages.size()) - 1;
        if (lastJob_.lastPage == range.toPage)
            lastJob_.pagesLeftOut = CountPagesAfter(printout, range.toPage);
        printout.EndDocument();
        printout.EndPrinting();
        printout.SetPrintParams(nullptr);
        ++jobs;
        // A set error makes the job fail, but the job is still counted and its target and pages
        // are still recorded.
        return error.empty();
    }
    std::u16string GetLastError() const override { return error; }
    // A failure's cause; none: the job succeeds.
    std::u16string error;
    int jobs = 0;
    int devicesMade = 0;
    std::vector<bool> landscape;
    std::vector<std::vector<std::string>> pages;
};

// The documents' host of a window: the printer and a preview that paints
// page 1 three times and answers from a script (0 when it runs out).
class PrintingHost : public DocumentHost {
public:
    Printer* GetPrinter() override { return printer; }
    // Records whether setup was offered, then paints page 1 three times. Each round starts with
    // BeginPrinting and BeginDocument and has no End calls. The answer is taken from the front of
    // the script, or is 0 once the script runs out.
    int PrintPreview(Printer&, Printout& printout, const CStringW&, bool showSetup) override {
        setupShown.push_back(showSetup);
        RecordingCanvas canvas(254, true);
        canvas.SetPageGeometry(A4());
        printout.SetPrintParams(&canvas);
        for (int paint = 0; paint < 3; ++paint) {
            printout.BeginPrinting();
            printout.BeginDocument(1, 1);
            if (printout.HasPage(1)) printout.PrintPage(1, canvas);
        }
        printout.SetPrintParams(nullptr);
        if (answers.empty()) return 0;
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    Printer* printer = nullptr;
    std::vector<int> answers;
    std::vector<bool> setupShown;
};

class GridView : public OrvDataView {
public:
    using OrvDataView::OrvDataView;
    void Notify(int, int, int) override {}
    void GetPosition(DataUnitPosition&) const override {}
    bool IsGridView() const override { return true; }
    bool GetSelectedRowRange(int& first, int& last) const override {
        first = firstRow;
        last = lastRow;
        return first >= 0;
    }
    int firstRow = 0;
    int lastRow = 0;
};

class TableWindow : public OrvDataWindow {
public:
    explicit TableWindow(OrvCartella* document) : document_(document) {}
    OrvCartella* GetDocument() const override { return document_; }
    OrvDataView* GetCurrentView() const override { return view; }
    void GetPlacement(DataWindowPlacement&) const override {}
    bool OpenDataUnit(const DataUnitPosition&) override { return true; }
    OrvDataView* view = nullptr;

private:
    OrvCartella* document_;
};

class OneWindowList : public WindowList {
public:
    // The list knows only the one window, and finds it by document only while that window's
    // document matches.
    bool Contains(const OrvDataWindow* w) const override { return w && w == window; }
    void NotifyDocumentWindows(OrvCartella*, int, int, int) override {}
    void DetachDocumentWindows(OrvCartella*) override {}
    OrvDataWindow* FindByDocument(const OrvCartella* d) const override {
        return window && window->GetDocument() == d ? window : nullptr;
    }
    OrvDataWindow* window = nullptr;
};

class AddressBookTest : public DocumentListFixture {
protected:
    // The address book kinds are registered after the fixture's own SetUp and unregistered after
    // its TearDown, in reverse order.
    void SetUp() override {
        DocumentListFixture::SetUp();
        RegisterAddressBookKinds();
    }
    void TearDown() override {
        // This runs only if BookInWindow ran. The document lets go of the window and the previous
        // window list is restored before the fixture's teardown closes documents.
        if (window_) {
            document->SetActiveWindow(nullptr);
            SetWindowList(previousWindows_);
        }
        // BookInWindow replaced the host with the printing host, so the list is made the host
        // again.
        SetDocumentHost(&list);
        DocumentListFixture::TearDown();
        UnregisterAddressBookKinds();
    }

    OrvRubrica* NewBook(int kind) {
        // Returns nullptr when no document is made or when its action is not an OrvRubrica.
        document = list.NewDocument(NewFileDescriptor(400, kind, 100), false);
        if (!document) return nullptr;
        return dynamic_cast<OrvRubrica*>(document->GetAction());
    }
    // An address book of rows named "Name0", "Name1" ... in the window with
    // the printing host; unmodified.
    OrvRubrica* BookInWindow(int rows) {
        OrvRubrica* book = NewBook(120);
        if (!book) return nullptr;
        ODTabDati* table = book->GetTable();
        table->ReplaceAllRows(RigaList());
        for (int i = 0; i < rows; ++i) {
            RowRecord row;
            row.SetCellText(kName, Utf8ToText("Name" + std::to_string(i)));
            row.SetCellText(kTown, CStringW(u"Zurich"));
            table->GetRows().Append(row, true);
        }
        view_ = std::make_unique<GridView>(table, nullptr);
        window_ = std::make_unique<TableWindow>(document);
        window_->view = view_.get();
        windows_.window = window_.get();
        // The previous list is kept so that TearDown can put it back.
        previousWindows_ = SetWindowList(&windows_);
        document->SetActiveWindow(window_.get());
        host.printer = &printer;
        SetDocumentHost(&host);
        Answering(true);
        // Cleared last, so a test sees only the changes made by printing and the sheet.
        document->SetModified(false);
        return book;
    }
    // The sheet closes with button after edit worked it; the sheets seen are counted.
    void ScriptSheet(Sheet::Result button, std::function<void(Sheet&)> edit = {}) {
        // The lambda counts every time the sheet is shown, lets edit change the sheet, then closes
        // it with the given button.
        prompts.ScriptLabelSheet([this, button, edit](Sheet& sheet) {
            ++sheets;
            if (edit) edit(sheet);
            return sheet.Close(button);
        });
    }
    void ScriptPrintDialog(int copies = 1) {
        // Returning true accepts the print dialog with the requested number of copies.
        prompts.ScriptPrint([copies](PromptService::PrintFields& fields) {
            fields.copies = copies;
            return true;
        });
    }
    // Reads one column from every row of the main table as UTF-8, in row order.
    std::vector<std::string> Cells(int column) const {
        std::vector<std::string> cells;
        const ODTabDati* table = document->GetTable(OrvRubrica::kTableId);
        for (int row = 0; row < table->GetRowCount(); ++row) {
            CStringW text;
            table->GetCellText(row, column, text);
            cells.push_back(TextToUtf8(text));
        }
        return cells;
    }

    OrvCartella* document = nullptr;
    RecordingPrinter printer;
    PrintingHost host;
    int sheets = 0;
    std::unique_ptr<GridView> view_;

private:
    std::unique_ptr<TableWindow> window_;
    OneWindowList windows_;
    WindowList* previousWindows_ = nullptr;
};

TEST_F(AddressBookTest, EachKindMakesItsTableAndArrangement) {
    struct Case {
        int kind;
        const char* tableName;
        int firstOwnColumn;
        size_t codes;
    };
    // Kind 100 (Data) has no columns of its own and an empty arrangement; 110 (Labels) starts its
    // own columns at 1010 with 17 arrangement codes; 120 (Addresses) starts at 1010 with 18.
    for (const Case& c :
         {Case{100, "Data", 0, 0}, Case{110, "Labels", 1010, 17}, Case{120, "Addresses", 1010, 18}}) {
        OrvRubrica* book = NewBook(c.kind);
        ASSERT_NE(book, nullptr) << c.kind;
        EXPECT_EQ(document->GetKindCode(), OrvCartella::kKindAddressBook);
        EXPECT_EQ(document->GetMainTableId(), OrvRubrica::kTableId);
        EXPECT_EQ(book->GetMenuResource(0), 7210);
        EXPECT_EQ(book->GetMenuCaption(0), 7211);
        ODTabDati* table = book->GetTable();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(TextToUtf8(table->GetName()), c.tableName);
        EXPECT_EQ(table->GetRowCount(), 1);
        const ColonnaList& columns = table->GetBaseColumns();
        std::vector<int> numbers;
        for (int i = 0; i < columns.GetCount(); ++i)
            numbers.push_back(columns.ColumnAt(i)->Number);
        ASSERT_GE(numbers.size(), 6u);
        EXPECT_EQ(std::vector<int>(numbers.begin(), numbers.begin() + 6),
                  (std::vector<int>{1, 2, 1000, 1001, 1002, 1050}));
        // Kind 100 has only the six shared columns, so 0 stands in for its missing seventh.
        EXPECT_EQ(numbers.size() > 6 ? numbers[6] : 0, c.firstOwnColumn);
        S layout;
        book->GetLayout(0, layout);
        EXPECT_EQ(layout.ArrangementCodes().size(), c.codes);
        S second;
        book->GetLayout(1, second);
        // Both layouts of a new file start with the same arrangement.
        EXPECT_TRUE(second.GetArrangement().Equals(layout.GetArrangement()));
        EXPECT_EQ(layout.labelsAcross, 3);
        EXPECT_EQ(layout.labelsDown, 8);
        // Closed before the next kind, so every case starts with a fresh list.
        list.CloseAllWithoutQuestion();
    }
}

TEST_F(AddressBookTest, AddressColumnsAndViewsAreAsTheKindDefinesThem) {
    OrvRubrica* book = NewBook(120);
    ASSERT_NE(book, nullptr);
    ODTabDati* table = book->GetTable();
    EXPECT_EQ(table->GetKeyColumn(), 1010);
    struct Column {
        int number;
        const char* xmlName;
        int type;
        double width;
    };
    const Column expected[] = {
        {1010, "Acronym", FieldTypeInfo::kString, 250},
        {1024, "Salutation", FieldTypeInfo::kString, 250},
        {1011, "Name", FieldTypeInfo::kString, 250},
        {1012, "Company", FieldTypeInfo::kString, 450},
        {1014, "Address1", FieldTypeInfo::kString, 450},
        {1015, "Address2", FieldTypeInfo::kString, 450},
        {1016, "Address3", FieldTypeInfo::kString, 450},
        {1017, "Zip", FieldTypeInfo::kString, 150},
        {1018, "Town", FieldTypeInfo::kString, 250},
        {1019, "Province", FieldTypeInfo::kString, 100},
        {1020, "Country", FieldTypeInfo::kString, 250},
        {1022, "Phone", FieldTypeInfo::kString, 250},
        {1037, "MobilePhone", FieldTypeInfo::kString, 250},
        {1023, "Fax", FieldTypeInfo::kString, 250},
        {1026, "Email", FieldTypeInfo::kString, 250},
        {1029, "Www", FieldTypeInfo::kString, 250},
        {1030, "FiscalNumber", FieldTypeInfo::kString, 250},
        {1031, "VatNumber", FieldTypeInfo::kString, 250},
        {1027, "DateOfBirth", FieldTypeInfo::kDate, 250},
        {1028, "DateNotify", FieldTypeInfo::kDate, 250},
        {1035, "CreditLimit", FieldTypeInfo::kAmount, 250},
        {1036, "RecurringAmount", FieldTypeInfo::kAmount, 250},
        {1040, "BankName", FieldTypeInfo::kString, 250},
        {1041, "BankAccount", FieldTypeInfo::kString, 250},
        {1042, "BankClearing", FieldTypeInfo::kString, 250},
        {1025, "Code", FieldTypeInfo::kString, 150},
        {1021, "Notes", FieldTypeInfo::kString, 500},
    };
    const ColonnaList& columns = table->GetBaseColumns();
    // The six shared columns come first, followed by the 27 listed here, in table order rather
    // than number order: 1024 comes right after 1010.
    ASSERT_EQ(columns.GetCount(), 6 + int(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const ColumnRecord* column = columns.ColumnAt(6 + int(i));
        EXPECT_EQ(column->Number, expected[i].number) << i;
        EXPECT_EQ(TextToUtf8(column->GetXmlName()), expected[i].xmlName);
        EXPECT_EQ(column->Type.Type, expected[i].type) << expected[i].xmlName;
        EXPECT_EQ(column->Width, expected[i].width) << expected[i].xmlName;
        if (expected[i].type == FieldTypeInfo::kString) {
            EXPECT_EQ(column->Type.MaxLength, 1024);
        }
    }

    struct View {
        int number;
        const char* name;
        std::vector<int> shown;
    };
    // In each view, each of these columns is visible only if the view lists it as shown; Name is
    // visible in every view.
    const std::vector<int> hidden = {1000, 1001, 1002, 1050, 1010, 1030, 1031};
    const View views[] = {
        {1, "Base", {}},
        {10, "Select", {1000, 1001, 1050}},
        {2, "Complete", {1010, 1030, 1031, 1000, 1001, 1050}},
    };
    for (const View& v : views) {
        const ColonnaList* found = table->GetViews().FindView(v.number);
        ASSERT_NE(found, nullptr) << v.name;
        const ColonnaList& view = *found;
        EXPECT_EQ(TextToUtf8(view.GetName()), v.name);
        for (const int column : hidden) {
            const bool shown = std::find(v.shown.begin(), v.shown.end(), column) != v.shown.end();
            EXPECT_EQ(view.FindColumn(column)->Visible, shown) << v.name << " " << column;
        }
        EXPECT_TRUE(view.FindColumn(kName)->Visible);
    }
}

TEST_F(AddressBookTest, LayoutsSurviveSavingAndStayIndependent) {
    OrvRubrica* book = NewBook(120);
    ASSERT_NE(book, nullptr);
    S second;
    book->GetLayout(1, second);
    // Only layout 1 is changed: a margin of 150, and code 1025 added to the 18 codes to make 19.
    second.pageMarginLeft = 150;
    second.AppendCode(1025);
    EXPECT_TRUE(book->StoreLayout(1, second));
    EXPECT_TRUE(document->IsModified());

    const CStringW path = Path("book.qv2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
    ASSERT_TRUE(list.CloseDocument(document));
    bool wasOpen = false;
    document = list.OpenDocument(path, nullptr, wasOpen, false, true, false, false);
    ASSERT_NE(document, nullptr);
    auto* reopened = dynamic_cast<OrvRubrica*>(document->GetAction());
    ASSERT_NE(reopened, nullptr);
    ASSERT_NE(reopened->GetTable(), nullptr);
    CStringW row;
    // The layouts are kept as parameter rows under RUBR, one set for each of ETIC1 and ETIC2, and
    // they come back apart after the reopen.
    EXPECT_TRUE(document->GetParamRows()->HasParamRow(CStringW(u"RUBR"), CStringW(u"ETIC1"),
                                                      CStringW(u"ccStampa"), CStringW()));
    EXPECT_TRUE(document->GetParamRows()->HasParamRow(CStringW(u"RUBR"), CStringW(u"ETIC2"),
                                                      CStringW(u"ccDisposizioneCampi"), CStringW()));
    S first, again;
    reopened->GetLayout(0, first);
    reopened->GetLayout(1, again);
    EXPECT_EQ(first.pageMarginLeft, 0);
    EXPECT_EQ(first.ArrangementCodes().size(), 18u);
    EXPECT_EQ(again.pageMarginLeft, 150);
    EXPECT_EQ(again.ArrangementCodes().size(), 19u);

    // Without the rows the layouts are the defaults and the arrangements empty.
    document->GetParamRows()->DeleteParams(CStringW(u"RUBR"), CStringW(), CStringW());
    OrvRubrica plain(document, NewFileDescriptor(400, 120, 100), 2);
    plain.LoadKindSettings();
    S defaults;
    plain.GetLayout(1, defaults);
    EXPECT_EQ(defaults.pageMarginLeft, 0);
    EXPECT_EQ(defaults.labelsAcross, 3);
    EXPECT_TRUE(defaults.ArrangementCodes().empty());
}

TEST_F(AddressBookTest, PrintingFromTheSheetPrintsEveryRowOnItsPages) {
    // 18 rows go on a 3 x 8 sheet. Starting at row 3, column 2 leaves 17 labels on page 1, so
    // Name17 is the only label on page 2.
    OrvRubrica* book = BookInWindow(18);
    ASSERT_NE(book, nullptr);
    ScriptSheet(Sheet::kPrint, [](Sheet& sheet) {
        sheet.PrintPage().Controls().SetText(StampaLabelDlg::kHorizontal, CStringW(u"2"));
        sheet.PrintPage().Controls().SetText(StampaLabelDlg::kVertical, CStringW(u"3"));
    });
    ScriptPrintDialog();
    ASSERT_TRUE(book->PrintLabels(0));
    EXPECT_EQ(printer.jobs, 1);
    ASSERT_EQ(printer.pages.size(), 2u);
    // Page 1 starts at row 3, column 2: 24 - 6 - 1 = 17 labels.
    EXPECT_EQ(printer.pages[0].size(), 17u * 2);
    // Each label draws its name with a trailing space and its town as two separate texts, which is
    // why a page holds twice as many strings as labels.
    EXPECT_EQ(printer.pages[1], (std::vector<std::string>{"Name17 ", "Zurich"}));
    // The start is not kept; nothing else changed.
    EXPECT_FALSE(document->IsModified());
    // Only one info device is made for the whole flow, from the sheet to the printed job.
    EXPECT_EQ(printer.devicesMade, 1);
}

TEST_F(AddressBookTest, HugeCopiesAreRefusedAndTheMostAllowedArePrinted) {
    OrvRubrica* book = BookInWindow(1);
    ASSERT_NE(book, nullptr);
    const auto copies = [](const char16_t* typed) {
        return [typed](Sheet& sheet) { sheet.PrintPage().Controls().SetText(StampaLabelDlg::kCopies, CStringW(typed)); };
    };
    // This copy count is refused with a message before anything is laid out or printed, and
    // nothing in the document changes.
    ScriptSheet(Sheet::kPrint, copies(u"2147483647"));
    ScriptPrintDialog();
    EXPECT_FALSE(book->PrintLabels(0));
    EXPECT_EQ(CountMessages(StampaLabelDlg::kTextTooManyCopies), 1);
    EXPECT_EQ(printer.jobs, 0);
    EXPECT_EQ(printer.devicesMade, 0) << "nothing was laid out";
    EXPECT_FALSE(document->IsModified());

    // The most allowed: 9999 copies of one row on 24 labels a page.
    ScriptSheet(Sheet::kPrint, copies(u"9999"));
    ASSERT_TRUE(book->PrintLabels(0));
    EXPECT_EQ(printer.jobs, 1);
    // One row in 9999 copies at 24 labels a page gives (9999 + 23) / 24 = 417 pages. The last page
    // holds 9999 - 416 * 24 = 15 labels, which is 30 strings.
    ASSERT_EQ(printer.pages.size(), size_t((9999 + 23) / 24));
    EXPECT_EQ(printer.pages.front().size(), 24u * 2);
    EXPECT_EQ(printer.pages.back().size(), size_t(9999 % 24) * 2);
    EXPECT_EQ(printer.pages.back().front(), "Name0 ");
}

// Labels that go on past the print dialog's last page say how many pages were
// left out; a job that fails names its output and the cause.
TEST_F(AddressBookTest, APrintStoppedByItsRangeOrFailingSaysSo) {
    // 30 rows at 24 labels a page give 2 pages, which is inside the dialog's range, so no range
    // message appears.
    OrvRubrica* book = BookInWindow(30);
    ASSERT_NE(book, nullptr);
    ScriptSheet(Sheet::kPrint);
    ScriptPrintDialog();
    ASSERT_TRUE(book->PrintLabels(0));
    ASSERT_EQ(printer.pages.size(), 2u);
    EXPECT_EQ(CountMessages(kTextPrintRangeEnded), 0);

    ScriptSheet(Sheet::kPrint);
    // With the range ending at page 1, one page is printed and the message states that the 1 page
    // after it was left out.
    prompts.ScriptPrint([](PromptService::PrintFields& fields) {
        fields.lastPage = 1;
        return true;
    });
    ASSERT_TRUE(book->PrintLabels(0));
    EXPECT_EQ(printer.pages.size(), 1u);
    ASSERT_EQ(CountMessages(kTextPrintRangeEnded), 1);
    EXPECT_EQ(TextToUtf8(messages.GetMessage(0)->text),
              "1 pages printed up to page 1, where the print range ends; the 1 pages after it were left out");

    // A failing job yields one message whose subject is the job's target and whose text carries
    // the printer's error.
    printer.error = u"Permission denied";
    ScriptSheet(Sheet::kPrint);
    ScriptPrintDialog();
    book->PrintLabels(0);
    ASSERT_EQ(CountMessages(kTextPrintFailed), 1);
    EXPECT_EQ(TextToUtf8(messages.GetMessage(0)->subject), "labels.pdf");
    EXPECT_EQ(TextToUtf8(messages.GetMessage(0)->text), "Not printed: Permission denied");
}

TEST_F(AddressBookTest, CancelAndAnUnchangedPreviewLeaveTheFileUnmodified) {
    OrvRubrica* book = BookInWindow(3);
    ASSERT_NE(book, nullptr);
    EXPECT_FALSE(book->PrintLabels(0)) << "no script: the sheet is cancelled";
    EXPECT_FALSE(document->IsModified());

    ScriptSheet(Sheet::kPreview);
    // A preview answered with 0 offers setup once and prints nothing. With the sheet unchanged,
    // the file stays unmodified.
    host.answers = {0};
    EXPECT_TRUE(book->PrintLabels(0));
    EXPECT_EQ(host.setupShown, (std::vector<bool>{true}));
    EXPECT_EQ(printer.jobs, 0);
    EXPECT_FALSE(document->IsModified());

    ScriptSheet(Sheet::kPreview, [](Sheet& sheet) {
        ASSERT_TRUE(sheet.SelectPage(Sheet::kPageSettings));
        // Changing a margin in the sheet stores it even though the flow only previews. 1.5 cm is
        // kept as 150, and the page last selected becomes the start page.
        sheet.SettingsPage().Controls().SetText(DatiLabelDlg::kPageLeft, CStringW(u"1.5 cm"));
    });
    host.answers = {0};
    EXPECT_TRUE(book->PrintLabels(0));
    EXPECT_TRUE(document->IsModified());
    S layout;
    book->GetLayout(0, layout);
    EXPECT_EQ(layout.pageMarginLeft, 150);
    EXPECT_EQ(layout.GetStartPage(), Sheet::kPageSettings);
}

TEST_F(AddressBookTest, SetupInThePreviewOpensTheSheetAgainWithTheEditedValues) {
    OrvRubrica* book = BookInWindow(3);
    ASSERT_NE(book, nullptr);
    std::vector<std::string> seenMargins;
    ScriptSheet(Sheet::kPreview, [&](Sheet& sheet) {
        LabelPageControls& settings = sheet.SettingsPage().Controls();
        seenMargins.push_back(TextToUtf8(settings.GetText(DatiLabelDlg::kPageTop)));
        settings.SetText(DatiLabelDlg::kPageTop, CStringW(u"0.50 cm"));
        sheet.SelectPage(Sheet::kPageSettings);
    });
    ScriptPrintDialog(2);
    // The first preview answer, 2, shows the sheet again with the top margin edited in the first
    // round (0.50 cm). The second answer, 1, ends in one print job. Layout 1 keeps 0.50 cm as 50.
    host.answers = {2, 1};
    EXPECT_TRUE(book->PrintLabels(1));
    EXPECT_EQ(sheets, 2);
    EXPECT_EQ(seenMargins, (std::vector<std::string>{"0.00 cm", "0.50 cm"}));
    EXPECT_EQ(printer.jobs, 1);
    S layout;
    book->GetLayout(1, layout);
    EXPECT_EQ(layout.pageMarginTop, 50);
}

TEST_F(AddressBookTest, EmptyArrangementAndTooLongTextsStopBeforePrinting) {
    OrvRubrica* book = BookInWindow(3);
    ASSERT_NE(book, nullptr);
    // Deleting every field makes the arrangement empty: a message and no job, but the emptied
    // layout is still stored and the file is marked modified.
    ScriptSheet(Sheet::kPrint, [](Sheet& sheet) { sheet.ComposePage().CmDeleteAll(); });
    ScriptPrintDialog();
    EXPECT_TRUE(book->PrintLabels(0));
    EXPECT_EQ(CountMessages(S::kTextArrangementEmpty), 1);
    EXPECT_EQ(printer.jobs, 0);
    S layout;
    book->GetLayout(0, layout);
    EXPECT_TRUE(layout.ArrangementCodes().empty()) << "the layout is stored";
    EXPECT_TRUE(document->IsModified());

    // 30 labels across: no name fits; warned, No stores nothing.
    document->SetModified(false);
    // One field is added and the labels are set to 30 across, so the text no longer fits. The
    // yes/no warning is asked once, and answering No returns false with nothing stored.
    ScriptSheet(Sheet::kPrint, [](Sheet& sheet) {
        sheet.ComposePage().Controls().Select(DisponiCampiLabelDlg::kFieldList, 8);
        sheet.ComposePage().CmAddField();
        sheet.SelectPage(Sheet::kPageSettings);
        sheet.SettingsPage().Controls().SetText(DatiLabelDlg::kAcross, CStringW(u"30"));
    });
    prompts.ScriptAnswer(PromptService::kNo);
    EXPECT_FALSE(book->PrintLabels(1));
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kYesNo), 1);
    EXPECT_EQ(printer.jobs, 0);
    EXPECT_FALSE(document->IsModified());
}

TEST_F(AddressBookTest, MarginsWiderThanTheSheetAreReportedOnceThroughThePreview) {
    OrvRubrica* book = BookInWindow(3);
    ASSERT_NE(book, nullptr);
    // 15 cm on each side is wider than the sheet. With the too-long warning off, the size message
    // still appears only once, although the preview paints page 1 three times.
    ScriptSheet(Sheet::kPreview, [](Sheet& sheet) {
        sheet.PrintPage().Controls().SetChecked(StampaLabelDlg::kWarnTooLong, false);
        sheet.SelectPage(Sheet::kPageSettings);
        sheet.SettingsPage().Controls().SetText(DatiLabelDlg::kPageLeft, CStringW(u"15 cm"));
        sheet.SettingsPage().Controls().SetText(DatiLabelDlg::kPageRight, CStringW(u"15 cm"));
    });
    host.answers = {0};
    EXPECT_TRUE(book->PrintLabels(0));
    EXPECT_EQ(host.setupShown.size(), 1u);
    EXPECT_EQ(CountMessages(PrintoutEtichette::kTextLabelSize), 1);
}

TEST_F(AddressBookTest, PrintingEmptiesTheErrorsColumnAsOneUndoableEdit) {
    OrvRubrica* book = BookInWindow(3);
    ASSERT_NE(book, nullptr);
    ODTabDati* table = book->GetTable();
    CStringW typed(u"typed by the user");
    // Row 1 gets a typed text in the errors column. Printing empties that column in every row, and
    // a single Undo brings row 1's text back without touching the names.
    table->GetRows().RowAt(1)->SetCellText(OrvRubrica::kColumnErrors, typed);
    ScriptSheet(Sheet::kPrint);
    ScriptPrintDialog();
    ASSERT_TRUE(book->PrintLabels(0));
    EXPECT_EQ(Cells(OrvRubrica::kColumnErrors), (std::vector<std::string>{"", "", ""}));
    EXPECT_TRUE(document->IsModified());
    ASSERT_TRUE(document->GetUndoHistory().Undo(table));
    EXPECT_EQ(Cells(OrvRubrica::kColumnErrors), (std::vector<std::string>{"", "typed by the user", ""}));
    EXPECT_EQ(Cells(kName), (std::vector<std::string>{"Name0", "Name1", "Name2"}));
}

TEST_F(AddressBookTest, ASelectionPastTheRowsOrNoRowsPrintNoPage) {
    OrvRubrica* book = BookInWindow(3);
    ASSERT_NE(book, nullptr);
    // The selection 7..12 lies past the 3 rows. Printing only the selection is still offered and
    // the job runs, but no page is printed.
    view_->firstRow = 7;
    view_->lastRow = 12;
    bool offered = false;
    ScriptSheet(Sheet::kPrint, [&offered](Sheet& sheet) {
        offered = sheet.PrintPage().Controls().IsEnabled(StampaLabelDlg::kSelectedOnly);
    });
    ScriptPrintDialog();
    EXPECT_TRUE(book->PrintLabels(0));
    EXPECT_TRUE(offered);
    EXPECT_EQ(printer.jobs, 1);
    EXPECT_TRUE(printer.pages.empty());

    book->GetTable()->ReplaceAllRows(RigaList());
    // With no rows and no selection, printing only the selection is not offered and still no page
    // comes out.
    view_->firstRow = view_->lastRow = -1;
    ScriptSheet(Sheet::kPrint, [&offered](Sheet& sheet) {
        offered = sheet.PrintPage().Controls().IsEnabled(StampaLabelDlg::kSelectedOnly);
    });
    EXPECT_TRUE(book->PrintLabels(0));
    EXPECT_FALSE(offered);
    EXPECT_TRUE(printer.pages.empty());
}

TEST_F(AddressBookTest, WithoutAWindowOrPrinterNothingIsStored) {
    OrvRubrica* book = BookInWindow(3);
    ASSERT_NE(book, nullptr);
    // Without a printer, printing fails before anything is stored: the margin typed in the sheet,
    // the errors column and the modified flag all stay as they were.
    host.printer = nullptr;
    book->GetTable()->GetRows().RowAt(0)->SetCellText(OrvRubrica::kColumnErrors, CStringW(u"kept"));
    ScriptSheet(Sheet::kPrint, [](Sheet& sheet) {
        sheet.SelectPage(Sheet::kPageSettings);
        sheet.SettingsPage().Controls().SetText(DatiLabelDlg::kPageLeft, CStringW(u"1 cm"));
    });
    EXPECT_FALSE(book->PrintLabels(0));
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(Cells(OrvRubrica::kColumnErrors), (std::vector<std::string>{"kept", "", ""}));
    S layout;
    book->GetLayout(0, layout);
    EXPECT_EQ(layout.pageMarginLeft, 0);

    // Without an active window, printing fails before the sheet is shown, so the sheet count stays
    // at 1. It fails the same way for layout 2.
    document->SetActiveWindow(nullptr);
    host.printer = &printer;
    EXPECT_FALSE(book->PrintLabels(0));
    EXPECT_EQ(sheets, 1);
    EXPECT_FALSE(book->PrintLabels(2));
}

} // namespace
