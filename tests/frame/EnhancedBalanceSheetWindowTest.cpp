// The enhanced balance sheet in the window (offscreen): the real sheet and
// pages, "P&rint" writing a PDF without the preview or a print dialog, and a
// text typed on the base page kept in the file.
#include "PdfTools.h"
#include "WindowCommandFixture.h"

#include "accounting/ContDoppia.h"
#include "accounting/ReportBilancioOpzioni.h"
#include "app/frame/PP_ChiaveTesto.h"
#include "app/frame/PeriodPropertyPage.h"
#include "app/frame/Pr2AppWindow.h"
#include "app/frame/QtDataWindow.h"
#include "app/frame/ReportBilancioBasePage.h"
#include "app/frame/ReportMarginiPage.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLPropertySheet.h"
#include "app/frame/TPrinterAbortDlgN.h"
#include "document/DocumentSaver.h"
#include "document/ODTabDati.h"
#include "document/RowRecord.h"
#include "platform/qt/PrinterN.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QRegularExpression>
#include <QTimer>

#include <filesystem>
#include <functional>

namespace {

using R = ReportBilancioOpzioni;

// The sheet built as the window builds it, over a record.
struct Sheet {
    // Builds the sheet the way the window builds it. The pages take the sheet as their Qt parent,
    // so the sheet owns and frees them, and the order of construction gives the tab order. The
    // sheet is shown and events are processed so the pages fill their controls before the checks.
    explicit Sheet(ReportBilancioOpzioni& record, bool hasCurrencies = false)
        : sheet(nullptr, u"Enhanced balance sheet", record.GetStartPage()) {
        sheet.okCaption = u"Previe&w";
        sheet.extraCaption = u"P&rint";
        base = new ReportBilancioBasePage(&sheet, record, hasCurrencies);
        period = new PeriodPropertyPage(&sheet, record.period, 0);
        margins = new ReportMarginiPage(&sheet, record.margins);
        texts = new PP_ChiaveTesto(&sheet, record.defaultSectionTexts, record.sectionTexts);
        sheet.show();
        QApplication::processEvents();
    }
    // The sheet is declared first, so it exists before the pages that point at it are made.
    TLPropertySheet sheet;
    ReportBilancioBasePage* base;
    PeriodPropertyPage* period;
    ReportMarginiPage* margins;
    PP_ChiaveTesto* texts;
};

TEST(EnhancedBalanceSheetPagesTest, PagesShowTheRecordAndPrintClosesWithItsFlag) {
    ReportBilancioOpzioni record(nullptr);
    record.texts[R::kHeaderRow1] = u"Acme";
    record.texts[R::kProfitCurrent] = u"2024";
    // Start page 99 lies past the four pages, which is what the first-page check below relies on.
    record.SetStartPage(99);
    Sheet s(record);
    std::string tabs;
    for (int i = 0; i < s.sheet.GetPageCount(); ++i)
        tabs += s.sheet.GetPage(i)->windowTitle().toStdString() + "|";
    EXPECT_EQ(tabs, "Base|Period|Margins|Texts|");
    // A start page outside the sheet opens the first.
    EXPECT_EQ(s.sheet.GetCurrentIndex(), 0);
    EXPECT_EQ(s.sheet.Button(TLPropertySheet::kIdExtra)->text().toStdString(), "P&rint");
    EXPECT_EQ(s.sheet.Button(OrvDialogWindow::kIdOk)->text().toStdString(), "Previe&w");
    EXPECT_EQ(TextToUtf8(s.base->Edit(Dlg_ReportBilancio::kRow1)->GetText()), "Acme");
    EXPECT_EQ(TextToUtf8(s.base->Edit(Dlg_ReportBilancio::kProfitCurrent)->GetText()), "2024");
    // With hasCurrencies false, the account currency box is hidden.
    EXPECT_TRUE(s.base->Box(R::kAccountCurrency)->isHidden());
    EXPECT_TRUE(s.base->Box(R::kPercentages)->isChecked());

    // A period chosen on the record shows its texts when the base page is shown again.
    ASSERT_TRUE(s.sheet.SetActivePage(2));
    EXPECT_FALSE(s.margins->Edit(Dlg_ReportMargini::kRightEdit)->isEnabled());
    EXPECT_EQ(TextToUtf8(s.margins->Edit(0)->GetText()), "6.50 cm");
    s.margins->Edit(0)->SetText(u"2.5 cm");
    record.period.periodOn = true;
    record.period.begin = u"20240201";
    record.period.end = u"20240229";
    ASSERT_TRUE(s.sheet.SetActivePage(0));
    EXPECT_EQ(s.base->Edit(Dlg_ReportBilancio::kProfitCurrent)->GetText(), record.period.GetPeriodText());
    // With a period on, the prior-year edit and box are disabled.
    EXPECT_FALSE(s.base->Edit(Dlg_ReportBilancio::kBalancePrior)->isEnabled());
    EXPECT_FALSE(s.base->Box(R::kPriorYear)->isEnabled());
    s.base->Edit(Dlg_ReportBilancio::kRow3)->SetText(u"Typed");

    // P&rint closes the sheet, sets closedByExtra, stores the open page in closedPage, and writes
    // every page back into the record.
    QTest::mouseClick(s.sheet.Button(TLPropertySheet::kIdExtra), Qt::LeftButton);
    EXPECT_FALSE(s.sheet.isVisible());
    EXPECT_TRUE(s.sheet.closedByExtra);
    EXPECT_EQ(s.sheet.closedPage, 0);
    // Margins are kept in hundredths of a centimetre: the typed "2.5 cm" becomes "250".
    EXPECT_TRUE(record.margins.TextEquals(1, u"250"));
    EXPECT_EQ(TextToUtf8(record.texts[R::kHeaderRow3]), "Typed");
    // The year's heading was kept under the period's.
    EXPECT_EQ(TextToUtf8(record.texts[R::kProfitCurrent]), "2024");
    EXPECT_EQ(record.texts[R::kProfitPeriod], record.period.GetPeriodText());
}

class EnhancedBalanceSheetWindowTest : public WindowCommandFixture {
protected:
    // Returns nullptr when there is no active data window, no document, or an action that is not a
    // ContDoppia.
    ContDoppia* Logic() {
        QtDataWindow* window = Client().GetActiveDataWindow();
        OrvCartella* document = window ? window->GetDocument() : nullptr;
        return document ? dynamic_cast<ContDoppia*>(document->GetAction()) : nullptr;
    }
    // Answers the sheet with typed on row 3 then presses the button; a
    // question is answered Yes; any other dialog is closed, until StopAnswering.
    void AnswerSheet(int button, const CStringW& typed) {
        // Must be called before the menu command, because the sheet is modal and RunMenuCommand
        // only returns after it closes.
        button_ = button;
        typed_ = typed;
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { AnswerStep(); });
        timer_.start();
    }
    void StopAnswering() { timer_.stop(); }
    void AnswerStep() {
        QWidget* modal = QApplication::activeModalWidget();
        // Only the first sheet is answered; sheetSeen keeps later ticks away from it. Text is
        // typed only when typed_ is non-empty.
        if (auto* sheet = qobject_cast<TLPropertySheet*>(modal); sheet && !sheetSeen) {
            sheetSeen = true;
            sheetTitle = sheet->windowTitle().toStdString();
            auto* base = qobject_cast<ReportBilancioBasePage*>(sheet->GetPage(0));
            if (base && typed_.HasText()) base->Edit(Dlg_ReportBilancio::kRow3)->SetText(typed_);
            QTest::mouseClick(sheet->Button(button_), Qt::LeftButton);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            ++questions;
            // done(Yes) both answers the question and closes it, so its exec() returns.
            box->done(QMessageBox::Yes);
        } else if (qobject_cast<TPrinterAbortDlgN*>(modal)) {
            // The printing dialog, modal while the job runs.
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            // Any other dialog is counted and rejected, so the test fails on the count instead of
            // blocking.
            ++otherDialogs;
            dialog->reject();
        }
    }
    bool sheetSeen = false;
    int questions = 0;
    int otherDialogs = 0;
    std::string sheetTitle;

private:
    int button_ = 0;
    CStringW typed_;
    // Stopped with the fixture, so no answer outlives the test.
    QTimer timer_;
};

