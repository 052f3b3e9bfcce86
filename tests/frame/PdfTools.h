#pragma once
// Reads a written PDF back with poppler's tools (pdfinfo, pdftotext).

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// The tool's output; fails the test clearly when the tool is missing.
inline std::string RunPdfTool(const QString& tool, const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(tool);
    EXPECT_FALSE(program.isEmpty()) << tool.toStdString()
                                    << " is missing: install poppler-utils (scripts/setup does)";
    if (program.isEmpty()) return std::string();
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}

// One word of a page as pdftotext -bbox places it, in points from the
// page's top left corner.
struct PdfWord {
    int page = 0;
    double pageWidth = 0;
    double xMin = 0;
    double xMax = 0;
    std::string text;
};

inline std::vector<PdfWord> PdfWords(const std::string& pdf) {
    const QString html =
        QString::fromStdString(RunPdfTool("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"}));
    static const QRegularExpression item("<page width=\"([0-9.]+)\"|"
                                         "<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" "
                                         "xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>");
    std::vector<PdfWord> words;
    int page = 0;
    double width = 0;
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength(1) > 0) {
            ++page;
            width = m.captured(1).toDouble();
            continue;
        }
        words.push_back(PdfWord{page, width, m.captured(2).toDouble(), m.captured(3).toDouble(),
                                m.captured(4).toStdString()});
    }
    return words;
}

// Every word of every page lies at least margin points inside the sheet's
// left and right edges (a printer prints nothing at its very edge).
inline void ExpectWordsInsideMargins(const std::string& pdf, double margin) {
    const std::vector<PdfWord> words = PdfWords(pdf);
    ASSERT_FALSE(words.empty());
    for (const PdfWord& word : words) {
        EXPECT_GE(word.xMin, margin) << "page " << word.page << " '" << word.text << "'";
        EXPECT_LE(word.xMax, word.pageWidth - margin) << "page " << word.page << " '" << word.text << "'";
    }
}
