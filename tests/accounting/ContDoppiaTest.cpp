/*
 * Tests ContDoppia, the double-entry logic, on documents made through the registered accounting
 * kinds. It covers every kind's units across saving, table binding, the command table and its
 * enablers, the two menus, and the prompt for segmented keys in a saved file. It also covers rows
 * taken from another file, upgrades of files with an older saved version, table texts from a
 * template, and the transaction lock across saving. NewAccounting builds each document with base
 * currency CHF and an opening date, and Logic reaches its ContDoppia. SaveAndReopen closes the
 * original, so later checks use only the returned document.
 */
#include "../document/DocumentListFixture.h"

#include "accounting/AccountingKinds.h"
#include "accounting/AccountingSheets.h"
#include "accounting/ContDoppia.h"
#include "accounting/TransactionLockInfo.h"
#include "core/LangString.h"
#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DocumentSaver.h"
#include "document/FieldTypeInfo.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/PromptService.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// kind is the second part of a descriptor with group 100. units lists unit ids in the order added:
// 110 and 111 come with VAT, and 105 with multiCurrency.
struct KindCase {
    int kind;
    int variant;
    bool hasVat;
    bool multiCurrency;
    std::vector<int> units;
};

// Kinds 130 and 150 carry both VAT and several currencies, and kinds 120 and 140 carry the same
// units.
const KindCase kKinds[] = {
    {100, 100, false, false, {100, 103, 150, 120}},
    {110, 100, true, false, {100, 103, 150, 110, 120, 111}},
    {120, 100, false, true, {100, 103, 150, 105, 120}},
    {130, 100, true, true, {100, 103, 150, 110, 105, 120, 111}},
    {140, 100, false, true, {100, 103, 150, 105, 120}},
    {150, 100, true, true, {100, 103, 150, 110, 105, 120, 111}},
    // Another variant of a kind behaves as the kind.
    {130, 200, true, true, {100, 103, 150, 110, 105, 120, 111}},
};

// The accounting units in the order they were added (the document lists the
// newest first); the parameter table is left out.
std::vector<int> UnitOrder(const OrvCartella& document) {
    std::vector<int> ids;
    // Walking from the last index to the first turns the newest-first list into adding order. Unit
    // 50 and null entries are skipped.
    for (int i = document.GetUnitCount() - 1; i >= 0; --i)
        if (const OrvDataUnit* unit = document.GetUnitAt(i); unit && unit->GetUnitId() != 50)
            ids.push_back(unit->GetUnitId());
    return ids;
}

class ContDoppiaTest : public DocumentListFixture {
protected:
    void SetUp() override {
        DocumentListFixture::SetUp();
        RegisterAccountingKinds();
    }
    void TearDown() override {
        DocumentListFixture::TearDown();
        UnregisterAccountingKinds();
    }

    // A new double-entry document made through the factory, with the base
    // currency and opening date every test file uses.
    OrvCartella* NewAccounting(int kind, int variant = 100) {
        // A NewDocument without the double-entry logic skips the property settings and is returned
        // as is, possibly null.
        OrvCartella* document = list.NewDocument(NewFileDescriptor(100, kind, variant), false);
        if (ContDoppia* logic = Logic(document)) {
            logic->GetProperties().baseCurrency = u"CHF";
            logic->GetProperties().openingDate = u"20240101";
        }
        return document;
    }

    // Null for a null document and, through dynamic_cast, for an action of another type.
    static ContDoppia* Logic(const OrvCartella* document) {
        return document ? dynamic_cast<ContDoppia*>(document->GetAction()) : nullptr;
    }

    // Saves, closes and opens the document again; null when the open failed.
    OrvCartella* SaveAndReopen(OrvCartella* document, const std::string& name) {
        const CStringW path = Path(name);
        EXPECT_TRUE(DocumentSaver::SaveToPath(*document, path));
        EXPECT_TRUE(list.CloseDocument(document));
        return Open(path);
    }

    // wasOpen is discarded; a refused open shows only as a null result.
    OrvCartella* Open(const CStringW& path) {
        bool wasOpen = false;
        return list.OpenDocument(path, nullptr, wasOpen, false, true, false, false);
    }

