// The readers of the record tree. Every reader follows one rule: it is called
// on the record that opens its group, takes the records at the group's base
// level (the level of the first child) by tag, passes over everything else
// (unknown tags, deeper records), and stops at the first record above the
// base level, which stays current for its caller. Unknown records are passed
// over without complaint, so files of newer versions load as long as their
// additions are new keys and new records.

#include "services/ProgressIndicator.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DocumentBaseData.h"
#include "document/DocumentList.h"
#include "document/DocumentLoader.h"
#include "document/FieldTypeInfo.h"
#include "document/FontStyle.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"
#include "document/TipoFileKovrel.h"
#include "document/TipoVisteList.h"
#include "document/ViewPrintSetup.h"

#include <iterator>

namespace {

// Any nonzero value under the key counts as true. The writer stores 1 for true and leaves the key
// out for false.
bool GetBool(const ContCampo& bag, int key) {
    return bag.GetInt(key) != 0;
}

// The lookup's found flag is dropped here. Callers that must tell a missing key from an empty text
// call bag.GetText directly, as the placement loop in ReadOldBaseData does.
CStringW GetText(const ContCampo& bag, int key) {
    CStringW text;
    bag.GetText(key, text);
    return text;
}

// Progress follows the position every this many rows.
constexpr int kRowsPerProgressUpdate = 15;

// Format versions whose readers differ in what they take.
constexpr int kOld300 = 300;
constexpr int kOld400 = 400;
// Rows of older files: a protection of 2 reads as none.
constexpr int kOldProtectionNone = 2;
// Views 2 to 29 of 3.00 files are the current 12 to 39.
constexpr int kOldViewFirst = 2;
constexpr int kOldViewLast = 29;
constexpr int kOldViewShift = 10;
// Print set-up of older files: nine include flags, no texts 7 and 8.
constexpr int kOldIncludeFlags = 9;

// Base-data records 10 to 19 of older files: the loader's working bags.
constexpr int kBaseDataFirstBag = 10;
// Keys 40 to 44 of a 3.00 base-data record: the window placement.
constexpr int kPlacementFirstKey = 40;
// Item i of this list pairs with base-data key 40 + i. For example, PosRight is key 42 and
// IsMaximized is key 44, so the order of the items must not change.
constexpr const char16_t* kPlacementItems[] = {u"PosLeft", u"PosTop", u"PosRight", u"PosBottom",
                                               u"IsMaximized"};
constexpr const char16_t* kPlacementSection = u"MAINWINDOW";
constexpr const char16_t* kPlacementGroup = u"PLACEMENT";
// The default style: key 25 of the base data, as 4.00 files keep it.
constexpr int kDefaultStyleKey = 25;

} // namespace

// The current record must be the group's opening record. If its tag differs, the group counts as
// absent: nothing is read and true is returned. Otherwise the first child's level becomes the
// base. Each base-level record goes to take, which answers with one of the Taken values. The walk
// ends on the first record whose level is below the base, and that record is left current for the
// caller.
template <class Take> bool DocumentLoader::ReadGroup(int tag, Take take) {
    if (file_->GetTag() != tag) return true;
    // Moves past the opening record. Any read failure here or in the loop ends the whole load with
    // false.
    if (!file_->ReadRecord()) return false;
    const int base = file_->GetLevel();
    // A record whose level is below the base belongs to the caller's group, or to a later one, so
    // the loop stops there without consuming it.
    while (file_->GetLevel() >= base) {
        if (file_->GetLevel() == base) {
            switch (take(file_->GetTag())) {
            case Taken::kFailed:
                return false;
            case Taken::kEnd:
                return true;
            case Taken::kChild:
                // The child's reader left the record after the child current.
                continue;
            case Taken::kRecord:
            case Taken::kNotHandled:
                break;
            }
        }
        // This line is reached for taken records, unhandled ones, and any record deeper than the
        // base, which is part of a sub-group no reader claimed.
        if (!file_->ReadRecord()) return false;
    }
    return true;
}

