/*
 * Keeps the sort dialog's three keys as combo entries that are column indexes plus one, so entry 0
 * means no field. The constructor turns the request's column numbers into entries. The setters
 * only change the Number and selected-rows boxes while they are enabled. Store turns the entries
 * back into column numbers in the model's copy of the request, which GetSortRequest returns.
 */
#include "grid/DlgScegliCampiPerSortModel.h"

#include "document/ColumnRecord.h"

DlgScegliCampiPerSortModel::DlgScegliCampiPerSortModel(const ColonnaList& columns,
                                                       const StruCampiChiaviSort& request)
    : columns_(columns), request_(request) {
    // A key with column number 0, or one not among the columns, gets entry 0; a column found at
    // index 2 gives entry 3. SetEntry also checks that key's Number box.
    for (int key = 0; key < kKeys; ++key) {
        int index = 0;
        const int entry =
            request.key[key] > 0 && columns_.FindColumnIndex(request.key[key], index) ? index + 1 : 0;
        SetEntry(key, entry);
    }
    selectedOnly_ = request.selectedRowsOnly;
    // The box can only be changed when the request came with it set; a request without it keeps it
    // off.
    selectedOnlyEnabled_ = request.selectedRowsOnly;
}

CStringW DlgScegliCampiPerSortModel::GetEntryText(int entry) const {
    const ColumnRecord* column = entry > 0 ? columns_.ColumnAt(entry - 1) : nullptr;
    if (!column) return CStringW();
    return column->Name.HasText() ? column->Name : CStringW(u" ");
}

bool DlgScegliCampiPerSortModel::EntryType(int entry, FieldTypeInfo& out) const {
    return entry > 0 && columns_.GetTypeAt(entry - 1, out);
}

void DlgScegliCampiPerSortModel::SetEntry(int key, int entry) {
    if (key < 0 || key >= kKeys) return;
    // Out-of-range entries fall back to 0. The Number box is checked again on every field change,
    // even for a field whose box then cannot be unchecked.
    entry_[key] = entry >= 0 && entry < GetEntryCount() ? entry : 0;
    number_[key] = true;
}

bool DlgScegliCampiPerSortModel::IsNumberEnabled(int key) const {
    FieldTypeInfo type;
    // Entry 0 is never enabled, because EntryType fails for it.
    return EntryType(entry_[key], type) && type.Type == FieldTypeInfo::kString;
}

void DlgScegliCampiPerSortModel::SetNumber(int key, bool on) {
    if (IsNumberEnabled(key)) number_[key] = on;
}

void DlgScegliCampiPerSortModel::SetSelectedOnly(bool on) {
    if (selectedOnlyEnabled_) selectedOnly_ = on;
}

bool DlgScegliCampiPerSortModel::Store() {
    // Nothing is written, so the request keeps its old keys.
    if (entry_[0] == 0) return false;
    for (int key = 0; key < kKeys; ++key) {
        // 0 is "no key" for the request and the table sort alike.
        request_.key[key] = 0;
        const ColumnRecord* column = entry_[key] > 0 ? columns_.ColumnAt(entry_[key] - 1) : nullptr;
        if (column) {
            request_.key[key] = column->Number;
            // An empty key writes only 0 and its direction; its number flag keeps the request's
            // previous value.
            request_.number[key] = number_[key];
        }
        request_.ascending[key] = ascending_[key];
    }
    request_.selectedRowsOnly = selectedOnly_;
    return true;
}
