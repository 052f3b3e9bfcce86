// The models of the field set-up, column display, field data and View
// Manager dialogs: the working copies they edit and what they refuse.
#include "GridTestSupport.h"
#include "ViewTestSupport.h"

#include "core/LangString.h"
#include "core/LanguageModules.h"
#include "grid/DlgColDatiVisModel.h"
#include "grid/DlgColDefDatiModel.h"
#include "grid/DlgListaCampiModel.h"
#include "grid/DlgListaVisteModel.h"
#include "services/MsgMgr.h"

namespace {

// Column numbers of the ledger's text and amount fields, used to find columns by number rather
// than by their position in a list.
constexpr int kText = GridDocument::kTextColumn;
constexpr int kAmount = GridDocument::kAmountColumn;

// Converting to u16string lets gtest compare and print texts against u"" literals.
std::u16string S(const CStringW& text) {
    return std::u16string(text.Characters());
}

// The program's texts and a message manager that keeps what is reported.
class FieldAndViewModelsTest : public ::testing::Test {
protected:
    // Installs the module texts and this test's message manager, keeping the previous ones. This
    // lets LoadLangString resolve and lets refusals be read back through LastReported.
    FieldAndViewModelsTest() {
        CreateLanguageModules();
        previousTexts_ = InstallTextSource(&GetModuleTextSource());
        previousMessages_ = SetMsgMgr(&messages);
        messages.SetCommandMode(true);
    }
    ~FieldAndViewModelsTest() override {
        SetMsgMgr(previousMessages_);
        InstallTextSource(previousTexts_);
    }
    // Index 0 is read as the latest report; with nothing reported the result is 0.
    int LastReported() const { return messages.GetCount() ? messages.GetMessage(0)->helpId : 0; }
    // Inserts a protected system column at index 0, so the ledger's Description, Amount and Date
    // move to indices 1, 2 and 3.
    static ColonnaList WithSystemColumn() {
        ColonnaList view = GridDocument::LedgerView();
        ColumnRecord system(CStringW(u"Section"), 1, FieldTypeInfo(FieldTypeInfo::kString), 200);
        system.System = true;
        system.SystemProtected = true;
        view.InsertColumn(system, 0);
        return view;
    }

    MsgMgr messages;

private:
    MsgMgr* previousMessages_ = nullptr;
    const TextSource* previousTexts_ = nullptr;
};

} // namespace

// The ledger lists three fields at indices 0..2, so the first cannot move up and the last cannot
// move down. Moving index 2 up swaps Date and Amount, and the selection follows the moved field to
// 1.
TEST_F(FieldAndViewModelsTest, MovesStopAtTheEndsOfTheList) {
    DlgListaCampiModel model(GridDocument::LedgerView(), 0, false);
    EXPECT_FALSE(model.MoveUp());
    model.Select(2);
    EXPECT_FALSE(model.MoveDown());
    ASSERT_TRUE(model.MoveUp());
    EXPECT_EQ(model.GetSelection(), 1);
    EXPECT_EQ(S(model.GetLineText(1)), u"*Date");
    EXPECT_EQ(S(model.GetLineText(2)), u"*Amount");
}

// Selection 0 is the system column, so deletion is refused and reported. Deleting index 2 (Amount)
// only marks the column: it stays findable, becomes hidden and takes the deleted-name text as an
// identifier. Its line starts with a space instead of the asterisk, and the selection goes back to
// 0.
TEST_F(FieldAndViewModelsTest, ADeletedFieldIsListedHiddenAndCannotBeEdited) {
    DlgListaCampiModel model(WithSystemColumn(), 0, false);
    EXPECT_FALSE(model.DeleteField());
    EXPECT_EQ(LastReported(), DlgListaCampiModel::kSystemFieldText);

    model.Select(2);
    ASSERT_TRUE(model.DeleteField());
    const ColumnRecord* deleted = model.GetWorkingView().FindColumn(kAmount);
    ASSERT_NE(deleted, nullptr);
    EXPECT_TRUE(deleted->DeleteMark);
    EXPECT_FALSE(deleted->Visible);
    CStringW expected;
    LoadLangString(DlgListaCampiModel::kDeletedNameText).ToIdentifier(expected, false);
    EXPECT_EQ(S(deleted->Name), S(expected));
    EXPECT_EQ(S(model.GetLineText(2)), u" " + S(expected));
    EXPECT_EQ(model.GetSelection(), 0);

    model.Select(2);
    int editorsRun = 0;
    // Both callbacks would count each call; editorsRun staying 0 shows that neither editor was
    // opened for the deleted field.
    EXPECT_FALSE(model.EditAttributes([&](ColumnRecord&) { return ++editorsRun > 0; }));
    EXPECT_FALSE(model.EditData([&](ColumnRecord&, const ColonnaList&, bool) { return ++editorsRun > 0; }));
    EXPECT_EQ(editorsRun, 0);
}

