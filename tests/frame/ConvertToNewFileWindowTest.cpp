// Tools > Convert to new file in the window: the company sample becomes a
// simple-accounting file with VAT in a second window, its balance-sheet
// accounts in Accounts and its profit-and-loss accounts in Categories, the
// balances as the source's and the source unchanged; a file that is no
// accounting file keeps the item greyed.
#include "AppWindowFixture.h"

#include "accounting/ContBase.h"
#include "accounting/ContCassa.h"
#include "app/frame/QtDataWindow.h"
#include "core/ListaContCampo.h"
#include "document/ODTabDati.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "services/MessageRecord.h"
#include "services/MsgMgr.h"

#include <QMdiSubWindow>

#include <map>

namespace {

// Command id passed to both QueryCommand and RunCommand, so one value covers both the enabled
// check and the run.
constexpr int kConvert = 2235;

// The scripted service that also keeps the texts of the last list offered.
class ListKeepingPrompts : public PromptService {
public:
    std::vector<std::string> offered;

protected:
    // Clears first so only the most recent list is kept, then records column 3 of each row cut to
    // 11 characters (the length of a code such as "110.110.100"). It then defers to the base so
    // the scripted choice still answers.
    bool DoChooseFromList(const CStringW& prompt, const ListaContCampo& rows, int helpTopic, bool editShown,
                          CStringW& key) override {
        offered.clear();
        for (int i = 0; i < rows.GetCount(); ++i) {
            ContCampo row;
            CStringW text;
            rows.GetAt(i, row);
            row.GetText(3, text);
            offered.push_back(TextToUtf8(text).substr(0, 11));
        }
        return PromptService::DoChooseFromList(prompt, rows, helpTopic, editShown, key);
    }
};

class ConvertToNewFileWindowTest : public AppWindowFixture {
protected:
    // Installs the list-keeping prompts, so the choice and settings each test scripts are what the
    // commands receive.
    void SetUp() override {
        AppWindowFixture::SetUp();
        SetPromptService(&prompts);
    }

    // Snapshots every data-table cell as "unitId/row/key" mapped to its text, skipping units that
    // are not ODTabDati. Comparing two snapshots shows whether any cell changed.
    static std::map<std::string, std::string> Cells(OrvCartella* document) {
        std::map<std::string, std::string> out;
        for (int u = 0; u < document->GetUnitCount(); ++u) {
            const ODTabDati* table = dynamic_cast<const ODTabDati*>(document->GetUnitAt(u));
            if (!table) continue;
            for (int i = 0; i < table->GetRowCount(); ++i) {
                const ContCampo& values = table->GetRows().RowAt(i)->Values();
                // NextKey(0) yields the first key, and the loop stops once a key is not positive.
                for (int key = values.NextKey(0); key > 0; key = values.NextKey(key)) {
                    CStringW text;
                    values.GetText(key, text);
                    out[std::to_string(table->GetUnitId()) + "/" + std::to_string(i) + "/" + std::to_string(key)] =
                        TextToUtf8(text);
                }
            }
        }
        return out;
    }
    static std::string Cell(const ODTabDati* table, int row, int column) {
        CStringW text;
        table->GetCellText(row, column, text);
        return TextToUtf8(text);
    }

