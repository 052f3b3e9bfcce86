/*
 * Holds the default behaviour of a document's kind-specific hooks, working on the document it was
 * built with. A caller routes menu commands through Find, which either answers an enable query or
 * runs the command. The working actions build a selection table from matching rows, export the
 * whole file, copy the data into a new file of another kind, edit the base data with an undo step,
 * and map a selection's row back to its source for drill-down. Most hooks just return a neutral
 * answer: true to allow or report success, false for "not handled", or do nothing. Every method
 * that uses the document returns early when it is null.
 */
#include "document/OrvAction.h"

#include "core/ContCampo.h"
#include "core/ListaContCampo.h"
#include "document/DocumentBaseData.h"
#include "document/DocumentHost.h"
#include "document/FileTypeTriple.h"
#include "document/NameParts.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/OrvCartella.h"
#include "document/OrvDataView.h"
#include "document/OrvDataWindow.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"
#include "document/ViewNotification.h"
#include "document/WholeFileExporter.h"
#include "document/WindowList.h"
#include "services/CmdExecute_param.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

#include <vector>

namespace {

// Texts.
constexpr int kTextConvertPrompt = 3139;   // "Create new file (copy data)"
constexpr int kTextSelections = 3202;      // "Selections"
constexpr int kTextFileInfo = 3203;        // the file-information table
constexpr int kTextComparisonValue = 3204; // "Insert column comparison value (* = all rows)"
constexpr int kTextEditBaseData = 3342;    // "Edit basic data"

// Columns of the file-information table that identify its rows.
constexpr int kFileInfoSectionColumn = 1002;
constexpr int kFileInfoIdColumn = 1003;

// Key 1 of a row of a list of kinds: the kind's text form.
constexpr int kKindListValueKey = 1;

} // namespace

// The descriptor is ignored here, and the document may be null.
OrvAction::OrvAction(OrvCartella* document, const NewFileDescriptor* /*descriptor*/) : document_(document) {}

OrvAction::~OrvAction() = default;

// With enableQuery set, only enabled is written and nothing runs; otherwise the command runs. True
// means the command belongs here, and false lets the caller look elsewhere.
bool OrvAction::Find(int commandId, bool enableQuery, bool& enabled) {
    switch (commandId) {
    case kCmdAddNewFunctionalities:
        if (enableQuery)
            enabled = CanAddNewFunctionalities();
        else
            AddNewFunctionalities();
        return true;
    case kCmdConvertToNewFile:
        if (enableQuery)
            enabled = true;
        else
            CreateFileCopyingData();
        return true;
    default:
        return false;
    }
}

// An empty value asks the user for one, and a cancel returns false. A row is kept when its cell in
// column is a number from 1 to limit. For example, with limit 5, cells "3" and "5" are kept, while
// "0", "7" and "abc" are dropped. Each copy records its index in the source, which DrillDown reads
// later.
bool OrvAction::ExtractMatchingRows(ODTabDati* table, int column, const CStringW& value) {
    if (!table || column == 0 || !document_) return false;
    CStringW text = value;
    if (!text.HasText() && !GetDocumentHost().AskText(kTextComparisonValue, text)) return false;
    // "*" and other texts that are no number give 0: every row.
    const int limit = text.ToInt();

    // The matching rows are taken before the selection is made: the table may
    // be the selection itself, which making a new one replaces.
    const int sourceId = table->GetUnitId();
    // The source's name is read before the selection is made, since making it may replace this
    // very table.
    const CStringW sourceName = table->GetName();
    std::vector<RowRecord> matching;
    {
        const RigaList& rows = table->GetRows();
        // Advances the progress by one step per row of the source.
        ProgressScope progress(rows.GetCount(), 0);
        CStringW cell;
        for (int i = 0; i < rows.GetCount(); ++i) {
            StepProgress();
            const RowRecord& row = *rows.RowAt(i);
            if (limit != 0) {
                row.GetCellText(column, cell);
                const int n = cell.ToInt();
                if (n <= 0 || n > limit) continue;
            }
            matching.push_back(row);
            matching.back().SetSourceRow(i);
        }
    }

    // When no selection can be made, the matching rows are dropped and nothing changes.
    ODTabDati* selection = document_->CreateDerivedTable(kSelectionTableId, sourceId);
    if (!selection) return false;
    // Views are silenced while the rows go in, so they are not told once per row. The saved
    // setting is put back afterwards, and the views get one whole-table notice once the caption is
    // set.
    const bool notify = selection->IsNotifyViews();
    selection->SetNotifyViews(false);
    for (const RowRecord& row : matching)
        selection->InsertRow(selection->GetRowCount(), row, true);
    selection->SetNotifyViews(notify);

    selection->SetNamesFromString(kTextSelections);
    // The caption is the selection's name followed by the source's name in parentheses. For
    // example, "Selections" and "Customers" give "Selections(Customers)".
    CStringW caption = selection->GetName();
    caption += CStringW(u"(");
    caption += sourceName;
    caption += CStringW(u")");
    selection->SetCaption(caption);
    selection->SetShown(true);
    selection->SetProtectedTable(false);
    selection->NotifyViews(kNotifyWholeTable, 0, 0);
    // Document windows learn that a derived table appeared, so they can show it.
    if (WindowList* windows = GetWindowList())
        windows->NotifyDocumentWindows(document_, kWindowDerivedTable, 0, 0);
    return true;
}

