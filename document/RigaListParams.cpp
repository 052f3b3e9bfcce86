// The operations of RigaList that treat rows as parameter rows.
#include "document/ParamRowKeys.h"
#include "document/RigaList.h"

#include <array>

namespace {

constexpr std::array<int, 4> kKeyColumns = {kParamKey1Column, kParamKey2Column, kParamKey3Column,
                                            kParamKey4Column};

// An absent key equals the empty text.
bool HasKeys(const ContCampo& values, const CStringW& k1, const CStringW& k2, const CStringW& k3,
             const CStringW& k4) {
    return values.TextEquals(kParamKey1Column, k1) && values.TextEquals(kParamKey2Column, k2) &&
           values.TextEquals(kParamKey3Column, k3) && values.TextEquals(kParamKey4Column, k4);
}

struct ParamKeys {
    CStringW k[4];
    explicit ParamKeys(const ContCampo& bag) {
        for (size_t i = 0; i < kKeyColumns.size(); ++i)
            bag.GetText(kKeyColumns[i], k[i]);
    }
};

} // namespace

int RigaList::FindParamIndex(const CStringW& k1, const CStringW& k2, const CStringW& k3,
                             const CStringW& k4) const {
    if (!k1.HasText()) return -1;
    for (int i = 0; i < GetCount(); ++i)
        if (HasKeys(rows_[size_t(i)]->Values(), k1, k2, k3, k4)) return i;
    return -1;
}

bool RigaList::FindParamRow(ContCampo& bag) const {
    const ParamKeys keys(bag);
    bag.Clear();
    for (size_t i = 0; i < kKeyColumns.size(); ++i)
        bag.SetText(kKeyColumns[i], keys.k[i]);
    const int index = FindParamIndex(keys.k[0], keys.k[1], keys.k[2], keys.k[3]);
    if (index < 0) return false;
    bag = rows_[size_t(index)]->Values();
    return true;
}

bool RigaList::GetParamRow(ContCampo& out, const CStringW& k1, const CStringW& k2, const CStringW& k3) const {
    out.Clear();
    const int index = FindParamIndex(k1, k2, k3, CStringW());
    if (index < 0) return false;
    out = rows_[size_t(index)]->Values();
    ClearParamKeys(out);
    return true;
}

bool RigaList::GetParamValue(CStringW& out, const CStringW& k1, const CStringW& k2,
                             const CStringW& k3) const {
    out.Clear();
    const int index = FindParamIndex(k1, k2, k3, CStringW());
    if (index < 0) return false;
    return rows_[size_t(index)]->GetCellText(kParamValueColumn, out);
}

bool RigaList::GetParamInt(int& out, const CStringW& k1, const CStringW& k2, const CStringW& k3) const {
    CStringW value;
    const bool found = GetParamValue(value, k1, k2, k3);
    out = found ? value.ToLong() : 0;
    return found;
}

bool RigaList::GetParamBool(bool& out, const CStringW& k1, const CStringW& k2, const CStringW& k3) const {
    CStringW value;
    const bool found = GetParamValue(value, k1, k2, k3);
    out = value.HasText();
    return found;
}

bool RigaList::HasParamRow(const CStringW& k1, const CStringW& k2, const CStringW& k3,
                           const CStringW& k4) const {
    return FindParamIndex(k1, k2, k3, k4) >= 0;
}

bool RigaList::StoreParamRow(const ContCampo& bag) {
    const ParamKeys keys(bag);
    if (!keys.k[0].HasText()) return false;
    const int index = FindParamIndex(keys.k[0], keys.k[1], keys.k[2], keys.k[3]);
    if (index >= 0) {
        RowRecord& row = *rows_[size_t(index)];
        if (row.Values().Equals(bag)) return false;
        row.SetValues(bag);
        return true;
    }
    RowRecord row;
    row.SetValues(bag);
    Append(row, true);
    return true;
}

bool RigaList::SetParamRow(const ContCampo& bag, const CStringW& k1, const CStringW& k2, const CStringW& k3) {
    ContCampo keyed(bag);
    keyed.SetText(kParamKey1Column, k1);
    keyed.SetText(kParamKey2Column, k2);
    keyed.SetText(kParamKey3Column, k3);
    return StoreParamRow(keyed);
}

bool RigaList::SetParamValue(const CStringW& value, const CStringW& k1, const CStringW& k2,
                             const CStringW& k3) {
    ContCampo bag;
    bag.SetText(kParamKey1Column, k1);
    bag.SetText(kParamKey2Column, k2);
    bag.SetText(kParamKey3Column, k3);
    bag.SetText(kParamValueColumn, value);
    return StoreParamRow(bag);
}

bool RigaList::SetParamInt(int value, const CStringW& k1, const CStringW& k2, const CStringW& k3) {
    CStringW text;
    text.SetInt(value, true);
    return SetParamValue(text, k1, k2, k3);
}

bool RigaList::DeleteParams(const CStringW& k1, const CStringW& k2, const CStringW& k3) {
    if (!k1.HasText() || (!k2.HasText() && k3.HasText())) return false;
    std::erase_if(rows_, [&](const auto& row) {
        const ContCampo& values = row->Values();
        return values.TextEquals(kParamKey1Column, k1) &&
               (!k2.HasText() || values.TextEquals(kParamKey2Column, k2)) &&
               (!k3.HasText() || values.TextEquals(kParamKey3Column, k3));
    });
    return true;
}

bool RigaList::CopyParamsFrom(const RigaList& source, const CStringW& k1, const CStringW& k2,
                              const CStringW& k3) {
    if ((!k1.HasText() && k2.HasText()) || (!k2.HasText() && k3.HasText())) return false;
    const CStringW* given[] = {&k1, &k2, &k3};
    // Storing may change rows of this list, which may be the source itself.
    std::vector<ContCampo> matching;
    for (const auto& row : source.rows_) {
        const ContCampo& values = row->Values();
        bool matches = true;
        for (size_t i = 0; i < 3 && matches; ++i)
            matches = !given[i]->HasText() || values.TextEquals(kKeyColumns[i], *given[i]);
        if (matches) matching.push_back(values);
    }
    bool changed = false;
    for (const ContCampo& values : matching)
        changed = StoreParamRow(values) || changed;
    return changed;
}

bool RigaList::UpdateParamsFrom(const RigaList& other) {
    bool changed = false;
    for (auto& row : rows_) {
        ContCampo bag(row->Values());
        if (!other.FindParamRow(bag) || row->Values().Equals(bag)) continue;
        row->SetValues(bag);
        changed = true;
    }
    return changed;
}