// This needs both document_ and file_, and fails without them. A current record that is not the
// document opener returns true with nothing read. Otherwise the document's children are read by
// tag, and nested readers fill the document in place.
bool DocumentLoader::ReadDocument() {
    if (!document_ || !file_) return false;
    if (file_->GetTag() != kTagDocument) return true;
    OrvCartella& document = *document_;
    bool ended = false;
    const bool ok = ReadGroup(kTagDocument, [&](int tag) {
        const ContCampo& bag = file_->GetPayload();
        switch (tag) {
        case 1:
            document.SetMainTableId(bag.GetInt(1));
            // Only current-format files carry the number back; with older files the document keeps
            // the number it already had.
            if (oldVersion_ == 0) document.SetCarriedDocumentNumber(bag.GetInt(2));
            return Taken::kRecord;
        case 2: {
            // Older files have no version texts, properties or document row lists.
            if (oldVersion_ != 0) return Taken::kNotHandled;
            OrvCartella::VersionTexts& versions = document.GetVersions();
            versions.created = GetText(bag, 1);
            versions.lastSaved = GetText(bag, 2);
            versions.maxSaved = GetText(bag, 3);
            versions.minToOpen = GetText(bag, 4);
            return Taken::kRecord;
        }
        case 5: {
            if (oldVersion_ != 0) return Taken::kNotHandled;
            // The copy is needed because the payload is const and owned by the file. The two keys
            // are removed from the copy only.
            ContCampo properties = bag;
            // Keys 1000 and 1001 come from files of older program versions.
            CStringW lastSaved;
            // Key 1000 fills lastSaved only when record 2 left it empty. The writer puts record 2
            // before record 5, so a version text from record 2 wins.
            if (!document.GetVersions().lastSaved.HasText() && properties.GetText(1000, lastSaved) &&
                lastSaved.HasText())
                document.GetVersions().lastSaved = lastSaved;
            // Dropping both keys keeps them out of the document bag, which WriteDocument saves
            // back as record 5.
            properties.RemoveKey(1000);
            properties.RemoveKey(1001);
            document.GetDocumentBag() = properties;
            return Taken::kRecord;
        }
        case kTagRowList: {
            if (oldVersion_ != 0) return Taken::kNotHandled;
            // The kind from the list's own record 1 picks which of the document's lists receives
            // the rows. A null answer from GetRowList leaves the rows in a local list that is
            // thrown away.
            const bool read = ReadRowListInto([&](int kind) { return document.GetRowList(kind); });
            return read ? Taken::kChild : Taken::kFailed;
        }
        case kTagBaseData: {
            DocumentBaseData& data = document.GetBaseData();
            // ReadOldBaseData can refuse a 3.00 file on a wrong password; the kFailed that follows
            // makes the whole load fail.
            const bool read = oldVersion_ != 0 ? ReadOldBaseData(data) : ReadBaseDataRecord(data);
            return read ? Taken::kChild : Taken::kFailed;
        }
        case kTagKind:
            // The writer puts only one empty record in this group, so nothing in it is needed on
            // reading.
            return SkipKindGroup() ? Taken::kChild : Taken::kFailed;
        case kTagTable: {
            std::unique_ptr<ODTabDati> table;
            // A table that fails midway is dropped whole with the load.
            if (!ReadTable(table)) return Taken::kFailed;
            // A successful ReadTable always leaves table set, since it ends with ensure(0). A
            // table group with no records still adds a table with id 0.
            document.AddUnit(std::move(table));
            return Taken::kChild;
        }
        case kTagEnd:
            ended = true;
            return Taken::kEnd;
        default:
            return Taken::kNotHandled;
        }
    });
    // A group that ends without record 9999 is a file cut short.
    return ok && ended;
}

