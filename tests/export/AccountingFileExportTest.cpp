// The whole-file export of an accounting file: the chosen tables, the
// transactions' computed columns, Accounts and Categories by period, and a
// document that is afterwards as it was.
#include "AccountingExportFixture.h"

#include <fstream>

#include "accounting/AccountingProperties.h"
#include "document/ColonnaList.h"
#include "document/RigaList.h"
#include "document/TipoVisteList.h"
#include "export/CB_ArchiviaTo.h"
#include "export/CB_ArchiviaTo_parametri.h"
#include "export/ConvToExcel.h"
#include "export/ConvertToPage.h"
#include "services/CmdExecute_param.h"
#include "services/MessageRecord.h"

namespace accountingexport {
namespace {

using exporttest::Xmllint;
using exporttest::XPath;

// Double entry with VAT, transactions March to October, no accounting dates.
constexpr const char* kSpringToAutumn =
    "document accounts.qv2 100.110\n"
    "currency CHF\n"
    "table Accounts\n"
    "fields Group | Account | Description | BClass | Gr\n"
    "row | 1000 | Cash | 1 | 1\n"
    "row | 1020 | Bank account | 1 | 1\n"
    "row | 2200 | VAT due | 2 | 2\n"
    "row | 2800 | Share capital | 2 | 2\n"
    "row | 6000 | Rent | 3 | 3\n"
    "table VatCodes\n"
    "fields VatCode | Description | IsDue | AmountType | VatRate | VatAccount\n"
    "row V22 | Sales 22 | 1 | 0 | 22 | 2200\n"
    "table Transactions\n"
    "fields Date | Doc | Description | AccountDebit | AccountCredit | Amount | VatCode\n"
    "row 20240302 | 1 | Share capital paid in | 1020 | 2800 | 50000.00 |\n"
    "row 20240311 | 2 | Cash sale | 1000 | 6000 | 122.00 | V22\n"
    "row 20240605 | 3 | Rent June | 6000 | 1020 | 2400.00 |\n"
    "row 20241015 | 4 | Cash withdrawal | 1000 | 1020 | 300.00 |\n"
    "row 20241020 | 5 | Cash sale | 1000 | 6000 | 244.00 | V22\n";

// Same helper as in the options test: a command string reduced to its named values.
NamedValues Request(const std::string& text) {
    CmdExecute_param request;
    request.ReadCommandString(Utf8ToText(text));
    return request.values;
}

// What an export must leave as it found it: every table's rows and views.
struct Snapshot {
    std::vector<std::string> rows;
    std::vector<int> columns;

