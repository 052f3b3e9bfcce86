// The table dialogs of the grid as Qt forms: what they show, which controls
// are enabled, and that OK gives back the edited copy while Cancel gives
// nothing.
#include "WindowCommandFixture.h"

#include "app/frame/DlgColDatiVis.h"
#include "app/frame/DlgColDefDati.h"
#include "app/frame/DlgListaCampi.h"
#include "app/frame/DlgListaViste.h"
#include "app/frame/DlgScegliCampiPerSort.h"
#include "app/frame/DlgScegliPerEstrazione.h"
#include "app/frame/TLComboBox.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLListBox.h"
#include "core/ExtractionCondition.h"
#include "core/StruCampiChiaviSort.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/FieldTypeInfo.h"
#include "document/PromptService.h"
#include "document/TipoVisteList.h"
#include "services/MessageWindow.h"
#include "services/MsgMgr.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Table column numbers of the three columns built by Columns(). Dialog results are checked against
// them, so the Amount chosen in the sort dialog comes back as kAmount.
constexpr int kText = 1010;
constexpr int kAmount = 1020;
constexpr int kDate = 1030;

// Appends Description, Amount and Date in that order to view number 1. The widths are in the unit
// the column dialog shows as hundredths of a centimetre, so 250 is shown as "2.50 cm". Each call
// builds a new list, so a test may change its copy freely.
ColonnaList Columns() {
    ColonnaList view;
    view.SetViewNumber(1);
    view.InsertColumn(
        ColumnRecord(CStringW(u"Description"), kText, FieldTypeInfo(FieldTypeInfo::kString), 400), -1);
    view.InsertColumn(ColumnRecord(CStringW(u"Amount"), kAmount, FieldTypeInfo(FieldTypeInfo::kAmount), 250),
                      -1);
    view.InsertColumn(ColumnRecord(CStringW(u"Date"), kDate, FieldTypeInfo(FieldTypeInfo::kDate), 250), -1);
    return view;
}

