// The control helpers on real widgets: lists and combos filled from choice
// lists (selection, marks, top row, sorting), the selection stored back, the
// key of a combo, and the list behaviour the dialogs rely on.
#include "app/frame/DialogControls.h"
#include "app/frame/TLComboBox.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLListBox.h"
#include "core/ContCampo.h"
#include "core/ListaContCampo.h"
#include "core/Utf8.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Converts a UTF-8 literal into the wide text type the controls and rows take, so tests can write
// non-ASCII cases such as the ones near the end directly.
CStringW W(const char* utf8) {
    return Utf8ToText(utf8);
}

// One row to build: a null key, text or sort leaves that field of the row unset, and marked stores
// "1" in field 6, which the store test reads back as the row's mark.
struct RowSpec {
    const char* key;
    const char* text;
    const char* sort;
    bool marked;
};

// Builds the rows in spec order: the key goes to field 1, the shown text to field 3 and the sort
// value to field 4. Each field is set only when given, so the "rows without keys or texts" case
// really has empty rows.
ListaContCampo Rows(const std::vector<RowSpec>& specs) {
    ListaContCampo rows;
    for (const RowSpec& spec : specs) {
        ContCampo row;
        if (spec.key) row.SetText(1, W(spec.key));
        if (spec.text) row.SetText(3, W(spec.text));
        if (spec.sort) row.SetText(4, W(spec.sort));
        if (spec.marked) row.SetText(6, W("1"));
        rows.Add(row);
    }
    return rows;
}

// Collects every row index the list reports as selected, in ascending order, so one comparison
// covers both single- and multiple-selection lists.
std::vector<int> Selected(const TLListBox& list) {
    std::vector<int> rows;
    for (int i = 0; i < list.count(); ++i)
        if (list.GetSel(i)) rows.push_back(i);
    return rows;
}

// The last two rows share key "b", so a key search must stop at the first match: row 1, not row 3.
TEST(DialogControlsTest, FillListFromRowsSelectsAsTheRowsSay) {
    const std::vector<RowSpec> plain = {{"a", "Alpha", "3", false},
                                        {"b", "Beta", "1", false},
                                        {"c", "Gamma", "2", false},
                                        {"b", "Beta twin", "4", false}};
    const struct {
        const char* name;
        std::vector<RowSpec> rows;
        const char* selectKey;
        bool multiple;
        std::vector<int> selected;
    } cases[] = {
        {"empty key, no marks: the first row", plain, "", false, {0}},
        {"a key: its row", plain, "c", false, {2}},
        {"duplicate keys: the first row wins", plain, "b", false, {1}},
        {"a key matching no row: nothing", plain, "zz", false, {}},
        {"an empty list", {}, "", false, {}},
        {"marked rows in a multiple-selection list",
         {{"a", "A", nullptr, false}, {"b", "B", nullptr, true}, {"c", "C", nullptr, true}},
         "a",
         true,
         {1, 2}},
        {"rows without keys or texts",
         {{nullptr, nullptr, nullptr, false}, {"x", nullptr, nullptr, false}},
         "x",
         false,
         {1}},
    };
    // Each case gets a fresh owner and controls, so no selection carries over from the previous
    // case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog owner;
        TLListBox list(&owner, 23, c.multiple);
        ListaContCampo rows = Rows(c.rows);
        DialogControls::FillListFromRows(&list, rows, W(c.selectKey), false);
        EXPECT_EQ(list.count(), int(c.rows.size()));
        EXPECT_EQ(Selected(list), c.selected);
        // A single-selection list's current row is the only selected one; a multiple-selection
        // list, or one with nothing selected, reports -1. For "a key: its row" this is 2.
        const int single = c.multiple || c.selected.empty() ? -1 : c.selected.front();
        EXPECT_EQ(list.GetCurSel(), single);

        // The combo gets a different id from the list, since both live on the same owner.
        TLComboBox combo(&owner, 11, false);
        DialogControls::FillListFromRows(&combo, rows, W(c.selectKey), false);
        // A combo has no marks: without them it selects as a single list does.
        if (!c.multiple) {
            EXPECT_EQ(combo.GetCurSel(), single);
        }
    }
}