    // A message counts when its help id is textId or its text equals the language string of that
    // id, so both forms of reporting are caught. A message matching both counts once.
    int CountMessagesText(int textId) const {
        int n = 0;
        const CStringW text = LoadLangString(textId);
        for (int i = 0; i < messages.GetCount(); ++i) {
            const MessageRecord* record = messages.GetMessage(i);
            if (record->helpId == textId || record->text == text) ++n;
        }
        return n;
    }
};

TEST_F(ContDoppiaTest, EveryKindIsCreatedSavedAndReopenedWithItsTables) {
    for (const KindCase& c : kKinds) {
        // Labels failures as 100.kind.variant.
        SCOPED_TRACE("100." + std::to_string(c.kind) + "." + std::to_string(c.variant));
        OrvCartella* document = NewAccounting(c.kind, c.variant);
        ContDoppia* logic = Logic(document);
        ASSERT_NE(logic, nullptr);
        // Every double-entry kind reports accounting kind 1.
        EXPECT_EQ(logic->GetProperties().accountingKind, 1);
        EXPECT_EQ(logic->GetProperties().hasVat, c.hasVat);
        EXPECT_EQ(logic->GetProperties().multiCurrency, c.multiCurrency);
        EXPECT_TRUE(logic->IsDoubleEntry());
        EXPECT_EQ(document->GetMainTableId(), 103);
        EXPECT_EQ(document->GetKindCode(), OrvCartella::kKindDoubleEntry);
        EXPECT_EQ(UnitOrder(*document), c.units);
        EXPECT_TRUE(logic->BindTables());
        // Totals is unit 150, and there is no Categories table in any double-entry kind.
        EXPECT_EQ(logic->GetTotals(), document->GetTable(150));
        EXPECT_EQ(logic->GetCategories(), nullptr);

        // Names such as kind130-200.qv2 keep every case in its own file.
        OrvCartella* reopened = SaveAndReopen(document, "kind" + std::to_string(c.kind) + "-" +
                                                            std::to_string(c.variant) + ".qv2");
        ASSERT_NE(reopened, nullptr);
        ContDoppia* again = Logic(reopened);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(again->BindTables());
        // The Totals rows keep their fixed order after reopening too.
        ASSERT_NE(reopened->GetTable(150), nullptr);
        // After reopening, Totals refuses sorting while Accounts allows it.
        EXPECT_TRUE(reopened->GetTable(150)->IsSortRefused());
        EXPECT_FALSE(reopened->GetTable(100)->IsSortRefused());
        const std::vector<int> order = UnitOrder(*reopened);
        EXPECT_EQ(std::set<int>(order.begin(), order.end()), std::set<int>(c.units.begin(), c.units.end()));
        // Equal sets of the same size mean no unit came back twice.
        EXPECT_EQ(order.size(), c.units.size());
        EXPECT_EQ(again->GetProperties().hasVat, c.hasVat);
        EXPECT_EQ(again->GetProperties().multiCurrency, c.multiCurrency);
        EXPECT_EQ(again->GetProperties().baseCurrency, CStringW(u"CHF"));
        EXPECT_EQ(again->GetProperties().openingDate, CStringW(u"20240101"));
        CStringW required;
        // The parameter DataRegistrazioneObbligatoria under CONTADATIBASE and PERIODOCONTA reads 1
        // in the saved file.
        EXPECT_TRUE(reopened->GetParamText(required, u"CONTADATIBASE", u"PERIODOCONTA",
                                           u"DataRegistrazioneObbligatoria"));
        EXPECT_EQ(required, CStringW(u"1"));
        EXPECT_EQ(reopened->GetMainTableId(), 103);
        EXPECT_TRUE(list.CloseDocument(reopened));
    }
}