// Record 1 holds the texts and numbers. Records 5 and 6 are taken as whole bags.
bool DocumentLoader::ReadBaseDataRecord(DocumentBaseData& data) {
    return ReadGroup(kTagBaseData, [&](int tag) {
        const ContCampo& bag = file_->GetPayload();
        switch (tag) {
        case 1:
            data.Intestazione1 = GetText(bag, 10);
            data.Intestazione2 = GetText(bag, 11);
            data.amountFormat.decimals = bag.GetInt(20);
            data.PW = GetText(bag, 21);
            data.amountFormat.roundingType = bag.GetInt(22);
            data.LangID_current = bag.GetInt(30);
            data.LangID_creazione = bag.GetInt(31);
            data.thirdLanguage = bag.GetInt(32);
            // An absent or 0 key 32 falls back to the creation language. For example, key 31 = 7
            // with no key 32 gives a third language of 7.
            if (data.thirdLanguage == 0) data.thirdLanguage = data.LangID_creazione;
            return Taken::kRecord;
        case 5:
            data.ccVarLibereChiave = bag;
            return Taken::kRecord;
        case 6:
            data.ccVarLibereValore = bag;
            return Taken::kRecord;
        default:
            return Taken::kNotHandled;
        }
    });
}

// This opens the group as ReadGroup does, but takes nothing. It reads until a record above the
// first child's level, and leaves that record current, which is what kChild expects.
bool DocumentLoader::SkipKindGroup() {
    if (file_->GetTag() != kTagKind) return true;
    if (!file_->ReadRecord()) return false;
    const int base = file_->GetLevel();
    while (file_->GetLevel() >= base)
        if (!file_->ReadRecord()) return false;
    return true;
}

// pick maps a list kind to the list that should receive the rows, or to null. Rows read before the
// first record 1 go into a local list. They move to the chosen list once record 1 names its kind.
// Rows whose pick is null are read and dropped.
template <class Pick> bool DocumentLoader::ReadRowListInto(Pick pick) {
    ShowReadPosition();
    // Rows go straight into their list once record 1 named it; rows met
    // before that wait here.
    RigaList waiting;
    RigaList* target = &waiting;
    bool picked = false;
    int lastRowKey = 0;
    int kind = 0;
    int rowsRead = 0;
    const bool ok = ReadGroup(kTagRowList, [&](int tag) {
        // For 3.00 files record 1 is not taken: it falls through to kNotHandled below. picked then
        // stays false and the pick after the loop is made with kind 0.
        if (tag == 1 && oldVersion_ != kOld300) {
            const ContCampo& bag = file_->GetPayload();
            lastRowKey = bag.GetLong(2);
            kind = bag.GetInt(3);
            // Only the first record 1 chooses the list. A later record 1 updates lastRowKey and
            // kind but moves no rows.
            if (!picked) {
                picked = true;
                if (RigaList* chosen = pick(kind)) {
                    // Clearing first drops whatever the chosen list held before the load. The rows
                    // read early are then put in front of the rows still to come.
                    chosen->Clear();
                    chosen->AppendAll(waiting, false);
                    waiting.Clear();
                    target = chosen;
                }
            }
            return Taken::kRecord;
        }
        if (tag != kTagRow) return Taken::kNotHandled;
        // The test runs before the count is raised, so the position shows at rows 0, 15, 30 and so
        // on, on top of the call at the list's start.
        if (rowsRead % kRowsPerProgressUpdate == 0) ShowReadPosition();
        ++rowsRead;
        // AppendEmpty adds the new row to the current target and ReadRow fills it in place. A
        // failed row fails the list and with it the load.
        return ReadRow(target->AppendEmpty()) ? Taken::kChild : Taken::kFailed;
    });
    if (!ok) return false;
    if (!picked) {
        // No record 1: a list of kind 0, which no reader keeps.
        if (RigaList* chosen = pick(kind)) {
            chosen->Assign(waiting);
            target = chosen;
        }
    }
    // lastRowKey and kind are stored only on a kept list. Without a record 1 both are 0.
    if (target != &waiting) {
        target->SetLastRowKey(lastRowKey);
        target->SetKind(kind);
    }
    return true;
}

// A missing group leaves the list untouched. Otherwise the list is emptied, and every row and the
// record-1 values land in it whatever kind the file names.
bool DocumentLoader::ReadRowList(RigaList& list) {
    if (file_->GetTag() != kTagRowList) return true;
    list.Clear();
    return ReadRowListInto([&](int) { return &list; });
}