// All names are built before any c_str is taken, because growing the vector may move the strings
// and leave earlier pointers dangling.
TEST(DialogControlsTest, TheTopRowIsTheFirstMarkedOneAndSortingReordersTheCallersList) {
    QDialog owner;
    TLListBox list(&owner, 23, true);
    // At 60 pixels tall only a few rows fit, so the top row has to be scrolled to row 150, the
    // first marked one, rather than staying at 0.
    list.resize(200, 60);
    std::vector<RowSpec> specs;
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i)
        names.push_back(std::to_string(i));
    for (int i = 0; i < 200; ++i)
        specs.push_back({names[size_t(i)].c_str(), names[size_t(i)].c_str(), nullptr, i == 150 || i == 170});
    ListaContCampo rows = Rows(specs);
    // The owner is shown and events are processed before reading the top index, so the scroll
    // position has been applied by then.
    owner.show();
    DialogControls::FillListFromRows(&list, rows, CStringW(), false);
    QApplication::processEvents();
    EXPECT_EQ(list.GetTopIndex(), 150);

    ListaContCampo sorted =
        Rows({{"a", "Alpha", "3", false}, {"b", "Beta", "1", false}, {"c", "Gamma", "2", false}});
    TLComboBox combo(&owner, 11, false);
    // With sorting on, the caller's rows are reordered by field 4 ("1","2","3" gives b, c, a). Key
    // "a" therefore ends at index 2, and the combo selects 2.
    DialogControls::FillListFromRows(&combo, sorted, W("a"), true);
    EXPECT_EQ(TextToUtf8(sorted.GetTextAt(0)), "b");
    EXPECT_EQ(TextToUtf8(sorted.GetTextAt(2)), "a");
    EXPECT_EQ(combo.itemText(0).toStdString(), "Beta");
    EXPECT_EQ(combo.GetCurSel(), 2);
}

TEST(DialogControlsTest, AStoredSelectionIsShownAgainByTheNextFill) {
    QDialog owner;
    TLListBox list(&owner, 23, true);
    ListaContCampo rows =
        Rows({{"a", "A", nullptr, true}, {"b", "B", nullptr, false}, {"c", "C", nullptr, false}});
    DialogControls::FillListFromRows(&list, rows, CStringW(), false);
    // Selection is moved from the marked row 0 to row 2 before storing, so the marks must be
    // rewritten from the list, not kept.
    list.SetSel(0, false);
    list.SetSel(2, true);
    // A multiple-selection list has no single selection.
    EXPECT_EQ(TextToUtf8(DialogControls::StoreListSelection(&list, rows)), "");
    ContCampo first;
    ContCampo third;
    ASSERT_TRUE(rows.GetAt(0, first));
    ASSERT_TRUE(rows.GetAt(2, third));
    CStringW mark;
    first.GetText(6, mark);
    EXPECT_EQ(TextToUtf8(mark), "");
    third.GetText(6, mark);
    EXPECT_EQ(TextToUtf8(mark), "1");

    // A second list filled from the same rows shows the stored marks: only row 2.
    TLListBox again(&owner, 24, true);
    DialogControls::FillListFromRows(&again, rows, CStringW(), false);
    EXPECT_EQ(Selected(again), std::vector<int>{2});
    // With row 2 marked, the key "b" adds no selection of row 1.
    DialogControls::FillMultiSelectList(&list, rows, W("b"));
    EXPECT_EQ(Selected(list), std::vector<int>{2});

    // A single-selection list answers its selected row's key.
    TLListBox single(&owner, 25, false);
    ListaContCampo plain = Rows({{"a", "A", nullptr, false}, {"b", "B", nullptr, false}});
    DialogControls::FillListFromRows(&single, plain, W("b"), false);
    EXPECT_EQ(TextToUtf8(DialogControls::StoreListSelection(&single, plain)), "b");
}