TEST_F(ContDoppiaTest, ReportSettingsAndMissingTablesAcrossSaving) {
    OrvCartella* document = NewAccounting(110);
    ContDoppia* logic = Logic(document);
    ASSERT_NE(logic, nullptr);
    // Margin 5 and report variable 14 are set before saving to see them come back.
    logic->GetReportMargins().SetText(5, u"12");
    logic->GetReportVariables().SetText(14, u"Assets");
    OrvCartella* reopened = SaveAndReopen(document, "settings.qv2");
    ASSERT_NE(reopened, nullptr);
    ContDoppia* again = Logic(reopened);
    ASSERT_NE(again, nullptr);
    CStringW text;
    EXPECT_TRUE(again->GetReportMargins().GetText(5, text));
    EXPECT_EQ(text, CStringW(u"12"));
    EXPECT_TRUE(again->GetReportVariables().GetText(14, text));
    EXPECT_EQ(text, CStringW(u"Assets"));
    // Report text 5 was never set, so after reopening it is either missing or empty.
    EXPECT_FALSE(again->GetReportTexts().GetText(5, text) && text.HasText());

    // A file without a table its kind needs is refused as a whole.
    reopened->DeleteUnit(111);
    const CStringW path = Path("no-vat-report.qv2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*reopened, path));
    EXPECT_TRUE(list.CloseDocument(reopened));
    EXPECT_EQ(Open(path), nullptr);
    // The refusal reports message 3060 exactly once.
    EXPECT_EQ(CountMessagesText(3060), 1);
}

TEST_F(ContDoppiaTest, BindingAsksForTheTablesOfTheKind) {
    struct Case {
        int kind;
        int removed;
        bool bound;
    };
    // For kind 100, losing 105, 110 or 101 still binds, while 150, 100, 103 and 120 are needed.
    // Kinds with VAT also need 110 and 111, and kinds 120 and 140 need 105.
    const Case cases[] = {
        {100, 150, false}, {100, 105, true},  {100, 110, true},  {100, 101, true},  {100, 100, false},
        {100, 103, false}, {100, 120, false}, {110, 111, false}, {110, 110, false}, {120, 105, false},
        {140, 105, false}, {150, 111, false}, {130, 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("100." + std::to_string(c.kind) + " without " + std::to_string(c.removed));
        OrvCartella* document = NewAccounting(c.kind);
        ContDoppia* logic = Logic(document);
        ASSERT_NE(logic, nullptr);
        document->DeleteUnit(c.removed);
        EXPECT_EQ(logic->BindTables(), c.bound);
        // Every lookup is stored, also after a refusal.
        EXPECT_EQ(logic->GetAccounts(), document->GetTable(100));
        EXPECT_EQ(logic->GetTotals(), document->GetTable(150));
        EXPECT_EQ(logic->GetAccountTable(100), document->GetTable(100));
        // Transactions (103) is not an account table, so the lookup gives null.
        EXPECT_EQ(logic->GetAccountTable(103), nullptr);
        EXPECT_TRUE(list.CloseDocument(document));
    }
}

TEST_F(ContDoppiaTest, CommandTableAndEnablers) {
    OrvCartella* plain = NewAccounting(100);
    OrvCartella* withVat = NewAccounting(110);
    ContDoppia* plainLogic = Logic(plain);
    ContDoppia* vatLogic = Logic(withVat);
    ASSERT_NE(plainLogic, nullptr);
    ASSERT_NE(vatLogic, nullptr);

    int handlers = 0;
    int enablers = 0;
    // The shared table holds 15 handlers and 10 enablers, together kCommandEntryCount entries.
    for (int i = 0; i < ContBase::kCommandEntryCount; ++i)
        (ContBase::GetCommandTable()[i].isEnabler ? enablers : handlers)++;
    EXPECT_EQ(handlers, 15);
    EXPECT_EQ(enablers, 10);

    struct Case {
        int id;
        bool enabledPlain;
        bool enabledVat;
    };
    const Case cases[] = {
        {2260, true, true},
        {2261, true, true},
        {5000, true, true},
        {5002, true, true},
        {5003, true, true},
        {5004, false, true},
        {5010, true, true},
        // Greyed while no options sheet can be asked (checked below).
        {5013, false, false},
        {5017, true, true},
        {5019, true, true},
        {5020, true, true},
        // The commands of this kind have no enabler.
        {5012, true, true},
        {9006, true, true},
        {9032, true, true},
        {9012, true, true},
        {9011, true, true},
        {9030, true, true},
        {5015, true, true},
        {5016, true, true},
        {5018, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // enabled starts at the opposite of the expected value, so a Find that never writes it
        // fails the check.
        bool enabled = !c.enabledPlain;
        EXPECT_TRUE(plainLogic->Find(c.id, true, enabled));
        EXPECT_EQ(enabled, c.enabledPlain);
        enabled = !c.enabledVat;
        EXPECT_TRUE(vatLogic->Find(c.id, true, enabled));
        EXPECT_EQ(enabled, c.enabledVat);
    }

    // Account cards once a sheet that can ask is installed.
    struct AskingSheets : AccountingSheets {
        // Only the answer of CanEditAccountCardOptions changes, which is enough for 5013 to be
        // enabled.
        bool CanEditAccountCardOptions() const override { return true; }
    } asking;
    // SetAccountingSheets returns the sheets it replaces; they are put back at once so later tests
    // see the former ones.
    AccountingSheets* previous = SetAccountingSheets(&asking);
    bool cardsEnabled = false;
    EXPECT_TRUE(plainLogic->Find(ContBase::kCmdAccountCards, true, cardsEnabled));
    EXPECT_TRUE(cardsEnabled);
    SetAccountingSheets(previous);

    // Not held here: the logic base's own command, then nothing.
    bool enabled = false;
    EXPECT_TRUE(plainLogic->Find(OrvAction::kCmdConvertToNewFile, true, enabled));
    EXPECT_TRUE(enabled);
    // An unknown id is found by neither this logic nor its base.
    EXPECT_FALSE(plainLogic->Find(12345, true, enabled));

    // Without an active window these commands have nothing to ask or show in.
    for (int id : {5000, 5001, 5004, 5017, 5019, 5020, 5021, 5022, 5023})
        EXPECT_FALSE(vatLogic->ExecuteCommand(id)) << id;
    // The cards need a window to ask and show in.
    EXPECT_FALSE(vatLogic->ExecuteCommand(5013));
    // These own commands also return false without a window.
    for (int id : {5012, 9032, 5015, 5016})
        EXPECT_FALSE(vatLogic->ExecuteOwnCommand(id)) << id;
    // The external report asks its dialog over the active window.
    EXPECT_FALSE(vatLogic->ExecuteOwnCommand(9006));
    // The difference search runs on any file; 9030 needs an active window.
    EXPECT_TRUE(vatLogic->ExecuteOwnCommand(5018));
    EXPECT_FALSE(vatLogic->ExecuteOwnCommand(9030));
    // Commands 2260 and 2261 run without a window.
    EXPECT_TRUE(vatLogic->ExecuteCommand(2260));
    EXPECT_TRUE(vatLogic->ExecuteCommand(2261));
    // Through ExecuteCommand, 9006 fails as it does through ExecuteOwnCommand.
    EXPECT_FALSE(vatLogic->ExecuteCommand(9006));
}

TEST_F(ContDoppiaTest, MenusAreTwoPopups) {
    OrvCartella* document = NewAccounting(100);
    ContDoppia* logic = Logic(document);
    ASSERT_NE(logic, nullptr);
    // Two popups, 9010 and 9017. A third resource index gives 0, while caption index 2 still gives
    // 9003 and only index 3 gives 0.
    EXPECT_EQ(logic->GetMenuResource(0), 9010);
    EXPECT_EQ(logic->GetMenuResource(1), 9017);
    EXPECT_EQ(logic->GetMenuResource(2), 0);
    EXPECT_EQ(logic->GetMenuCaption(2), 9003);
    EXPECT_EQ(logic->GetMenuCaption(3), 0);
    // Every item of both menus is answered by the command route of the kind.
    for (int menu : {9010, 9017}) {
        const std::vector<int> items = ContDoppia::GetMenuItems(menu);
        EXPECT_FALSE(items.empty());
        for (int id : items) {
            // Zero entries in a menu's item list are skipped; every other id must be found.
            if (id == 0) continue;
            bool enabled = false;
            EXPECT_TRUE(logic->Find(id, true, enabled)) << menu << " " << id;
        }
    }
    // A menu id outside the two gives an empty list.
    EXPECT_TRUE(ContDoppia::GetMenuItems(9001).empty());
}

class ContDoppiaOpenTest : public ContDoppiaTest {
protected:
    // A saved file whose first transaction's debit account is code.
    CStringW SavedWithDebitAccount(const CStringW& code, bool minusSeparates = false) {
        OrvCartella* document = NewAccounting(100);
        ContDoppia* logic = Logic(document);
        EXPECT_NE(logic, nullptr);
        // On failure an empty path is returned; the checks that follow then fail at the open.
        if (!logic) return CStringW();
        logic->GetProperties().minusAsSegmentSeparator = minusSeparates;
        ODTabDati* transactions = logic->GetTransactions();
        EXPECT_NE(transactions, nullptr);
        if (!transactions) return CStringW();
        // A new file may hold no transaction row, so one is added before the first row is written.
        if (transactions->GetRowCount() == 0) transactions->AppendEmptyRow();
        transactions->GetRows().RowAt(0)->SetCellText(1350, code);
        // Every call writes the same path, so each file replaces the one saved before.
        const CStringW path = Path("segments.qv2");
        EXPECT_TRUE(DocumentSaver::SaveToPath(*document, path));
        EXPECT_TRUE(list.CloseDocument(document));
        return path;
    }
};

TEST_F(ContDoppiaOpenTest, SegmentedAccountAsksBeforeOpening) {
    const CStringW path = SavedWithDebitAccount(u"1000:10");
    // Prompts can be answered here, and a scripted No refuses the file: the open returns null and
    // the list does not hold it.
    Answering(true);
    prompts.ScriptAnswer(PromptService::kNo);
    EXPECT_EQ(Open(path), nullptr);
    // The single yes/no prompt uses text 5269 with detail 3201.
    ASSERT_EQ(prompts.CountAsked(PromptService::Kind::kYesNo), 1);
    EXPECT_EQ(prompts.Asked().back().text, LoadLangString(5269));
    EXPECT_EQ(prompts.Asked().back().detail, LoadLangString(3201));
    EXPECT_EQ(list.FindByPath(path, false), nullptr);

    // After a Yes the same file opens. The count of prompts is cumulative, hence 2.
    prompts.ScriptAnswer(PromptService::kYes);
    OrvCartella* opened = Open(path);
    EXPECT_NE(opened, nullptr);
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kYesNo), 2);
}

// Without a window nobody can answer: the file opens as after Yes, so that
// what was typed or imported stays reachable, and the message says what the
// file holds without asking.
TEST_F(ContDoppiaOpenTest, CommandRunOpensAndSaysWhatTheFileHolds) {
    const CStringW path = SavedWithDebitAccount(u"1000:10");
    Answering(false);
    EXPECT_NE(Open(path), nullptr);
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kYesNo), 0);
    // The notice of 5269 appears exactly once, as a message with that help id.
    ASSERT_EQ(CountMessagesText(5269), 1);
    CStringW text;
    for (int i = 0; i < messages.GetCount(); ++i)
        if (messages.GetMessage(i)->helpId == 5269) text = messages.GetMessage(i)->text;
    EXPECT_EQ(TextToUtf8(text),
              "This file contains functionalities of Version 6 that are not fully supported on this Version "
              "(Sections, Segments)");
}

