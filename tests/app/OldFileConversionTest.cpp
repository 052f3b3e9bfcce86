// Every file of an older version that the loader's fuzz corpus and the old-file
// writers of the tests hold: opened with its conversion, saved as a current
// file, reopened; the saved tables hold what the converted document held,
// balances included, and the old file is left as it was.
#include "AppTestSupport.h"

#include "OldFile202Writer.h"
#include "OldFileWriter.h"

#include "document/DocumentFileHeader.h"
#include "document/DocumentList.h"
#include "document/DocumentLoader.h"
#include "document/DocumentSaver.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/OrvDataUnit.h"
#include "document/RowRecord.h"
#include "document/TipoFileKovrel.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Format 0, 300 or 400 behind a header, or a 2.02 file without one.
bool IsOldVersionFile(const fs::path& path) {
    const CStringW name = Utf8ToText(path.string());
    if (IsVersion2File(name)) return true;
    TipoFileKovrel stream(name);
    if (!stream.Open(TipoFile::kRead, false)) return false;
    DocumentFileHeader header;
    if (!ReadDocumentFileHeader(stream, header)) return false;
    return header.formatVersion == 0 || header.formatVersion == 300 || header.formatVersion == 400;
}

// The rows every table keeps in the file, cell by cell ("table/row/column" -> text).
std::map<std::string, std::string> SavedCells(const OrvCartella& document) {
    std::map<std::string, std::string> cells;
    for (int i = 0; const OrvDataUnit* unit = document.GetUnitAt(i); ++i) {
        const ODTabDati* table = dynamic_cast<const ODTabDati*>(unit);
        if (!table || !table->GetSaveRows() || table->GetUnitId() == OrvDataUnit::kParameterTableId) continue;
        const RigaList& rows = table->GetRows();
        for (int r = 0; r < rows.GetCount(); ++r) {
            const std::vector<CStringW> values = rows.RowAt(r)->Values().ValuesByKey();
            for (size_t c = 0; c < values.size(); ++c)
                if (values[c].HasText())
                    cells[std::to_string(table->GetUnitId()) + "/" + std::to_string(r) + "/" +
                          std::to_string(c)] = TextToUtf8(values[c]);
        }
    }
    return cells;
}

