// The search and replace dialogs: histories newest first and without
// duplicates, the compare text upper-cased when case is ignored, search mode
// hiding the replace controls, their own result numbers (Cancel is 0), and
// the confirmation keeping its place and the edited replacement.
#include "TypeText.h"
#include "app/frame/DlgFindReplacePrendiDati.h"
#include "app/frame/DlgReplaceSingle.h"
#include "app/frame/TLComboBox.h"
#include "app/frame/TLEdit.h"
#include "core/Utf8.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns a UTF-8 literal into a CStringW.
CStringW W(const char* utf8) {
    return Utf8ToText(utf8);
}

// Lists a combo's item texts in display order.
std::vector<std::string> Items(const QComboBox& combo) {
    std::vector<std::string> items;
    for (int i = 0; i < combo.count(); ++i)
        items.push_back(combo.itemText(i).toStdString());
    return items;
}

// Reads a ListaCStringW from index 0 upward as UTF-8 strings.
std::vector<std::string> History(const ListaCStringW& history) {
    std::vector<std::string> texts;
    for (int i = 0; i < history.GetCount(); ++i) {
        CStringW text;
        history.GetAt(i, text);
        texts.push_back(TextToUtf8(text));
    }
    return texts;
}

// Clicks the dialog's control with this id, which must be a push button. The failed ASSERT only
// leaves Press, so the caller's checks still run.
void Press(OrvDialogWindow& dialog, int controlId) {
    auto* button = qobject_cast<QPushButton*>(dialog.Item(controlId));
    ASSERT_NE(button, nullptr) << controlId;
    button->click();
}

// Search history a then b, replace text r0 with history r1, and compare text "cell", which the
// search combo shows on top.
SearchParams Params(bool replaceMode) {
    SearchParams params;
    params.replaceMode = replaceMode;
    params.searchHistory.Add(W("a"));
    params.searchHistory.Add(W("b"));
    params.replaceText = W("r0");
    params.replaceHistory.Add(W("r1"));
    params.compareText = W("cell");
    return params;
}