TEST(DialogControlsTest, TheComboKeyIsTheSelectedRowsOrTheTypedText) {
    QDialog owner;
    // The third argument makes the combo editable, so the typed cases below have an edit to type
    // into.
    TLComboBox combo(&owner, 11, true);
    ListaContCampo rows = Rows({{"k1", "First", nullptr, false}, {"k2", "Second", nullptr, false}});
    DialogControls::FillListFromRows(&combo, rows, W("k2"), false);
    EXPECT_EQ(TextToUtf8(DialogControls::GetComboSelectedKey(&combo, rows, true)), "k2");

    const struct {
        const char* typed;
        bool mustBeKey;
        const char* expected;
    } cases[] = {
        {"anything", false, "anything"},
        {"anything", true, ""},
        {"k1", true, "k1"},
        {"k2", true, "k2"},
    };
    // Typed text selects no row and leaves GetText empty; only GetWindowText sees it. With
    // mustBeKey set, the typed text counts only when it equals a row's key, so "anything" gives ""
    // while "k1" gives "k1".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        combo.lineEdit()->clear();
        QTest::keyClicks(combo.lineEdit(), QString::fromUtf8(c.typed));
        EXPECT_EQ(combo.GetCurSel(), -1);
        EXPECT_EQ(TextToUtf8(combo.GetText()), "");
        EXPECT_EQ(TextToUtf8(combo.GetWindowText()), c.typed);
        EXPECT_EQ(TextToUtf8(DialogControls::GetComboSelectedKey(&combo, rows, c.mustBeKey)), c.expected);
    }
    // A null combo is answered with empty text rather than a key.
    EXPECT_EQ(TextToUtf8(DialogControls::GetComboSelectedKey(nullptr, rows, false)), "");

    // A text naming no row goes into the edit field, trimmed.
    DialogControls::FillComboWithText(&combo, rows, W("  Bern  "), false);
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(TextToUtf8(combo.GetWindowText()), "Bern");
    // A text equal to a key selects that row: "k1" is row 0.
    DialogControls::FillComboWithText(&combo, rows, W("k1"), false);
    EXPECT_EQ(combo.GetCurSel(), 0);
    // Whitespace only trims to nothing, so no row is selected and the edit is cleared.
    DialogControls::FillComboWithText(&combo, rows, W("   "), false);
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(TextToUtf8(combo.GetWindowText()), "");
    // Nothing stored shows nothing: no row is taken for it.
    DialogControls::FillComboWithText(&combo, rows, CStringW(), false);
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(TextToUtf8(combo.GetWindowText()), "");
    EXPECT_EQ(TextToUtf8(DialogControls::GetComboSelectedKey(&combo, rows, false)), "");
}

// A combo over a stored text answers that text while it is left as filled,
// and what the user chose or typed once it is not.
TEST(DialogControlsTest, AnUntouchedComboGivesTheStoredTextBack) {
    QDialog owner;
    TLComboBox combo(&owner, 12, true);
    ListaContCampo rows = Rows({{"K1", "K1 First", nullptr, false}, {"K2", "K2 Second", nullptr, false}});
    const struct {
        const char* stored;
        std::function<void()> act;
        const char* expected;
    } cases[] = {
        {"", [] {}, ""},
        {" k1 ", [] {}, " k1 "},
        {"K2", [] {}, "K2"},
        {"", [&combo] { combo.setCurrentIndex(1); }, "K2"},
        {"K2", [&combo] { combo.setCurrentIndex(0); }, "K1"},
        {"K2", [&combo] { combo.setEditText(QStringLiteral("7")); }, "7"},
        {"K2", [&combo] { combo.setEditText(QString()); }, ""},
    };
    // The value FillComboKeepingText returns is handed back to ReadComboKeepingText after the
    // action. When nothing changed, the stored text comes back verbatim: " k1 " keeps its spaces
    // and is not matched to row K1. Choosing a row yields its key, and setting the edit yields the
    // edit, even when it is empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
        const CStringW stored = W(c.stored);
        const CStringW untouched = DialogControls::FillComboKeepingText(&combo, rows, stored);
        c.act();
        EXPECT_EQ(TextToUtf8(DialogControls::ReadComboKeepingText(&combo, rows, stored, untouched)),
                  c.expected);
    }
}

// An editable combo as the import options show it: a blank first row, then
// the accounts. What its edit shows is the answer when it differs from the
// selected row's text, however it got there; the list's row otherwise.
TEST(DialogControlsTest, AnEditableCombosAnswerIsItsEditUnlessThatShowsTheSelectedRow) {
    QDialog owner;
    TLComboBox combo(&owner, 23, true);
    // The first row has an empty key and a one-space text, so an untouched combo answers "".
    ListaContCampo rows =
        Rows({{"", " ", nullptr, false}, {"1000", "1000 Cash", nullptr, false}, {"1020", "1020 Bank", nullptr, false}});
    owner.show();
    const struct {
        const char* name;
        std::function<void()> act;
        const char* expected;
    } cases[] = {
        {"nothing done: the blank row", [] {}, ""},
        {"a code typed", [&] { QTest::keyClicks(&combo, QStringLiteral("1020")); }, "1020"},
        {"a code no row has, typed", [&] { QTest::keyClicks(&combo, QStringLiteral("9999")); }, "9999"},
        {"a row chosen with the arrow keys",
         [&] {
             // Two steps down from where the fill left the combo land on the 1020 row.
             QTest::keyClick(&combo, Qt::Key_Down);
             QTest::keyClick(&combo, Qt::Key_Down);
         },
         "1020"},
        {"a row's text typed whole", [&] { QTest::keyClicks(&combo, QStringLiteral("1000 Cash")); }, "1000"},
        {"a code pasted", [&] { combo.lineEdit()->insert(QStringLiteral("1000")); }, "1000"},
        {"a code set as the control's text", [&] { DialogControls::SetItemText(&owner, 23, W("1020")); }, "1020"},
        {"a row chosen, then its text typed over", [&] {
             // Choosing row 1 and then typing over its selected text must answer the typed "4000",
             // not row 1's key.
             combo.setCurrentIndex(1);
             combo.lineEdit()->selectAll();
             QTest::keyClicks(&combo, QStringLiteral("4000"));
         },
         "4000"},
    };
    // Each case refills with nothing stored, focuses the combo and selects its edit text, so typed
    // keys replace rather than append.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DialogControls::FillComboWithText(&combo, rows, CStringW(), false);
        combo.setFocus();
        combo.lineEdit()->selectAll();
        c.act();
        EXPECT_EQ(TextToUtf8(DialogControls::GetComboSelectedKey(&combo, rows, false)), c.expected);
    }
}

