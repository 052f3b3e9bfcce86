/*
 * Keeps the report dialog's controls and its working parameter rows in step. Each handler first
 * pushes the controls into current and writes current into rows (StoreControls), then switches the
 * current item, records it under "LASTUSED" and calls RefreshItems. RefreshItems rebuilds the item
 * list from rows, reloads current from the last used item and sets the controls from it. Setup
 * builds the grouping choices once, and they are only read after that.
 */
#include "accounting/ProspettoItems.h"

#include "core/LangString.h"
#include "core/ProductConstants.h"
#include "document/OrvCartella.h"
#include "document/ParamRowKeys.h"
#include "document/PromptService.h"

#include <algorithm>

namespace {

// Grouping columns offered besides the user's text columns: BClass, Gr, Gr1, Gr2, GrVat.
constexpr int kGroupingColumns[] = {1013, 1014, 1015, 1016, 1017};
// StoreControls stores Gr1 when combo 21's text names no column, while AddItem starts a new item
// on Gr.
constexpr int kGr1Column = 1015;
constexpr int kGrColumn = 1014;

// Columns numbered above kFirstUserColumn count only when they are of string type; any other
// column counts only when it is listed in kGroupingColumns.
bool IsGroupingCandidate(const ColumnRecord& column) {
    if (column.Number > ColumnRecord::kFirstUserColumn) return column.Type.Type == FieldTypeInfo::kString;
    return std::find(std::begin(kGroupingColumns), std::end(kGroupingColumns), column.Number) !=
           std::end(kGroupingColumns);
}

} // namespace

ProspettoItems::ProspettoItems(const OrvCartella* document) : document_(document) {}

// The choices must exist before RefreshItems, which matches combo 21's text against them. Nameless
// columns are left out because the combo matches by name.
void ProspettoItems::Setup() {
    LoadItem(current, CStringW(kLastUsedKey));
    groupingChoices.clear();
    for (int i = 0; i < columns.GetCount(); ++i) {
        const ColumnRecord* column = columns.ColumnAt(i);
        if (!column || !IsGroupingCandidate(*column) || !column->GetName().HasText()) continue;
        groupingChoices.push_back({column->GetName(), column->Number});
    }
    RefreshItems();
}

// Any key but LASTUSED loads that item directly. LASTUSED is read as the key of the item to load.
// When it is missing or empty, false is returned and into is untouched.
bool ProspettoItems::LoadItem(ProspettoParam& into, const CStringW& itemKey) const {
    if (itemKey != CStringW(kLastUsedKey)) return into.LoadFromParams(&rows, kKey1, kKey2, itemKey);
    CStringW lastUsed;
    if (!rows.GetParamValue(lastUsed, kKey1, kKey2, itemKey) || !lastUsed.HasText()) return false;
    return into.LoadFromParams(&rows, kKey1, kKey2, lastUsed);
}

void ProspettoItems::RefreshItems() {
    items.clear();
    const CStringW key1(kKey1), key2(kKey2), lastUsedKey(kLastUsedKey);
    for (int i = 0; i < rows.GetCount(); ++i) {
        CStringW k1, k2, k3;
        rows.GetCellText(i, kParamKey1Column, k1);
        rows.GetCellText(i, kParamKey2Column, k2);
        rows.GetCellText(i, kParamKey3Column, k3);
        if (k1 != key1 || k2 != key2 || !k3.HasText() || k3 == lastUsedKey) continue;
        ProspettoParam stored;
        // A row whose item number is no number of its own is not an item.
        if (!stored.LoadFromParams(&rows, key1, key2, k3) || stored.itemKey != k3 ||
            stored.itemKey.ToInt() <= 0)
            continue;
        items.push_back({stored.itemKey, stored.reportFile});
    }
    // Sorted by item number, so "10" follows "9". The sort is stable, so rows with equal numbers
    // keep their row order.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.itemKey.ToInt() < b.itemKey.ToInt(); });
    // If no last used item loads, current keeps its previous contents. With no stored items, the
    // shown item is numbered "1" before anything is saved for it.
    LoadItem(current, lastUsedKey);
    if (items.empty()) current.itemKey = CStringW(u"1");

    includeZeroBalance = current.includeZeroBalance;
    includeNoTransactions = current.includeNoTransactions;
    groupTotalsOnly = current.groupTotalsOnly;
    signalMissingGrouping = current.signalMissingGrouping;
    groupingText.Clear();
    for (const GroupingChoice& choice : groupingChoices)
        if (choice.column == current.groupingColumn && columns.HasColumn(choice.column)) {
            groupingText = choice.name;
            break;
        }
    selectedItem = -1;
    reportFileText.Clear();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].itemKey == current.itemKey) {
            selectedItem = int(i);
            reportFileText = items[i].reportFile;
            break;
        }
    // The shown item not stored yet keeps what was typed for it.
    if (selectedItem < 0) reportFileText = current.reportFile;
}