// An old file of the version: accounts (a cash book's categories), transactions
// with amounts, and (4.00) the parameter rows of a second currency when kind
// is 140 or 150 (a fixed rate), the exchange rates when kind is 120 (several
// currencies).
std::string OldAccounting(int group, int kind, int version) {
    auto table = [&](int id, const std::string& columns, const std::string& rows) {
        std::string s = "1 1111\n2 1110\n3 1 1=" + std::to_string(id) + "; 10=1; 11=1; 12=1\n2 1 1=0\n";
        s += "2 1106\n3 1 1=1\n3 1104\n4 1 1=Base; 2=1; 3=1\n" + columns;
        const std::string list = "2 1102\n3 1 2=1; 3=1\n" + rows;
        if (version == 300) s += "2 1102\n3 1 2=0; 3=2\n";
        s += list;
        if (version == 400) s += "2 1102\n3 1 2=0; 3=2\n";
        return s;
    };
    std::string s = "header " + std::to_string(group) + " " + std::to_string(kind) + " " +
                    std::to_string(version) + "\n0 1102\n1 1 1=103\n1 1103\n2 1 10=Firm; 20=2\n";
    if (group == 100) {
        // Double entry as the old versions numbered it: the opening and the
        // balance of an account in 24 and 25, a transaction's debit and credit
        // accounts and its amount in 50, 51 and 52.
        s += table(100,
                   "4 1105\n5 1 1=Account; 10=11; 12=1\n4 1105\n5 1 1=Description; 10=12; 12=1\n"
                   "4 1105\n5 1 1=Opening; 10=24; 12=1\n4 1105\n5 1 1=Balance; 10=25; 12=1\n",
                   "3 1103\n4 2 11=1000; 12=Cash\n3 1103\n4 2 11=3000; 12=Sales\n");
        s += table(103,
                   "4 1105\n5 1 1=Date; 10=10; 12=1\n4 1105\n5 1 1=Description; 10=12; 12=1\n"
                   "4 1105\n5 1 1=AccountDebit; 10=50; 12=1\n4 1105\n5 1 1=AccountCredit; 10=51; 12=1\n"
                   "4 1105\n5 1 1=Amount; 10=52; 12=1\n",
                   "3 1103\n4 2 10=20240105; 12=Sale; 50=1000; 51=3000; 52=125.50\n"
                   "3 1103\n4 2 10=20240106; 12=Refund; 50=3000; 51=1000; 52=20.25\n");
    } else {
        s += table(100, "4 1105\n5 1 1=Account; 10=11; 12=1\n4 1105\n5 1 1=Description; 10=12; 12=1\n",
                   "3 1103\n4 2 11=1000; 12=Cash\n3 1103\n4 2 11=3000; 12=Sales\n");
        s += table(103,
                   "4 1105\n5 1 1=Date; 10=10; 12=1\n4 1105\n5 1 1=Description; 10=12; 12=1\n"
                   "4 1105\n5 1 1=Debit; 10=14; 12=1\n4 1105\n5 1 1=Credit; 10=15; 12=1\n"
                   "4 1105\n5 1 1=Amount; 10=50; 12=1\n",
                   "3 1103\n4 2 10=20240105; 12=Sale; 14=1000; 15=3000; 50=125.50\n"
                   "3 1103\n4 2 10=20240106; 12=Refund; 14=3000; 15=1000; 50=20.25\n");
    }
    if (version == 400) {
        // The kinds with VAT keep their VAT codes and their VAT report.
        if (group == 100 && (kind == 110 || kind == 130 || kind == 150)) {
            s += table(110, "4 1105\n5 1 1=Code; 10=11; 12=1\n4 1105\n5 1 1=Rate; 10=16; 12=1\n",
                       "3 1103\n4 2 11=V8; 16=8.00\n");
            s += table(111, "4 1105\n5 1 1=Date; 10=10\n", "");
        }
        s += table(120, "4 1105\n5 1 1=Date; 10=10\n", "");
        s += table(150, "4 1105\n5 1 1=Group; 10=10\n", "");
        std::string params =
            "3 1103\n4 2 1010=CARTELLA; 1011=DATIBASECARTELLA; 1012=LangID_current; 1020=0\n";
        if (kind == 140 || kind == 150)
            for (const char* item :
                 {"DivisaBase; 1020=CHF", "DecimaliImportiDivisa; 1020=2", "Divisa2; 1020=EUR",
                  "Divisa2_Molt; 1020=1", "Divisa2_Cambio; 1020=1.5", "DecimaliImportiDivisa2; 1020=2"})
                params += std::string("3 1103\n4 2 1010=CONTADATIBASE; 1011=DIVISA; 1012=") + item + "\n";
        if (kind == 120) {
            for (const char* item : {"DivisaBase; 1020=CHF", "DecimaliImportiDivisa; 1020=2"})
                params += std::string("3 1103\n4 2 1010=CONTADATIBASE; 1011=DIVISA; 1012=") + item + "\n";
            s += table(105,
                       "4 1105\n5 1 1=Currency; 10=1010; 12=1\n4 1105\n5 1 1=Multiplier; 10=1013; 12=1\n"
                       "4 1105\n5 1 1=Rate; 10=1014; 12=1\n",
                       "3 1103\n4 2 1010=EUR; 1013=1; 1014=0.95\n");
        }
        s += table(50, "4 1105\n5 1 1=Key; 10=1010\n", params);
    }
    return s + "1 9999\n";
}

// The Balance cell of the account's row in Accounts ("?" when there is none).
std::string AccountBalance(const OrvCartella& document, const std::string& account) {
    const ODTabDati* accounts = document.GetTable(100);
    int balance = 0;
    int accountColumn = 0;
    if (!accounts || !accounts->GetBaseColumns().FindColumnById(CStringW(u"Balance"), balance, true) ||
        !accounts->GetBaseColumns().FindColumnById(CStringW(u"Account"), accountColumn, true))
        return "?";
    const RigaList& rows = accounts->GetRows();
    for (int r = 0; r < rows.GetCount(); ++r)
        if (TextToUtf8(rows.RowAt(r)->CellText(accountColumn)) == account)
            return TextToUtf8(rows.RowAt(r)->CellText(balance));
    return "?";
}

