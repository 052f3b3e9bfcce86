// The enhanced statement in the window (offscreen): the real sheet and its
// pages, "P&rint" writing a PDF of the fixture's two parts, and the preview,
// whose "&Setup" brings the sheet back.
#include "PdfTools.h"
#include "WindowCommandFixture.h"

#include "accounting/ContCassa.h"
#include "accounting/ReportSempliceOpzioni.h"
#include "app/frame/PP_ChiaveTesto.h"
#include "app/frame/PeriodPropertyPage.h"
#include "app/frame/Pr2AppWindow.h"
#include "app/frame/QtDataWindow.h"
#include "app/frame/ReportMarginiPage.h"
#include "app/frame/ReportSempliceBasePage.h"
#include "app/frame/TApxPreviewWin.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLPropertySheet.h"
#include "document/ODTabDati.h"
#include "document/RigaList.h"
#include "platform/qt/PrinterN.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using R = ReportSempliceOpzioni;
using Model = Dlg_ReportSemplice;

// Reads an edit's text as UTF-8 for comparing with string literals.
std::string Shown(TLEdit* edit) {
    return TextToUtf8(edit->GetText());
}

TEST(EnhancedStatementPagesTest, PagesShowTheRecordThePeriodsTextsAndPrintClosesWithItsFlag) {
    ReportSempliceOpzioni record(nullptr);
    record.texts[R::kHeaderRow1] = u"Acme";
    record.texts[R::kHeaderRow4] = u"Year";
    record.texts[R::kInitialDate] = u"01.01.2024";
    record.texts[R::kFinalDate] = u"31.12.2024";
    record.texts[R::kPreviousYear] = u"2023";
    // Start page 99 lies past the four pages, which is what the first-page check below relies on.
    record.SetStartPage(99);
    TLPropertySheet sheet(nullptr, u"Enhanced statement", record.GetStartPage());
    sheet.okCaption = u"Previe&w";
    sheet.extraCaption = u"P&rint";
    // The pages take the sheet as their Qt parent, which owns and frees them; only the base page
    // is kept to be read.
    auto* base = new ReportSempliceBasePage(&sheet, record);
    new PeriodPropertyPage(&sheet, record.period, 0);
    new ReportMarginiPage(&sheet, record.margins);
    new PP_ChiaveTesto(&sheet, record.defaultRowTexts, record.rowTexts);
    sheet.show();
    QApplication::processEvents();

    std::string tabs;
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        tabs += sheet.GetPage(i)->windowTitle().toStdString() + "|";
    EXPECT_EQ(tabs, "Base|Period|Margins|Texts|");
    // A start page outside the sheet opens the first.
    EXPECT_EQ(sheet.GetCurrentIndex(), 0);
    // findChildren lists the groups in creation order, which is the order compared below.
    std::vector<std::string> groups;
    for (QGroupBox* group : base->findChildren<QGroupBox*>())
        groups.push_back(group->title().toStdString());
    EXPECT_EQ(groups, (std::vector<std::string>{"Page header", "Column header", "Print pages",
                                                "Include in printout"}));
    EXPECT_EQ(Shown(base->Edit(Model::kRow1)), "Acme");
    EXPECT_EQ(Shown(base->Edit(Model::kInitialDate)), "01.01.2024");
    EXPECT_TRUE(base->Box(R::kAccounts)->isChecked());
    EXPECT_FALSE(base->Box(R::kPercentages)->isChecked());
    EXPECT_TRUE(base->Edit(Model::kPreviousYear)->isEnabled());

    // The period chosen (the period page leaves it in the record), the base
    // page shown again: the period's texts.
    ASSERT_TRUE(sheet.SetActivePage(2));
    record.period.periodOn = true;
    record.period.begin = u"20240106";
    record.period.end = u"20241231";
    ASSERT_TRUE(sheet.SetActivePage(0));
    EXPECT_EQ(base->Edit(Model::kRow4)->GetText(), record.period.GetPeriodText());
    // With the period on, the initial date no longer shows the year's date, and prior-year input
    // is disabled.
    EXPECT_NE(Shown(base->Edit(Model::kInitialDate)), "01.01.2024");
    EXPECT_FALSE(base->Edit(Model::kPreviousYear)->isEnabled());
    EXPECT_FALSE(base->Box(R::kPriorYear)->isEnabled());
    // Off again: the year's texts.
    ASSERT_TRUE(sheet.SetActivePage(2));
    // Switching the period off brings back the texts kept in record.texts and enables prior year
    // again.
    record.period.periodOn = false;
    ASSERT_TRUE(sheet.SetActivePage(0));
    EXPECT_EQ(Shown(base->Edit(Model::kRow4)), "Year");
    EXPECT_EQ(Shown(base->Edit(Model::kInitialDate)), "01.01.2024");
    EXPECT_TRUE(base->Box(R::kPriorYear)->isEnabled());
    base->Edit(Model::kRow3)->SetText(u"Typed");
    base->Box(R::kPercentages)->setChecked(true);

    // P&rint writes the base page back into the record: the row-3 text and the percentages option.
    QTest::mouseClick(sheet.Button(TLPropertySheet::kIdExtra), Qt::LeftButton);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_TRUE(sheet.closedByExtra);
    EXPECT_EQ(TextToUtf8(record.texts[R::kHeaderRow3]), "Typed");
    EXPECT_TRUE(record.options[R::kPercentages]);
}

