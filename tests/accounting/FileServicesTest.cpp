/*
 * Exercises file-level services of the accounting logic: file-info sections read back by item id,
 * row identifiers and key descriptions, computed transaction columns, the add-address command, and
 * merging or comparing another saved file. ScopedDatePattern swaps in a fixed locale for date
 * formatting, and CommittingHost stands in as the document host while a merge runs. Merge and
 * compare tests save another document to a path, script the file choice and then the yes/no
 * answers in the order they are asked, and run the command function. DumpTables takes a snapshot
 * of all cells, so a test can show that undo returns the file to its snapshot.
 */
#include "AccountingDocumentFixture.h"
#include "RecordingWindow.h"

#include "accounting/ContCassa.h"
#include "accounting/TipoMovCassa.h"
#include "core/LocaleInfo.h"
#include "document/DerivedTables.h"
#include "document/DocumentHost.h"
#include "document/DocumentListMergeDialogs.h"
#include "document/DocumentSaver.h"
#include "document/FileInfoBuilder.h"
#include "document/FileMerge.h"
#include "document/OperazioneUndo.h"
#include "document/PromptService.h"
#include "platform/LocaleSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// The user's short date pattern for one test; the previous source put back after.
class ScopedDatePattern {
public:
    // Installs a locale with "." as the decimal separator, "'" for thousands and the given short
    // date pattern. The cache reload comes after the install so that date formatting picks up the
    // new source.
    explicit ScopedDatePattern(const char16_t* pattern) {
        LocaleValues v;
        v.decimalSeparator = u".";
        v.thousandsSeparator = u"'";
        v.shortDatePattern = pattern;
        source_ = FixedLocaleSource(v);
        previous_ = InstallLocaleSource(&source_);
        ReloadLocaleInfoCache();
    }
    // Restoring the previous source and reloading the cache again keeps the pattern from leaking
    // into later tests.
    ~ScopedDatePattern() {
        InstallLocaleSource(previous_);
        ReloadLocaleInfoCache();
    }

private:
    // A member, so the installed source lives exactly as long as this object keeps it installed.
    FixedLocaleSource source_;
    const LocaleSource* previous_ = nullptr;
};

// The item ids in row order; IndexOf on this list lets tests check the order of sections.
std::vector<std::string> ItemIds(const FileInfoBuilder& info) {
    std::vector<std::string> ids;
    const RigaList& rows = info.GetRows();
    for (int i = 0; i < rows.GetCount(); ++i) {
        CStringW id;
        rows.RowAt(i)->GetCellText(FileInfoBuilder::kIdXmlColumn, id);
        ids.push_back(TextToUtf8(id));
    }
    return ids;
}

// The value of the n-th item with the id (0 the first).
std::string ValueOf(const FileInfoBuilder& info, const char* id, int n = 0) {
    // n is decremented only on rows whose id matches, so n == 1 skips the first match and returns
    // the second. When there are fewer than n + 1 matches it returns the "<missing>" placeholder.
    const RigaList& rows = info.GetRows();
    for (int i = 0; i < rows.GetCount(); ++i) {
        CStringW itemId, value;
        rows.RowAt(i)->GetCellText(FileInfoBuilder::kIdXmlColumn, itemId);
        if (TextToUtf8(itemId) != id || n-- > 0) continue;
        rows.RowAt(i)->GetCellText(FileInfoBuilder::kValueXmlColumn, value);
        return TextToUtf8(value);
    }
    return "<missing>";
}

// Returns -1 when the id is absent, so an ordering check against an absent id must also check that
// the id is present.
int IndexOf(const std::vector<std::string>& ids, const std::string& id) {
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) return static_cast<int>(i);
    return -1;
}

// The list's host, but committing the memorized texts as the window's host does.
class CommittingHost : public DocumentHost {
public:
    // The constructor installs this object as the document host and remembers the previous one;
    // the destructor puts that one back. The list argument is unused. Keep the object in a scope
    // that covers only the merge call.
    explicit CommittingHost(DocumentList& list) : previous_(SetDocumentHost(this)) { (void)list; }
    ~CommittingHost() override { SetDocumentHost(previous_); }
    // Forwards to the free function of the same name.
    bool CommitMemorizedTextTable(OrvCartella& document) override { return ::CommitMemorizedTextTable(document); }

private:
    DocumentHost* previous_;
};

} // namespace

