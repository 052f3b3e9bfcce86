// The bytes each writer gives for a document with awkward values (controls,
// lone surrogate halves, characters beyond the basic plane, markup
// characters, "]]>", a long cell, page breaks, sections, periods), compared
// with the recorded files in tests/fixtures/export. The file path streams the
// text in many small pieces, so every row boundary is crossed.
//
// After a deliberate change of the output, run the test with
// ORV_RECORD_EXPORT=1 to record the files again and review the difference.
#include "ExportFixture.h"

#include "core/ProductConstants.h"
#include "core/SafeFileWriter.h"
#include "export/ConvToExcel.h"
#include "export/ConvToXml.h"
#include "export/ConvertTabellaToHtml.h"

using namespace exporttest;

namespace {

const fs::path kRecorded = fs::path(ORV_FIXTURES) / "export";

class ExportBytesTest : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        odd = Build("document odd.qv2\n"
                    "table Odd Odd\n"
                    "column 9lives string 9lives\n"
                    "column footer string Footer\n"
                    "column Sum amount:2 Sum\n"
                    "column Day date Day\n"
                    "column Count number Count\n");
        ASSERT_NE(odd, nullptr);
        ODTabDati* table = Table(*odd, "Odd");
        ASSERT_NE(table, nullptr);
        const std::u16string awkward[] = {
            u"plain",
            std::u16string(u"ctl\x01\x0B\x1F|tab\tlf\ncr\r|", 19),
            u"lone \xD800 high|lone \xDC00 low|pair \xD83D\xDE00|\xFFFE\xFFFF end",
            u"caf\u00E9 \u20AC \u4E2D",
            u"Profit & <Loss> \"q\" 'a' ]]> </style>",
            std::u16string(3000, u'x') + u"&",
        };
        // The column numbers by XML name.
        auto number = [&](const char16_t* id) {
            int column = 0;
            EXPECT_TRUE(table->GetBaseColumns().FindColumnById(CStringW(id), column, true));
            return column;
        };
        const int lives = number(u"9lives"), footer = number(u"footer"), sum = number(u"Sum"),
                  day = number(u"Day"), count = number(u"Count");
        RigaList& rows = table->GetRows();
        for (int i = 0; i < 40; ++i) {
            RowRecord row;
            const std::u16string& text = awkward[size_t(i) % std::size(awkward)];
            CStringW cell;
            cell.SetText(text.data(), unsigned(text.size()));
            row.SetCellText(lives, cell);
            if (i % 3 != 0) row.SetCellText(footer, CStringW(u"f"));
            row.SetCellText(sum, Utf8ToText(i % 2 ? "-" + std::to_string(i) + ".25" : std::to_string(i) + ".00"));
            if (i % 4 != 1) row.SetCellText(day, Utf8ToText("202401" + std::to_string(10 + i % 19)));
            row.SetCellText(count, Utf8ToText(std::to_string(i * 7)));
            if (i % 5 == 2) row.SetStyle(BoldFontStyle());
            if (i % 11 == 10) row.SetPageBreak(true);
            if (i % 13 == 6) row.SetCellText(3, CStringW(u"SECTION_HEADER"));
            row.SetRowKey(i + 1);
            rows.Append(row, true);
        }
        tables = {Items(), Table(*document, "Periods"), table};
    }

    // The recorded file, or the text recorded as it when asked to.
    void Compare(const std::string& name, std::string bytes) {
        // The program's version is no part of what is compared.
        const std::string version = TextToUtf8(GetProgramVersionText());
        for (size_t at = bytes.find(version); !version.empty() && at != std::string::npos;
             at = bytes.find(version, at))
            bytes.replace(at, version.size(), "@VERSION@");
        const fs::path recorded = kRecorded / name;
        if (std::getenv("ORV_RECORD_EXPORT")) {
            fs::create_directories(kRecorded);
            WriteAll(recorded, bytes);
        }
        ASSERT_TRUE(fs::exists(recorded)) << recorded;
        const std::string expected = ReadAll(recorded);
        ASSERT_EQ(bytes.size(), expected.size()) << name;
        EXPECT_TRUE(bytes == expected) << name << " differs at byte "
                                       << std::mismatch(bytes.begin(), bytes.end(), expected.begin()).first -
                                              bytes.begin();
    }

    // The file the writer streams in pieces of a few hundred units.
    std::string Written(ConvertTabellaTo& writer, OrvCartella* owner, const std::string& name) {
        writer.SetChunkUnits(300);
        SafeFileWriter file(Path(name));
        EXPECT_TRUE(file.Open());
        EXPECT_TRUE(writer.WriteToFile(file, owner, tables));
        EXPECT_TRUE(file.Commit());
        return ReadAll(File(name));
    }

    OrvCartella* odd = nullptr;
    std::vector<ODTabDati*> tables;
};

TEST_F(ExportBytesTest, EachFormatWritesTheRecordedBytes) {
    ConvertTo_Parametri xml(2);
    xml.includeViewList = true;
    xml.styleSheet = CStringW(u"my sheet.xsl");
    ConvToXml xmlWriter(xml);
    Compare("odd.xml", Written(xmlWriter, document, "odd.xml"));

    ConvertTo_Parametri excel(3);
    excel.cellNames = true;
    ConvToExcel excelWriter(excel);
    Compare("odd.excel.xml", Written(excelWriter, document, "odd.excel.xml"));

    ConvertTo_Parametri html(1);
    html.keepPageBreaks = true;
    html.header1 = CStringW(u"Profit & Loss");
    html.header3 = CStringW(u"<third>");
    ConvertTabellaToHtml htmlWriter(html);
    Compare("odd.html", Written(htmlWriter, document, "odd.html"));

    ConvertTo_Parametri plain(1);
    plain.useStyleSheet = false;
    plain.columnHeadings = false;
    plain.visibleColumnsOnly = false;
    ConvertTabellaToHtml plainWriter(plain);
    Compare("odd.plain.html", Written(plainWriter, document, "odd.plain.html"));

    const CStringW copy = ConvertTabellaToHtml::SelectionToHtml(tables.back(), 2, 0, 17, 3);
    Compare("odd.copy.html", TextToUtf8(copy));
}

} // namespace
