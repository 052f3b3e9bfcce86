// The export's option sheet with real widgets: what the pages show and
// enable, what they store and when, the start page, the file chooser's
// relative names, and File > "Export file to &Html..." on the books sample
// end to end (sheet, file, replace question), greyed in an accounting file.
#include "AppWindowFixture.h"

#include "app/frame/ExportOptionsPageForm.h"
#include "app/frame/ExportOptionsSheet.h"
#include "app/frame/PeriodPageForm.h"
#include "app/frame/QtPromptService.h"
#include "app/frame/VatOptionsPageForm.h"
#include "core/LangString.h"
#include "document/ColonnaList.h"
#include "document/ODTabDati.h"
#include "document/RigaList.h"
#include "export/CB_ArchiviaTo_parametri.h"
#include "export/ConvertTo_Parametri.h"
#include "platform/Shell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

#include <sys/wait.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

// Shorthand turning a UTF-8 literal into the program's wide text type.
CStringW W(const char* utf8) {
    return Utf8ToText(utf8);
}

// Reads the whole file as raw bytes into a string, for exact comparison with what the test wrote.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Looks up control id on the page's form and casts it to T. It returns null when the page has no
// built form or the control is of another type, so callers check the result before use.
template <class T> T* Widget(ExportOptionsSheet& sheet, int page, int id) {
    ExportOptionsPageForm* form = sheet.Page(page);
    return form ? qobject_cast<T*>(form->Control(id)) : nullptr;
}

// Answers each modal widget once as it appears, with the handler for its
// kind; a widget no handler takes is recorded and closed.
class ModalAnswers {
public:
    using Handler = std::function<bool(QWidget&)>;
    // Polls every 5 ms for the active modal widget. The timer belongs to the object, so answering
    // stops when the object goes out of scope at the end of the test.
    explicit ModalAnswers(std::vector<Handler> handlers) : handlers_(std::move(handlers)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    // Class names of modal widgets that no handler accepted; each test checks this is empty at the
    // end.
    std::vector<std::string> unexpected;

private:
    // Sets an "answered" property on each modal, so one still open on the next tick is not handled
    // twice. Handlers are tried in order, and the first that returns true ends the search.
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->property("answered").toBool()) return;
        modal->setProperty("answered", true);
        for (const Handler& handler : handlers_)
            if (handler(*modal)) return;
        unexpected.push_back(modal->metaObject()->className());
        // Closing a modal that nothing answered keeps the test from waiting forever in that
        // widget's event loop.
        modal->close();
    }
    std::vector<Handler> handlers_;
    QTimer timer_;
};