void OrvAction::AddNewFunctionalities() {}

bool OrvAction::CanAddNewFunctionalities() {
    return false;
}

// Starts from the options stored for this kind. askOptions is passed straight to the exporter.
// Returns false when the host makes no exporter for the kind.
bool OrvAction::ExportFile(int exportKind, bool askOptions) {
    if (!document_) return false;
    std::unique_ptr<WholeFileExporter> exporter =
        GetDocumentHost().MakeWholeFileExporter(*document_, exportKind);
    if (!exporter) return false;
    exporter->LoadOptions();
    return exporter->Execute(askOptions);
}

// The kind comes from the name in cmd_p2, and an unknown name fails. The options begin at their
// defaults. The stored options are loaded only when the "export_use_param" value is present,
// whatever it holds. The request's values are applied last, so they win, and the export runs
// without asking.
bool OrvAction::ExportFileWithParams(CmdExecute_param& request) {
    if (!document_) return false;
    const int kind = ExportTypeFromName(request.cmd_p2);
    if (kind == kExportNone) return false;
    std::unique_ptr<WholeFileExporter> exporter = GetDocumentHost().MakeWholeFileExporter(*document_, kind);
    if (!exporter) return false;
    exporter->SetDefaultOptions();
    CStringW usePrevious;
    if (request.values.TryGetValue(CStringW(u"export_use_param"), usePrevious)) exporter->LoadOptions();
    exporter->ReadCommandParameters(request.values);
    return exporter->Execute(false);
}

// Hands each non-null row to ProcessImportedRow, which does nothing here.
void OrvAction::ProcessImportedRows(int tableId, RigaList* rows) {
    if (!rows) return;
    for (int i = 0; i < rows->GetCount(); ++i)
        if (RowRecord* row = rows->RowAt(i)) ProcessImportedRow(tableId, row);
}

void OrvAction::ProcessImportedRow(int /*tableId*/, RowRecord* /*row*/) {}

void OrvAction::CopySettingsFrom(OrvCartella* /*other*/, int /*mode*/) {}

bool OrvAction::CreateTables() {
    return false;
}

void OrvAction::RecalculateIfDirty(bool /*force*/) {}

bool OrvAction::CellChanged(int /*tableId*/, int /*row*/, int /*column*/) {
    return true;
}

bool OrvAction::CellChanging(int /*tableId*/, int /*row*/, int /*column*/) {
    return true;
}

// Row removal reaches the cell hook with column -1, so an override of CellChanging also sees
// whole-row events.
bool OrvAction::RowRemoving(int tableId, int row) {
    return CellChanging(tableId, row, -1);
}

// Row insertion reaches CellChanged with column -1, in the same way as RowRemoving.
bool OrvAction::RowInserted(int tableId, int row) {
    return CellChanged(tableId, row, -1);
}

void OrvAction::NormalizeCellText(int /*tableId*/, int /*column*/, CStringW& /*text*/) {}

bool OrvAction::ValidateCellText(int /*tableId*/, int /*column*/, CStringW& /*text*/) {
    return true;
}

// The default treats the cell on its own, not as part of a row edit.
OrvAction::CellInRow OrvAction::PrepareCellTextInRow(int /*tableId*/, const RowChange& /*change*/,
                                                     int /*column*/, CStringW& /*text*/) {
    return CellInRow::kAlone;
}

OrvAction::RowDecision OrvAction::FinishRowChange(int /*tableId*/, const RowChange& /*change*/,
                                                  RowRecord& /*withRow*/) {
    return {};
}

void OrvAction::PrepareImportedRow(int /*tableId*/, RowRecord& /*row*/, int /*tableRow*/) {}

void OrvAction::RunNamedCommand(CmdExecute_param& /*request*/) {}