// An empty or unknown grouping name stores Gr1. Always returns true, and rows and the last used
// key are written each time.
bool ProspettoItems::StoreControls() {
    int column = 0;
    current.groupingColumn =
        columns.FindColumnByName(groupingText, column, true) && groupingText.HasText() ? column : kGr1Column;
    current.reportFile = reportFileText;
    current.includeZeroBalance = includeZeroBalance;
    current.includeNoTransactions = includeNoTransactions;
    current.groupTotalsOnly = groupTotalsOnly;
    current.signalMissingGrouping = signalMissingGrouping;
    SaveCurrent();
    SetLastUsed(current.itemKey);
    return true;
}

void ProspettoItems::SaveCurrent() {
    if (current.itemKey.HasText()) current.SaveToParams(&rows, kKey1, kKey2, current.itemKey);
}

void ProspettoItems::SetLastUsed(const CStringW& itemKey) {
    rows.SetParamValue(itemKey, kKey1, kKey2, kLastUsedKey);
}

// Numbers the next item one above the largest: items 1, 2 and 5 give 6.
int ProspettoItems::LargestItemNumber() const {
    int largest = 0;
    const CStringW key1(kKey1), key2(kKey2);
    for (int i = 0; i < rows.GetCount(); ++i) {
        CStringW k1, k2, item;
        rows.GetCellText(i, kParamKey1Column, k1);
        rows.GetCellText(i, kParamKey2Column, k2);
        if (k1 != key1 || k2 != key2) continue;
        rows.GetCellText(i, ProspettoParam::kKeyItem, item);
        largest = std::max(largest, item.ToInt());
    }
    return largest;
}

// Saves the shown item first so its edits are kept. The fresh item starts with D on and Gr as its
// grouping column, and it is stored and made the last used before the refresh.
void ProspettoItems::AddItem() {
    StoreControls();
    current.Reset();
    current.itemKey.SetInt(LargestItemNumber() + 1, true);
    current.signalMissingGrouping = true;
    current.groupingColumn = kGrColumn;
    SaveCurrent();
    SetLastUsed(current.itemKey);
    RefreshItems();
}

// The next item at the same index is shown, or the previous one when the last was removed. With
// none left, LASTUSED is stored empty and RefreshItems shows item "1".
void ProspettoItems::RemoveItem() {
    if (selectedItem < 0 || selectedItem >= int(items.size())) return;
    rows.DeleteParams(kKey1, kKey2, current.itemKey);
    int index = selectedItem;
    items.erase(items.begin() + index);
    current.Reset();
    if (index >= int(items.size())) --index;
    if (index >= 0) {
        current.itemKey = items[size_t(index)].itemKey;
        LoadItem(current, current.itemKey);
    }
    SetLastUsed(current.itemKey);
    RefreshItems();
}

// StoreControls writes the item being left before current switches.
void ProspettoItems::SelectItem(int index) {
    if (index < 0 || index >= int(items.size())) return;
    StoreControls();
    // The list was refreshed by nothing above: the index still names the chosen item.
    current.itemKey = items[size_t(index)].itemKey;
    LoadItem(current, current.itemKey);
    SetLastUsed(current.itemKey);
    RefreshItems();
}

// Because StoreControls runs first, a cancelled dialog still keeps what was typed. The chosen path
// is stored relative to the document's folder when there is a document. RefreshItems then shows it
// in combo 20, since current is the last used item.
bool ProspettoItems::Browse() {
    StoreControls();
    PromptService::FileChoice request;
    request.defaultExtension = GetDocumentExtension();
    request.filter = LoadLangString(kFileFilterText);
    if (document_ && reportFileText.HasText())
        request.initialFile = document_->ResolvePath(reportFileText, false);
    CStringW chosen;
    if (!GetPromptService().ChooseFile(request, chosen) || !chosen.HasText()) return false;
    current.reportFile = document_ ? document_->MakeRelativePath(chosen) : chosen;
    SaveCurrent();
    RefreshItems();
    return true;
}

bool ProspettoItems::Calculate() {
    return StoreControls();
}
