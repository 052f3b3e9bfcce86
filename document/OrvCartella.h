#pragma once
// One open document: the units (tables) of one file, its file name, its undo
// history, its base data and parameter table, and the logic of its file kind.
// Every other part of the program reaches a table, a setting of the file or
// the kind's logic through its document. Documents are made, found and
// destroyed by the list of open documents; what needs that list, a window or
// a dialog goes through the document host (DocumentHost.h).
//
// The document owns its units (newest first), its logic and its history. A
// serial that no other document made while the program runs shares names it
// in messages and guard entries (DataUnitRef).

#include "core/CStringW.h"
#include "core/ContCampo.h"
#include "document/DocumentBaseData.h"
#include "document/RigaList.h"
#include "document/StoriaUndo.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class ColonnaList;
class NewFileDescriptor;
class ODTabDati;
class OperazioneUndo;
class OrvAction;
class OrvDataUnit;
class OrvDataView;
class OrvDataWindow;
class RowRecord;
struct DataWindowPlacement;

class OrvCartella {
public:
    // Kind codes set by the logic objects (also the help topic of the
    // properties sheet's first page).
    static constexpr int kKindExchangeRates = 1100;
    static constexpr int kKindDoubleEntry = 1101;
    static constexpr int kKindCashBook = 1102;
    static constexpr int kKindAccountingReport = 1104;
    static constexpr int kKindAddressBook = 1105;
    // Texts.
    static constexpr int kProtectedTableMessage = 3019;
    static constexpr int kProtectedRowsMessage = 3015;
    static constexpr int kDeleteRowsProgressText = 3173;
    static constexpr int kDeleteRowsUndoText = 3326;
    static constexpr int kEditUndoText = 3337;
    static constexpr int kReadOnlyText = 3074;
    static constexpr int kRowListCount = 5;
    // Titles show a path in at most this many characters.
    static constexpr int kTitlePathLength = 90;

    // The program version of the texts the file keeps.
    struct VersionTexts {
        CStringW created;
        CStringW lastSaved;
        CStringW maxSaved;
        // The lowest program version advised for opening the file.
        CStringW minToOpen;
    };

    // Base data from the descriptor, no units, no logic, no file name; the
    // creation version is the running program's.
    explicit OrvCartella(const NewFileDescriptor& descriptor);
    OrvCartella(const OrvCartella&) = delete;
    OrvCartella& operator=(const OrvCartella&) = delete;
    // Deletes the automatic backup copy, detaches the data windows, deletes
    // the units and then the logic.
    virtual ~OrvCartella();

    uint64_t GetSerial() const { return serial_; }
    OrvAction* GetAction() const { return logic_.get(); }
    void SetAction(std::unique_ptr<OrvAction> logic);
    int GetKindCode() const { return kindCode_; }
    void SetKindCode(int code) { kindCode_ = code; }
    int GetMainTableId() const { return mainTableId_; }
    void SetMainTableId(int id) { mainTableId_ = id; }

    // Units.
    // Adds at the front (newest first); false for null.
    bool AddUnit(std::unique_ptr<OrvDataUnit> unit);
    OrvDataUnit* FindUnit(int id) const;
    // The unit when it is a table.
    ODTabDati* GetTable(int id) const;
    // Tables whose reserved number is value take the column edits into their
    // views; their views get notification 9.
    void ApplyColumnEditsToTables(int value, const ColonnaList& edits);
    OrvDataUnit* FindUnitByName(const CStringW& name, bool caseSensitive) const;
    OrvDataUnit* FindUnitByXmlName(const CStringW& name, bool caseSensitive) const;
    // The unit with the smallest display order above the given one's (null:
    // above 0); the largest below (null: below 9999). Equal orders never
    // answer; among equals the newest unit wins. Null when none.
    OrvDataUnit* NextUnitInOrder(const OrvDataUnit* unit) const;
    OrvDataUnit* PreviousUnitInOrder(const OrvDataUnit* unit) const;
    int CountShownUnits() const;
    bool HoldsUnit(const OrvDataUnit* unit) const;
    int GetUnitCount() const { return int(units_.size()); }
    // Newest first; null out of range.
    OrvDataUnit* GetUnitAt(int index) const;
    void DeleteAllUnits();
    // Removes and deletes the newest unit with the id; false when none.
    bool DeleteUnit(int id);
    void BroadcastToUnits(int a, int b, int c);
    // Notification 10 to the views of every unit.
    void RefreshAllUnits();