// NewCashBook does not store the new document in the fixture's document member, so a test that
// needs it assigns it itself, as the cash-book file-info test does.
class FileServicesTest : public AccountingDocumentFixture {
protected:
    // nullptr when creation fails or the logic is not a ContCassa.
    ContCassa* NewCashBook(int group, int kind) {
        OrvCartella* made = list.NewDocument(NewFileDescriptor(group, kind, 100), false);
        return made ? dynamic_cast<ContCassa*>(made->GetAction()) : nullptr;
    }
};

// Both accounts carry 1025, so CountAccountsBalance is 2. Only the first carries 1024, so
// CountAccountsOpening is 1. With no row having 1010 set, CountGroups is 0.
TEST_F(FileServicesTest, AccountsSectionCountsAndDigestsTheBalances) {
    HookCountingContDoppia* logic = NewEmptyAccounting(100);
    ASSERT_NE(logic, nullptr);
    ODTabDati* accounts = logic->GetAccounts();
    AddRow(accounts, {{1011, "1000"}, {1013, "1"}, {1024, "100.00"}, {1025, "100.00"}});
    AddRow(accounts, {{1011, "2000"}, {1013, "2"}, {1025, "-100.00"}});
    FileInfoBuilder info(document);
    logic->AddAccountFileInfo(info, accounts);
    EXPECT_EQ(ValueOf(info, "CountGroups"), "0");
    EXPECT_EQ(ValueOf(info, "CountAccounts"), "2");
    EXPECT_EQ(ValueOf(info, "CountAccountsBalance"), "2");
    EXPECT_EQ(ValueOf(info, "HashAccountsBalance"), "895b8055a6388f6fed9af6aa66b7f6f5");
    EXPECT_EQ(ValueOf(info, "CountAccountsOpening"), "1");
    EXPECT_EQ(ValueOf(info, "HashAccountsOpening"), "4016e428ad89435c8ba5236e4d0b2199");

    // A group row counts a group, not an account; no openings: 32 blanks.
    ClearRows(accounts);
    AddRow(accounts, {{1010, "10"}, {1012, "Assets"}});
    AddRow(accounts, {{1011, "1000"}, {1025, "5.00"}});
    // A fresh builder, so the items of the first call do not mix with these.
    FileInfoBuilder second(document);
    logic->AddAccountFileInfo(second, accounts);
    EXPECT_EQ(ValueOf(second, "CountGroups"), "1");
    EXPECT_EQ(ValueOf(second, "CountAccounts"), "1");
    EXPECT_EQ(ValueOf(second, "CountAccountsOpening"), "0");
    EXPECT_EQ(ValueOf(second, "HashAccountsOpening"), std::string(32, ' '));
}

TEST_F(FileServicesTest, DoubleEntryFileInfoHasItsAccountsSection) {
    HookCountingContDoppia* logic = NewEmptyAccounting(100);
    ASSERT_NE(logic, nullptr);
    AddRow(logic->GetAccounts(), {{1011, "1000"}, {1013, "1"}, {1024, "100.00"}, {1025, "100.00"}});
    FileInfoBuilder info(document);
    logic->AddFileInfo(info);
    const std::vector<std::string> ids = ItemIds(info);
    // After the kind's differences, before the transactions.
    EXPECT_GT(IndexOf(ids, "CountAccounts"), IndexOf(ids, "DebitCreditDifference"));
    EXPECT_GE(IndexOf(ids, "DebitCreditDifference"), 0);
    EXPECT_EQ(ValueOf(info, "CountAccountsOpening"), "1");
}

// Group 130, kind 140 is expected to come with multiCurrency on; the test adds a second currency
// so its items appear in the file info.
TEST_F(FileServicesTest, CashBookFileInfoHasAccountsCategoriesAndTransactions) {
    ContCassa* logic = NewCashBook(130, 140);
    ASSERT_NE(logic, nullptr);
    document = logic->GetDocument();
    AccountingProperties& p = logic->GetProperties();
    ASSERT_TRUE(p.multiCurrency);
    p.secondCurrency = true;
    p.currency2 = u"EUR";
    FileInfoBuilder info(document);
    logic->AddFileInfo(info);
    const std::vector<std::string> ids = ItemIds(info);
    const std::vector<std::string> order = {"FixedExchange", "Currency2", "DecimalAmountsCurrency",
                                            "DecimalAmountsCurrency2", "Currency2Multiplier",
                                            "Currency2ExchangeRate", "ExchangeRateValidFromBasicCurrency",
                                            "TransactionsDifference", "CountGroups"};
    int last = -1;
    // Each id must sit after the previous one. An absent id gives -1, which fails against last
    // (never below -1).
    for (const std::string& id : order) {
        const int at = IndexOf(ids, id);
        EXPECT_GT(at, last) << id;
        last = at;
    }
    EXPECT_EQ(ValueOf(info, "Currency2"), "EUR");
    // Accounts with its openings, then Categories without them.
    EXPECT_NE(ValueOf(info, "CountAccounts", 1), "<missing>");
    EXPECT_NE(ValueOf(info, "HashAccountsOpening"), "<missing>");
    EXPECT_EQ(ValueOf(info, "HashAccountsOpening", 1), "<missing>");
    EXPECT_EQ(ValueOf(info, "HashAccountsBalance", 2), "<missing>");
}

