// Labels printed from an address book in the real window, offscreen: menu
// "Label&1" > "Print label &1...", the sheet "Label printing" worked through
// its forms, the print dialog answered as it appears, the PDF read back with
// poppler; the print dialog's Printer setup after the system's default
// printer changed prints the labels on the printer they were laid out on;
// and the sheet's buttons inside it whatever the font.
#include "PdfTools.h"
#include "WindowCommandFixture.h"

#include "app/frame/DlgStampaVai.h"
#include "app/frame/LabelPageForm.h"
#include "app/frame/LabelSheetDialog.h"
#include "app/frame/TLEdit.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "platform/qt/PrinterN.h"
#include "platform/test/ScriptedSystemPrinters.h"
#include "reports/OrvRubrica.h"
#include "reports/StampaEtichetteSheet.h"
#include "reports/StruStampaEtichette.h"

#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>

#include <map>

namespace {

constexpr int kRows = 18;

// Answers the label sheet and then the print dialog, each once, as they appear.
class AnswerLabelDialogs {
public:
    AnswerLabelDialogs(const char* copies) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this, copies] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* sheet = qobject_cast<LabelSheetDialog*>(modal); sheet && !sheetAnswered) {
                sheetAnswered = true;
                pages = sheet->Tabs()->count();
                LabelPageForm* print = sheet->Form(StampaEtichetteSheet::kPagePrint);
                print->Edit(StampaLabelDlg::kHorizontal)->setText("2");
                print->Edit(StampaLabelDlg::kVertical)->setText("3");
                print->Edit(StampaLabelDlg::kCopies)->setText(copies);
                printCaption = sheet->Button(TLPropertySheet::kIdExtra)->text();
                sheet->Button(TLPropertySheet::kIdExtra)->click();
            } else if (auto* box = qobject_cast<DlgStampaVai*>(modal); box && !printAnswered) {
                printAnswered = true;
                qobject_cast<QPushButton*>(box->Item(OrvDialogWindow::kIdOk))->click();
            }
        });
        timer_.start();
    }
    bool sheetAnswered = false;
    bool printAnswered = false;
    int pages = 0;
    QString printCaption;

private:
    QTimer timer_;
};

class LabelPrintInTheWindowTest : public WindowCommandFixture {
protected:
    // An address book of kRows rows named "Person01" ... saved in the folder.
    std::string AddressBookFile() {
        return NewFileInFolder("addresses.qv2", NewFileDescriptor(400, 120, 100), [](OrvCartella& document) {
            RigaList rows;
            for (int i = 1; i <= kRows; ++i) {
                RowRecord row;
                row.SetCellText(1011,
                                Utf8ToText(QString("Person%1").arg(i, 2, 10, QChar('0')).toStdString()));
                row.SetCellText(1018, CStringW(u"Zurich"));
                rows.Append(row, true);
            }
            document.GetTable(OrvRubrica::kTableId)->ReplaceAllRows(rows);
        });
    }

    void StartOnAddressBook() {
        const std::string path = AddressBookFile();
        ASSERT_FALSE(path.empty());
        Start({path});
        Frame().showNormal();
        Frame().setGeometry(0, 0, 1000, 700);
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        ASSERT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
        QApplication::processEvents();
        SetPromptService(&dialogs_);
    }

    // Prints through the menu into file, the chooser answering with it.
    void PrintLabels(const std::string& file, const char* copies) {
        const std::filesystem::path pdf = folder_ / file;
        pdfFiles_.ScriptFile(pdf.u16string());
        AnswerLabelDialogs answer(copies);
        RunMenuCommand(OrvRubrica::kCmdPrintLabel1);
        EXPECT_TRUE(answer.sheetAnswered);
        EXPECT_TRUE(answer.printAnswered);
        EXPECT_EQ(answer.pages, 3);
        EXPECT_EQ(answer.printCaption, "P&rint");
    }

