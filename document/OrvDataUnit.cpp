/*
 * Implements the base data unit: each object gets an instance id from a program-wide counter,
 * names and caption, a property bag, and the link from its modified flag to the document's. The
 * unit's view position is kept in the document's parameter table under the unit's key, a fixed
 * show key and an item per value: SaveViewPosition reads it from the unit's view in the active
 * window, LoadViewPosition reads it back. The remaining virtual members are defaults that derived
 * tables override.
 */
#include "document/OrvDataUnit.h"

#include "document/DataUnitPosition.h"
#include "document/NameParts.h"
#include "document/OrvCartella.h"
#include "document/OrvDataView.h"
#include "document/ViewList.h"

#include <atomic>

namespace {

// Atomic so units made on any thread get distinct ids; pre-increment makes the first id 1, so 0
// never names a unit.
std::atomic<uint64_t> lastInstanceId{0};

// Texts are made when used: the text buffers exist only once the core is up.
constexpr const char16_t* kShowKey = u"PARAMSHOWDATAUNIT";
// Item names under the show key for the stored view index, row and column.
constexpr const char16_t* kViewItem = u"vista";
constexpr const char16_t* kRowItem = u"riga";
constexpr const char16_t* kColumnItem = u"col";

} // namespace

OrvDataUnit::OrvDataUnit(OrvCartella* document, int unitId)
    : document_(document), unitId_(unitId), instanceId_(++lastInstanceId) {}

// A copy gets a fresh instance id, so undo steps bound to the original never match it; caption,
// description and the protected and sort flags are not copied.
OrvDataUnit::OrvDataUnit(const OrvDataUnit& other)
    : document_(other.document_), unitId_(other.unitId_), instanceId_(++lastInstanceId), name_(other.name_),
      xmlName_(other.xmlName_), saveRows_(other.saveRows_), saveStructure_(other.saveStructure_),
      modified_(other.modified_), notifyViews_(other.notifyViews_), shown_(other.shown_),
      ownImport_(other.ownImport_), reservedNumber_(other.reservedNumber_), derived_(other.derived_),
      sourceTable_(other.sourceTable_), displayOrder_(other.displayOrder_), properties_(other.properties_) {}

// Views are removed with the unit so none is left pointing at a deleted unit.
OrvDataUnit::~OrvDataUnit() {
    if (ViewList* views = GetViewList()) views->DeleteViewsOfUnit(this);
}

bool OrvDataUnit::CopyFrom(const OrvDataUnit& other) {
    properties_ = other.properties_;
    return true;
}

// The base unit takes no import and reports failure.
bool OrvDataUnit::ImportFrom(const OrvDataUnit&, int) {
    return false;
}

void OrvDataUnit::OnBroadcast(int, int, int) {}

void OrvDataUnit::SetModified(bool modified) {
    SetModifiedBase(modified);
}

void OrvDataUnit::SetModifiedBase(bool modified) {
    // Only setting the flag reaches the document, and only for a saved unit or the memorized-text
    // table; clearing it never clears the document's flag.
    if (modified && document_ && (IsSaved() || unitId_ == kMemorizedTextTableId))
        document_->SetModified(true);
    modified_ = modified;
}

void OrvDataUnit::OnSettingsLoaded() {}

OrvAction* OrvDataUnit::GetAction() const {
    return document_ ? document_->GetAction() : nullptr;
}

DataUnitRef OrvDataUnit::GetUnitRef() const {
    // An empty reference when the unit has no document.
    return document_ ? DataUnitRef(document_->GetSerial(), unitId_) : DataUnitRef();
}

CStringW OrvDataUnit::GetCaption() const {
    return caption_.HasText() ? caption_ : name_;
}

void OrvDataUnit::SetName(const CStringW& text) {
    name_ = text;
    // The XML name is derived only while it is empty, so later renames keep the first one.
    if (!xmlName_.HasText()) text.ToIdentifier(xmlName_, false);
}

void OrvDataUnit::SetXmlName(const CStringW& text) {
    text.ToIdentifier(xmlName_, false);
}

void OrvDataUnit::SetNamesFromString(int stringId) {
    // Language 0 is used when the unit has no document.
    const NameParts parts(stringId, document_ ? document_->GetBaseData().LangID_current : 0);
    xmlName_ = parts.XmlName;
    name_ = parts.Name;
    caption_ = parts.Header;
    description_ = parts.Description;
}

CStringW OrvDataUnit::GetProperty(int key) const {
    CStringW out;
    properties_.GetText(key, out);
    return out;
}

void OrvDataUnit::SetProperty(int key, const CStringW& text) {
    // An empty text removes the key instead of storing an empty entry.
    if (text.HasText())
        properties_.SetText(key, text);
    else
        properties_.RemoveKey(key);
}

void OrvDataUnit::GetParamKey(CStringW& out) const {
    CStringW number;
    number.SetInt(unitId_, true);
    out = CStringW(u"TABELLA_") + number;
}

// The output is reset first, so without a document only the unit number is set; the three reads
// ignore their results.
void OrvDataUnit::LoadViewPosition(DataUnitPosition& out) const {
    out = DataUnitPosition();
    out.unitId = unitId_;
    if (!document_) return;
    CStringW key;
    GetParamKey(key);
    document_->GetParamInt(out.viewIndex, key, kShowKey, kViewItem);
    document_->GetParamInt(out.row, key, kShowKey, kRowItem);
    document_->GetParamInt(out.column, key, kShowKey, kColumnItem);
}

// Nothing is stored without a document, a view list, or a view of this unit in the document's
// active window.
void OrvDataUnit::SaveViewPosition() {
    const ViewList* views = GetViewList();
    if (!document_ || !views) return;
    const OrvDataView* view = views->FindView(this, document_->GetActiveWindow());
    if (!view) return;
    DataUnitPosition position;
    view->GetPosition(position);
    CStringW key;
    GetParamKey(key);
    document_->SetParamInt(position.viewIndex, key, kShowKey, kViewItem);
    document_->SetParamInt(position.row, key, kShowKey, kRowItem);
    document_->SetParamInt(position.column, key, kShowKey, kColumnItem);
}
