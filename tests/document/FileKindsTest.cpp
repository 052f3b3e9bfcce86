/*
 * Tests the table of file kinds: the predicates and logic class chosen by group and kind, the
 * group and kind lists offered for choice, and template lists read from .cfg files and filtered by
 * language. It also covers the factory that builds a kind's logic through registered makers.
 * AllLogicMakers registers a RecordingLogic maker for each logic class while it lives, so factory
 * tests can see which class and label were chosen. TemplateFolder supplies a temporary directory
 * that is removed with all its contents afterwards.
 */
#include "document/FileKinds.h"

#include "TestKind.h"

#include "core/LangString.h"
#include "core/ListaContCampo.h"
#include "core/Utf8.h"
#include "document/NewFileDescriptor.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string U8(const CStringW& text) {
    return TextToUtf8(text);
}

// Copies row index out of the list and returns the text under key. Template rows hold group at key
// 1, kind at 2, title at 4, full path at 5 and countries at 6.
std::string Field(const ListaContCampo& list, int index, int key) {
    ContCampo row;
    list.GetAt(index, row);
    CStringW text;
    row.GetText(key, text);
    return U8(text);
}

// "key1|key3" of every row.
std::vector<std::string> Rows(const ListaContCampo& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back(Field(list, i, 1) + "|" + Field(list, i, 3));
    return out;
}

// A logic that remembers how the factory made it.
class RecordingLogic : public OrvAction {
public:
    // Keeps the file type from the descriptor the factory passed in, which the VAT test uses to
    // see a rewritten kind.
    RecordingLogic(OrvCartella* document, const NewFileDescriptor& descriptor, int labelKind,
                   FileKindLogic made)
        : OrvAction(document, &descriptor), type(descriptor.fileType), label(labelKind), logic(made) {}
    FileTypeTriple type;
    int label;
    FileKindLogic logic;
};

// Registers a recording maker for every logic class while it lives.
class AllLogicMakers {
public:
    // The five logic classes that have makers; kNone is left out because the factory makes nothing
    // for it.
    static constexpr FileKindLogic kAll[] = {FileKindLogic::kContDoppia, FileKindLogic::kContCassa,
                                             FileKindLogic::kStoricoCambi, FileKindLogic::kContProsp1,
                                             FileKindLogic::kOrvRubrica};
    AllLogicMakers() {
        for (FileKindLogic logic : kAll)
            RegisterLogicMaker(logic, [logic](OrvCartella* document, const NewFileDescriptor& d, int label) {
                return std::make_unique<RecordingLogic>(document, d, label, logic);
            });
    }
    // Registering nullptr removes the makers again, so tests outside this object's lifetime, such
    // as KindsWithoutRegisteredLogicGetNone, find no maker.
    ~AllLogicMakers() {
        for (FileKindLogic logic : kAll)
            RegisterLogicMaker(logic, nullptr);
    }
};

class TemplateFolder {
public:
    TemplateFolder() {
        char pattern[] = "/tmp/orv-templates-XXXXXX";
        // mkdtemp fills in the X's in place; the result is copied into path before pattern goes
        // out of scope.
        path = mkdtemp(pattern);
    }
    ~TemplateFolder() {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    void Write(const std::string& name, const std::string& text) const {
        // Parent directories are created first so names like "more/cash.cfg" work, and binary mode
        // writes the bytes, including a byte-order mark, unchanged.
        std::filesystem::create_directories(std::filesystem::path(path + "/" + name).parent_path());
        std::ofstream(path + "/" + name, std::ios::binary) << text;
    }
    std::string path;
};

} // namespace

// 130.110 is a cash book but not accounting, 135.100 is neither yet still gets the cash book
// logic, and 100.160 is accounting without any logic. The 410 kinds have no logic either.
TEST(FileKindsTest, KindPropertiesFollowTheKindTable) {
    struct Case {
        int group;
        int kind;
        bool accountingOrCashBook;
        bool accounting;
        bool multiCurrency;
        FileKindLogic logic;
    };
    const Case cases[] = {
        {100, 100, true, true, false, FileKindLogic::kContDoppia},
        {100, 130, true, true, true, FileKindLogic::kContDoppia},
        {100, 150, true, true, true, FileKindLogic::kContDoppia},
        {100, 200, false, false, false, FileKindLogic::kStoricoCambi},
        {100, 500, false, false, false, FileKindLogic::kContProsp1},
        {110, 140, true, true, true, FileKindLogic::kContCassa},
        {130, 110, true, false, false, FileKindLogic::kContCassa},
        {130, 150, true, false, true, FileKindLogic::kContCassa},
        {135, 100, false, false, false, FileKindLogic::kContCassa},
        {400, 120, false, false, false, FileKindLogic::kOrvRubrica},
        {410, 100, false, false, false, FileKindLogic::kNone},
        {410, 130, false, false, false, FileKindLogic::kNone},
        {100, 160, true, true, false, FileKindLogic::kNone},
    };
    for (const Case& c : cases) {
        // Variant 0: these properties are decided by group and kind alone.
        const FileTypeTriple type(c.group, c.kind, 0);
        SCOPED_TRACE(U8(type.ToText()));
        EXPECT_EQ(IsAccountingOrCashBookFileType(type), c.accountingOrCashBook);
        EXPECT_EQ(IsAccountingFileType(type), c.accounting);
        EXPECT_EQ(IsMultiCurrencyFileType(type), c.multiCurrency);
        EXPECT_EQ(GetFileKindLogic(type), c.logic);
    }
}