bool DocumentLoader::ReadRow(RowRecord& row) {
    return ReadGroup(kTagRow, [&](int tag) {
        const ContCampo& bag = file_->GetPayload();
        switch (tag) {
        case 1: {
            // Every row has this record: its eight numbers in one walk.
            int a[8];
            // Keys 1 to 7 or 1 to 8 are read into a[0] to a[7], matching the writer's keys. For
            // 3.00 rows, which have seven, the eighth slot is zeroed.
            bag.GetLongs(1, oldVersion_ == kOld300 ? 7 : 8, a);
            if (oldVersion_ == kOld300) a[7] = 0;
            if (oldVersion_ != 0) {
                // The mapping of 2 to 0 applies to older files only; in current files a protection
                // of 2 is kept as read.
                if (a[2] == kOldProtectionNone) a[2] = 0;
                // Only 3.00 rows use the old style numbering; 4.00 rows already hold current
                // styles.
                if (oldVersion_ == kOld300) a[4] = OldRowStyleToFontStyle(a[4]);
            }
            row.SetWrappedLines(a[0]);
            row.SetReservedB(a[1]);
            row.SetProtection(a[2]);
            // Any nonzero value is a page break.
            row.SetPageBreak(a[3] != 0);
            row.SetStyle(a[4]);
            row.SetRowKey(a[5]);
            row.SetState(a[6]);
            row.SetReservedA(a[7]);
            return Taken::kRecord;
        }
        case 2:
            row.SetValues(bag);
            return Taken::kRecord;
        case 3:
            row.SetInputTexts(bag);
            return Taken::kRecord;
        case 4:
            if (oldVersion_ != 0) return Taken::kNotHandled;
            row.SetExtraBag1(bag);
            return Taken::kRecord;
        case 5:
            if (oldVersion_ != 0) return Taken::kNotHandled;
            row.SetExtraBag2(bag);
            return Taken::kRecord;
        default:
            return Taken::kNotHandled;
        }
    });
}

// The table is created lazily through ensure. The header's unit id is used only if the unit header
// is the first record that needs the table, so the writer puts it first. A later header finds the
// table already made with id 0.
bool DocumentLoader::ReadTable(std::unique_ptr<ODTabDati>& table) {
    // Here table stays null. ReadDocument calls this only on a table opener, so it always gets a
    // table back.
    if (file_->GetTag() != kTagTable) return true;
    // Made on first need: by the unit header with its id, else with id 0.
    auto ensure = [&](int unitId) -> ODTabDati& {
        if (!table) table = std::make_unique<ODTabDati>(document_, unitId);
        return *table;
    };
    // This counts the row-list groups seen so far; 3.00 files identify their lists only by this
    // position.
    int rowListGroups = 0;
    const bool ok = ReadGroup(kTagTable, [&](int tag) {
        switch (tag) {
        case 1: {
            const ContCampo& bag = file_->GetPayload();
            ODTabDati& t = ensure(0);
            t.SetKeyColumn(bag.GetInt(1));
            t.SetProtectedTable(GetBool(bag, 2));
            return Taken::kRecord;
        }
        case kTagUnitHeader: {
            UnitHeader header;
            if (!ReadUnitHeader(header)) return Taken::kFailed;
            ApplyUnitHeader(header, ensure(header.unitId));
            return Taken::kChild;
        }
        case kTagRowList: {
            ODTabDati& t = ensure(0);
            // 3.00 tables give their lists by order: the second list, then the rows.
            const int order = rowListGroups++;
            const bool read = ReadRowListInto([&](int kind) -> RigaList* {
                if (oldVersion_ == kOld300) {
                    if (order == 0) return &t.GetSecondRows();
                    // A third or later list in a 3.00 table has no destination, so its rows are
                    // read and dropped.
                    return order == 1 ? &t.GetRows() : nullptr;
                }
                // Current files name the kind in record 1, and WriteTable stamps these two kinds
                // on its lists before writing them. Any other kind is dropped.
                if (kind == RigaList::kKindRows) return &t.GetRows();
                if (kind == RigaList::kKindSecondRows) return &t.GetSecondRows();
                return nullptr;
            });
            return read ? Taken::kChild : Taken::kFailed;
        }
        case kTagViews: {
            ODTabDati& t = ensure(0);
            // The list is emptied first, so the table ends up with exactly the views read from
            // this group.
            t.GetViews().Assign(TipoVisteList());
            return ReadViews(t.GetViews()) ? Taken::kChild : Taken::kFailed;
        }
        default:
            return Taken::kNotHandled;
        }
    });
    if (!ok) return false;
    // The key index is rebuilt once, after all rows of both lists are in place.
    ensure(0).RebuildKeyIndex(true);
    return true;
}

