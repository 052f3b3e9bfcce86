// The writers of the record tree: one forward pass, each group a header-only
// record followed by its children one level deeper. Keys whose value is 0 or
// empty are left out (SetInt and SetText store nothing for them), so an
// absent key reads back as 0.

#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"
#include "core/ProductConstants.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DocumentBaseData.h"
#include "document/DocumentLoader.h"
#include "document/FieldTypeInfo.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"
#include "document/TipoFileKovrel.h"
#include "document/TipoVisteList.h"
#include "document/ViewPrintSetup.h"

namespace {

// SetInt stores nothing for 0, so false is left out as the format wants.
void SetBool(ContCampo& bag, int key, bool value) {
    bag.SetInt(key, value ? 1 : 0);
}

} // namespace

// The header is written at the current level, then the level is raised so the children sit one
// deeper. Each writer closes with EndGroup so the next sibling returns to this level.
bool DocumentLoader::BeginGroup(int tag) {
    if (!file_->WriteGroupHeader(tag)) return false;
    file_->RaiseLevel();
    return true;
}

void DocumentLoader::EndGroup() {
    file_->LowerLevel();
}

// The record goes out at the current level. The tag is the record's number within its group, and
// the bag is the record's payload.
bool DocumentLoader::WriteBag(int tag, const ContCampo& bag) {
    return file_->WriteRecord(bag, tag);
}

// Records go out in a fixed order: 1, 2, 5, base data, the kind group, row lists 1 to
// kRowListCount, tables, then the end record. ReadDocument takes them by tag, but relies on record
// 2 coming before record 5 for key 1000.
bool DocumentLoader::WriteDocument() {
    if (!document_ || !file_) return false;
    OrvCartella& document = *document_;
    if (!BeginGroup(kTagDocument)) return false;

    ContCampo numbers;
    numbers.SetInt(1, document.GetMainTableId());
    // The carried number is always written, but ReadDocument takes it back only from
    // current-format files.
    numbers.SetInt(2, document.GetCarriedDocumentNumber());
    if (!WriteBag(1, numbers)) return false;

    const OrvCartella::VersionTexts& versions = document.GetVersions();
    ContCampo versionBag;
    CStringW text;
    versionBag.SetText(1, versions.created);
    // The running program's version is written here, not the stored lastSaved, so the file records
    // the program that saved it.
    versionBag.SetText(2, GetProgramVersionText());
    NewerVersionTextChecked(text, versions.maxSaved);
    versionBag.SetText(3, text);
    NewerVersionText(text, versions.minToOpen);
    versionBag.SetText(4, text);
    if (!WriteBag(2, versionBag)) return false;

    // The kind marker lives only until the first save.
    document.GetDocumentBag().RemoveKey(kDocumentBagMarkerKey);
    if (!WriteBag(5, document.GetDocumentBag())) return false;

    if (!WriteBaseDataRecord(document.GetBaseData()) || !WriteKindGroup()) return false;
    // Every kind from 1 to kRowListCount must have a list; a missing one fails the save.
    for (int kind = 1; kind <= OrvCartella::kRowListCount; ++kind) {
        const RigaList* list = document.GetRowList(kind);
        if (!list || !WriteRowList(*list)) return false;
    }

    // Only tables that save rows add to the total, counting both of their lists. For example,
    // tables with 10 + 2 and 5 + 0 rows give 17 steps.
    int rowsToSave = 0;
    for (int i = 0; i < document.GetUnitCount(); ++i) {
        const ODTabDati* table = dynamic_cast<const ODTabDati*>(document.GetUnitAt(i));
        if (table && table->GetSaveRows())
            rowsToSave += table->GetRows().GetCount() + table->GetSecondRows().GetCount();
    }
    // The scope lasts until WriteDocument returns, so it covers every table written below.
    ProgressScope progress(rowsToSave, kSavingText);
    for (int i = 0; i < document.GetUnitCount(); ++i) {
        ODTabDati* table = dynamic_cast<ODTabDati*>(document.GetUnitAt(i));
        if (table && !WriteTable(*table)) return false;
    }

    // The empty end record is what makes ReadDocument accept the group as complete.
    if (!WriteBag(kTagEnd, ContCampo())) return false;
    EndGroup();
    return true;
}

bool DocumentLoader::WriteBaseDataRecord(const DocumentBaseData& data) {
    if (!BeginGroup(kTagBaseData)) return false;
    ContCampo bag;
    bag.SetText(10, data.Intestazione1);
    bag.SetText(11, data.Intestazione2);
    bag.SetInt(20, data.amountFormat.decimals);
    // A plain password of an older file never reaches a new file as it is.
    const bool plain = data.PW.HasText() && !DocumentBaseData::IsProtectedForm(data.PW);
    // A password already in protected form is written unchanged, so repeated saves do not protect
    // it again.
    bag.SetText(21, plain ? DocumentBaseData::ProtectPassword(data.PW) : data.PW);
    bag.SetInt(22, data.amountFormat.roundingType);
    bag.SetInt(30, data.LangID_current);
    bag.SetInt(31, data.LangID_creazione);
    bag.SetInt(32, data.thirdLanguage);
    if (!WriteBag(1, bag)) return false;
    EndGroup();
    return true;
}