// Finds a control by its dialog id and casts it with qobject_cast. A missing control, or one of
// another class, yields nullptr and a non-fatal failure that prints the id, so the log names the
// control that was not found.
template <class T> T* Control(OrvDialogWindow& dialog, int id) {
    T* control = qobject_cast<T*>(dialog.Item(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

// Presses a push button through QAbstractButton::click, which emits clicked as a mouse press
// would. This runs the dialog's own handlers for OK, Cancel and its other buttons.
void Click(OrvDialogWindow& dialog, int id) {
    Control<QPushButton>(dialog, id)->click();
}

// Copies the characters of a CStringW into a std::u16string, so gtest can compare them with u""
// literals and print both sides when they differ.
std::u16string S(const CStringW& text) {
    return std::u16string(text.Characters());
}

// Builds two views of the same three columns: view 1, named Base and marked as a system view, and
// a copy renumbered 1000 and named Short. View 1 is made current. The view manager test counts on
// these two entries, on Base being listed first, and on a new view getting the number after 1000.
TipoVisteList TwoViews() {
    TipoVisteList views;
    ColonnaList base = Columns();
    base.SetViewName(CStringW(u"Base"), false);
    base.SetSystemView(true);
    views.SetView(base);
    ColonnaList second = Columns();
    second.SetViewNumber(1000);
    second.SetViewName(CStringW(u"Short"), false);
    views.SetView(second);
    views.SetCurrentView(1);
    return views;
}

} // namespace

TEST(SortKeysDialogTest, OkNeedsAFirstKeyAndTheDirectionsStayExclusive) {
    StruCampiChiaviSort request;
    DlgScegliCampiPerSort dialog(nullptr, Columns(), request);
    dialog.show();
    auto* first = Control<TLComboBox>(dialog, DlgScegliCampiPerSort::kControlFirstCombo);
    // There are four entries for three columns. Entry 0 stands before the columns, so entry 2 is
    // Amount, as the key stored after OK shows.
    ASSERT_EQ(first->count(), 4);
    EXPECT_EQ(first->GetCurSel(), 0);
    // With entry 0 still chosen there is no first key, and OK leaves the dialog open.
    Click(dialog, OrvDialogWindow::kIdOk);
    EXPECT_TRUE(dialog.isVisible());
    // One row selected: box 23 cleared and disabled.
    EXPECT_FALSE(dialog.Item(DlgScegliCampiPerSort::kControlSelectedOnly)->isEnabled());

    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // the test emits it to run the dialog's handler.
    first->setCurrentIndex(2);
    emit first->activated(2);
    auto* number = Control<QCheckBox>(dialog, DlgScegliCampiPerSort::kControlFirstNumber);
    // For an Amount column the numeric box is checked and cannot be unchecked; the Description
    // column used in a later test leaves it enabled.
    EXPECT_TRUE(number->isChecked());
    EXPECT_FALSE(number->isEnabled());
    auto* ascending = Control<QRadioButton>(dialog, DlgScegliCampiPerSort::kControlFirstAscending);
    auto* descending = Control<QRadioButton>(dialog, DlgScegliCampiPerSort::kControlFirstDescending);
    EXPECT_TRUE(ascending->isChecked());
    // Clicking descending unchecks only the ascending button of the same key. The second key's
    // ascending button, id kControlFirstAscending + 1, stays checked, because each key's buttons
    // follow the first key's ids offset by the key's index.
    descending->click();
    EXPECT_TRUE(descending->isChecked());
    EXPECT_FALSE(ascending->isChecked());
    // The other keys' pairs are untouched.
    EXPECT_TRUE(
        Control<QRadioButton>(dialog, DlgScegliCampiPerSort::kControlFirstAscending + 1)->isChecked());
    Click(dialog, OrvDialogWindow::kIdOk);
    EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdOk);
    // The second key was never set, so it is still 0 after OK.
    EXPECT_EQ(dialog.GetSortRequest().key[0], kAmount);
    EXPECT_FALSE(dialog.GetSortRequest().ascending[0]);
    EXPECT_EQ(dialog.GetSortRequest().key[1], 0);
}

TEST(SortKeysDialogTest, EachDirectionPairIsOneExclusiveGroupOfRadioButtons) {
    StruCampiChiaviSort request;
    request.key[0] = kText;
    request.key[1] = kAmount;
    DlgScegliCampiPerSort dialog(nullptr, Columns(), request);
    dialog.show();
    // Key n's button has the first key's id plus n, matching the dialog's numbering.
    const auto button = [&dialog](int firstId, int key) {
        return Control<QRadioButton>(dialog, firstId + key);
    };
    // Every key up to kKeys is checked, whether set or not, and each pair starts on ascending.
    for (int key = 0; key < DlgScegliCampiPerSortModel::kKeys; ++key) {
        SCOPED_TRACE(key);
        QRadioButton* ascending = button(DlgScegliCampiPerSort::kControlFirstAscending, key);
        QRadioButton* descending = button(DlgScegliCampiPerSort::kControlFirstDescending, key);
        // What assistive tools are told the buttons are.
        for (QRadioButton* choice : {ascending, descending}) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(choice);
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(face->role(), QAccessible::RadioButton);
        }
        // Both buttons of a key share one exclusive group of exactly two, so no key's direction
        // can change another key's.
        const QButtonGroup* group = ascending->group();
        ASSERT_NE(group, nullptr);
        EXPECT_TRUE(group->exclusive());
        EXPECT_EQ(descending->group(), group);
        EXPECT_EQ(group->buttons().size(), 2);
        EXPECT_TRUE(ascending->isChecked());
        EXPECT_FALSE(descending->isChecked());
    }
    // A click changes the model, which the pair shows; the other pairs stay.
    button(DlgScegliCampiPerSort::kControlFirstDescending, 1)->click();
    EXPECT_TRUE(button(DlgScegliCampiPerSort::kControlFirstDescending, 1)->isChecked());
    EXPECT_FALSE(button(DlgScegliCampiPerSort::kControlFirstAscending, 1)->isChecked());
    EXPECT_TRUE(button(DlgScegliCampiPerSort::kControlFirstAscending, 0)->isChecked());
    Click(dialog, OrvDialogWindow::kIdOk);
    EXPECT_TRUE(dialog.GetSortRequest().ascending[0]);
    EXPECT_FALSE(dialog.GetSortRequest().ascending[1]);
}

