// The property sheet: the extra button's place and size, OK and the extra
// button closing through the pages' checks, a refusing page kept current,
// pages built only when shown, and the list page.
#include "app/frame/PP_InputBoxLista.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLListBox.h"
#include "app/frame/TLPropertyPage.h"
#include "app/frame/TLPropertySheet.h"
#include "core/ContCampo.h"
#include "core/Utf8.h"

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Short form for converting a UTF-8 literal to the text type.
CStringW W(const char* utf8) {
    return Utf8ToText(utf8);
}

// A page counting its set-ups and checks; its check answers `accepts`.
class CountingPage : public TLPropertyPage {
public:
    // Each page is built with dialog id 4028 and its title; the tests give it to the sheet and
    // keep only a raw pointer to read the counters.
    CountingPage(TLPropertySheet* sheet, const char* title) : TLPropertyPage(sheet, 4028, W(title)) {}
    // Counts every check and answers accepts; false makes the sheet keep this page current.
    bool StoreData() override {
        ++stores;
        return accepts;
    }
    bool accepts = true;
    int setups = 0;
    int stores = 0;

protected:
    // Counts page builds, which happen only when the page is first shown.
    void SetupPage() override { ++setups; }
};

// The extra button stands one button step left of OK with OK's size: with OK at x 400 and Cancel
// at 490 the step is -90, so the extra button sits at x 310.
TEST(PropertySheetTest, TheExtraButtonStandsLeftOfOkWithOksSize) {
    TLPropertySheet sheet(nullptr, W("Properties"));
    new CountingPage(&sheet, "One");
    sheet.extraCaption = W("&Apply to all");
    // A fixed size before showing, and processEvents so the buttons have their final geometry when
    // read.
    sheet.resize(600, 400);
    sheet.show();
    QApplication::processEvents();
    const QRect ok = sheet.Button(OrvDialogWindow::kIdOk)->geometry();
    const QRect cancel = sheet.Button(OrvDialogWindow::kIdCancel)->geometry();
    const QRect help = sheet.Button(OrvDialogWindow::kIdHelp)->geometry();
    QPushButton* extra = sheet.Button(TLPropertySheet::kIdExtra);
    EXPECT_FALSE(extra->isHidden());
    EXPECT_EQ(extra->text().toStdString(), "&Apply to all");
    EXPECT_EQ(extra->geometry(),
              QRect(ok.left() + (ok.left() - cancel.left()), ok.top(), ok.width(), ok.height()));
    // OK, Cancel, Help from left to right.
    EXPECT_LT(ok.left(), cancel.left());
    EXPECT_LT(cancel.left(), help.left());
    EXPECT_LT(extra->geometry().right(), ok.left());

    // Without extraCaption the extra button stays hidden; okCaption replaces OK's text while
    // Cancel keeps its own.
    TLPropertySheet plain(nullptr, W("Properties"));
    new CountingPage(&plain, "One");
    plain.okCaption = W("&Save");
    plain.show();
    EXPECT_TRUE(plain.Button(TLPropertySheet::kIdExtra)->isHidden());
    EXPECT_EQ(plain.Button(OrvDialogWindow::kIdOk)->text().toStdString(), "&Save");
    EXPECT_EQ(plain.Button(OrvDialogWindow::kIdCancel)->text().toStdString(), "&Cancel");
    EXPECT_EQ(plain.windowTitle().toStdString(), "Properties");
}

TEST(PropertySheetTest, OkAndTheExtraButtonCloseThroughThePagesChecks) {
    // The same sequence runs once closing with OK and once with the extra button.
    for (const int button : {OrvDialogWindow::kIdOk, TLPropertySheet::kIdExtra}) {
        SCOPED_TRACE(button);
        TLPropertySheet sheet(nullptr, W("Properties"));
        auto* first = new CountingPage(&sheet, "One");
        auto* second = new CountingPage(&sheet, "Two");
        auto* never = new CountingPage(&sheet, "Three");
        sheet.extraCaption = W("E&xtra");
        sheet.show();
        EXPECT_EQ(first->setups, 1);
        EXPECT_EQ(second->setups, 0);
        // Switching tabs checks the page being left once and builds the new page once.
        sheet.Tabs()->setCurrentIndex(1);
        EXPECT_EQ(sheet.GetCurrentIndex(), 1);
        EXPECT_EQ(first->stores, 1);
        EXPECT_EQ(second->setups, 1);

        // A refusing page keeps the sheet open on it.
        second->accepts = false;
        sheet.Button(button)->click();
        EXPECT_TRUE(sheet.isVisible());
        sheet.Tabs()->setCurrentIndex(0);
        EXPECT_EQ(sheet.GetCurrentIndex(), 1);
        EXPECT_EQ(sheet.Tabs()->currentIndex(), 1);

        second->accepts = true;
        sheet.Button(button)->click();
        EXPECT_FALSE(sheet.isVisible());
        // Closing with the extra button also gives kIdOk; closedByExtra tells the two buttons
        // apart and closedPage keeps the current page index.
        EXPECT_EQ(sheet.result(), OrvDialogWindow::kIdOk);
        EXPECT_EQ(sheet.closedByExtra, button == TLPropertySheet::kIdExtra);
        EXPECT_EQ(sheet.closedPage, 1);
        // A page never shown never writes.
        EXPECT_EQ(never->setups, 0);
        EXPECT_EQ(never->stores, 0);
    }
    TLPropertySheet sheet(nullptr, W("Properties"));
    new CountingPage(&sheet, "One");
    sheet.show();
    // Escape ends the sheet with kIdCancel.
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_EQ(sheet.result(), OrvDialogWindow::kIdCancel);
}

TEST(PropertySheetTest, TheListPageTakesItsChoiceWhenLeftAndADoubleClickPressesOk) {
    TLPropertySheet sheet(nullptr, W("Choose"));
    // A list page followed by an ordinary page; only the list page's choice is checked.
    auto* page = new PP_InputBoxLista(&sheet, W("Account"));
    new CountingPage(&sheet, "Other");
    for (const char* key : {"1000", "2000"}) {
        ContCampo row;
        row.SetText(1, W(key));
        row.SetText(3, W(key));
        page->Choice().rows.Add(row);
    }
    // Result "2000" preselects the second row, index 1.
    page->Choice().result = W("2000");
    page->helpTopic = 2243;
    std::vector<int> opened;
    // The help opener is replaced so the Help button's topic is recorded instead of opened.
    page->SetHelpOpener([&](int topic) { opened.push_back(topic); });
    sheet.show();
    EXPECT_EQ(sheet.Tabs()->tabText(0).toStdString(), "Select value");
    EXPECT_EQ(page->Choice().List()->GetCurSel(), 1);
    sheet.Button(OrvDialogWindow::kIdHelp)->click();
    EXPECT_EQ(opened, std::vector<int>{2243});

    TLListBox* list = page->Choice().List();
    const QPoint first = list->visualItemRect(list->item(0)).center();
    // A single click selects row 0, then the double click on it closes the sheet with OK and takes
    // "1000" as the result.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
    // A double click ends with the button let go; without it the button stays
    // down for every later test in this process.
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, first);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), OrvDialogWindow::kIdOk);
    EXPECT_EQ(TextToUtf8(page->Choice().result), "1000");
}

} // namespace