// Each case builds a standalone row, never appended, and passes "P" as the prefix. An account
// alone gives P_1000, a group alone P_Group_10, and both in table 100 are joined by "__Group_".
// Rows with only a description, and transaction rows, give false and empty text.
TEST_F(FileServicesTest, RowIdentifiersOfAccountVatAndRateRows) {
    HookCountingContDoppia* logic = NewAccounting(130);
    ASSERT_NE(logic, nullptr);
    struct Case {
        int table;
        Cells cells;
        bool answer;
        const char* text;
    };
    const Case cases[] = {
        {100, {{1011, "1000"}}, true, "P_1000"},
        {100, {{1011, ".100"}}, true, "P_1_100"},
        {100, {{1011, ";7"}}, true, "P_3_7"},
        {100, {{1010, "10"}}, true, "P_Group_10"},
        {100, {{1011, "1000"}, {1010, "10"}}, true, "P_1000__Group_10"},
        {110, {{1011, "V22"}, {1010, "G"}}, true, "P_V22_Group_G"},
        {105, {{1018, "CHF"}, {1010, "USD"}}, true, "P_CHF_USD"},
        {100, {{1012, "only a description"}}, false, ""},
        {103, {{1011, "12"}, {1010, "20240115"}}, false, ""},
    };
    // The table must exist for the call, but the row is not taken from it.
    for (const Case& c : cases) {
        ODTabDati* table = document->GetTable(c.table);
        ASSERT_NE(table, nullptr) << c.table;
        RowRecord row;
        for (const auto& [column, text] : c.cells)
            row.SetCellText(column, Utf8ToText(text));
        CStringW out;
        EXPECT_EQ(logic->GetRowDisplayText(table, row, CStringW(u"P"), out), c.answer) << c.text;
        EXPECT_EQ(Text(out), c.text);
    }
}

TEST_F(FileServicesTest, KeyDescriptionsOfTransactionAccountAndRateRows) {
    // With dd/mm/yyyy as the pattern, the stored date 20240115 is expected to display as
    // 15/01/2024.
    ScopedDatePattern dates(u"dd/mm/yyyy");
    HookCountingContDoppia* logic = NewEmptyAccounting(130);
    ASSERT_NE(logic, nullptr);
    const int transaction = AddRow(logic->GetTransactions(), {{1010, "20240115"}, {1011, "12"}});
    const int account = AddRow(logic->GetAccounts(), {{1011, "1000"}, {1012, "Bank"}});
    const int group = AddRow(logic->GetAccounts(), {{1010, "1"}, {1012, "Assets"}});
    ODTabDati* rates = logic->GetExchangeRates();
    ASSERT_NE(rates, nullptr);
    // The rates table is emptied first so the added row is the only one and its index is known.
    ClearRows(rates);
    const int rate = AddRow(rates, {{1010, "USD"}, {1011, "US Dollar"}});
    ODTabDati* codes = logic->GetVatCodes();
    ASSERT_NE(codes, nullptr);
    const int code = AddRow(codes, {{1011, "V22"}});

    // Reads the base column's first header, so the expected texts follow whatever headers the
    // tables define; the last two checks pin two of them.
    auto header = [&](int table, int column) {
        CStringW text = document->GetTable(table)->GetBaseColumns().FindColumn(column)->GetHeader1();
        return Text(text);
    };
    struct Case {
        int table;
        int row;
        bool answer;
        std::string text;
    };
    // A transaction gives a newline, then date header: date, three spaces, number header: number.
    // Account and rate rows give header: key, two spaces, description. Group rows, VAT codes, row
    // 99, row -1 and the unknown table 4321 give false with empty text.
    const Case cases[] = {
        {103, transaction, true,
         "\n" + header(103, 1010) + ": 15/01/2024   " + header(103, 1011) + ": 12"},
        {100, account, true, "\n" + header(100, 1011) + ": 1000  Bank"},
        {105, rate, true, "\n" + header(105, 1010) + ": USD  US Dollar"},
        {100, group, false, ""},
        {110, code, false, ""},
        {103, 99, false, ""},
        {100, -1, false, ""},
        {4321, 0, false, ""},
    };
    for (const Case& c : cases) {
        CStringW out;
        EXPECT_EQ(logic->GetKeyDescription(c.table, c.row, out), c.answer) << c.table << " " << c.row;
        EXPECT_EQ(Text(out), c.text);
    }
    // Pins the headers so that the expected texts above cannot silently match empty headers.
    EXPECT_EQ(header(103, 1010), "Date");
    EXPECT_EQ(header(100, 1011), "Account");
}

