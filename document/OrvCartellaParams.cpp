// The parameter table and the base data of OrvCartella.
#include "document/OrvCartella.h"

#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/FieldTypeInfo.h"
#include "document/ODTabDati.h"
#include "document/OrvAction.h"
#include "document/OrvDataWindow.h"
#include "document/ParamRowKeys.h"

namespace {

// String-table entry that SetNamesFromString splits into the parameter table's XML name, name,
// caption and description in the document's current language.
constexpr int kParamTableNameText = 3250;
constexpr int kParamViewText = 3206;
// Width given to each of the four columns of the parameter table's base view.
constexpr int kParamColumnWidth = 500;
// Position of the parameter table in the document's list of tables.
constexpr int kParamTableOrder = 900;

struct ParamColumn {
    int number;
    int textId;
};
// Each entry pairs a parameter-table column number with the string id of its header; all four
// become string columns of the base view.
constexpr ParamColumn kParamColumns[] = {
    {kParamKey1Column, 3251},
    {kParamKey2Column, 3252},
    {kParamKey3Column, 3253},
    {kParamValueColumn, 3254},
};

// Section and group keys under which WritePlacement stores the window's show state and rectangle
// and ReadPlacement finds them again.
constexpr const char16_t* kPlacementSection = u"MAINWINDOW";
constexpr const char16_t* kPlacementGroup = u"PLACEMENT";

} // namespace

// Null until EnsureParameterTable or BindAfterLoad has set parameterTable_, so every parameter
// accessor below first checks for a missing table.
RigaList* OrvCartella::GetParamRows() {
    return parameterTable_ ? &parameterTable_->GetRows() : nullptr;
}

const RigaList* OrvCartella::GetParamRows() const {
    return parameterTable_ ? &parameterTable_->GetRows() : nullptr;
}

// Without a parameter table the output is emptied and false returned, so a caller never keeps a
// stale value.
bool OrvCartella::GetParamText(CStringW& out, CStringW k1, CStringW k2, CStringW k3) const {
    const RigaList* rows = GetParamRows();
    if (!rows) {
        out = CStringW();
        return false;
    }
    return rows->GetParamText(out, k1, k2, k3);
}

// False when there is no parameter table; otherwise whatever the row list's setter reports.
bool OrvCartella::SetParamText(const CStringW& value, CStringW k1, CStringW k2, CStringW k3) {
    RigaList* rows = GetParamRows();
    return rows && rows->SetParamText(value, k1, k2, k3);
}

// Same pattern as GetParamText: 0 and false without a table.
bool OrvCartella::GetParamInt(int& out, CStringW k1, CStringW k2, CStringW k3) const {
    const RigaList* rows = GetParamRows();
    if (!rows) {
        out = 0;
        return false;
    }
    return rows->GetParamInt(out, k1, k2, k3);
}

bool OrvCartella::GetParamBool(bool& out, CStringW k1, CStringW k2, CStringW k3) const {
    const RigaList* rows = GetParamRows();
    if (!rows) {
        out = false;
        return false;
    }
    return rows->GetParamBool(out, k1, k2, k3);
}

bool OrvCartella::SetParamInt(int value, CStringW k1, CStringW k2, CStringW k3) {
    RigaList* rows = GetParamRows();
    return rows && rows->SetParamInt(value, k1, k2, k3);
}

// Reuses a table already present under the parameter id; otherwise builds a hidden table of four
// string columns and hands it to the document, which then owns it.
void OrvCartella::EnsureParameterTable() {
    if (ODTabDati* existing = GetTable(OrvDataUnit::kParameterTableId)) {
        parameterTable_ = existing;
        return;
    }
    // The column headers are taken in the document's current language.
    const int language = baseData_.LangID_current;
    auto table = std::make_unique<ODTabDati>(this, OrvDataUnit::kParameterTableId);
    table->SetNamesFromString(kParamTableNameText);
    ColonnaList view(kParamViewText, language);
    view.SetViewNumber(TipoVisteList::kBaseView);
    for (const ParamColumn& column : kParamColumns)
        view.InsertColumn(ColumnRecord(language, column.textId, column.number,
                                       FieldTypeInfo(FieldTypeInfo::kString), kParamColumnWidth),
                          -1);
    table->GetViews().SetView(view);
    table->GetViews().SetCurrentView(TipoVisteList::kBaseView);
    table->SetDisplayOrder(kParamTableOrder);
    // The table is hidden but saved with both rows and structure, so IsSaved holds and a change to
    // it marks the document modified.
    table->SetShown(false);
    table->SetOwnImport(true);
    table->SetSaveRows(true);
    table->SetSaveStructure(true);
    // The raw pointer must be taken before the move, since table is empty once AddUnit owns the
    // object.
    parameterTable_ = table.get();
    AddUnit(std::move(table));
}

