#pragma once
// The VAT/Sales tax report as the accounting commands reach it: the menu
// command and the drill-down run the builder with its sheet, the command
// language builds it headless. Installed by the application object.

#include "accounting/VatReportLauncher.h"

class RiassuntoIvaLauncher : public VatReportLauncher {
public:
    bool Run(ContBase& owner, const CStringW& codeFilter) override;
    bool BuildForCommand(ContBase& owner, const NamedValues& parameters) override;
    bool BuildWithOptions(ContBase& owner, const RiassuntoIva_Parametri& options) override;
};
