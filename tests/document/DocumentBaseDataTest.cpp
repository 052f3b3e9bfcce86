/*
 * Checks how a document keeps its base data, window placement and view positions as text rows of
 * its hidden parameter table, each row addressed by three key texts, and how those rows are read
 * back. The tests share the document, FakeLogic, windows and views of DocumentFixture. FakeLogic
 * counts calls by name, so Clear followed by Count shows how often a step reached the file kind's
 * logic. Further tests cover the parameter table's own layout, binding after load, and the
 * protected form of the password.
 */
#include "DocumentFixture.h"

#include "document/DocumentBaseData.h"
#include "document/ParamRowKeys.h"

namespace {

class DocumentBaseDataTest : public DocumentFixture {};

// Every stored field is set away from its default, including two keys in each free-variable bag
// and key 7 of the display preferences, so a field the writer or reader drops shows up in
// ExpectSameStoredData.
DocumentBaseData FullBaseData() {
    DocumentBaseData data;
    data.Intestazione1 = CStringW(u"Left header");
    data.Intestazione2 = CStringW(u"Right header");
    data.SetPassword(CStringW(u"secret"));
    data.amountFormat = AmountFormat(3, 2);
    data.StileDefault = 4;
    data.LangID_creazione = 1031;
    data.LangID_current = 1040;
    data.NazioneNr = 41;
    data.hashMethod = 1;
    data.lastPage = 2;
    data.ccVarLibereChiave.SetText(1, CStringW(u"Owner"));
    data.ccVarLibereChiave.SetText(2, CStringW(u"City"));
    data.ccVarLibereValore.SetText(1, CStringW(u"Ann"));
    data.ccVarLibereValore.SetText(2, CStringW(u"Bern"));
    data.ccPrefVisualizza.SetText(7, CStringW(u"1"));
    return data;
}

// PW is compared as stored text: reading the rows back yields the same protected form rather than
// a new one.
void ExpectSameStoredData(const DocumentBaseData& a, const DocumentBaseData& b) {
    EXPECT_EQ(a.Intestazione1, b.Intestazione1);
    EXPECT_EQ(a.Intestazione2, b.Intestazione2);
    EXPECT_EQ(a.PW, b.PW);
    EXPECT_EQ(a.amountFormat.decimals, b.amountFormat.decimals);
    EXPECT_EQ(a.amountFormat.roundingType, b.amountFormat.roundingType);
    EXPECT_EQ(a.StileDefault, b.StileDefault);
    EXPECT_EQ(a.LangID_creazione, b.LangID_creazione);
    EXPECT_EQ(a.LangID_current, b.LangID_current);
    EXPECT_EQ(a.NazioneNr, b.NazioneNr);
    EXPECT_EQ(a.hashMethod, b.hashMethod);
    EXPECT_EQ(a.lastPage, b.lastPage);
    EXPECT_TRUE(a.ccVarLibereChiave.Equals(b.ccVarLibereChiave));
    EXPECT_TRUE(a.ccVarLibereValore.Equals(b.ccVarLibereValore));
    EXPECT_TRUE(a.ccPrefVisualizza.Equals(b.ccPrefVisualizza));
}

} // namespace

