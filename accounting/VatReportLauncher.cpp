/*
 * Keeps one installed launcher pointer and a plain fallback. Each method of the plain base answers
 * false without using its arguments.
 */
#include "accounting/VatReportLauncher.h"

namespace {

VatReportLauncher* installed = nullptr;

} // namespace

VatReportLauncher::~VatReportLauncher() = default;

bool VatReportLauncher::Run(ContBase& /*owner*/, const CStringW& /*codeFilter*/) {
    return false;
}

bool VatReportLauncher::BuildWithOptions(ContBase& /*owner*/, const RiassuntoIva_Parametri& /*options*/) {
    return false;
}

bool VatReportLauncher::BuildForCommand(ContBase& /*owner*/, const NamedValues& /*parameters*/) {
    return false;
}

VatReportLauncher& GetVatReportLauncher() {
    static VatReportLauncher plain;
    // The plain launcher is a static made on the first call, used whenever no launcher is
    // installed.
    return installed ? *installed : plain;
}

VatReportLauncher* SetVatReportLauncher(VatReportLauncher* launcher) {
    VatReportLauncher* previous = installed;
    installed = launcher;
    return previous;
}
