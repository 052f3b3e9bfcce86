#pragma once
// Prints a printout into a PDF file on A4 through the application printer,
// for the printing benchmarks; says why when it fails.

#include "core/CStringW.h"
#include "core/Utf8.h"
#include "platform/Printout.h"
#include "platform/qt/PrinterN.h"

#include <QPageSize>

#include <cstdio>
#include <string>

inline bool PrintToPdf(Printout& printout, const std::u16string& path) {
    PrinterN printer;
    printer.GetQPrinter().setPageSize(QPageSize(QPageSize::A4));
    printer.SetPdfFile(path);
    if (printer.Print(printout)) return true;
    std::fprintf(stderr, "printing failed: %s\n",
                 TextToUtf8(CStringW(printer.GetLastError().c_str())).c_str());
    return false;
}