TEST_F(DocumentBaseDataTest, WrittenBaseDataReadBackInAnotherDocument) {
    // Clear resets the call counts, so the single SaveKindSettings counted belongs to this
    // WriteBaseData.
    document->GetBaseData() = FullBaseData();
    logic->Clear();
    document->WriteBaseData();
    EXPECT_EQ(logic->Count("SaveKindSettings"), 1);

    // A document that receives the same parameter rows reads every key back.
    NewFileDescriptor descriptor;
    // The second document gets its own FakeLogic; ownership moves to it through SetAction, and the
    // raw pointer taken beforehand serves only to count its calls while other lives.
    OrvCartella other(descriptor);
    auto fake = std::make_unique<FakeLogic>(&other);
    FakeLogic* otherLogic = fake.get();
    other.SetAction(std::move(fake));
    other.EnsureParameterTable();
    // The table is ensured first, then its rows become a copy of the first document's, so
    // ReadBaseData sees exactly what WriteBaseData wrote.
    other.GetParameterTable()->ReplaceAllRows(*document->GetParamRows());
    other.ReadBaseData();
    ExpectSameStoredData(other.GetBaseData(), document->GetBaseData());
    EXPECT_EQ(otherLogic->Count("LoadKindSettings"), 1);

    // Writing the same values again stores nothing new.
    const int rows = document->GetParamRows()->GetCount();
    document->WriteBaseData();
    EXPECT_EQ(document->GetParamRows()->GetCount(), rows);
}

TEST_F(DocumentBaseDataTest, AbsentBaseDataReadNothingButTheKindSettings) {
    // The document's rows hold no base data yet, so ReadBaseData leaves the field as set, while
    // LoadKindSettings is still counted once.
    document->GetBaseData().Intestazione1 = CStringW(u"kept");
    logic->Clear();
    document->ReadBaseData();
    EXPECT_EQ(document->GetBaseData().Intestazione1, CStringW(u"kept"));
    EXPECT_EQ(logic->Count("LoadKindSettings"), 1);

    // A value that is not a number reads as 0.
    RigaList& params = *document->GetParamRows();
    // WriteBaseData creates the base data rows before SetParamText puts a non-number into
    // DecimaliImporto; reading it then gives 0 decimals.
    document->WriteBaseData();
    params.SetParamText(CStringW(u"two"), CStringW(u"CARTELLA"), CStringW(u"DATIBASECARTELLA"),
                        CStringW(u"DecimaliImporto"));
    document->ReadBaseData();
    EXPECT_EQ(document->GetBaseData().amountFormat.decimals, 0);
}

TEST_F(DocumentBaseDataTest, WindowPlacementRoundTrips) {
    // The window is added to the fixture's window list and made active, since WritePlacement works
    // from the active window.
    FakeWindow window(document.get());
    windows.windows.push_back(&window);
    document->SetActiveWindow(&window);
    // The fields read as maximized, minimized, then the rectangle 10, 20, 640, 480; this first
    // write stores them all and ReadPlacement returns them unchanged.
    window.placement = DataWindowPlacement{true, false, 10, 20, 640, 480};
    document->WritePlacement();
    DataWindowPlacement read;
    ASSERT_TRUE(document->ReadPlacement(read));
    EXPECT_EQ(read, window.placement);

    // Minimized: only IsMaximized is written ("0"); the rectangle stays as stored.
    window.placement = DataWindowPlacement{false, true, 1, 2, 3, 4};
    document->WritePlacement();
    CStringW maximized;
    ASSERT_TRUE(document->GetParamText(maximized, CStringW(u"MAINWINDOW"), CStringW(u"PLACEMENT"),
                                       CStringW(u"IsMaximized")));
    EXPECT_EQ(maximized, CStringW(u"0"));
    ASSERT_TRUE(document->ReadPlacement(read));
    // Minimized also reads back false, so a minimized window comes back as neither maximized nor
    // minimized.
    EXPECT_EQ(read, (DataWindowPlacement{false, false, 10, 20, 640, 480}));

    // Without an active window nothing is written.
    NewFileDescriptor descriptor;
    // This document has no logic and no active window; its table is ensured, yet ReadPlacement
    // fails because no placement row exists.
    OrvCartella other(descriptor);
    other.EnsureParameterTable();
    other.WritePlacement();
    EXPECT_FALSE(other.ReadPlacement(read));
}

