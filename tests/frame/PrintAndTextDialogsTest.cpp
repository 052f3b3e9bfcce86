// The print dialog's numbers read back and corrected, the black-and-white
// choice kept on Print and Preview only, and the resizable cell-text editor
// that reopens where it was closed with OK.
#include "app/frame/DlgAboutTxt.h"
#include "app/frame/DlgModificaTestoCella.h"
#include "app/frame/DlgStampaVai.h"
#include "app/frame/TLEdit.h"
#include "core/Utf8.h"
#include "services/ProgramSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Shorthand that turns a UTF-8 literal into the program's wide text through Utf8ToText, so the
// cases can be written as plain literals such as "Rent\nApril".
CStringW W(const char* utf8) {
    return Utf8ToText(utf8);
}

// Types text into the TLEdit with the given control id. The ASSERT fails the test when the item is
// missing or of another class, but it only returns from this helper, so the calling test goes on
// after it.
void Fill(OrvDialogWindow& dialog, int controlId, const char* text) {
    auto* edit = qobject_cast<TLEdit*>(dialog.Item(controlId));
    ASSERT_NE(edit, nullptr) << controlId;
    edit->setText(QString::fromUtf8(text));
}

// qobject_cast gives null when the item with that id is missing or is not a push button.
QPushButton* Button(OrvDialogWindow& dialog, int controlId) {
    return qobject_cast<QPushButton*>(dialog.Item(controlId));
}

// Each row is the four texts typed and the shrink box, then the numbers the dialog must hold after
// OK. The rows show the corrections: a from of "0", blank or "-" reads 1; a blank, "0" or negative
// to reads 30000; a zoom of 10 or "abc" is raised to 30, and one of 500 lowered to 300; a blank
// zoom reads 0; copies under 1 read 1; shrink turns 80 into -80. A from too large for an int reads
// 2147483647, and a to below it is kept as typed.
TEST(PrintDialogTest, NumbersAreReadBackCorrected) {
    const struct {
        const char* from;
        const char* to;
        const char* zoom;
        bool shrink;
        const char* copies;
        int firstPage;
        int lastPage;
        int zoomRead;
        int copiesRead;
    } cases[] = {
        {"0", "", "10", false, "", 1, 30000, 30, 1},
        {"2", "5", "500", false, "3", 2, 5, 300, 3},
        {"", "0", "", false, "0", 1, 30000, 0, 1},
        {"1", "9", "80", true, "1", 1, 9, -80, 1},
        {"-", "-3", "abc", false, "-", 1, 30000, 30, 1},
        {"99999999999999999999", "1", "99999999999999999999", false, "2", 2147483647, 1, 300, 2},
    };
    // Each row gets a fresh settings object and dialog, so no row starts from what the previous
    // one left.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.to + " " + c.zoom);
        ProgramSettings settings;
        DlgStampaVai dialog(nullptr, &settings);
        // Shown before filling, because set-up fills the fields when the dialog shows; the texts
        // typed afterwards replace what set-up put there.
        dialog.show();
        Fill(dialog, DlgStampaVai::kControlFrom, c.from);
        Fill(dialog, DlgStampaVai::kControlTo, c.to);
        Fill(dialog, DlgStampaVai::kControlZoom, c.zoom);
        Fill(dialog, DlgStampaVai::kControlCopies, c.copies);
        qobject_cast<QCheckBox*>(dialog.Item(DlgStampaVai::kControlShrink))->setChecked(c.shrink);
        // The click on OK runs the read-back: result() is then kIdOk and the public fields hold
        // the corrected numbers.
        Button(dialog, OrvDialogWindow::kIdOk)->click();
        EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdOk);
        EXPECT_EQ(dialog.firstPage, c.firstPage);
        EXPECT_EQ(dialog.lastPage, c.lastPage);
        EXPECT_EQ(dialog.zoom, c.zoomRead);
        EXPECT_EQ(dialog.copies, c.copiesRead);
        // No row touches the numbering field or Preview, so after OK the first page number stays 1
        // and preview stays false.
        EXPECT_EQ(dialog.firstPageNumber, 1);
        EXPECT_FALSE(dialog.preview);
    }
}

