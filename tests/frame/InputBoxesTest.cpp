// The input boxes on real widgets: bounded numbers refused silently, dates
// typed in the user's form and given back as "yyyymmdd", an invalid date
// refused with its message, the help button of each box, and the list box's
// preselection and double click.
#include "app/frame/DlgInputBox.h"
#include "app/frame/DlgInputBoxLista.h"
#include "app/frame/DlgInputBoxMinMax.h"
#include "app/frame/DlgInputBoxPassword.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLListBox.h"
#include "app/frame/TLStatic.h"
#include "core/ContCampo.h"
#include "core/LocaleInfo.h"
#include "core/Utf8.h"
#include "platform/LocaleSource.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

CStringW W(const char* utf8) {
    return Utf8ToText(utf8);
}

// Types the text one key event per character and presses OK.
void TypeAndOk(OrvDialogWindow& box, TLEdit* edit, const char* typed) {
    // Cleared first so the typed text does not join what the box was preset with.
    edit->clear();
    QTest::keyClicks(edit, QString::fromUtf8(typed));
    // click() runs OK's handler directly: a box that accepts closes, and one that refuses stays
    // shown.
    auto* ok = qobject_cast<QPushButton*>(box.Item(OrvDialogWindow::kIdOk));
    ASSERT_NE(ok, nullptr);
    ok->click();
}

TEST(InputBoxesTest, TheBoundedBoxRefusesValuesOutsideItsBoundsSilently) {
    // "12abc" passes with a maximum of 20 and fails with 10, so trailing letters alone do not
    // refuse a value. A lone "-" passes, and the 20-digit number is refused.
    const struct {
        double minimum;
        double maximum;
        const char* typed;
        bool accepted;
    } cases[] = {
        {0, 10, "-5", false},     {0, 10, "11", false},
        {0, 10, "0", true},       {0, 10, "10", true},
        {0, 20, "12abc", true},   {0, 10, "12abc", false},
        {0, 10, "-", true},       {0, 10, "99999999999999999999", false},
        {-1e30, 1e30, "5", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh box for each case, so one case's refusal cannot carry into the next.
        DlgInputBoxMinMax box(nullptr, W("Rows"), CStringW());
        box.SetNumericRange(c.minimum, c.maximum);
        box.show();
        TypeAndOk(box, box.ValueEdit(), c.typed);
        // A refusal shows no message and keeps the box open.
        EXPECT_EQ(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()), nullptr);
        EXPECT_EQ(box.isVisible(), !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(box.result(), OrvDialogWindow::kIdOk);
            // Accepted text comes back exactly as typed, not reformatted.
            EXPECT_EQ(TextToUtf8(box.GetText()), c.typed);
        }
    }
    DlgInputBoxMinMax box(nullptr, W("Rows"), CStringW());
    box.SetNumericRange(0, 10);
    box.show();
    // Child "22" is the hint label; SetNumericRange fills it with both bounds.
    auto* hint = box.findChild<TLStatic*>(QStringLiteral("22"));
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->isHidden());
    EXPECT_EQ(hint->text().toStdString(), "Min :0  Max :10");

    DlgInputBoxMinMax onlyMax(nullptr, W("Rows"), CStringW());
    // Bounds given as texts: with an empty minimum, only the maximum appears in the hint.
    onlyMax.SetRange(CStringW(), W("m"));
    onlyMax.show();
    EXPECT_EQ(onlyMax.HintText(), W("Max :m"));
    // Compared as texts: "n" sorts after "m".
    TypeAndOk(onlyMax, onlyMax.ValueEdit(), "n");
    EXPECT_TRUE(onlyMax.isVisible());
    // "abc" sorts before "m", so it is accepted and the box closes.
    TypeAndOk(onlyMax, onlyMax.ValueEdit(), "abc");
    EXPECT_FALSE(onlyMax.isVisible());
}