// The fields are collected into a UnitHeader rather than a table, because the table may not exist
// until the header's unit id is known. ReadTable creates it and applies the header afterwards.
bool DocumentLoader::ReadUnitHeader(UnitHeader& out) {
    ShowReadPosition();
    return ReadGroup(kTagUnitHeader, [&](int tag) {
        const ContCampo& bag = file_->GetPayload();
        switch (tag) {
        case 1:
            // hasRecord lets ApplyUnitHeader leave the table's own values alone when record 1 is
            // missing.
            out.hasRecord = true;
            out.unitId = bag.GetInt(1);
            out.name = GetText(bag, 2);
            // 4.00 files add the XML name. Caption and description come only from current files;
            // older files leave them empty.
            if (oldVersion_ != kOld300) out.xmlName = GetText(bag, 3);
            if (oldVersion_ == 0) {
                out.caption = GetText(bag, 4);
                out.description = GetText(bag, 5);
            }
            out.saveRows = GetBool(bag, 10);
            out.saveStructure = GetBool(bag, 11);
            out.shown = GetBool(bag, 12);
            out.reservedNumber = bag.GetInt(21);
            out.derived = bag.GetInt(22);
            out.sourceTable = bag.GetInt(23);
            out.displayOrder = bag.GetInt(24);
            return Taken::kRecord;
        case 5:
            if (oldVersion_ != 0) return Taken::kNotHandled;
            out.hasProperties = true;
            out.properties = bag;
            return Taken::kRecord;
        default:
            return Taken::kNotHandled;
        }
    });
}

// The record-1 fields are set together, so an older file sets an empty caption and description.
// Properties are applied only when record 5 was read, which happens for current files only.
void DocumentLoader::ApplyUnitHeader(const UnitHeader& header, ODTabDati& table) {
    if (header.hasRecord) {
        table.SetName(header.name);
        table.SetXmlName(header.xmlName);
        table.SetCaption(header.caption);
        table.SetDescription(header.description);
        table.SetSaveRows(header.saveRows);
        table.SetSaveStructure(header.saveStructure);
        table.SetShown(header.shown);
        table.SetReservedNumber(header.reservedNumber);
        table.SetDerived(header.derived);
        table.SetSourceTable(header.sourceTable);
        table.SetDisplayOrder(header.displayOrder);
    }
    if (header.hasProperties) table.SetProperties(header.properties);
}

bool DocumentLoader::ReadViews(TipoVisteList& views) {
    return ReadGroup(kTagViews, [&](int tag) {
        const ContCampo& bag = file_->GetPayload();
        switch (tag) {
        case 1:
            views.RestoreCurrentViewNumber(bag.GetInt(1));
            // 3.00 files have no lines-per-row key, so the list keeps its value.
            if (oldVersion_ != kOld300) views.SetLinesPerRow(bag.GetInt(2));
            return Taken::kRecord;
        case 2:
            if (oldVersion_ != 0) return Taken::kNotHandled;
            views.SetReservedBag(bag);
            return Taken::kRecord;
        case kTagView: {
            ColonnaList view;
            // Each view is read into a fresh ColonnaList, so a view that fails midway never
            // reaches the list.
            if (!ReadView(view)) return Taken::kFailed;
            views.SetView(view);
            return Taken::kChild;
        }
        default:
            return Taken::kNotHandled;
        }
    });
}

