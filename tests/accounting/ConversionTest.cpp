// Tools > Convert to new file on accounting files: a double-entry file into
// simple accounting or another double-entry kind, a cash book or simple
// accounting into any accounting kind, the balances of both files compared,
// the settings copied and the currency names put into the headers. The
// source is typed through the table hooks, the list and the settings dialog
// are scripted, and the source must come out unchanged.

#include "../document/DocumentListFixture.h"
#include "RecordingWindow.h"

#include "accounting/AccountBalanceTable.h"
#include "accounting/AccountSelectionList.h"
#include "accounting/AccountingKinds.h"
#include "accounting/ContCassa.h"
#include "accounting/ContDoppia.h"
#include "core/ListaContCampo.h"
#include "core/Utf8.h"
#include "document/ColumnRecord.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"
#include "document/TipoVisteList.h"
#include "document/WindowList.h"
#include "services/MessageRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Accounts and Categories.
constexpr int kSysCod = 2;
// The ids of Accounts and Categories overlap with those of Transactions below (kGroup and kDate
// are both 1010, kKey and kDoc both 1011), so a constant only means something together with the
// table it is used on.
constexpr int kGroup = 1010;
constexpr int kKey = 1011;
constexpr int kDescription = 1012;
constexpr int kBClass = 1013;
constexpr int kOpening = 1024;
constexpr int kBalance = 1025;
constexpr int kDebitTotal = 1026;
constexpr int kCreditTotal = 1027;
constexpr int kAccountCurrency = 1050;
constexpr int kOpeningCurrency = 1051;
constexpr int kCurrency2Opening = 1055;
// Transactions of double entry.
constexpr int kDate = 1010;
constexpr int kDoc = 1011;
// Debit, Credit and Amount share the ids 1350 to 1352 with the cash-book Category, Income and
// Expenses columns, so a Rows() line such as "1350=RENT" reads as the debit account in a
// double-entry file and as the category in a cash book.
constexpr int kDebit = 1350;
constexpr int kCredit = 1351;
constexpr int kAmount = 1352;
constexpr int kCurrency = 1370;
constexpr int kAmountCurrency = 1371;
constexpr int kRate = 1372;
constexpr int kVatCode = 1111;
// Transactions of cash books.
constexpr int kCategory = 1350;
constexpr int kIncome = 1351;
constexpr int kExpenses = 1352;
// Simple accounting carries each row's account in this column; the cash-book rows of the tests
// leave it empty.
constexpr int kRowAccount = 1357;
// The cost centre cells keep the text as typed, a leading minus included, which is what
// CostCentresComeOverWithTheirSigns reads back.
constexpr int kCostCentre1 = 1020;
constexpr int kCostCentre2 = 1021;
constexpr int kCostCentre3 = 1022;

// Messages() keeps only the messages whose helpId equals this id.
constexpr int kBalanceDiffers = 5430;
constexpr int kNoBaseCurrency = 9435;

using Cells = std::vector<std::pair<int, std::string>>;

// Builds the text from the view's pointer and its length, so the view needs no terminator; used to
// compare the balance table's views with cell texts.
CStringW TextOf(std::u16string_view view) {
    CStringW text;
    text.SetText(view.data(), unsigned(view.size()));
    return text;
}

// With a null table the default CStringW is converted, so a missing table reads as an empty cell.
std::string Cell(const ODTabDati* table, int row, int column) {
    CStringW text;
    if (table) table->GetCellText(row, column, text);
    return TextToUtf8(text);
}

// The document list's host with the kind list scripted: it answers the row
// whose triple is `choose` (none: Cancel) and records what it was offered.
class ConvertingHost : public DocumentHost {
public:
    // Keeps a reference to the fixture's list, which is constructed before this host and outlives
    // it.
    explicit ConvertingHost(DocumentList& list) : list_(list) {}
    // Counts each request before forwarding it, so a test can tell that a refused conversion never
    // asked for a document.
    OrvCartella* NewDocument(const NewFileDescriptor& descriptor, bool askSettings) override {
        ++newDocuments;
        return list_.NewDocument(descriptor, askSettings);
    }
    // Records the prompt, the preselected index and, per choice, column 1 (the triple matched
    // against `choose`) and column 3 (the text shown); on several matches `chosen` ends at the
    // last one.
    bool ChooseFromList(OrvDataWindow*, const CStringW& text, const ListaContCampo& choices, int pre,
                        int& chosen) override {
        prompt = TextToUtf8(text);
        preselected = pre;
        offered.clear();
        shownTexts.clear();
        for (int i = 0; i < choices.GetCount(); ++i) {
            ContCampo row;
            CStringW value;
            CStringW shown;
            choices.GetAt(i, row);
            row.GetText(1, value);
            row.GetText(3, shown);
            offered.push_back(TextToUtf8(value));
            shownTexts.push_back(TextToUtf8(shown));
            if (TextToUtf8(value) == choose) chosen = i;
        }
        // When no row matched, `chosen` still holds the caller's value, so it is range-checked
        // before indexing `offered`, and the repeated comparison rejects a stale index. Example:
        // choose "100.140.100", not in the list, answers false, as does an empty choose (Cancel).
        return !choose.empty() && chosen >= 0 && chosen < choices.GetCount() && offered[chosen] == choose;
    }
    // Records the document the conversion would show instead of opening a real window.
    bool OpenDocumentWindow(OrvCartella* document, int) override {
        shown.push_back(document);
        return true;
    }

    // The triple to answer with; empty makes ChooseFromList answer Cancel.
    std::string choose;
    std::string prompt;
    // Stays -1 until a list has been shown.
    int preselected = -1;
    int newDocuments = 0;
    std::vector<std::string> offered;
    std::vector<std::string> shownTexts;
    std::vector<OrvCartella*> shown;

private:
    DocumentList& list_;
};

class ConversionTest : public DocumentListFixture {
protected:
    // Kinds are registered before any NewDocument can create them, the test window list is swapped
    // in with the previous one kept for TearDown, and the settings dialog is scripted to accept by
    // default.
    void SetUp() override {
        DocumentListFixture::SetUp();
        RegisterAccountingKinds();
        previousWindows_ = SetWindowList(&windows_);
        SetDocumentHost(&host);
        Answering(true);
        prompts.ScriptNewFileSettings([](NewFileDescriptor&) { return true; });
    }
    // Undoes SetUp: the window list is restored before the base fixture tears down, and the kinds
    // are unregistered last.
    void TearDown() override {
        SetWindowList(previousWindows_);
        DocumentListFixture::TearDown();
        UnregisterAccountingKinds();
    }

