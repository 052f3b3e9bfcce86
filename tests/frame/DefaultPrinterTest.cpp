// The application printer follows the system's default printer: when a print,
// a preview or Printer setup starts after the default changed, a printer on
// another device is made anew; an unchanged default keeps the printer and its
// settings, and a job or preview under way keeps the printer it runs on.
// When every printer has gone, the print dialog names the PDF the print
// writes and the print says why it goes to a file. The system's printer list
// is a scripted one.
#include "AppWindowFixture.h"
#include "WindowCommandFixture.h"

#include "app/frame/DlgStampaVai.h"
#include "document/DocumentHost.h"
#include "platform/Canvas.h"
#include "platform/Printout.h"
#include "platform/qt/PrinterN.h"
#include "platform/test/ScriptedSystemPrinters.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

// One page; the callback runs while the page is drawn.
class OnePage : public Printout {
public:
    std::u16string GetTitle() const override { return u"One page"; }
    PageRange GetPageRange() const override { return PageRange{1, 1, 1, 1}; }
    bool HasPage(int page) override { return page == 1; }
    void PrintPage(int, Canvas&) override {
        if (onPage) onPage();
    }
    std::function<void()> onPage;
};

class DefaultPrinterTest : public AppWindowFixture {
protected:
    void SetUp() override {
        AppWindowFixture::SetUp();
        printers_.names = {u"Alpha", u"Beta"};
        printers_.defaultName = u"Alpha";
        previous_ = SetSystemPrinters(&printers_);
    }
    void TearDown() override {
        AppWindowFixture::TearDown();
        SetSystemPrinters(previous_);
    }
    // The printer a print road takes, marked with a PDF file of its own so
    // that a printer made anew (which has none) tells itself apart.
    PrinterN* Take(const char* mark) {
        auto* printer = static_cast<PrinterN*>(GetDocumentHost().GetPrinter());
        if (printer && mark) printer->SetPdfFile((folder_ / mark).u16string());
        return printer;
    }
    static std::u16string Output(PrinterN* printer) { return printer ? printer->GetOutputName() : u"<none>"; }

    ScriptedSystemPrinters printers_;
    SystemPrinters* previous_ = nullptr;
};

TEST_F(DefaultPrinterTest, AChangedDefaultMakesThePrinterAnewAnUnchangedOneKeepsIt) {
    Start();
    PrinterN* first = Take("first.pdf");
    ASSERT_NE(first, nullptr);
    // Nothing changed: the same printer with the file set on it.
    EXPECT_EQ(Output(Take(nullptr)), (folder_ / "first.pdf").u16string());

    // Another default: made anew, without the old printer's file.
    printers_.defaultName = u"Beta";
    EXPECT_TRUE(Output(Take(nullptr)).empty());
    Take("second.pdf");
    EXPECT_EQ(Output(Take(nullptr)), (folder_ / "second.pdf").u16string()) << "the change was taken once";

    // No default printer any more: made anew as well.
    printers_.defaultName.clear();
    printers_.names.clear();
    PrinterN* none = Take(nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->IsPdf()) << "without printers the printer writes PDF files";
    EXPECT_TRUE(Output(none).empty());
}

TEST_F(DefaultPrinterTest, AJobUnderWayKeepsItsPrinterUntilItEnds) {
    Start();
    PrinterN* printer = Take("job.pdf");
    ASSERT_NE(printer, nullptr);
    PrinterN* takenDuringJob = nullptr;
    OnePage page;
    page.onPage = [&] {
        printers_.defaultName = u"Beta";
        takenDuringJob = Take(nullptr);
    };
    pdfFiles_.ScriptFile((folder_ / "job.pdf").u16string());
    ASSERT_TRUE(printer->Print(page)) << TextToUtf8(CStringW(printer->GetLastError().c_str()));
    EXPECT_EQ(takenDuringJob, printer);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "job.pdf"));
    // The next start follows the change.
    EXPECT_TRUE(Output(Take(nullptr)).empty());
}

// The printer's last system printer and every other have gone: the print
// dialog names what the print will use, and the print says in a box why it
// writes a PDF file, once; the prints after it know.
TEST_F(DefaultPrinterTest, WithoutPrintersTheDialogNamesThePdfAndThePrintSaysWhy) {
    Start();
    ASSERT_NE(Take("before.pdf"), nullptr);
    printers_.names.clear();
    printers_.defaultName.clear();

    QtPromptService dialogs;
    SetPromptService(&dialogs);
    std::string shown;
    AnswerModal answer([&](QWidget& modal) {
        auto* box = qobject_cast<DlgStampaVai*>(&modal);
        ASSERT_NE(box, nullptr);
        shown = qobject_cast<QLabel*>(box->Item(DlgStampaVai::kControlPrinter))->text().toStdString();
        qobject_cast<QPushButton*>(box->Item(OrvDialogWindow::kIdCancel))->click();
    });
    PromptService::PrintFields fields;
    EXPECT_FALSE(GetPromptService().EditPrintFields(fields));
    SetPromptService(&prompts_);
    EXPECT_TRUE(answer.answered);
    EXPECT_EQ(shown, "PDF");

    OnePage page;
    PrinterN* printer = Take(nullptr);
    ASSERT_NE(printer, nullptr);
    for (const char* file : {"first.pdf", "second.pdf"}) {
        pdfFiles_.ScriptFile((folder_ / file).u16string());
        EXPECT_TRUE(printer->Print(page)) << file;
        EXPECT_TRUE(std::filesystem::exists(folder_ / file)) << file;
    }
    std::vector<std::string> boxes;
    for (const PromptService::Question& question : prompts_.Asked())
        if (question.kind == PromptService::Kind::kMessageOk) boxes.push_back(TextToUtf8(question.text));
    EXPECT_EQ(boxes, std::vector<std::string>{
                         "The printer Alpha is no longer available: the print is written to a PDF file"});
}

} // namespace