bool DocumentLoader::ReadView(ColonnaList& view) {
    return ReadGroup(kTagView, [&](int tag) {
        const ContCampo& bag = file_->GetPayload();
        switch (tag) {
        case 1:
            view.SetViewName(GetText(bag, 1), false);
            if (oldVersion_ == kOld300) {
                int number = bag.GetInt(2);
                // For example, 3.00 view 5 becomes 15 and view 29 becomes 39, while views 1 and 30
                // keep their numbers.
                if (number >= kOldViewFirst && number <= kOldViewLast) number += kOldViewShift;
                view.SetViewNumber(number);
                // 3.00 view records stop at the number, so visibility, XML name and system flag
                // keep the view's own values.
                return Taken::kRecord;
            }
            view.SetViewNumber(bag.GetInt(2));
            view.SetVisible(GetBool(bag, 3));
            // 4.00 files stop after visibility; only current files add the XML name and the system
            // flag.
            if (oldVersion_ != 0) return Taken::kRecord;
            view.SetViewXmlName(GetText(bag, 4));
            view.SetSystemView(GetBool(bag, 5));
            return Taken::kRecord;
        case kTagColumn: {
            ColumnRecord column;
            if (!ReadColumn(column)) return Taken::kFailed;
            view.InsertColumn(column, -1);
            return Taken::kChild;
        }
        case kTagPrintSetup:
            return ReadPrintSetup(view.PrintSetup()) ? Taken::kChild : Taken::kFailed;
        default:
            return Taken::kNotHandled;
        }
    });
}

// Records 1 to 3 set page values, margins and include flags. Records 10 to 13 carry the print
// texts in pairs.
bool DocumentLoader::ReadPrintSetup(ViewPrintSetup& setup) {
    return ReadGroup(kTagPrintSetup, [&](int tag) {
        const ContCampo& bag = file_->GetPayload();
        switch (tag) {
        case 1:
            setup.Reserved1 = bag.GetLong(1);
            setup.Reserved2 = bag.GetLong(2);
            setup.Reserved3 = bag.GetInt(3);
            setup.Landscape = GetBool(bag, 4);
            setup.Reserved4 = bag.GetInt(5);
            setup.Zoom = bag.GetInt(6);
            return Taken::kRecord;
        case 2:
            setup.MarginLeft = bag.GetLong(1);
            setup.MarginRight = bag.GetLong(2);
            setup.MarginTop = bag.GetLong(3);
            setup.MarginBottom = bag.GetLong(4);
            return Taken::kRecord;
        case 3:
            // Flag i is read from key i + 1. Older files give only nine flags, so any flags past
            // those keep the values the setup already had.
            for (int flag = 0; flag < (oldVersion_ != 0 ? kOldIncludeFlags : ViewPrintSetup::kIncludeFlagCount);
                 ++flag)
                setup.SetInclude(flag, GetBool(bag, flag + 1));
            return Taken::kRecord;
        case 10:
        case 11:
        case 12:
        case 13: {
            // Older files have no record 13, so a stray one is passed over.
            if (tag == 13 && oldVersion_ != 0) return Taken::kNotHandled;
            // Record 10 gives texts 1 and 2, record 11 gives 3 and 4, and record 12 gives 5 and 6.
            // Record 13 gives first = 7, and text 8 is set only while it fits kPrintTextCount.
            const int first = 2 * (tag - 10) + 1;
            setup.SetPrintText(first, GetText(bag, 1));
            if (first + 1 <= ViewPrintSetup::kPrintTextCount) setup.SetPrintText(first + 1, GetText(bag, 2));
            return Taken::kRecord;
        }
        default:
            return Taken::kNotHandled;
        }
    });
}

