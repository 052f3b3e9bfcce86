/*
 * A version-2 file is a sequence of records read one at a time by TipoFileKovrelVer2, each with a
 * tag, a nesting level and a payload bag. ReadGroup walks one group at one level and hands each of
 * its records to a per-group lambda. The lambda either takes the payload or calls a nested reader
 * for the child group; a record that no lambda handles is skipped along with everything under it.
 * The readers nest document, base data, print texts and tables; a table's body holds row lists and
 * views, and a view holds columns with their field types. Old file kinds, view numbers and column
 * numbers are moved to today's numbers as they are read, and the progress indicator follows the
 * file position.
 */
#include "document/Version2Reader.h"

#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DocumentFileHeader.h"
#include "document/DocumentList.h"
#include "document/FieldTypeInfo.h"
#include "document/FontStyle.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/TipoFileKovrelVer2.h"
#include "document/TipoVisteList.h"

#include <climits>
#include <memory>

namespace {

// The result of GetText is ignored, so a missing key yields a default-constructed text.
CStringW GetText(const ContCampo& bag, int key) {
    CStringW text;
    bag.GetText(key, text);
    return text;
}

// Any non-zero integer reads as true.
bool GetBool(const ContCampo& bag, int key) {
    return bag.GetInt(key) != 0;
}

// ReadRowList updates the position when the list's count is a multiple of this, that is before
// rows 0, 15, 30 and so on.
constexpr int kRowsPerProgressUpdate = 15;
// View numbers 2 to 29 of these files are 12 to 39 today.
constexpr int kFirstRaisedView = 2;
// Both bounds are inclusive: view 2 becomes 12 and view 29 becomes 39, while the base view 1 and
// views from 30 up keep their numbers.
constexpr int kLastRaisedView = 29;
constexpr int kViewNumberRaise = 10;
// Column numbers above 127 moved up to make room for the system columns.
constexpr int kLastLowColumn = 127;
// Column 128 becomes 512; columns 127 and below keep their numbers.
constexpr int kColumnNumberRaise = 384;

} // namespace

Version2Reader::Version2Reader(TipoFileKovrelVer2& file, const CStringW* password, bool checkPassword)
    : file_(file), checkPassword_(checkPassword) {
    // Without a password, the stored one stays default-constructed.
    if (password) password_ = *password;
}

void Version2Reader::MapFileKind(int& group, int& kind) {
    // The first matching pair wins and an unmatched pair stays as read: 105/100 becomes 100/130,
    // 105/120 becomes 100/500, and group 400 with any kind takes kind 100.
    if (group == 100 && kind == 100)
        kind = 110;
    else if (group == 105 && kind == 100)
        group = 100, kind = 130;
    else if (group == 110 && kind == 100)
        kind = 110;
    else if ((group == 100 || group == 105) && kind == 120)
        group = 100, kind = 500;
    else if (group == 400)
        kind = 100;
    else if (group == 200 && kind == 200)
        group = 410, kind = 100;
}

bool Version2Reader::ReadFileKind(DocumentFileHeader& header) {
    header.group = 0;
    header.kind = 0;
    header.variant = 0;
    // The first record must be the start tag at level 0; a file without it fails here.
    if (!file_.ReadLegacyRecord() || file_.GetTag() != kTagStart || file_.GetLevel() != 0) return false;
    if (!file_.ReadLegacyRecord()) return false;
    // Without a level-0 record of tag 1, the group and kind stay 0 and the read still succeeds;
    // the variant is always 0.
    if (file_.GetTag() == 1 && file_.GetLevel() == 0) {
        header.group = file_.GetPayload().GetLong(1);
        header.kind = file_.GetPayload().GetLong(2);
    }
    int group = header.group;
    int kind = header.kind;
    MapFileKind(group, kind);
    header.group = group;
    header.kind = kind;
    return true;
}

// The first record read fixes the group's level. The loop runs while records stay at that level or
// deeper, and it returns true at the first shallower record, which stays current for the caller.
// Records at the group's level go to take; deeper records, and records that take leaves alone, are
// skipped by reading on.
template <class Take> bool Version2Reader::ReadGroup(Take take) {
    if (!file_.ReadLegacyRecord()) return false;
    const int base = file_.GetLevel();
    while (file_.GetLevel() >= base) {
        if (file_.GetLevel() == base) {
            switch (take(file_.GetTag())) {
            case Taken::kFailed:
                return false;
            case Taken::kEnd:
                return true;
            case Taken::kChild:
                // A child reader has already read past its group, so its ending record is current
                // and must be judged without reading again.
                continue;
            case Taken::kRecord:
            case Taken::kNotHandled:
                break;
            }
        }
        if (!file_.ReadLegacyRecord()) return false;
    }
    return true;
}