    // State and texts.
    // The document's file; empty for a new document. (A path until the file
    // object of the record stream takes its place.)
    const CStringW& GetFileName() const { return fileName_; }
    void SetFileName(const CStringW& path) { fileName_ = path; }
    // A text in the document's current language.
    CStringW GetLangText(int textId) const;
    // true: modified; the change is the first not copied unless one is
    // waiting already. false: not modified, no change waiting, and no unit
    // modified.
    void SetModified(bool modified);
    bool IsModified() const { return modified_; }
    // Whole minutes of the monotonic clock. The first change since the last
    // save, the last automatic copy written or the opening; none when there
    // is no such change.
    std::optional<int64_t> GetFirstUncopiedChangeMinute() const { return firstUncopiedChangeMinute_; }
    // An automatic copy holds every change so far.
    void MarkChangesCopied() { firstUncopiedChangeMinute_.reset(); }
    // The last automatic copy tried (also one that failed); 0 = none.
    int64_t GetLastAutomaticCopyMinute() const { return lastAutomaticCopyMinute_; }
    void MarkAutomaticCopyTime();
    void ClearAutomaticCopyTime() { lastAutomaticCopyMinute_ = 0; }
    bool IsReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on) { readOnly_ = on; }
    bool IsConverted() const { return converted_; }
    void SetConverted(bool on) { converted_ = on; }
    // Commands running on the document (DocumentCommandScope): while one
    // runs, the document list does not destroy it. EndCommand answers whether
    // others still run.
    void BeginCommand() { ++runningCommands_; }
    bool EndCommand() { return --runningCommands_ > 0; }
    bool IsCommandRunning() const { return runningCommands_ > 0; }
    const CStringW& GetAutomaticBackupPath() const { return automaticBackupPath_; }
    void SetAutomaticBackupPath(const CStringW& path) { automaticBackupPath_ = path; }
    int GetCarriedDocumentNumber() const { return carriedDocumentNumber_; }
    void SetCarriedDocumentNumber(int number) { carriedDocumentNumber_ = number; }
    VersionTexts& GetVersions() { return versions_; }
    const VersionTexts& GetVersions() const { return versions_; }
    DocumentBaseData& GetBaseData() { return baseData_; }
    const DocumentBaseData& GetBaseData() const { return baseData_; }
    const FileTypeTriple& GetFileType() const { return baseData_.fileType; }
    ContCampo& GetDocumentBag() { return documentBag_; }
    // The row lists kept in the file, kinds 1 to 5; null for other kinds.
    RigaList* GetRowList(int kind);
    StoriaUndo& GetUndoHistory() { return undo_; }

    // The data window last activated for this document, while it is open.
    OrvDataWindow* GetActiveWindow();
    void SetActiveWindow(OrvDataWindow* window) { activeWindow_ = window; }
    OrvDataView* GetActiveView();
    // The active window's current view when it is a grid view of unit.
    OrvDataView* GetActiveTableView(const OrvDataUnit* unit);
    OrvDataUnit* GetActiveUnit();

    // The caption of the document's windows.
    CStringW GetWindowTitle() const;
    // Same kind, or both of one family (cash book, simple accounting, double
    // entry, labels).
    bool IsCompatibleWith(const OrvCartella* other) const;
    // A path taken from the document's folder: a bare name or a relative path
    // is put in the folder (besideDocument: only its file name); an absolute
    // path stays. Blanks around it are dropped.
    CStringW ResolvePath(const CStringW& path, bool besideDocument) const;
    // A path inside the document's folder relative to it; others unchanged.
    CStringW MakeRelativePath(const CStringW& path) const;
    // Type, amount format, language and country, then what the logic adds.
    void FillNewFileDescriptor(NewFileDescriptor& descriptor);

    // A protected table takes no rows and loses none: true, with message 3019,
    // when table is one. Every road that adds or deletes rows asks this first.
    static bool RefuseProtectedTable(const ODTabDati* table);
    // Row operations with undo. Rows are inserted as copies with new keys at
    // atRow (below 0 or past the end: at the end); the logic hears of each.
    // A protected table is refused (3019).
    bool InsertRows(ODTabDati* table, int undoTextId, bool recordUndo, const RigaList* rows, int atRow);
    // Refuses a protected table (3019) or a range holding a protected row
    // (3015); false without a message when firstRow is not a row. count <= 0
    // deletes firstRow; the range is cut at the last row. A table left empty
    // gets one empty row.
    bool DeleteRows(ODTabDati* table, bool recordUndo, int firstRow, int count);
    // One undo step "Edit"; the row keeps its key. False for a missing row.
    bool ReplaceRow(ODTabDati* table, int row, const RowRecord& newRow);

    // Document-wide operations.
    // After every committed edit: the logic recalculates what is dirty, then
    // every view of the document hears notification 31.
    void UpdateAfterChange(bool force = true);
    void CopyPropertiesFrom(OrvCartella* other, int mode);
    // Each unit (not protected, not the parameter table) takes the content of
    // the source's unit with its id. Refused (false) while pending memorized
    // texts cannot be committed.
    bool CopyTablesFrom(OrvCartella* source, int mode);
    // Every unit with a namesake in the source copies it.
    void CopyUnitsFrom(OrvCartella* source);
    // A new document of this kind with this one's properties and units, shown
    // in a window; null when it could not be made.
    OrvCartella* CreateFileLikeThis();
    // Languages resolved, parameter table made, then the logic's tables.
    bool SetupNewDocument();
    // A template opened as a new document: no file, a new-file number from
    // the list of open documents; false (nothing changed) without one.
    bool ResetAsNewFile();
    // Derived tables (through the document host); null / false until they exist.
    ODTabDati* CreateDerivedTable(int newId, int sourceId);
    bool CommitMemorizedTextTable();

    // Parameter table and base data.
    ODTabDati* GetParameterTable() const { return parameterTable_; }
    // The parameter table's rows; null without one.
    RigaList* GetParamRows();
    const RigaList* GetParamRows() const;
    bool GetParamText(CStringW& out, CStringW k1, CStringW k2, CStringW k3) const;
    bool SetParamText(const CStringW& value, CStringW k1, CStringW k2, CStringW k3);
    bool GetParamInt(int& out, CStringW k1, CStringW k2, CStringW k3) const;
    bool GetParamBool(bool& out, CStringW k1, CStringW k2, CStringW k3) const;
    bool SetParamInt(int value, CStringW k1, CStringW k2, CStringW k3);
    // Takes unit 50, or makes it: columns Key1-Key3 and Value, one view.
    void EnsureParameterTable();
    // After loading: unit 50 becomes the (hidden) parameter table and the
    // logic binds its tables; false without unit 50 or when the logic refuses.
    bool BindAfterLoad();
    // Base data into the parameter table, the logic's settings, the views' positions.
    void WriteBaseData();
    // Base data from the parameter table when present; then the logic's
    // settings and every unit's OnSettingsLoaded.
    void ReadBaseData();
    // The active data window's placement under "MAINWINDOW" / "PLACEMENT"
    // (only IsMaximized for a minimized window); nothing without a window.
    void WritePlacement();
    // The stored placement; false when none was stored.
    bool ReadPlacement(DataWindowPlacement& out) const;
    // Before every save: pending memorized texts, a plain password's
    // protected form, the placement and the base data.
    void PrepareForSave();

private:
    // The undo step of a row operation: from the table's view in the active
    // window when there is one, else from the table.
    std::unique_ptr<OperazioneUndo> MakeUndoStep(int kind, ODTabDati* table, int firstRow, int count);

    uint64_t serial_;
    std::vector<std::unique_ptr<OrvDataUnit>> units_;
    bool readOnly_ = false;
    int64_t lastAutomaticCopyMinute_ = 0;
    std::optional<int64_t> firstUncopiedChangeMinute_;
    bool modified_ = false;
    int kindCode_ = 0;
    int carriedDocumentNumber_ = 0;
    CStringW fileName_;
    CStringW automaticBackupPath_;
    StoriaUndo undo_;
    OrvDataWindow* activeWindow_ = nullptr;
    VersionTexts versions_;
    bool converted_ = false;
    int runningCommands_ = 0;
    DocumentBaseData baseData_;
    int mainTableId_ = 0;
    ContCampo documentBag_;
    std::array<RigaList, kRowListCount> rowLists_;
    ODTabDati* parameterTable_ = nullptr;
    std::unique_ptr<OrvAction> logic_;
};
