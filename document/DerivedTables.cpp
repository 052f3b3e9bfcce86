#include "document/DerivedTables.h"

#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/FieldTypeInfo.h"
#include "document/NameParts.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/SystemColumns.h"
#include "document/TipoVisteList.h"
#include "document/ViewNotification.h"
#include "document/WindowList.h"

#include <memory>

namespace {

constexpr int kDerivedTableId = OrvDataUnit::kDerivedTableId;
constexpr int kMemorizedTextTableId = OrvDataUnit::kMemorizedTextTableId;
constexpr int kDerivedTableOrder = 990;
constexpr int kMemorizedTextTableOrder = 991;

// Texts.
constexpr int kSelectionsText = 3202;    // "Selections;Selections"
constexpr int kMemorizedTextText = 3205; // "MemorizedText;Memorized text"
constexpr int kBaseViewText = 3206;      // "Base;Base"
constexpr int kDifferencesText = 3370;   // "Differences;Differences"

struct DifferencesColumn {
    int number;
    int textId;
    int width;
};
constexpr DifferencesColumn kDifferencesColumns[] = {
    {1000, 3375, 800}, // "Description;Description"
    {1001, 3376, 900}, // "Actual;Actual"
    {1002, 3377, 900}, // "Previous;Previous"
};

// The table id with its rows removed, or a new one added to the document.
// A unit of that id that is no table gives way: two units may not share a number.
// Never the parameter table: emptying it would lose the file's settings.
ODTabDati* TakeEmptyTable(OrvCartella& document, int id, bool& existed) {
    existed = false;
    if (id == OrvDataUnit::kParameterTableId) return nullptr;
    ODTabDati* table = document.GetTable(id);
    existed = table != nullptr;
    if (table) {
        table->ReplaceAllRows(RigaList());
        return table;
    }
    if (document.FindUnit(id)) document.DeleteUnit(id);
    auto made = std::make_unique<ODTabDati>(&document, id);
    table = made.get();
    document.AddUnit(std::move(made));
    return table;
}

void KeepOutOfFile(ODTabDati& table) {
    table.SetSaveRows(false);
    table.SetSaveStructure(false);
}

// The header of a "name;header" text in the document's language, "(", the
// source's name and ")", with no blank between them.
CStringW SourceCaption(const OrvCartella& document, int textId, const CStringW& sourceName) {
    CStringW caption = NameParts(textId, document.GetBaseData().LangID_current).Header;
    caption += CStringW(u"(");
    caption += sourceName;
    caption += CStringW(u")");
    return caption;
}

void TellWindows(OrvCartella& document) {
    if (WindowList* windows = GetWindowList())
        windows->NotifyDocumentWindows(&document, kWindowDerivedTable, 0, 0);
}

} // namespace

ODTabDati* CreateDerivedTable(OrvCartella& document, int newId, int sourceId) {
    const ODTabDati* source = document.GetTable(sourceId);
    if (!source) return nullptr;
    // Copied before anything changes: the source may be the table being emptied.
    const TipoVisteList views(source->GetViews());

    bool existed = false;
    ODTabDati* table = TakeEmptyTable(document, newId, existed);
    if (!table) return nullptr;
    table->SetViews(views);
    table->SetDerived(0);
    table->SetSourceTable(0);
    if (newId == kDerivedTableId || newId == kMemorizedTextTableId) {
        const bool selection = newId == kDerivedTableId;
        table->SetDisplayOrder(selection ? kDerivedTableOrder : kMemorizedTextTableOrder);
        table->SetNamesFromString(selection ? kSelectionsText : kMemorizedTextText);
        KeepOutOfFile(*table);
    }
    if (existed) table->NotifyViews(kNotifyWholeTable, 0, 0);
    return table;
}

ODTabDati* ResetDerivedTable(OrvCartella& document, int id) {
    bool existed = false;
    ODTabDati* table = TakeEmptyTable(document, id, existed);
    if (!table) return nullptr;
    table->SetViews(TipoVisteList());
    table->SetDerived(0);
    table->SetSourceTable(0);
    KeepOutOfFile(*table);
    return table;
}