bool DocumentLoader::ReadColumn(ColumnRecord& column) {
    return ReadGroup(kTagColumn, [&](int tag) {
        const ContCampo& bag = file_->GetPayload();
        switch (tag) {
        case 1:
            column.Name = GetText(bag, 1);
            column.Header1 = GetText(bag, 2);
            column.Description = GetText(bag, 3);
            column.Format = GetText(bag, 4);
            column.Alignment = bag.GetInt(5);
            column.System = GetBool(bag, 6);
            column.SystemProtected = GetBool(bag, 7);
            column.WidthPx = bag.GetInt(8);
            column.Width = bag.GetLong(9);
            column.Number = bag.GetInt(10);
            column.Protected = GetBool(bag, 11);
            column.Visible = GetBool(bag, 12);
            column.WrapText = GetBool(bag, 13);
            column.Style = bag.GetInt(14);
            column.Header2 = GetText(bag, 15);
            // 3.00 columns end at key 15. 4.00 adds the ID at key 16, and only current files add
            // key 17.
            if (oldVersion_ == kOld300) return Taken::kRecord;
            column.ID = GetText(bag, 16);
            if (oldVersion_ != 0) return Taken::kRecord;
            column.ReservedFlag = GetBool(bag, 17);
            return Taken::kRecord;
        case 2:
            if (oldVersion_ != 0) return Taken::kNotHandled;
            column.Attributes = bag;
            return Taken::kRecord;
        case kTagFieldType:
            // The field type is a nested group read straight into the column's Type.
            return ReadFieldType(column.Type) ? Taken::kChild : Taken::kFailed;
        default:
            return Taken::kNotHandled;
        }
    });
}

// Record 1's bag is decoded by FieldTypeInfo itself, so its key layout must match what
// WriteFieldType writes.
bool DocumentLoader::ReadFieldType(FieldTypeInfo& type) {
    return ReadGroup(kTagFieldType, [&](int tag) {
        if (tag != 1) return Taken::kNotHandled;
        type.ReadRecordBag(file_->GetPayload());
        return Taken::kRecord;
    });
}

// The base data of the older formats: their own keys, the working bags,
// and (3.00) the password check and the window placement.
bool DocumentLoader::ReadOldBaseData(DocumentBaseData& data) {
    return ReadGroup(kTagBaseData, [&](int tag) {
        const ContCampo& bag = file_->GetPayload();
        // Records 10 up to 10 + kWorkingBagCount - 1 are kept by offset. For example, record 12
        // lands in workingBags_[2], replacing any earlier bag there.
        if (tag >= kBaseDataFirstBag && tag < kBaseDataFirstBag + kWorkingBagCount) {
            workingBags_[tag - kBaseDataFirstBag] = bag;
            return Taken::kRecord;
        }
        if (tag != 1) return Taken::kNotHandled;
        data.Intestazione1 = GetText(bag, 10);
        data.Intestazione2 = GetText(bag, 11);
        data.PW = GetText(bag, 21);
        if (oldVersion_ == kOld300) {
            // The password is asked for before anything else of the file is used.
            if (checkPassword_) {
                // A refusal sets passwordRefused_ and fails the load through ReadDocument.
                // passwordChecked_ is set only when the check ran and passed.
                if (!DocumentList::CheckPassword(*document_, givenPassword_)) {
                    passwordRefused_ = true;
                    return Taken::kFailed;
                }
                passwordChecked_ = true;
            }
            // Only the keys present are copied. For example, key 42 becomes item PosRight under
            // the MAINWINDOW section and the PLACEMENT group of the loader's working rows.
            for (int i = 0; i < int(std::size(kPlacementItems)); ++i) {
                CStringW value;
                if (bag.GetText(kPlacementFirstKey + i, value))
                    workingRows_.SetParamText(value, CStringW(kPlacementSection), CStringW(kPlacementGroup),
                                              CStringW(kPlacementItems[i]));
            }
        }
        data.amountFormat.decimals = bag.GetLong(20);
        // 3.00 kept the default style in its own numbering, as its rows did.
        data.StileDefault = bag.GetInt(kDefaultStyleKey);
        if (oldVersion_ == kOld300) data.StileDefault = OldRowStyleToFontStyle(data.StileDefault);
        return Taken::kRecord;
    });
}
