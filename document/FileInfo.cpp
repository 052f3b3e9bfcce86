/*
 * Builds the document's FileInfo table, a derived table of name and value rows filled through a
 * FileInfoBuilder. FillFileInfo adds a Base section and a FreeTexts section, then lets the
 * document's action add its own items. AddTableFileInfo adds one table's row counts and chained
 * digests, and those digests feed the builder's hash total. The HashTotal row is added first with
 * an empty value and filled only after every section has run, so the total covers all of them.
 * ShowFileInfoTable then resets the derived table, gives it two views and replaces its rows with
 * the builder's rows.
 */
#include "document/FileInfo.h"

#include "core/ContCampo.h"
#include "core/DateUtils.h"
#include "core/FileUtils.h"
#include "core/LanguageIds.h"
#include "core/LanguageModules.h"
#include "core/NumberText.h"
#include "core/ProductConstants.h"
#include "core/Utf8.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/DataUnitPosition.h"
#include "document/DerivedTables.h"
#include "document/DocumentFileUtils.h"
#include "document/FieldTypeInfo.h"
#include "document/FileInfoBuilder.h"
#include "document/FileTypeTriple.h"
#include "document/NameParts.h"
#include "document/ODTabDati.h"
#include "document/OrvAction.h"
#include "document/OrvCartella.h"
#include "document/OrvDataWindow.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/SystemColumns.h"
#include "document/TipoVisteList.h"
#include "document/ViewNotification.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

using B = FileInfoBuilder;

// The table takes the derived-table id, so each call resets the same table; 990 is passed to
// SetDisplayOrder.
constexpr int kFileInfoTableId = OrvDataUnit::kDerivedTableId;
constexpr int kFileInfoTableOrder = 990;

// Texts of the table and its views.
constexpr int kFileInfoText = 3203; // "FileInfo;Info file"
constexpr int kBaseViewText = 3206; // "Base;Base"
constexpr int kCompleteText = 3207; // "Complete;Complete"
constexpr int kBaseView = TipoVisteList::kBaseView;
// The view number of the view that shows all seven info columns.
constexpr int kCompleteView = 2;

struct InfoColumn {
    int number;
    int textId;
    int width;
    // Shown in the first view ("Base"); the second shows every one.
    bool inBaseView;
};
// Each entry becomes a String column after the system columns, with its text id and width;
// inBaseView decides whether Base shows it.
constexpr InfoColumn kInfoColumns[] = {
    {B::kSectionColumn, 3362, 400, true},     {B::kIdColumn, 3363, 400, true},
    {B::kSectionXmlColumn, 3364, 600, false}, {B::kIdXmlColumn, 3365, 600, false},
    {B::kDescriptionColumn, 3366, 800, true}, {B::kValueColumn, 3367, 900, true},
    {B::kValueXmlColumn, 3368, 900, false},
};

// Items of the document's own sections.
enum ItemText {
    kBaseSection = 3711,
    kFileInfoTitle = 3710,
    kDate = 3712,
    kTime = 3713,
    kProgramVersion = 3716,
    kHashTotal = 3717,
    kFileTitle = 3718,
    kFileName = 3719,
    kFileSize = 3725,
    kDateLastSaved = 3726,
    kTimeLastSaved = 3727,
    kHeaderLeft = 3728,
    kHeaderRight = 3729,
    kDecimals = 3730,
    kRoundingType = 3732,
    kLanguage = 3733,
    kLanguageCreation = 3734,
    kCreateVersion = 3741,
    kLastSavedVersion = 3742,
    kMaxSavedVersion = 3743,
    kFileType = 3744,
    kFileTypeGroup = 3745,
    kFileTypeNumber = 3746,
    kFileTypeVersion = 3747,
    kFreeTexts = 3750,
    // A table's section.
    kTableName = 3735,
    kTableNameXml = 3736,
    kCountRows = 3760,
    kCountRowsError = 3761,
    kCountRowsWarning = 3762,
    kCountRowsLocked = 3763,
    kCountRowsProtected = 3764,
    kHashComplete = 3765,
    kHashRowsLocked = 3766,
};

// Digests are MD5 in hex.
constexpr unsigned kDigestLength = 32;

// The key of the builder's last row, called just after an item is added so that it names that
// item's row; 0 when RowAt gives no row.
int LastRowKey(const FileInfoBuilder& info) {
    const RowRecord* row = info.GetRows().RowAt(info.GetRows().GetCount() - 1);
    return row ? row->GetRowKey() : 0;
}

// A linear search of the builder's rows; null when no row has the key.
RowRecord* FindRowByKey(FileInfoBuilder& info, int key) {
    RigaList& rows = info.GetRows();
    for (int i = 0; i < rows.GetCount(); ++i)
        if (rows.RowAt(i)->GetRowKey() == key) return rows.RowAt(i);
    return nullptr;
}

// The shown value is the language's display name, empty when no language modules are loaded; the
// XML value is the language's abbreviation.
void AddLanguageItem(FileInfoBuilder& info, int textId, int language) {
    CStringW name;
    if (const LanguageModules* modules = GetLanguageModules()) modules->GetDisplayName(name, language, false);
    info.AddItemWithXml(textId, name, GetLanguageAbbreviation(language), 0);
}