bool DocumentLoader::WriteKindGroup() {
    // Readers skip this group whole; it holds only one empty record 1.
    if (!BeginGroup(kTagKind) || !WriteBag(1, ContCampo())) return false;
    EndGroup();
    return true;
}

bool DocumentLoader::WriteRowList(const RigaList& list) {
    if (!BeginGroup(kTagRowList)) return false;
    ContCampo bag;
    // The count in key 1 is not read back; ReadRowListInto counts rows by their groups.
    bag.SetInt(1, list.GetCount());
    bag.SetInt(2, list.GetLastRowKey());
    // The kind must be set before this call, since the reader routes the list by it; WriteTable
    // stamps it on table lists.
    bag.SetInt(3, list.GetKind());
    if (!WriteBag(1, bag)) return false;
    ProgressIndicator* progress = GetProgressIndicator();
    for (int i = 0; i < list.GetCount(); ++i) {
        // There is one step per row, whether or not an indicator exists.
        if (progress) progress->Step(1);
        if (!WriteRow(*list.RowAt(i))) return false;
    }
    EndGroup();
    return true;
}

bool DocumentLoader::WriteRow(const RowRecord& row) {
    if (!BeginGroup(kTagRow)) return false;
    ContCampo bag;
    bag.SetInt(1, row.GetWrappedLines());
    bag.SetInt(2, row.GetReservedB());
    bag.SetInt(3, row.GetProtection());
    SetBool(bag, 4, row.GetPageBreak());
    bag.SetInt(5, row.GetStyle());
    bag.SetInt(6, row.GetRowKey());
    bag.SetInt(7, row.GetState());
    bag.SetInt(8, row.GetReservedA());
    // Records 1 and 2 are always written. Records 3 to 5 go out only when non-empty, and read back
    // as the row's defaults when absent.
    if (!WriteBag(1, bag) || !WriteBag(2, row.Values())) return false;
    if (!row.InputTexts().IsEmpty() && !WriteBag(3, row.InputTexts())) return false;
    if (!row.ExtraBag1().IsEmpty() && !WriteBag(4, row.ExtraBag1())) return false;
    if (!row.ExtraBag2().IsEmpty() && !WriteBag(5, row.ExtraBag2())) return false;
    EndGroup();
    return true;
}

bool DocumentLoader::WriteTable(ODTabDati& table) {
    // A table with neither flag set is left out entirely and does not exist after a reload.
    if (!table.GetSaveRows() && !table.GetSaveStructure()) return true;
    // The unit header comes first, so ReadTable creates the table with the header's unit id.
    if (!BeginGroup(kTagTable) || !WriteUnitHeader(table)) return false;
    ContCampo bag;
    bag.SetInt(1, table.GetKeyColumn());
    SetBool(bag, 2, table.IsProtectedTable());
    if (!WriteBag(1, bag)) return false;
    if (table.GetSaveRows()) {
        // The kinds are stamped on the lists themselves before writing, so the reader can route
        // each list by its record 1. Writing second rows first also matches the order 3.00 files
        // used.
        table.GetRows().SetKind(RigaList::kKindRows);
        table.GetSecondRows().SetKind(RigaList::kKindSecondRows);
        if (!WriteRowList(table.GetSecondRows()) || !WriteRowList(table.GetRows())) return false;
    }
    // Views are written whenever the table is written, even when only its rows are saved.
    if (!WriteViews(table.GetViews())) return false;
    EndGroup();
    return true;
}

bool DocumentLoader::WriteUnitHeader(const ODTabDati& table) {
    if (!BeginGroup(kTagUnitHeader)) return false;
    ContCampo bag;
    bag.SetInt(1, table.GetUnitId());
    bag.SetText(2, table.GetName());
    bag.SetText(3, table.GetXmlName());
    // GetCaption answers the name when no caption was set: that case is left
    // out, so a later rename still shows as the caption.
    const CStringW caption = table.GetCaption();
    if (caption != table.GetName()) bag.SetText(4, caption);
    bag.SetText(5, table.GetDescription());
    SetBool(bag, 10, table.GetSaveRows());
    SetBool(bag, 11, table.GetSaveStructure());
    SetBool(bag, 12, table.IsShown());
    bag.SetInt(21, table.GetReservedNumber());
    bag.SetInt(22, table.GetDerived());
    bag.SetInt(23, table.GetSourceTable());
    bag.SetInt(24, table.GetDisplayOrder());
    // The properties record is written even when empty; the reader then sets an empty bag.
    if (!WriteBag(1, bag) || !WriteBag(5, table.GetProperties())) return false;
    EndGroup();
    return true;
}

