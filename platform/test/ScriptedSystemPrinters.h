#pragma once
// A printer list for tests: the names and the default are what the test sets.

#include "platform/SystemPrinters.h"

class ScriptedSystemPrinters : public SystemPrinters {
public:
    std::vector<std::u16string> GetPrinterNames() const override { return names; }
    std::u16string GetDefaultPrinterName() const override { return defaultName; }

    std::vector<std::u16string> names;
    std::u16string defaultName;
};