    // A new file of the kind with 2 decimals and the tables a user fills
    // emptied, shown in an active window.
    ContBase* Open(int group, int kind) {
        // askSettings is false, so opening a test file never runs the scripted settings dialog.
        OrvCartella* document = list.NewDocument(NewFileDescriptor(group, kind, 100), false);
        if (!document) return nullptr;
        // Null when the kind is not registered or its action is not a ContBase; callers ASSERT on
        // it.
        auto* logic = dynamic_cast<ContBase*>(document->GetAction());
        if (!logic) return nullptr;
        // Two decimals, so the expected texts read "600.00" and the like.
        document->GetBaseData().amountFormat = AmountFormat(2, 1);
        logic->GetTransactions()->ReplaceAllRows(RigaList());
        // A protected Accounts table is left as it is; CashBook relies on the cash account row
        // surviving, as it types the opening through FindCashAccountRow.
        if (!logic->GetAccounts()->IsProtectedTable()) logic->GetAccounts()->ReplaceAllRows(RigaList());
        // Categories and VAT codes may be absent in a kind, hence the null checks.
        if (logic->GetCategories()) logic->GetCategories()->ReplaceAllRows(RigaList());
        if (logic->GetVatCodes()) logic->GetVatCodes()->ReplaceAllRows(RigaList());
        // windows_ owns the window for the fixture's whole life, so the document's active-window
        // pointer stays valid; a conversion asks nothing without an active window (see
        // CancelledOrRefusedConversionsMakeNoFile).
        windows_.windows.push_back(std::make_unique<RecordingWindow>(document));
        document->SetActiveWindow(windows_.windows.back().get());
        // Clears what creating the file reported, so Messages() later sees only what the test
        // itself causes.
        messages.Clear(true);
        return logic;
    }

    // Types a new row the way a user would: an empty row is appended and each cell is set through
    // the table's hooks, in the order given; a refused cell fails with its column and text.
    // Returns the new row's index.
    static int Type(ODTabDati* table, const Cells& cells) {
        EXPECT_TRUE(table->AppendEmptyRow());
        const int row = table->GetRowCount() - 1;
        for (const auto& [column, text] : cells) {
            CStringW value = Utf8ToText(text);
            EXPECT_TRUE(table->SetCellText(row, column, value)) << column << " = " << text;
        }
        return row;
    }
    static void Set(ODTabDati* table, int row, int column, const std::string& text) {
        CStringW value = Utf8ToText(text);
        EXPECT_TRUE(table->SetCellText(row, column, value)) << column << " = " << text;
    }
    static int Transaction(ContBase* logic, const Cells& cells) {
        // A fixed date cell comes first, so every transaction is dated; the caller's cells follow
        // and could overwrite it.
        Cells dated{{kDate, "20240110"}};
        dated.insert(dated.end(), cells.begin(), cells.end());
        return Type(logic->GetTransactions(), dated);
    }

    // The double-entry file of the simple-accounting cases: 1000 an asset,
    // 3000 an expense, 4000 an income without opening.
    ContDoppia* CompanyFile(int kind = 110) {
        // Source figures: 1000 ends at 500 + 100 = 600, 4000 is credited 100 twice, and 3000 is
        // debited 100 once.
        auto* logic = dynamic_cast<ContDoppia*>(Open(100, kind));
        if (!logic) return nullptr;
        ODTabDati* accounts = logic->GetAccounts();
        Type(accounts, {{kKey, "1000"}, {kDescription, "Bank"}, {kBClass, "1"}, {kOpening, "500"}});
        Type(accounts, {{kKey, "3000"}, {kDescription, "Costs"}, {kBClass, "3"}});
        Type(accounts, {{kKey, "4000"}, {kDescription, "Sales"}, {kBClass, "4"}});
        Transaction(logic, {{kDoc, "1"}, {kDebit, "1000"}, {kCredit, "4000"}, {kAmount, "100"}});
        Transaction(logic, {{kDoc, "2"}, {kDebit, "3000"}, {kCredit, "4000"}, {kAmount, "100"}});
        // Recomputes the balance columns so Snapshot and the comparisons see them; the messages of
        // the recomputation are then cleared.
        logic->GetDocument()->UpdateAfterChange();
        messages.Clear(true);
        return logic;
    }

    // The cash book of the cases: its cash account with opening 100, income
    // 50 without a category, expenses 30 on RENT.
    ContCassa* CashBook(int kind = 100) {
        // The cash account ends at 100 + 50 - 30 = 120.
        auto* logic = dynamic_cast<ContCassa*>(Open(130, kind));
        if (!logic) return nullptr;
        Set(logic->GetAccounts(), logic->FindCashAccountRow(), kOpening, "100");
        Type(logic->GetCategories(), {{kKey, "RENT"}, {kDescription, "Rent"}});
        Transaction(logic, {{kDoc, "1"}, {kIncome, "50"}});
        Transaction(logic, {{kDoc, "2"}, {kCategory, "RENT"}, {kExpenses, "30"}});
        logic->GetDocument()->UpdateAfterChange();
        messages.Clear(true);
        return logic;
    }

    ContBase* Convert(ContBase* source, const std::string& kind) {
        // The host answers the kind list with this triple; an empty text or one not offered makes
        // CreateFileCopyingData return null.
        host.choose = kind;
        OrvCartella* made = source->CreateFileCopyingData();
        if (!made) return nullptr;
        // As the window the host opens for it.
        windows_.windows.push_back(std::make_unique<RecordingWindow>(made));
        made->SetActiveWindow(windows_.windows.back().get());
        // Null if the new document's action is not a ContBase.
        return dynamic_cast<ContBase*>(made->GetAction());
    }

    // Every cell and row state of every table, the modified flags and the undo steps.
    static std::map<std::string, std::string> Snapshot(OrvCartella* document) {
        // Keys read "unit/modified", "unit/row/state" (state/protection) and "unit/row/column" per
        // cell, plus the document's modified flag and undo count; comparing two snapshots shows
        // the source was neither typed into, marked modified nor given undo steps.
        std::map<std::string, std::string> out;
        for (int u = 0; u < document->GetUnitCount(); ++u) {
            // Units that are not data tables are skipped.
            const ODTabDati* table = dynamic_cast<const ODTabDati*>(document->GetUnitAt(u));
            if (!table) continue;
            const std::string id = std::to_string(table->GetUnitId()) + "/";
            out[id + "modified"] = table->IsModified() ? "1" : "0";
            const RigaList& rows = table->GetRows();
            for (int i = 0; i < rows.GetCount(); ++i) {
                const RowRecord* row = rows.RowAt(i);
                const std::string prefix = id + std::to_string(i) + "/";
                out[prefix + "state"] = std::to_string(row->GetState()) + "/" + std::to_string(row->GetProtection());
                const ContCampo& values = row->Values();
                // NextKey(0) gives the first key of the row's values; the walk ends when it
                // returns a non-positive key.
                for (int key = values.NextKey(0); key > 0; key = values.NextKey(key)) {
                    CStringW text;
                    values.GetText(key, text);
                    out[prefix + std::to_string(key)] = TextToUtf8(text);
                }
            }
        }
        out["document-modified"] = document->IsModified() ? "1" : "0";
        out["undo"] = std::to_string(document->GetUndoHistory().GetUndoCount());
        return out;
    }