TEST(SortKeysDialogTest, CancelGivesNothingAndASelectionOfRowsIsOffered) {
    StruCampiChiaviSort request;
    request.key[0] = kText;
    // A request that asks for selected rows only makes the dialog enable that box and show it
    // checked, unlike the first test, where it is disabled.
    request.selectedRowsOnly = true;
    DlgScegliCampiPerSort dialog(nullptr, Columns(), request);
    dialog.show();
    auto* selected = Control<QCheckBox>(dialog, DlgScegliCampiPerSort::kControlSelectedOnly);
    EXPECT_TRUE(selected->isEnabled());
    EXPECT_TRUE(selected->isChecked());
    // The first key is the Description text column, so its numeric box stays enabled.
    EXPECT_TRUE(dialog.Item(DlgScegliCampiPerSort::kControlFirstNumber)->isEnabled());
    Control<QRadioButton>(dialog, DlgScegliCampiPerSort::kControlFirstDescending)->click();
    // Cancel comes after switching to descending, yet the request handed back still has key 0
    // ascending.
    Click(dialog, OrvDialogWindow::kIdCancel);
    EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdCancel);
    // Nothing was stored: the copy is still the request given.
    EXPECT_TRUE(dialog.GetSortRequest().ascending[0]);
}

TEST(ExtractionDialogTest, AllRowsDisablesTheSelectionAndOkGivesTheCondition) {
    ExtractionCondition condition;
    condition.SetColumn(kText);
    condition.SetCondition(ExtractionCondition::kEqual);
    condition.SetComparisonText(CStringW(u"pear"));
    // The fourth argument false allows the all-rows box; the next test passes true and finds it
    // disabled.
    DlgScegliPerEstrazione dialog(nullptr, Columns(), condition, false, 0);
    dialog.show();
    // The condition's column kText is shown as entry 1 of the field list, and the condition list
    // offers 11 tests.
    EXPECT_EQ(Control<TLComboBox>(dialog, DlgScegliPerEstrazione::kControlField)->GetCurSel(), 1);
    EXPECT_EQ(Control<TLComboBox>(dialog, DlgScegliPerEstrazione::kControlCondition)->count(), 11);
    EXPECT_EQ(S(Control<TLEdit>(dialog, DlgScegliPerEstrazione::kControlText)->GetText()), u"pear");
    auto* allRows = Control<QCheckBox>(dialog, DlgScegliPerEstrazione::kControlAllRows);
    // Checking all rows disables the field, condition and text controls and the other ids listed;
    // unchecking enables them all again.
    allRows->click();
    for (const int id : {20, 22, 24, 26, 27, 30})
        EXPECT_FALSE(dialog.Item(id)->isEnabled()) << id;
    allRows->click();
    for (const int id : {20, 22, 24, 26, 27, 30})
        EXPECT_TRUE(dialog.Item(id)->isEnabled()) << id;
    // Entry 7 of the condition list is read back after OK as kContains, together with the typed
    // text and the invert box.
    Control<TLComboBox>(dialog, DlgScegliPerEstrazione::kControlCondition)->setCurrentIndex(7);
    Control<TLEdit>(dialog, DlgScegliPerEstrazione::kControlText)->setText(QStringLiteral("app"));
    Control<QCheckBox>(dialog, DlgScegliPerEstrazione::kControlInvert)->setChecked(true);
    Click(dialog, OrvDialogWindow::kIdOk);
    EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdOk);
    EXPECT_EQ(dialog.GetCondition().GetCondition(), ExtractionCondition::kContains);
    EXPECT_EQ(S(dialog.GetCondition().GetComparisonText()), u"app");
    EXPECT_TRUE(dialog.GetCondition().IsInverted());
    // All rows was clicked twice and so is unchecked again, which leaves the condition applying to
    // a column.
    EXPECT_FALSE(dialog.GetCondition().IsAllRows());
}

TEST(ExtractionDialogTest, InTheSelectionsAllRowsIsDisabledAndCancelGivesNothing) {
    ExtractionCondition condition;
    condition.SetColumn(kText);
    DlgScegliPerEstrazione dialog(nullptr, Columns(), condition, true, 0);
    dialog.show();
    EXPECT_FALSE(dialog.Item(DlgScegliPerEstrazione::kControlAllRows)->isEnabled());
    // Text typed and then cancelled is not stored: the condition given had no comparison text, and
    // none comes back.
    Control<TLEdit>(dialog, DlgScegliPerEstrazione::kControlText)->setText(QStringLiteral("x"));
    Click(dialog, OrvDialogWindow::kIdCancel);
    EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdCancel);
    EXPECT_EQ(S(dialog.GetCondition().GetComparisonText()), u"");
}

