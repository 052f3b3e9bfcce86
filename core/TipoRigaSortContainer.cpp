#include "core/TipoRigaSortContainer.h"

#include "core/NewElementHandle.h"

#include <algorithm>

// What one comparison needs first sits in the entry: the summary of the first
// key's value, then the value itself, so that most comparisons read neither
// the record nor its values.
struct TipoRigaSortContainer::Entry {
    SortValue::Quick quick;
    const SortValue* firstValue;
    const SortRow* record;
    int position; // in the container before the sort
};

struct TipoRigaSortContainer::Summary {
    SortValue::Quick quick;
    const SortValue* value = nullptr;
};

TipoRigaSortContainer::~TipoRigaSortContainer() {
    RemoveAll();
}

void TipoRigaSortContainer::DestroyElement(void* element) {
    static_cast<SortRow*>(element)->~SortRow();
}

SortRow* TipoRigaSortContainer::AddRow(void* row, int inputPosition) {
    NewElementHandle handle(*this);
    return handle.Alloc<SortRow>(row, inputPosition);
}

bool TipoRigaSortContainer::SortEntries(int& first, int& last, std::vector<Entry>& entries) const {
    const int count = GetCount();
    if (first < 0) first = 0;
    if (last < 0 || last >= count) last = count - 1;
    if (first >= count || first >= last) return false;

    entries.reserve(static_cast<size_t>(count));
    int keys = 1;
    for (const ListNode* node = GetFirstNode(); node; node = node->GetNext()) {
        const auto* record = static_cast<const SortRow*>(node->GetStorage());
        for (int k = keys; k < StruCampiChiaviSort::kKeyCount; ++k)
            if (record->GetValue(k)) keys = k + 1;
    }
    // The summaries of the further keys, one block per record in container
    // order: when the first key ties (a column of few values), the next keys
    // are settled here instead of in the records scattered over the memory.
    const size_t further = size_t(keys - 1);
    std::vector<Summary> summaries(static_cast<size_t>(count) * further);
    int position = 0;
    for (const ListNode* node = GetFirstNode(); node; node = node->GetNext(), ++position) {
        const auto* record = static_cast<const SortRow*>(node->GetStorage());
        const SortValue* firstValue = record->GetValue(0);
        entries.push_back(
            {firstValue ? firstValue->GetQuick() : SortValue::Quick(), firstValue, record, position});
        for (size_t k = 1; k <= further; ++k) {
            Summary& summary = summaries[size_t(position) * further + k - 1];
            summary.value = record->GetValue(int(k));
            if (summary.value) summary.quick = summary.value->GetQuick();
        }
    }

    // ComesAfter ends with the input position, so no two records are equal and
    // a stable sort gives the one order a gap sort by the same test would.
    const auto comesBefore = [&](const Entry& a, const Entry& b) {
        // Whether b comes after a, as b.record->ComesAfter(*a.record) says.
        if (!a.firstValue || !b.firstValue) return b.record->ComesAfter(*a.record);
        int r = SortValue::QuickCompare(b.quick, a.quick);
        if (r == SortValue::kUndecided) r = b.firstValue->CompareTo(*a.firstValue);
        if (r != 0) return r > 0;
        const Summary* sa = summaries.data() + size_t(a.position) * further;
        const Summary* sb = summaries.data() + size_t(b.position) * further;
        for (size_t k = 0; k < further; ++k) {
            if (!sa[k].value || !sb[k].value) {
                // A missing value follows a present one.
                if (sa[k].value || sb[k].value) return !sb[k].value;
                continue;
            }
            r = SortValue::QuickCompare(sb[k].quick, sa[k].quick);
            if (r == SortValue::kUndecided) r = sb[k].value->CompareTo(*sa[k].value);
            if (r != 0) return r > 0;
        }
        return b.record->ComesAfterFrom(*a.record, keys);
    };
    // Records that come in order already (a card's transactions by date) are
    // left as they are after one look, instead of a whole sort.
    const auto begin = entries.begin() + first;
    const auto end = entries.begin() + last + 1;
    if (!std::is_sorted(begin, end, comesBefore)) std::stable_sort(begin, end, comesBefore);
    return true;
}

bool TipoRigaSortContainer::Sort(int first, int last) {
    std::vector<Entry> entries;
    if (!SortEntries(first, last, entries)) return true;
    std::vector<ListNode*> nodes;
    nodes.reserve(entries.size());
    for (auto* node = static_cast<ListNode*>(RootNode()); node; node = node->GetNext())
        nodes.push_back(node);
    for (int i = first; i <= last; ++i)
        if (nodes[size_t(i)]->IsPinned()) return false;

    // Each record sits at the start of its node's storage block: the nodes of
    // the range take the blocks in the sorted order.
    std::vector<StorageBlock> blocks;
    blocks.reserve(static_cast<size_t>(last - first + 1));
    for (int i = first; i <= last; ++i)
        blocks.push_back(std::move(StorageOf(*nodes[size_t(entries[size_t(i)].position)])));
    for (int i = first; i <= last; ++i)
        StorageOf(*nodes[size_t(i)]) = std::move(blocks[size_t(i - first)]);
    return true;
}

std::vector<void*> TipoRigaSortContainer::GetSortedRows(int first, int last) const {
    std::vector<Entry> entries;
    if (!SortEntries(first, last, entries)) return GetRowsInOrder();
    std::vector<void*> rows;
    rows.reserve(entries.size());
    for (const Entry& entry : entries)
        rows.push_back(entry.record->GetRow());
    return rows;
}

std::vector<void*> TipoRigaSortContainer::GetRowsInOrder() const {
    std::vector<void*> rows;
    rows.reserve(static_cast<size_t>(GetCount()));
    for (const ListNode* node = GetFirstNode(); node; node = node->GetNext())
        rows.push_back(static_cast<const SortRow*>(node->GetStorage())->GetRow());
    return rows;
}