TEST_F(DocumentBaseDataTest, ViewPositionsGoWithTheBaseData) {
    // WriteBaseData also stores the view position of the active window's view, under the view's
    // table.
    ODTabDati* table = MakeTable(2);
    FakeWindow window(document.get());
    windows.windows.push_back(&window);
    document->SetActiveWindow(&window);
    FakeView* view = views.AddView(table, &window);
    view->position.viewIndex = 2;
    view->position.row = 17;
    view->position.column = 5;
    document->WriteBaseData();
    DataUnitPosition read;
    // LoadViewPosition returns what was stored for this table: its unit id, view index, row and
    // column.
    table->LoadViewPosition(read);
    EXPECT_EQ(read.unitId, kTableId);
    EXPECT_EQ(read.viewIndex, 2);
    EXPECT_EQ(read.row, 17);
    EXPECT_EQ(read.column, 5);
    CStringW key;
    table->GetParamKey(key);
    EXPECT_EQ(key, CStringW(u"TABELLA_100"));
    // A unit without a stored position reads zeros.
    document->GetParameterTable()->LoadViewPosition(read);
    EXPECT_EQ(read.unitId, 50);
    EXPECT_EQ(read.row, 0);
}

TEST_F(DocumentBaseDataTest, ParameterTableLayoutAndBinding) {
    // The fixture's document already holds the parameter table, with unit id 50, three key columns
    // and a value column.
    ODTabDati* params = document->GetParameterTable();
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->GetUnitId(), 50);
    for (int column : {kParamKey1Column, kParamKey2Column, kParamKey3Column, kParamValueColumn})
        EXPECT_TRUE(params->GetBaseColumns().HasColumn(column)) << column;
    EXPECT_FALSE(params->IsShown());
    EXPECT_TRUE(params->IsOwnImport());
    EXPECT_EQ(params->GetDisplayOrder(), 900);
    EXPECT_EQ(params->GetName(), CStringW(u"Syskey"));
    // A second EnsureParameterTable returns the same table and adds no unit.
    document->EnsureParameterTable();
    EXPECT_EQ(document->GetParameterTable(), params);
    EXPECT_EQ(document->GetUnitCount(), 1);

    // The table is shown first so that BindAfterLoad's hiding it can be seen.
    params->SetShown(true);
    logic->Clear();
    EXPECT_TRUE(document->BindAfterLoad());
    EXPECT_FALSE(params->IsShown());
    EXPECT_EQ(logic->Count("BindTables"), 1);
    // BindAfterLoad's result follows the logic's bindTablesResult.
    logic->bindTablesResult = false;
    EXPECT_FALSE(document->BindAfterLoad());

    NewFileDescriptor descriptor;
    // A new document with logic but without EnsureParameterTable: BindAfterLoad fails without
    // reaching BindTables.
    OrvCartella empty(descriptor);
    auto fake = std::make_unique<FakeLogic>(&empty);
    FakeLogic* emptyLogic = fake.get();
    empty.SetAction(std::move(fake));
    EXPECT_FALSE(empty.BindAfterLoad());
    EXPECT_EQ(emptyLogic->Count("BindTables"), 0);
    int value = 7;
    // GetParamInt fails here and resets its output from 7 to 0, so a caller never keeps a stale
    // value.
    EXPECT_FALSE(empty.GetParamInt(value, CStringW(u"A"), CStringW(u"B"), CStringW(u"C")));
    EXPECT_EQ(value, 0);
}