// Accounts, VAT codes and totals are the only parts present, so only their boxes are expected on
// the include page. By-period starts off, which keeps the accounts' period combo disabled at
// first.
TEST(ExportOptionsSheetTest, AccountingIncludePageDrawsItsPeriodCombosAndStoresThem) {
    CB_ArchiviaTo_parametri options(3);
    options.hasAccounts = options.hasVatCodes = options.hasTotals = true;
    options.includeAccountsByPeriod = false;
    options.vatPeriodKind = 6;
    PromptService::ExportSheet request;
    request.title = W("Export file to MS Excel");
    request.pages = {4043, 5035};
    request.hideSelection = true;
    ExportOptionsSheet sheet(nullptr, request, options);
    sheet.show();
    QApplication::processEvents();
    ASSERT_EQ(sheet.Tabs()->count(), 2);
    // hideSelection hides the selection box, control 26, on the base page.
    EXPECT_FALSE(Widget<QCheckBox>(sheet, 0, 26)->isVisibleTo(sheet.Page(0)));
    ASSERT_TRUE(sheet.SetActivePage(1));
    QCheckBox* byPeriod = Widget<QCheckBox>(sheet, 1, 39);
    QComboBox* accountsKind = Widget<QComboBox>(sheet, 1, 40);
    QComboBox* vatKind = Widget<QComboBox>(sheet, 1, 42);
    ASSERT_TRUE(byPeriod && accountsKind && vatKind);
    // Categories and exchange rates are missing: their boxes are hidden.
    EXPECT_FALSE(Widget<QCheckBox>(sheet, 1, 31)->isVisibleTo(sheet.Page(1)));
    EXPECT_FALSE(accountsKind->isEnabled());
    // vatPeriodKind 6 shows the "6 Months (Semester)" entry in the VAT period combo, control 42.
    EXPECT_EQ(vatKind->currentText().toStdString(), "6 Months (Semester)");
    EXPECT_EQ(accountsKind->count(), 7);
    // Ticking by-period enables the accounts' period combo, which then lists 7 kinds.
    byPeriod->click();
    EXPECT_TRUE(accountsKind->isEnabled());
    // Index 0 of that combo is stored as -1 in accountsPeriodKind, as the check after Edit shows.
    accountsKind->setCurrentIndex(0);
    // After OK, maxPeriods reads 1000 although 5000 was typed into control 50.
    Widget<QLineEdit>(sheet, 1, 50)->setText(QStringLiteral("5000"));
    // Edit runs the sheet modally and returns only when it closes, so OK is clicked from a
    // zero-delay timer that fires inside that loop.
    QTimer::singleShot(0, &sheet, [&] { sheet.Button(OrvDialogWindow::kIdOk)->click(); });
    EXPECT_TRUE(sheet.Edit());
    EXPECT_TRUE(options.includeAccountsByPeriod);
    EXPECT_EQ(options.accountsPeriodKind, -1);
    EXPECT_EQ(options.vatPeriodKind, 6);
    EXPECT_EQ(options.maxPeriods, 1000);
    // includeCategories stays false because the categories box was hidden.
    EXPECT_FALSE(options.includeCategories);
}

// The accounting export's sheet hosts the VAT report's period and options
// forms on the record's export period and VAT options; a page never shown
// stores nothing, and a plain record gets neither page.
TEST(ExportOptionsSheetTest, AccountingSheetHostsThePeriodAndVatOptionsPages) {
    // Accounts and VAT codes with a period whose first and last dates equal their usable range,
    // 20240302 to 20241015.
    CB_ArchiviaTo_parametri options(3);
    options.hasAccounts = options.hasVatCodes = true;
    options.period.firstDate = options.period.usableFirstDate = u"20240302";
    options.period.lastDate = options.period.usableLastDate = u"20241015";
    // Keeps a copy of the VAT flags to show that OK, after visiting only the period page, leaves
    // them as they were.
    const auto flags = options.vatOptions.flags;
    PromptService::ExportSheet request;
    request.title = W("Export file to MS Excel");
    // Four pages are asked for: base, include, period and VAT options. The accounting record gets
    // all four, while the plain record below keeps only the base page.
    request.pages = {4043, 5035, 5010, 5001};
    request.hideSelection = true;
    {
        // Only the base page fits a plain record.
        ConvertTo_Parametri plain(3);
        ExportOptionsSheet sheet(nullptr, request, plain);
        EXPECT_EQ(sheet.Tabs()->count(), 1);
    }
    ExportOptionsSheet sheet(nullptr, request, options);
    sheet.show();
    QApplication::processEvents();
    // Page 2 already has its tab, but no form is built until it is activated, so Page and
    // PeriodForm return null.
    ASSERT_EQ(sheet.Tabs()->count(), 4);
    EXPECT_EQ(sheet.Tabs()->tabText(2).toStdString(), "Period");
    EXPECT_EQ(sheet.Page(2), nullptr);
    EXPECT_EQ(sheet.PeriodForm(), nullptr);

    ASSERT_TRUE(sheet.SetActivePage(2));
    PeriodPageForm* period = sheet.PeriodForm();
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->Model().helpTopic, 2233);
    // Picking the period radio and combo index 2 yields the dates 20240401 to 20240630 after OK.
    period->PeriodRadio()->click();
    period->PeriodCombo()->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand as a user's choice
    // would emit it.
    emit period->PeriodCombo()->activated(2);
    QTimer::singleShot(0, &sheet, [&] { sheet.Button(OrvDialogWindow::kIdOk)->click(); });
    EXPECT_TRUE(sheet.Edit());
    // The page active at OK, index 2, becomes the start page for the next sheet on these options.
    EXPECT_EQ(options.GetStartPage(), 2);
    EXPECT_TRUE(options.period.periodOn);
    EXPECT_EQ(TextToUtf8(options.period.begin), "20240401");
    EXPECT_EQ(TextToUtf8(options.period.end), "20240630");
    EXPECT_TRUE(options.vatOptions.flags == flags);

    // A second sheet on the same options reaches the VAT page. Toggling the totals-by-code box
    // stores its inverse in the flags, and the start page moves to 3.
    ExportOptionsSheet next(nullptr, request, options);
    next.show();
    QApplication::processEvents();
    ASSERT_TRUE(next.SetActivePage(3));
    VatOptionsPageForm* vat = next.VatForm();
    ASSERT_NE(vat, nullptr);
    QCheckBox* totals = vat->FlagBox(RiassuntoIva_Parametri::kTotalsByCode);
    ASSERT_NE(totals, nullptr);
    const bool wasOn = totals->isChecked();
    totals->click();
    QTimer::singleShot(0, &next, [&] { next.Button(OrvDialogWindow::kIdOk)->click(); });
    EXPECT_TRUE(next.Edit());
    EXPECT_EQ(options.vatOptions.flags[RiassuntoIva_Parametri::kTotalsByCode], !wasOn);
    EXPECT_EQ(options.GetStartPage(), 3);
}