// After a load the parameter table is found again by its number and hidden whatever flag it was
// read with; false when it is missing or there is no logic object, else the result of BindTables.
bool OrvCartella::BindAfterLoad() {
    ODTabDati* table = GetTable(OrvDataUnit::kParameterTableId);
    if (!table) return false;
    parameterTable_ = table;
    table->SetShown(false);
    return logic_ ? logic_->BindTables() : false;
}

// Base data goes into the rows first, then the kind's settings, then each unit stores its view
// position in the same rows.
void OrvCartella::WriteBaseData() {
    if (RigaList* rows = GetParamRows()) baseData_.WriteTo(*rows);
    if (logic_) logic_->SaveKindSettings();
    for (const auto& unit : units_)
        unit->SaveViewPosition();
}

// Mirror of WriteBaseData: units hear OnSettingsLoaded only after the base data and the kind's
// settings are read.
void OrvCartella::ReadBaseData() {
    if (const RigaList* rows = GetParamRows()) baseData_.ReadFrom(*rows);
    if (logic_) logic_->LoadKindSettings();
    for (const auto& unit : units_)
        unit->OnSettingsLoaded();
}

void OrvCartella::WritePlacement() {
    OrvDataWindow* window = GetActiveWindow();
    RigaList* rows = GetParamRows();
    if (!window || !rows) return;
    DataWindowPlacement placement;
    window->GetPlacement(placement);
    const CStringW section(kPlacementSection);
    const CStringW group(kPlacementGroup);
    // A window flagged both maximized and minimized is stored as not maximized.
    const bool maximized = placement.maximized && !placement.minimized;
    rows->SetParamText(CStringW(maximized ? u"1" : u"0"), section, group, CStringW(u"IsMaximized"));
    // A minimized window leaves the stored rectangle untouched, so the last normal position
    // survives.
    if (placement.minimized) return;
    rows->SetParamInt(placement.left, section, group, CStringW(u"PosLeft"));
    rows->SetParamInt(placement.top, section, group, CStringW(u"PosTop"));
    rows->SetParamInt(placement.right, section, group, CStringW(u"PosRight"));
    rows->SetParamInt(placement.bottom, section, group, CStringW(u"PosBottom"));
}

// Returns false with a default placement when there is no table or no IsMaximized entry; the four
// positions are read afterwards and their results ignored.
bool OrvCartella::ReadPlacement(DataWindowPlacement& out) const {
    out = DataWindowPlacement();
    const RigaList* rows = GetParamRows();
    const CStringW section(kPlacementSection);
    const CStringW group(kPlacementGroup);
    CStringW maximized;
    if (!rows || !rows->GetParamText(maximized, section, group, CStringW(u"IsMaximized"))) return false;
    // Only the text "1" counts as maximized, matching what WritePlacement writes.
    out.maximized = maximized.EqualsText(u"1");
    rows->GetParamInt(out.left, section, group, CStringW(u"PosLeft"));
    rows->GetParamInt(out.top, section, group, CStringW(u"PosTop"));
    rows->GetParamInt(out.right, section, group, CStringW(u"PosRight"));
    rows->GetParamInt(out.bottom, section, group, CStringW(u"PosBottom"));
    return true;
}

void OrvCartella::PrepareForSave() {
    // Nothing to commit is the usual case; a failure leaves the rows as they are.
    CommitMemorizedTextTable();
    // Runs before WriteBaseData so the base data copied into the rows is the state after
    // ProtectPlainPassword.
    baseData_.ProtectPlainPassword();
    WritePlacement();
    WriteBaseData();
}