TEST_F(ContDoppiaOpenTest, MinusIsASeparatorOnlyWhenSet) {
    Answering(true);
    // Without the setting, 1000-10 is one plain key and opens without a prompt.
    const CStringW plain = SavedWithDebitAccount(u"1000-10");
    OrvCartella* opened = Open(plain);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kYesNo), 0);
    EXPECT_TRUE(list.CloseDocument(opened));

    // With the minus set as separator, the same text counts as segmented, so the prompt comes and
    // No refuses the file.
    const CStringW minus = SavedWithDebitAccount(u"1000-10", true);
    prompts.ScriptAnswer(PromptService::kNo);
    EXPECT_EQ(Open(minus), nullptr);
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kYesNo), 1);
}

TEST_F(ContDoppiaTest, RowsTakenFromAnotherFile) {
    OrvCartella* document = NewAccounting(110);
    ContDoppia* logic = Logic(document);
    ASSERT_NE(logic, nullptr);

    RowRecord locked;
    locked.SetCellText(1350, u"1000");
    locked.SetCellText(1050, u"lock");
    locked.SetCellText(1053, u"digest");
    locked.SetProtection(2);
    // A transaction taken over loses its protection and the texts of 1050 and 1053, so it arrives
    // unlocked.
    ASSERT_TRUE(logic->PrepareNewRow(logic->GetTransactions(), locked));
    EXPECT_EQ(locked.GetProtection(), 0);
    CStringW text;
    EXPECT_FALSE(locked.GetCellText(1050, text) && text.HasText());
    EXPECT_FALSE(locked.GetCellText(1053, text) && text.HasText());

    // Accounts and groups already in the file are not taken twice.
    ODTabDati* accounts = logic->GetAccounts();
    ASSERT_NE(accounts, nullptr);
    RowRecord present;
    present.SetCellText(1011, u"1000");
    accounts->GetRows().Append(present, true);
    RowRecord group;
    group.SetCellText(1010, u"G1");
    accounts->GetRows().Append(group, true);
    // The rows were appended directly, so the key index is marked dirty before the lookups below
    // use it.
    accounts->MarkKeyIndexDirty();
    struct AccountCase {
        int column;
        const char16_t* text;
        bool taken;
    };
    // A code or group already present is refused, and new ones, 1020 and G2, are taken.
    for (const AccountCase& c : {AccountCase{1011, u"1000", false}, AccountCase{1010, u"G1", false},
                                 AccountCase{1011, u"1020", true}, AccountCase{1010, u"G2", true}}) {
        RowRecord incoming;
        incoming.SetCellText(c.column, c.text);
        EXPECT_EQ(logic->PrepareNewRow(accounts, incoming), c.taken) << TextToUtf8(CStringW(c.text));
    }

    ODTabDati* vatCodes = logic->GetVatCodes();
    ASSERT_NE(vatCodes, nullptr);
    if (vatCodes->GetRowCount() == 0) vatCodes->AppendEmptyRow();
    RowRecord* existing = vatCodes->GetRows().RowAt(0);
    existing->SetCellText(1011, u"V80");
    existing->SetCellText(1016, u"8.00");
    vatCodes->MarkKeyIndexDirty();

    RowRecord same;
    same.SetCellText(1011, u"V80");
    same.SetCellText(1016, u"8.00");
    // An identical VAT code is refused silently, with no message 5259.
    EXPECT_FALSE(logic->PrepareNewRow(vatCodes, same));
    EXPECT_EQ(CountMessagesText(5259), 0);

    RowRecord other = same;
    other.SetCellText(1016, u"7.70");
    // The same code at another rate, 7.70 against 8.00, is taken and reported once with 5259.
    EXPECT_TRUE(logic->PrepareNewRow(vatCodes, other));
    EXPECT_EQ(CountMessagesText(5259), 1);
}