// Flow: a profitable transaction is added, the sheet is answered with P&rint, the PDF is checked,
// and the document is saved and reopened to find the typed text.
TEST_F(EnhancedBalanceSheetWindowTest, PrintWritesThePdfAndTheTypedTextStaysInTheFile) {
    StartOnSample("company.qv2");
    ContDoppia* logic = Logic();
    ASSERT_NE(logic, nullptr);
    // A large sale makes the sample's year a profit.
    ODTabDati* accounts = logic->GetAccounts();
    ODTabDati* transactions = logic->GetTransactions();
    ASSERT_TRUE(accounts && transactions);
    CStringW asset, revenue;
    for (int i = 0; i < accounts->GetRowCount(); ++i) {
        const RowRecord& row = *accounts->GetRows().RowAt(i);
        const CStringW account = row.CellText(1011);
        if (!account.HasText()) continue;
        // The first accounts whose column 1013 reads "1" and "4" become the debit and credit of
        // the sale.
        if (!asset.HasText() && row.CellText(1013) == CStringW(u"1")) asset = account;
        if (!revenue.HasText() && row.CellText(1013) == CStringW(u"4")) revenue = account;
    }
    ASSERT_TRUE(asset.HasText() && revenue.HasText());
    // The row count before the append is the index of the new row.
    const int row = transactions->GetRowCount();
    ASSERT_TRUE(transactions->AppendEmptyRow());
    for (const auto& [column, text] : {std::pair<int, CStringW>{1010, CStringW(u"20240630")},
                                       {1012, CStringW(u"Big sale")},
                                       {1350, asset},
                                       {1351, revenue},
                                       {1352, CStringW(u"10000000.00")}}) {
        // SetCellText takes a modifiable string, so each text is copied first. UpdateAfterChange
        // runs after every cell, as it does after a single edit.
        CStringW typed = text;
        ASSERT_TRUE(transactions->SetCellText(row, column, typed));
        logic->GetDocument()->UpdateAfterChange(true);
    }
    const std::filesystem::path pdf = folder_ / "balance.pdf";
    // The next file question is answered with this path, and each request is recorded in
    // fileRequests with its proposed name.
    pdfFiles_.ScriptFile(pdf.u16string());
    ASSERT_TRUE(MenuItemEnabled(ContDoppia::kCmdEnhancedBalanceSheet));

    AnswerSheet(TLPropertySheet::kIdExtra, u"Typed on the base page");
    RunMenuCommand(ContDoppia::kCmdEnhancedBalanceSheet);
    StopAnswering();
    QApplication::processEvents();
    EXPECT_TRUE(sheetSeen);
    EXPECT_EQ(sheetTitle, "Enhanced balance sheet");
    EXPECT_EQ(otherDialogs, 0);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // The file question and the PDF name the report, not the program.
    ASSERT_EQ(pdfFiles_.fileRequests.size(), 1u);
    // The proposal is built from the document's name "company" and the sheet's title, in the
    // document's folder.
    EXPECT_EQ(pdfFiles_.fileRequests[0].proposedFile,
              (folder_ / "company - Enhanced balance sheet.pdf").u16string());
    const std::string info = RunPdfTool("pdfinfo", {QString::fromStdString(pdf.string())});
    EXPECT_TRUE(QRegularExpression("(^|\\n)Title:\\s+Enhanced balance sheet\\n")
                    .match(QString::fromStdString(info))
                    .hasMatch())
        << info;
    // pdftotext with "-" writes the text to standard output, which RunPdfTool returns.
    std::string text = RunPdfTool("pdftotext", {QString::fromStdString(pdf.string()), "-"});
    // The "fi" of "Profit" may come back as one ligature.
    for (size_t at = text.find("\xef\xac\x81"); at != std::string::npos; at = text.find("\xef\xac\x81"))
        text.replace(at, 3, "fi");
    for (const char* expected :
         {"TOTAL ASSETS", "TOTAL LIABILITIES", "TOTAL REVENUE", "Profit", "Typed on the base page"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // A question counted here would have been answered Yes without being seen, so none is allowed.
    EXPECT_EQ(questions, 0);
    // The date and the page number too are inside 1 cm of the sheet's edges.
    ExpectWordsInsideMargins(pdf.string(), 28.35);

    // Saved and read again, the typed text is there.
    OrvCartella* document = logic->GetDocument();
    // Printing changed the document, since the typed row-3 text went into its report variables.
    EXPECT_TRUE(document->IsModified());
    const CStringW saved = Utf8ToText((folder_ / "saved.qv2").string());
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, saved));
    ASSERT_TRUE(GetDocumentList()->Close(document, false));
    QApplication::processEvents();
    OrvCartella* reopened = Client().OpenFile(saved);
    ASSERT_NE(reopened, nullptr);
    auto* reread = dynamic_cast<ContDoppia*>(reopened->GetAction());
    ASSERT_NE(reread, nullptr);
    // After the reload, report variable 12 holds the text typed on row 3.
    EXPECT_TRUE(reread->GetReportVariables().TextEquals(12, u"Typed on the base page"));
}

} // namespace
