// The external accounting report and the balance sheet by classes in the
// window (offscreen): Account1 > "Ex&ternal accounting report..." with the
// real dialog 9016, a report file typed and Gr1 chosen, and the table
// "AccountingReport" opened in the file's window.
#include "AppWindowFixture.h"

#include "accounting/ContDoppia.h"
#include "app/frame/DlgCD_Prospetto.h"
#include "app/frame/QtDataWindow.h"
#include "app/frame/TLComboBox.h"
#include "document/DataUnitPosition.h"
#include "document/ODTabDati.h"
#include "document/OrvDataView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>

namespace {

// Fixture that opens a copy of the report books. report.qv2 is copied beside it, because the
// dialog is given that bare name.
class ExternalReportWindowTest : public AppWindowFixture {
protected:
    // Returns null unless startup ends with exactly one document and an active data window, or
    // when its action is not a ContDoppia.
    ContDoppia* OpenBooks() {
        for (const char* name : {"reportbooks.qv2", "report.qv2"})
            std::filesystem::copy_file(std::filesystem::path(ORV_SAMPLES) / name, folder_ / name);
        Start({(folder_ / "reportbooks.qv2").string()});
        EXPECT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
        QApplication::processEvents();
        if (GetDocumentList()->GetCount() != 1 || !Client().GetActiveDataWindow()) return nullptr;
        return dynamic_cast<ContDoppia*>(GetDocumentList()->GetDocumentAt(0)->GetAction());
    }
    // Unit id of the current view's position. Without a current view, it is the id of a
    // default-constructed DataUnitPosition.
    int ShownUnit() {
        DataUnitPosition position;
        if (OrvDataView* view = Client().GetActiveDataWindow()->GetCurrentView()) view->GetPosition(position);
        return position.unitId;
    }
    // For each row, takes the code in column 1011, or the one in column 1010 when 1011 is empty.
    std::vector<std::string> Codes(const ODTabDati& table) {
        std::vector<std::string> codes;
        for (int i = 0; i < table.GetRowCount(); ++i) {
            CStringW code;
            table.GetCellText(i, 1011, code);
            if (!code.HasText()) table.GetCellText(i, 1010, code);
            codes.push_back(TextToUtf8(code));
        }
        return codes;
    }
};

TEST_F(ExternalReportWindowTest, TheDialogBuildsTheReportInTheWindow) {
    ContDoppia* logic = OpenBooks();
    ASSERT_NE(logic, nullptr);
    ASSERT_TRUE(Frame().QueryCommand(ContDoppia::kCmdExternalAccountingReport).enabled);

    // Answered inside the dialog's own event loop, once it shows.
    bool answered = false;
    // The dialog runs modally inside RunCommand, so it is answered from a timer polling every 5
    // ms. The 30-second deadline stops polling if no dialog shows.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<DlgCD_Prospetto*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (std::chrono::steady_clock::now() > deadline) poll.stop();
            return;
        }
        // The timer stops before the clicks, so a tick during the dialog's own event processing
        // cannot answer it twice.
        poll.stop();
        answered = true;
        auto* file = qobject_cast<TLComboBox*>(dialog->Item(DlgCD_Prospetto::kControlReportFile));
        auto* grouping = qobject_cast<TLComboBox*>(dialog->Item(DlgCD_Prospetto::kControlGroupingColumn));
        QTest::keyClicks(file->lineEdit(), "report.qv2");
        // Gr1 is chosen by its exact text, so its position in the combo does not matter.
        grouping->SetCurSel(grouping->FindStringExact(u"Gr1", -1));
        QTest::mouseClick(qobject_cast<QPushButton*>(dialog->Item(OrvDialogWindow::kIdOk)), Qt::LeftButton);
    });
    poll.start();
    Frame().RunCommand(ContDoppia::kCmdExternalAccountingReport);
    // Stops polling in case the dialog never showed before the deadline.
    poll.stop();
    QApplication::processEvents();
    ASSERT_TRUE(answered);
    const ODTabDati* report = logic->GetDocument()->GetTable(ContDoppia::kAccountingReportId);
    ASSERT_NE(report, nullptr);
    // The report lists codes from both columns in this order.
    EXPECT_EQ(Codes(*report), (std::vector<std::string>{"1000", "1100", "CA", "1200", "REC", "AS", "EMPTY"}));
    EXPECT_EQ(ShownUnit(), ContDoppia::kAccountingReportId);
    // Building the report marks the document modified.
    EXPECT_TRUE(logic->GetDocument()->IsModified());

    // 9012 replaces the rows with the classes.
    ASSERT_TRUE(Frame().RunCommand(ContDoppia::kCmdBalanceSheetByClasses));
    QApplication::processEvents();
    const std::vector<std::string> classes = Codes(*report);
    ASSERT_GE(classes.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(classes.begin(), classes.begin() + 5),
              (std::vector<std::string>{"1000", "1100", "1200", "9999", "1"}));
    // The view stays on the report unit after the rows are replaced.
    EXPECT_EQ(ShownUnit(), ContDoppia::kAccountingReportId);
}

} // namespace