// The three dialogs share one settings object, so the black-and-white choice that each one stores
// is what the next one starts from.
TEST(PrintDialogTest, SetUpShowsTheFieldsAndOnlyPrintOrPreviewKeepBlackAndWhite) {
    ProgramSettings settings;
    {
        DlgStampaVai dialog(nullptr, &settings);
        // A negative zoom stands for shrink: set-up checks the shrink box and shows the magnitude,
        // so -100 shows as "100".
        dialog.zoom = -100;
        dialog.copies = 2;
        dialog.show();
        EXPECT_TRUE(qobject_cast<QCheckBox*>(dialog.Item(DlgStampaVai::kControlShrink))->isChecked());
        EXPECT_EQ(qobject_cast<TLEdit*>(dialog.Item(DlgStampaVai::kControlZoom))->text().toStdString(),
                  "100");
        EXPECT_EQ(qobject_cast<TLEdit*>(dialog.Item(DlgStampaVai::kControlCopies))->text().toStdString(),
                  "2");
        EXPECT_EQ(qobject_cast<TLEdit*>(dialog.Item(DlgStampaVai::kControlNumbering))->text().toStdString(),
                  "1");
        // Nothing connected yet: a blank description, both set-ups off.
        EXPECT_EQ(qobject_cast<QLabel*>(dialog.Item(DlgStampaVai::kControlPrinter))->text().toStdString(),
                  " ");
        EXPECT_FALSE(dialog.Item(DlgStampaVai::kControlPageSetup)->isEnabled());
        EXPECT_FALSE(dialog.Item(DlgStampaVai::kControlPrinterSetup)->isEnabled());
        // Black-and-white is ticked and then the dialog is cancelled; PrintAllBW must stay false,
        // because Cancel stores nothing.
        qobject_cast<QCheckBox*>(dialog.Item(DlgStampaVai::kControlBlackWhite))->setChecked(true);
        Button(dialog, OrvDialogWindow::kIdCancel)->click();
        EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdCancel);
        EXPECT_FALSE(settings.PrintAllBW);
    }
    {
        DlgStampaVai dialog(nullptr, &settings);
        dialog.show();
        // This dialog's zoom is left at its default, and set-up shows the field blank.
        EXPECT_EQ(qobject_cast<TLEdit*>(dialog.Item(DlgStampaVai::kControlZoom))->text().toStdString(), "");
        qobject_cast<QCheckBox*>(dialog.Item(DlgStampaVai::kControlBlackWhite))->setChecked(true);
        // Preview ends the dialog with kIdOk and sets preview. It also stores the black-and-white
        // choice, as Print does.
        Button(dialog, DlgStampaVai::kControlPreview)->click();
        EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdOk);
        EXPECT_TRUE(dialog.preview);
        EXPECT_TRUE(settings.PrintAllBW);
    }
    {
        // setups counts the calls of the set-up callback. The description callback reads it, so
        // the label text changing from the first string to the second proves that the label is
        // read again after Printer set-up runs.
        int setups = 0;
        DlgStampaVai dialog(nullptr, &settings);
        // The true that the previous dialog stored reaches allBlackWhite in the constructor,
        // before the dialog shows.
        EXPECT_TRUE(dialog.allBlackWhite);
        dialog.SetPrinterDescription([&] { return setups == 0 ? W("Laser on lp0") : W("Ink on lp1"); });
        dialog.SetPrinterSetup([&] { ++setups; });
        dialog.show();
        auto* printer = qobject_cast<QLabel*>(dialog.Item(DlgStampaVai::kControlPrinter));
        EXPECT_EQ(printer->text().toStdString(), "Laser on lp0");
        Button(dialog, DlgStampaVai::kControlPrinterSetup)->click();
        EXPECT_EQ(printer->text().toStdString(), "Ink on lp1");
        // The box is unticked and OK is pressed, so the setting goes back to false: Print stores
        // the choice both ways.
        qobject_cast<QCheckBox*>(dialog.Item(DlgStampaVai::kControlBlackWhite))->setChecked(false);
        Button(dialog, OrvDialogWindow::kIdOk)->click();
        EXPECT_FALSE(dialog.preview);
        EXPECT_FALSE(settings.PrintAllBW);
    }
}