    ListKeepingPrompts prompts;
};

TEST_F(ConvertToNewFileWindowTest, TheCompanyBecomesSimpleAccountingInASecondWindow) {
    const std::string path = DoubleEntryFile();
    ASSERT_FALSE(path.empty());
    Start();
    OrvCartella* source = Client().OpenFile(Utf8ToText(path));
    ASSERT_NE(source, nullptr);
    QApplication::processEvents();
    auto* sourceLogic = dynamic_cast<ContBase*>(source->GetAction());
    ASSERT_NE(sourceLogic, nullptr);
    const auto before = Cells(source);
    const bool wasModified = source->IsModified();
    const int windows = int(Client().subWindowList().size());

    ASSERT_TRUE(Frame().QueryCommand(kConvert).enabled);
    prompts.ScriptChoice(u"1"); // 110.110.100, the second of the list
    int settingsAsked = 0;
    // Counts the calls and returns true to accept the descriptor unchanged, so the test can check
    // the settings are asked exactly once.
    prompts.ScriptNewFileSettings([&settingsAsked](NewFileDescriptor&) {
        ++settingsAsked;
        return true;
    });
    ASSERT_TRUE(Frame().RunCommand(kConvert));
    QApplication::processEvents();

    // The order matters, since the scripted "1" picks by position in this list.
    EXPECT_EQ(prompts.offered, (std::vector<std::string>{"110.100.100", "110.110.100", "110.140.100", "110.150.100",
                                                         "100.100.100", "100.110.100", "100.120.100", "100.130.100"}));
    EXPECT_EQ(settingsAsked, 1);
    EXPECT_EQ(int(Client().subWindowList().size()), windows + 1);
    // After the command, the active window must hold the new document, not the source.
    QtDataWindow* window = Client().GetActiveDataWindow();
    ASSERT_NE(window, nullptr);
    OrvCartella* made = window->GetDocument();
    ASSERT_NE(made, source);
    EXPECT_EQ(made->GetFileType(), FileTypeTriple(110, 110, 100));
    EXPECT_EQ(CountMessages(5430), 0);
    // The full cell snapshot and the modified flag together show that converting never wrote into
    // the source.
    EXPECT_EQ(Cells(source), before);
    EXPECT_EQ(source->IsModified(), wasModified);

    // Saved and opened again: balance-sheet accounts in Accounts, the others
    // in Categories, every balance as the source's.
    const std::string madePath = (folder_ / "simple.qv2").string();
    // The file is saved and reopened so the checks below see what was persisted, not the in-memory
    // copy.
    ASSERT_TRUE(DocumentSaver::SaveToPath(*made, Utf8ToText(madePath)));
    ASSERT_TRUE(GetDocumentList()->Close(made, false));
    OrvCartella* reopened = Client().OpenFile(Utf8ToText(madePath));
    ASSERT_NE(reopened, nullptr);
    auto* simple = dynamic_cast<ContCassa*>(reopened->GetAction());
    ASSERT_NE(simple, nullptr);
    ASSERT_TRUE(simple->IsSimpleAccounting());
    int accountsSeen = 0;
    int categoriesSeen = 0;
    const ODTabDati* from = sourceLogic->GetAccounts();
    for (int i = 0; i < from->GetRowCount(); ++i) {
        const std::string key = Cell(from, i, 1011);
        // Empty keys and cost-centre codes are not looked up in either table.
        if (key.empty() || ContBase::IsCostCentreCode(Utf8ToText(key))) continue;
        const int bclass = Utf8ToText(Cell(from, i, 1013)).ToInt();
        // Decides the expected table. Class 3 or 4 with column 1024 empty goes to Categories;
        // class 3 with 1024 filled, or class 1, goes to Accounts.
        const bool category = (bclass == 3 || bclass == 4) && Cell(from, i, 1024).empty();
        int table = 0;
        int row = -1;
        // Streaming the key names the failing account in the assertion message.
        ASSERT_TRUE(simple->FindAccountOrCategory(Utf8ToText(key), table, row)) << key;
        EXPECT_EQ(table, category ? ContBase::kCategoriesId : ContBase::kAccountsId) << key;
        ++(category ? categoriesSeen : accountsSeen);
    }
    // Requiring both counts above zero proves the loop exercised both the Accounts and the
    // Categories branch.
    EXPECT_GT(accountsSeen, 0);
    EXPECT_GT(categoriesSeen, 0);
    EXPECT_TRUE(CompareAccountBalances(sourceLogic, simple, true));
    EXPECT_EQ(CountMessages(5430), 0);
}

TEST_F(ConvertToNewFileWindowTest, AFileThatIsNoAccountingFileKeepsTheItemGreyed) {
    // Copies the sample into the fixture folder, so the test works on a copy and not the shipped
    // sample.
    const std::filesystem::path books = folder_ / "books.qv2";
    std::filesystem::copy_file(std::filesystem::path(ORV_SAMPLES) / "books.qv2", books);
    Start();
    ASSERT_NE(Client().OpenFile(Utf8ToText(books.string())), nullptr);
    QApplication::processEvents();
    // The command is only queried here, never run; being disabled is the whole expectation.
    EXPECT_FALSE(Frame().QueryCommand(kConvert).enabled);
}

} // namespace