TEST(ExportOptionsSheetTest, PagesEnableFromTheOptionsStoreWhenShownAndOkKeepsTheLastPage) {
    ConvertTo_Parametri options(1);
    options.outputFile = W("books.html");
    options.styleSheet = W("site.css");
    PromptService::ExportSheet request;
    request.title = W("Export file to Html");
    // Three Html pages. Only the base page is built at first; the others are built when activated.
    request.pages = {4040, 4045, 4041};
    ExportOptionsSheet sheet(nullptr, request, options);
    sheet.show();
    QApplication::processEvents();

    ASSERT_EQ(sheet.Tabs()->count(), 3);
    EXPECT_EQ(sheet.Tabs()->tabText(0).toStdString(), "Base");
    EXPECT_EQ(sheet.Tabs()->tabText(1).toStdString(), "Include");
    EXPECT_EQ(sheet.Tabs()->tabText(2).toStdString(), "Html Options");
    EXPECT_EQ(sheet.GetCurrentIndex(), 0);
    // No selection: the box is off and cannot be set.
    QCheckBox* selection = Widget<QCheckBox>(sheet, 0, 26);
    ASSERT_NE(selection, nullptr);
    // With no selection, the box is unchecked and disabled.
    EXPECT_FALSE(selection->isChecked());
    EXPECT_FALSE(selection->isEnabled());
    EXPECT_EQ(Widget<QLineEdit>(sheet, 0, 20)->text().toStdString(), "books.html");
    // Page 1 is never activated in this test, and it stays unbuilt to the end.
    EXPECT_FALSE(sheet.Page(1)->IsBuilt());

    ASSERT_TRUE(sheet.SetActivePage(2));
    QCheckBox* useSheet = Widget<QCheckBox>(sheet, 2, 50);
    QCheckBox* predefined = Widget<QCheckBox>(sheet, 2, 51);
    QCheckBox* border = Widget<QCheckBox>(sheet, 2, 60);
    QGroupBox* external = Widget<QGroupBox>(sheet, 2, 53);
    ASSERT_TRUE(useSheet && predefined && border && external);
    // The predefined sheet keeps the external group off although a name is there.
    EXPECT_TRUE(predefined->isEnabled());
    EXPECT_FALSE(external->isEnabled());
    EXPECT_EQ(Widget<QLineEdit>(sheet, 2, 55)->text().toStdString(), "site.css");

    // Right after these clicks, useStyleSheet and tableBorder in options still read false. Turning
    // the style sheet off disables the predefined box and the external group.
    border->click();
    useSheet->click();
    EXPECT_FALSE(options.useStyleSheet);
    EXPECT_FALSE(options.tableBorder) << "the whole page is stored at the click";
    EXPECT_FALSE(predefined->isEnabled());
    EXPECT_FALSE(external->isEnabled());
    // Turning the style sheet back on and unticking predefined enables the external group and its
    // browse button, control 56.
    useSheet->click();
    predefined->click();
    EXPECT_TRUE(external->isEnabled());
    EXPECT_TRUE(Widget<QPushButton>(sheet, 2, 56)->isEnabled());

    // The include page was never shown: OK leaves its fields alone.
    options.recheckFirst = true;
    options.includeFileInfo = true;
    Widget<QLineEdit>(sheet, 2, 55)->setText(QStringLiteral("other.css"));
    QTimer::singleShot(0, &sheet, [&] { sheet.Button(OrvDialogWindow::kIdOk)->click(); });
    // OK stores the shown pages: the edited name other.css reaches styleSheet, and the last active
    // page, 2, becomes the start page.
    EXPECT_TRUE(sheet.Edit());
    EXPECT_EQ(options.GetStartPage(), 2);
    EXPECT_EQ(TextToUtf8(options.styleSheet), "other.css");
    EXPECT_FALSE(sheet.Page(1)->IsBuilt());
    EXPECT_TRUE(options.recheckFirst);
    EXPECT_TRUE(options.includeFileInfo);

    // The next sheet opens where this one was left; Cancel answers false.
    ExportOptionsSheet next(nullptr, request, options);
    // The index check runs inside the timer, while Edit is running, so it sees the page the sheet
    // opened on. Cancel makes Edit return false.
    QTimer::singleShot(0, &next, [&] {
        EXPECT_EQ(next.GetCurrentIndex(), 2);
        next.Button(OrvDialogWindow::kIdCancel)->click();
    });
    EXPECT_FALSE(next.Edit());
}