// The choice already in the list is gone afterwards, so ListFileKindGroups replaces the contents.
// Groups come in the listed order, not by number. Group 7 has a name but is not listed, and group
// 9 has none.
TEST(FileKindsTest, ListsOfGroupsAndKinds) {
    ListaContCampo groups;
    groups.AddChoice(CStringW(u"left over"));
    ListFileKindGroups(groups);
    EXPECT_EQ(Rows(groups),
              (std::vector<std::string>{"4|Cash book", "2|Simple accounting", "1|Double-entry accounting",
                                        "3|Multi-currency accounting", "8|Labels", "6|Other"}));
    EXPECT_EQ(U8(GetFileKindGroupName(7, 0)), "Development");
    EXPECT_FALSE(GetFileKindGroupName(9, 0).HasText());

    ListaContCampo kinds;
    // Group 5 adds nothing, while 8 and then 6 append to the same list, in the order shown.
    AddFileTypesOfGroup(5, kinds);
    EXPECT_EQ(kinds.GetCount(), 0);
    AddFileTypesOfGroup(8, kinds);
    AddFileTypesOfGroup(6, kinds);
    EXPECT_EQ(Rows(kinds), (std::vector<std::string>{
                               "400.110.100|Labels with progressive fields (1,2,3...)",
                               "400.120.100|Address labels", "400.100.100|Labels to be composed",
                               "100.500.100|Accounting report", "100.200.100|Exchange rate history"}));

    ListaContCampo all;
    ListAllFileTypes(all);
    ASSERT_EQ(all.GetCount(), 17);
    EXPECT_EQ(Field(all, 0, 1), "130.100.100");
    EXPECT_EQ(Field(all, 4, 1), "110.100.100");
    EXPECT_EQ(Field(all, 16, 1), "100.200.100");
    for (int i = 0; i < all.GetCount(); ++i)
        EXPECT_FALSE(Field(all, i, 3).empty()) << Field(all, i, 1);
}

// The seven entries read end with the cash list from the subfolder, and paths are joined to the
// folder. Country codes are upper-cased; for CH, given twice, the first name, "Switzerland", is
// kept, and countries come back sorted.
TEST(FileKindsTest, TemplateListsAreReadTrimmedAndSelectedByLanguage) {
    TemplateFolder folder;
    // A byte-order mark, comments, an empty first field, blanks around fields,
    // a quoted field holding a comma, and countries (one twice, in two cases).
    folder.Write("examples.cfg", "\xEF\xBB\xBF; templates of the double-entry kinds\n"
                                 " 100 , 110 , x , \"Company, with VAT\" , company.qv2 , ITA;FRA \n"
                                 ",110,x,No group,none.qv2,ITA\n"
                                 "100,110,x,German only,de/firma.qv2,DEU\n"
                                 "100,100,x,Wrong kind,other.qv2,ITA\n"
                                 "country, ch , Switzerland\n"
                                 "COUNTRY,CH,Schweiz\n"
                                 "COUNTRY,at,Austria\n");
    folder.Write("more/cash.cfg", "130,100,x,Cash,cash.qv2,ENU\n");
    for (const char* file : {"company.qv2", "de/firma.qv2", "other.qv2", "more/cash.qv2"})
        folder.Write(file, "a template");

    ListaContCampo templates;
    ASSERT_TRUE(LoadTemplateLists(templates, Utf8ToText(folder.path)));
    ASSERT_EQ(templates.GetCount(), 7);
    EXPECT_EQ(Field(templates, 0, 4), "Company, with VAT");
    EXPECT_EQ(Field(templates, 0, 5), folder.path + "/company.qv2");
    EXPECT_EQ(Field(templates, 0, 6), "ITA;FRA");
    EXPECT_EQ(Field(templates, 1, 5), folder.path + "/de/firma.qv2");
    EXPECT_EQ(Field(templates, 6, 5), folder.path + "/more/cash.qv2");
    EXPECT_FALSE(ReadTemplateListFile(templates, Utf8ToText(folder.path + "/missing.cfg")));

    const std::string blank = U8(LoadLangString(kBlankFileTemplateText));
    ListaContCampo chosen;
    // Languages are trimmed, split at ';' and matched without regard to case. Only entries of
    // exactly 100.110 are chosen, so "Wrong kind" is not. A blank-file row with an empty path
    // always closes the list.
    SelectTemplates(100, 110, CStringW(u" deu;ita "), templates, chosen);
    EXPECT_EQ(Rows(chosen),
              (std::vector<std::string>{folder.path + "/company.qv2|Company, with VAT",
                                        folder.path + "/de/firma.qv2|German only", "|" + blank}));
    // Each call replaces what chosen held before; with no match only the blank-file row remains.
    SelectTemplates(100, 110, CStringW(u"enu"), templates, chosen);
    EXPECT_EQ(Rows(chosen), (std::vector<std::string>{"|" + blank}));
    // Group 0 yields an empty list, without even the blank-file row.
    SelectTemplates(0, 110, CStringW(u"ita"), templates, chosen);
    EXPECT_EQ(chosen.GetCount(), 0);

    ListaContCampo countries;
    ListTemplateCountries(templates, countries);
    EXPECT_EQ(Rows(countries), (std::vector<std::string>{"AT|Austria", "CH|Switzerland"}));
}

