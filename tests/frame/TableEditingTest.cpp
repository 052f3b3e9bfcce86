// The sample books edited in the real window, offscreen: a click on an
// Amount cell, typing (the input line shows it), Enter, then Undo from the
// Edit menu and the toolbar, and Ctrl+Z.
#include "AppWindowFixture.h"
#include "tests/support/ScopedLocale.h"

#include "app/frame/InputLineWidget.h"
#include "app/frame/QtDataWindow.h"
#include "document/FieldTypeInfo.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "grid/ODTView.h"
#include "platform/qt/QtGridHost.h"
#include "reports/OrvRubrica.h"

#include "TypeText.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>

namespace {

// Fixture over the application window. Its helpers copy a sample book, find and open a table that
// has a column of a given type, start the window active, and queue keys.
class TableEditingTest : public AppWindowFixture {
protected:
    // Copies a sample into folder_, so edits never reach the sample. std::filesystem::copy_file
    // fails when the target already exists, so a name can be copied into folder_ only once.
    std::string SampleCopy(const char* name) {
        const std::filesystem::path target = folder_ / name;
        std::filesystem::copy_file(std::filesystem::path(ORV_SAMPLES) / name, target);
        return target.string();
    }
    // The first view column of the type; -1 when none.
    static int ColumnOfType(ODTView& view, int type) {
        for (int i = 0; i < view.ColumnCount(); ++i)
            if (view.ColumnAtIndex(i)->Type.Type == type) return i;
        return -1;
    }
    static int AmountColumn(ODTView& view) { return ColumnOfType(view, FieldTypeInfo::kAmount); }
    // A table of the document with a column of the type and rows, shown in the window.
    ODTView* ShowTableWith(QtDataWindow& window, int type) {
        OrvCartella* document = window.GetDocument();
        for (OrvDataUnit* unit = document->NextUnitInOrder(nullptr); unit;
             unit = document->NextUnitInOrder(unit)) {
            if (!unit->IsTable() || static_cast<ODTabDati*>(unit)->GetRowCount() < 2) continue;
            ODTView* view = window.OpenDataUnitAt(unit->GetUnitId(), -1, 0, 0);
            if (view && ColumnOfType(*view, type) >= 0) return view;
        }
        return nullptr;
    }
    ODTView* ShowAmountTable(QtDataWindow& window) { return ShowTableWith(window, FieldTypeInfo::kAmount); }
    // The file in the window, active, with its startup done.
    QtDataWindow* StartShown(const std::string& path) {
        // The frame gets a fixed 1000 by 700 geometry and must be active, because key clicks go to
        // the focused widget of the active window.
        Start({path});
        Frame().showNormal();
        Frame().setGeometry(0, 0, 1000, 700);
        Frame().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        // The startup timer is fired by hand through timers_. processEvents then runs the work it
        // queued before the active data window, which may be null, is read.
        EXPECT_TRUE(timers_.Fire(ShBaseClient::kTimerStartup));
        QApplication::processEvents();
        return Client().GetActiveDataWindow();
    }
    QtDataWindow* StartCompany() { return StartShown(SampleCopy("company.qv2")); }
    // Queues a press and a release per character instead of sending them, so they are delivered
    // only when some event loop runs, such as the one inside a warning box. The key code is the
    // upper-case character's code, which matches Qt::Key for letters and digits; '.' gives
    // Key_Period.
    static void PostKeys(QWidget* widget, const QString& text) {
        for (const QChar c : text) {
            const auto key = Qt::Key(c.toUpper().unicode());
            QCoreApplication::postEvent(widget,
                                        new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(c)));
            QCoreApplication::postEvent(widget,
                                        new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(c)));
        }
    }
};

// Dates typed day first while a test runs.
LocaleValues DayFirst() {
    // Day first with dots: "3.12.2026" is the third of December and is stored as "20261203".
    LocaleValues values;
    values.shortDatePattern = u"dd.mm.yyyy";
    return values;
}

class DayFirstDates : public ScopedLocale {
public:
    // Holds the day-first pattern through ScopedLocale for as long as the object lives.
    DayFirstDates() : ScopedLocale(DayFirst()) {}
};

// The warning box as the window shows it: modal, so the events queued
// before it and while it is open are delivered before it is answered.
class ModalWarnings : public PromptService {
public:
    int shown = 0;

protected:
    // Counts each warning, then runs the event loop once, as an open modal box would, so queued
    // input is delivered before the answer OK.
    int DoShowMessageWarning(const CStringW&, int, bool&) override {
        ++shown;
        QCoreApplication::processEvents();
        return kOk;
    }
};