    int Pages(const std::string& file) {
        const std::string info = RunPdfTool("pdfinfo", {QString::fromStdString((folder_ / file).string())});
        const auto match = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromStdString(info));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }
    std::string Text(const std::string& file) {
        return RunPdfTool("pdftotext", {QString::fromStdString((folder_ / file).string()), "-"});
    }
    static int Count(const std::string& text, const std::string& word) {
        int n = 0;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            ++n;
        return n;
    }
};

TEST_F(LabelPrintInTheWindowTest, TheSheetPrintsEachAddressToThePdf) {
    ASSERT_NO_FATAL_FAILURE(StartOnAddressBook());
    ASSERT_TRUE(MenuItemEnabled(OrvRubrica::kCmdPrintLabel1));
    PrintLabels("labels.pdf", "1");
    ASSERT_TRUE(std::filesystem::exists(folder_ / "labels.pdf"));
    EXPECT_EQ(Pages("labels.pdf"), 2);
    const std::string text = Text("labels.pdf");
    for (int i = 1; i <= kRows; ++i) {
        const std::string name = QString("Person%1").arg(i, 2, 10, QChar('0')).toStdString();
        EXPECT_EQ(Count(text, name), 1) << name;
    }

    // Three labels across the sheet, 1 mm label margins: every word inside
    // its label, and the town of every label at one place in its column,
    // whatever the row.
    const std::vector<PdfWord> words = PdfWords((folder_ / "labels.pdf").string());
    ASSERT_FALSE(words.empty());
    std::map<int, double> townLeft;
    for (const PdfWord& word : words) {
        const double pitch = word.pageWidth / 3;
        const int column = int(word.xMin / pitch);
        EXPECT_GE(word.xMin, column * pitch + 2.8) << "page " << word.page << " '" << word.text << "'";
        EXPECT_LE(word.xMax, (column + 1) * pitch - 2.8) << "page " << word.page << " '" << word.text << "'";
        if (word.text != "Zurich") continue;
        const auto [left, first] = townLeft.emplace(column, word.xMin);
        if (!first) {
            EXPECT_NEAR(word.xMin, left->second, 0.01) << "page " << word.page << ", column " << column;
        }
    }
    EXPECT_EQ(townLeft.size(), 3u);

    PrintLabels("copies.pdf", "3");
    EXPECT_EQ(Pages("copies.pdf"), 3);
    const std::string copies = Text("copies.pdf");
    for (int i = 1; i <= kRows; ++i) {
        const std::string name = QString("Person%1").arg(i, 2, 10, QChar('0')).toStdString();
        EXPECT_EQ(Count(copies, name), 3) << name;
    }
}

// The system's printers as the test plays them, installed for its time.
class PlayedPrinters : public ScriptedSystemPrinters {
public:
    PlayedPrinters() : previous_(SetSystemPrinters(this)) {
        names = {u"Alpha", u"Beta"};
        defaultName = u"Alpha";
    }
    ~PlayedPrinters() override { SetSystemPrinters(previous_); }

private:
    SystemPrinters* previous_;
};