// Index of column in the base list, -1 when absent.
int ColumnIndex(const ODTabDati* table, int column) {
    int index = -1;
    return table && table->GetBaseColumns().FindColumnIndex(column, index) ? index : -1;
}

bool ColumnVisible(const ODTabDati* table, int column) {
    // False when the table is null, when the column is absent, and when it is present but hidden.
    ColumnRecord record;
    return table && table->GetBaseColumns().GetColumn(column, record) && record.Visible;
}

TEST_F(ContDoppiaTest, UpgradeRestoresColumnsOfOlderFiles) {
    struct Case {
        const char16_t* lockDate;
        bool inserted;
    };
    // With no lock date, columns 1126 and 1110 are restored. With a lock date set, they stay
    // absent.
    for (const Case& c : {Case{u"", true}, Case{u"20240630", false}}) {
        SCOPED_TRACE(c.inserted);
        OrvCartella* document = NewAccounting(130);
        ContDoppia* logic = Logic(document);
        ASSERT_NE(logic, nullptr);
        ODTabDati* accounts = logic->GetAccounts();
        ODTabDati* transactions = logic->GetTransactions();
        ASSERT_NE(accounts, nullptr);
        ASSERT_NE(transactions, nullptr);
        ASSERT_GE(ColumnIndex(accounts, 1017), 0);
        ASSERT_GE(ColumnIndex(transactions, 1126), 0);
        ASSERT_GE(ColumnIndex(transactions, 1110), 0);
        // The columns are removed from every view of the three tables, and the saved versions set
        // to 5.0.7, so the file looks as before the columns existed.
        for (ODTabDati* table : {transactions, logic->GetVatReport(), logic->GetAccountCard()}) {
            table->GetViews().RemoveColumnFromAll(1126);
            table->GetViews().RemoveColumnFromAll(1110);
        }
        accounts->GetViews().RemoveColumnFromAll(1017);
        logic->GetProperties().lockActiveDate = c.lockDate;
        document->GetVersions().lastSaved = u"5.0.7";
        document->GetVersions().maxSaved = u"5.0.7";
        // The count of open documents is taken first, to show the upgrade opens nothing lasting.
        const int documentsBefore = list.GetCount();

        logic->UpgradeAfterLoad();

        // The template document never joins the open documents.
        EXPECT_EQ(list.GetCount(), documentsBefore);
        // Column 1017 always comes back hidden, right after 1042.
        EXPECT_EQ(ColumnIndex(accounts, 1017), ColumnIndex(accounts, 1042) + 1);
        EXPECT_FALSE(ColumnVisible(accounts, 1017));
        for (ODTabDati* table : {transactions, logic->GetVatReport(), logic->GetAccountCard()}) {
            SCOPED_TRACE(table->GetUnitId());
            if (c.inserted) {
                // When inserted, 1126 follows 1116 and 1110 follows 1111, both hidden, in each of
                // the three tables.
                EXPECT_EQ(ColumnIndex(table, 1126), ColumnIndex(table, 1116) + 1);
                EXPECT_EQ(ColumnIndex(table, 1110), ColumnIndex(table, 1111) + 1);
                EXPECT_FALSE(ColumnVisible(table, 1126));
                EXPECT_FALSE(ColumnVisible(table, 1110));
            } else {
                EXPECT_EQ(ColumnIndex(table, 1126), -1);
                EXPECT_EQ(ColumnIndex(table, 1110), -1);
            }
        }
        EXPECT_TRUE(list.CloseDocument(document));
    }
}