TEST_F(DocumentBaseDataTest, PasswordIsKeptOnlyInProtectedForm) {
    // A default DocumentBaseData has no password, so any text checks as true.
    DocumentBaseData data;
    EXPECT_TRUE(data.CheckPassword(CStringW(u"anything"))); // no password set
    data.SetPassword(CStringW(u"Open Sesame"));
    EXPECT_TRUE(DocumentBaseData::IsProtectedForm(data.PW));
    // Neither the upper-cased nor the typed spelling appears in PW, so the protected form holds
    // the password in no readable case.
    EXPECT_FALSE(data.PW.Contains(CStringW(u"SESAME")));
    EXPECT_FALSE(data.PW.Contains(CStringW(u"Sesame")));
    // Matching ignores case but nothing else: a trailing space fails, and so does an empty text
    // once a password is set.
    EXPECT_TRUE(data.CheckPassword(CStringW(u"open sesame")));
    EXPECT_TRUE(data.CheckPassword(CStringW(u"OPEN SESAME")));
    EXPECT_FALSE(data.CheckPassword(CStringW(u"open sesame ")));
    EXPECT_FALSE(data.CheckPassword(CStringW()));
    // Salted: the same password protects differently each time.
    EXPECT_NE(DocumentBaseData::ProtectPassword(CStringW(u"x")),
              DocumentBaseData::ProtectPassword(CStringW(u"x")));
    // Protecting an empty password gives the empty text, so having no password stays unchanged.
    EXPECT_EQ(DocumentBaseData::ProtectPassword(CStringW()), CStringW());
}

TEST_F(DocumentBaseDataTest, PlainPasswordOfAnOlderFileIsProtectedAtTheNextSave) {
    // A PW that is not in protected form is still checked, ignoring case.
    document->GetBaseData().PW = CStringW(u"OLDPASS");
    EXPECT_TRUE(document->GetBaseData().CheckPassword(CStringW(u"oldpass")));
    EXPECT_FALSE(document->GetBaseData().CheckPassword(CStringW(u"other")));
    // PrepareForSave turns the plain text into a protected form and writes that form to the PW
    // row, so field and row agree.
    document->PrepareForSave();
    const CStringW stored = document->GetBaseData().PW;
    EXPECT_TRUE(DocumentBaseData::IsProtectedForm(stored));
    EXPECT_TRUE(document->GetBaseData().CheckPassword(CStringW(u"OldPass")));
    CStringW row;
    document->GetParamText(row, CStringW(u"CARTELLA"), CStringW(u"DATIBASECARTELLA"), CStringW(u"PW"));
    EXPECT_EQ(row, stored);
    // ProtectPlainPassword returns false when PW is already in protected form.
    EXPECT_FALSE(document->GetBaseData().ProtectPlainPassword()); // already protected
}

// A protected form read from a damaged or hostile file never matches and never stalls.
TEST_F(DocumentBaseDataTest, MalformedProtectedFormsNeverMatch) {
    // The good form matches "PW" because matching ignores case, so the failures below come from
    // each form's shape alone.
    const CStringW good = DocumentBaseData::ProtectPassword(CStringW(u"pw"));
    ASSERT_TRUE(DocumentBaseData::PasswordMatches(good, CStringW(u"PW")));
    // The text after the last '$' of the good form is reused so each damaged form keeps a real
    // last part and differs only where it is marked.
    const std::u16string digest(good.Characters().substr(good.Characters().rfind(u'$') + 1));
    const std::u16string forms[] = {
        u"$orvpw1$",
        u"$orvpw1$100$$" + digest,
        u"$orvpw1$0$00$" + digest,
        u"$orvpw1$999999999$00$" + digest,
        u"$orvpw1$100$0g$" + digest,
        u"$orvpw1$100$00$abc",
        u"$orvpw1$x$00$" + digest,
        u"$orvpw1$100$00" + digest,
    };
    // Each form keeps the prefix but has a field empty, zero, very large or holding a letter, a
    // short last part, a missing separator, or nothing after the prefix.
    for (const std::u16string& form : forms) {
        SCOPED_TRACE(std::string(form.begin(), form.end()));
        EXPECT_FALSE(DocumentBaseData::PasswordMatches(CStringW(form.c_str()), CStringW(u"PW")));
        // Passing the form itself as the password shows a malformed stored form is never compared
        // as a plain-text password.
        EXPECT_FALSE(DocumentBaseData::PasswordMatches(CStringW(form.c_str()), CStringW(form.c_str())));
    }
}
