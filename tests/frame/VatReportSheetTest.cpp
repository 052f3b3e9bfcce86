// The VAT/Sales tax report's sheet with real widgets (offscreen): the two
// pages over a record, and the report run from the Account1 menu of the
// company sample with the sheet answered by pressing OK.
#include "AppWindowFixture.h"

#include "accounting/RiassuntoIva_Parametri.h"
#include "app/frame/PeriodPageForm.h"
#include "app/frame/QtDataWindow.h"
#include "app/frame/QtPromptService.h"
#include "app/frame/VatOptionsPageForm.h"
#include "app/frame/VatReportSheet.h"
#include "core/ContCampo.h"
#include "core/ListaContCampo.h"
#include "document/ODTabDati.h"
#include "document/OrvDataView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

namespace {

// The button box's OK is clicked as a user would click it, so the dialog accepts through its own
// handling. The ASSERT ends only this helper when no box is found.
void PressOk(QDialog* dialog) {
    QDialogButtonBox* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// Entry 0 is left empty; Date (1010) and Doc (1011) follow, each with its number in field 1 and
// its name in field 3. A sort combo index of 1 is therefore Date and 2 is Doc.
ListaContCampo SortColumns() {
    ListaContCampo rows;
    rows.Add(ContCampo());
    for (const auto& [number, name] : {std::pair{1010, u"Date"}, std::pair{1011, u"Doc"}}) {
        ContCampo entry;
        entry.SetInt(1, number);
        entry.SetText(3, CStringW(name));
        rows.Add(entry);
    }
    return rows;
}

TEST(VatReportSheetTest, ThePagesEditTheRecordOnlyOnOk) {
    RiassuntoIva_Parametri options;
    options.period.firstDate = options.period.usableFirstDate = u"20240115";
    options.period.lastDate = options.period.usableLastDate = u"20241120";
    const ListaContCampo columns = SortColumns();
    {
        // The sheet edits a copy, so after reject the copy can be compared with the untouched
        // options.
        RiassuntoIva_Parametri working(options);
        VatReportSheet sheet(nullptr, working, columns);
        EXPECT_EQ(sheet.windowTitle().toStdString(), "VAT/Sales tax report");
        ASSERT_EQ(sheet.Tabs()->count(), 2);
        EXPECT_EQ(sheet.Tabs()->tabText(0).toStdString(), "Period");
        EXPECT_EQ(sheet.Tabs()->tabText(1).trimmed().toStdString(), "VAT/Sales tax");
        EXPECT_EQ(sheet.Tabs()->currentIndex(), 0);
        EXPECT_TRUE(sheet.PeriodPage()->AllRadio()->isChecked());
        EXPECT_FALSE(sheet.PeriodPage()->BeginEdit()->isEnabled());
        // Cancelling writes nothing: the period stays off and the flags are still those of
        // options.
        sheet.reject();
        EXPECT_FALSE(working.period.periodOn);
        EXPECT_TRUE(working.flags == options.flags);
    }
    RiassuntoIva_Parametri working(options);
    // Start page 1 opens the sheet on the VAT page. Its sort combo starts at index 1, the Date
    // entry of SortColumns.
    working.SetStartPage(1);
    VatReportSheet sheet(nullptr, working, columns);
    EXPECT_EQ(sheet.Tabs()->currentIndex(), 1);
    EXPECT_EQ(sheet.OptionsPage()->SortCombo()->currentIndex(), 1);

    // The period: the second quarter chosen from the lists.
    PeriodPageForm* period = sheet.PeriodPage();
    // Choosing the Period radio enables the begin edit, which the All choice keeps disabled.
    QTest::mouseClick(period->PeriodRadio(), Qt::LeftButton);
    EXPECT_TRUE(period->BeginEdit()->isEnabled());
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice. The test
    // emits it to run the handlers a real pick would run.
    period->YearCombo()->setCurrentIndex(1);
    emit period->YearCombo()->activated(1);
    period->PeriodCombo()->setCurrentIndex(2);
    // Year index 1 and period index 2 become 1 April to 30 June 2024, as the checks after OK show,
    // and the month list goes back to index 0.
    emit period->PeriodCombo()->activated(2);
    EXPECT_EQ(period->MonthCombo()->currentIndex(), 0);
    EXPECT_FALSE(period->BeginEdit()->text().isEmpty());

    VatOptionsPageForm* page = sheet.OptionsPage();
    QTest::mouseClick(page->FlagBox(RiassuntoIva_Parametri::kOnlyCode), Qt::LeftButton);
    QTest::mouseClick(page->FlagBox(RiassuntoIva_Parametri::kOnlyGroup), Qt::LeftButton);
    // Checking kOnlyGroup unchecks kOnlyCode, so the two boxes are never on together.
    EXPECT_FALSE(page->FlagBox(RiassuntoIva_Parametri::kOnlyCode)->isChecked());
    // Index 2 is the Doc entry, so its number 1011 is what ends up in dateColumn.
    page->SortCombo()->setCurrentIndex(2);
    // The text is stored trimmed and upper-cased, so " g1 " becomes "G1".
    page->TextEdit()->setText(" g1 ");
    // Only accepting with OK copies the pages' state into working.
    PressOk(&sheet);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(working.GetStartPage(), 1);
    EXPECT_TRUE(working.period.periodOn);
    EXPECT_EQ(TextToUtf8(working.period.begin), "20240401");
    EXPECT_EQ(TextToUtf8(working.period.end), "20240630");
    EXPECT_EQ(working.period.dateColumn, 1011);
    EXPECT_TRUE(working.flags[RiassuntoIva_Parametri::kOnlyGroup]);
    EXPECT_FALSE(working.flags[RiassuntoIva_Parametri::kOnlyCode]);
    EXPECT_EQ(TextToUtf8(working.codeOrGroup), "G1");
}

// Dates set without a key pressed (by assistive software, a paste) count as
// typed ones: the lists follow them and the page keeps them.
TEST(VatReportSheetTest, ThePeriodDatesAreTakenHoweverTheyAreSet) {
    DatiSelezionaPeriodo period;
    period.firstDate = period.usableFirstDate = u"20240115";
    period.lastDate = period.usableLastDate = u"20241120";
    PeriodPageForm form(nullptr, period);
    form.PeriodRadio()->click();
    CStringW begin(u"20240401");
    CStringW end(u"20240630");
    // The dates are put in the locale's full-year form, as the edits show them. setText then sets
    // them without any key event.
    begin.FormatLocaleDateFullYear();
    end.FormatLocaleDateFullYear();
    form.BeginEdit()->setText(QString::fromStdString(TextToUtf8(begin)));
    form.EndEdit()->setText(QString::fromStdString(TextToUtf8(end)));
    EXPECT_EQ(TextToUtf8(form.Model().beginText), TextToUtf8(begin));
    EXPECT_EQ(TextToUtf8(form.Model().endText), TextToUtf8(end));
    // The period list follows the dates alone and settles on index 2.
    EXPECT_EQ(form.PeriodCombo()->currentIndex(), 2) << "the second quarter";
    // CanClose accepts the page and writes the record: periodOn is set, and begin and end are
    // stored as yyyymmdd.
    ASSERT_TRUE(form.CanClose());
    EXPECT_TRUE(period.periodOn);
    EXPECT_EQ(TextToUtf8(period.begin), "20240401");
    EXPECT_EQ(TextToUtf8(period.end), "20240630");
}

class VatReportWindowTest : public AppWindowFixture {};

TEST_F(VatReportWindowTest, TheMenuCommandShowsTheSheetAndThenTheReport) {
    const std::string path = DoubleEntryFile();
    ASSERT_FALSE(path.empty());
    // The program's own dialogs replace the scripted prompts so the sheet really appears. The
    // scripted service is put back once the command has run.
    QtPromptService dialogs;
    SetPromptService(&dialogs);
    Start({path});
    ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
    QApplication::processEvents();
    ASSERT_NE(Client().GetActiveDataWindow(), nullptr);

    // Account1 is taken as the sixth action of the menu bar. aboutToShow is emitted so the menu
    // fills and enables its items before they are searched.
    QMenu* account1 = Frame().menuBar()->actions().at(5)->menu();
    ASSERT_NE(account1, nullptr);
    emit account1->aboutToShow();
    QAction* command = nullptr;
    for (QAction* action : account1->actions())
        if (action->data().isValid() && action->data().toInt() == 5004) command = action;
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text().toStdString(), "&VAT/Sales tax report...");
    EXPECT_TRUE(command->isEnabled());

    std::string tabs;
    bool sheetSeen = false;
    // Answers the sheet with OK and any other modal box (a warning) with Esc.
    std::function<void()> answer = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* sheet = qobject_cast<VatReportSheet*>(modal)) {
            sheetSeen = true;
            for (int i = 0; i < sheet->Tabs()->count(); ++i)
                tabs += sheet->Tabs()->tabText(i).trimmed().toStdString() + "|";
            PressOk(sheet);
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        }
        if (!sheetSeen || modal) QTimer::singleShot(10, answer);
    };
    QTimer::singleShot(0, answer);
    // trigger runs the sheet's modal loop, and the queued timers fire inside that loop; that is
    // why the answer was scheduled first.
    command->trigger();
    QApplication::processEvents();
    SetPromptService(&prompts_);

    EXPECT_TRUE(sheetSeen);
    EXPECT_EQ(tabs, "Period|VAT/Sales tax|");
    QtDataWindow* window = Client().GetActiveDataWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetCurrentView(), nullptr);
    OrvDataUnit* shown = window->GetCurrentView()->GetUnit();
    ASSERT_NE(shown, nullptr);
    // The report opens as the window's current view, a unit with id 111, which is then read as a
    // table.
    EXPECT_EQ(shown->GetUnitId(), 111);
    const ODTabDati* table = static_cast<const ODTabDati*>(shown);
    bool totalDue = false;
    for (int i = 0; i < table->GetRowCount(); ++i)
        if (TextToUtf8(table->GetRows().RowAt(i)->CellText(1012)) == "Total due:") totalDue = true;
    EXPECT_TRUE(totalDue);
}

} // namespace
