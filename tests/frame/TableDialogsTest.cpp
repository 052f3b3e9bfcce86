// The table dialogs of the grid as Qt forms: what they show, which controls
// are enabled, and that OK gives back the edited copy while Cancel gives
// nothing.
#include "app/frame/DlgScegliCampiPerSort.h"
#include "app/frame/DlgScegliPerEstrazione.h"
#include "app/frame/TLComboBox.h"
#include "app/frame/TLEdit.h"
#include "core/ExtractionCondition.h"
#include "core/StruCampiChiaviSort.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/FieldTypeInfo.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

constexpr int kText = 1010;
constexpr int kAmount = 1020;
constexpr int kDate = 1030;

ColonnaList Columns() {
    ColonnaList view;
    view.SetViewNumber(1);
    view.InsertColumn(ColumnRecord(CStringW(u"Description"), kText, FieldTypeInfo(FieldTypeInfo::kString), 400), -1);
    view.InsertColumn(ColumnRecord(CStringW(u"Amount"), kAmount, FieldTypeInfo(FieldTypeInfo::kAmount), 250), -1);
    view.InsertColumn(ColumnRecord(CStringW(u"Date"), kDate, FieldTypeInfo(FieldTypeInfo::kDate), 250), -1);
    return view;
}

template <class T> T* Control(OrvDialogWindow& dialog, int id) {
    T* control = qobject_cast<T*>(dialog.Item(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

void Click(OrvDialogWindow& dialog, int id) {
    Control<QPushButton>(dialog, id)->click();
}

std::u16string S(const CStringW& text) {
    return std::u16string(text.Characters());
}

} // namespace

TEST(SortKeysDialogTest, OkNeedsAFirstKeyAndTheDirectionsStayExclusive) {
    StruCampiChiaviSort request;
    DlgScegliCampiPerSort dialog(nullptr, Columns(), request);
    dialog.show();
    auto* first = Control<TLComboBox>(dialog, DlgScegliCampiPerSort::kControlFirstCombo);
    ASSERT_EQ(first->count(), 4);
    EXPECT_EQ(first->GetCurSel(), 0);
    Click(dialog, OrvDialogWindow::kIdOk);
    EXPECT_TRUE(dialog.isVisible());
    // One row selected: box 23 cleared and disabled.
    EXPECT_FALSE(dialog.Item(DlgScegliCampiPerSort::kControlSelectedOnly)->isEnabled());

    first->setCurrentIndex(2);
    emit first->activated(2);
    auto* number = Control<QCheckBox>(dialog, DlgScegliCampiPerSort::kControlFirstNumber);
    EXPECT_TRUE(number->isChecked());
    EXPECT_FALSE(number->isEnabled());
    auto* ascending = Control<QRadioButton>(dialog, DlgScegliCampiPerSort::kControlFirstAscending);
    auto* descending = Control<QRadioButton>(dialog, DlgScegliCampiPerSort::kControlFirstDescending);
    EXPECT_TRUE(ascending->isChecked());
    descending->click();
    EXPECT_TRUE(descending->isChecked());
    EXPECT_FALSE(ascending->isChecked());
    // The other keys' pairs are untouched.
    EXPECT_TRUE(Control<QRadioButton>(dialog, DlgScegliCampiPerSort::kControlFirstAscending + 1)->isChecked());
    Click(dialog, OrvDialogWindow::kIdOk);
    EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdOk);
    EXPECT_EQ(dialog.GetSortRequest().key[0], kAmount);
    EXPECT_FALSE(dialog.GetSortRequest().ascending[0]);
    EXPECT_EQ(dialog.GetSortRequest().key[1], 0);
}

TEST(SortKeysDialogTest, CancelGivesNothingAndASelectionOfRowsIsOffered) {
    StruCampiChiaviSort request;
    request.key[0] = kText;
    request.selectedRowsOnly = true;
    DlgScegliCampiPerSort dialog(nullptr, Columns(), request);
    dialog.show();
    auto* selected = Control<QCheckBox>(dialog, DlgScegliCampiPerSort::kControlSelectedOnly);
    EXPECT_TRUE(selected->isEnabled());
    EXPECT_TRUE(selected->isChecked());
    EXPECT_TRUE(dialog.Item(DlgScegliCampiPerSort::kControlFirstNumber)->isEnabled());
    Control<QRadioButton>(dialog, DlgScegliCampiPerSort::kControlFirstDescending)->click();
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
    DlgScegliPerEstrazione dialog(nullptr, Columns(), condition, false, 0);
    dialog.show();
    EXPECT_EQ(Control<TLComboBox>(dialog, DlgScegliPerEstrazione::kControlField)->GetCurSel(), 1);
    EXPECT_EQ(Control<TLComboBox>(dialog, DlgScegliPerEstrazione::kControlCondition)->count(), 11);
    EXPECT_EQ(S(Control<TLEdit>(dialog, DlgScegliPerEstrazione::kControlText)->GetText()), u"pear");
    auto* allRows = Control<QCheckBox>(dialog, DlgScegliPerEstrazione::kControlAllRows);
    allRows->click();
    for (const int id : {20, 22, 24, 26, 27, 30})
        EXPECT_FALSE(dialog.Item(id)->isEnabled()) << id;
    allRows->click();
    for (const int id : {20, 22, 24, 26, 27, 30})
        EXPECT_TRUE(dialog.Item(id)->isEnabled()) << id;
    Control<TLComboBox>(dialog, DlgScegliPerEstrazione::kControlCondition)->setCurrentIndex(7);
    Control<TLEdit>(dialog, DlgScegliPerEstrazione::kControlText)->setText(QStringLiteral("app"));
    Control<QCheckBox>(dialog, DlgScegliPerEstrazione::kControlInvert)->setChecked(true);
    Click(dialog, OrvDialogWindow::kIdOk);
    EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdOk);
    EXPECT_EQ(dialog.GetCondition().GetCondition(), ExtractionCondition::kContains);
    EXPECT_EQ(S(dialog.GetCondition().GetComparisonText()), u"app");
    EXPECT_TRUE(dialog.GetCondition().IsInverted());
    EXPECT_FALSE(dialog.GetCondition().IsAllRows());
}

TEST(ExtractionDialogTest, InTheSelectionsAllRowsIsDisabledAndCancelGivesNothing) {
    ExtractionCondition condition;
    condition.SetColumn(kText);
    DlgScegliPerEstrazione dialog(nullptr, Columns(), condition, true, 0);
    dialog.show();
    EXPECT_FALSE(dialog.Item(DlgScegliPerEstrazione::kControlAllRows)->isEnabled());
    Control<TLEdit>(dialog, DlgScegliPerEstrazione::kControlText)->setText(QStringLiteral("x"));
    Click(dialog, OrvDialogWindow::kIdCancel);
    EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdCancel);
    EXPECT_EQ(S(dialog.GetCondition().GetComparisonText()), u"");
}