// Whole-window export tests. SetUp sets the desktop opener to the command "true", a program that
// exits at once, and TearDown restores it. TearDown also puts back the scripted prompts_ after
// tests switch to real dialogs.
class ExportInTheWindowTest : public AppWindowFixture {
protected:
    void SetUp() override {
        AppWindowFixture::SetUp();
        // A written file is "displayed" by a program that does nothing.
        previousOpener_ = Shell::DesktopOpener();
        Shell::SetDesktopOpener("true");
    }
    void TearDown() override {
        SetPromptService(&prompts_);
        Shell::SetDesktopOpener(previousOpener_);
        AppWindowFixture::TearDown();
    }
    // Copies the books sample into folder_ and opens the copy through the client, pumping events
    // so its window exists. The copy throws if the sample is missing, after the existence check
    // reports it.
    OrvCartella* OpenBooks() {
        const std::filesystem::path sample = std::filesystem::path(ORV_SAMPLES) / "books.qv2";
        EXPECT_TRUE(std::filesystem::exists(sample)) << sample;
        std::filesystem::copy_file(sample, folder_ / "books.qv2");
        OrvCartella* document = Client().OpenFile(Utf8ToText((folder_ / "books.qv2").string()));
        QApplication::processEvents();
        return document;
    }

    // Prompt service with real dialogs, installed by tests that answer the modal widgets through
    // ModalAnswers.
    QtPromptService dialogs_;
    std::string previousOpener_;
};