    // A missing table gives an empty snapshot, so two snapshots of a table absent both times
    // compare equal.
    static Snapshot Of(const ODTabDati* table) {
        Snapshot shot;
        if (!table) return shot;
        const ColonnaList& base = table->GetBaseColumns();
        for (int i = 0; i < base.GetCount(); ++i)
            if (const ColumnRecord* column = base.ColumnAt(i)) shot.columns.push_back(column->Number);
        const RigaList& rows = table->GetRows();
        for (int row = 0; row < rows.GetCount(); ++row) {
            std::string line;
            // Every column number from 1 to 19999 is probed. A non-empty cell adds "column=text;",
            // so a row with Cash in column 2 gives "2=Cash;". Cells beyond that range are not
            // compared.
            for (int column = 1; column < 20000; ++column) {
                CStringW text;
                if (rows.GetCellText(row, column, text) && text.HasText())
                    line += std::to_string(column) + "=" + TextToUtf8(text) + ";";
            }
            shot.rows.push_back(line);
        }
        return shot;
    }
    bool operator==(const Snapshot& other) const { return rows == other.rows && columns == other.columns; }
};

class AccountingFileExportTest : public AccountingExportFixture {
protected:
    // The five tables are taken in a fixed order, so two vectors compare position by position.
    std::vector<Snapshot> TakeAll() const {
        std::vector<Snapshot> all;
        for (const int id : {ContBase::kAccountsId, ContBase::kCategoriesId, ContBase::kTransactionsId,
                             ContBase::kVatCodesId, ContBase::kTotalsId})
            all.push_back(Snapshot::Of(document->GetTable(id)));
        return all;
    }
    // Defaults come first and the command parameters override them. cmd_p1 puts the output in the
    // fixture folder. Execute(false) runs without the options sheet, which Execute(true) shows in
    // the sheet test.
    bool Export(int type, const std::string& request, const std::string& file) {
        CB_ArchiviaTo exporter(document, type);
        exporter.SetDefaultOptions();
        exporter.ReadCommandParameters(Request(request + " cmd_p1=" + File(file).string()));
        return exporter.Execute(false);
    }
};

TEST_F(AccountingFileExportTest, ExcelWorkbookHoldsTheTablesAndOneColumnGroupPerMonth) {
    ASSERT_XMLLINT();
    ContBase* logic = Open(kSpringToAutumn);
    ASSERT_NE(logic, nullptr);
    const std::vector<Snapshot> before = TakeAll();
    const AccountingProperties properties = logic->GetProperties();

    ASSERT_TRUE(Export(3, "export_include=aIMN export_include_ma=1 export_include_mv=3", "acc.excel.xml"));
    const fs::path out = File("acc.excel.xml");
    EXPECT_EQ(Xmllint(out, false).exitCode, 0) << Xmllint(out, false).output;
    const std::string ws = "/*[local-name()='Workbook']/*[local-name()='Worksheet']";
    for (const char* name : {"Accounts", "Transactions", "VatCodes", "AccountsPeriods"})
        EXPECT_EQ(XPath(out, "count(" + ws + "[@*[local-name()='Name']='" + name + "'])"), "1") << name;

    // Twelve months of five columns each, debit and credit hidden.
    auto hidden = [&](const std::string& sheet) {
        return std::stoi(XPath(
            out, "count(" + ws + "[@*[local-name()='Name']='" + sheet +
                     "']/*[local-name()='Table']/*[local-name()='Column'][@*[local-name()='Hidden']='1'])"));
    };
    // The Accounts sheet's own hidden columns are subtracted. What is left is two per month over
    // twelve months, 24.
    EXPECT_EQ(hidden("AccountsPeriods") - hidden("Accounts"), 24);

    // The computed columns went out with the transactions ...
    const std::string bytes = ReadAll(out);
    EXPECT_NE(bytes.find("ProbableIndexGroup"), std::string::npos);
    // ... and the document is as it was.
    EXPECT_TRUE(TakeAll() == before);
    // Exporting by period must restore the period settings it changed in the properties.
    EXPECT_EQ(logic->GetProperties().balanceByPeriodOptions.period.periodOn,
              properties.balanceByPeriodOptions.period.periodOn);
    EXPECT_EQ(TextToUtf8(logic->GetProperties().journalPeriod.begin),
              TextToUtf8(properties.journalPeriod.begin));
}

TEST_F(AccountingFileExportTest, PeriodCountFollowsKindAndLimit) {
    ContBase* logic = Open(kSpringToAutumn);
    ASSERT_NE(logic, nullptr);
    const struct {
        const char* request;
        int groups;
    } kCases[] = {
        {"export_include=IM export_include_ma=1", 12},
        {"export_include=Im export_include_ma=1", 8},
        {"export_include=IM export_include_ma=3", 4},
        {"export_include=IM export_include_ma=-7", 12},
        {"export_include=IM export_include_ma=-1 export_include_mm=5", 5},
        {"export_include=IM export_include_ma=12", 1},
    };
    for (const auto& c : kCases) {
        ASSERT_TRUE(Export(2, c.request, "acc.xml")) << c.request;
        const std::string bytes = ReadAll(File("acc.xml"));
        int groups = 0;
        // Each of the forty numbers 15000, 15010, … 15390 that appears as a Number element counts
        // as one group, and this count is compared with the cases.
        for (int d = 1; d <= 40; ++d)
            if (bytes.find("<Number>" + std::to_string(d * 10 + 14990) + "</Number>") != std::string::npos)
                ++groups;
        EXPECT_EQ(groups, c.groups) << c.request;
    }
}

// kDoubleEntry has no Categories or VatCodes table. Tables that are absent are skipped rather than
// failed.
TEST_F(AccountingFileExportTest, TablesFollowTheIncludeChoices) {
    ContBase* logic = Open(kDoubleEntry);
    ASSERT_NE(logic, nullptr);
    CB_ArchiviaTo exporter(document, 2);
    CB_ArchiviaTo_parametri& options = exporter.GetAccountingOptions();
    EXPECT_TRUE(options.hasAccounts);
    EXPECT_FALSE(options.hasCategories);
    const struct {
        int table;
        bool CB_ArchiviaTo_parametri::*flag;
    } kCases[] = {
        {ContBase::kAccountsId, &CB_ArchiviaTo_parametri::includeAccounts},
        {ContBase::kTransactionsId, &CB_ArchiviaTo_parametri::includeTransactions},
        {ContBase::kVatCodesId, &CB_ArchiviaTo_parametri::includeVatReport},
        {ContBase::kTotalsId, &CB_ArchiviaTo_parametri::includeTotals},
    };
    for (const auto& c : kCases) {
        ODTabDati* table = document->GetTable(c.table);
        if (!table) continue;
        options.*c.flag = true;
        // With its flag on, a table is exported exactly when it saves rows. With the flag off it
        // never is, and a null table never is.
        EXPECT_EQ(exporter.ShouldExportUnit(table), table->GetSaveRows()) << c.table;
        options.*c.flag = false;
        EXPECT_FALSE(exporter.ShouldExportUnit(table)) << c.table;
    }
    EXPECT_FALSE(exporter.ShouldExportUnit(nullptr));
}

// Neither period nor transactions give a range. The export must still succeed, writing the
// Accounts table but no by-period table.
TEST_F(AccountingFileExportTest, NoUsableRangeWritesNoPeriodTablesAndSucceeds) {
    ContBase* logic = Open("document accounts.qv2 100.110\n"
                           "currency CHF\n"
                           "table Accounts\n"
                           "fields Group | Account | Description | BClass | Gr\n"
                           "row | 1000 | Cash | 1 | 1\n");
    ASSERT_NE(logic, nullptr);
    ASSERT_TRUE(Export(2, "export_include=IM", "empty.xml"));
    const std::string bytes = ReadAll(File("empty.xml"));
    EXPECT_EQ(bytes.find("AccountsPeriods"), std::string::npos);
    EXPECT_NE(bytes.find("<Table ID=\"Accounts\">"), std::string::npos);
}

TEST_F(AccountingFileExportTest, UnwritableTargetFailsAndLeavesTheOldFile) {
    ContBase* logic = Open(kSpringToAutumn);
    ASSERT_NE(logic, nullptr);
    const std::vector<Snapshot> before = TakeAll();
    fs::create_directory(File("folder.xml"));
    const std::string own = ReadAll(File("accounts.qv2"));
    // The three targets are an existing directory, a file in a folder that does not exist, and the
    // open document's own file. Messages are cleared each round, so exactly one message 3061
    // naming the target must come from each attempt.
    for (const char* target : {"folder.xml", "missing/acc.xml", "accounts.qv2"}) {
        messages.Clear(true);
        EXPECT_FALSE(Export(2, "export_include=IM", target)) << target;
        EXPECT_EQ(CountMessages(3061), 1) << target;
        EXPECT_EQ(SubjectOf(3061), File(target).string()) << target;
        EXPECT_TRUE(TakeAll() == before) << target;
    }
    // A failed export neither replaces the directory, nor creates the missing folder, nor touches
    // the document's saved file.
    EXPECT_TRUE(fs::is_directory(File("folder.xml")));
    EXPECT_FALSE(fs::exists(File("missing")));
    EXPECT_EQ(ReadAll(File("accounts.qv2")), own);
}

TEST_F(AccountingFileExportTest, TheDocumentListMakesTheAccountingExporterForAccountingFiles) {
    ASSERT_NE(Open(kSpringToAutumn), nullptr);
    std::unique_ptr<WholeFileExporter> exporter = list.MakeWholeFileExporter(*document, kExportExcel);
    EXPECT_NE(dynamic_cast<CB_ArchiviaTo*>(exporter.get()), nullptr);
    // A plain document from the option-sheet fixture's kDescription still gets a whole-file
    // exporter, but not the accounting one.
    OrvCartella* plain = Build(kDescription);
    ASSERT_NE(plain, nullptr);
    exporter = list.MakeWholeFileExporter(*plain, kExportExcel);
    EXPECT_NE(exporter, nullptr);
    EXPECT_EQ(dynamic_cast<CB_ArchiviaTo*>(exporter.get()), nullptr);
}

TEST_F(AccountingFileExportTest, SheetEditsTheAccountingRecordAndStoresItOnOk) {
    ASSERT_NE(Open(kSpringToAutumn), nullptr);
    std::vector<PromptService::ExportSheet> sheets;
    bool ok = false;
    // The script runs once for each Execute(true) and records the sheet. It edits the record it is
    // given and returns ok, which is captured by reference, so the same script first cancels and
    // later accepts.
    prompts.ScriptExportOptions([&](const PromptService::ExportSheet& sheet, ConvertTo_Parametri& options) {
        sheets.push_back(sheet);
        auto* accounting = dynamic_cast<CB_ArchiviaTo_parametri*>(&options);
        EXPECT_NE(accounting, nullptr);
        if (!accounting) return false;
        // The period page starts from the transactions' dates.
        EXPECT_EQ(TextToUtf8(accounting->period.firstDate), "20240302");
        // The include page edits this very record.
        std::unique_ptr<ConvertToPage> page = ConvertToPage::Make(5035, document, &options);
        EXPECT_NE(page, nullptr);
        if (page) {
            page->SetupWindow();
            page->SetChecked(33, false);
            page->SaveToOptions();
        }
        accounting->period.periodOn = true;
        accounting->period.begin = Utf8ToText("20240401");
        accounting->period.end = Utf8ToText("20240630");
        options.displayFile = false;
        options.SetStartPage(2);
        return ok;
    });
    // Reads back what the accepted run stored in the document's parameter rows under
    // VARIA/Archiviaexcel. It returns null when nothing was stored.
    auto stored = [&] {
        CB_ArchiviaTo_parametri probe(3);
        return probe.LoadFromParams(document->GetParamRows(), CStringW(u"VARIA"), CStringW(u"Archiviaexcel"),
                                    CStringW())
                   ? std::make_unique<CB_ArchiviaTo_parametri>(probe)
                   : nullptr;
    };

    // A cancelled sheet stores no options and writes no file.
    CB_ArchiviaTo cancelled(document, 3);
    cancelled.LoadOptions();
    EXPECT_FALSE(cancelled.Execute(true));
    EXPECT_EQ(stored(), nullptr);
    EXPECT_FALSE(fs::exists(File("accounts.excel.xml")));

    ok = true;
    CB_ArchiviaTo accepted(document, 3);
    accepted.LoadOptions();
    EXPECT_TRUE(accepted.Execute(true));
    EXPECT_TRUE(fs::exists(File("accounts.excel.xml")));
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[1].pages, (std::vector<int>{4043, 5035, 5010, 5001}));
    EXPECT_TRUE(sheets[1].hideSelection);
    const auto record = stored();
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->includeTotals);
    EXPECT_EQ(record->GetStartPage(), 2);
    // The period set on the record was also copied into the VAT options before storing, so the VAT
    // report uses the export period.
    EXPECT_TRUE(record->vatOptions.period.periodOn);
    EXPECT_EQ(TextToUtf8(record->vatOptions.period.end), "20240630");