TEST_F(ContDoppiaTest, UpgradeTurnsNegativeVatCodeAmountsAndReadsColumnFlags) {
    struct Case {
        const char16_t* saved;
        const char16_t* expectedTaxable;
        bool flagsFromColumns;
    };
    // Only files saved as 5.0.4 get the taxable of an unlocked row with a minus-marked code
    // negated, 100.00 to -100.00. Cost-centre and address flags are read from the columns for
    // 5.0.4 and 5.0.5, and kept as set for 5.0.6.
    const Case cases[] = {
        {u"5.0.4", u"-100.00", true},
        {u"5.0.5", u"100.00", true},
        {u"5.0.6", u"100.00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TextToUtf8(CStringW(c.saved)));
        OrvCartella* document = NewAccounting(110);
        ContDoppia* logic = Logic(document);
        ASSERT_NE(logic, nullptr);
        RigaList& rows = logic->GetTransactions()->GetRows();
        RowRecord row;
        row.SetCellText(1111, u"-V80");
        row.SetCellText(1100, u"100.00");
        rows.Append(row, true);
        // A copy with protection 2 checks that a protected row keeps 100.00 in every case.
        RowRecord locked = row;
        locked.SetProtection(2);
        rows.Append(locked, true);
        const int last = rows.GetCount() - 1;
        document->GetVersions().lastSaved = c.saved;
        document->GetVersions().maxSaved = c.saved;
        // The flags are set opposite to what the columns might say, so reading them from the
        // columns shows.
        logic->GetProperties().withCostCentres = false;
        logic->GetProperties().withAddressFields = true;

        logic->UpgradeAfterLoad();

        CStringW taxable;
        rows.RowAt(last - 1)->GetCellText(1100, taxable);
        EXPECT_EQ(taxable, CStringW(c.expectedTaxable));
        rows.RowAt(last)->GetCellText(1100, taxable);
        EXPECT_EQ(taxable, CStringW(u"100.00"));
        if (c.flagsFromColumns) {
            EXPECT_EQ(logic->GetProperties().withCostCentres,
                      ColumnIndex(logic->GetTransactions(), 1020) >= 0);
            EXPECT_EQ(logic->GetProperties().withAddressFields, ColumnIndex(logic->GetAccounts(), 1100) >= 0);
        } else {
            EXPECT_FALSE(logic->GetProperties().withCostCentres);
            EXPECT_TRUE(logic->GetProperties().withAddressFields);
        }
        EXPECT_TRUE(list.CloseDocument(document));
    }
}

TEST_F(ContDoppiaTest, TableTextsComeFromTheTemplate) {
    OrvCartella* document = NewAccounting(110);
    OrvCartella* model = NewAccounting(110);
    ASSERT_NE(document, nullptr);
    ASSERT_NE(model, nullptr);
    ODTabDati* transactions = document->GetTable(103);
    const ODTabDati* modelTransactions = model->GetTable(103);
    ASSERT_NE(transactions, nullptr);
    ASSERT_NE(modelTransactions, nullptr);
    ColumnRecord expected;
    ASSERT_TRUE(modelTransactions->GetBaseColumns().GetColumn(1350, expected));
    transactions->SetName(u"Old");
    transactions->SetXmlName(u"Old");
    // The name attributes of 1350 are overwritten in every view so the update has something to
    // replace.
    transactions->GetViews().SetColumnAttributeInAll(1350, 4, u"OldDebit");
    transactions->GetViews().SetColumnAttributeInAll(1350, 3, u"Old debit");
    // A column the template lacks keeps its texts.
    ColumnRecord own(u"Mine", 9001, FieldTypeInfo(FieldTypeInfo::kString), 100);
    transactions->GetViews().AppendColumnsToAll([&] {
        ColonnaList extra;
        extra.InsertColumn(own, -1);
        return extra;
    }());

    // Table name, XML name and the texts of column 1350 are taken from the model, a second new
    // document of the same kind.
    UpdateTableTextsFrom(*document, *model);

    EXPECT_EQ(transactions->GetName(), modelTransactions->GetName());
    EXPECT_EQ(transactions->GetXmlName(), modelTransactions->GetXmlName());
    ColumnRecord taken;
    ASSERT_TRUE(transactions->GetBaseColumns().GetColumn(1350, taken));
    EXPECT_EQ(taken.GetXmlName(), expected.GetXmlName());
    EXPECT_EQ(taken.GetName(), expected.GetName());
    ColumnRecord mine;
    ASSERT_TRUE(transactions->GetBaseColumns().GetColumn(9001, mine));
    EXPECT_EQ(mine.GetName(), CStringW(u"Mine"));
}

} // namespace