TEST_F(ExportInTheWindowTest, FileExportToHtmlOpensTheSheetWritesAValidPageAndAsksBeforeReplacing) {
    Start();
    ASSERT_NE(OpenBooks(), nullptr);
    // The Html export command must be enabled for the books file before it is run.
    ASSERT_TRUE(Frame().QueryCommand(2231).enabled);
    // Switches to real dialogs, so the sheet and the replace question appear as modal widgets.
    SetPromptService(&dialogs_);
    int sheets = 0;
    int questions = 0;
    // The first handler checks the sheet's title, start page and default output name, then clicks
    // OK. The second answers No to a message box. The counters record how often each appeared.
    ModalAnswers answers({
        [&](QWidget& w) {
            auto* sheet = qobject_cast<ExportOptionsSheet*>(&w);
            if (!sheet) return false;
            ++sheets;
            EXPECT_EQ(sheet->windowTitle().toStdString(), TextToUtf8(LoadLangString(3215)));
            EXPECT_EQ(sheet->GetCurrentIndex(), 0);
            EXPECT_EQ(sheet->Tabs()->tabText(0).toStdString(), "Base");
            QLineEdit* output = Widget<QLineEdit>(*sheet, 0, 20);
            EXPECT_TRUE(output && output->text() == QStringLiteral("books.html"));
            sheet->Button(OrvDialogWindow::kIdOk)->click();
            return true;
        },
        [&](QWidget& w) {
            auto* box = qobject_cast<QMessageBox*>(&w);
            if (!box) return false;
            ++questions;
            EXPECT_NE(box->text().toStdString().find("File already exists: Rewrite?"), std::string::npos);
            EXPECT_EQ(box->windowTitle().toStdString(), "Orvane");
            box->button(QMessageBox::No)->click();
            return true;
        },
    });
    const std::filesystem::path page = folder_ / "books.html";
    EXPECT_TRUE(Frame().RunCommand(2231));
    QApplication::processEvents();
    EXPECT_EQ(sheets, 1);
    ASSERT_TRUE(std::filesystem::exists(page));
    // xmllint checks the page against its DTD without network access. std::system returns a wait
    // status, decoded with WIFEXITED and WEXITSTATUS, so only a normal exit with code 0 passes.
    const std::string command = "xmllint --noout --nonet --valid '" + page.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    {
        // Overwrites the page with "old" so the second export finds an existing file. Answering No
        // to the replace question must leave exactly these bytes.
        std::ofstream old(page, std::ios::binary | std::ios::trunc);
        old << "old";
    }
    EXPECT_TRUE(Frame().RunCommand(2231));
    QApplication::processEvents();
    EXPECT_EQ(sheets, 2);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(ReadAll(page), "old");
    EXPECT_TRUE(answers.unexpected.empty());
}

// The sheet is given the books document, so a chosen file inside that document's folder is shown
// relative to it.
TEST_F(ExportInTheWindowTest, ChosenStyleSheetsAreStoredRelativeInsideTheFilesFolder) {
    Start();
    OrvCartella* books = OpenBooks();
    ASSERT_NE(books, nullptr);
    ConvertTo_Parametri options(2);
    PromptService::ExportSheet request;
    request.document = books;
    request.pages = {4042};
    ExportOptionsSheet sheet(nullptr, request, options);
    sheet.show();
    QApplication::processEvents();
    QPushButton* browse = Widget<QPushButton>(sheet, 0, 33);
    QLineEdit* xslt = Widget<QLineEdit>(sheet, 0, 32);
    ASSERT_TRUE(browse && xslt);
    // Two scripted answers are used in order by the two browse clicks. The path under folder_
    // comes back as "styles/page.xsl"; the one outside stays absolute.
    prompts_.ScriptFile(Utf8ToText((folder_ / "styles" / "page.xsl").string()));
    prompts_.ScriptFile(W("/usr/share/page.xsl"));
    browse->click();
    EXPECT_EQ(xslt->text().toStdString(), "styles/page.xsl");
    browse->click();
    EXPECT_EQ(xslt->text().toStdString(), "/usr/share/page.xsl");
    // StoreData writes the page to options without OK, and the name chosen last lands in
    // styleSheet.
    EXPECT_TRUE(sheet.Page(0)->StoreData());
    EXPECT_EQ(TextToUtf8(options.styleSheet), "/usr/share/page.xsl");
}