class OldFileConversionTest : public AppTestBase {
protected:
    // Opens the old file, saves it as a current file, reopens that: both
    // documents' saved cells are the same, the old file is unchanged. With
    // cash (a double-entry file of OldAccounting), that account's balance
    // after the conversion's recheck.
    void ConvertSaveReopen(const fs::path& old, const CStringW* password = nullptr,
                           const char* cash = nullptr) {
        DocumentList* list = GetDocumentList();
        ASSERT_NE(list, nullptr);
        const std::string before = ReadAll(old);
        bool wasOpen = false;
        OrvCartella* converted =
            list->OpenDocument(Utf8ToText(old.string()), password, wasOpen, false, false, false, true);
        ASSERT_NE(converted, nullptr) << "the old file does not open";
        EXPECT_TRUE(converted->IsConverted());
        if (cash) {
            EXPECT_EQ(AccountBalance(*converted, "1000"), cash);
        }
        const std::map<std::string, std::string> cells = SavedCells(*converted);
        EXPECT_FALSE(cells.empty());
        const fs::path saved = folder_ / "saved.qv2";
        fs::remove(saved);
        ASSERT_TRUE(DocumentSaver::SaveToPath(*converted, Utf8ToText(saved.string())));
        list->CloseAllWithoutQuestion();

        OrvCartella* reopened =
            list->OpenDocument(Utf8ToText(saved.string()), password, wasOpen, false, false, false, true);
        ASSERT_NE(reopened, nullptr) << "the saved file does not open again";
        EXPECT_FALSE(reopened->IsConverted());
        EXPECT_EQ(SavedCells(*reopened), cells);
        list->CloseAllWithoutQuestion();
        EXPECT_EQ(ReadAll(old), before);
    }
};

TEST_F(OldFileConversionTest, EveryOldFileOfTheFuzzCorpusSavesAndReopensWithItsContents) {
    const fs::path corpus = fs::path(ORV_SOURCE_DIR) / "tests/fuzz/corpus";
    const std::map<std::string, std::string> passwords = {{"v202_password.ac2", "secret"}};
    // Seeds of the damaged kind: a kind without logic, or a file cut short.
    const std::set<std::string> refused = {"version_300_legacy.qv2", "version_400.qv2",
                                           "version202_start.ac1",   "v202_old_kind.ac2",
                                           "v202_switches.ac2",      "v202_one_list.ac2"};
    int converted = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("version", 0) != 0 && name.rfind("v202_", 0) != 0) continue;
        if (!IsOldVersionFile(entry.path())) continue;
        SCOPED_TRACE(name);
        const fs::path copy = folder_ / name;
        fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing);
        const auto password = passwords.find(name);
        const CStringW given = password == passwords.end() ? CStringW() : Utf8ToText(password->second);
        if (refused.count(name)) {
            bool wasOpen = false;
            EXPECT_EQ(GetDocumentList()->OpenDocument(Utf8ToText(copy.string()), &given, wasOpen, false,
                                                      false, false, true),
                      nullptr);
            continue;
        }
        ConvertSaveReopen(copy, &given);
        ++converted;
    }
    // Every seed of 2.02, 3.00 and 4.00 that opens at all.
    EXPECT_EQ(converted, 16);
}

TEST_F(OldFileConversionTest, FilesOfTheOldFileWritersSaveAndReopenWithTheirContents) {
    struct Case {
        std::string name;
        std::string bytes;
    };
    std::vector<Case> cases;
    std::string bytes;
    ASSERT_TRUE(OldFile202Writer::ToBytes(OldFile202Writer::DoubleEntryDescription(25), bytes));
    cases.push_back({"double_entry.ac2", bytes});
    const int kinds[][3] = {{100, 100, 300}, {100, 100, 400}, {100, 120, 400}, {100, 140, 400},
                            {100, 150, 400}, {110, 100, 300}, {110, 100, 400}};
    for (const auto& [group, kind, version] : kinds) {
        std::string error;
        ASSERT_TRUE(OldFileWriter::FromText(OldAccounting(group, kind, version), bytes, error)) << error;
        cases.push_back(
            {std::to_string(group) + "_" + std::to_string(kind) + "_" + std::to_string(version) + ".qv2",
             bytes});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder_ / c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        // 125.50 in, 20.25 out: every double-entry kind posts them.
        ConvertSaveReopen(path, nullptr, c.name.rfind("100_", 0) == 0 ? "105.25" : nullptr);
    }
}

} // namespace
