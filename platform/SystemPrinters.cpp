/*
 * Keeps one process-wide pointer to the installed printer list; setting it swaps the pointer and
 * hands back the old one.
 */
#include "platform/SystemPrinters.h"

namespace {

SystemPrinters* installed = nullptr;

} // namespace

SystemPrinters* GetInstalledSystemPrinters() {
    return installed;
}

SystemPrinters* SetSystemPrinters(SystemPrinters* printers) {
    SystemPrinters* previous = installed;
    installed = printers;
    return previous;
}
