// Dialogs read as a screen reader reads them under a real window system,
// through the accessibility interfaces: the counts the table's row commands
// ask for say what they count, and the three allocation lines of Create New
// Year can be told apart, account and amount of each.
#include "WindowCommandFixture.h"

#include "accounting/ContBase.h"
#include "accounting/ContDoppia.h"
#include "app/frame/DlgCD_RiportaSaldi.h"
#include "app/frame/DlgInputBox.h"
#include "app/frame/QtDataWindow.h"
#include "grid/ODTView.h"

#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include <set>
#include <string>
#include <vector>

namespace {

std::string NameOf(QWidget* control) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    return face ? face->text(QAccessible::Name).trimmed().toStdString() : std::string();
}

// What a screen reader says for a control: its name and the labels it is
// labelled by; for an editable combo also its edit, which takes the focus.
std::string ReadOut(QWidget* control) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    if (!face) return std::string();
    std::string said = "\"" + NameOf(control) + "\"";
    for (const auto& [label, relation] : face->relations(QAccessible::Label))
        said += " labelled \"" + label->text(QAccessible::Name).trimmed().toStdString() + "\"";
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        said += " with edit " + ReadOut(combo->lineEdit());
    return said;
}

class DialogNamesOnTheAccessibilityBusTest : public WindowCommandFixture {};

TEST_F(DialogNamesOnTheAccessibilityBusTest, EachRowCountIsNamedByWhatItCounts) {
    ASSERT_NO_FATAL_FAILURE(StartOnSample("company.qv2"));
    SetPromptService(&dialogs_);
    QtDataWindow* window = Client().GetActiveDataWindow();
    ASSERT_NE(window, nullptr);
    ODTView* view = window->OpenDataUnitAt(ContBase::kTransactionsId, -1, 0, 0);
    ASSERT_NE(view, nullptr);
    ASSERT_GT(view->RowCount(), 1);

    const struct {
        int command;
        const char* name;
    } cases[] = {{ODTView::kCmdAddRows, "Rows to add"},
                 {ODTView::kCmdInsertRows, "Rows to insert"},
                 {ODTView::kCmdDeleteRows, "Rows to delete"},
                 {ODTView::kCmdCopyRows, "Rows to copy"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One cell, not whole rows: the count is asked.
        view->GoToCell(0, 1);
        std::string read = "<no count box>";
        AnswerModal answer([&](QWidget& modal) {
            if (auto* box = qobject_cast<DlgInputBox*>(&modal))
                if (auto* count = qobject_cast<QLineEdit*>(box->Item(DlgInputBox::kControlValue)))
                    read = NameOf(count);
            static_cast<QDialog&>(modal).reject();
        });
        ASSERT_NO_FATAL_FAILURE(RunMenuCommand(c.command));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return answer.answered && !QApplication::activeModalWidget(); }, 10000));
        EXPECT_EQ(read, c.name);
    }
}

TEST_F(DialogNamesOnTheAccessibilityBusTest, TheSixAllocationControlsOfCreateNewYearAreReadApart) {
    ASSERT_NO_FATAL_FAILURE(StartOnSample("company.qv2"));
    std::vector<std::string> read;
    AnswerModal answer([&](QWidget& modal) {
        if (auto* carry = qobject_cast<DlgCD_RiportaSaldi*>(&modal))
            for (const int id : {33, 36, 34, 37, 35, 38})
                if (QWidget* control = carry->Item(id)) read.push_back(ReadOut(control));
        static_cast<QDialog&>(modal).reject();
    });
    ASSERT_NO_FATAL_FAILURE(RunMenuCommand(ContDoppia::kCmdCreateNewYear));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return answer.answered && !QApplication::activeModalWidget(); }, 10000));

    ASSERT_EQ(read.size(), 6u);
    std::string all;
    for (const std::string& said : read)
        all += "\n  " + said;
    EXPECT_EQ(std::set<std::string>(read.begin(), read.end()).size(), 6u) << "read out as:" << all;
    // Line by line, account then amount.
    const char* const lines[] = {"Allocation 1: account", "Allocation 1: amount",  "Allocation 2: account",
                                 "Allocation 2: amount",  "Allocation 3: account", "Allocation 3: amount"};
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_NE(read[i].find(lines[i]), std::string::npos) << read[i];
}

} // namespace