ODTabDati* ShowRowsAsSelection(OrvCartella& document, int sourceId, const ExtractionCondition* keep) {
    if (sourceId == kDerivedTableId) return nullptr;
    const ODTabDati* source = document.GetTable(sourceId);
    if (!source) return nullptr;
    // Protected, so that the selection is read, not edited; each row keeps
    // where it came from for "go to original row".
    RigaList rows;
    rows.AssignSelection(source->GetRows(), keep);
    const CStringW sourceName = source->GetName();

    ODTabDati* table = CreateDerivedTable(document, kDerivedTableId, sourceId);
    if (!table) return nullptr;
    table->SetNamesFromString(kSelectionsText);
    table->ReplaceAllRows(rows);
    table->SetDerived(sourceId);
    table->SetCaption(SourceCaption(document, kSelectionsText, sourceName));
    table->SetShown(true);
    table->SetProtectedTable(false);
    table->NotifyViews(kNotifyWholeTable, 0, 0);
    TellWindows(document);
    return table;
}

ODTabDati* OpenMemorizedTextTable(OrvCartella& document, int sourceId) {
    // Table 1000 is replaced by the next derived table: texts memorized for
    // it would be lost with it.
    if (sourceId == kMemorizedTextTableId || sourceId == kDerivedTableId) return nullptr;
    const ODTabDati* source = document.GetTable(sourceId);
    if (!source || source->GetDerived() != 0 || source->GetSourceTable() != 0) return nullptr;

    CommitMemorizedTextTable(document);
    ODTabDati* table = CreateDerivedTable(document, kMemorizedTextTableId, sourceId);
    if (!table) return nullptr;
    table->SetNamesFromString(kMemorizedTextText);
    table->SetSourceTable(sourceId);
    RigaList rows(source->GetSecondRows());
    // The row to type the first text into; not a change of the document.
    if (rows.IsEmpty()) rows.Append(RowRecord(), true);
    table->ReplaceAllRows(rows);
    table->SetCaption(SourceCaption(document, kMemorizedTextText, source->GetName()));
    table->SetShown(true);
    table->SetProtectedTable(false);
    table->SetModified(false);
    table->NotifyViews(kNotifyWholeTable, 0, 0);
    TellWindows(document);
    return table;
}

bool CommitMemorizedTextTable(OrvCartella& document) {
    ODTabDati* memorized = document.GetTable(kMemorizedTextTableId);
    if (!memorized || !memorized->IsModified()) return true;
    const int servedId = memorized->GetSourceTable();
    ODTabDati* served = servedId != kMemorizedTextTableId ? document.GetTable(servedId) : nullptr;
    if (!served) return false;
    RigaList& second = served->GetSecondRows();
    second.Assign(memorized->GetRows());
    second.SetKind(RigaList::kKindSecondRows);
    // The memorized rows are saved with the table they serve.
    served->SetModified(true);
    memorized->SetModified(false);
    return true;
}

ODTabDati* CreateDifferencesTable(OrvCartella& document) {
    const int language = document.GetBaseData().LangID_current;
    ODTabDati* table = ResetDerivedTable(document, kDerivedTableId);
    if (!table) return nullptr;

    ColonnaList view(kBaseViewText, language);
    view.SetViewNumber(TipoVisteList::kBaseView);
    AddSystemColumns(language, view);
    for (const DifferencesColumn& column : kDifferencesColumns)
        view.InsertColumn(ColumnRecord(language, column.textId, column.number,
                                       FieldTypeInfo(FieldTypeInfo::kString), column.width),
                          -1);
    TipoVisteList views;
    views.SetView(view);
    views.SetCurrentView(TipoVisteList::kBaseView);
    table->SetViews(views);

    table->SetDisplayOrder(kDerivedTableOrder);
    table->SetNamesFromString(kDifferencesText);
    table->SetShown(true);
    table->SetProtectedTable(false);
    table->NotifyViews(kNotifyWholeTable, 0, 0);
    TellWindows(document);
    return table;
}