TEST_F(TableEditingTest, TypingEnterAndUndoInTheSampleBooks) {
    // Each sample runs the whole edit-and-undo sequence and then stops the application, so the
    // next StartShown begins afresh.
    for (const char* sample : {"books.qv2", "company.qv2"}) {
        SCOPED_TRACE(sample);
        QtDataWindow* window = StartShown(SampleCopy(sample));
        ASSERT_NE(window, nullptr);
        ODTView* view = ShowAmountTable(*window);
        ASSERT_NE(view, nullptr);
        QApplication::processEvents();
        const int column = AmountColumn(*view);
        ODTabDati* table = view->GetTable();
        const int number = view->ColumnAtIndex(column)->Number;
        CStringW before;
        // This is row 1's raw text before the edit; Ctrl+Z must give it back exactly.
        table->GetCellText(1, number, before);

        PixelRect cell;
        ASSERT_TRUE(view->CellRect(Posizione(1, column), cell));
        QtGridHost& host = window->GetGridHost();
        // The cell's centre, in the grid host's coordinates as CellRect returns them.
        const QPoint point((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        QTest::mouseClick(&host, Qt::LeftButton, Qt::NoModifier, point);
        // One more click is allowed when the first does not move the cursor; the assertion that
        // follows must hold either way.
        if (view->GetCursor() != Posizione(1, column))
            QTest::mouseClick(&host, Qt::LeftButton, Qt::NoModifier, point);
        ASSERT_EQ(view->GetCursor(), Posizione(1, column));

        // Typing on the selected cell opens the input line's editor with the typed text; Return
        // ends the edit and stores it.
        QTest::keyClicks(&host, "12");
        WindowTestoIns& editor = Frame().GetInputLine()->Editor();
        EXPECT_TRUE(editor.IsEditing());
        EXPECT_EQ(TextToUtf8(editor.GetText()), "12");
        QTest::keyClick(&host, Qt::Key_Return);
        EXPECT_FALSE(editor.IsEditing());
        CStringW stored;
        table->GetCellText(1, number, stored);
        // The stored text is formatted with the column's format and language, as the grid shows
        // it, so the check is on "12.00" and not on the raw form.
        CStringW shown = stored;
        view->ColumnAtIndex(column)->Type.FormatForDisplay(shown, view->ColumnAtIndex(column)->Format,
                                                           view->FormattingLanguage());
        EXPECT_EQ(TextToUtf8(shown), "12.00");

        QMenu* edit = Frame().FindMenuHolding(ODTView::kCmdUndo);
        ASSERT_NE(edit, nullptr);
        // PrepareMenu sets the actions' enabled state and text before they are read. Each action's
        // data holds its command id, which is how Undo is found.
        Frame().PrepareMenu(edit);
        QAction* undo = nullptr;
        for (QAction* action : edit->actions())
            if (action->data().toInt() == ODTView::kCmdUndo) undo = action;
        ASSERT_NE(undo, nullptr);
        EXPECT_TRUE(undo->isEnabled());
        // Only the "&Undo:" prefix is compared; the rest of the label is not checked.
        EXPECT_EQ(undo->text().left(6).toStdString(), "&Undo:");
        // UpdateToolbar refreshes the toolbar actions' state before it is read, here and again
        // after Ctrl+Z for Redo.
        Frame().UpdateToolbar();
        ASSERT_NE(Frame().FindToolbarAction(ODTView::kCmdUndo), nullptr);
        EXPECT_TRUE(Frame().FindToolbarAction(ODTView::kCmdUndo)->isEnabled());

        // Ctrl+Z on the grid undoes the stored amount, returning row 1 to its text from before the
        // edit.
        QTest::keyClick(&host, Qt::Key_Z, Qt::ControlModifier);
        CStringW restored;
        table->GetCellText(1, number, restored);
        EXPECT_EQ(TextToUtf8(restored), TextToUtf8(before));
        Frame().UpdateToolbar();
        ASSERT_NE(Frame().FindToolbarAction(ODTView::kCmdRedo), nullptr);
        EXPECT_TRUE(Frame().FindToolbarAction(ODTView::kCmdRedo)->isEnabled());

        // The document is left unchanged: closing asks nothing.
        table->SetModified(false);
        GetDocumentList()->CloseAll();
        Stop();
    }
}

TEST_F(TableEditingTest, TheTableWindowsKeysAndTheInputLinesPlace) {
    QtDataWindow* window = StartShown(SampleCopy("books.qv2"));
    ASSERT_NE(window, nullptr);
    ODTView* view = ShowAmountTable(*window);
    ASSERT_NE(view, nullptr);
    QApplication::processEvents();

    // The input line lies between the toolbar and the data windows.
    const InputLineWidget* line = Frame().GetInputLine();
    ASSERT_NE(line, nullptr);
    // The line's top, in frame coordinates, must lie below the toolbar's bottom, and its bottom
    // above the client area's top. It must also be more than 5 pixels high.
    const int lineTop = line->mapTo(&Frame(), QPoint(0, 0)).y();
    EXPECT_GE(lineTop, Frame().GetToolbar()->geometry().bottom());
    EXPECT_LE(lineTop + line->height(), Client().mapTo(&Frame(), QPoint(0, 0)).y());
    EXPECT_GT(line->height(), 5);

    QtGridHost& host = window->GetGridHost();
    host.setFocus();
    // From (1,1), Shift+Tab goes to (1,0), and keypad Enter moves on again to (1,1), as Enter
    // moves to the next column.
    view->GoToCell(1, 1);
    QTest::keyClick(&host, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(view->GetCursor(), Posizione(1, 0)) << "Shift+Tab runs the previous-cell move";
    QTest::keyClick(&host, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(view->GetCursor(), Posizione(1, 1)) << "the keypad's Enter acts as Enter";
    // The keypad decimal key is reported as kKeyDecimal and starts an edit, which Escape drops.
    QTest::keyClick(&host, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(window->GetLastKeyDown(), GridHostClient::kKeyDecimal);
    WindowTestoIns& editor = Frame().GetInputLine()->Editor();
    EXPECT_TRUE(editor.IsEditing());
    QTest::keyClick(&host, Qt::Key_Escape);
    EXPECT_FALSE(editor.IsEditing());

    // A click elsewhere ends the open edit first, then moves the cursor.
    const int amount = AmountColumn(*view);
    // Picks a column beside the Amount one: to its left, or to its right when Amount is the first
    // column.
    const int other = amount > 0 ? amount - 1 : amount + 1;
    view->GoToCell(2, amount);
    // An edit opened with 3 is committed by the click on the other cell before the cursor moves,
    // so the amount is stored as "3.00".
    QTest::keyClicks(&host, "3");
    ASSERT_TRUE(editor.IsEditing());
    PixelRect beside;
    ASSERT_TRUE(view->CellRect(Posizione(2, other), beside));
    QTest::mouseClick(&host, Qt::LeftButton, Qt::NoModifier,
                      QPoint((beside.left + beside.right) / 2, (beside.top + beside.bottom) / 2));
    EXPECT_FALSE(editor.IsEditing());
    EXPECT_EQ(view->GetCursor(), Posizione(2, other));
    CStringW stored;
    view->GetTable()->GetCellText(2, view->ColumnAtIndex(amount)->Number, stored);
    EXPECT_EQ(TextToUtf8(stored), "3.00");

    // Shift+F2 edits the cell in the cell-text box; a line break typed there leaves the text.
    const int text = other;
    view->GoToCell(2, text);
    // The scripted cell-text answer holds a CR LF line break. Shift+F2 asks once, and the stored
    // text has the break removed: "firstsecond".
    prompts_.ScriptCellText(CStringW(u"first\r\nsecond"));
    ASSERT_TRUE(Frame().QueryCommand(ODTView::kCmdShiftF2).enabled);
    ASSERT_TRUE(Frame().RunCommand(ODTView::kCmdShiftF2));
    EXPECT_EQ(prompts_.CountAsked(PromptService::Kind::kCellText), 1);
    view->GetTable()->GetCellText(2, view->ColumnAtIndex(text)->Number, stored);
    EXPECT_EQ(TextToUtf8(stored), "firstsecond");

    // Another unit opened in the window replaces the tool tip areas.
    host.SetTool(9999, PixelRect{0, 0, 5, 5});
    window->OpenDataUnitAt(view->GetTable()->GetUnitId(), -1, 0, 0);
    EXPECT_NE(host.ToolAt(2, 2), 9999);

    view->GetTable()->SetModified(false);
    GetDocumentList()->CloseAll();
}

TEST_F(TableEditingTest, ADateCellRefusesWordsAndUndoDropsAnOpenEdit) {
    // Day-first dates apply for the whole test, because the object is kept alive until its end.
    const DayFirstDates dates;
    QtDataWindow* window = StartCompany();
    ASSERT_NE(window, nullptr);
    ODTView* view = ShowTableWith(*window, FieldTypeInfo::kDate);
    ASSERT_NE(view, nullptr);
    const int column = ColumnOfType(*view, FieldTypeInfo::kDate);
    ODTabDati* table = view->GetTable();
    const int number = view->ColumnAtIndex(column)->Number;
    QtGridHost& host = window->GetGridHost();
    host.setFocus();
    WindowTestoIns& editor = Frame().GetInputLine()->Editor();
    const auto cell = [&] {
        CStringW text;
        table->GetCellText(1, number, text);
        return TextToUtf8(text);
    };
    // Row 1's date before any edit, compared after each refusal and after the undo.
    const std::string before = cell();

    view->GoToCell(1, column);
    // Words in a date cell: Return keeps the edit open, stores nothing and adds one message 3024.
    TypeText(&host, "Halle 3");
    QTest::keyClick(&host, Qt::Key_Return);
    EXPECT_TRUE(editor.IsEditing()) << "the text is refused";
    EXPECT_EQ(cell(), before);
    EXPECT_EQ(CountMessages(3024), 1);
    QTest::keyClick(&host, Qt::Key_Escape);
    ASSERT_FALSE(editor.IsEditing());

    view->GoToCell(1, column);
    TypeText(&host, "3.12.2026");
    QTest::keyClick(&host, Qt::Key_Return);
    ASSERT_FALSE(editor.IsEditing());
    // Accepted dates are stored as yyyymmdd.
    ASSERT_EQ(cell(), "20261203");

    // A refused date left in the editor; Undo drops it and undoes the date.
    view->GoToCell(1, column);
    // 31 February does not exist, so Return leaves it in the editor. Redo stays available even
    // after Escape, which then finds no edit to drop.
    TypeText(&host, "31.02.2026");
    QTest::keyClick(&host, Qt::Key_Return);
    ASSERT_TRUE(editor.IsEditing());
    EXPECT_TRUE(Frame().RunCommand(ODTView::kCmdUndo));
    EXPECT_FALSE(editor.IsEditing());
    EXPECT_EQ(cell(), before);
    EXPECT_TRUE(Frame().QueryCommand(ODTView::kCmdRedo).enabled);
    QTest::keyClick(&host, Qt::Key_Escape);
    EXPECT_EQ(cell(), before);
    EXPECT_TRUE(Frame().QueryCommand(ODTView::kCmdRedo).enabled);

    table->SetModified(false);
    GetDocumentList()->CloseAll();
}

// An amount typed into a real Amount cell: what is no number whole (an
// exponent, an 'm' inside it) is refused with its box and the cell keeps its
// value; the number forms a user types (thousands as 'm', the apostrophe, a
// sign, a word after a blank) are stored.
TEST_F(TableEditingTest, AnAmountCellRefusesWhatIsNoNumberAndKeepsItsValue) {
    QtDataWindow* window = StartCompany();
    ASSERT_NE(window, nullptr);
    ODTView* view = ShowAmountTable(*window);
    ASSERT_NE(view, nullptr);
    const int column = AmountColumn(*view);
    ODTabDati* table = view->GetTable();
    const int number = view->ColumnAtIndex(column)->Number;
    QtGridHost& host = window->GetGridHost();
    host.setFocus();
    WindowTestoIns& editor = Frame().GetInputLine()->Editor();
    const auto cell = [&] {
        CStringW text;
        table->GetCellText(1, number, text);
        return TextToUtf8(text);
    };
    // A value of its own first, so that keeping it is seen.
    view->GoToCell(1, column);
    TypeText(&host, "5");
    QTest::keyClick(&host, Qt::Key_Return);
    ASSERT_FALSE(editor.IsEditing());
    const std::string before = cell();
    // Only the leading 5 is checked; the whole stored text is kept as before for the comparisons
    // below.
    ASSERT_EQ(before.substr(0, 1), "5");

    int refusals = 0;
    // Each refusal adds one message 3026 and one warning box. Warnings() counts every box of the
    // test, so after the n-th text both counts are n, and Escape leaves the cell as it was. Note
    // that "1,234.50" is refused, while "12,5" below is accepted.
    for (const char* typed : {"12abc", "abc", "1,234.50", "1 000", "12.50 CHF 3", "1e5", "1m5"}) {
        SCOPED_TRACE(typed);
        view->GoToCell(1, column);
        TypeText(&host, QString::fromUtf8(typed));
        QTest::keyClick(&host, Qt::Key_Return);
        EXPECT_TRUE(editor.IsEditing()) << "the text is refused";
        EXPECT_EQ(cell(), before);
        EXPECT_EQ(CountMessages(3026), ++refusals);
        EXPECT_EQ(Warnings().size(), size_t(refusals)) << "one box per refusal";
        QTest::keyClick(&host, Qt::Key_Escape);
        ASSERT_FALSE(editor.IsEditing());
        EXPECT_EQ(cell(), before);
    }

    // These are the accepted forms and their stored text. A trailing m multiplies by a thousand,
    // so "1.5m" becomes 1500.00. The apostrophe separates thousands. A comma alone is the decimal
    // mark, so "12,5" becomes 12.50. A word after a blank is dropped.
    const struct {
        const char* typed;
        const char* stored;
    } accepted[] = {{"2m", "2000.00"}, {"1.5m", "1500.00"},    {"1'234.50", "1234.50"},
                    {"-7.5", "-7.50"}, {"12.50 CHF", "12.50"}, {"12,5", "12.50"}};
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.typed);
        view->GoToCell(1, column);
        TypeText(&host, QString::fromUtf8(c.typed));
        QTest::keyClick(&host, Qt::Key_Return);
        EXPECT_FALSE(editor.IsEditing());
        EXPECT_EQ(cell(), c.stored);
    }
    // None of the accepted forms adds a refusal.
    EXPECT_EQ(CountMessages(3026), refusals);

    table->SetModified(false);
    GetDocumentList()->CloseAll();
}

TEST_F(TableEditingTest, KeysQueuedBeforeACommitsWarningReachNoCell) {
    const DayFirstDates dates;
    QtDataWindow* window = StartCompany();
    ASSERT_NE(window, nullptr);
    ODTView* view = ShowTableWith(*window, FieldTypeInfo::kDate);
    ASSERT_NE(view, nullptr);
    const int column = ColumnOfType(*view, FieldTypeInfo::kDate);
    ODTabDati* table = view->GetTable();
    QtGridHost& host = window->GetGridHost();
    host.setFocus();
    WindowTestoIns& editor = Frame().GetInputLine()->Editor();
    ModalWarnings warnings;
    // SetPromptService returns the service in use, which is put back at the end.
    PromptService* scripted = SetPromptService(&warnings);

    // Keys typed ahead of Enter wait in the queue; the refused commit's box
    // runs the event loop and they arrive while it is open.
    view->GoToCell(1, column);
    TypeText(&host, "31.02.2026");
    // The keys are only queued, while Return is sent at once; the refused commit's box delivers
    // the keys while it is open. The editor holding only "31.02.2026" shows that none of them was
    // added to it.
    PostKeys(&host, "2200");
    QTest::keyClick(&host, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_GE(warnings.shown, 1);
    EXPECT_TRUE(editor.IsEditing());
    EXPECT_EQ(TextToUtf8(editor.GetText()), "31.02.2026") << "no key piles up behind the box";
    QTest::keyClick(&host, Qt::Key_Escape);
    EXPECT_FALSE(editor.IsEditing());

    // After the box, typing goes on normally.
    TypeText(&host, "1.1.2020");
    QTest::keyClick(&host, Qt::Key_Return);
    CStringW stored;
    table->GetCellText(1, view->ColumnAtIndex(column)->Number, stored);
    EXPECT_EQ(TextToUtf8(stored), "20200101");

    SetPromptService(scripted);
    table->SetModified(false);
    GetDocumentList()->CloseAll();
}

// The view column showing a table column; -1 when none.
int IndexOfColumn(ODTView& view, int number) {
    for (int i = 0; i < view.ColumnCount(); ++i)
        if (view.ColumnAtIndex(i)->Number == number) return i;
    return -1;
}

// Returns the raw text of a cell, addressed by table column number rather than view index, as
// UTF-8.
std::string CellOf(ODTabDati* table, int row, int column) {
    CStringW text;
    table->GetCellText(row, column, text);
    return TextToUtf8(text);
}

// The warning box while the user, not seeing it, goes on: a click on another
// row's cell and keys for it arrive while it is open.
class WarningsWithUserAhead : public PromptService {
public:
    std::function<void()> whileShown;
    std::vector<std::string> texts;

protected:
    // Records the warning's text and lets whileShown queue the user's input. It then runs the
    // event loop, so that input arrives while the box is up.
    int DoShowMessageWarning(const CStringW& text, int, bool&) override {
        texts.push_back(TextToUtf8(text));
        if (whileShown) whileShown();
        QCoreApplication::processEvents();
        return kOk;
    }
};

TEST_F(TableEditingTest, TypingOnAfterARefusedDateReplacesItAndReturnEndsTheAddressRow) {
    const DayFirstDates dates;
    const std::filesystem::path path = folder_ / "addresses.qv2";
    {
        // A separate application instance builds and saves a two-row address book and closes it
        // without asking to save again, before the window under test opens the file.
        const char* argv[] = {"orvane"};
        Pr2App maker(1, argv, false);
        ASSERT_TRUE(maker.InitInstance());
        OrvCartella* document = GetDocumentList()->NewDocument(NewFileDescriptor(400, 120, 100), false);
        ASSERT_NE(document, nullptr);
        RigaList rows;
        // Two rows, each with a name in column 1011, replace all rows of the address table.
        for (const char16_t* name : {u"Muster", u"Beispiel"}) {
            RowRecord row;
            row.SetCellText(1011, CStringW(name));
            rows.Append(row, true);
        }
        document->GetTable(OrvRubrica::kTableId)->ReplaceAllRows(rows);
        ASSERT_TRUE(DocumentSaver::SaveToPath(*document, Utf8ToText(path.string())));
        GetDocumentList()->Close(document, false);
    }
    QtDataWindow* window = StartShown(path.string());
    ASSERT_NE(window, nullptr);
    ODTView* view = window->OpenDataUnitAt(OrvRubrica::kTableId, -1, 0, 0);
    ASSERT_NE(view, nullptr);
    ODTabDati* table = view->GetTable();
    QtGridHost& host = window->GetGridHost();
    host.setFocus();
    WindowTestoIns& editor = Frame().GetInputLine()->Editor();
    constexpr int kBirthDate = 1027;
    const int birth = IndexOfColumn(*view, kBirthDate);
    ASSERT_GE(birth, 0);
    // The birth date column must have a column after it, since a successful Tab moves there.
    ASSERT_LT(birth, view->ColumnCount() - 1);

    // The address typed on into the date cell: each Tab refuses once, and
    // what comes next replaces the refused text instead of joining it.
    view->GoToCell(0, birth);
    // Each refused text is checked as both the editor's text and its selection; being selected is
    // what lets the next typing replace it.
    for (const char* typed : {"Rue de la Gare 12", "Lausanne", "Switzerland", "Herr"}) {
        SCOPED_TRACE(typed);
        TypeText(&host, typed);
        QTest::keyClick(&host, Qt::Key_Tab);
        ASSERT_TRUE(editor.IsEditing());
        EXPECT_EQ(TextToUtf8(editor.GetText()), typed);
        EXPECT_EQ(TextToUtf8(editor.GetSelectedText()), typed);
        EXPECT_EQ(view->GetCursor(), Posizione(0, birth));
    }
    EXPECT_EQ(CountMessages(3024), 4) << "one message per refused Tab";
    TypeText(&host, "12.03.1980");
    QTest::keyClick(&host, Qt::Key_Tab);
    EXPECT_FALSE(editor.IsEditing());
    // "12.03.1980" read day first is 12 March, stored as 19800312, and the Tab then moves one
    // column right.
    EXPECT_EQ(CellOf(table, 0, kBirthDate), "19800312");
    EXPECT_EQ(view->GetCursor(), Posizione(0, birth + 1));

    // Return in the last column ends the row: the next row's first column.
    const int last = view->ColumnCount() - 1;
    view->GoToCell(0, last);
    TypeText(&host, "Call back");
    QTest::keyClick(&host, Qt::Key_Return);
    EXPECT_FALSE(editor.IsEditing());
    EXPECT_EQ(CellOf(table, 0, view->ColumnAtIndex(last)->Number), "Call back");
    // first is the first column that is not protected, counting from the left and stopping at
    // last.
    int first = 0;
    while (first < last && view->ColumnAtIndex(first)->IsProtected())
        ++first;
    EXPECT_EQ(view->GetCursor(), Posizione(1, first));
    // Row 1 is the last of the two rows, so Return there appends a third row and goes to its first
    // column.
    view->GoToCell(1, last);
    QTest::keyClick(&host, Qt::Key_Return);
    EXPECT_EQ(view->GetCursor(), Posizione(2, first)) << "on the last row a row is added";
    EXPECT_EQ(table->GetRowCount(), 3);

    table->SetModified(false);
    GetDocumentList()->CloseAll();
}

TEST_F(TableEditingTest, ACurrencyRowsRateWarningComesOnceAndNothingTypedMeanwhileLandsInARow) {
    const DayFirstDates dates;
    QtDataWindow* window = StartShown(SampleCopy("currency.qv2"));
    ASSERT_NE(window, nullptr);
    // Unit 103 is opened by its id; the column numbers below belong to this sample's table.
    ODTView* view = window->OpenDataUnitAt(103, -1, 0, 0);
    ASSERT_NE(view, nullptr);
    ODTabDati* table = view->GetTable();
    QtGridHost& host = window->GetGridHost();
    host.setFocus();
    WindowTestoIns& editor = Frame().GetInputLine()->Editor();
    constexpr int kDate = 1010, kDebit = 1350, kCredit = 1351, kAmount = 1352, kAmountCurrency = 1371,
                  kRate = 1372;
    // Commits text with Return in the cell of a table column number. The edit must close, or else
    // the typed value was refused.
    const auto typeInto = [&](int row, int column, const char* text) {
        const int index = IndexOfColumn(*view, column);
        ASSERT_GE(index, 0) << column;
        view->GoToCell(row, index);
        TypeText(&host, text);
        QTest::keyClick(&host, Qt::Key_Return);
        ASSERT_FALSE(editor.IsEditing()) << column << " " << text;
    };
    // Two loans of USD (one CHF buys 1.25 USD).
    for (int row = 0; row < 2; ++row) {
        typeInto(row, kDate, "10.01.2024");
        typeInto(row, kDebit, "1000");
        typeInto(row, kCredit, "2000");
        typeInto(row, kAmountCurrency, "100");
        // 100 in the currency at 1.25 gives 100 / 1.25 = 80.00 as the basic amount.
        ASSERT_EQ(CellOf(table, row, kAmount), "80.00");
    }
    // Row 1's date, which the click and keys queued during the box must not change.
    const std::string nextDate = CellOf(table, 1, kDate);

    // A rate typed over the table's: the box comes once; a click on the next
    // row and its date typed while it is up reach no cell.
    WarningsWithUserAhead warnings;
    PromptService* scripted = SetPromptService(&warnings);
    PixelRect below;
    ASSERT_TRUE(view->CellRect(Posizione(1, IndexOfColumn(*view, kDate)), below));
    // While the box is up, a press and a release on row 1's date cell and the keys "20.09" are
    // queued; the box's event loop then delivers them.
    warnings.whileShown = [&] {
        const QPoint at((below.left + below.right) / 2, (below.top + below.bottom) / 2);
        QCoreApplication::postEvent(&host, new QMouseEvent(QEvent::MouseButtonPress, at, host.mapToGlobal(at),
                                                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(&host,
                                    new QMouseEvent(QEvent::MouseButtonRelease, at, host.mapToGlobal(at),
                                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        PostKeys(&host, "20.09");
    };
    const int rate = IndexOfColumn(*view, kRate);
    // 1.30 differs from the 1.25 rate the rows were booked at, so Tab brings exactly one warning,
    // and its text is checked.
    view->GoToCell(0, rate);
    TypeText(&host, "1.30");
    QTest::keyClick(&host, Qt::Key_Tab);
    QApplication::processEvents();
    // Cleared, so that no later warning queues more input.
    warnings.whileShown = nullptr;
    ASSERT_EQ(warnings.texts.size(), 1u);
    EXPECT_NE(warnings.texts[0].find("The exchange rate input is not the one actually calculated"),
              std::string::npos);
    EXPECT_FALSE(editor.IsEditing()) << "the keys typed meanwhile opened no edit";
    EXPECT_EQ(CellOf(table, 0, kAmount), "80.00");
    EXPECT_EQ(CellOf(table, 1, kDate), nextDate);
    for (int column : {kAmount, kAmountCurrency, kRate})
        EXPECT_NE(CellOf(table, 0, column), "20.09");

    // The basic amount deleted comes back at the row's rate: the currency
    // amount is not posted without it.
    const int amount = IndexOfColumn(*view, kAmount);
    // After the delete, the amount is computed again from the row's own rate: 100 / 1.30 =
    // 76.923..., stored as 76.92. The typed rate is kept to twelve decimals, and the row stays in
    // its normal state.
    view->GoToCell(0, amount);
    QTest::keyClick(&host, Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(CellOf(table, 0, kAmount), "76.92");
    EXPECT_EQ(CellOf(table, 0, kRate), "1.300000000000") << "the rate typed stays";
    EXPECT_EQ(table->GetRows().RowAt(0)->GetState(), RowRecord::kStateNormal);

    SetPromptService(scripted);
    table->SetModified(false);
    GetDocumentList()->CloseAll();
}

// A negative amount typed into a double-entry row turns the row round: the
// accounts change places, a VAT code changes sign, and the row books the
// reverse of the same row with the positive amount, its VAT included. One
// undo brings the row back. A row without accounts refuses it with its box.
TEST_F(TableEditingTest, ANegativeAmountTypedTurnsTheRowRoundInOneUndoStep) {
    QtDataWindow* window = StartCompany();
    ASSERT_NE(window, nullptr);
    ODTView* view = window->OpenDataUnitAt(103, -1, 0, 0);
    ASSERT_NE(view, nullptr);
    ODTabDati* table = view->GetTable();
    // Table 100 holds the accounts, whose balance column is read to see what the rows book.
    ODTabDati* accounts = window->GetDocument()->GetTable(100);
    ASSERT_NE(accounts, nullptr);
    QtGridHost& host = window->GetGridHost();
    host.setFocus();
    WindowTestoIns& editor = Frame().GetInputLine()->Editor();
    constexpr int kDoc = 1011, kDebit = 1350, kCredit = 1351, kAmount = 1352, kVatCode = 1111,
                  kVatAmount = 1115, kAccount = 1011, kBalance = 1025;
    const int amount = IndexOfColumn(*view, kAmount);
    ASSERT_GE(amount, 0);
    // An empty text clears the cell with Delete; any other text is typed and committed with
    // Return.
    const auto typeAmount = [&](int row, const char* text) {
        view->GoToCell(row, amount);
        if (*text) {
            TypeText(&host, text);
            QTest::keyClick(&host, Qt::Key_Return);
        } else {
            QTest::keyClick(&host, Qt::Key_Delete);
        }
        QApplication::processEvents();
    };
    // Every account's balance in cents.
    const auto balances = [&] {
        // Account rows with an empty account column are skipped. Balances are rounded to whole
        // cents, so they compare exactly.
        std::vector<long long> out;
        for (int i = 0; i < accounts->GetRowCount(); ++i)
            if (!CellOf(accounts, i, kAccount).empty())
                out.push_back(
                    std::llround(std::strtod(CellOf(accounts, i, kBalance).c_str(), nullptr) * 100));
        return out;
    };
    // Turns a decimal text into whole cents, so "-3.24" gives -324.
    const auto cents = [](const std::string& text) {
        return std::llround(std::strtod(text.c_str(), nullptr) * 100);
    };

    // Each case gives the row and its document number, the negative amount to type, the debit and
    // credit expected after the swap, the positive amount stored and the VAT code expected.
    const struct {
        int row;
        const char* doc;
        const char* negative;
        const char* debit;
        const char* credit;
        const char* stored;
        const char* vatCode;
    } cases[] = {
        {2, "3", "-400", "1020", "6000", "400.00", ""},       // rent on 6000/1020
        {4, "5", "-4324", "3000", "1100", "4324.00", "-V81"}, // a sale with VAT due
        {18, "19", "-3", "1000", "6500", "3.00", "-M81"},     // a purchase with input VAT
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doc);
        ASSERT_EQ(CellOf(table, c.row, kDoc), c.doc);
        const std::string debit = CellOf(table, c.row, kDebit), credit = CellOf(table, c.row, kCredit),
                          vatCode = CellOf(table, c.row, kVatCode);
        // With the amount as a positive number, then with none: what the row books is the difference.
        typeAmount(c.row, c.negative + 1); // without its minus
        const std::vector<long long> withPositive = balances();
        const std::string positiveVat = CellOf(table, c.row, kVatAmount);
        typeAmount(c.row, "");
        ASSERT_EQ(CellOf(table, c.row, kAmount), "");
        const std::vector<long long> without = balances();
        // The positive amount must book something, or the balance comparison below could not show
        // a reversal.
        ASSERT_NE(withPositive, without);

        // Message 9535 is counted before the negative amount is typed, so exactly one new message
        // can be checked, along with its row and the amount column.
        const int exchanged = CountMessages(9535);
        typeAmount(c.row, c.negative);
        ASSERT_FALSE(editor.IsEditing());
        EXPECT_EQ(CellOf(table, c.row, kDebit), c.debit);
        EXPECT_EQ(CellOf(table, c.row, kCredit), c.credit);
        EXPECT_EQ(CellOf(table, c.row, kAmount), c.stored);
        EXPECT_EQ(CellOf(table, c.row, kVatCode), c.vatCode);
        EXPECT_EQ(cents(CellOf(table, c.row, kVatAmount)), -cents(positiveVat));
        const std::vector<long long> withNegative = balances();
        ASSERT_EQ(withNegative.size(), without.size());
        // The negative amount must move each balance away from the empty state by as much as the
        // positive one did, but in the other direction. For example, if a balance is 100 with no
        // amount and 150 with the positive one, the negative amount must give 50.
        for (size_t i = 0; i < without.size(); ++i)
            EXPECT_EQ(withNegative[i] - without[i], without[i] - withPositive[i]) << "account row " << i;
        EXPECT_EQ(CountMessages(9535), exchanged + 1);
        const MessageRecord* message = nullptr;
        for (int i = 0; !message && i < GetMsgMgr()->GetCount(); ++i)
            if (GetMsgMgr()->GetMessage(i)->helpId == 9535) message = GetMsgMgr()->GetMessage(i);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->row, c.row);
        EXPECT_EQ(message->column, kAmount);

        // One Ctrl+Z restores the accounts, the empty amount, the VAT code and the balances, so
        // the swap and the amount form a single undo step.
        QTest::keyClick(&host, Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(CellOf(table, c.row, kDebit), debit);
        EXPECT_EQ(CellOf(table, c.row, kCredit), credit);
        EXPECT_EQ(CellOf(table, c.row, kAmount), "");
        EXPECT_EQ(CellOf(table, c.row, kVatCode), vatCode);
        EXPECT_EQ(balances(), without);
    }

    // Without accounts the minus has no direction to give: refused with its box.
    view->GoToCell(2, IndexOfColumn(*view, kDebit));
    QTest::keyClick(&host, Qt::Key_Delete);
    view->GoToCell(2, IndexOfColumn(*view, kCredit));
    QTest::keyClick(&host, Qt::Key_Delete);
    ASSERT_EQ(CellOf(table, 2, kDebit) + CellOf(table, 2, kCredit), "");
    const size_t boxes = Warnings().size();
    // With neither account set, -400 is refused: the edit stays open, the cell stays empty, and
    // both the new message and the last box are 9536.
    typeAmount(2, "-400");
    EXPECT_TRUE(editor.IsEditing()) << "the amount is refused";
    EXPECT_EQ(CellOf(table, 2, kAmount), "");
    EXPECT_EQ(CountMessages(9536), 1);
    ASSERT_EQ(Warnings().size(), boxes + 1);
    EXPECT_EQ(Warnings().back(), 9536);
    QTest::keyClick(&host, Qt::Key_Escape);

    table->SetModified(false);
    GetDocumentList()->CloseAll();
}

} // namespace
