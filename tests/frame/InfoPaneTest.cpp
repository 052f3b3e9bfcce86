// The info pane: text entries painted at character positions in their
// colours, choices sorted into the list box, and a choice going into the cell
// editor by Enter, double click, F6 or not at all (Esc, text mode).

#include "app/frame/InfoPaneWidget.h"
#include "core/ContCampo.h"
#include "core/LocaleInfo.h"
#include "core/Utf8.h"
#include "grid/InfoPaneEditor.h"
#include "grid/InfoWindow.h"
#include "platform/LocaleSource.h"
#include "platform/SystemColours.h"
#include "platform/TextSource.h"
#include "platform/test/RecordingCanvas.h"

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The colours the pane is expected to give negative numbers and "blue" entries, compared against
// the recorded canvas.
constexpr Colour kRed(255, 0, 0);
constexpr Colour kBlue(0, 0, 255);

CStringW W(const char* utf8) {
    return Utf8ToText(utf8);
}

// A choice with an empty text leaves kKeyText unset; ShowChoices uses this to add a choice the
// sorted list leaves out.
ContCampo Choice(const char* text, const char* value, const char* sortKey) {
    ContCampo choice;
    if (*text) choice.SetText(InfoWindow::kKeyText, W(text));
    choice.SetText(InfoWindow::kKeyValue, W(value));
    choice.SetText(InfoWindow::kKeySort, W(sortKey));
    return choice;
}

// Records what the pane asks of the cell editor.
class RecordingEditor : public InfoPaneEditor {
public:
    void ReplaceText(const CStringW& text) override { calls.push_back("replace " + TextToUtf8(text)); }
    void EndEdit() override { calls.push_back("end"); }
    // Returns commandTaken. With false, the pane goes on to end the edit; with true, the edit is
    // not ended, as the F6 test shows.
    bool ExecuteCellCommand() override {
        calls.push_back("command");
        return commandTaken;
    }
    void ReturnFocus() override { calls.push_back("focus"); }

    std::vector<std::string> calls;
    bool commandTaken = false;
};

// Fixed separators and texts, so numbers and linked texts paint the same everywhere.
class InfoPaneTest : public ::testing::Test {
protected:
    // Fixes ' and . as separators, a text table and colours for every test. Each previous source
    // is kept so TearDown can put it back.
    void SetUp() override {
        LocaleValues values;
        values.thousandsSeparator = u"'";
        values.decimalSeparator = u".";
        locale_ = FixedLocaleSource(values);
        previousLocale_ = InstallLocaleSource(&locale_);
        // Reloaded so formatting reads the new separators rather than cached ones.
        ReloadLocaleInfoCache();
        previousTexts_ = InstallTextSource(&texts_);
        previousColours_ = InstallSystemColours(&colours_);
        // 16 px lines and 6 px characters: each rectangle below starts column*6 across and line*16
        // down.
        pane_.SetFontMetrics(16, 6);
    }
    // Restored in the reverse order of SetUp, then the cache is reloaded again so later tests
    // format with the previous locale.
    void TearDown() override {
        InstallSystemColours(previousColours_);
        InstallTextSource(previousTexts_);
        InstallLocaleSource(previousLocale_);
        ReloadLocaleInfoCache();
    }

    // Paints into a recording canvas and keeps only the text-in-rectangle operations, in the order
    // they were painted.
    std::vector<CanvasOp> Paint() {
        RecordingCanvas canvas;
        FontRequest request;
        request.height = -13;
        const std::unique_ptr<Font> font = canvas.CreateFont(request);
        pane_.Paint(canvas, *font);
        return canvas.OpsOfKind(CanvasOp::kTextInRect);
    }

    FixedLocaleSource locale_;
    const LocaleSource* previousLocale_ = nullptr;
    // Text ids the pane looks up; 4100 supplies the red entry's text below.
    MapTextSource texts_{{{3262, u"Row"}, {4100, u"Account not found"}}};
    const TextSource* previousTexts_ = nullptr;
    FixedSystemColours colours_;
    const SystemColours* previousColours_ = nullptr;
    // Three lines high, so GetHeight is 3 * 16.
    InfoWindow pane_{3};
};

