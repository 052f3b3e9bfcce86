#pragma once
// Reads a written PDF back with poppler's tools (pdfinfo, pdftotext).

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <gtest/gtest.h>

#include <string>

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