// The dialog is made 120 wider and 60 taller. The edit must grow by exactly that much, and each of
// the three buttons must move down by 60 without moving sideways.
TEST(CellTextDialogTest, TheEditGrowsWithTheDialogAndTheButtonsFollowTheBottom) {
    DlgModificaTestoCella dialog(nullptr, W("Rent\nApril"));
    dialog.show();
    // processEvents lets the layout settle, so the sizes measured are the ones on screen.
    QApplication::processEvents();
    EXPECT_EQ(dialog.TextEdit()->toPlainText().toStdString(), "Rent\nApril");
    const QSize edit = dialog.TextEdit()->size();
    QRect buttons[3];
    const int ids[3] = {OrvDialogWindow::kIdOk, OrvDialogWindow::kIdCancel, OrvDialogWindow::kIdHelp};
    for (int i = 0; i < 3; ++i)
        buttons[i] = dialog.Button(ids[i])->geometry();
    dialog.resize(dialog.width() + 120, dialog.height() + 60);
    QApplication::processEvents();
    EXPECT_EQ(dialog.TextEdit()->size(), edit + QSize(120, 60));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dialog.Button(ids[i])->geometry(), buttons[i].translated(0, 60)) << ids[i];
    }

    // OK copies the edit's text into text and the dialog's geometry into rect.
    dialog.TextEdit()->setPlainText(QStringLiteral("Miete\nApril"));
    dialog.Button(OrvDialogWindow::kIdOk)->click();
    EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdOk);
    EXPECT_EQ(TextToUtf8(dialog.text), "Miete\nApril");
    // The kept rect has the dialog's own width, which is what lets the next dialog reopen at the
    // same size.
    const PixelRect kept = dialog.rect;
    EXPECT_EQ(kept.Width(), dialog.width());

    DlgModificaTestoCella again(nullptr, W("x"));
    // When rect is set before show, the new dialog opens exactly at the kept left, top, width and
    // height.
    again.rect = kept;
    again.show();
    QApplication::processEvents();
    EXPECT_EQ(again.geometry(), QRect(kept.left, kept.top, kept.Width(), kept.Height()));
    // Cancel keeps the text as it was given.
    again.TextEdit()->setPlainText(QStringLiteral("changed"));
    // Escape acts as Cancel: result() is kIdCancel, and text keeps the "x" it was given even
    // though the edit was changed.
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_EQ(again.result(), OrvDialogWindow::kIdCancel);
    EXPECT_EQ(TextToUtf8(again.text), "x");
    EXPECT_EQ(again.helpTopic, 2215);
}

// A text with non-ASCII characters is shown unchanged in a read-only edit. The caption given to
// SetWindowCaption becomes the window title, and the OK button reads "&Close" and ends the dialog
// with kIdOk.
TEST(AboutTextTest, TheTextIsShownReadOnlyUnderTheCreatorsCaption) {
    DlgAboutTxt dialog(nullptr, W("Copyright\n«Orvane» ∑"));
    dialog.SetWindowCaption(W("Patent and legal notices"));
    dialog.show();
    EXPECT_EQ(dialog.TextEdit()->toPlainText().toStdString(), "Copyright\n«Orvane» ∑");
    EXPECT_TRUE(dialog.TextEdit()->isReadOnly());
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Patent and legal notices");
    EXPECT_EQ(Button(dialog, OrvDialogWindow::kIdOk)->text().toStdString(), "&Close");
    Button(dialog, OrvDialogWindow::kIdOk)->click();
    EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdOk);
}

} // namespace