namespace {

TEST_F(ContDoppiaTest, LockSurvivesSavingAndAnUndoneLockIsNotSaved) {
    // One pass keeps the lock and one undoes it before saving; both save, reopen and verify.
    for (const bool undone : {false, true}) {
        OrvCartella* document = NewAccounting(100);
        ASSERT_NE(document, nullptr);
        // The undo history needs room for the lock's step to be undone.
        document->GetUndoHistory().SetMaximum(10);
        ContDoppia* logic = Logic(document);
        ODTabDati* transactions = logic->GetTransactions();
        RigaList rows;
        // Rows are dated 15 January, 31 January and 1 February. A lock up to 31 January takes the
        // second row, and the first is not checked.
        for (const char* date : {"20240115", "20240131", "20240201"}) {
            RowRecord row;
            row.SetCellText(1010, Utf8ToText(date));
            row.SetCellText(1352, Utf8ToText("10.00"));
            rows.Append(row, true);
        }
        transactions->ReplaceAllRows(rows);
        ASSERT_TRUE(logic->ApplyTransactionLock(Utf8ToText("20240131"), Utf8ToText("s3cret")));
        if (undone) {
            // One undo on Transactions takes the whole lock back: no date, password, protection or
            // lock number is saved.
            ASSERT_TRUE(document->GetUndoHistory().Undo(transactions));
        }

        OrvCartella* reopened = SaveAndReopen(document, undone ? "undone.qv2" : "locked.qv2");
        ASSERT_NE(reopened, nullptr);
        ContDoppia* again = Logic(reopened);
        ODTabDati* table = again->GetTransactions();
        TransactionLockInfo info;
        // Verification succeeds in both passes. Only the kept lock reports used, with last number
        // 2, while the undone one reports -2.
        EXPECT_TRUE(again->VerifyTransactionLock(info)) << undone;
        EXPECT_EQ(info.used, !undone);
        EXPECT_EQ(again->GetProperties().lockActiveDate.HasText(), !undone);
        EXPECT_EQ(again->GetProperties().lockPassword.HasText(), !undone);
        EXPECT_EQ(table->GetRows().RowAt(1)->GetProtection(), undone ? 0 : RowRecord::kLocked);
        EXPECT_EQ(TextToUtf8(table->GetRows().RowAt(1)->CellText(1050)), undone ? "" : "2");
        EXPECT_EQ(info.lastNumber, undone ? -2 : 2);
        EXPECT_TRUE(list.CloseDocument(reopened));
    }
}

} // namespace