TEST(ColumnDisplayDialogTest, OkGivesTheEditedColumnAndASystemColumnsProtectionIsFixed) {
    // A width of 250 is shown as "2.50 cm", and "3.2 cm" typed comes back as 320, so widths are
    // held in hundredths of a centimetre.
    ColumnRecord column(CStringW(u"Amount"), kAmount, FieldTypeInfo(FieldTypeInfo::kAmount), 250);
    {
        // The first dialog lives in its own block and is gone before the second, protected one is
        // built.
        DlgColDatiVis dialog(nullptr, column);
        dialog.show();
        // The name cannot be edited in this dialog, while the protection box is enabled for a
        // column that is not protected by the system.
        EXPECT_FALSE(dialog.Item(DlgColDatiVis::kControlName)->isEnabled());
        EXPECT_TRUE(dialog.Item(DlgColDatiVis::kControlProtected)->isEnabled());
        auto* width = Control<TLEdit>(dialog, DlgColDatiVis::kControlWidth);
        EXPECT_EQ(S(width->GetText()), u"2.50 cm");
        width->setText(QStringLiteral("3.2 cm"));
        Control<TLEdit>(dialog, DlgColDatiVis::kControlHeader1)->setText(QStringLiteral("Sum"));
        // Alignment is returned as the combo's entry index, 2 here.
        Control<TLComboBox>(dialog, DlgColDatiVis::kControlAlignment)->setCurrentIndex(2);
        Control<QCheckBox>(dialog, DlgColDatiVis::kControlVisible)->setChecked(false);
        Click(dialog, OrvDialogWindow::kIdOk);
        EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdOk);
        EXPECT_EQ(dialog.GetColumn().Width, 320);
        EXPECT_EQ(S(dialog.GetColumn().Header1), u"Sum");
        EXPECT_EQ(dialog.GetColumn().Alignment, 2);
        EXPECT_FALSE(dialog.GetColumn().Visible);
    }
    // With SystemProtected set, the protection box is disabled, and a header typed before Cancel
    // is not kept.
    column.SystemProtected = true;
    DlgColDatiVis dialog(nullptr, column);
    dialog.show();
    EXPECT_FALSE(dialog.Item(DlgColDatiVis::kControlProtected)->isEnabled());
    Control<TLEdit>(dialog, DlgColDatiVis::kControlHeader1)->setText(QStringLiteral("Sum"));
    Click(dialog, OrvDialogWindow::kIdCancel);
    EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdCancel);
    EXPECT_EQ(S(dialog.GetColumn().Header1), S(column.Header1));
}

TEST_F(AskablePrompts, FieldDataRefusesAUsedNameAndStaysOpen) {
    ColumnRecord field(CStringW(), ColumnRecord::kFirstUserColumn, FieldTypeInfo(FieldTypeInfo::kString),
                       400);
    // Builds a new field numbered kFirstUserColumn with no name; the last argument true makes the
    // name editable.
    DlgColDefDati dialog(nullptr, field, Columns(), true);
    dialog.show();
    EXPECT_TRUE(dialog.Item(DlgColDefDati::kControlName)->isEnabled());
    // A name already used by a column of the list is refused: OK keeps the dialog open, and one
    // OK-only message is asked through the fixture's scripted prompts.
    Control<TLEdit>(dialog, DlgColDefDati::kControlName)->setText(QStringLiteral("Amount"));
    Click(dialog, OrvDialogWindow::kIdOk);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(prompts.CountAsked(PromptService::Kind::kMessageOk), 1);
    Control<TLEdit>(dialog, DlgColDefDati::kControlName)->setText(QStringLiteral("Note"));
    // Entry 4 of the type list is read back as the time type.
    Control<TLComboBox>(dialog, DlgColDefDati::kControlType)->setCurrentIndex(4);
    Click(dialog, OrvDialogWindow::kIdOk);
    EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdOk);
    EXPECT_EQ(S(dialog.GetColumn().Name), u"Note");
    EXPECT_EQ(dialog.GetColumn().Type.Type, FieldTypeInfo::kTime);

    // For a column marked System, with the last argument false, each listed control id is
    // disabled, and Cancel returns kIdCancel.
    ColumnRecord system(CStringW(u"Section"), 1, FieldTypeInfo(FieldTypeInfo::kString), 200);
    system.System = true;
    DlgColDefDati fixed(nullptr, system, Columns(), false);
    fixed.show();
    for (const int id : {11, 26, 12, 15, 17, 23, 19, 21, 24})
        EXPECT_FALSE(fixed.Item(id)->isEnabled()) << id;
    Click(fixed, OrvDialogWindow::kIdCancel);
    EXPECT_EQ(fixed.result(), OrvDialogWindow::kIdCancel);
}