// The callback sees the three existing fields with newField true. The added field lands at index 3
// with the first user column number and the new-field width. A model built with its last argument
// true refuses both adding and deleting.
TEST_F(FieldAndViewModelsTest, AddedFieldsTakeTheNextUserNumberAndAreComparedWithTheOthers) {
    DlgListaCampiModel model(GridDocument::LedgerView(), 0, false);
    ColonnaList others;
    bool isNew = false;
    ASSERT_TRUE(model.AddField([&](ColumnRecord& field, const ColonnaList& fields, bool newField) {
        others = fields;
        isNew = newField;
        field.SetName(CStringW(u"Note"), true);
        return true;
    }));
    EXPECT_TRUE(isNew);
    EXPECT_EQ(others.GetCount(), 3);
    EXPECT_EQ(model.GetSelection(), 3);
    const ColumnRecord* added = model.GetWorkingView().ColumnAt(3);
    EXPECT_EQ(added->Number, ColumnRecord::kFirstUserColumn);
    EXPECT_EQ(added->Width, DlgListaCampiModel::kNewFieldWidth);

    DlgListaCampiModel fixed(GridDocument::LedgerView(), 0, true);
    EXPECT_FALSE(fixed.AddField([](ColumnRecord&, const ColonnaList&, bool) { return true; }));
    EXPECT_FALSE(fixed.DeleteField());
}

// Every case types a number type with length -5 and decimals -2. An empty name, the used name
// Amount, and an XML name of Amount are each refused. The fresh name Note is stored, the negative
// counts become 0 and the first header takes the name.
TEST_F(FieldAndViewModelsTest, FieldDataRefusesEmptyAndUsedNamesAndNegativeCounts) {
    const ColonnaList fields = GridDocument::LedgerView();
    struct Case {
        const char16_t* name;
        const char16_t* xml;
        bool stored;
    };
    for (const Case c : {Case{u"", u"", false}, Case{u"Amount", u"", false}, Case{u"Note", u"Amount", false},
                         Case{u"Note", u"", true}}) {
        SCOPED_TRACE(TextToUtf8(CStringW(c.name)));
        ColumnRecord field(CStringW(), ColumnRecord::kFirstUserColumn, FieldTypeInfo(FieldTypeInfo::kString),
                           400);
        DlgColDefDatiModel model(field, fields, true);
        model.name = CStringW(c.name);
        model.xmlName = CStringW(c.xml);
        model.maxLength = CStringW(u"-5");
        model.decimals = CStringW(u"-2");
        model.typeIndex = FieldTypeInfo::kNumber;
        EXPECT_EQ(model.ValidateAndStore(), c.stored);
        // A refused entry leaves the column as it was; the typed texts stay.
        EXPECT_EQ(model.GetColumn().Type.Type, c.stored ? FieldTypeInfo::kNumber : FieldTypeInfo::kString);
        EXPECT_EQ(S(model.name), c.name);
        if (c.stored) {
            EXPECT_EQ(model.GetColumn().Type.MaxLength, 0);
            EXPECT_EQ(model.GetColumn().Type.Decimals, 0);
            EXPECT_EQ(S(model.GetColumn().Header1), u"Note");
        }
    }
    // Editing a field compares with the others too, not with itself.
    DlgColDefDatiModel own(*fields.FindColumn(kAmount), fields, false);
    // Unchanged, Amount passes because it is not compared with itself; renamed to Description, it
    // collides with the text field.
    EXPECT_TRUE(own.ValidateAndStore());
    own.name = CStringW(u"Description");
    EXPECT_FALSE(own.ValidateAndStore());
}

// The system column disables the name, definition and protected controls, while the user column
// after it keeps protected enabled.
TEST_F(FieldAndViewModelsTest, ASystemColumnCannotBeChanged) {
    const ColonnaList fields = WithSystemColumn();
    DlgColDefDatiModel data(*fields.ColumnAt(0), fields, false);
    EXPECT_FALSE(data.IsNameEnabled());
    EXPECT_FALSE(data.IsDefinitionEnabled());
    DlgColDatiVisModel display(*fields.ColumnAt(0));
    EXPECT_FALSE(display.IsProtectedEnabled());
    DlgColDatiVisModel user(*fields.ColumnAt(1));
    EXPECT_TRUE(user.IsProtectedEnabled());
}

