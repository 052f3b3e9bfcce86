// The input line's editing: completion, the length limit, paste, word moves,
// double clicks and the mouse, without a view behind it.
#include "EditTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Copies the characters into a std::u16string so comparisons against u"" literals work and
// failures print readably.
std::u16string S(const CStringW& text) {
    return std::u16string(text.Characters());
}

class WindowTestoInsTest : public GridEditFixture {
protected:
    // An edit of text with the caret at its end, on the ledger's first cell.
    void Edit(const char16_t* text, int maxLength = 0) {
        // Each call opens a new one-row ledger view; the editor gets the text and starts editing
        // with the caret at the text's end.
        ODTView* view = Show(1);
        editor.ShowCellText(view, CStringW(text), maxLength, false);
        editor.StartEdit();
    }
};

TEST_F(WindowTestoInsTest, AProposalCompletesTheTypedTextSelectedAndBackspaceTakesBoth) {
    Edit(u"");
    logic->proposal = CStringW(u"Account");
    // The typed 'a' is kept in lower case, the rest of the proposal "ccount" is appended and
    // selected, and Backspace then removes both the selection and the typed character.
    editor.EvChar(u'a', 1);
    EXPECT_EQ(S(editor.GetText()), u"account");
    EXPECT_TRUE(editor.IsCompletionSelected());
    EXPECT_EQ(S(editor.GetSelectedText()), u"ccount");
    editor.RunCommand(WindowTestoIns::kCmdBackspace);
    EXPECT_EQ(S(editor.GetText()), u"");
}

TEST_F(WindowTestoInsTest, AProposalNotStartingWithTheTextChangesNothing) {
    Edit(u"");
    logic->proposal = CStringW(u"Bank");
    editor.EvChar(u'a', 1);
    EXPECT_EQ(S(editor.GetText()), u"a");
    EXPECT_FALSE(editor.HasSelection());
}

// With limit 5, the text "abcd" leaves room for one character, so only a single x is added even
// though EvChar is given 2.
TEST_F(WindowTestoInsTest, TypingNeverPassesTheMaximumLength) {
    Edit(u"abcd", 5);
    editor.EvChar(u'x', 2);
    EXPECT_EQ(S(editor.GetText()), u"abcdx");
    editor.EvChar(u'y', 1);
    EXPECT_EQ(S(editor.GetText()), u"abcdx");
    editor.EvChar(u'\t', 1);
    EXPECT_EQ(S(editor.GetText()), u"abcdx") << "control characters are ignored";
    editor.RunCommand(WindowTestoIns::kCmdEsc);
    // Reopening the cell with a limit of 0 reports 10000000 as the maximum.
    editor.ShowCellText(editor.GetView(), CStringW(u"abcdx"), 0, false);
    EXPECT_EQ(editor.GetMaxLength(), 10000000) << "0 stands for no limit of its own";
}

TEST_F(WindowTestoInsTest, PasteDropsControlCharactersAndRefusesWhatWouldBeTooLong) {
    Edit(u"", 5);
    clipboard.SetText(u"a\tb");
    editor.RunCommand(WindowTestoIns::kCmdPaste);
    EXPECT_EQ(S(editor.GetText()), u"ab");
    // After "ab", pasting "1234" is measured as 2+4=6 against the limit of 5, without subtracting
    // the selected "ab", so it is refused and the editor beeps once.
    clipboard.SetText(u"1234");
    editor.RunCommand(WindowTestoIns::kCmdExtendHome);
    editor.RunCommand(WindowTestoIns::kCmdPaste);
    EXPECT_EQ(S(editor.GetText()), u"ab") << "refused even though a selection would be replaced";
    EXPECT_EQ(display.beeps, 1);
}

TEST_F(WindowTestoInsTest, WordMovesSkipWordsAndTheSpacesBetween) {
    Edit(u"ab  cd");
    struct Case {
        int from;
        int command;
        int to;
    };
    // In "ab  cd", a word move right from 0 skips "ab" and both spaces to land at 4; the other
    // cases move from 6 to 4, from 4 to 0 and from 4 to the end at 6.
    const Case cases[] = {{0, WindowTestoIns::kCmdWordRight, 4},
                          {6, WindowTestoIns::kCmdWordLeft, 4},
                          {4, WindowTestoIns::kCmdWordLeft, 0},
                          {4, WindowTestoIns::kCmdWordRight, 6}};
    for (const Case& c : cases) {
        // All cases share one edit, so the caret is taken home and moved right by from before each
        // command.
        editor.RunCommand(WindowTestoIns::kCmdHome);
        for (int i = 0; i < c.from; ++i)
            editor.RunCommand(WindowTestoIns::kCmdRight);
        editor.RunCommand(c.command);
        EXPECT_EQ(editor.GetCaret(), c.to) << "from " << c.from;
    }
}

