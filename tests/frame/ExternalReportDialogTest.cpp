// Dialog 9016 "External accounting report" offscreen: the real form over its
// item model, its buttons clicked and its controls typed into as a user would.
#include "accounting/ProspettoItems.h"
#include "app/frame/DialogControls.h"
#include "app/frame/DlgCD_Prospetto.h"
#include "app/frame/TLComboBox.h"
#include "core/Utf8.h"
#include "document/ColumnRecord.h"
#include "document/FieldTypeInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

std::string Text(const CStringW& text) {
    return TextToUtf8(text);
}

void SetUpModel(ProspettoItems& model) {
    for (const auto& [number, name] : std::vector<std::pair<int, const char16_t*>>{
             {1011, u"Account"}, {1014, u"Gr"}, {1015, u"Gr1"}, {5000, u"Region"}})
        model.columns.InsertColumn(
            ColumnRecord(CStringW(name), number, FieldTypeInfo(FieldTypeInfo::kString), 100), -1);
    model.Setup();
}

TEST(ExternalReportDialogTest, ButtonsAndControlsEditTheItems) {
    ProspettoItems model(nullptr);
    SetUpModel(model);
    DlgCD_Prospetto dialog(nullptr, model);
    dialog.show();
    QApplication::processEvents();

    auto* file = qobject_cast<TLComboBox*>(dialog.Item(DlgCD_Prospetto::kControlReportFile));
    auto* grouping = qobject_cast<TLComboBox*>(dialog.Item(DlgCD_Prospetto::kControlGroupingColumn));
    auto* totals = qobject_cast<QCheckBox*>(dialog.Item(DlgCD_Prospetto::kControlTotalsOnly));
    auto* add = qobject_cast<QPushButton*>(dialog.Item(DlgCD_Prospetto::kControlAddItem));
    auto* remove = qobject_cast<QPushButton*>(dialog.Item(DlgCD_Prospetto::kControlRemoveItem));
    auto* ok = qobject_cast<QPushButton*>(dialog.Item(OrvDialogWindow::kIdOk));
    ASSERT_TRUE(file && grouping && totals && add && remove && ok);
    // Account is no grouping column; a user text column is.
    EXPECT_EQ(grouping->count(), 3);
    EXPECT_EQ(grouping->FindStringExact(u"Region", -1), 2);
    EXPECT_EQ(file->count(), 0);

    // Item 1 typed and kept by Add item, which shows item 2 grouped by Gr.
    QTest::keyClicks(file->lineEdit(), "first.qv2");
    QTest::mouseClick(totals, Qt::LeftButton);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(file->count(), 2);
    EXPECT_EQ(file->GetCurSel(), 1);
    EXPECT_EQ(Text(grouping->GetText()), "Gr");
    EXPECT_FALSE(totals->isChecked());
    QTest::keyClicks(file->lineEdit(), "second.qv2");
    grouping->SetCurSel(2);

    // Choosing item 1 stores item 2 and shows item 1 as it was left.
    emit file->activated(0);
    EXPECT_EQ(Text(file->GetWindowText()), "first.qv2");
    EXPECT_TRUE(totals->isChecked());
    EXPECT_EQ(Text(grouping->GetText()), "Gr1");
    ASSERT_EQ(model.items.size(), 2u);
    EXPECT_EQ(Text(model.items[1].reportFile), "second.qv2");

    // Remove takes item 1; item 2 moves into its place.
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(file->count(), 1);
    EXPECT_EQ(Text(file->GetWindowText()), "second.qv2");
    EXPECT_EQ(Text(grouping->GetText()), "Region");

    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdOk);
    EXPECT_EQ(Text(model.current.itemKey), "2");
    EXPECT_EQ(Text(model.current.reportFile), "second.qv2");
    EXPECT_EQ(model.current.groupingColumn, 5000);
    CStringW lastUsed;
    model.rows.GetParamValue(lastUsed, u"PROSPETTI", u"VALORI", u"LASTUSED");
    EXPECT_EQ(Text(lastUsed), "2");
}

// Assistive software and pastes set the path without a key pressed; a
// choice from the list is no new path for the item shown before it.
TEST(ExternalReportDialogTest, ThePathIsTakenHoweverItIsSet) {
    ProspettoItems model(nullptr);
    SetUpModel(model);
    DlgCD_Prospetto dialog(nullptr, model);
    dialog.show();
    QApplication::processEvents();
    auto* file = qobject_cast<TLComboBox*>(dialog.Item(DlgCD_Prospetto::kControlReportFile));
    auto* add = qobject_cast<QPushButton*>(dialog.Item(DlgCD_Prospetto::kControlAddItem));
    auto* ok = qobject_cast<QPushButton*>(dialog.Item(OrvDialogWindow::kIdOk));
    ASSERT_TRUE(file && add && ok);

    file->lineEdit()->setText("first.qv2");
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_EQ(file->count(), 2);
    file->lineEdit()->setText("second.qv2");
    // The user picks item 1 from the list: the combo shows its path first.
    file->setCurrentIndex(0);
    emit file->activated(0);
    EXPECT_EQ(Text(file->GetWindowText()), "first.qv2");
    ASSERT_EQ(model.items.size(), 2u);
    EXPECT_EQ(Text(model.items[0].reportFile), "first.qv2");
    EXPECT_EQ(Text(model.items[1].reportFile), "second.qv2");

    ASSERT_TRUE(DialogControls::SetItemText(&dialog, DlgCD_Prospetto::kControlReportFile, CStringW(u"third.qv2")));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdOk);
    EXPECT_EQ(Text(model.current.reportFile), "third.qv2");
}

} // namespace