// Returns null on a cancel or on failure. The new document takes its descriptor from this one with
// the chosen file type. Properties are copied before tables, and only then is its window opened.
OrvCartella* OrvAction::CreateFileCopyingData() {
    if (!document_) return nullptr;
    DocumentHost& host = GetDocumentHost();
    ListaContCampo kinds;
    host.ListConvertibleKinds(*document_, kinds);
    FileTypeTriple chosen;
    chosen.Clear();
    if (!ChooseTargetFileKind(kinds, chosen)) return nullptr;

    NewFileDescriptor descriptor;
    descriptor.InitFromDocument(document_);
    descriptor.fileType = chosen;
    OrvCartella* created = host.NewDocument(descriptor, true);
    if (!created) return nullptr;
    created->CopyPropertiesFrom(document_, 0);
    created->CopyTablesFrom(document_, 0);
    host.OpenDocumentWindow(created, 1);
    return created;
}

// The active window is the parent of the list, so with no window nothing is asked. The prompt is
// the convert text, a newline, then the current kind's name in the document's language. The row
// whose key 1 equals the current kind's text is preselected. The chosen row's key 1 is parsed into
// chosen.
bool OrvAction::ChooseTargetFileKind(const ListaContCampo& kinds, FileTypeTriple& chosen) {
    if (!document_) return false;
    OrvDataWindow* window = document_->GetActiveWindow();
    if (!window) return false;
    const FileTypeTriple& current = document_->GetBaseData().fileType;
    CStringW prompt = document_->GetLangText(kTextConvertPrompt);
    prompt += CStringW(u"\n");
    prompt += GetFileKindName(current, document_->GetBaseData().LangID_current);

    const int preselected = kinds.FindRow(kKindListValueKey, current.ToText());
    int index = -1;
    if (!GetDocumentHost().ChooseFromList(window, prompt, kinds, preselected, index)) return false;
    ContCampo row;
    CStringW text;
    if (!kinds.GetAt(index, row) || !row.GetText(kKindListValueKey, text)) return false;
    chosen.Parse(text);
    return true;
}

void OrvAction::AddFileInfo(FileInfoBuilder& /*info*/) {}

bool OrvAction::CheckHook(int /*tableId*/, int /*row*/, int /*column*/) {
    return true;
}

// Only resets the host's info pane.
void OrvAction::UpdateInfoPane(int /*tableId*/, int /*row*/, int /*column*/) {
    GetDocumentHost().ResetInfoPane();
}

void OrvAction::CellEdited(int /*tableId*/, int /*row*/, int /*column*/, const CStringW& /*text*/) {}

bool OrvAction::ExecuteCellCommand(CellCommandRequest& /*request*/) {
    return false;
}

// The sheet edits a copy, so a cancel returns false and changes nothing. Both versions are written
// to row lists with the same start page, so a change of page alone compares equal. In that case
// only the page is stored, and nothing is marked modified or recorded for undo.
bool OrvAction::ShowPropertiesDialog(DialogParent* parent) {
    if (!document_) return false;
    OrvCartella& document = *document_;
    DocumentBaseData edit(document.GetBaseData());
    if (!GetDocumentHost().ShowBaseDataSheet(parent, document, edit)) return false;
    // An OK that changes nothing the file stores (the page the sheet opens
    // on aside) leaves the document unmodified and makes no step.
    {
        DocumentBaseData shown(edit);
        shown.lastPage = document.GetBaseData().lastPage;
        RigaList before;
        RigaList after;
        document.GetBaseData().WriteTo(before);
        shown.WriteTo(after);
        if (before.HasSameValues(after)) {
            document.GetBaseData().lastPage = edit.lastPage;
            return true;
        }
    }

    document.SetModified(true);
    // The base data still holding the old values is written first, so the parameter rows saved for
    // undo are the pre-edit ones. The edited values are assigned and written only after the rows
    // are captured.
    document.WriteBaseData();
    StoriaUndo& history = document.GetUndoHistory();
    std::unique_ptr<OperazioneUndo> step;
    if (history.IsEnabled()) {
        // A document-wide step, with no unit, so its document is set explicitly.
        step = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsChanged,
                                                static_cast<OrvDataUnit*>(nullptr));
        step->SetDocument(&document);
        step->SetName(kTextEditBaseData);
        if (const RigaList* params = document.GetParamRows()) {
            RigaList saved;
            // Keeps only the parameter rows selected by these two keys. SetSavedParams restores
            // just those rows on undo.
            saved.CopyParamsFrom(*params, CStringW(u"CARTELLA"), CStringW(u"DATIBASECARTELLA"), CStringW());
            step->SetSavedParams(saved);
        }
    }
    document.GetBaseData() = edit;
    document.WriteBaseData();
    // Added after the new values are written, and only when the history is enabled.
    if (step) history.Add(std::move(step));
    if (WindowList* windows = GetWindowList())
        windows->NotifyDocumentWindows(&document, kWindowCaption, 0, 0);
    return true;
}

int OrvAction::GetMenuResource(int /*index*/) {
    return 0;
}

int OrvAction::GetMenuCaption(int /*index*/) {
    return 0;
}

