/*
 * Checks the small document-level helpers. FileTypeTriple reads dotted text into group, kind and
 * variant and writes it back, and GetFileKindName maps triples to display names. NewFileDescriptor
 * takes its defaults from the ProgramSettings of the installed DocumentHost and can store them
 * back, and ExportTypeFromName maps export names to kinds. The descriptor test installs its own
 * host with SetDocumentHost and puts the previous one back at the end, because the descriptor
 * reaches the settings through that global host.
 */
#include "document/FileTypeTriple.h"
#include "services/ProgramSettings.h"
#include "core/LangString.h"
#include "document/DocumentHost.h"
#include "document/NewFileDescriptor.h"
#include "document/OrvCartella.h"
#include "document/WholeFileExporter.h"

#include <gtest/gtest.h>

TEST(FileTypeTripleTest, TextFormsAndKinds) {
    struct Case {
        const char16_t* text;
        int group;
        int kind;
        int variant;
    };
    // The cases show the parsing rules: a missing part becomes 0, a part that is not a number
    // becomes 0 without shifting the others, and a fourth part is ignored. A sign is kept, and a
    // number that is too large stops at the int maximum, so 99999999999 gives 2147483647.
    const Case cases[] = {
        {u"100.110", 100, 110, 0},
        {u"130.110.100", 130, 110, 100},
        {u"", 0, 0, 0},
        {u"400", 400, 0, 0},
        {u"100.x.5", 100, 0, 5},
        {u"-1.2.3.4", -1, 2, 3},
        {u"99999999999.1.1", 2147483647, 1, 1},
    };
    for (const Case& c : cases) {
        FileTypeTriple triple;
        // The triple starts as 7.7.7, so each case proves that Parse overwrites all three parts,
        // even with 0 for the empty text.
        triple.Set(7, 7, 7);
        triple.Parse(CStringW(c.text));
        EXPECT_EQ(triple, FileTypeTriple(c.group, c.kind, c.variant))
            << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    }
    // Formatting always writes three parts, even when they are zero.
    EXPECT_EQ(FileTypeTriple().ToText(), CStringW(u"0.0.0"));
    EXPECT_EQ(FileTypeTriple(130, 110, 100).ToText(), CStringW(u"130.110.100"));
    // SameKind compares group and kind only, so variants 0 and 100 still match; swapping group and
    // kind gives another kind.
    EXPECT_TRUE(FileTypeTriple(100, 110, 0).SameKind(FileTypeTriple(100, 110, 100)));
    EXPECT_TRUE(FileTypeTriple(100, 110, 0).NotSameKind(FileTypeTriple(110, 100, 0)));
}

TEST(FileTypeTripleTest, KindNames) {
    EXPECT_EQ(GetFileKindName(FileTypeTriple(100, 110, 0), 0), CStringW(u"Double-entry with VAT/Sales tax"));
    EXPECT_EQ(GetFileKindName(FileTypeTriple(130, 150, 100), 9),
              CStringW(u"Cash book with second currency and VAT/Sales tax"));
    EXPECT_EQ(GetFileKindName(FileTypeTriple(100, 200, 100), 0), LoadLangString(4037));
    // These triples, the all-zero default among them, have no name and give an empty text.
    for (const FileTypeTriple& nameless : {FileTypeTriple(100, 140, 100), FileTypeTriple(100, 150, 100),
                                           FileTypeTriple(410, 130, 100), FileTypeTriple()})
        EXPECT_FALSE(GetFileKindName(nameless, 0).HasText());
}

namespace {

// Host whose settings the test writes directly; every GetProgramSettings call hands out this one
// object.
class SettingsHost : public DocumentHost {
public:
    ProgramSettings* GetProgramSettings() override { return &settings; }
    ProgramSettings settings;
};

} // namespace

TEST(NewFileDescriptorTest, DefaultsComeFromTheProgramSettings) {
    SettingsHost host;
    host.settings.DecimalAmount = 3;
    host.settings.DecimalAmountCurrency = 4;
    host.settings.Round05Up = 2;
    host.settings.CountryIDNewFile = 41;
    host.settings.LangIDNewFile = 9;
    host.settings.NewFilesWithAddressInTabAccounts = true;
    host.settings.NewFilesWithCostCenters = false;
    host.settings.NewFilesWithCurrency2 = true;
    // Installed before the descriptor is built, since its constructor reads these settings.
    DocumentHost* previous = SetDocumentHost(&host);

    NewFileDescriptor descriptor(130, 110, 100);
    EXPECT_EQ(descriptor.fileType, FileTypeTriple(130, 110, 100));
    EXPECT_EQ(descriptor.amountDecimals, 3);
    EXPECT_EQ(descriptor.currencyDecimals, 4);
    EXPECT_EQ(descriptor.roundingType, 2);
    EXPECT_EQ(descriptor.country, 41);
    EXPECT_EQ(descriptor.language, 9);
    EXPECT_TRUE(descriptor.withAddressColumns);
    EXPECT_FALSE(descriptor.withCostCentres);
    EXPECT_TRUE(descriptor.withSecondCurrency);

    // Without a new-file language the program language is taken.
    host.settings.LangIDNewFile = 0;
    host.settings.LangIDProgram = 9;
    descriptor.TakeProgramDefaults();
    EXPECT_EQ(descriptor.language, 9);

    descriptor.amountDecimals = 0;
    descriptor.language = 1031;
    // Writes the descriptor back into the settings: a zero is stored as zero, and the file type
    // stays as it was.
    descriptor.StoreAsProgramDefaults();
    EXPECT_EQ(host.settings.DecimalAmount, 0);
    EXPECT_EQ(host.settings.LangIDNewFile, 1031);
    EXPECT_EQ(descriptor.fileType, FileTypeTriple(130, 110, 100));
    SetDocumentHost(previous);
}

TEST(WholeFileExporterTest, ExportTypesByName) {
    EXPECT_EQ(ExportTypeFromName(CStringW(u"html")), kExportHtml);
    EXPECT_EQ(ExportTypeFromName(CStringW(u"xml")), kExportXml);
    EXPECT_EQ(ExportTypeFromName(CStringW(u"excel")), kExportExcel);
    // Matching is case-sensitive, and an empty name also gives kExportNone.
    EXPECT_EQ(ExportTypeFromName(CStringW(u"HTML")), kExportNone);
    EXPECT_EQ(ExportTypeFromName(CStringW()), kExportNone);
    // Until the exporters exist, no whole-file exporter is made.
    NewFileDescriptor descriptor;
    OrvCartella document(descriptor);
    EXPECT_EQ(GetDocumentHost().MakeWholeFileExporter(document, kExportHtml), nullptr);
}