    // The row of the key in the table, -1 without one.
    static int RowOf(const ODTabDati* table, const std::string& key) {
        // Reads cells rather than a key index, so a key changed directly on a RowRecord is found
        // under its new text.
        for (int i = 0; table && i < table->GetRowCount(); ++i)
            if (Cell(table, i, kKey) == key) return i;
        return -1;
    }
    static std::string Of(const ODTabDati* table, const std::string& key, int column) {
        const int row = RowOf(table, key);
        // "<missing>" keeps an absent row apart from an empty cell.
        return row < 0 ? "<missing>" : Cell(table, row, column);
    }
    static std::vector<std::string> Keys(const ODTabDati* table) {
        std::vector<std::string> keys;
        for (int i = 0; table && i < table->GetRowCount(); ++i)
            if (!Cell(table, i, kKey).empty()) keys.push_back(Cell(table, i, kKey));
        return keys;
    }
    // The data rows of Transactions as "column=text" lists of the columns asked.
    static std::vector<std::string> Rows(const ODTabDati* table, std::initializer_list<int> columns) {
        std::vector<std::string> out;
        for (int i = 0; table && i < table->GetRowCount(); ++i) {
            // Empty rows are skipped, but a row whose asked columns are all empty still gives "",
            // hence expectations such as {"", "", ""}. Example: debit 1000 and amount 100.00 give
            // "1350=1000 1352=100.00".
            if (table->GetRows().RowAt(i)->IsEmpty()) continue;
            std::string line;
            for (int column : columns) {
                const std::string text = Cell(table, i, column);
                if (!text.empty()) line += (line.empty() ? "" : " ") + std::to_string(column) + "=" + text;
            }
            out.push_back(line);
        }
        return out;
    }
    std::vector<std::string> Messages(int textId) const {
        std::vector<std::string> out;
        for (int i = 0; i < messages.GetCount(); ++i)
            if (const MessageRecord* m = messages.GetMessage(i); m && m->helpId == textId)
                out.push_back(std::to_string(m->row) + ":" + std::to_string(m->column) + ":" + TextToUtf8(m->subject));
        return out;
    }
    static std::string Header2(const ODTabDati* table, int column) {
        const ColumnRecord* record = table ? table->GetBaseColumns().FindColumn(column) : nullptr;
        return record ? TextToUtf8(record->GetHeader2()) : "<none>";
    }

    // Built from the base fixture's list, which already exists when this member is initialized.
    ConvertingHost host{list};

private:
    TestWindows windows_;
    WindowList* previousWindows_ = nullptr;
};

// Source kind 110 of group 100 into "110.110.100".
TEST_F(ConversionTest, DoubleEntryBecomesSimpleAccountingWithAccountsAndCategories) {
    ContDoppia* source = CompanyFile();
    ASSERT_NE(source, nullptr);
    const auto before = Snapshot(source->GetDocument());

    ContBase* made = Convert(source, "110.110.100");
    ASSERT_NE(made, nullptr);
    auto* simple = dynamic_cast<ContCassa*>(made);
    ASSERT_NE(simple, nullptr);
    EXPECT_TRUE(simple->IsSimpleAccounting());
    // Kinds of the other group are listed first, then those of the source's group; index 5 is
    // "100.110.100", the source's own kind.
    EXPECT_EQ(host.offered, (std::vector<std::string>{"110.100.100", "110.110.100", "110.140.100", "110.150.100",
                                                      "100.100.100", "100.110.100", "100.120.100", "100.130.100"}));
    EXPECT_EQ(host.preselected, 5);
    EXPECT_EQ(host.prompt.rfind("Create new file (copy data)\n", 0), 0u) << host.prompt;
    EXPECT_EQ(host.shownTexts[0].rfind("110.100.100 ", 0), 0u) << host.shownTexts[0];
    EXPECT_EQ(host.shown, std::vector<OrvCartella*>{made->GetDocument()});

    // Here the class 1 account stays an account while the class 3 and 4 ones become categories.
    EXPECT_EQ(Keys(made->GetAccounts()), std::vector<std::string>{"1000"});
    EXPECT_EQ(Keys(made->GetCategories()), (std::vector<std::string>{"3000", "4000"}));
    // The first transaction keeps 1000 as row account with 4000 as income; the second, with no
    // account on either side, splits into one row per side: 3000 as expense and 4000 as income.
    EXPECT_EQ(Rows(made->GetTransactions(), {kRowAccount, kCategory, kIncome, kExpenses}),
              (std::vector<std::string>{"1357=1000 1350=4000 1351=100.00", "1350=3000 1352=100.00",
                                        "1350=4000 1351=100.00"}));
    // Each balance as the source's, turned for the categories.
    EXPECT_EQ(Of(made->GetAccounts(), "1000", kBalance), "600.00");
    // Credited 100 twice, 4000 reads 200.00 as an income category; 3000, debited 100, reads
    // -100.00.
    EXPECT_EQ(Of(made->GetCategories(), "4000", kBalance), "200.00");
    EXPECT_EQ(Of(made->GetCategories(), "3000", kBalance), "-100.00");
    EXPECT_EQ(Messages(kBalanceDiffers), std::vector<std::string>{});
    // The conversion must leave the source exactly as it was.
    EXPECT_EQ(Snapshot(source->GetDocument()), before);
}

TEST_F(ConversionTest, SimpleAccountingBecomesDoubleEntryWithClassesFromTheBalances) {
    auto* source = dynamic_cast<ContCassa*>(Open(110, 100));
    ASSERT_NE(source, nullptr);
    Type(source->GetAccounts(), {{kKey, "BANK"}, {kDescription, "Bank"}, {kOpening, "1000"}});
    Type(source->GetCategories(), {{kKey, "RENT"}, {kDescription, "Rent"}});
    Type(source->GetCategories(), {{kKey, "SALES"}, {kDescription, "Sales"}});
    Transaction(source, {{kRowAccount, "BANK"}, {kCategory, "RENT"}, {kExpenses, "1200"}});
    // BANK ends at 1000 - 1200 + 100 = -100.
    Transaction(source, {{kRowAccount, "BANK"}, {kCategory, "SALES"}, {kIncome, "100"}});
    source->GetDocument()->UpdateAfterChange();
    messages.Clear(true);
    const auto before = Snapshot(source->GetDocument());

    ContBase* made = Convert(source, "100.100.100");
    ASSERT_NE(made, nullptr);
    ASSERT_NE(dynamic_cast<ContDoppia*>(made), nullptr);
    ODTabDati* accounts = made->GetAccounts();
    // With its negative balance BANK is given class 2, RENT with expenses class 3 and SALES with
    // income class 4.
    EXPECT_EQ(Of(accounts, "BANK", kBClass), "2");
    EXPECT_EQ(Of(accounts, "RENT", kBClass), "3");
    EXPECT_EQ(Of(accounts, "SALES", kBClass), "4");
    // An expense row becomes debit category / credit account, an income row debit account / credit
    // category.
    EXPECT_EQ(Rows(made->GetTransactions(), {kDebit, kCredit, kAmount}),
              (std::vector<std::string>{"1350=RENT 1351=BANK 1352=1200.00", "1350=BANK 1351=SALES 1352=100.00"}));
    EXPECT_EQ(Of(accounts, "BANK", kBalance), "-100.00");
    EXPECT_EQ(Messages(kBalanceDiffers), std::vector<std::string>{});
    EXPECT_EQ(Snapshot(source->GetDocument()), before);
}