// The combo shows the compare text, then the history reversed (b, a), so the history is stored
// oldest first. Finding "a" moves it to the newest place instead of adding it twice: a,b becomes
// b,a.
TEST(FindDialogTest, TheSearchTextBecomesTheNewestOfTheHistory) {
    DlgFindReplacePrendiDati dialog(nullptr, Params(false));
    dialog.show();
    EXPECT_EQ(Items(*dialog.SearchCombo()), (std::vector<std::string>{"cell", "b", "a"}));
    EXPECT_EQ(dialog.SearchCombo()->GetCurSel(), 0);
    // Search mode: the replace controls are hidden.
    for (const int id :
         {DlgFindReplacePrendiDati::kControlReplaceLabel, DlgFindReplacePrendiDati::kControlReplaceAll,
          DlgFindReplacePrendiDati::kControlReplace})
        EXPECT_TRUE(dialog.Item(id)->isHidden()) << id;
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Search");
    EXPECT_EQ(dialog.helpTopic, 2208);

    dialog.SearchCombo()->lineEdit()->clear();
    QTest::keyClicks(dialog.SearchCombo()->lineEdit(), QStringLiteral("a"));
    qobject_cast<QCheckBox*>(dialog.Item(DlgFindReplacePrendiDati::kControlIgnoreCase))->setChecked(false);
    Press(dialog, DlgFindReplacePrendiDati::kControlFind);
    EXPECT_EQ(dialog.result(), DlgFindReplacePrendiDati::kResultFind);
    EXPECT_EQ(History(dialog.params.searchHistory), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(TextToUtf8(dialog.params.searchText), "a");
    // In search mode the replace text and its history are not touched.
    EXPECT_EQ(TextToUtf8(dialog.params.replaceText), "r0");
    EXPECT_EQ(History(dialog.params.replaceHistory), std::vector<std::string>{"r1"});
}

// The typed text is stored as typed. Only compareText is upper-cased, just as MakeUpper does it,
// so the ß and ä take part.
TEST(FindDialogTest, IgnoringCaseUpperCasesOnlyTheCompareText) {
    DlgFindReplacePrendiDati dialog(nullptr, Params(false));
    dialog.show();
    dialog.SearchCombo()->lineEdit()->clear();
    TypeText(dialog.SearchCombo()->lineEdit(), QStringLiteral("Straße ä"));
    qobject_cast<QCheckBox*>(dialog.Item(DlgFindReplacePrendiDati::kControlIgnoreCase))->setChecked(true);
    qobject_cast<QCheckBox*>(dialog.Item(DlgFindReplacePrendiDati::kControlWholeWords))->setChecked(true);
    Press(dialog, DlgFindReplacePrendiDati::kControlFind);
    EXPECT_EQ(TextToUtf8(dialog.params.searchText), "Straße ä");
    CStringW upper = W("Straße ä");
    upper.MakeUpper();
    EXPECT_EQ(dialog.params.compareText, upper);
    EXPECT_NE(TextToUtf8(dialog.params.compareText), "Straße ä");
    EXPECT_TRUE(dialog.params.wholeWords);
    EXPECT_TRUE(dialog.params.ignoreCase);
}

// An empty search returns kResultEmpty and leaves the history alone. Cancel and Escape both return
// kResultCancel and hide the dialog.
TEST(FindDialogTest, EmptySearchGivesTwoAndCancelGivesZero) {
    {
        DlgFindReplacePrendiDati dialog(nullptr, Params(false));
        dialog.show();
        dialog.SearchCombo()->lineEdit()->clear();
        Press(dialog, DlgFindReplacePrendiDati::kControlFind);
        EXPECT_EQ(dialog.result(), DlgFindReplacePrendiDati::kResultEmpty);
        EXPECT_EQ(History(dialog.params.searchHistory), (std::vector<std::string>{"a", "b"}));
    }
    for (const bool escape : {false, true}) {
        DlgFindReplacePrendiDati dialog(nullptr, Params(false));
        dialog.show();
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            Press(dialog, OrvDialogWindow::kIdCancel);
        EXPECT_EQ(dialog.result(), DlgFindReplacePrendiDati::kResultCancel);
        EXPECT_FALSE(dialog.isVisible());
    }
}

// Retyping r1, which is already in the history, leaves that history as r1 alone. The search combo
// still holds "cell", and Replace all appends it to the search history.
TEST(ReplaceDialogTest, ReplaceModeAsksForTheReplacementToo) {
    DlgFindReplacePrendiDati dialog(nullptr, Params(true));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Replace");
    EXPECT_EQ(dialog.helpTopic, 2209);
    EXPECT_FALSE(dialog.Item(DlgFindReplacePrendiDati::kControlReplace)->isHidden());
    EXPECT_EQ(Items(*dialog.ReplaceCombo()), (std::vector<std::string>{"r0", "r1"}));
    dialog.ReplaceCombo()->lineEdit()->clear();
    QTest::keyClicks(dialog.ReplaceCombo()->lineEdit(), QStringLiteral("r1"));
    Press(dialog, DlgFindReplacePrendiDati::kControlReplaceAll);
    EXPECT_EQ(dialog.result(), DlgFindReplacePrendiDati::kResultReplaceAll);
    EXPECT_EQ(TextToUtf8(dialog.params.replaceText), "r1");
    EXPECT_EQ(History(dialog.params.replaceHistory), std::vector<std::string>{"r1"});
    EXPECT_EQ(History(dialog.params.searchHistory), (std::vector<std::string>{"a", "b", "cell"}));
}

// Each row gives a button, the result it must return, and whether the dialog writes back its
// geometry and the edited replacement. Find, Replace and Replace all return 1, 2 and 3 and write
// both back. Cancel returns 0 and leaves rect and replacement as they were given.
TEST(ReplaceDialogTest, TheConfirmationKeepsItsPlaceAndTheEditedReplacement) {
    const struct {
        int button;
        int result;
        bool kept;
    } cases[] = {
        {DlgReplaceSingle::kControlFind, 1, true},
        {DlgReplaceSingle::kControlReplace, 2, true},
        {DlgReplaceSingle::kControlReplaceAll, 3, true},
        {OrvDialogWindow::kIdCancel, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        DlgReplaceSingle dialog(nullptr);
        dialog.found = W("Miete");
        dialog.replacement = W("Rent");
        // rect sets the dialog's opening geometry and, after a kept answer, holds the geometry it
        // closed with.
        dialog.rect = PixelRect::FromSize(40, 50, 700, 300);
        dialog.show();
        EXPECT_EQ(dialog.geometry(), QRect(40, 50, 700, 300));
        EXPECT_EQ(dialog.ReplacementEdit()->text().toStdString(), "Rent");
        // Moved so that a written-back rect can be told from the one given.
        dialog.move(70, 90);
        const QRect moved = dialog.geometry();
        ASSERT_NE(moved.topLeft(), QPoint(40, 50));
        dialog.ReplacementEdit()->setText(QStringLiteral("Rent paid"));
        Press(dialog, c.button);
        EXPECT_EQ(dialog.result(), c.result);
        const PixelRect expected =
            c.kept ? PixelRect::FromSize(moved.x(), moved.y(), moved.width(), moved.height())
                   : PixelRect::FromSize(40, 50, 700, 300);
        EXPECT_EQ(dialog.rect, expected);
        EXPECT_EQ(TextToUtf8(dialog.replacement), c.kept ? "Rent paid" : "Rent");
    }
}

} // namespace