TEST_F(InfoPaneTest, TextEntriesArePaintedAtTheirCharacterPositionsInTheirColours) {
    const Colour windowText = colours_.Get(SystemColours::kWindowText);
    pane_.AddEntry(0, 2, 10, W("-1234567.50"), true, CStringW());
    pane_.AddEntry(1, 3, 12, W("-98765"), true, W("blue"));
    pane_.AddEntry(2, 0, 8, W("1234"), true, CStringW());
    // Not a number entry: painted as given, left aligned, in the window text colour, though its 10
    // characters overflow the 5-character width (54 to 84).
    pane_.AddEntry(2, 9, 5, W("plain-text"), false, CStringW());
    // No text is given, so the text comes from id 4100 in the test's text table.
    pane_.AddRedEntry(1, CStringW(), 4100);
    // The heading starts at column 1 over 15 characters; the value follows at 6+15*6=96 over 150
    // characters.
    pane_.AddBlueTextEntry(0, W("Account"), W("Cash"));

    const std::vector<CanvasOp> ops = Paint();
    struct Expected {
        std::u16string text;
        PixelRect rect;
        Colour colour;
        TextFormat::Horizontal align;
    };
    const std::vector<Expected> expected = {
        {u"-1'234'567.50", {12, 0, 72, 16}, kRed, TextFormat::kRight},
        {u"-98'765", {18, 16, 90, 32}, kBlue, TextFormat::kRight},
        {u"1'234", {0, 32, 48, 48}, windowText, TextFormat::kRight},
        {u"plain-text", {54, 32, 84, 48}, windowText, TextFormat::kLeft},
        // A linked entry without heading spans 165 characters from column 1.
        {u"Account not found", {6, 16, 6 + 165 * 6, 32}, kRed, TextFormat::kLeft},
        {u"Account", {6, 0, 6 + 15 * 6, 16}, kBlue, TextFormat::kLeft},
        {u"Cash", {96, 0, 96 + 150 * 6, 16}, kBlue, TextFormat::kLeft},
    };
    // Operations come in the order the entries were added, so ops[i] matches expected[i].
    ASSERT_EQ(ops.size(), expected.size());
    for (size_t i = 0; i < ops.size(); ++i) {
        SCOPED_TRACE(ops[i].Describe());
        EXPECT_EQ(ops[i].text, expected[i].text);
        EXPECT_EQ(ops[i].rect, expected[i].rect);
        EXPECT_EQ(ops[i].colour, expected[i].colour);
        EXPECT_EQ(ops[i].format.horizontal, expected[i].align);
    }
    EXPECT_EQ(pane_.GetHeight(), 3 * 16);
}

TEST_F(InfoPaneTest, ChoiceModePaintsNoTextEntriesAndClearEmptiesBothLists) {
    pane_.AddEntry(0, 1, 10, W("text"), false, CStringW());
    pane_.AddChoice(Choice("Bank", "1020", "1020"));
    // Choice mode paints nothing for the text entry added above.
    pane_.SetMode(InfoWindow::kChoiceMode);
    EXPECT_TRUE(Paint().empty());
    // Painting in choice mode sorted the pending choices.
    EXPECT_TRUE(pane_.IsChoicesSorted());
    EXPECT_EQ(pane_.GetFirstChoiceValue(), W("1020"));

    // Clear empties both the text entries and the choices, so nothing is painted in text mode
    // either.
    pane_.Clear();
    pane_.SetMode(InfoWindow::kTextMode);
    EXPECT_TRUE(Paint().empty());
    EXPECT_EQ(pane_.GetChoices().GetCount(), 0);
    EXPECT_FALSE(pane_.GetFirstChoiceValue().HasText());
}

// The pane's window, with a choice list that a test fills and keys can reach.
class InfoPaneWidgetTest : public InfoPaneTest {
protected:
    // Four lines high. The widget is shown and exposed before the editor is attached, so the list
    // has real item rectangles for the clicks.
    void SetUp() override {
        InfoPaneTest::SetUp();
        widget_ = std::make_unique<InfoPaneWidget>(4);
        widget_->resize(400, 120);
        widget_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget_.get()));
        pane().SetEditor(&editor_);
    }
    // The widget is destroyed before the base restores the sources, while the test's sources are
    // still installed.
    void TearDown() override {
        widget_.reset();
        InfoPaneTest::TearDown();
    }

    InfoWindow& pane() { return widget_->Pane(); }
    QListWidget& list() { return *widget_->ListBox(); }
    // Reads the lines through the widget, so the tests see what the list box shows rather than the
    // pane's data.
    std::vector<CStringW> Lines() {
        std::vector<CStringW> lines;
        for (int i = 0; i < list().count(); ++i)
            lines.push_back(widget_->GetLineText(i));
        return lines;
    }
    // Clears first, so each call starts from an empty pane. The sort keys item10, item0, item9 and
    // item2 are added out of order, so the list's order can only come from the sort.
    void ShowChoices() {
        pane().Clear();
        pane().AddChoice(Choice("Cash 10", "1000", "item10"));
        pane().AddChoice(Choice("", "9999", "item0"));
        pane().AddChoice(Choice("Bank 9", "1020", "item9"));
        pane().AddChoice(Choice("Loan 2", "2000", "item2"));
        pane().SetMode(InfoWindow::kChoiceMode);
        pane().SortEntries();
    }

    RecordingEditor editor_;
    std::unique_ptr<InfoPaneWidget> widget_;
};