class DateBoxTest : public ::testing::Test {
protected:
    // d.m.yyyy makes the box show dates as day.month.year without leading zeros.
    void SetUp() override {
        LocaleValues values;
        values.shortDatePattern = u"d.m.yyyy";
        locale_ = FixedLocaleSource(values);
        InstallLocaleSource(&locale_);
        ReloadLocaleInfoCache();
    }
    // Installing nullptr drops the fixed source, and the reload keeps its pattern from staying
    // cached after this test.
    void TearDown() override {
        InstallLocaleSource(nullptr);
        ReloadLocaleInfoCache();
    }
    FixedLocaleSource locale_;
};

TEST_F(DateBoxTest, DatesAreTypedInTheUsersFormAndComeBackAsDigits) {
    const struct {
        const char* typed;
        const char* expected;
    } cases[] = {{"3.2.2024", "20240203"}, {"", ""}, {"29.2.2024", "20240229"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        DlgInputBox box(nullptr, W("Date"), CStringW());
        // SetDate takes yyyymmdd and shows it in the user's form: 20231231 becomes 31.12.2023.
        box.SetDate(W("20231231"));
        box.show();
        EXPECT_EQ(box.ValueEdit()->text().toStdString(), "31.12.2023");
        TypeAndOk(box, box.ValueEdit(), c.typed);
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(TextToUtf8(box.GetText()), c.expected);
    }
}

TEST_F(DateBoxTest, ADateThatDoesNotExistIsRefusedWithItsMessage) {
    DlgInputBox box(nullptr, W("Date"), CStringW());
    box.SetDate(CStringW());
    box.show();
    QString text;
    QString caption;
    // Posted before OK is clicked. The message box's modal loop runs it, so it reads and closes
    // the box while TypeAndOk is still inside click().
    QTimer::singleShot(0, [&] {
        auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(message, nullptr);
        text = message->text();
        caption = message->windowTitle();
        message->button(QMessageBox::Ok)->click();
    });
    // February 2024 has no 31st.
    TypeAndOk(box, box.ValueEdit(), "31.2.2024");
    EXPECT_EQ(text.toStdString(), "Invalid date ");
    EXPECT_EQ(caption.toStdString(), "Orvane");
    EXPECT_TRUE(box.isVisible());
    // The refused text stays in the edit.
    EXPECT_EQ(box.ValueEdit()->text().toStdString(), "31.2.2024");
}

TEST(InputBoxesTest, ANumberIsShownWithItsDecimalsAndZeroAsNothing) {
    const struct {
        double number;
        const char* shown;
    } cases[] = {{12.5, "12.50"}, {0, ""}, {-3, "-3.00"}};
    for (const auto& c : cases) {
        DlgInputBox box(nullptr, W("Amount"), W("ignored"));
        // With two decimals, 12.5 shows as 12.50 and -3 as -3.00, while 0 leaves the edit empty.
        // The initial "ignored" text does not show.
        box.SetNumber(c.number, 2, 0);
        box.show();
        EXPECT_EQ(box.ValueEdit()->text().toStdString(), c.shown) << c.number;
    }
}

TEST(InputBoxesTest, TheHelpButtonIsOffOnlyInATextBoxWithoutTopic) {
    std::vector<int> opened;
    const auto record = [&](int topic) { opened.push_back(topic); };

    // No topic is set, so help stays disabled; the initial text and the default title are shown.
    DlgInputBox plain(nullptr, W("Name"), W("initial"));
    plain.show();
    EXPECT_FALSE(plain.Item(OrvDialogWindow::kIdHelp)->isEnabled());
    EXPECT_EQ(plain.ValueEdit()->text().toStdString(), "initial");
    EXPECT_EQ(plain.windowTitle().toStdString(), "Input value");

    DlgInputBox withTopic(nullptr, W("Name"), CStringW());
    withTopic.helpTopic = 2215;
    withTopic.SetHelpOpener(record);
    withTopic.show();
    EXPECT_TRUE(withTopic.Item(OrvDialogWindow::kIdHelp)->isEnabled());
    // F1 in the edit opens topic 2215 through the opener.
    QTest::keyClick(withTopic.ValueEdit(), Qt::Key_F1);

    // The third argument is what label "24" shows below.
    DlgInputBoxPassword password(nullptr, W("Enter password"), W("/tmp/books.qv2"));
    password.helpTopic = 2212;
    password.SetHelpOpener(record);
    password.show();
    ASSERT_TRUE(password.Item(OrvDialogWindow::kIdHelp)->isEnabled());
    // The help button opens topic 2212.
    qobject_cast<QPushButton*>(password.Item(OrvDialogWindow::kIdHelp))->click();
    EXPECT_EQ(password.ValueEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(password.findChild<TLStatic*>(QStringLiteral("24"))->text().toStdString(), "/tmp/books.qv2");

    DlgInputBoxLista list(nullptr, W("Pick"));
    list.show();
    // The list box has help enabled with no topic set, yet it opened nothing, so opened holds only
    // the two topics above.
    EXPECT_TRUE(list.Item(OrvDialogWindow::kIdHelp)->isEnabled());
    EXPECT_EQ(opened, (std::vector<int>{2215, 2212}));

    // Esc gives Cancel's number, not Qt's Rejected.
    QTest::keyClick(&password, Qt::Key_Escape);
    EXPECT_EQ(password.result(), OrvDialogWindow::kIdCancel);
}

// Three rows, with the key in lower case in field 1 and in upper case in field 3.
ListaContCampo Choices() {
    ListaContCampo rows;
    for (const char* key : {"eur", "chf", "usd"}) {
        ContCampo row;
        CStringW text = W(key);
        row.SetText(1, text);
        text.MakeUpper();
        row.SetText(3, text);
        rows.Add(row);
    }
    return rows;
}

TEST(InputBoxesTest, TheListBoxPreselectsAndADoubleClickChooses) {
    const struct {
        const char* preselected;
        int selectedRow;
        const char* shownKey;
    } cases[] = {{"", 0, "eur"}, {"usd", 2, "usd"}, {"gbp", -1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preselected);
        DlgInputBoxLista box(nullptr, W("Currency"));
        box.Choice().rows = Choices();
        box.Choice().result = W(c.preselected);
        box.show();
        EXPECT_EQ(box.Choice().List()->GetCurSel(), c.selectedRow);
        EXPECT_EQ(box.Choice().KeyEdit()->text().toStdString(), c.shownKey);
        // The key edit stays hidden unless editVisible is set.
        EXPECT_TRUE(box.Choice().KeyEdit()->isHidden());
    }

    DlgInputBoxLista box(nullptr, W("Currency"));
    box.Choice().rows = Choices();
    box.show();
    TLListBox* list = box.Choice().List();
    const QRect second = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    // The single click selects chf; the double click then closes the box with OK.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    // A double click ends with the button let go; without it the button stays
    // down for every later test in this process.
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), OrvDialogWindow::kIdOk);
    EXPECT_EQ(TextToUtf8(box.GetText()), "chf");

    // With the edit shown, OK takes what is typed there.
    DlgInputBoxLista typed(nullptr, W("Currency"));
    typed.Choice().rows = Choices();
    // editVisible shows the key edit, and OK takes "jpy" even though no row has it.
    typed.Choice().editVisible = true;
    typed.show();
    EXPECT_FALSE(typed.Choice().KeyEdit()->isHidden());
    TypeAndOk(typed, typed.Choice().KeyEdit(), "jpy");
    EXPECT_EQ(TextToUtf8(typed.GetText()), "jpy");

    // An empty list: nothing selected, OK gives the empty text.
    DlgInputBoxLista empty(nullptr, W("Currency"));
    empty.show();
    // With nothing to choose, OK still closes the box with OK and an empty text.
    qobject_cast<QPushButton*>(empty.Item(OrvDialogWindow::kIdOk))->click();
    EXPECT_EQ(empty.result(), OrvDialogWindow::kIdOk);
    EXPECT_EQ(TextToUtf8(empty.GetText()), "");
}

} // namespace