TEST(DialogControlsTest, ListsSelectByTheStartOfATextAndFindWholeTextsIgnoringCase) {
    QDialog owner;
    // The fourth argument keeps the list sorted on insert, comparing without case: Apple, apricot,
    // banana, pear.
    TLListBox list(&owner, 23, false, true);
    for (const char* text : {"pear", "Apple", "banana", "apricot"})
        list.AddString(W(text));
    // Sorted inserts, case ignored.
    EXPECT_EQ(TextToUtf8(list.GetItemString(0)), "Apple");
    EXPECT_EQ(TextToUtf8(list.GetItemString(1)), "apricot");
    EXPECT_EQ(list.SelectString(W("AP"), -1), 0);
    // After the start index, wrapping.
    EXPECT_EQ(list.SelectString(W("ap"), 0), 1);
    EXPECT_EQ(list.SelectString(W("ap"), 1), 0);
    EXPECT_EQ(list.SelectString(W("kiwi"), -1), -1);
    EXPECT_EQ(list.FindStringExact(W("BANANA"), -1), 2);
    // FindStringExact ignores case but needs the whole text, so the prefix "ban" finds nothing.
    EXPECT_EQ(list.FindStringExact(W("ban"), -1), -1);

    TLListBox multiple(&owner, 24, true);
    multiple.AddString(W("one"));
    // A multiple-selection list has no current row, so selecting by text or by index fails and
    // leaves nothing selected.
    EXPECT_EQ(multiple.SelectString(W("one"), -1), -1);
    EXPECT_FALSE(multiple.SetCurSel(0));
    EXPECT_TRUE(Selected(multiple).empty());

    TLComboBox combo(&owner, 11, true);
    combo.AddString(W("Zürich"));
    combo.AddString(W("Genève"));
    // Combo text is matched against items ignoring case, so "zürich" selects row 0. "Bern" matches
    // no item and stays in the edit.
    combo.SetText(W("zürich"));
    EXPECT_EQ(combo.GetCurSel(), 0);
    combo.SetText(W("Bern"));
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(TextToUtf8(combo.GetWindowText()), "Bern");
}

TEST(DialogControlsTest, ItemTextsComeAsABufferHoldsThem) {
    QDialog owner;
    TLEdit edit(&owner, 21);
    const std::string long1000(1000, 'x');
    edit.setText(QString::fromStdString(long1000));
    // Without a size, the id lookup reads at most 511 characters of the 1000; a size of 10 gives
    // 9, one place being left for the terminator as in a fixed buffer.
    EXPECT_EQ(DialogControls::GetItemText(&owner, 21).GetLength(), 511u);
    EXPECT_EQ(DialogControls::GetItemText(&owner, 21, 10).GetLength(), 9u);
    // Reading the edit directly is not capped.
    EXPECT_EQ(DialogControls::GetEditText(&edit).GetLength(), 1000u);
    // An id with no control gives empty text, a false set and a 0 from ShowDialogItem; the found
    // control gives 1.
    EXPECT_EQ(TextToUtf8(DialogControls::GetItemText(&owner, 99)), "");
    EXPECT_TRUE(DialogControls::SetItemText(&owner, 21, W("שלום")));
    EXPECT_EQ(TextToUtf8(edit.GetText()), "שלום");
    EXPECT_FALSE(DialogControls::SetItemText(&owner, 99, W("x")));
    EXPECT_EQ(DialogControls::ShowDialogItem(&owner, 99, true), 0);
    EXPECT_EQ(DialogControls::ShowDialogItem(&owner, 21, false), 1);
    EXPECT_TRUE(edit.isHidden());
    // A pasted megabyte is kept whole.
    const QString mega(1 << 20, QChar(u'é'));
    edit.setText(mega);
    // GetText on the edit itself has no buffer limit, so all 1,048,576 characters come back.
    EXPECT_EQ(edit.GetText().GetLength(), 1u << 20);
}

} // namespace