bool DocumentLoader::WriteViews(const TipoVisteList& views) {
    if (!BeginGroup(kTagViews)) return false;
    ContCampo bag;
    bag.SetInt(1, views.GetCurrentViewNumber());
    bag.SetInt(2, views.GetLinesPerRow());
    if (!WriteBag(1, bag) || !WriteBag(2, views.GetReservedBag())) return false;
    // The loop ends at the first null from ViewAt.
    for (int i = 0; const ColonnaList* view = views.ViewAt(i); ++i)
        if (!WriteView(*view)) return false;
    EndGroup();
    return true;
}

bool DocumentLoader::WriteView(const ColonnaList& view) {
    if (!BeginGroup(kTagView)) return false;
    ContCampo bag;
    bag.SetText(1, view.GetName());
    bag.SetInt(2, view.GetViewNumber());
    SetBool(bag, 3, view.IsVisible());
    bag.SetText(4, view.GetXmlName());
    SetBool(bag, 5, view.IsSystemView());
    // The print setup goes before the columns, though ReadView takes both by tag in any order.
    if (!WriteBag(1, bag) || !WritePrintSetup(view.PrintSetup())) return false;
    for (int i = 0; const ColumnRecord* column = view.ColumnAt(i); ++i)
        if (!WriteColumn(*column)) return false;
    EndGroup();
    return true;
}

bool DocumentLoader::WritePrintSetup(const ViewPrintSetup& setup) {
    if (!BeginGroup(kTagPrintSetup)) return false;
    ContCampo page;
    page.SetInt(1, setup.Reserved1);
    page.SetInt(2, setup.Reserved2);
    page.SetInt(3, setup.Reserved3);
    SetBool(page, 4, setup.Landscape);
    page.SetInt(5, setup.Reserved4);
    page.SetInt(6, setup.Zoom);
    ContCampo margins;
    margins.SetInt(1, setup.MarginLeft);
    margins.SetInt(2, setup.MarginRight);
    margins.SetInt(3, setup.MarginTop);
    margins.SetInt(4, setup.MarginBottom);
    ContCampo include;
    // Every flag up to kIncludeFlagCount is written, with flag i under key i + 1. False flags are
    // left out as absent keys.
    for (int flag = 0; flag < ViewPrintSetup::kIncludeFlagCount; ++flag)
        SetBool(include, flag + 1, setup.GetInclude(flag));
    if (!WriteBag(1, page) || !WriteBag(2, margins) || !WriteBag(3, include)) return false;
    // Records 10 to 13 carry the print texts two by two (text 7 alone).
    for (int record = 10, text = 1; text <= ViewPrintSetup::kPrintTextCount; ++record, text += 2) {
        ContCampo texts;
        texts.SetText(1, setup.GetPrintText(text));
        if (text + 1 <= ViewPrintSetup::kPrintTextCount) texts.SetText(2, setup.GetPrintText(text + 1));
        if (!WriteBag(record, texts)) return false;
    }
    EndGroup();
    return true;
}

bool DocumentLoader::WriteColumn(const ColumnRecord& column) {
    if (!BeginGroup(kTagColumn)) return false;
    ContCampo bag;
    bag.SetText(1, column.Name);
    bag.SetText(2, column.Header1);
    bag.SetText(3, column.Description);
    bag.SetText(4, column.Format);
    bag.SetInt(5, column.Alignment);
    SetBool(bag, 6, column.System);
    SetBool(bag, 7, column.SystemProtected);
    bag.SetInt(8, column.WidthPx);
    bag.SetInt(9, column.Width);
    bag.SetInt(10, column.Number);
    SetBool(bag, 11, column.Protected);
    SetBool(bag, 12, column.Visible);
    SetBool(bag, 13, column.WrapText);
    bag.SetInt(14, column.Style);
    bag.SetText(15, column.Header2);
    bag.SetText(16, column.ID);
    SetBool(bag, 17, column.ReservedFlag);
    // The attributes record is always written, even when empty, followed by the nested field-type
    // group.
    if (!WriteBag(1, bag) || !WriteBag(2, column.Attributes) || !WriteFieldType(column.Type)) return false;
    EndGroup();
    return true;
}

// The keys written here must match what FieldTypeInfo::ReadRecordBag reads from record 1.
bool DocumentLoader::WriteFieldType(const FieldTypeInfo& type) {
    if (!BeginGroup(kTagFieldType)) return false;
    ContCampo bag;
    bag.SetText(1, type.MinValue);
    bag.SetText(2, type.MaxValue);
    bag.SetInt(3, type.Type);
    bag.SetInt(4, type.MaxLength);
    bag.SetInt(5, type.MinLength);
    bag.SetInt(6, type.Decimals);
    SetBool(bag, 7, type.UpperCase);
    if (!WriteBag(1, bag)) return false;
    EndGroup();
    return true;
}