void OrvAction::FillNewFileDescriptor(NewFileDescriptor& /*descriptor*/) {}

// Answers only for a selection-id table whose XML name is the identifier form of the
// file-information text in the current language. Other tables get false, and out is untouched. The
// result is prefix, then "_" and each non-empty part. For example, prefix "P", section "A" and an
// empty id give "P_A". When both parts are empty, it returns true with out unchanged.
bool OrvAction::GetRowDisplayText(ODTabDati* table, const RowRecord& row, const CStringW& prefix,
                                  CStringW& out) {
    if (!table || !document_ || table->GetUnitId() != kSelectionTableId) return false;
    CStringW fileInfoName;
    NameParts(kTextFileInfo, document_->GetBaseData().LangID_current)
        .XmlName.ToIdentifier(fileInfoName, false);
    if (table->GetXmlName() != fileInfoName) return false;

    CStringW section;
    CStringW id;
    row.GetCellText(kFileInfoSectionColumn, section);
    row.GetCellText(kFileInfoIdColumn, id);
    if (!section.HasText() && !id.HasText()) return true;
    out = prefix;
    for (const CStringW* part : {&section, &id}) {
        if (!part->HasText()) continue;
        out += CStringW(u"_");
        out += *part;
    }
    return true;
}

bool OrvAction::PrepareNewRow(ODTabDati* /*table*/, RowRecord& /*row*/) {
    return true;
}

bool OrvAction::MergeFrom(OrvCartella* /*other*/) {
    return true;
}

// Works only on grid views and columns above 0. When the view shows a derived table, the reported
// row becomes the source row recorded by ExtractMatchingRows. The cell text is still read from
// tableId at the unmapped row.
void OrvAction::DrillDown(OrvDataWindow* window, int tableId, int row, int column) {
    if (!document_ || !window || column <= 0) return;
    ODTabDati* table = document_->GetTable(tableId);
    OrvDataView* view = window->GetCurrentView();
    if (!table || !view || !view->IsGridView()) return;

    int reportRow = row;
    // A selection reports the row it was taken from.
    OrvDataUnit* shown = view->GetUnit();
    if (shown && shown->IsTable() && shown->GetDerived() >= 1) {
        const RowRecord* record = static_cast<ODTabDati*>(shown)->GetRows().RowAt(row);
        if (record && record->GetSourceRow() >= 0) reportRow = record->GetSourceRow();
    }
    CStringW text;
    table->GetCellText(row, column, text);
    view->ExtractByValue(column, text, reportRow);
}

void OrvAction::OnCellCommitted(OrvDataWindow* /*window*/, int /*tableId*/, int /*row*/, int /*column*/) {}

bool OrvAction::GetKeyDescription(int /*tableId*/, int /*row*/, CStringW& /*text*/) {
    return false;
}

void OrvAction::RecalculateAll() {}

void OrvAction::RecheckAll() {}

void OrvAction::AdjustColumnsAfterLoad() {}

void OrvAction::LoadKindSettings() {}

void OrvAction::SaveKindSettings() {}

bool OrvAction::ConfirmOpen(bool /*showMessages*/) {
    return true;
}

bool OrvAction::BindTables() {
    return false;
}

void OrvAction::UpgradeAfterLoad() {}

// Reports failure, with failedTable set to 0.
bool OrvAction::ConvertVersion2Document(OrvCartella&, const ContCampo&, int& failedTable) {
    failedTable = 0;
    return false;
}

// Acts only when the memorized-text table serves tableId. That table is never refreshed from
// itself. Its views and rows are replaced with the served table's views and second rows. It is
// marked unmodified, since its content only mirrors that table, and then its views are told the
// whole table changed.
void OrvAction::RefreshMemorizedTexts(int tableId) {
    if (!document_) return;
    ODTabDati* memorized = document_->GetTable(kMemorizedTextTableId);
    if (!memorized || memorized->GetSourceTable() != tableId || tableId == kMemorizedTextTableId) return;
    ODTabDati* served = document_->GetTable(tableId);
    if (!served) return;
    memorized->SetViews(served->GetViews());
    memorized->ReplaceAllRows(served->GetSecondRows());
    memorized->SetModified(false);
    memorized->NotifyViews(kNotifyWholeTable, 0, 0);
}

void OrvAction::RenumberOldColumnIds(ContCampo*) {}

// The old-format conversion hooks below report success with nothing converted.
bool OrvAction::ConvertOldTransactions300() {
    return true;
}

void OrvAction::ConvertOldSettings(int, const ContCampo*, OrvCartella&, const RigaList*) {}

void OrvAction::ConvertOldTables(int) {}

void OrvAction::FinishOldConversion300() {}

bool OrvAction::ConvertOldLayouts400(OrvCartella&) {
    return true;
}
