#pragma once
// How the VAT/Sales tax report command reaches the report, which lives in the
// reports layer above the accounting code. That layer installs its launcher;
// until it does, the plain launcher answers that no report is available, so
// the command never claims to have shown a report.

#include "core/CStringW.h"

class ContBase;
class NamedValues;
class RiassuntoIva_Parametri;

class VatReportLauncher {
public:
    VatReportLauncher() = default;
    VatReportLauncher(const VatReportLauncher&) = delete;
    VatReportLauncher& operator=(const VatReportLauncher&) = delete;
    virtual ~VatReportLauncher();

    // The report of the owner's file restricted to codeFilter (empty: every
    // code): its option sheet, table 111 built and shown. False when cancelled
    // or when no report can be made; the plain launcher always answers false.
    virtual bool Run(ContBase& owner, const CStringW& codeFilter);
    // The report built without a dialog from the stored options and the
    // command's "vat_op", "vat_text" and "vat_sort". False when no report was
    // built; the plain launcher always answers false.
    virtual bool BuildForCommand(ContBase& owner, const NamedValues& parameters);
    // Table 111 built without a dialog from the given options (every code),
    // the stored options untouched. False when no report was built; the plain
    // launcher always answers false.
    virtual bool BuildWithOptions(ContBase& owner, const RiassuntoIva_Parametri& options);
};

// The installed launcher, or the plain one.
VatReportLauncher& GetVatReportLauncher();
// Installs a launcher (not owned; null restores the plain one); returns the
// previous one (null when none was installed).
VatReportLauncher* SetVatReportLauncher(VatReportLauncher* launcher);