class EnhancedStatementWindowTest : public WindowCommandFixture {
protected:
    // Returns nullptr when there is no active data window, no document, or an action that is not a
    // ContDoppia.
    ContCassa* Logic() {
        QtDataWindow* window = Client().GetActiveDataWindow();
        OrvCartella* document = window ? window->GetDocument() : nullptr;
        return document ? dynamic_cast<ContCassa*>(document->GetAction()) : nullptr;
    }
    // Each sheet is answered by the next button of the list (none left:
    // Cancel); the preview by its "&Setup"; a question by Yes.
    void Answer(std::vector<int> buttons) {
        buttons_ = std::move(buttons);
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { AnswerStep(); });
        timer_.start();
        // Whatever is still open then is closed, so that a missed answer fails instead of hanging.
        deadline_.setSingleShot(true);
        QObject::connect(&deadline_, &QTimer::timeout, [this] {
            timedOut = true;
            buttons_.clear();
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
                    dialog->reject();
                if (dynamic_cast<TApxPreviewWin*>(widget)) widget->close();
            }
        });
        deadline_.start(60000);
    }
    void StopAnswering() {
        timer_.stop();
        deadline_.stop();
    }
    // Checks are made in a fixed order: an unanswered visible sheet, then a question, then
    // previews. The preview is looked for among the top-level widgets, because it is not found as
    // the active modal widget.
    void AnswerStep() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* sheet = qobject_cast<TLPropertySheet*>(modal);
            sheet && sheet->isVisible() && !sheet->property("answered").toBool()) {
            sheet->setProperty("answered", true);
            sheetTitle = sheet->windowTitle().toStdString();
            std::string tabs;
            for (int i = 0; i < sheet->GetPageCount(); ++i)
                tabs += sheet->GetPage(i)->windowTitle().toStdString() + "|";
            sheetTabs.push_back(tabs);
            // The count of sheets already answered picks the button from the list.
            const int button =
                sheets < int(buttons_.size()) ? buttons_[size_t(sheets)] : OrvDialogWindow::kIdCancel;
            ++sheets;
            QTest::mouseClick(sheet->Button(button), Qt::LeftButton);
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            ++questions;
            box->done(QMessageBox::Yes);
            return;
        }
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* preview = dynamic_cast<TApxPreviewWin*>(widget);
            if (!preview || !preview->isVisible() || preview->property("answered").toBool()) continue;
            preview->setProperty("answered", true);
            ++previews;
            // The Setup button is found by its object name "3030" only to record whether it is
            // visible. The setup itself runs through the preview's command, not by a click.
            auto* setup = preview->findChild<QAbstractButton*>(QStringLiteral("3030"));
            setupShown = setup && setup->isVisible();
            preview->RunCommand(PrintPreviewModel::kCmdSetup);
            return;
        }
    }
    // The fixture's year typed into the open file's emptied tables.
    void TypeYear(ContCassa* logic) {
        logic->GetProperties().openingDate = u"20240101";
        logic->GetProperties().closingDate = u"20241231";
        // A fixed amount format keeps the amounts in the PDF predictable.
        logic->GetDocument()->GetBaseData().amountFormat = AmountFormat(2, 1);
        for (ODTabDati* table : {logic->GetTransactions(), logic->GetCategories(), logic->GetAccounts()})
            table->ReplaceAllRows(RigaList());
        using Cells = std::vector<std::pair<int, const char16_t*>>;
        // An ASSERT inside the lambda leaves only the lambda, which is why the test wraps TypeYear
        // in ASSERT_NO_FATAL_FAILURE.
        auto type = [logic](ODTabDati* table, const Cells& cells) {
            ASSERT_TRUE(table->AppendEmptyRow());
            // The appended row is the last one.
            const int row = table->GetRowCount() - 1;
            for (const auto& [column, text] : cells) {
                CStringW value(text);
                ASSERT_TRUE(table->SetCellText(row, column, value));
            }
            logic->GetDocument()->UpdateAfterChange(true);
        };
        type(logic->GetAccounts(), {{1011, u"BANK"}, {1012, u"Bank"}, {1024, u"1000.00"}});
        type(logic->GetCategories(), {{1011, u"SALES"}, {1012, u"Sales"}});
        type(logic->GetCategories(), {{1011, u"RENT"}, {1012, u"Rent"}});
        type(logic->GetTransactions(),
             {{1010, u"20240105"}, {1357, u"BANK"}, {1350, u"SALES"}, {1351, u"500.00"}});
        type(logic->GetTransactions(),
             {{1010, u"20240110"}, {1357, u"BANK"}, {1350, u"RENT"}, {1352, u"300.00"}});
    }
    bool timedOut = false;
    int sheets = 0;
    int previews = 0;
    int questions = 0;
    bool setupShown = false;
    std::string sheetTitle;
    std::vector<std::string> sheetTabs;