TEST_F(WindowTestoInsTest, DoubleClicksSelectWordsAndNothingOnASpace) {
    Edit(u"ab  cd");
    const int x = FixedEditorDisplay::kMargin;
    // Margin plus two characters plus 2 pixels falls inside the first space: nothing is selected
    // and the caret stays at 6.
    editor.LButtonDblClk(x + 2 * FixedEditorDisplay::kCharWidth + 2); // the first space
    EXPECT_FALSE(editor.HasSelection());
    EXPECT_EQ(editor.GetCaret(), 6);
    editor.LButtonDblClk(x + 4 * FixedEditorDisplay::kCharWidth + 2); // in "cd"
    EXPECT_EQ(S(editor.GetSelectedText()), u"cd");
    EXPECT_EQ(editor.GetCaret(), 6);
}

TEST_F(WindowTestoInsTest, AClickPlacesTheCaretAtTheNearerBoundaryAndOpensTheEdit) {
    ODTView* view = Show(1);
    editor.ShowCellText(view, CStringW(u"abc"), 0, false);
    const int x = FixedEditorDisplay::kMargin;
    // The test expects caret 2, the boundary after the second character; the drag back to margin+1
    // then selects "ab".
    editor.LButtonDown(x + FixedEditorDisplay::kCharWidth + 4);
    EXPECT_TRUE(editor.IsEditing());
    EXPECT_EQ(editor.GetCaret(), 2);
    editor.MouseMove(x + 1, true);
    EXPECT_EQ(S(editor.GetSelectedText()), u"ab");
    editor.LButtonUp();
    // Points left of the text give index 0 and points past its end give the length, 3.
    EXPECT_EQ(editor.IndexAt(0), 0);
    EXPECT_EQ(editor.IndexAt(x + 2), 0);
    EXPECT_EQ(editor.IndexAt(x + 500), 3);
}

TEST_F(WindowTestoInsTest, AProtectedCellRefusesAClickAndCutToEndGoesToTheClipboard) {
    ODTView* view = Show(1);
    // The last argument true marks the cell protected: a click does not open the edit, and id 3013
    // is reported.
    editor.ShowCellText(view, CStringW(u"abc"), 0, true);
    editor.LButtonDown(60);
    EXPECT_FALSE(editor.IsEditing());
    EXPECT_EQ(ReportedIds(), std::vector<int>{3013});

    editor.ShowCellText(view, CStringW(u"abcdef"), 0, false);
    editor.StartEdit();
    editor.RunCommand(WindowTestoIns::kCmdHome);
    editor.RunCommand(WindowTestoIns::kCmdRight);
    editor.RunCommand(WindowTestoIns::kCmdRight);
    editor.RunCommand(WindowTestoIns::kCmdCutToEnd);
    EXPECT_EQ(S(editor.GetText()), u"ab");
    EXPECT_EQ(clipboard.text, std::u16string(u"cdef"));
}

TEST_F(WindowTestoInsTest, EscClosesTheEditAndTheCursorHandsTheCellTextOverAgain) {
    ODTView* view = Show(2);
    view->GoToCell(0, 0);
    // A character typed into the view opens the edit; Esc closes it without adding a row, and
    // moving to row 1 hands "Row 2" to the editor.
    view->EvChar(u'z', 1);
    ASSERT_TRUE(editor.IsEditing());
    editor.RunCommand(WindowTestoIns::kCmdEsc);
    EXPECT_FALSE(editor.IsEditing());
    view->GoToCell(1, 0);
    EXPECT_EQ(S(editor.GetText()), u"Row 2");
    EXPECT_EQ(view->GetTable()->GetRowCount(), 2);
}

TEST_F(WindowTestoInsTest, TheRightButtonOffersCutCopyAndPasteAndRunsTheChoice) {
    Edit(u"abc");
    editor.RunCommand(WindowTestoIns::kCmdExtendLeft);
    // The display returns the preset choice; the popup lists the three command ids, and the chosen
    // cut removes the selected "c" into the clipboard.
    display.chosen = WindowTestoIns::kCmdCut;
    editor.RButtonDown(50, 5);
    EXPECT_EQ(display.popup, (std::vector<int>{2172, 2174, 2149}));
    EXPECT_EQ(S(editor.GetText()), u"ab");
    EXPECT_EQ(clipboard.text, std::u16string(u"c"));
}

} // namespace