    CB_ArchiviaTo html(document, 1);
    html.LoadOptions();
    // Only the sheet's page list is checked here. The script still returns true, but the result of
    // the run is not asserted.
    html.Execute(true);
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[2].pages, (std::vector<int>{4040, 5035, 5010, 4041, 5001}));
}

// The parts after the tables: the VAT report once per quarter and the card of
// every account, in each format, with the document as it was afterwards.
TEST_F(AccountingFileExportTest, EveryFormatCarriesTheVatQuartersAndOneCardPerAccount) {
    ASSERT_XMLLINT();
    ContBase* logic = Open(kSpringToAutumn);
    ASSERT_NE(logic, nullptr);
    const std::string request = "export_include=AIMNL export_include_ma=1 export_include_mv=3";
    const char* const kCards[] = {"1000", "1020", "2200", "2800", "6000"};

    // The VAT report the export leaves is that of the export period, as an
    // export of the same format without the quarters leaves it; HTML goes last.
    ASSERT_TRUE(Export(1, "export_include=AIMnl", "plain.html"));
    const Snapshot vatReport = Snapshot::Of(logic->GetVatReport());
    EXPECT_FALSE(vatReport.rows.empty());
    // The headings name the period the rows are of.
    auto headings = [&] {
        ColonnaList view;
        logic->GetVatReport()->GetViews().GetView(view, 0);
        std::string all;
        for (int i = 0; i < view.GetCount(); ++i)
            if (const ColumnRecord* column = view.ColumnAt(i)) all += TextToUtf8(column->GetHeader2()) + "|";
        return all;
    };
    const std::string vatHeadings = headings();
    const std::vector<Snapshot> before = TakeAll();

    ASSERT_TRUE(Export(3, request, "acc.excel.xml"));
    fs::path out = File("acc.excel.xml");
    EXPECT_EQ(Xmllint(out, false).exitCode, 0) << Xmllint(out, false).output;
    const std::string ws = "/*[local-name()='Workbook']/*[local-name()='Worksheet']";
    auto sheets = [&](const std::string& name) {
        return XPath(out, "count(" + ws + "[@*[local-name()='Name']='" + name + "'])");
    };
    // A quarterly VAT kind over the twelve months gives four extra sheets, _1 to _4, beside the
    // plain VatReport, and no _5.
    for (const char* name :
         {"VatReport", "VatReport_1", "VatReport_2", "VatReport_3", "VatReport_4", "AccountsPeriods"})
        EXPECT_EQ(sheets(name), "1") << name;
    EXPECT_EQ(sheets("VatReport_5"), "0");
    for (const char* code : kCards)
        EXPECT_EQ(sheets(std::string("AccountCard_") + code), "1") << code;
    // The five cards named are all there is: the prefix count equals the number of accounts in
    // kSpringToAutumn.
    EXPECT_EQ(XPath(out, "count(" + ws + "[starts-with(@*[local-name()='Name'],'AccountCard')])"), "5");

    ASSERT_TRUE(Export(2, request, "acc.xml"));
    out = File("acc.xml");
    EXPECT_EQ(Xmllint(out, false).exitCode, 0) << Xmllint(out, false).output;
    // In the XML format each part is one element, holding one FieldList as its first child and
    // then its tables, none of which repeats a FieldList. There are four VAT quarters and five
    // cards, chosen by the first letter of the part's name.
    for (const char* part : {"VatReportPeriods", "AccountsCards"}) {
        const std::string element = "/*/*[local-name()='" + std::string(part) + "']";
        EXPECT_EQ(XPath(out, "count(" + element + ")"), "1") << part;
        EXPECT_EQ(XPath(out, "count(" + element + "/*[1][local-name()='FieldList'])"), "1") << part;
        EXPECT_EQ(XPath(out, "count(" + element + "/*[local-name()='FieldList'])"), "1") << part;
        EXPECT_EQ(XPath(out, "count(" + element + "/*[local-name()='Table'])"), part[0] == 'V' ? "4" : "5")
            << part;
        EXPECT_EQ(XPath(out, "count(" + element + "/*[local-name()='Table']/*[local-name()='FieldList'])"),
                  "0")
            << part;
    }

    ASSERT_TRUE(Export(1, request, "acc.html"));
    out = File("acc.html");
    EXPECT_EQ(Xmllint(out, true).exitCode, 0) << Xmllint(out, true).output;
    const std::string bytes = ReadAll(out);
    const size_t heading = bytes.find("<h2>Account cards (in account number order)</h2>");
    ASSERT_NE(heading, std::string::npos);
    // Every card is listed under the heading and links to its table.
    for (const char* code : kCards) {
        const std::string anchor = std::string("AccountCard_") + code;
        // Each link must come after the heading, so the list of cards sits under it. Each card's
        // div must exist as the link's target.
        EXPECT_GT(bytes.find("<a href=\"#" + anchor + "\">"), heading) << code;
        EXPECT_NE(bytes.find("<div id=\"" + anchor + "\">"), std::string::npos) << code;
    }
    EXPECT_NE(bytes.find("<a href=\"#VatReport_4\">"), std::string::npos);

    // Checked after all three formats: the tables, the VAT report's rows and headings are as
    // before, and the account card notifies its views again.
    EXPECT_TRUE(TakeAll() == before);
    EXPECT_TRUE(Snapshot::Of(logic->GetVatReport()) == vatReport);
    EXPECT_EQ(headings(), vatHeadings);
    EXPECT_TRUE(logic->GetAccountCard()->IsNotifyViews());
}