TEST_F(InfoPaneWidgetTest, IsTheProgramWidePaneWhileItLives) {
    EXPECT_EQ(GetInfoPane(), &widget_->Pane());
    EXPECT_EQ(GetInfoWindow(), &widget_->Pane());
    EXPECT_GT(pane().GetLineHeight(), 0);
    // The size hint is four lines, matching the 4 given to the widget.
    EXPECT_EQ(widget_->sizeHint().height(), 4 * pane().GetLineHeight());
    widget_.reset();
    // Destroying the widget leaves no program-wide pane.
    EXPECT_EQ(GetInfoPane(), nullptr);
}

TEST_F(InfoPaneWidgetTest, ChoicesAreSortedByTheirSortKeyWithNumbersByValue) {
    ShowChoices();
    // The choice without a text was ignored; item2 < item9 < item10.
    EXPECT_EQ(Lines(), (std::vector<CStringW>{W("Loan 2"), W("Bank 9"), W("Cash 10")}));
    EXPECT_EQ(pane().GetFirstChoiceValue(), W("2000"));
    EXPECT_TRUE(list().isVisible());

    // A choice added later and sorted again does not repeat the earlier lines.
    pane().AddChoice(Choice("Assets 1", "1", "item1"));
    // A new choice marks the list unsorted until SortEntries runs again.
    EXPECT_FALSE(pane().IsChoicesSorted());
    pane().SortEntries();
    EXPECT_EQ(Lines(), (std::vector<CStringW>{W("Assets 1"), W("Loan 2"), W("Bank 9"), W("Cash 10")}));

    // A list given whole is shown only after the next sort.
    ListaContCampo given;
    given.Add(Choice("Zeta", "9", "z"));
    pane().SetChoices(given);
    EXPECT_TRUE(pane().IsChoicesSorted());
    EXPECT_EQ(list().count(), 4);
    pane().SortEntries();
    EXPECT_EQ(Lines(), std::vector<CStringW>{W("Zeta")});
}

TEST_F(InfoPaneWidgetTest, EnterAndDoubleClickPutTheChosenValueIntoTheEditor) {
    ShowChoices();
    // FocusList selects the first line, Loan 2.
    ASSERT_TRUE(pane().FocusList());
    EXPECT_EQ(widget_->GetSelectedIndex(), 0);
    // Down moves to Bank 9, so Enter puts its value 1020 into the editor, ends the edit and gives
    // the focus back.
    QTest::keyClick(&list(), Qt::Key_Down);
    QTest::keyClick(&list(), Qt::Key_Return);
    EXPECT_EQ(editor_.calls, (std::vector<std::string>{"replace 1020", "end", "focus"}));

    editor_.calls.clear();
    // The third line is Cash 10 with value 1000; the single click selects it before the double
    // click chooses it.
    const QRect third = list().visualItemRect(list().item(2));
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, third.center());
    QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, third.center());
    // A double click ends with the button let go; without it the button stays
    // down for every later test in this process.
    QTest::mouseRelease(list().viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(editor_.calls, (std::vector<std::string>{"replace 1000", "end", "focus"}));
}

TEST_F(InfoPaneWidgetTest, F6RunsTheSelectedChoiceAsACellCommandOnlyInChoiceMode) {
    ShowChoices();
    ASSERT_TRUE(pane().FocusList());
    // F6 on the first line puts 2000 into the editor and runs it as a cell command.
    QTest::keyClick(&list(), Qt::Key_F6);
    // The view did not take the command: the editor ends its edit.
    EXPECT_EQ(editor_.calls, (std::vector<std::string>{"replace 2000", "command", "end", "focus"}));

    editor_.calls.clear();
    editor_.commandTaken = true;
    // With the command taken, the edit is not ended: only replace, command and focus are recorded.
    pane().CmdExecuteCommand();
    EXPECT_EQ(editor_.calls, (std::vector<std::string>{"replace 2000", "command", "focus"}));

    editor_.calls.clear();
    // Text mode hides the list, refuses the focus and makes the command do nothing.
    pane().SetMode(InfoWindow::kTextMode);
    EXPECT_FALSE(list().isVisible());
    EXPECT_FALSE(pane().FocusList());
    pane().CmdExecuteCommand();
    EXPECT_TRUE(editor_.calls.empty());
}

TEST_F(InfoPaneWidgetTest, EscClearsTheSelectionAndGivesTheFocusBack) {
    ShowChoices();
    ASSERT_TRUE(pane().FocusList());
    QTest::keyClick(&list(), Qt::Key_Escape);
    EXPECT_EQ(widget_->GetSelectedIndex(), -1);
    EXPECT_EQ(editor_.calls, std::vector<std::string>{"focus"});
    // Enter without a selection chooses nothing.
    editor_.calls.clear();
    // With the selection at -1, ChooseSelected sends nothing to the editor.
    pane().ChooseSelected();
    EXPECT_TRUE(editor_.calls.empty());
}

} // namespace
