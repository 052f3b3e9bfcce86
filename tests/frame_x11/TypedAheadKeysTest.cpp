// A row typed ahead into an empty date cell as a fast typist types it, a key
// every 40 ms: the date is refused at the first Tab and its warning box shows
// while keys are still coming. Under a real window system the box gets the
// keyboard; none of the keys typed before the user could see it may press
// one of its buttons (one of them switches the warnings off) or reach the
// cell, which keeps the refused text, selected.
#include "WindowCommandFixture.h"

#include "TypeText.h"

#include "accounting/ContBase.h"
#include "app/frame/DlgAvvisaMessaggi.h"
#include "app/frame/InputLineWidget.h"
#include "app/frame/QtDataWindow.h"
#include "document/ODTabDati.h"
#include "grid/ODTView.h"
#include "grid/WindowTestoIns.h"
#include "platform/qt/QtGridHost.h"

#include <QPointer>

namespace {

constexpr int kDateColumn = 1010;
constexpr int kInvalidDate = 3024;
constexpr unsigned long kFirstStamp = 100000;
constexpr unsigned long kStepMs = 40;

class TypedAheadKeysTest : public WindowCommandFixture {};

TEST_F(TypedAheadKeysTest, KeysTypedBeforeTheRefusalsBoxShowedPressNoButtonAndReachNoCell) {
    ASSERT_NO_FATAL_FAILURE(StartOnSample("company.qv2"));
    SetPromptService(&dialogs_);
    QtDataWindow* window = Client().GetActiveDataWindow();
    ASSERT_NE(window, nullptr);
    ODTView* view = window->OpenDataUnitAt(ContBase::kTransactionsId, -1, 0, 0);
    ASSERT_NE(view, nullptr);
    ODTabDati* table = view->GetTable();
    ASSERT_TRUE(table->AppendEmptyRow());
    QApplication::processEvents();
    const int row = table->GetRowCount() - 1;
    int column = -1;
    for (int i = 0; i < view->ColumnCount() && column < 0; ++i)
        if (view->ColumnAtIndex(i)->Number == kDateColumn) column = i;
    ASSERT_GE(column, 0);
    view->GoToCell(row, column);
    QtGridHost& host = window->GetGridHost();
    host.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return TypedAhead::Keyboard(&Frame()) == &host; }, 10000));
    WindowTestoIns& editor = Frame().GetInputLine()->Editor();
    MsgMgr* messages = GetMsgMgr();
    ASSERT_NE(messages, nullptr);
    ASSERT_TRUE(messages->IsWarningDialogOn());

    TypedAhead typing(Frame(), QStringLiteral("Halle 3\t16\tTest row\t"), kFirstStamp, kStepMs);
    // The box still open once every key went out, and gone after the user's
    // own Return, typed a minute later when the box was seen.
    bool openAfterTyping = false;
    QPointer<QWidget> box;
    typing.Start([&] {
        box = dynamic_cast<DlgAvvisaMessaggi*>(QApplication::activeModalWidget());
        openAfterTyping = !box.isNull();
        if (QWidget* keyboard = TypedAhead::Keyboard(&Frame()); keyboard && box)
            TypedAhead::Deliver(keyboard, QEvent::KeyPress, Qt::Key_Return, QStringLiteral("\r"),
                                kFirstStamp + 60000);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return typing.done && !QApplication::activeModalWidget(); }, 30000));
    EXPECT_FALSE(typing.timedOut);
    EXPECT_TRUE(openAfterTyping) << "a typed-ahead key answered the box";
    EXPECT_TRUE(box.isNull()) << "the user's Return answered the box";
    EXPECT_EQ(CountMessages(kInvalidDate), 1) << "one refusal, one box";
    EXPECT_TRUE(messages->IsWarningDialogOn()) << "no typed-ahead key pressed \"Don't warn\"";
    EXPECT_TRUE(editor.IsEditing());
    EXPECT_EQ(TextToUtf8(editor.GetText()), "Halle 3");
    EXPECT_EQ(TextToUtf8(editor.GetSelectedText()), "Halle 3");
    EXPECT_EQ(view->GetCursorPosition(), Posizione(row, column));

    // The program's own questions are not asked when the file closes.
    SetPromptService(&prompts_);
    QTest::keyClick(&host, Qt::Key_Escape);
    table->SetModified(false);
    GetDocumentList()->CloseAll();
}

} // namespace
