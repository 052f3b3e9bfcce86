// The models of the sort keys and extraction dialogs: what each control
// shows, which are enabled, and what OK gives back.
#include "GridTestSupport.h"
#include "ViewTestSupport.h"

#include "core/ExtractionCondition.h"
#include "core/StruCampiChiaviSort.h"
#include "grid/DlgScegliCampiPerSortModel.h"
#include "grid/DlgScegliPerEstrazioneModel.h"

namespace {

// Short names for the ledger's column ids.
constexpr int kText = GridDocument::kTextColumn;
constexpr int kAmount = GridDocument::kAmountColumn;
constexpr int kDate = GridDocument::kDateColumn;

// Copies the text into a std::u16string so the checks compare contents.
std::u16string S(const CStringW& text) {
    return std::u16string(text.Characters());
}

} // namespace

TEST(SortKeysModel, TheNumberBoxCanChangeOnlyForATextField) {
    StruCampiChiaviSort request;
    request.key[0] = kAmount;
    DlgScegliCampiPerSortModel model(GridDocument::LedgerView(), request);
    EXPECT_EQ(model.GetEntryCount(), 4);
    EXPECT_EQ(S(model.GetEntryText(2)), u"Amount");
    // key[0] is the amount, so entry 2 is selected. key[1] was never set, so its entry is 0.
    EXPECT_EQ(model.GetEntry(0), 2);
    EXPECT_EQ(model.GetEntry(1), 0);
    struct Case {
        int entry;
        bool enabled;
    };
    // Only entry 1, the text field, enables the number box. For every other entry the box reads
    // checked even after SetNumber(false).
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, false}}) {
        model.SetEntry(1, c.entry);
        model.SetNumber(1, false);
        EXPECT_EQ(model.IsNumberEnabled(1), c.enabled) << c.entry;
        EXPECT_EQ(model.GetNumber(1), !c.enabled) << c.entry;
        // A field change checks the box again.
        model.SetEntry(1, c.entry);
        EXPECT_TRUE(model.GetNumber(1));
    }
}

TEST(SortKeysModel, OkNeedsAFirstKeyAndWritesZeroForTheOthers) {
    StruCampiChiaviSort request;
    request.key[1] = 9999; // a column the table no longer has
    request.key[3] = 55;
    DlgScegliCampiPerSortModel model(GridDocument::LedgerView(), request);
    // 9999 matches no column of the view, so its line shows entry 0.
    EXPECT_EQ(model.GetEntry(1), 0);
    // No first key is chosen, so Store refuses.
    EXPECT_FALSE(model.Store());
    // Entry 1 is the text field and entry 3 the date. Unchosen keys go back as 0, and ascending
    // stays on unless it is cleared.
    model.SetEntry(0, 1);
    model.SetNumber(0, false);
    model.SetAscending(0, false);
    model.SetEntry(2, 3);
    ASSERT_TRUE(model.Store());
    const StruCampiChiaviSort& out = model.GetSortRequest();
    EXPECT_EQ(out.key[0], kText);
    EXPECT_FALSE(out.number[0]);
    EXPECT_FALSE(out.ascending[0]);
    EXPECT_EQ(out.key[1], 0);
    EXPECT_EQ(out.key[2], kDate);
    EXPECT_TRUE(out.ascending[2]);
    // The fourth key and the decimal flags stay the caller's.
    EXPECT_EQ(out.key[3], 55);
}

TEST(SortKeysModel, SelectedRowsOnlyIsOfferedOnlyForASelectionOfRows) {
    for (const bool selected : {false, true}) {
        StruCampiChiaviSort request;
        request.key[0] = kText;
        request.selectedRowsOnly = selected;
        DlgScegliCampiPerSortModel model(GridDocument::LedgerView(), request);
        // The box is enabled and checked only when the request already limits the sort to the
        // selected rows.
        EXPECT_EQ(model.IsSelectedOnlyEnabled(), selected);
        EXPECT_EQ(model.GetSelectedOnly(), selected);
        // Checking a disabled box does not reach the stored request.
        model.SetSelectedOnly(true);
        ASSERT_TRUE(model.Store());
        EXPECT_EQ(model.GetSortRequest().selectedRowsOnly, selected);
    }
}

TEST(ExtractionModel, ADateIsShownInTheUsersFormatAndStoredAsDigits) {
    // Sets up the environment in which the date field formats its text for editing.
    ScopedPaintingEnvironment env;
    ExtractionCondition condition;
    condition.SetColumn(kDate);
    condition.SetCondition(ExtractionCondition::kEqual);
    condition.SetComparisonText(CStringW(u"20240115"));
    DlgScegliPerEstrazioneModel model(GridDocument::LedgerView(), condition, false, 0);
    // Entry 3 is the date column.
    EXPECT_EQ(model.GetEntry(), 3);
    CStringW shown = CStringW(u"20240115");
    // Builds the edit text the date type shows, so the check does not rely on a fixed user format.
    FieldTypeInfo(FieldTypeInfo::kDate).ToEditText(shown, 0);
    EXPECT_EQ(S(model.GetComparisonText()), S(shown));
    EXPECT_NE(S(shown), u"20240115");
    model.SetComparisonText(shown);
    model.SetConditionIndex(ExtractionCondition::kGreater);
    // Store turns the shown date back into its digit form.
    model.Store();
    EXPECT_EQ(S(model.GetCondition().GetComparisonText()), u"20240115");
    EXPECT_EQ(model.GetCondition().GetCondition(), ExtractionCondition::kGreater);
}

TEST(ExtractionModel, AllRowsSwitchesTheSelectionOffAndIsRefusedInTheSelections) {
    ExtractionCondition condition;
    condition.SetColumn(kText);
    DlgScegliPerEstrazioneModel model(GridDocument::LedgerView(), condition, false, 0);
    EXPECT_TRUE(model.IsSelectionEnabled());
    // All rows disables the selection control.
    model.SetAllRows(true);
    EXPECT_FALSE(model.IsSelectionEnabled());
    model.SetEntry(0);
    model.SetIgnoreCase(true);
    model.SetComparisonText(CStringW(u"abc"));
    // Entry 0 stores column 0. With ignore case on, the comparison text is stored in upper case,
    // so abc becomes ABC.
    model.Store();
    EXPECT_TRUE(model.GetCondition().IsAllRows());
    EXPECT_EQ(model.GetCondition().GetColumn(), 0);
    EXPECT_EQ(S(model.GetCondition().GetComparisonText()), u"ABC");

    // The model for the Selections table (third argument true) refuses all rows: the box stays
    // disabled, SetAllRows has no effect and the selection stays enabled.
    DlgScegliPerEstrazioneModel selections(GridDocument::LedgerView(), condition, true, 0);
    EXPECT_FALSE(selections.IsAllRowsEnabled());
    selections.SetAllRows(true);
    EXPECT_FALSE(selections.GetAllRows());
    EXPECT_TRUE(selections.IsSelectionEnabled());
}
