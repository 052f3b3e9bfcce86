#include "accounting/VatReportLauncher.h"

namespace {

VatReportLauncher* installed = nullptr;

} // namespace

VatReportLauncher::~VatReportLauncher() = default;

bool VatReportLauncher::Run(ContBase& /*owner*/, const CStringW& /*codeFilter*/) {
    return false;
}

VatReportLauncher& GetVatReportLauncher() {
    static VatReportLauncher plain;
    return installed ? *installed : plain;
}

VatReportLauncher* SetVatReportLauncher(VatReportLauncher* launcher) {
    VatReportLauncher* previous = installed;
    installed = launcher;
    return previous;
}