TEST_F(ConversionTest, CostCentresComeOverWithTheirSigns) {
    auto* source = dynamic_cast<ContCassa*>(Open(110, 100));
    ASSERT_NE(source, nullptr);
    // A found cost centre of a row whose account side is negative takes the minus,
    // one typed with a minus keeps it, one not found takes none.
    source->GetProperties().costCentreSignFromCategory = true;
    // P1 and P2 have rows in Categories (as ".P1" and ",P2"); NONE has none.
    Type(source->GetAccounts(), {{kKey, "BANK"}, {kDescription, "Bank"}, {kOpening, "1000"}});
    for (const char* key : {"RENT", "SALES", ".P1", ",P2"})
        Type(source->GetCategories(), {{kKey, key}, {kDescription, key}});
    // An expense with the bank side negative: the found P1 gains a minus, the typed -P2 keeps its
    // minus; on the income row P1 stays plain; NONE is copied as typed on both rows.
    Transaction(source, {{kRowAccount, "BANK"}, {kCategory, "RENT"}, {kExpenses, "1200"}, {kCostCentre1, "P1"},
                         {kCostCentre2, "-P2"}});
    Transaction(source, {{kRowAccount, "BANK"}, {kCategory, "SALES"}, {kIncome, "100"}, {kCostCentre1, "P1"},
                         {kCostCentre3, "NONE"}});
    Transaction(source, {{kRowAccount, "BANK"}, {kCategory, "RENT"}, {kExpenses, "5"}, {kCostCentre3, "NONE"}});
    source->GetDocument()->UpdateAfterChange();

    ContBase* made = Convert(source, "100.100.100");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Rows(made->GetTransactions(), {kDebit, kCredit, kAmount, kCostCentre1, kCostCentre2, kCostCentre3}),
              (std::vector<std::string>{"1350=RENT 1351=BANK 1352=1200.00 1020=-P1 1021=-P2",
                                        "1350=BANK 1351=SALES 1352=100.00 1020=P1 1022=NONE",
                                        "1350=RENT 1351=BANK 1352=5.00 1022=NONE"}));
}

TEST_F(ConversionTest, CashBookBecomesDoubleEntryWithTheCashAccountOnEveryRow) {
    ContCassa* source = CashBook();
    ASSERT_NE(source, nullptr);
    const std::string cash = TextToUtf8(source->GetCashAccountKey());
    ASSERT_FALSE(cash.empty());
    const auto before = Snapshot(source->GetDocument());

    ContBase* made = Convert(source, "100.100.100");
    ASSERT_NE(made, nullptr);
    // The twelve kinds of the three groups, starting with the source's own group; index 0,
    // "130.100.100", is the source's kind.
    EXPECT_EQ(host.offered,
              (std::vector<std::string>{"130.100.100", "130.110.100", "130.140.100", "130.150.100", "110.100.100",
                                        "110.110.100", "110.140.100", "110.150.100", "100.100.100", "100.110.100",
                                        "100.120.100", "100.130.100"}));
    EXPECT_EQ(host.preselected, 0);
    // The row without a category still posts against the cash account.
    EXPECT_EQ(Rows(made->GetTransactions(), {kDebit, kCredit, kAmount}),
              (std::vector<std::string>{"1350=" + cash + " 1352=50.00",
                                        "1350=RENT 1351=" + cash + " 1352=30.00"}));
    // 100 opening + 50 - 30 = 120, equal to the source's own cash balance.
    EXPECT_EQ(Of(made->GetAccounts(), cash, kBalance), "120.00");
    EXPECT_EQ(Of(made->GetAccounts(), cash, kBalance), Cell(source->GetAccounts(), source->FindCashAccountRow(), kBalance));
    // RENT, an expense category, becomes a class 3 account.
    EXPECT_EQ(Of(made->GetAccounts(), "RENT", kBClass), "3");
    EXPECT_EQ(Messages(kBalanceDiffers), std::vector<std::string>{});
    EXPECT_EQ(Snapshot(source->GetDocument()), before);
}

TEST_F(ConversionTest, AMultiCurrencyTargetNeedsTheBasicCurrency) {
    struct Case {
        int group;
        int kind;
    };
    // The refusal is checked from each of the three source groups in turn.
    for (const Case& c : {Case{100, 100}, Case{130, 100}, Case{110, 100}}) {
        SCOPED_TRACE(std::to_string(c.group) + "." + std::to_string(c.kind));
        ContBase* source = Open(c.group, c.kind);
        ASSERT_NE(source, nullptr);
        // Without a base currency the multi-currency target must be refused before any file
        // exists.
        source->GetProperties().baseCurrency.Clear();
        const int documents = list.GetCount();
        // Resets the prompt record so CountAsked sees only this case's message.
        prompts.ClearAsked();
        host.newDocuments = 0;
        // Null with no new document requested, no list growth and exactly one OK message.
        EXPECT_EQ(Convert(source, "100.120.100"), nullptr);
        EXPECT_EQ(host.newDocuments, 0);
        EXPECT_EQ(list.GetCount(), documents);
        ASSERT_EQ(prompts.CountAsked(PromptService::Kind::kMessageOk), 1);
        EXPECT_EQ(TextToUtf8(prompts.Asked().back().text),
                  "Before proceeding, you need to indicate the basic accounting currency (file and accounting "
                  "properties)");
        EXPECT_EQ(TextToUtf8(prompts.Asked().back().detail), "Orvane");
        (void)kNoBaseCurrency;
    }
}

TEST_F(ConversionTest, IntoMultiCurrencyEveryAmountIsInTheBasicCurrencyAndBackAgain) {
    ContDoppia* source = CompanyFile(100);
    ASSERT_NE(source, nullptr);
    // The exchange account is set so the target's currency settings have an account to carry.
    source->GetProperties().baseCurrency = u"CHF";
    source->GetProperties().exchangeProfitAccount = u"4000";

    auto* multi = dynamic_cast<ContDoppia*>(Convert(source, "100.120.100"));
    ASSERT_NE(multi, nullptr);
    ASSERT_TRUE(multi->GetProperties().multiCurrency);
    EXPECT_TRUE(multi->GetProperties().rateValidFromBaseCurrency);
    // Each 100 becomes 100.00 CHF at rate 1.00, the amount in currency equal to the base amount.
    EXPECT_EQ(Rows(multi->GetTransactions(), {kAmount, kCurrency, kAmountCurrency, kRate}),
              (std::vector<std::string>{"1352=100.00 1370=CHF 1371=100.00 1372=1.00",
                                        "1352=100.00 1370=CHF 1371=100.00 1372=1.00"}));
    EXPECT_EQ(Of(multi->GetAccounts(), "1000", kAccountCurrency), "CHF");
    // The opening in currency equals the base opening (500.00); 3000 had no opening and gets none.
    EXPECT_EQ(Of(multi->GetAccounts(), "1000", kOpeningCurrency), "500.00");
    EXPECT_EQ(Of(multi->GetAccounts(), "3000", kOpeningCurrency), "");
    EXPECT_EQ(Messages(kBalanceDiffers), std::vector<std::string>{});

    // The converted-back file is later given these again to show that ClearCurrencyData empties
    // them.
    multi->GetProperties().exchangeProfitAccount = u"4000";
    multi->GetProperties().exchangeLossAccount = u"3000";
    auto* back = dynamic_cast<ContDoppia*>(Convert(multi, "100.100.100"));
    ASSERT_NE(back, nullptr);
    // Back in a single-currency kind, the currency columns are empty and the balances unchanged
    // (1000 still at 600.00).
    EXPECT_EQ(Rows(back->GetTransactions(), {kAmount, kCurrency, kAmountCurrency, kRate}),
              (std::vector<std::string>{"1352=100.00", "1352=100.00"}));
    EXPECT_EQ(Of(back->GetAccounts(), "1000", kAccountCurrency), "");
    EXPECT_EQ(Of(back->GetAccounts(), "1000", kOpeningCurrency), "");
    EXPECT_EQ(Of(back->GetAccounts(), "1000", kBalance), "600.00");
    back->GetProperties().exchangeProfitAccount = u"4000";
    back->GetProperties().exchangeLossAccount = u"3000";
    back->ClearCurrencyData();
    EXPECT_FALSE(back->GetProperties().exchangeProfitAccount.HasText());
    EXPECT_FALSE(back->GetProperties().exchangeLossAccount.HasText());
}