TEST(FieldListDialogTest, ButtonsEditTheWorkingViewAndCancelGivesItNotBack) {
    ColonnaList view = Columns();
    view.SetViewName(CStringW(u"Base"), false);
    // The dialog starts on column index 1, Amount. The last argument false keeps the editing
    // buttons, which the second dialog hides by passing true.
    DlgListaCampi dialog(nullptr, view, 1, false);
    // This is the editor run by the edit attributes button. It receives the selected column and
    // sets its header, and returning true lets the dialog keep the change, as the header read back
    // after OK shows.
    dialog.SetDisplayEditor([](ColumnRecord& column) {
        column.Header1 = CStringW(u"Sum");
        return true;
    });
    dialog.show();
    auto* list = Control<TLListBox>(dialog, DlgListaCampi::kControlList);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_TRUE(dialog.Item(DlgListaCampi::kControlPageFormat)->isEnabled());
    Click(dialog, DlgListaCampi::kControlEditAttributes);
    // Moving Amount up puts both the column and the selection at index 0. After OK the working
    // view has Amount first, with the edited header.
    Click(dialog, DlgListaCampi::kControlMoveUp);
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_EQ(S(list->GetItemString(0)), u"*Amount");
    Click(dialog, OrvDialogWindow::kIdOk);
    EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdOk);
    EXPECT_EQ(dialog.GetWorkingView().ColumnAt(0)->Number, kAmount);
    EXPECT_EQ(S(dialog.GetWorkingView().ColumnAt(0)->Header1), u"Sum");

    // With true as the last argument, controls 13, 14 and 15 are hidden, and Cancel returns
    // kIdCancel.
    DlgListaCampi fixed(nullptr, view, 0, true);
    fixed.show();
    for (const int id : {13, 14, 15})
        EXPECT_FALSE(fixed.Item(id)->isVisible()) << id;
    Click(fixed, OrvDialogWindow::kIdCancel);
    EXPECT_EQ(fixed.result(), OrvDialogWindow::kIdCancel);
}

TEST_F(AskablePrompts, TheViewManagerAddsViewsAndOkKeepsATypedName) {
    // Opened on TwoViews, the dialog shows both views with Base first; the XML name and system
    // controls start disabled.
    DlgListaViste dialog(nullptr, CStringW(u"Ledger"), CStringW(u"ledger"), TwoViews());
    dialog.show();
    auto* list = Control<TLListBox>(dialog, DlgListaViste::kControlList);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(S(list->GetItemString(0)), u"*Base");
    EXPECT_FALSE(dialog.Item(DlgListaViste::kControlXmlName)->isEnabled());
    EXPECT_FALSE(dialog.Item(DlgListaViste::kControlSystem)->isEnabled());
    // The scripted answer Third is the name asked for by Add. The new view is appended and
    // selected as entry 2.
    prompts.ScriptText(CStringW(u"Third"));
    Click(dialog, DlgListaViste::kControlAdd);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->GetCurSel(), 2);
    Click(dialog, DlgListaViste::kControlSelectView);
    EXPECT_EQ(S(list->GetItemString(2)), u"*Third");
    // Typed, never left: OK applies it.
    auto* name = Control<TLEdit>(dialog, DlgListaViste::kControlName);
    // The name is cleared and typed key by key without the field losing focus, so only OK can
    // apply it. It lands on the new view, number 1001, which stays current.
    name->setText(QString());
    QTest::keyClicks(name, QStringLiteral("Wide"));
    Click(dialog, OrvDialogWindow::kIdOk);
    EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdOk);
    CStringW typed;
    dialog.GetViews().GetViewName(1001, typed);
    EXPECT_EQ(S(typed), u"Wide");
    EXPECT_EQ(dialog.GetViews().GetCurrentViewNumber(), 1001);

    // Delete followed by Cancel leaves both views in what GetViews returns.
    DlgListaViste cancelled(nullptr, CStringW(u"Ledger"), CStringW(), TwoViews());
    cancelled.show();
    Click(cancelled, DlgListaViste::kControlDelete);
    Click(cancelled, OrvDialogWindow::kIdCancel);
    EXPECT_EQ(cancelled.result(), OrvDialogWindow::kIdCancel);
    EXPECT_EQ(cancelled.GetViews().GetCount(), 2);
}