TEST_F(AccountingFileExportTest, ACashBookWritesCategoriesByPeriodAndTheCategoriesCards) {
    ASSERT_XMLLINT();
    ASSERT_NE(Open(kCashBook), nullptr);
    // Kind 6 on the cash book checks that Categories, not Accounts, get the by-period sheet. The
    // cards are written per category.
    ASSERT_TRUE(Export(3, "export_include=aIMN export_include_ma=6", "cash.excel.xml"));
    const fs::path out = File("cash.excel.xml");
    EXPECT_EQ(Xmllint(out, false).exitCode, 0) << Xmllint(out, false).output;
    const std::string ws = "/*[local-name()='Workbook']/*[local-name()='Worksheet']";
    for (const char* name : {"CategoriesPeriods", "AccountCard_SALES", "AccountCard_RENT"})
        EXPECT_EQ(XPath(out, "count(" + ws + "[@*[local-name()='Name']='" + name + "'])"), "1") << name;

    // Without VAT the sheet has no VAT options page.
    std::vector<int> pages;
    prompts.ScriptExportOptions([&](const PromptService::ExportSheet& sheet, ConvertTo_Parametri&) {
        pages = sheet.pages;
        return false;
    });
    CB_ArchiviaTo exporter(document, 3);
    exporter.LoadOptions();
    EXPECT_FALSE(exporter.Execute(true));
    // Without VAT codes the sheet ends at 5010, with no 5001 page.
    EXPECT_EQ(pages, (std::vector<int>{4043, 5035, 5010}));
}

