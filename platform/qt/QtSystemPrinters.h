#pragma once
// The print system's printers through Qt.

#include "platform/SystemPrinters.h"

class QtSystemPrinters : public SystemPrinters {
public:
    std::vector<std::u16string> GetPrinterNames() const override;
    std::u16string GetDefaultPrinterName() const override;
};

// The installed list, else the print system's.
const SystemPrinters& CurrentSystemPrinters();