// Each case writes one damaged list beside the same sound one. Only titles of 100.110 entries are
// collected, and the sound list's entry is 100.100, so it never counts among them. Lines that are
// malformed, name no file or a missing file, leave the examples folder, or name a directory are
// dropped. Of the paths, only "sub/../good.qv2" stays inside, and the oversized file contributes
// nothing, not even its valid first line.
TEST(FileKindsTest, ADamagedExamplesFolderOffersWhatIsSoundInIt) {
    // Beside every damaged list a sound one, which is read all the same.
    const std::string sound = "COUNTRY,CH,Switzerland\n100,100,x,Sound,good.qv2,CH\n";
    // 2u << 20 is 2,097,152 semicolons on one line.
    const std::string huge = "100,110,x,Huge,good.qv2,CH\n" + std::string(2u << 20, ';') + "\n";
    const struct {
        const char* name;
        std::string list;
        std::vector<std::string> titles;
    } cases[] = {
        {"bad lines", "garbage without commas\n100\n100,110\n,,,\n\n100,110,x,Good,good.qv2,CH\n", {"Good"}},
        {"missing files", "100,110,x,Missing,missing.qv2,CH\n100,110,x,No file,,CH\n100,110,x,Good,good.qv2,CH\n",
         {"Good"}},
        {"paths outside the folder",
         "100,110,x,Up,../outside.qv2,CH\n100,110,x,Absolute," + std::string("OUTSIDE") +
             ",CH\n100,110,x,Down and up,sub/../../outside.qv2,CH\n100,110,x,Down and back,sub/../good.qv2,CH\n",
         {"Down and back"}},
        {"a folder for a file", "100,110,x,Folder,sub,CH\n100,110,x,Inner,sub/inner.qv2,CH\n", {"Inner"}},
        {"a huge file", huge, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateFolder folder;
        folder.Write("outside.qv2", "not an example");
        folder.Write("examples/good.qv2", "an example");
        folder.Write("examples/sub/inner.qv2", "an example");
        std::string list = c.list;
        const size_t outside = list.find("OUTSIDE");
        // The placeholder, 7 characters long, becomes an absolute path to a file outside the
        // examples folder, which exists only at run time.
        if (outside != std::string::npos) list.replace(outside, 7, folder.path + "/outside.qv2");
        folder.Write("examples/damaged.cfg", list);
        folder.Write("examples/sound.cfg", sound);

        ListaContCampo templates;
        ASSERT_TRUE(LoadTemplateLists(templates, Utf8ToText(folder.path + "/examples")));
        std::vector<std::string> titles;
        for (int i = 0; i < templates.GetCount(); ++i)
            if (Field(templates, i, 1) == "100" && Field(templates, i, 2) == "110") titles.push_back(Field(templates, i, 4));
        EXPECT_EQ(titles, c.titles);
        // The sound list still gives its country and template, the blank file closes the list.
        ListaContCampo countries;
        ListTemplateCountries(templates, countries);
        EXPECT_EQ(Rows(countries), (std::vector<std::string>{"CH|Switzerland"}));
        ListaContCampo chosen;
        SelectTemplates(100, 100, CStringW(u"CH"), templates, chosen);
        EXPECT_EQ(Rows(chosen), (std::vector<std::string>{folder.path + "/examples/good.qv2|Sound",
                                                          "|" + U8(LoadLangString(kBlankFileTemplateText))}));
    }
}

// No makers are registered here, so every kind, known or not, yields null. The document keeps the
// full type it was made with, including the variant.
TEST(FileKindsTest, KindsWithoutRegisteredLogicGetNone) {
    for (const FileTypeTriple& type : {FileTypeTriple(100, 110, 100), FileTypeTriple(130, 100, 100),
                                       FileTypeTriple(410, 100, 100), FileTypeTriple(777, 1, 100)}) {
        const NewFileDescriptor descriptor(type.GetGroup(), type.GetKind(), type.GetVariant());
        OrvCartella document(descriptor);
        EXPECT_EQ(CreateFileKindLogic(&document, descriptor), nullptr) << U8(type.ToText());
        EXPECT_EQ(document.GetFileType(), type);
    }
}

// The three label kinds share one logic class and differ by label: 0, 1 and 2. None of these kinds
// stores text under key 2000 of the document bag.
TEST(FileKindsTest, FactoryMakesTheLogicOfEveryListedKind) {
    AllLogicMakers makers;
    struct Case {
        int group;
        int kind;
        FileKindLogic logic;
        int label;
    };
    const Case cases[] = {
        {100, 100, FileKindLogic::kContDoppia, 0},   {100, 140, FileKindLogic::kContDoppia, 0},
        {100, 200, FileKindLogic::kStoricoCambi, 0}, {100, 500, FileKindLogic::kContProsp1, 0},
        {110, 150, FileKindLogic::kContCassa, 0},    {130, 110, FileKindLogic::kContCassa, 0},
        {400, 100, FileKindLogic::kOrvRubrica, 0},   {400, 110, FileKindLogic::kOrvRubrica, 1},
        {400, 120, FileKindLogic::kOrvRubrica, 2},
    };
    for (const Case& c : cases) {
        const NewFileDescriptor descriptor(c.group, c.kind, 100);
        OrvCartella document(descriptor);
        std::unique_ptr<OrvAction> made = CreateFileKindLogic(&document, descriptor);
        const auto* logic = dynamic_cast<RecordingLogic*>(made.get());
        ASSERT_NE(logic, nullptr) << c.group << "." << c.kind;
        EXPECT_EQ(logic->logic, c.logic);
        EXPECT_EQ(logic->label, c.label);
        EXPECT_EQ(document.GetFileType(), FileTypeTriple(c.group, c.kind, 100));
        CStringW marker;
        document.GetDocumentBag().GetText(2000, marker);
        EXPECT_FALSE(marker.HasText());
    }
    // The development kinds are offered but have no logic.
    const NewFileDescriptor development(410, 110, 100);
    OrvCartella other(development);
    EXPECT_EQ(CreateFileKindLogic(&other, development), nullptr);
}

// Kind 135.100 is rewritten to 130.110 with the same variant, both in the descriptor given to the
// maker and in the document. The document bag gets "DICHIVA" under key 2000.
TEST(FileKindsTest, VatReportKindBecomesAMarkedCashBook) {
    AllLogicMakers makers;
    const NewFileDescriptor descriptor(135, 100, 100);
    OrvCartella document(descriptor);
    std::unique_ptr<OrvAction> made = CreateFileKindLogic(&document, descriptor);
    const auto* logic = dynamic_cast<RecordingLogic*>(made.get());
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->logic, FileKindLogic::kContCassa);
    EXPECT_EQ(logic->type, FileTypeTriple(130, 110, 100));
    EXPECT_EQ(document.GetFileType(), FileTypeTriple(130, 110, 100));
    CStringW marker;
    document.GetDocumentBag().GetText(2000, marker);
    EXPECT_EQ(U8(marker), "DICHIVA");
}

TEST(FileKindsTest, ExtraKindsRegisterOutsideTheTableOnly) {
    // A kind already in the table cannot be registered again, so this call is refused.
    EXPECT_FALSE(RegisterFileKindLogic(100, 110, [](OrvCartella* d, const NewFileDescriptor& n, int) {
        return std::make_unique<TestKindLogic>(d, n);
    }));
    {
        // While the registration lives, the extra kind 990.100.100 builds a document with its own
        // table and a parameter table. Once it ends, the same call yields no document.
        TestKindRegistration registration;
        std::unique_ptr<OrvCartella> document = MakeTestKindDocument();
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->GetFileType(), FileTypeTriple(990, 100, 100));
        EXPECT_NE(document->GetTable(TestKindLogic::kTableId), nullptr);
        EXPECT_NE(document->GetParameterTable(), nullptr);
    }
    EXPECT_EQ(MakeTestKindDocument(), nullptr);
}