// The company sample: File > "Export file to MS Excel..." opens the
// accounting sheet with its real include, period and VAT pages, and OK writes
// a workbook with the accounting parts; the transactions are as they were.
TEST_F(ExportInTheWindowTest, AnAccountingFileExportsToExcelThroughItsSheet) {
    Start();
    const std::string company = DoubleEntryFile();
    OrvCartella* document = Client().OpenFile(Utf8ToText(company));
    ASSERT_NE(document, nullptr);
    QApplication::processEvents();
    for (const int id : {2230, 2231, 2232})
        EXPECT_TRUE(Frame().QueryCommand(id).enabled) << id;
    // Table 103's column count and its column 1200 are read after the export to show they are
    // unchanged.
    ODTabDati* transactions = document->GetTable(103);
    ASSERT_NE(transactions, nullptr);
    const int columns = transactions->GetBaseColumns().GetCount();

    SetPromptService(&dialogs_);
    std::vector<int> pages;
    ModalAnswers answers({
        [&](QWidget& w) {
            auto* sheet = qobject_cast<ExportOptionsSheet*>(&w);
            if (!sheet) return false;
            for (int i = 0; i < sheet->GetPageCount(); ++i)
                pages.push_back(sheet->GetPage(i)->GetDialogId());
            EXPECT_TRUE(sheet->SetActivePage(1));
            EXPECT_NE(Widget<QCheckBox>(*sheet, 1, 39), nullptr);
            // The cards are off by default in a workbook: asked for here.
            QCheckBox* cards = Widget<QCheckBox>(*sheet, 1, 35);
            EXPECT_TRUE(cards && !cards->isChecked());
            if (cards) cards->click();
            EXPECT_TRUE(sheet->SetActivePage(2));
            EXPECT_NE(sheet->PeriodForm(), nullptr);
            EXPECT_TRUE(sheet->SetActivePage(3));
            EXPECT_NE(sheet->VatForm(), nullptr);
            sheet->Button(OrvDialogWindow::kIdOk)->click();
            return true;
        },
    });
    EXPECT_TRUE(Frame().RunCommand(2230));
    QApplication::processEvents();
    EXPECT_EQ(pages, (std::vector<int>{4043, 5035, 5010, 5001}));
    // The workbook is written into folder_ as company.excel.xml.
    const std::filesystem::path workbook = folder_ / "company.excel.xml";
    ASSERT_TRUE(std::filesystem::exists(workbook));
    // No --valid here: only well-formed XML is checked.
    const std::string command = "xmllint --noout --nonet '" + workbook.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    const std::string bytes = ReadAll(workbook);
    // Each part is found by its sheet-name attribute, and the card sheet is matched by its prefix
    // only.
    for (const char* sheetName :
         {"ss:Name=\"AccountsPeriods\"", "ss:Name=\"VatReport_1\"", "ss:Name=\"AccountCard_"})
        EXPECT_NE(bytes.find(sheetName), std::string::npos) << sheetName;
    EXPECT_EQ(transactions->GetBaseColumns().GetCount(), columns);
    // After the export, no transaction row may hold text in column 1200.
    for (int row = 0; row < transactions->GetRowCount(); ++row) {
        CStringW group;
        EXPECT_FALSE(transactions->GetRows().GetCellText(row, 1200, group) && group.HasText()) << row;
    }
    EXPECT_TRUE(answers.unexpected.empty());
}

} // namespace