TEST_F(ConversionTest, CashBookAndSimpleAccountingCarryTheCashAccountBetweenThem) {
    ContCassa* source = CashBook(110);
    ASSERT_NE(source, nullptr);
    // A third row with a VAT code: cash 100 + 50 - 30 - 10 = 110.
    Transaction(source, {{kDoc, "3"}, {kCategory, "RENT"}, {kExpenses, "10"}, {kVatCode, "V1"}});
    const std::string cash = TextToUtf8(source->GetCashAccountKey());

    auto* simple = dynamic_cast<ContCassa*>(Convert(source, "110.100.100"));
    ASSERT_NE(simple, nullptr);
    ASSERT_TRUE(simple->IsSimpleAccounting());
    // Each of the three rows gets the cash account as its row account in simple accounting.
    EXPECT_EQ(Rows(simple->GetTransactions(), {kRowAccount}),
              (std::vector<std::string>{"1357=" + cash, "1357=" + cash, "1357=" + cash}));
    // No account row of the simple file keeps protection 4 or a sys code.
    const RigaList& accounts = simple->GetAccounts()->GetRows();
    for (int i = 0; i < accounts.GetCount(); ++i) {
        EXPECT_NE(accounts.RowAt(i)->GetProtection(), 4) << i;
        EXPECT_EQ(Cell(simple->GetAccounts(), i, kSysCod), "") << i;
    }
    // Into a kind without VAT the VAT codes go.
    EXPECT_EQ(Rows(simple->GetTransactions(), {kVatCode}), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(Of(simple->GetAccounts(), cash, kBalance), "110.00");
    EXPECT_EQ(Messages(kBalanceDiffers), std::vector<std::string>{});

    auto* again = dynamic_cast<ContCassa*>(Convert(simple, "130.100.100"));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsCashBook());
    // Into a cash book the row account is emptied while category, income and expenses stay; the
    // first row has no category.
    EXPECT_EQ(Rows(again->GetTransactions(), {kRowAccount}), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(Rows(again->GetTransactions(), {kCategory, kIncome, kExpenses}),
              (std::vector<std::string>{"1351=50.00", "1350=RENT 1352=30.00", "1350=RENT 1352=10.00"}));
}

TEST_F(ConversionTest, ALockedSourceGivesAFileWithoutLock) {
    struct Case {
        int group;
        int kind;
        const char* target;
    };
    // Double entry and cash book, each into its own group and into the other.
    for (const Case& c : {Case{100, 110, "100.100.100"}, Case{100, 110, "110.100.100"}, Case{130, 100, "130.110.100"},
                          Case{130, 100, "100.100.100"}}) {
        SCOPED_TRACE(c.target);
        ContBase* source = c.group == 100 ? static_cast<ContBase*>(CompanyFile(c.kind)) : CashBook(c.kind);
        ASSERT_NE(source, nullptr);
        // Locks the rows; row 0 must carry the locked protection before converting.
        ASSERT_TRUE(source->ApplyTransactionLock(u"20241231", u"secret"));
        ASSERT_EQ(source->GetTransactions()->GetRows().RowAt(0)->GetProtection(), RowRecord::kLocked);
        ContBase* made = Convert(source, c.target);
        ASSERT_NE(made, nullptr);
        // The target has no lock date or password, no locked row and no lock number in any row.
        EXPECT_FALSE(made->GetProperties().lockActiveDate.HasText());
        EXPECT_FALSE(made->GetProperties().lockPassword.HasText());
        const RigaList& rows = made->GetTransactions()->GetRows();
        for (int i = 0; i < rows.GetCount(); ++i) {
            EXPECT_NE(rows.RowAt(i)->GetProtection(), RowRecord::kLocked) << i;
            EXPECT_EQ(Cell(made->GetTransactions(), i, ContBase::kLockNumberColumn), "") << i;
        }
        // Converting must not unlock the source.
        EXPECT_EQ(source->GetTransactions()->GetRows().RowAt(0)->GetProtection(), RowRecord::kLocked);
    }
}

TEST_F(ConversionTest, TheCurrencyNamesGoIntoTheHeadersAndOneUndoTakesThemBack) {
    ContDoppia* source = CompanyFile(110);
    ASSERT_NE(source, nullptr);
    source->GetProperties().baseCurrency = u"CHF";
    // The target's headers show the base currency; with no second currency, its column keeps
    // "Currency 2".
    ContBase* made = Convert(source, "100.130.100");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Header2(made->GetAccounts(), kBalance), "CHF");
    EXPECT_EQ(Header2(made->GetAccounts(), kCurrency2Opening), "Currency 2");
    EXPECT_EQ(Header2(made->GetTransactions(), kAmount), "CHF");

    ContBase* book = Open(130, 140);
    ASSERT_NE(book, nullptr);
    OrvCartella* document = book->GetDocument();
    const std::string oldBalance = Header2(book->GetAccounts(), kBalance);
    const std::string oldSecond = Header2(book->GetAccounts(), kCurrency2Opening);
    const std::string oldIncome = Header2(book->GetTransactions(), kIncome);
    book->GetProperties().currency2 = u"EUR";
    book->GetProperties().baseCurrency = u"USD";
    // The step is bound to the document before ApplyCurrencyNamesToHeaders records the old headers
    // into it, and is added to the history only afterwards.
    auto step = std::make_unique<OperazioneUndo>(OperazioneUndo::kViewsOrParams, static_cast<OrvDataUnit*>(nullptr));
    step->SetDocument(document);
    book->ApplyCurrencyNamesToHeaders(step.get());
    ASSERT_TRUE(document->GetUndoHistory().Add(std::move(step)));
    // The second currency's header reads "EUR*", the base-currency columns "USD", in both tables.
    EXPECT_EQ(Header2(book->GetAccounts(), kCurrency2Opening), "EUR*");
    EXPECT_EQ(Header2(book->GetAccounts(), kBalance), "USD");
    EXPECT_EQ(Header2(book->GetTransactions(), kIncome), "USD");

    // One Undo, started from Accounts, restores the headers of Accounts and Transactions alike.
    ASSERT_TRUE(document->GetUndoHistory().Undo(book->GetAccounts()));
    EXPECT_EQ(Header2(book->GetAccounts(), kCurrency2Opening), oldSecond);
    EXPECT_EQ(Header2(book->GetAccounts(), kBalance), oldBalance);
    EXPECT_EQ(Header2(book->GetTransactions(), kIncome), oldIncome);
}