private:
    std::vector<int> buttons_;
    // Stopped with the fixture, so no answer outlives the test.
    QTimer timer_;
    QTimer deadline_;
};

TEST_F(EnhancedStatementWindowTest, SimpleAccountingPrintsBothPartsIntoThePdf) {
    StartOnSample("simple.qv2");
    ContCassa* logic = Logic();
    ASSERT_NE(logic, nullptr);
    ASSERT_NO_FATAL_FAILURE(TypeYear(logic));
    const std::filesystem::path pdf = folder_ / "statement.pdf";
    pdfFiles_.ScriptFile(pdf.u16string());
    ASSERT_TRUE(MenuItemEnabled(ContCassa::kCmdEnhancedStatement));

    // Only P&rint is pressed, so no preview opens and exactly one sheet is expected.
    Answer({TLPropertySheet::kIdExtra});
    RunMenuCommand(ContCassa::kCmdEnhancedStatement);
    StopAnswering();
    QApplication::processEvents();
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(sheets, 1);
    EXPECT_EQ(sheetTitle, "Enhanced statement");
    EXPECT_EQ(sheetTabs, (std::vector<std::string>{"Base|Period|Margins|Texts|"}));
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(questions, 0);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::string text = RunPdfTool("pdftotext", {QString::fromStdString(pdf.string()), "-"});
    // The "fi" of "Profit" may come back as one ligature.
    for (size_t at = text.find("\xef\xac\x81"); at != std::string::npos; at = text.find("\xef\xac\x81"))
        text.replace(at, 3, "fi");
    // The amounts with the user's thousands separator.
    auto amount = [](const char16_t* plain) {
        CStringW text(plain);
        text.InsertThousandsSeparators();
        return TextToUtf8(text);
    };
    // The numbers follow from TypeYear: 1000.00 plus 500.00 less 300.00 leaves the bank at
    // 1200.00, an increase of 200.00.
    for (const std::string& expected :
         {std::string("Estate"), std::string("Operating result"), std::string("Bank"), amount(u"1000.00"),
          amount(u"1200.00"), std::string("Estate increase"), std::string("200.00"), std::string("Sales"),
          std::string("500.00"), std::string("Rent"), std::string("300.00"), std::string("Profit"),
          std::string("01.01.2024"), std::string("31.12.2024")})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("Difference"), std::string::npos);
    // The date and the page number too are inside 1 cm of the sheet's edges.
    ExpectWordsInsideMargins(pdf.string(), 28.35);
    // After printing, report variable 21 reads "1" and the document counts as modified.
    EXPECT_TRUE(logic->GetReportVariables().TextEquals(21, u"1"));
    EXPECT_TRUE(logic->GetDocument()->IsModified());
}

// OK opens the preview; its Setup brings the sheet back, and the exhausted list cancels it. That
// gives one preview and two sheets with the same tabs.
TEST_F(EnhancedStatementWindowTest, CashBookPreviewsAndItsSetupReturnsToTheSheet) {
    StartOnSample("cashbook.qv2");
    ASSERT_NE(Logic(), nullptr);
    ASSERT_TRUE(MenuItemEnabled(ContCassa::kCmdEnhancedStatement));
    Answer({OrvDialogWindow::kIdOk});
    RunMenuCommand(ContCassa::kCmdEnhancedStatement);
    StopAnswering();
    QApplication::processEvents();
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(setupShown);
    // The sheet again after Setup, then Cancel.
    EXPECT_EQ(sheets, 2);
    EXPECT_EQ(sheetTabs, (std::vector<std::string>(2, "Base|Period|Margins|Texts|")));
}

} // namespace
