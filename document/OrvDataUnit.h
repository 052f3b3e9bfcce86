#pragma once
// One numbered unit of a document: its names, its flags for saving and for
// telling its views about changes, and a bag of properties. Tables derive
// from it (ODTabDati). A unit is owned by its document and deleting it deletes
// its views.
//
// Besides its number, every unit object has an instance id that no other unit
// made while the program runs shares: code that keeps a unit by number (undo
// steps) checks it, so a unit deleted and made again under the same number
// (the selection table) is never taken for the old one.

#include "services/DataUnitRef.h"
#include "core/CStringW.h"
#include "core/ContCampo.h"

#include <cstdint>

class OrvAction;
class OrvCartella;
struct DataUnitPosition;

class OrvDataUnit {
public:
    // Unit numbers every document uses.
    static constexpr int kParameterTableId = 50;
    static constexpr int kDerivedTableId = 1000;
    static constexpr int kMemorizedTextTableId = 1001;

    // Empty texts and bag; every flag and number 0 except notify views.
    OrvDataUnit(OrvCartella* document, int unitId);
    // Document, number, the flags from save rows to shown, the four numbers,
    // name, XML name and properties; caption and description stay empty and
    // the table copies the protected flag. The copy gets its own instance id.
    OrvDataUnit(const OrvDataUnit& other);
    OrvDataUnit& operator=(const OrvDataUnit&) = delete;
    // Deletes the unit's views.
    virtual ~OrvDataUnit();

    // Virtual operations.
    // The properties bag; true.
    virtual bool CopyFrom(const OrvDataUnit& other);
    virtual bool IsTable() const = 0;
    virtual bool IsModified() const { return modified_; }
    virtual bool ImportFrom(const OrvDataUnit& other, int options);
    // Sent by the document to every unit (OrvCartella::BroadcastToUnits).
    virtual void OnBroadcast(int a, int b, int c);
    // On true the document is marked modified when the unit is saved with it
    // (or is the memorized-text table); then the unit's flag takes the value.
    virtual void SetModified(bool modified);
    // The position of the unit's view in the document's active data window
    // into the parameter table.
    virtual void SaveViewPosition();
    // After the document read its base data and its kind's settings.
    virtual void OnSettingsLoaded();

    OrvCartella* GetDocument() const { return document_; }
    OrvAction* GetAction() const;
    int GetUnitId() const { return unitId_; }
    uint64_t GetInstanceId() const { return instanceId_; }
    // The document's serial and the unit number (no unit without a document).
    DataUnitRef GetUnitRef() const;

    CStringW GetName() const { return name_; }
    CStringW GetXmlName() const { return xmlName_; }
    // The caption when it is not empty, else the name.
    CStringW GetCaption() const;
    CStringW GetDescription() const { return description_; }
    // The XML name follows the name (identifier form) while it is empty.
    void SetName(const CStringW& text);
    void SetXmlName(const CStringW& text);
    void SetCaption(const CStringW& text) { caption_ = text; }
    void SetDescription(const CStringW& text) { description_ = text; }
    // Names, caption (the header part) and description from a string-table
    // entry "name;header;description" in the document's language.
    void SetNamesFromString(int stringId);

    CStringW GetProperty(int key) const;
    // An empty text removes the key.
    void SetProperty(int key, const CStringW& text);
    const ContCampo& GetProperties() const { return properties_; }
    void SetProperties(const ContCampo& bag) { properties_ = bag; }

    // "TABELLA_" and the unit number: the unit's key in the parameter table.
    void GetParamKey(CStringW& out) const;
    // The unit number and the stored view index, row and column (0 when not stored).
    void LoadViewPosition(DataUnitPosition& out) const;

    // Flags.
    bool GetSaveRows() const { return saveRows_; }
    void SetSaveRows(bool on) { saveRows_ = on; }
    bool GetSaveStructure() const { return saveStructure_; }
    void SetSaveStructure(bool on) { saveStructure_ = on; }
    bool IsSaved() const { return saveRows_ || saveStructure_; }
    bool IsNotifyViews() const { return notifyViews_; }
    void SetNotifyViews(bool on) { notifyViews_ = on; }
    bool IsShown() const { return shown_; }
    void SetShown(bool on) { shown_ = on; }
    bool IsProtectedTable() const { return protectedTable_; }
    void SetProtectedTable(bool on) { protectedTable_ = on; }
    // The unit takes another document's unit with ImportFrom rather than by
    // merging its structure (OrvCartella::CopyTablesFrom).
    bool IsOwnImport() const { return ownImport_; }
    void SetOwnImport(bool on) { ownImport_ = on; }
    // The table's rows keep their fixed order: the sort commands refuse it. Not
    // saved with the unit; the file kind sets it when it makes or binds the table.
    bool IsSortRefused() const { return sortRefused_; }
    void SetSortRefused(bool on) { sortRefused_ = on; }

    // Numbers saved with the unit. Reserved: the table whose column edits this
    // one follows (OrvCartella::ApplyColumnEditsToTables). Derived: for a
    // selection, the table its rows came from. Source table: for the
    // memorized-text table, the table it serves. Display order: position in
    // the document's list of tables.
    int GetReservedNumber() const { return reservedNumber_; }
    void SetReservedNumber(int value) { reservedNumber_ = value; }
    int GetDerived() const { return derived_; }
    void SetDerived(int value) { derived_ = value; }
    int GetSourceTable() const { return sourceTable_; }
    void SetSourceTable(int value) { sourceTable_ = value; }
    int GetDisplayOrder() const { return displayOrder_; }
    void SetDisplayOrder(int value) { displayOrder_ = value; }

protected:
    // The base body of SetModified, for callers that must not reach an override.
    void SetModifiedBase(bool modified);
    // A copy made for another document, or under another id, belongs there.
    void SetOwner(OrvCartella* document, int unitId) {
        document_ = document;
        unitId_ = unitId;
    }

private:
    OrvCartella* document_;
    int unitId_;
    uint64_t instanceId_;
    CStringW caption_;
    CStringW name_;
    CStringW xmlName_;
    CStringW description_;
    bool saveRows_ = false;
    bool saveStructure_ = false;
    bool modified_ = false;
    bool notifyViews_ = true;
    bool shown_ = false;
    bool protectedTable_ = false;
    bool ownImport_ = false;
    bool sortRefused_ = false;
    int reservedNumber_ = 0;
    int derived_ = 0;
    int sourceTable_ = 0;
    int displayOrder_ = 0;
    ContCampo properties_;
};