// The number, a colon, then the language text of its name, for example "2:" followed by that name;
// when GetRoundingTypeTextId answers 0 only "2:" remains.
CStringW RoundingText(const OrvCartella& document, int roundingType) {
    CStringW text;
    text.SetInt(roundingType, true);
    text += CStringW(u":");
    if (const int nameId = GetRoundingTypeTextId(roundingType)) text += document.GetLangText(nameId);
    return text;
}

// Section "Base": the report, the file on disk and the base data. Answers the
// row key of the HashTotal row, whose value is known only at the end.
int AddBaseSection(FileInfoBuilder& info, const OrvCartella& document) {
    const DocumentBaseData& base = document.GetBaseData();
    info.SetSectionFromText(kBaseSection);
    info.AddBoldItem(kFileInfoTitle, CStringW());
    info.AddTypedItem(kDate, GetTodayDate(), B::kValueDate);
    info.AddTypedItem(kTime, GetCurrentTimeText(), B::kValueTime);
    info.AddTextItem(kProgramVersion, GetProgramVersionText());
    info.AddTextItem(kHashTotal, CStringW());
    // The key is kept so that FillFileInfo can write the total into this row once every section
    // has added its digests.
    const int hashRowKey = LastRowKey(info);
    info.AddBlankRow();

    info.AddBoldItem(kFileTitle, CStringW());
    CStringW path;
    // An unnamed document leaves the path empty, and then the stamp, date and time stay empty and
    // the size is 0.
    if (document.GetFileName().HasText()) GetFullPath(path, document.GetFileName());
    info.AddTextItem(kFileName, path);
    CStringW stamp, date, time;
    if (path.HasText()) GetFileTimeText(stamp, path);
    // The file stamp holds the date in its first 8 characters and the time from character 8 on.
    stamp.Mid(date, 0, 8);
    stamp.TailFrom(time, 8);
    info.AddTypedItem(kDateLastSaved, date, B::kValueDate);
    info.AddTypedItem(kTimeLastSaved, time, B::kValueTime);
    const int64_t size = path.HasText() ? GetFileSize(path) : 0;
    info.AddTextItem(kFileSize, Utf8ToText(std::to_string(size)));
    info.AddTextItem(kHeaderLeft, base.Intestazione1);
    info.AddTextItem(kHeaderRight, base.Intestazione2);
    info.AddIntItem(kDecimals, base.amountFormat.decimals);
    info.AddTextItem(kRoundingType, RoundingText(document, base.amountFormat.roundingType));
    AddLanguageItem(info, kLanguage, base.LangID_current);
    AddLanguageItem(info, kLanguageCreation, base.LangID_creazione);
    const OrvCartella::VersionTexts& versions = document.GetVersions();
    info.AddTextItem(kCreateVersion, versions.created);
    info.AddTextItem(kLastSavedVersion, versions.lastSaved);
    info.AddTextItem(kMaxSavedVersion, versions.maxSaved);
    const FileTypeTriple& type = base.fileType;
    // The shown value uses the current language; the XML value always uses English.
    info.AddItemWithXml(kFileType, GetFileKindName(type, base.LangID_current),
                        GetFileKindName(type, NameParts::kEnglish), 0);
    info.AddIntItem(kFileTypeGroup, type.GetGroup());
    info.AddIntItem(kFileTypeNumber, type.GetKind());
    info.AddIntItem(kFileTypeVersion, type.GetVariant());
    info.AddBlankRow();
    return hashRowKey;
}

// Section "FreeTexts": one row per item number up to the highest key; the
// rows are committed directly and so keep the title row's bold style.
void AddFreeTextSection(FileInfoBuilder& info, const OrvCartella& document) {
    const DocumentBaseData& base = document.GetBaseData();
    info.SetSectionFromText(kFreeTexts);
    info.AddBoldItem(kFreeTexts, CStringW());
    // One row for each number from 1 to the highest key of the names; the value is read under the
    // same number, and a highest key below 1 adds no rows.
    const int last = base.ccVarLibereChiave.MaxKey();
    CStringW name, value;
    for (int i = 1; i <= last; ++i) {
        base.ccVarLibereChiave.GetText(i, name);
        base.ccVarLibereValore.GetText(i, value);
        info.SetItemNames(name, name);
        info.SetValues(value, value);
        info.CommitRow();
    }
    info.AddBlankRow();
}

