/*
 * Lists the print system's printers and its default printer through QPrinterInfo, turning each Qt
 * string into UTF-16. CurrentSystemPrinters prefers an installed list.
 */
#include "platform/qt/QtSystemPrinters.h"

#include <QPrinterInfo>

std::vector<std::u16string> QtSystemPrinters::GetPrinterNames() const {
    std::vector<std::u16string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        names.push_back(name.toStdU16String());
    return names;
}

std::u16string QtSystemPrinters::GetDefaultPrinterName() const {
    return QPrinterInfo::defaultPrinterName().toStdU16String();
}

const SystemPrinters& CurrentSystemPrinters() {
    // An installed list wins when GetInstalledSystemPrinters gives one; otherwise one static
    // instance, built on first use, serves every later call.
    if (const SystemPrinters* installed = GetInstalledSystemPrinters()) return *installed;
    static const QtSystemPrinters system;
    return system;
}