// The default printer changes while the print dialog is up, and its Printer
// setup is opened: the labels still print, on the printer the flow laid them
// out on; the print after the flow follows the new default.
TEST_F(LabelPrintInTheWindowTest, PrinterSetupAfterTheDefaultChangedKeepsTheLabelsPrinter) {
    PlayedPrinters printers;
    ASSERT_NO_FATAL_FAILURE(StartOnAddressBook());
    const std::filesystem::path pdf = folder_ / "held.pdf";
    pdfFiles_.ScriptFile(pdf.u16string());
    bool sheetAnswered = false;
    int printBoxes = 0;
    int setups = 0;
    bool timedOut = false;
    QTimer poll;
    poll.setInterval(5);
    // Each answer runs from its own timer shot: a dialog opened inside this
    // timer's slot would wait for it for ever.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->property("answered").toBool()) return;
        modal->setProperty("answered", true);
        if (auto* sheet = qobject_cast<LabelSheetDialog*>(modal); sheet && !sheetAnswered) {
            sheetAnswered = true;
            QPushButton* print = sheet->Button(TLPropertySheet::kIdExtra);
            QTimer::singleShot(0, print, [print] { print->click(); });
        } else if (auto* box = qobject_cast<DlgStampaVai*>(modal)) {
            ++printBoxes;
            printers.defaultName = u"Beta";
            auto* setup = qobject_cast<QPushButton*>(box->Item(DlgStampaVai::kControlPrinterSetup));
            QTimer::singleShot(0, setup, [setup] { setup->click(); });
        } else if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
            ++setups;
            QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
        }
    });
    // Back in the print dialog after the set-up: Print.
    QTimer print;
    print.setInterval(5);
    QObject::connect(&print, &QTimer::timeout, [&] {
        auto* box = qobject_cast<DlgStampaVai*>(QApplication::activeModalWidget());
        if (!box || setups == 0 || box->property("printed").toBool()) return;
        box->setProperty("printed", true);
        auto* ok = qobject_cast<QPushButton*>(box->Item(OrvDialogWindow::kIdOk));
        QTimer::singleShot(0, ok, [ok] { ok->click(); });
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        timedOut = true;
        poll.stop();
        print.stop();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
                dialog->reject();
    });
    poll.start();
    print.start();
    deadline.start(30000);
    RunMenuCommand(OrvRubrica::kCmdPrintLabel1);
    poll.stop();
    print.stop();
    deadline.stop();
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(sheetAnswered);
    EXPECT_EQ(printBoxes, 1);
    EXPECT_EQ(setups, 1);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // 18 labels from the sheet's first place: one page of 24.
    EXPECT_EQ(Pages("held.pdf"), 1);
    const std::string text = Text("held.pdf");
    EXPECT_EQ(Count(text, "Person01"), 1);
    EXPECT_EQ(Count(text, "Person18"), 1);
    // Let go by the flow, the printer follows the new default.
    auto* next = static_cast<PrinterN*>(GetDocumentHost().GetPrinter());
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->GetOutputName().empty()) << "made anew, without the labels' file";
}

// The application font set for a test and put back after it.
class FontSize {
public:
    explicit FontSize(int points) : original_(QApplication::font()) {
        QFont font(original_);
        font.setPointSize(points);
        QApplication::setFont(font);
    }
    ~FontSize() { QApplication::setFont(original_); }

private:
    QFont original_;
};

TEST(LabelSheetLayoutTest, TheButtonsLieInsideTheSheetAtEveryFontSize) {
    for (int points = 6; points <= 24; ++points) {
        const FontSize size(points);
        StruStampaEtichette layout;
        const ColonnaList columns;
        StampaEtichetteSheet model(columns, layout);
        LabelSheetDialog sheet(nullptr, model);
        sheet.show();
        QApplication::processEvents();
        const QRect inside = sheet.rect();
        for (const int id : {TLPropertySheet::kIdExtra, OrvDialogWindow::kIdOk, OrvDialogWindow::kIdCancel,
                             OrvDialogWindow::kIdHelp}) {
            const QRect button = sheet.Button(id)->geometry();
            EXPECT_TRUE(inside.contains(button))
                << points << " pt: button " << id << " at " << button.left() << ".." << button.right()
                << " in a sheet of width " << inside.width();
        }
        // "P&rint" stands left of OK with OK's size, as far from it as Cancel is.
        const QRect ok = sheet.Button(OrvDialogWindow::kIdOk)->geometry();
        const QRect cancel = sheet.Button(OrvDialogWindow::kIdCancel)->geometry();
        EXPECT_EQ(sheet.Button(TLPropertySheet::kIdExtra)->geometry(),
                  QRect(ok.left() + (ok.left() - cancel.left()), ok.top(), ok.width(), ok.height()))
            << points << " pt";
        sheet.hide();
    }
}

} // namespace
