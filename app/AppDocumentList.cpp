/*
 * Implements the hooks the application adds to the document list. Derived tables and
 * memorized-text commits are passed on to free functions. Exporters are chosen by export type and
 * by the document's logic. The message manager's questions about a unit are answered by finding
 * the open document with the unit's serial, then the unit by number. Option-change reactions go to
 * callbacks the window layer installs through SetWindowReactions.
 */
#include "app/AppDocumentList.h"

#include "accounting/ContBase.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DerivedTables.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/OrvDataUnit.h"
#include "export/ArchiviaToNormale.h"
#include "export/CB_ArchiviaTo.h"
#include "export/ArchiviaToSingolaTabella.h"
#include "export/ConvertTabellaToHtml.h"

AppDocumentList::AppDocumentList(ProgramSettings* settings) : DocumentList(settings) {}

ODTabDati* AppDocumentList::CreateDerivedTable(OrvCartella& document, int newId, int sourceId) {
    return ::CreateDerivedTable(document, newId, sourceId);
}

bool AppDocumentList::CommitMemorizedTextTable(OrvCartella& document) {
    return ::CommitMemorizedTextTable(document);
}

std::unique_ptr<WholeFileExporter> AppDocumentList::MakeWholeFileExporter(OrvCartella& document,
                                                                          int exportType) {
    // Types outside the kExportHtml..kExportExcel range get no exporter, so the caller receives
    // nullptr.
    if (exportType < kExportHtml || exportType > kExportExcel) return nullptr;
    // An accounting file adds its accounting parts to the same file.
    if (dynamic_cast<ContBase*>(document.GetAction())) return std::make_unique<CB_ArchiviaTo>(&document, exportType);
    // Any document whose logic is not a ContBase, including one with no logic, gets the plain
    // whole-file exporter.
    return std::make_unique<ArchiviaToNormale>(&document, exportType);
}

bool AppDocumentList::SelectionToHtml(ODTabDati& table, int firstRow, int firstColumn, int lastRow,
                                      int lastColumn, CStringW& out) {
    out = ConvertTabellaToHtml::SelectionToHtml(&table, firstRow, firstColumn, lastRow, lastColumn);
    // Success is judged only by the produced text: an empty HTML result returns false even though
    // out was assigned.
    return out.HasText();
}

bool AppDocumentList::ExportTable(ODTabDati& table, int exportType, bool selectionOnly, int firstRow,
                                  int firstColumn, int lastRow, int lastColumn) {
    if (exportType < kExportHtml || exportType > kExportExcel) return false;
    ArchiviaToSingolaTabella exporter(&table, exportType);
    // Stored options are loaded first so that the selection bounds and the two flags set below
    // override them. With selectionOnly false, the stored selection settings stay as they were.
    exporter.LoadOptions();
    ConvertTo_Parametri& options = *exporter.GetOptions();
    if (selectionOnly) {
        options.selectionOnly = true;
        options.firstRow = firstRow;
        options.firstColumn = firstColumn;
        options.lastRow = lastRow;
        options.lastColumn = lastColumn;
    }
    options.recheckFirst = false;
    options.tableOfContents = false;
    return exporter.Execute(true);
}

OrvDataUnit* AppDocumentList::FindOpenUnit(const DataUnitRef& unit) const {
    if (unit.IsNone()) return nullptr;
    // The first document whose serial matches decides the result: if it lacks the unit number,
    // nullptr is returned without looking at later documents.
    for (int i = 0; i < GetCount(); ++i) {
        const OrvCartella* document = GetDocumentAt(i);
        if (document && document->GetSerial() == unit.GetDocumentSerial())
            return document->FindUnit(unit.GetUnitNumber());
    }
    return nullptr;
}

bool AppDocumentList::IsUnitOpen(const DataUnitRef& unit) const {
    return FindOpenUnit(unit) != nullptr;
}

CStringW AppDocumentList::GetUnitDisplayName(const DataUnitRef& unit) const {
    const OrvDataUnit* found = FindOpenUnit(unit);
    return found ? found->GetName() : CStringW();
}

bool AppDocumentList::GetColumnDisplayName(const DataUnitRef& unit, int column, CStringW& out) const {
    const OrvDataUnit* found = FindOpenUnit(unit);
    // Only tables have columns; for any other unit, out is left untouched and the answer is false.
    if (!found || !found->IsTable()) return false;
    const ColumnRecord* record = static_cast<const ODTabDati*>(found)->GetBaseColumns().FindColumn(column);
    if (!record) return false;
    out = record->GetName();
    return true;
}

void AppDocumentList::RefreshForLanguage() {
    // The window's refresh retitles the start page itself: once per change.
    if (reactions_.refreshForLanguage)
        reactions_.refreshForLanguage();
    else
        DocumentList::RefreshForLanguage();
}

void AppDocumentList::ClearFontCache() {
    if (reactions_.clearFontCache) reactions_.clearFontCache();
}

void AppDocumentList::LayOutInfoPane() {
    if (reactions_.layOutInfoPane) reactions_.layOutInfoPane();
}