TEST_F(ConversionTest, TheBalanceComparisonReportsEachDifferenceAtTheSourceRow) {
    ContDoppia* source = CompanyFile();
    ASSERT_NE(source, nullptr);
    ContBase* made = Convert(source, "110.110.100");
    ASSERT_NE(made, nullptr);
    // Right after the conversion every balance matches.
    ASSERT_TRUE(CompareAccountBalances(source, made, true));

    // Off by 0.01 in the target: reported at the source's row, column 1011, with the code.
    ODTabDati* categories = made->GetCategories();
    // Changed on the RowRecord, bypassing the table's hooks.
    categories->GetRows().RowAt(RowOf(categories, "4000"))->SetCellText(kBalance, u"200.01");
    // Missing in the target.
    ODTabDati* accounts = made->GetAccounts();
    accounts->GetRows().RowAt(RowOf(accounts, "1000"))->SetCellText(kKey, u"1001");
    // The rename bypassed the hooks, so the key index is marked dirty or a search would still find
    // 1000 at the old row.
    accounts->MarkKeyIndexDirty();
    messages.Clear(true);
    EXPECT_FALSE(CompareAccountBalances(source, made, true));
    const int row1000 = RowOf(source->GetAccounts(), "1000");
    const int row4000 = RowOf(source->GetAccounts(), "4000");
    std::vector<std::string> reported = Messages(kBalanceDiffers);
    // Sorted because the report order is not part of what is checked.
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported, (std::vector<std::string>{std::to_string(row1000) + ":1011:1000",
                                                  std::to_string(row4000) + ":1011:4000"}));

    // The larger decimals of the two files decide: 200.001 is 200.00 at 2 decimals, not at 3.
    categories->GetRows().RowAt(RowOf(categories, "4000"))->SetCellText(kBalance, u"200.001");
    accounts->GetRows().RowAt(RowOf(accounts, "1001"))->SetCellText(kKey, u"1000");
    accounts->MarkKeyIndexDirty();
    messages.Clear(true);
    EXPECT_TRUE(CompareAccountBalances(source, made, true));
    made->GetDocument()->GetBaseData().amountFormat = AmountFormat(3, 1);
    // At 3 decimals 200.001 differs from 200.000 and gives one message; 1000 and 3000 still match.
    EXPECT_FALSE(CompareAccountBalances(source, made, true));
    EXPECT_EQ(Messages(kBalanceDiffers).size(), 1u);
    // Neither file changed.
    EXPECT_EQ(Of(categories, "4000", kBalance), "200.001");
}

// Each code of the balance table keeps the row a search finds (its first row
// in Categories, else its first row in Accounts) with that row's amounts as a
// cell read gives them; tables long enough to be read in several blocks,
// codes held twice within a block and across blocks, in one table and in both.
TEST_F(ConversionTest, TheBalanceTableKeepsTheRowASearchFinds) {
    ContBase* book = Open(110, 110);
    ASSERT_NE(book, nullptr);
    ODTabDati* accounts = book->GetAccounts();
    ODTabDati* categories = book->GetCategories();
    ASSERT_NE(categories, nullptr);
    // Code per row i: none when i % 9 == 4, ":9" when i % 13 == 6, else "C" + (i * step % modulo);
    // balances tag + i + ".25", debit totals only on odd rows, credit totals "-tag.(i % 10)". The
    // modulo makes codes repeat across blocks.
    auto rows = [](int count, int step, int modulo, int tag) {
        RigaList list;
        for (int i = 0; i < count; ++i) {
            RowRecord row;
            if (i % 9 == 4) {
                // no code
            } else if (i % 13 == 6) {
                row.SetCellText(kKey, u":9");
            } else {
                row.SetCellText(kKey, Utf8ToText("C" + std::to_string(i * step % modulo)));
            }
            row.SetCellText(kBalance, Utf8ToText(std::to_string(tag + i) + ".25"));
            if (i % 2) row.SetCellText(kDebitTotal, Utf8ToText(std::to_string(i) + ".00"));
            row.SetCellText(kCreditTotal,
                            Utf8ToText("-" + std::to_string(tag) + "." + std::to_string(i % 10)));
            list.Append(row, true);
        }
        return list;
    };
    // Accounts' codes stay below 53 and Categories' below 61, so "C99" never occurs; C0 is in both
    // tables.
    accounts->ReplaceAllRows(rows(100, 7, 53, 1000));
    categories->ReplaceAllRows(rows(70, 5, 61, 5000));
    // A damaged value with a zero unit reads as a cell read gives it.
    const char16_t damaged[] = {u'1', u'2', 0, u'3', u'.', u'5'};
    CStringW damagedText;
    damagedText.SetText(damaged, 6);
    // Row 7 of Accounts holds C49 (7 * 7 % 53 == 49), the code checked against this text below.
    accounts->GetRows().RowAt(7)->SetCellText(kBalance, damagedText);

    AccountBalanceTable table;
    table.Read(accounts, categories);
    AccountSelectionList list;
    list.Fill(accounts, -1, -1, CStringW(), false);
    list.Fill(categories, -1, -1, CStringW(), false);
    // The balance table must hold as many codes as the filled selection list, in the same order.
    ASSERT_EQ(table.GetCount(), list.items.GetCount());
    int inBoth = 0;
    for (int i = 0; i < table.GetCount(); ++i) {
        ContCampo item;
        list.items.GetAt(i, item);
        CStringW code;
        item.GetText(AccountSelectionList::kKeyCode, code);
        SCOPED_TRACE(TextToUtf8(code));
        EXPECT_EQ(TextOf(table.Code(i)), code);
        EXPECT_EQ(table.Find(code.Characters()), i);
        int tableId = 0;
        int row = -1;
        // Each entry's table and row must be those the book's own search gives for the code.
        ASSERT_TRUE(book->FindAccountOrCategory(code, tableId, row));
        EXPECT_EQ(table.TableId(i), tableId);
        EXPECT_EQ(table.Row(i), row);
        const ODTabDati* holder = book->GetAccountTable(tableId);
        EXPECT_EQ(TextToUtf8(TextOf(table.Balance(i))), Cell(holder, row, kBalance));
        EXPECT_EQ(TextToUtf8(TextOf(table.Debit(i))), Cell(holder, row, kDebitTotal));
        EXPECT_EQ(TextToUtf8(TextOf(table.Credit(i))), Cell(holder, row, kCreditTotal));
        // Counts codes found in both tables and reported from the one with this id.
        if (tableId == 101 && RowOf(accounts, TextToUtf8(code)) >= 0) ++inBoth;
    }
    EXPECT_GT(inBoth, 0);
    EXPECT_EQ(TextToUtf8(TextOf(table.Balance(table.Find(u"C49")))), Cell(accounts, 7, kBalance));
    for (const char16_t* absent : {u"C99", u"", u":9"})
        EXPECT_EQ(table.Find(absent), -1) << TextToUtf8(CStringW(absent));

    // Read again, the table holds only what the tables hold now.
    table.Read(nullptr, categories);
    // Categories would hold C49 only at row 22 (22 * 5 % 61 == 49), which has no code (22 % 9 ==
    // 4), so without Accounts it is gone.
    EXPECT_EQ(table.Find(u"C49"), -1);
    // C0 is now reported from the only table read.
    EXPECT_EQ(table.TableId(table.Find(u"C0")), 101);
}

