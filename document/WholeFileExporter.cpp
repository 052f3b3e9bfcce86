/*
 * Maps an export name to its ExportType number; names it does not know give kExportNone.
 */
#include "document/WholeFileExporter.h"

WholeFileExporter::~WholeFileExporter() = default;

int ExportTypeFromName(const CStringW& name) {
    if (name.EqualsText(u"html")) return kExportHtml;
    if (name.EqualsText(u"xml")) return kExportXml;
    if (name.EqualsText(u"excel")) return kExportExcel;
    return kExportNone;
}
