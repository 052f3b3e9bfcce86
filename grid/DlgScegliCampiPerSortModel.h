#pragma once
// What the sort keys dialog (4064) holds and decides, without its window:
// three keys, each a field entry (0 the empty entry, i the i-th offered
// column), a direction and a "Number" box, and "selected rows only". The
// form shows this state and reports the user's changes; OK stores it into
// the request.

#include "core/CStringW.h"
#include "core/StruCampiChiaviSort.h"
#include "document/ColonnaList.h"

class DlgScegliCampiPerSortModel {
public:
    static constexpr int kKeys = 3;

    // Each combo selects the column its key names, the empty entry when none.
    DlgScegliCampiPerSortModel(const ColonnaList& columns, const StruCampiChiaviSort& request);

    // Entries of every combo: the empty one, then one per column.
    int GetEntryCount() const { return columns_.GetCount() + 1; }
    // The column's name (a blank for an empty name); empty for entry 0.
    CStringW GetEntryText(int entry) const;

    int GetEntry(int key) const { return entry_[key]; }
    // A field change: the key's Number box is checked and can be changed
    // only for a Text field.
    void SetEntry(int key, int entry);
    bool IsAscending(int key) const { return ascending_[key]; }
    // The two direction buttons of a key are exclusive.
    void SetAscending(int key, bool ascending) { ascending_[key] = ascending; }
    bool GetNumber(int key) const { return number_[key]; }
    bool IsNumberEnabled(int key) const;
    void SetNumber(int key, bool on);
    bool GetSelectedOnly() const { return selectedOnly_; }
    bool IsSelectedOnlyEnabled() const { return selectedOnlyEnabled_; }
    void SetSelectedOnly(bool on);

    // False while the first key has no field: OK then does nothing.
    bool Store();
    const StruCampiChiaviSort& GetSortRequest() const { return request_; }

private:
    // The field type of the column behind an entry; false for entry 0.
    bool EntryType(int entry, FieldTypeInfo& out) const;

    ColonnaList columns_;
    StruCampiChiaviSort request_;
    int entry_[kKeys] = {0, 0, 0};
    bool ascending_[kKeys] = {true, true, true};
    bool number_[kKeys] = {true, true, true};
    bool selectedOnly_ = false;
    bool selectedOnlyEnabled_ = false;
};