bool Version2Reader::ReadDocument(OrvCartella& document, ContCampo& bag) {
    if (!file_.ReadLegacyRecord()) return false;
    const int64_t size = file_.GetOpenFileSize();
    // Scales the file size down to fit an int: 5,000,000,000 bytes give 5,000,000,000 /
    // 2,147,483,647 + 1 = 3, for a range of 1,666,666,666. ShowPosition divides by the same scale.
    progressScale_ = size > INT_MAX ? size / INT_MAX + 1 : 1;
    ProgressScope progress(int(size / progressScale_), kConversionProgressText);
    const int base = file_.GetLevel();
    while (file_.GetLevel() >= base) {
        if (file_.GetLevel() == base) {
            const int tag = file_.GetTag();
            // The end record counts only when the first value of its payload repeats the end tag;
            // otherwise it is skipped like any other record.
            if (tag == kTagEnd && file_.GetPayload().GetLong(1) == kTagEnd) return true;
            if (tag == kTagDocument) {
                if (!ReadDocumentGroup(document, bag)) return false;
                continue;
            }
        }
        if (!file_.ReadLegacyRecord()) return false;
    }
    return true;
}

bool Version2Reader::ReadDocumentGroup(OrvCartella& document, ContCampo& bag) {
    return ReadGroup([&](int tag) {
        switch (tag) {
        case 1:
            // The document's own record is kept whole for the caller, which passes it on to the
            // conversion.
            bag = file_.GetPayload();
            return Taken::kRecord;
        case kTagBaseData:
            return ReadBaseData(document) ? Taken::kChild : Taken::kFailed;
        default:
            return Taken::kNotHandled;
        }
    });
}

bool Version2Reader::ReadBaseData(OrvCartella& document) {
    DocumentBaseData& data = document.GetBaseData();
    return ReadGroup([&](int tag) {
        switch (tag) {
        case 4:
            // The plain password of these files; checked here, once.
            data.PW = GetText(file_.GetPayload(), 1);
            if (checkPassword_ && !DocumentList::CheckPassword(document, password_)) {
                passwordRefused_ = true;
                return Taken::kFailed;
            }
            return Taken::kRecord;
        case 5:
            data.amountFormat.decimals = file_.GetPayload().GetInt(1);
            return Taken::kRecord;
        case kTagPrintSetup:
            // Print texts 3 and 4 become the document's two header texts.
            return ReadPrintSetupTexts(data.Intestazione1, data.Intestazione2) ? Taken::kChild : Taken::kFailed;
        case kTagTable:
            return ReadTable(document) ? Taken::kChild : Taken::kFailed;
        default:
            return Taken::kNotHandled;
        }
    });
}

bool Version2Reader::ReadPrintSetupTexts(CStringW& text3, CStringW& text4) {
    // Only the print texts 3 and 4 (the document's two header texts) live on;
    // the rest of the set-up is dropped.
    return ReadGroup([&](int tag) {
        if (tag != 11) return Taken::kNotHandled;
        text3 = GetText(file_.GetPayload(), 1);
        text4 = GetText(file_.GetPayload(), 2);
        return Taken::kRecord;
    });
}

bool Version2Reader::ReadTable(OrvCartella& document) {
    // The table is made lazily, so that a tag-1 record before the body supplies its unit id; a
    // tag-1 record after the body, or none at all, leaves the id the table was made with.
    std::unique_ptr<ODTabDati> table;
    int unitId = 0;
    auto ensure = [&]() -> ODTabDati& {
        if (!table) table = std::make_unique<ODTabDati>(&document, unitId);
        return *table;
    };
    const bool ok = ReadGroup([&](int tag) {
        switch (tag) {
        case 1:
            if (!table) unitId = file_.GetPayload().GetInt(1);
            return Taken::kRecord;
        case kTagTableBody: {
            ODTabDati& t = ensure();
            if (!ReadTableBody(t)) return Taken::kFailed;
            t.SetShown(true);
            t.SetDisplayOrder(t.GetUnitId());
            return Taken::kChild;
        }
        default:
            return Taken::kNotHandled;
        }
    });
    // On failure, the partly read table is destroyed with the unique_ptr.
    if (!ok) return false;
    // A table group without a body still adds an empty table; the first table added while the main
    // table id is 0 becomes the main table.
    ODTabDati& t = ensure();
    if (document.GetMainTableId() == 0) document.SetMainTableId(t.GetUnitId());
    // The key index is rebuilt before the document takes ownership of the table.
    t.RebuildKeyIndex(true);
    document.AddUnit(std::move(table));
    return true;
}

