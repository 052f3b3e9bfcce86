/*
 * Three entry points for the VAT/Sales tax report, each on a builder that lives for one call. Run
 * shows the sheet with a code filter, while BuildForCommand and BuildWithOptions set the options
 * and build without it.
 */
#include "reports/RiassuntoIvaLauncher.h"

#include "reports/RiassuntoIva.h"

bool RiassuntoIvaLauncher::Run(ContBase& owner, const CStringW& codeFilter) {
    RiassuntoIva report(&owner, codeFilter);
    return report.Run();
}

bool RiassuntoIvaLauncher::BuildForCommand(ContBase& owner, const NamedValues& parameters) {
    RiassuntoIva report(&owner, CStringW());
    report.GetOptions().ReadCommandParameters(parameters);
    return report.Build();
}

bool RiassuntoIvaLauncher::BuildWithOptions(ContBase& owner, const RiassuntoIva_Parametri& options) {
    RiassuntoIva report(&owner, CStringW());
    report.GetOptions() = options;
    return report.Build();
}