TEST_F(FileServicesTest, CashBookTransactionsAreAnalysedForTheVatReport) {
    ContCassa* cash = NewCashBook(130, 110);
    ASSERT_NE(cash, nullptr);
    // The analysis object's type is checked through a dynamic_cast on the returned pointer.
    auto analysis = cash->NewTransactionAnalysis();
    EXPECT_NE(dynamic_cast<TipoMovCassa*>(analysis.get()), nullptr);
}

TEST_F(FileServicesTest, AddressFieldsAreOfferedOnceAndNeverInACashBook) {
    Answering(true);
    // Find with true only queries the command and reports whether it is enabled in on; run passes
    // false to carry it out and ignores the result.
    auto enabled = [](OrvAction& logic) {
        bool on = false;
        EXPECT_TRUE(logic.Find(OrvAction::kCmdAddNewFunctionalities, true, on));
        return on;
    };
    auto run = [](OrvAction& logic) {
        bool on = false;
        logic.Find(OrvAction::kCmdAddNewFunctionalities, false, on);
    };
    // In the cash book (group 130) the command is expected to be disabled.
    ContCassa* cash = NewCashBook(130, 100);
    ASSERT_NE(cash, nullptr);
    EXPECT_FALSE(enabled(*cash));

    OrvCartella* made = list.NewDocument(NewFileDescriptor(100, 100, 100), false);
    ASSERT_NE(made, nullptr);
    auto* logic = dynamic_cast<ContBase*>(made->GetAction());
    ASSERT_NE(logic, nullptr);
    RecordingWindow window(made);
    // The window list that finds the window, put back however the test ends.
    struct Windows : OneWindowList {
        WindowList* previous = SetWindowList(this);
        ~Windows() { SetWindowList(previous); }
    } windows;
    // The window list hands out this window, and it is made the document's active window, before
    // the command is queried.
    windows.window = &window;
    made->SetActiveWindow(&window);
    ODTabDati* accounts = logic->GetAccounts();
    // View 21 does not exist before the command runs, so its presence later is caused by the
    // command.
    ASSERT_EQ(accounts->GetViews().FindView(21), nullptr);
    EXPECT_TRUE(enabled(*logic));

    // Cancelled: nothing added.
    prompts.ScriptChoiceCancel();
    run(*logic);
    EXPECT_EQ(accounts->GetViews().FindView(21), nullptr);
    EXPECT_EQ(made->GetUndoHistory().GetUndoCount(), 0);

    // Choosing "1" creates view 21 named "Address" as one undo step, named 3179. After that the
    // command is disabled, so it is offered only once.
    prompts.ScriptChoice(u"1");
    run(*logic);
    const ColonnaList* address = accounts->GetViews().FindView(21);
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(Text(address->GetName()), "Address");
    ASSERT_EQ(made->GetUndoHistory().GetUndoCount(), 1);
    EXPECT_EQ(made->GetUndoHistory().TopUndo()->GetName(), 3179);
    EXPECT_FALSE(enabled(*logic));
    // Clears the active window before the window object goes out of scope at the end of the test.
    made->SetActiveWindow(nullptr);
}

// Their book is kind 100 and ours is kind 110, so the kinds question is asked, which makes three
// yes/no prompts in all.
TEST_F(FileServicesTest, MergingACashBookTakesTheOtherCashAccount) {
    Answering(true);
    ContCassa* theirs = NewCashBook(130, 100);
    ASSERT_NE(theirs, nullptr);
    ODTabDati* theirAccounts = theirs->GetAccounts();
    // The other book's cash account row gets a key, a description and a 1024 value, which the
    // merge is expected to carry over.
    const int theirRow = theirs->FindCashAccountRow();
    ASSERT_GE(theirRow, 0);
    RowRecord* cashRow = theirAccounts->GetRows().RowAt(theirRow);
    cashRow->SetCellText(1011, u"CASH");
    cashRow->SetCellText(1012, u"Petty cash");
    cashRow->SetCellText(1024, u"250.00");
    const CStringW path = Path("other.ac2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*theirs->GetDocument(), path));

    ContCassa* ours = NewCashBook(130, 110);
    ASSERT_NE(ours, nullptr);
    OrvCartella& target = *ours->GetDocument();
    prompts.ScriptFile(path);
    prompts.ScriptAnswer(PromptService::kYes); // kinds differ
    prompts.ScriptAnswer(PromptService::kYes); // cannot be undone step by step
    prompts.ScriptAnswer(PromptService::kNo);  // headers stay
    DocumentListMergeDialogs dialogs(list);
    {
        // The window's host commits the memorized texts a merge relies on.
        CommittingHost host(list);
        // The host scope ends right after the call, so the previous host is back before the checks
        // run.
        ASSERT_TRUE(CmdMergeFile(target, dialogs));
    }
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kYesNo), 3);
    // The target's cash account now has the other file's key, description and 1024 value.
    EXPECT_EQ(Text(ours->GetCashAccountKey()), "CASH");
    EXPECT_EQ(Text(ours->GetCashAccountCell(1012)), "Petty cash");
    EXPECT_EQ(Text(ours->GetCashAccountCell(1024)), "250.00");
}