bool Version2Reader::ReadTableBody(ODTabDati& table) {
    int rowLists = 0;
    const bool ok = ReadGroup([&](int tag) {
        ShowPosition();
        switch (tag) {
        case kTagRowList:
            // In file order, the first row list is the second list and the next is the rows list;
            // a third list and any after it are skipped.
            ++rowLists;
            if (rowLists == 1) return ReadRowList(table.GetSecondRows()) ? Taken::kChild : Taken::kFailed;
            if (rowLists == 2) return ReadRowList(table.GetRows()) ? Taken::kChild : Taken::kFailed;
            return Taken::kNotHandled;
        case kTagViews:
            // Emptied first, so that any views the new table already holds do not mix with those
            // of the file.
            table.GetViews().Assign(TipoVisteList());
            return ReadViews(table.GetViews()) ? Taken::kChild : Taken::kFailed;
        default:
            return Taken::kNotHandled;
        }
    });
    // A body with its second list and no rows list is a damaged file.
    return ok && rowLists != 1;
}

bool Version2Reader::ReadRowList(RigaList& list) {
    return ReadGroup([&](int tag) {
        if (tag != kTagRow) return Taken::kNotHandled;
        if (list.GetCount() % kRowsPerProgressUpdate == 0) ShowPosition();
        RowRecord row;
        if (!ReadRow(row)) return Taken::kFailed;
        list.Append(row, true);
        return Taken::kChild;
    });
}

bool Version2Reader::ReadRow(RowRecord& row) {
    return ReadGroup([&](int tag) {
        const ContCampo& bag = file_.GetPayload();
        switch (tag) {
        case 1: {
            // The five values are the wrapped lines, a reserved value, the protection, the page
            // break and the old row style; a protection of 2 is read as 0.
            int a[5];
            bag.GetLongs(1, 5, a);
            row.SetWrappedLines(a[0]);
            row.SetReservedB(a[1]);
            row.SetProtection(a[2] == 2 ? 0 : a[2]);
            row.SetPageBreak(a[3] != 0);
            row.SetStyle(OldRowStyleToFontStyle(a[4]));
            return Taken::kRecord;
        }
        case 2:
            // The whole payload becomes the row's value bag.
            row.SetValues(bag);
            return Taken::kRecord;
        default:
            return Taken::kNotHandled;
        }
    });
}

bool Version2Reader::ReadViews(TipoVisteList& views) {
    return ReadGroup([&](int tag) {
        if (tag != kTagView) return Taken::kNotHandled;
        ColonnaList view;
        if (!ReadView(view)) return Taken::kFailed;
        // SetView completes the view from the base list and replaces an earlier view of the same
        // number, so of two views with one number the later one is kept.
        views.SetView(view);
        return Taken::kChild;
    });
}

bool Version2Reader::ReadView(ColonnaList& view) {
    return ReadGroup([&](int tag) {
        switch (tag) {
        case 1: {
            const ContCampo& bag = file_.GetPayload();
            view.SetViewName(GetText(bag, 1), false);
            int number = bag.GetInt(2);
            if (number >= kFirstRaisedView && number <= kLastRaisedView) number += kViewNumberRaise;
            view.SetViewNumber(number);
            return Taken::kRecord;
        }
        case kTagColumn: {
            ColumnRecord column;
            if (!ReadColumn(column)) return Taken::kFailed;
            view.InsertColumn(column, -1);
            return Taken::kChild;
        }
        default:
            return Taken::kNotHandled;
        }
    });
}

bool Version2Reader::ReadColumn(ColumnRecord& column) {
    return ReadGroup([&](int tag) {
        switch (tag) {
        case 1: {
            const ContCampo& bag = file_.GetPayload();
            // Payload keys 1 to 13 hold, in order, the texts, alignment, system flags, widths,
            // number, protection, visibility and wrap.
            column.Name = GetText(bag, 1);
            column.Header1 = GetText(bag, 2);
            column.Description = GetText(bag, 3);
            column.Format = GetText(bag, 4);
            column.Alignment = bag.GetInt(5);
            column.System = GetBool(bag, 6);
            column.SystemProtected = GetBool(bag, 7);
            column.WidthPx = bag.GetInt(8);
            column.Width = bag.GetInt(9);
            column.Number = bag.GetInt(10);
            if (column.Number > kLastLowColumn) column.Number += kColumnNumberRaise;
            column.Protected = GetBool(bag, 11);
            column.Visible = GetBool(bag, 12);
            column.WrapText = GetBool(bag, 13);
            return Taken::kRecord;
        }
        case kTagFieldType:
            // The field type's own group is read into the column's type.
            return ReadFieldType(column.Type) ? Taken::kChild : Taken::kFailed;
        default:
            return Taken::kNotHandled;
        }
    });
}

bool Version2Reader::ReadFieldType(FieldTypeInfo& type) {
    return ReadGroup([&](int tag) {
        if (tag != 1) return Taken::kNotHandled;
        type.ReadRecordBag(file_.GetPayload());
        return Taken::kRecord;
    });
}

void Version2Reader::ShowPosition() {
    ProgressIndicator* progress = GetProgressIndicator();
    if (!progress) return;
    const int64_t position = file_.GetPosition();
    // A negative position is not shown; any other is divided by the scale set in ReadDocument.
    if (position >= 0) progress->SetPosition(int(position / progressScale_));
}