TipoVisteList FileInfoViews(int language) {
    ColonnaList columns;
    AddSystemColumns(language, columns);
    for (const InfoColumn& column : kInfoColumns)
        columns.InsertColumn(ColumnRecord(language, column.textId, column.number,
                                          FieldTypeInfo(FieldTypeInfo::kString), column.width),
                             -1);
    // Both views get the same full column list, then every column is hidden and only info columns
    // are shown again, so system columns stay hidden in both.
    ColonnaList base(kBaseViewText, language);
    ColonnaList complete(kCompleteText, language);
    base.AppendColumns(columns);
    complete.AppendColumns(columns);
    base.SetViewNumber(kBaseView);
    complete.SetViewNumber(kCompleteView);
    base.HideAllColumns();
    complete.HideAllColumns();
    for (const InfoColumn& column : kInfoColumns) {
        if (column.inBaseView) base.SetColumnVisible(column.number, true);
        complete.SetColumnVisible(column.number, true);
    }
    TipoVisteList views;
    views.SetView(base);
    views.SetView(complete);
    views.SetCurrentView(kBaseView);
    return views;
}

} // namespace

// False only when the builder has no document. The order matters: the hash row must exist before
// any section adds a digest, and its value is written only after all sections.
bool FillFileInfo(FileInfoBuilder& info, bool open) {
    OrvCartella* document = info.GetDocument();
    if (!document) return false;
    // Runs before any section reads the base data.
    document->WriteBaseData();
    const int hashRowKey = AddBaseSection(info, *document);
    AddFreeTextSection(info, *document);
    // A document without an action adds only the Base and FreeTexts sections.
    if (OrvAction* logic = document->GetAction()) logic->AddFileInfo(info);
    // The same total goes into both the shown and the XML value column; when the row is no longer
    // found the total is not shown.
    if (RowRecord* row = FindRowByKey(info, hashRowKey)) {
        row->SetCellText(B::kValueColumn, info.GetHashTotal());
        row->SetCellText(B::kValueXmlColumn, info.GetHashTotal());
    }
    ShowFileInfoTable(info, open);
    return true;
}

// A null table adds nothing. Digests are made only when hash columns are given: one chain over the
// rows with the flag off, one with it on, shown as the locked-rows digest.
void AddTableFileInfo(FileInfoBuilder& info, ODTabDati* table, const ContCampo& hashColumns) {
    if (!table) return;
    info.SetSectionNames(table->GetName(), table->GetXmlName());
    info.AddBlankRow();
    info.AddBoldItem(kTableName, table->GetName());
    info.AddTextItem(kTableNameXml, table->GetXmlName());

    const RigaList& rows = table->GetRows();
    CStringW complete, locked;
    if (!hashColumns.IsEmpty()) {
        rows.ChainHash(complete, hashColumns, false);
        rows.ChainHash(locked, hashColumns, true);
        // The full digests feed the total before being cut, so the total does not depend on the
        // 32-character display limit.
        info.AddToHashTotal(complete);
        info.AddToHashTotal(locked);
        // Cut to at most 32 characters for display; a shorter text is left whole.
        complete.Truncate(std::min(complete.GetLength(), kDigestLength));
        locked.Truncate(std::min(locked.GetLength(), kDigestLength));
    }
    info.AddIntItem(kCountRows, rows.GetCount());
    // The digest rows appear only when digests were made, while the counts always appear.
    if (complete.HasText()) info.AddTextItem(kHashComplete, complete);
    info.AddIntItem(kCountRowsError, rows.CountRows(RigaList::kCountErrors, 0));
    info.AddIntItem(kCountRowsWarning, rows.CountRows(RigaList::kCountMessages, 0));
    info.AddIntItem(kCountRowsProtected, rows.CountRows(RigaList::kCountProtected, 0));
    info.AddIntItem(kCountRowsLocked, rows.CountRows(RigaList::kCountLocked, 0));
    if (locked.HasText()) info.AddTextItem(kHashRowsLocked, locked);
}

// Null when there is no document or the derived table cannot be reset. The builder gets the table
// before its rows replace the table's, and a title text id of 0 or less uses the default FileInfo
// names.
ODTabDati* ShowFileInfoTable(FileInfoBuilder& info, bool open) {
    OrvCartella* document = info.GetDocument();
    if (!document) return nullptr;
    ODTabDati* table = ResetDerivedTable(*document, kFileInfoTableId);
    if (!table) return nullptr;
    table->SetViews(FileInfoViews(document->GetBaseData().LangID_current));
    table->SetDisplayOrder(kFileInfoTableOrder);
    table->SetShown(true);
    table->SetProtectedTable(false);
    info.SetTable(table);
    table->ReplaceAllRows(info.GetRows());
    table->SetNamesFromString(info.GetTitleTextId() > 0 ? info.GetTitleTextId() : kFileInfoText);
    // Opening needs an active window and places it at the first row and column of the table.
    if (open) {
        if (OrvDataWindow* window = document->GetActiveWindow()) {
            DataUnitPosition position;
            position.unitId = kFileInfoTableId;
            position.row = 0;
            position.column = 0;
            window->OpenDataUnit(position);
        }
    }
    // Tells every view of the table that the whole table changed, after its rows and names are
    // set.
    table->NotifyViews(kNotifyWholeTable, 0, 0);
    return table;
}

// The interactive command: an interactive builder whose table is opened in the active window.
bool CmdFileInfo(OrvCartella& document) {
    FileInfoBuilder info(&document);
    info.SetInteractive(true);
    return FillFileInfo(info, true);
}