// Only the file choice is scripted. The merge is refused before any yes/no question: it returns
// false, message 3067 is logged once, and the account row count stays as it was.
TEST_F(FileServicesTest, MergingADoubleEntryFileIntoACashBookChangesNothing) {
    Answering(true);
    HookCountingContDoppia* doubleEntry = NewAccounting(100);
    ASSERT_NE(doubleEntry, nullptr);
    const CStringW path = Path("double.ac2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
    ContCassa* ours = NewCashBook(130, 100);
    ASSERT_NE(ours, nullptr);
    const int rowsBefore = ours->GetAccounts()->GetRowCount();
    prompts.ScriptFile(path);
    DocumentListMergeDialogs dialogs(list);
    EXPECT_FALSE(CmdMergeFile(*ours->GetDocument(), dialogs));
    EXPECT_EQ(CountMessages(3067), 1);
    EXPECT_EQ(ours->GetAccounts()->GetRowCount(), rowsBefore);
}

TEST_F(FileServicesTest, CompareMakesTheDifferencesTableAndRemembersTheFile) {
    Answering(true);
    HookCountingContDoppia* other = NewAccounting(100);
    ASSERT_NE(other, nullptr);
    const CStringW path = Path("compared.ac2");
    // The saved document is closed so the compare starts with only the target open; the count of 1
    // afterwards then shows the command closed the file it opened.
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
    ASSERT_TRUE(list.CloseDocument(document));
    HookCountingContDoppia* ours = NewAccounting(100);
    ASSERT_NE(ours, nullptr);
    prompts.ScriptFile(path);
    DocumentListMergeDialogs dialogs(list);
    // On success the derived table exists, and the compared path is stored as the
    // NomeFileConfronto parameter in the CARTELLA/VARIA section.
    ASSERT_TRUE(Cmd2237(*document, dialogs));
    const ODTabDati* differences = document->GetTable(OrvDataUnit::kDerivedTableId);
    ASSERT_NE(differences, nullptr);
    CStringW stored;
    document->GetParamText(stored, CStringW(u"CARTELLA"), CStringW(u"VARIA"), CStringW(u"NomeFileConfronto"));
    EXPECT_EQ(Text(stored), Text(path));
    // The compared file was closed again; only this document is open.
    EXPECT_EQ(list.GetCount(), 1);
    // Cancelled: nothing made, nothing closed.
    prompts.ScriptFileCancel();
    EXPECT_FALSE(Cmd2237(*document, dialogs));
    EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(FileServicesTest, ComputedTransactionColumnsFollowTheKind) {
    using Columns = std::vector<std::pair<int, std::string>>;
    // Each entry pairs a column number with its expected XML name. The cases join these groups in
    // a fixed order, and the whole vector must match, order included.
    const Columns costCentres = {{1207, "Cc1Amount"}, {1209, "Cc2Amount"}, {1211, "Cc3Amount"}};
    const Columns costCentresInCurrency = {
        {1208, "Cc1AmountCurrency"}, {1210, "Cc2AmountCurrency"}, {1212, "Cc3AmountCurrency"}};
    const Columns vat = {{1205, "VatAccountAmount"}, {1123, "VatContraAccount"}};
    auto join = [](std::initializer_list<Columns> parts) {
        Columns all;
        for (const Columns& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const Columns group = {{1200, "ProbableIndexGroup"}};
    struct Case {
        int group, kind;
        Columns expected;
    };
    const Case cases[] = {
        {100, 130,
         join({group,
               vat,
               costCentres,
               costCentresInCurrency,
               {{1400, "AccountDebitAmount"}, {1402, "AccountCreditAmount"}},
               {{1401, "AccountDebitAmountCurrency"}, {1403, "AccountCreditAmountCurrency"}}})},
        {100, 100, join({group, costCentres, {{1400, "AccountDebitAmount"}, {1402, "AccountCreditAmount"}}})},
        {130, 110, join({group, vat, costCentres, {{1400, "AccountAmount"}, {1401, "CategoryAmount"}}})},
    };
    for (const Case& c : cases) {
        OrvCartella* made = list.NewDocument(NewFileDescriptor(c.group, c.kind, 100), false);
        ASSERT_NE(made, nullptr);
        auto* logic = dynamic_cast<ContBase*>(made->GetAction());
        ASSERT_NE(logic, nullptr);
        // The base amount format has 3 decimals and the currency format 4, so numeric columns
        // whose name ends in "Currency" must report 4 decimals and the others 3. Text columns 1200
        // and 1123 are not checked for decimals.
        made->GetBaseData().amountFormat = AmountFormat(3, 1);
        logic->GetProperties().currencyFormat = AmountFormat(4, 1);
        ColonnaList out;
        logic->GetComputedTransactionColumns(out);
        Columns got;
        // ColumnAt returns null past the end, which ends the loop.
        for (int i = 0; const ColumnRecord* at = out.ColumnAt(i); ++i) {
            const ColumnRecord& column = *at;
            got.emplace_back(column.Number, TextToUtf8(column.GetXmlName()));
            EXPECT_EQ(column.Width, 220) << column.Number;
            EXPECT_TRUE(column.System) << column.Number;
            const bool textColumn = column.Number == 1200 || column.Number == 1123;
            const bool inCurrency = TextToUtf8(column.GetXmlName()).ends_with("Currency");
            if (!textColumn) {
                EXPECT_EQ(column.Type.Decimals, inCurrency ? 4 : 3) << column.Number;
            }
        }
        EXPECT_EQ(got, c.expected) << c.group << "." << c.kind;
        // Closed without saving, so the next case starts with only its own document open.
        list.Close(made, false);
    }
}

namespace {

// Every cell of every table but the parameters, row by row.
std::vector<std::string> DumpTables(const OrvCartella& document) {
    // Produces one line per row in the form unit:row key=value…, for example "103:0 1010=20240115
    // 1011=1". Units that are not tables, and the parameter table, are skipped. Keys are read
    // through NextKey starting from 0 until it returns a non-positive key.
    std::vector<std::string> out;
    for (int i = 0; i < document.GetUnitCount(); ++i) {
        const auto* table = dynamic_cast<const ODTabDati*>(document.GetUnitAt(i));
        if (!table || table->GetUnitId() == OrvDataUnit::kParameterTableId) continue;
        const RigaList& rows = table->GetRows();
        for (int r = 0; r < rows.GetCount(); ++r) {
            std::string line = std::to_string(table->GetUnitId()) + ":" + std::to_string(r);
            const ContCampo& values = rows.RowAt(r)->Values();
            for (int key = values.NextKey(0); key > 0; key = values.NextKey(key)) {
                CStringW text;
                values.GetText(key, text);
                line += " " + std::to_string(key) + "=" + TextToUtf8(text);
            }
            out.push_back(line);
        }
    }
    return out;
}

// The rows of the tables that hold a cell of one of the columns.
std::vector<std::string> RowsWithCells(const ODTabDati* table, std::initializer_list<int> columns) {
    // Each hit is unit:row:column. A null table, or a table where none of the columns has text,
    // gives an empty vector, which is what the checks compare against.
    std::vector<std::string> found;
    if (!table) return found;
    for (int r = 0; r < table->GetRowCount(); ++r)
        for (int column : columns) {
            CStringW text;
            if (table->GetRows().RowAt(r)->GetCellText(column, text) && text.HasText())
                found.push_back(std::to_string(table->GetUnitId()) + ":" + std::to_string(r) + ":" +
                                std::to_string(column));
        }
    return found;
}

} // namespace

// Another file merged through the command, with the file choice and the
// questions scripted (the kinds question only when they differ).
TEST_F(FileServicesTest, MergesCleanUpAfterTheKindRecheckAndUndoAsOneStep) {
    // Keeps every line the message list showed.
    struct ShownLines : QuietMessageWindow {
        // Records every line the message list shows, so a case can count how often a given message
        // appeared.
        void AddLine(const CStringW& line) override { lines.push_back(TextToUtf8(line)); }
        std::vector<std::string> lines;
    } shownLines;
    messages.SetWindow(&shownLines);
    using Fill = std::function<void(ContBase&)>;
    struct Case {
        const char* name;
        int otherGroup, otherKind, group, kind;
        Fill fillOther, fillTarget, check;
    };
    const Fill none = [](ContBase&) {};
    // A bank account 1000 carrying VAT code V22, a sales account 3000, and one transaction from
    // 1000 to 3000 for 122.00. Both tables are cleared first so the row indexes are 0 and 1.
    const Fill doubleEntryRows = [](ContBase& logic) {
        ClearRows(logic.GetAccounts());
        ClearRows(logic.GetTransactions());
        AddRow(logic.GetAccounts(), {{1011, "1000"}, {1012, "Bank"}, {1013, "1"}, {1017, "V22"}});
        AddRow(logic.GetAccounts(), {{1011, "3000"}, {1012, "Sales"}, {1013, "4"}});
        AddRow(logic.GetTransactions(),
               {{1010, "20240115"}, {1011, "1"}, {1350, "1000"}, {1351, "3000"}, {1352, "122.00"}});
    };
    // Each case names the other file's group and kind, the target's group and kind, a fill for
    // each file, and a check on the merged target. The first two cases merge a richer kind into a
    // poorer one; the last two use the same kind.
    const Case cases[] = {
        {"VAT into a file without", 100, 110, 100, 100,
         [&](ContBase& logic) {
             doubleEntryRows(logic);
             RowRecord* posted = logic.GetTransactions()->GetRows().RowAt(0);
             posted->SetCellText(1111, u"V22");
             posted->SetCellText(1112, u"22.00");
             logic.GetProperties().vatAccount = u"2200";
         },
         none,
         [](ContBase& logic) {
             EXPECT_EQ(RowsWithCells(logic.GetAccounts(), {1042, 1017}), std::vector<std::string>{});
             EXPECT_EQ(RowsWithCells(logic.GetTransactions(), {1111, 1112, 1113, 1205, 1206}),
                       std::vector<std::string>{});
             EXPECT_EQ(Cell(logic.GetTransactions(), 0, 1352), "122.00");
             EXPECT_EQ(Text(logic.GetProperties().vatAccount), "");
         }},
        {"currencies into a file without", 100, 130, 100, 110,
         [&](ContBase& logic) {
             doubleEntryRows(logic);
             RowRecord* bank = logic.GetAccounts()->GetRows().RowAt(0);
             bank->SetCellText(1050, u"USD");
             bank->SetCellText(1051, u"10.00");
             RowRecord* posted = logic.GetTransactions()->GetRows().RowAt(0);
             posted->SetCellText(1370, u"USD");
             posted->SetCellText(1371, u"130.00");
             posted->SetCellText(1372, u"0.9384615");
             logic.GetProperties().exchangeProfitAccount = u"6900";
             logic.GetProperties().exchangeLossAccount = u"6910";
         },
         [](ContBase& logic) { logic.GetProperties().exchangeProfitAccount = u"6900"; },
         [](ContBase& logic) {
             EXPECT_EQ(RowsWithCells(logic.GetAccounts(), {1050, 1051, 1052, 1053, 1054, 1058}),
                       std::vector<std::string>{});
             EXPECT_EQ(RowsWithCells(logic.GetTransactions(), {1370, 1371, 1372}),
                       std::vector<std::string>{});
             EXPECT_EQ(Text(logic.GetProperties().exchangeProfitAccount), "");
             EXPECT_EQ(Text(logic.GetProperties().exchangeLossAccount), "");
         }},
        {"a VAT code of another rate", 100, 110, 100, 110,
         [](ContBase& logic) {
             ClearRows(logic.GetVatCodes());
             AddRow(logic.GetVatCodes(), {{1011, "V22"}, {1016, "22.00"}});
         },
         [](ContBase& logic) {
             ClearRows(logic.GetVatCodes());
             AddRow(logic.GetVatCodes(), {{1011, "V22"}, {1016, "21.00"}});
         },
         [&shownLines](ContBase& logic) {
             ODTabDati* codes = logic.GetVatCodes();
             std::vector<std::string> rates;
             for (int r = 0; r < codes->GetRowCount(); ++r)
                 if (Cell(codes, r, 1011) == "V22") rates.push_back(Cell(codes, r, 1016));
             EXPECT_EQ(rates, (std::vector<std::string>{"21.00", "22.00"}));
             // The recheck then empties the list; the line was shown.
             const auto& lines = shownLines.lines;
             EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                     [](const std::string& line) {
                                         return line.find("Merge: same VAT/Sales tax code") !=
                                                    std::string::npos &&
                                                line.find("V22") != std::string::npos;
                                     }),
                       1);
         }},
        {"second-currency cells of a cash book", 130, 100, 130, 100, none,
         [](ContBase& logic) {
             AddRow(logic.GetAccounts(), {{1011, "1020"}, {1055, "1.00"}, {1056, "2.00"}});
             AddRow(logic.GetCategories(), {{1011, "E1"}, {1057, "3.00"}, {1058, "4.00"}});
         },
         [](ContBase& logic) {
             const std::vector<std::string> none;
             EXPECT_EQ(RowsWithCells(logic.GetAccounts(), {1055, 1056, 1057, 1058}), none);
             EXPECT_EQ(RowsWithCells(logic.GetCategories(), {1055, 1056, 1057, 1058}), none);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the other file is made, so messages from its recheck do not carry over
        // into this case.
        messages.Clear(true);
        OrvCartella* otherDocument =
            list.NewDocument(NewFileDescriptor(c.otherGroup, c.otherKind, 100), false);
        ASSERT_NE(otherDocument, nullptr);
        auto* other = dynamic_cast<ContBase*>(otherDocument->GetAction());
        ASSERT_NE(other, nullptr);
        c.fillOther(*other);
        other->RecheckAll();
        // &c - cases is the case's index, which gives each case its own file name.
        const CStringW path = Path(std::string("other-") + std::to_string(&c - cases) + ".ac2");
        ASSERT_TRUE(DocumentSaver::SaveToPath(*otherDocument, path));
        // Closing the other file leaves only the target open, so the count of 1 after the merge
        // shows the merge closed the file it opened.
        list.Close(otherDocument, false);

        OrvCartella* target = list.NewDocument(NewFileDescriptor(c.group, c.kind, 100), false);
        ASSERT_NE(target, nullptr);
        auto* logic = dynamic_cast<ContBase*>(target->GetAction());
        ASSERT_NE(logic, nullptr);
        c.fillTarget(*logic);
        logic->RecheckAll();
        // Messages and recorded lines are cleared after the target's recheck, so only lines the
        // merge produces are counted.
        messages.Clear(true);
        shownLines.lines.clear();
        // A snapshot taken after the target's fill and recheck; undoing the merge must return
        // exactly to it.
        const std::vector<std::string> before = DumpTables(*target);

        prompts.ScriptFile(path);
        // The kinds question is scripted only when group or kind differ, which here means the
        // first two cases.
        if (c.otherGroup != c.group || c.otherKind != c.kind) prompts.ScriptAnswer(PromptService::kYes);
        prompts.ScriptAnswer(PromptService::kYes); // cannot be undone step by step
        prompts.ScriptAnswer(PromptService::kNo);  // headers stay
        DocumentListMergeDialogs dialogs(list);
        {
            CommittingHost host(list);
            ASSERT_TRUE(CmdMergeFile(*target, dialogs));
        }
        EXPECT_EQ(list.GetCount(), 1) << "the other file is closed again";
        c.check(*logic);

        // Rechecked: a recheck of the result changes nothing.
        const std::vector<std::string> merged = DumpTables(*target);
        // A second recheck must change no cell, which shows the merge left the file already
        // rechecked.
        logic->RecheckAll();
        EXPECT_EQ(DumpTables(*target), merged);

        // The merge must be a single undo step, and undoing it must restore every table to the
        // snapshot.
        ASSERT_EQ(target->GetUndoHistory().GetUndoCount(), 1);
        ASSERT_TRUE(target->GetUndoHistory().Undo(logic->GetAccounts()));
        EXPECT_EQ(DumpTables(*target), before);
        list.Close(target, false);
    }
}

TEST_F(FileServicesTest, AnUnreadableOtherFileMergesNothing) {
    Answering(true);
    OrvCartella* target = list.NewDocument(NewFileDescriptor(100, 110, 100), false);
    ASSERT_NE(target, nullptr);
    const std::vector<std::string> before = DumpTables(*target);
    const int steps = target->GetUndoHistory().GetUndoCount();
    // The temporary ofstream writes the text and closes at the end of the statement, before the
    // file is chosen.
    const std::string damaged = Folder() + "/damaged.ac2";
    std::ofstream(damaged) << "not a document";
    prompts.ScriptFile(Utf8ToText(damaged));
    DocumentListMergeDialogs dialogs(list);
    // A failed read must change no cell, add no undo step and leave no extra document open.
    EXPECT_FALSE(CmdMergeFile(*target, dialogs));
    EXPECT_EQ(DumpTables(*target), before);
    EXPECT_EQ(target->GetUndoHistory().GetUndoCount(), steps);
    EXPECT_EQ(list.GetCount(), 1);
}
