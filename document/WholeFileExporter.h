#pragma once
// The export of a whole document (every table) to one file, as the per-kind
// logic drives it. The exporters live with the import and export code, which
// supplies them through the document host; until it does, no exporter exists
// and an export is refused.

#include "core/CStringW.h"

class NamedValues;

// Export types.
enum ExportType { kExportNone = 0, kExportHtml = 1, kExportXml = 2, kExportExcel = 3 };

// "html" 1, "xml" 2, "excel" 3, anything else 0 (exact, lower case).
int ExportTypeFromName(const CStringW& name);

class WholeFileExporter {
public:
    virtual ~WholeFileExporter();
    // The options of a fresh exporter of its type.
    virtual void SetDefaultOptions() = 0;
    // The options last used for the type, from the document's parameter
    // table; the defaults when none were kept.
    virtual void LoadOptions() = 0;
    // Options given by a command request.
    virtual void ReadCommandParameters(const NamedValues& parameters) = 0;
    // Writes the export, asking for options first when askOptions; false when
    // the user cancels or writing fails.
    virtual bool Execute(bool askOptions) = 0;
};