// The target's rows are found in any order; a code held twice counts at its
// first row, in the source as in the target, and a code that is an account
// and a category of the source is compared as the category.
TEST_F(ConversionTest, TheBalanceComparisonReadsEachCodeAtTheRowASearchFinds) {
    ContDoppia* source = CompanyFile();
    ASSERT_NE(source, nullptr);
    ContBase* made = Convert(source, "110.110.100");
    ASSERT_NE(made, nullptr);
    // Rebuilds the table with its rows in reverse order.
    auto reverse = [](ODTabDati* table) {
        RigaList rows;
        for (int i = table->GetRowCount() - 1; i >= 0; --i)
            rows.Append(*table->GetRows().RowAt(i), false);
        table->ReplaceAllRows(rows);
    };
    reverse(made->GetAccounts());
    reverse(made->GetCategories());
    messages.Clear(true);
    // Codes are matched by search, not by position, so the reversed target still compares equal.
    EXPECT_TRUE(CompareAccountBalances(source, made, true));
    EXPECT_TRUE(Messages(kBalanceDiffers).empty());

    ODTabDati* categories = made->GetCategories();
    // A copy of 4000's category row with balance 1.00.
    RowRecord other(*categories->GetRows().RowAt(RowOf(categories, "4000")));
    other.SetCellText(kBalance, u"1.00");
    categories->GetRows().Append(other, true);
    categories->MarkKeyIndexDirty();
    // Appended behind the first 4000, the copy is not compared.
    EXPECT_TRUE(CompareAccountBalances(source, made, true));
    categories->GetRows().InsertAt(0, other, true);
    categories->MarkKeyIndexDirty();
    // Put first, the copy is the row the search finds, so 4000 differs and is reported at its
    // source row.
    EXPECT_FALSE(CompareAccountBalances(source, made, true));
    EXPECT_EQ(Messages(kBalanceDiffers),
              std::vector<std::string>{std::to_string(RowOf(source->GetAccounts(), "4000")) + ":1011:4000"});

    // BOTH is an account and a category of each book: the categories are compared.
    ContBase* mine = Open(110, 110);
    ContBase* theirs = Open(110, 110);
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    // The same RowRecord serves both tables; its balance is overwritten for Categories. Categories
    // start with an empty row, so BOTH sits at row 1 there.
    auto fill = [](ContBase* book, const std::string& account, const std::string& category) {
        RigaList accounts;
        RowRecord row;
        row.SetCellText(kKey, u"BOTH");
        row.SetCellText(kBalance, Utf8ToText(account));
        accounts.Append(row, true);
        book->GetAccounts()->ReplaceAllRows(accounts);
        RigaList categories;
        categories.Append(RowRecord(), true);
        row.SetCellText(kBalance, Utf8ToText(category));
        categories.Append(row, true);
        book->GetCategories()->ReplaceAllRows(categories);
    };
    fill(mine, "5.00", "7.00");
    fill(theirs, "9.00", "7.00");
    messages.Clear(true);
    // 5 against 9 as accounts does not count: the categories, 7 and 7, are compared.
    EXPECT_TRUE(CompareAccountBalances(mine, theirs, true));
    fill(theirs, "5.00", "8.00");
    EXPECT_FALSE(CompareAccountBalances(mine, theirs, true));
    ASSERT_EQ(messages.GetCount(), 1);
    // The difference is reported on the source's Categories at row 1.
    EXPECT_EQ(messages.GetMessage(0)->unit, mine->GetCategories()->GetUnitRef());
    EXPECT_EQ(Messages(kBalanceDiffers), std::vector<std::string>{"1:1011:BOTH"});
}

// Walking the codes of a selection list without making its items, and the
// balance table the comparison reads, give the codes a filled list holds, in
// its order, whether the tables answer from their key index or not.
TEST_F(ConversionTest, TheComparedCodesAreThoseOfTheFilledSelectionList) {
    // Class 1 rows get EUR as account currency, the others none, so a currency filter keeps only
    // class 1.
    auto rows = [](const std::vector<std::pair<std::string, std::string>>& codes) {
        RigaList list;
        for (const auto& [code, bclass] : codes) {
            RowRecord row;
            row.SetCellText(kKey, Utf8ToText(code));
            row.SetCellText(kBClass, Utf8ToText(bclass));
            row.SetCellText(kAccountCurrency, Utf8ToText(bclass == "1" ? "EUR" : ""));
            list.Append(row, true);
        }
        return list;
    };
    // The list is taken by value, so each call fills a fresh copy carrying only the filters.
    auto filled = [](AccountSelectionList list, ODTabDati* accounts, ODTabDati* categories) {
        list.Fill(accounts, -1, -1, CStringW(), false);
        list.Fill(categories, -1, -1, CStringW(), false);
        std::vector<std::string> codes;
        for (int i = 0; i < list.items.GetCount(); ++i) {
            ContCampo item;
            list.items.GetAt(i, item);
            CStringW code;
            item.GetText(AccountSelectionList::kKeyCode, code);
            codes.push_back(TextToUtf8(code));
        }
        return codes;
    };
    auto tabled = [](ODTabDati* accounts, ODTabDati* categories) {
        AccountBalanceTable table;
        table.Read(accounts, categories);
        std::vector<std::string> codes;
        for (int i = 0; i < table.GetCount(); ++i)
            codes.push_back(TextToUtf8(TextOf(table.Code(i))));
        return codes;
    };
    using Codes = std::vector<std::string>;
    struct Case {
        const char* name;
        bool unkeyed;         // the Categories table without a key column
        bool balanceSheet;    // only classes 1 and 2
        const char* currency; // only accounts in that currency
        Codes expected;
    };
    // 7000 comes first as an expense, then as an asset (in EUR, as every
    // class 1): filtered, it is listed at its second row. BOTH is an account
    // and a category.
    const std::vector<Case> cases = {
        {"all", false, false, "", {"1000", "7000", "2000", "BOTH", "4000", "5000"}},
        {"unkeyed", true, false, "", {"1000", "7000", "2000", "BOTH", "4000", "5000"}},
        {"balance sheet", false, true, "", {"1000", "2000", "7000"}},
        {"currency", false, false, "EUR", {"1000", "7000"}},
    };
    // Each case uses a fresh book so key column changes and added rows do not carry over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContBase* book = Open(110, 110);
        ASSERT_NE(book, nullptr);
        ODTabDati* accounts = book->GetAccounts();
        ODTabDati* categories = book->GetCategories();
        ASSERT_NE(categories, nullptr);
        // 1000 and 7000 each appear twice; "" and ":1" are not listed. Balance sheet keeps 1000
        // (class 1), 2000 (class 2) and 7000 only through its class 1 row, which places it last.
        accounts->ReplaceAllRows(rows({{"1000", "1"},
                                       {"", "1"},
                                       {":1", ""},
                                       {"7000", "3"},
                                       {"2000", "2"},
                                       {"1000", "2"},
                                       {"7000", "1"},
                                       {"BOTH", "3"}}));
        categories->ReplaceAllRows(rows({{"4000", "4"}, {"BOTH", "4"}, {"4000", "3"}, {"5000", "3"}}));
        // Setting key column 0 makes Categories unkeyed; the listed codes must stay the same.
        if (c.unkeyed) categories->SetKeyColumn(0);
        AccountSelectionList list;
        list.balanceSheetOnly = c.balanceSheet;
        list.currencyFilter = Utf8ToText(c.currency);
        EXPECT_EQ(filled(list, accounts, categories), c.expected);
        // The balance table applies no filter, so it is only compared in the unfiltered cases.
        const bool unfiltered = !c.balanceSheet && !c.currency[0];
        if (unfiltered) {
            EXPECT_EQ(tabled(accounts, categories), c.expected);
        }

        // A row added behind the key index's back is listed all the same.
        RowRecord added;
        added.SetCellText(kKey, u"6000");
        added.SetCellText(kBClass, u"2");
        // Appended on the rows directly, so the key index does not know the row; class 2 without
        // currency, so the currency filter drops it.
        categories->GetRows().Append(added, true);
        Codes more = c.expected;
        if (!c.currency[0]) more.push_back("6000");
        EXPECT_EQ(filled(list, accounts, categories), more);
        if (unfiltered) {
            EXPECT_EQ(tabled(accounts, categories), more);
        }
    }
}