// Without a usable range the period parts write nothing; the cards still go out.
TEST_F(AccountingFileExportTest, WithoutARangeTheCardsAreStillWritten) {
    ASSERT_NE(Open("document accounts.qv2 100.110\n"
                   "currency CHF\n"
                   "table Accounts\n"
                   "fields Group | Account | Description | BClass | Gr\n"
                   "row | 1000 | Cash | 1 | 1\n"),
              nullptr);
    ASSERT_TRUE(Export(2, "export_include=IMLN", "empty.xml"));
    const std::string bytes = ReadAll(File("empty.xml"));
    EXPECT_EQ(bytes.find("AccountsPeriods"), std::string::npos);
    // Without a range no VAT report table with a period text is written, yet the cards part is
    // still opened and closed.
    EXPECT_EQ(bytes.find("<Table ID=\"VatReport\">\r\n<PeriodTxt>"), std::string::npos);
    EXPECT_NE(bytes.find("<AccountsCards>"), std::string::npos);
    EXPECT_NE(bytes.find("</AccountsCards>"), std::string::npos);
}

// A file lacking a table a part needs still gives a well-formed file.
TEST_F(AccountingFileExportTest, AFileWithoutATablePartsNeedStillExports) {
    ASSERT_XMLLINT();
    ContBase* logic = Open(kSpringToAutumn);
    ASSERT_NE(logic, nullptr);
    // One table after the other goes.
    for (const int missing : {ContBase::kAccountCardId, ContBase::kVatReportId, ContBase::kTransactionsId}) {
        // As a file without the table is bound when it is loaded.
        ASSERT_TRUE(document->DeleteUnit(missing)) << missing;
        logic->BindTables();
        ASSERT_EQ(document->GetTable(missing), nullptr);
        for (const int type : {1, 2, 3}) {
            const std::string file = "missing" + std::to_string(type) + ".xml";
            EXPECT_TRUE(Export(type, "export_include=aIMNL export_include_ma=1", file)) << missing << " " << type;
            // The check uses non-HTML mode for every type, including the HTML one, which still has
            // to be well-formed.
            EXPECT_EQ(Xmllint(File(file), false).exitCode, 0) << missing << " " << type;
        }
    }
}

