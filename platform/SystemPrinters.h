#pragma once
// The system's printers as the program sees them: their names and the
// default one. The Qt implementation asks the print system; tests install a
// list of their own, so that a change of the default can be played.

#include <string>
#include <vector>

class SystemPrinters {
public:
    virtual ~SystemPrinters() = default;
    virtual std::vector<std::u16string> GetPrinterNames() const = 0;
    // Empty when the system has no default printer.
    virtual std::u16string GetDefaultPrinterName() const = 0;
};

// The installed list (not owned), null when none was installed: the print
// system's own list is asked then.
SystemPrinters* GetInstalledSystemPrinters();
// Installs a list (null puts the print system's back); returns the previous one.
SystemPrinters* SetSystemPrinters(SystemPrinters* printers);
