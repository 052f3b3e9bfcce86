// A styled report printed to PDF through the application printer: the PDF
// has exactly the pages the printout says it has, each page shows the
// heading, and every line stands on the page pagination gave it. The PDF is
// read back with pdfinfo and pdftotext.
#include "PdfTools.h"

#include "core/Utf8.h"
#include "document/DocumentHost.h"
#include "platform/qt/PrinterN.h"
#include "reports/ReportItemList.h"
#include "reports/ReportStampa.h"

#include <QPageSize>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

ReportItem Line(int kind, const std::string& text) {
    ReportItem item(kind, true);
    item.Set(ReportItem::kKeyText, Utf8ToText(text));
    return item;
}

class ReportPrintoutPdfTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "orv-report-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::filesystem::path folder_;
};

TEST_F(ReportPrintoutPdfTest, ThePdfHasThePaginatedPages) {
    ReportItemList list;
    for (const auto& [key, value] : {std::pair{1, u"650"}, {2, u"300"}, {3, u"320"}, {4, u"0"}, {7, u"250"},
                                     {10, u"400"}})
        list.GetPageFormat().Set(key, value);
    list.Add(Line(ReportItem::kHeadingLine, "Report heading"));
    list.Add(Line(ReportItem::kHeaderLine, "Column header"));
    constexpr int kLines = 150;
    ReportItem gap(ReportItem::kSectionGap);
    gap.Set(ReportItem::kKeySpaceAbove, u"50");
    for (int i = 1; i <= kLines; ++i) {
        list.Add(Line(ReportItem::kText, "Line " + std::to_string(i)));
        if (i % 50 == 0) list.Add(gap);
    }
    PrinterN printer;
    printer.GetQPrinter().setPageSize(QPageSize(QPageSize::A4));
    const std::filesystem::path pdf = folder_ / "report.pdf";
    printer.SetPdfFile(pdf.u16string());
    ReportStampa printout(u"Report", list);
    ASSERT_TRUE(printer.Print(printout)) << TextToUtf8(CStringW(printer.GetLastError().c_str()));
    const int pages = printout.GetPageCount();
    ASSERT_GT(pages, 2);
    EXPECT_EQ(printout.GetDeviceMetrics().physicalOffsetY, 0);
    EXPECT_EQ(printout.GetDeviceMetrics().physicalHeightMm, 297);

    const QString file = QString::fromStdString(pdf.string());
    const std::string info = RunPdfTool("pdfinfo", {file});
    const size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    EXPECT_EQ(std::stoi(info.substr(at + 6)), pages) << info;
    // The last line of each item is the one with line end: its page is the pagination's.
    std::vector<int> pageOf(kLines + 1, 0);
    for (int i = 0, line = 0; i < list.Count(); ++i)
        if (list.At(i).kind == ReportItem::kText) pageOf[size_t(++line)] = list.At(i).page;
    for (int page = 1; page <= pages; ++page) {
        const QString n = QString::number(page);
        const std::string text = RunPdfTool("pdftotext", {"-layout", "-f", n, "-l", n, file, "-"});
        EXPECT_NE(text.find("Report heading"), std::string::npos) << "page " << page;
        EXPECT_NE(text.find("Column header"), std::string::npos) << "page " << page;
        for (int i = 1; i <= kLines; ++i) {
            const std::string word = "Line " + std::to_string(i) + "\n";
            EXPECT_EQ(text.find(word) != std::string::npos, pageOf[size_t(i)] == page)
                << "Line " << i << " on page " << page << ", paginated on " << pageOf[size_t(i)];
        }
    }
    EXPECT_EQ(pageOf[kLines], pages) << "the last line is on the last page";
}

// Below the window there is no printer to reach: nothing prints and nothing is said.
TEST(DocumentHostPrinter, TheRefusingHostHasNoPrinter) {
    DocumentHost plain;
    EXPECT_EQ(plain.GetPrinter(), nullptr);
}

} // namespace