// A workbook whose third card cannot be written.
class ThirdCardFails : public ConvToExcel {
public:
    using ConvToExcel::ConvToExcel;
    // Counts the writes of the account-card table and refuses the third. The earlier cards have
    // already gone into the output by then.
    bool WriteTable(ExportText& out, ODTabDati* table) override {
        if (table && table->GetUnitId() == ContBase::kAccountCardId && ++cards_ == 3) return false;
        return ConvToExcel::WriteTable(out, table);
    }

private:
    int cards_ = 0;
};

class ExporterWithFailingCards : public CB_ArchiviaTo {
public:
    using CB_ArchiviaTo::CB_ArchiviaTo;
    // Swaps in the failing writer, built from the same options, before the base Export runs.
    bool Export() override {
        writer_ = std::make_unique<ThirdCardFails>(*options_);
        return CB_ArchiviaTo::Export();
    }
};

TEST_F(AccountingFileExportTest, AFailedCardFailsTheExportAndKeepsThePreviousFile) {
    ContBase* logic = Open(kSpringToAutumn);
    ASSERT_NE(logic, nullptr);
    const std::vector<Snapshot> before = TakeAll();
    const AccountingProperties properties = logic->GetProperties();
    {
        // A previous file at the target must survive a failed export unchanged.
        std::ofstream previous(File("acc.excel.xml"), std::ios::binary);
        previous << "previous workbook";
    }
    ExporterWithFailingCards exporter(document, 3);
    exporter.SetDefaultOptions();
    exporter.ReadCommandParameters(
        Request("export_include=aIMNL export_include_ma=1 cmd_p1=" + File("acc.excel.xml").string()));
    EXPECT_FALSE(exporter.Execute(false));
    EXPECT_EQ(CountMessages(3061), 1);
    EXPECT_EQ(SubjectOf(3061), File("acc.excel.xml").string());
    EXPECT_EQ(ReadAll(File("acc.excel.xml")), "previous workbook");
    // OtherFiles skips only the documents and their backups, so the previous workbook must be the
    // one file left, with no stray temporary file.
    EXPECT_EQ(OtherFiles(), 1);
    EXPECT_TRUE(TakeAll() == before);
    EXPECT_TRUE(logic->GetAccountCard()->IsNotifyViews());
    // The writer's repeated-table mode must be reset even though the write failed midway.
    EXPECT_FALSE(exporter.GetWriter()->GetOptions().repeatedTable);
    EXPECT_EQ(logic->GetProperties().journalPeriod.periodOn, properties.journalPeriod.periodOn);
}

} // namespace
} // namespace accountingexport