// The amount column's width of 250 shows as 2.50 cm, so typing 2.5 cm stores 250. Zero, negative
// and unreadable texts all store 25, and a huge number stops at kMaxWidth. A style that no row
// lists gives styleRow -1, and Store leaves that style unchanged.
TEST_F(FieldAndViewModelsTest, DisplayWidthsStylesAndNames) {
    struct Case {
        const char16_t* typed;
        int width;
    };
    ColumnRecord column = *GridDocument::LedgerView().FindColumn(kAmount);
    column.Style = 0x400 | 105; // a style no row lists
    for (const Case c : {Case{u"2.5 cm", 250}, Case{u"0", 25}, Case{u"-3", 25}, Case{u"abc", 25},
                         Case{u"99999999", DlgColDatiVisModel::kMaxWidth}}) {
        SCOPED_TRACE(TextToUtf8(CStringW(c.typed)));
        DlgColDatiVisModel model(column);
        EXPECT_EQ(S(model.width), u"2.50 cm");
        EXPECT_EQ(model.styleRow, -1);
        model.width = CStringW(c.typed);
        model.Store();
        EXPECT_EQ(model.GetColumn().Width, c.width);
        EXPECT_EQ(model.GetColumn().Style, 0x400 | 105);
    }
    DlgColDatiVisModel model(column);
    // Row 4 is 10 points bold: size 100 plus the bold bit 0x400 (1024) gives the stored 1124.
    model.styleRow = 4;
    model.header1 = CStringW(u"Sum");
    model.xmlName = CStringW(u"total sum");
    model.Store();
    EXPECT_EQ(model.GetColumn().Style, 1124);
    EXPECT_EQ(S(model.GetColumn().Header1), u"Sum");
    EXPECT_EQ(S(DlgColDatiVisModel::StyleText(4)), u"10 points bold");
    // The XML name containing a space is not taken as the column ID as typed.
    EXPECT_NE(S(model.GetColumn().ID), u"total sum");
}

// View 1 is the system view and view 1000 the current one, so the model has one view it must never
// delete.
TEST_F(FieldAndViewModelsTest, TheViewManagerKeepsAVisibleCurrentView) {
    TipoVisteList views;
    ColonnaList base = GridDocument::LedgerView();
    base.SetSystemView(true);
    views.SetView(base);
    ColonnaList second = GridDocument::LedgerView();
    second.SetViewNumber(1000);
    second.SetViewName(CStringW(u"Short"), false);
    views.SetView(second);
    views.SetCurrentView(1000);

    DlgListaVisteModel model(CStringW(u"Ledger"), CStringW(u"ledger"), views);
    // Index 1 is view 1000, listed with the asterisk of a visible view.
    EXPECT_EQ(S(model.GetLineText(1)), u"*Short");
    // The selection starts at 0, the system view, so deletion is refused and reported.
    EXPECT_FALSE(model.DeleteView());
    EXPECT_EQ(LastReported(), DlgListaVisteModel::kSystemViewText);
    // Hiding the current view makes the first visible one current.
    model.Select(1);
    model.SetVisible(false);
    EXPECT_EQ(model.GetViews().GetCurrentViewNumber(), 1);
    // The now hidden view cannot be selected, and view 1 stays current.
    EXPECT_FALSE(model.SelectView());
    EXPECT_EQ(model.GetViews().GetCurrentViewNumber(), 1);
    // A typed name is applied by OK even when the edit was never left.
    model.name = CStringW(u"Brief");
    model.MarkTextsEdited();
    model.Finish();
    CStringW name;
    model.GetViews().GetViewName(1000, name);
    EXPECT_EQ(S(name), u"Brief");

    // The added view takes number 1001, the one after 1000, and is selected at index 2.
    // Double-clicking makes it current, and deleting it makes view 1 current again.
    ASSERT_TRUE(model.AddView(CStringW(u"Third")));
    EXPECT_EQ(model.GetSelection(), 2);
    EXPECT_EQ(model.GetViews().ViewNumberAt(2), 1001);
    EXPECT_TRUE(model.DoubleClick(2));
    EXPECT_EQ(model.GetViews().GetCurrentViewNumber(), 1001);
    model.Select(2);
    ASSERT_TRUE(model.DeleteView());
    EXPECT_EQ(model.GetViews().GetCurrentViewNumber(), 1);

    // A list holding a single view keeps it: deletion is refused and the count stays 1.
    TipoVisteList one;
    one.SetView(GridDocument::LedgerView());
    DlgListaVisteModel only(CStringW(u"Ledger"), CStringW(), one);
    EXPECT_FALSE(only.DeleteView());
    EXPECT_EQ(only.GetViews().GetCount(), 1);
}