TEST_F(ConversionTest, SettingsCopyKeepsWhatBelongsToTheKind) {
    ContCassa* book = CashBook();
    ASSERT_NE(book, nullptr);
    AccountingProperties& theirs = book->GetProperties();
    theirs.costCentreSignFromCategory = true;
    // Properties that belong to the cash-book kind or to this file alone, besides shared ones such
    // as opening date, base currency and address.
    theirs.previousYearFile = u"old.ac2";
    theirs.takeOverPreviousDescriptions = true;
    theirs.lockActiveDate = u"20240131";
    theirs.lockPassword = u"secret";
    theirs.previousYearFileHash = u"abc";
    theirs.minusAsSegmentSeparator = true;
    theirs.openingDate = u"20240101";
    theirs.baseCurrency = u"CHF";
    theirs.addressCity = u"Bern";
    book->GetReportTexts().SetText(1, CStringW(u"title"));

    ContBase* mine = Open(100, 100);
    ASSERT_NE(mine, nullptr);
    AccountingProperties& own = mine->GetProperties();
    own.previousYearFile = u"mine.ac2";
    own.takeOverPreviousDescriptions = false;
    own.costCentreSignFromCategory = false;
    // Into a double-entry file: the cash-book settings, the lock, the hash and the minus separator
    // stay as they were; opening date, base currency and address come over; with 1 the report
    // texts do not.
    mine->CopySettingsFrom(book->GetDocument(), 1);
    EXPECT_FALSE(own.costCentreSignFromCategory);
    EXPECT_EQ(own.previousYearFile, CStringW(u"mine.ac2"));
    EXPECT_FALSE(own.takeOverPreviousDescriptions);
    EXPECT_FALSE(own.lockActiveDate.HasText());
    EXPECT_FALSE(own.lockPassword.HasText());
    EXPECT_FALSE(own.previousYearFileHash.HasText());
    EXPECT_FALSE(own.minusAsSegmentSeparator);
    EXPECT_EQ(own.openingDate, CStringW(u"20240101"));
    EXPECT_EQ(own.baseCurrency, CStringW(u"CHF"));
    EXPECT_EQ(own.addressCity, CStringW(u"Bern"));
    CStringW text;
    EXPECT_FALSE(mine->GetReportTexts().GetText(1, text) && text.HasText());
    // With 0 the report texts come over as well.
    mine->CopySettingsFrom(book->GetDocument(), 0);
    EXPECT_TRUE(mine->GetReportTexts().GetText(1, text));
    EXPECT_EQ(text, CStringW(u"title"));

    // Between cash books the kind's own settings come along.
    ContBase* other = Open(130, 110);
    ASSERT_NE(other, nullptr);
    other->CopySettingsFrom(book->GetDocument(), 1);
    // Between two cash books the cash-book settings are copied too.
    EXPECT_TRUE(other->GetProperties().costCentreSignFromCategory);
    EXPECT_EQ(other->GetProperties().previousYearFile, CStringW(u"old.ac2"));
    EXPECT_TRUE(other->GetProperties().takeOverPreviousDescriptions);
}

TEST_F(ConversionTest, CancelledOrRefusedConversionsMakeNoFile) {
    ContDoppia* source = CompanyFile();
    ASSERT_NE(source, nullptr);
    const auto before = Snapshot(source->GetDocument());
    const int documents = list.GetCount();
    // The list cancelled; a text that is no kind of the list.
    EXPECT_EQ(Convert(source, ""), nullptr);
    EXPECT_EQ(Convert(source, "100.140.100"), nullptr);
    // The settings dialog cancelled.
    prompts.ScriptNewFileSettings([](NewFileDescriptor&) { return false; });
    EXPECT_EQ(Convert(source, "110.100.100"), nullptr);
    EXPECT_EQ(Convert(source, "100.100.100"), nullptr);
    EXPECT_EQ(list.GetCount(), documents);
    EXPECT_TRUE(host.shown.empty());
    // Without an active window nothing is asked.
    source->GetDocument()->SetActiveWindow(nullptr);
    host.offered.clear();
    prompts.ScriptNewFileSettings([](NewFileDescriptor&) { return true; });
    EXPECT_EQ(Convert(source, "110.100.100"), nullptr);
    EXPECT_TRUE(host.offered.empty());
    EXPECT_EQ(Snapshot(source->GetDocument()), before);
}

TEST_F(ConversionTest, DamagedRowsConvertWithoutLosingTheSource) {
    ContDoppia* source = CompanyFile();
    ASSERT_NE(source, nullptr);
    ODTabDati* accounts = source->GetAccounts();
    // A group row, a class that is no digit, an empty row.
    Type(accounts, {{kGroup, "G1"}, {kDescription, "Group"}});
    Type(accounts, {{kKey, "5000"}, {kBClass, "x"}});
    ASSERT_TRUE(accounts->AppendEmptyRow());
    // Codes missing from Accounts, an empty row, a row of one side only.
    Transaction(source, {{kDebit, "9999"}, {kCredit, "4000"}, {kAmount, "5"}});
    ASSERT_TRUE(source->GetTransactions()->AppendEmptyRow());
    Transaction(source, {{kCredit, "3000"}, {kAmount, "7"}});
    source->GetDocument()->UpdateAfterChange();
    messages.Clear(true);
    const auto before = Snapshot(source->GetDocument());

    for (const char* target : {"110.100.100", "100.100.100", "100.130.100"}) {
        SCOPED_TRACE(target);
        // The base currency is set before each conversion; without it AMultiCurrencyTarget shows a
        // conversion can be refused.
        source->GetProperties().baseCurrency = u"CHF";
        ContBase* made = Convert(source, target);
        ASSERT_NE(made, nullptr);
        // The row with the odd class must come through in each target.
        EXPECT_NE(RowOf(made->GetAccounts(), "5000"), -1);
        EXPECT_EQ(Snapshot(source->GetDocument()), before);
    }
    // The simple-accounting file: the missing code stays on its row as an account.
    ContBase* simple = Convert(source, "110.100.100");
    ASSERT_NE(simple, nullptr);
    const std::vector<std::string> rows = Rows(simple->GetTransactions(), {kRowAccount, kCategory, kIncome, kExpenses});
    // 9999 stays the row account with 4000 as income, and the credit-only 3000 row becomes income
    // 7 without an account.
    EXPECT_NE(std::find(rows.begin(), rows.end(), "1357=9999 1350=4000 1351=5.00"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "1350=3000 1351=7.00"), rows.end());

    // A cash book that lost its Categories table still converts.
    ContCassa* book = CashBook();
    ASSERT_NE(book, nullptr);
    // After the unit is deleted, BindTables rebinds the logic's tables so GetCategories reflects
    // its absence.
    book->GetDocument()->DeleteUnit(ContBase::kCategoriesId);
    book->BindTables();
    ContBase* fromBook = Convert(book, "100.100.100");
    ASSERT_NE(fromBook, nullptr);
    // Both cash-book transactions still come over.
    EXPECT_EQ(Rows(fromBook->GetTransactions(), {kDebit}).size(), 2u);
}

} // namespace
