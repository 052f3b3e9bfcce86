/*
 * Builds ContCampo items keyed by code, shown line, sort text, table order and chosen mark. Fill
 * appends the rows of one table that pass the filters and whose code is not listed yet, so filling
 * accounts then categories keeps the first occurrence of each code; the sort and choose methods
 * then rearrange or mark the items.
 */
#include "accounting/AccountSelectionList.h"

#include "core/StruCampiChiaviSort.h"
#include "document/ODTabDati.h"
#include "document/RowKeyIndex.h"

namespace {

constexpr int kAccountColumn = 1011;
constexpr int kDescriptionColumn = 1012;
constexpr int kBClassColumn = 1013;
constexpr int kCurrencyColumn = 1050;

} // namespace

void AccountSelectionList::Clear() {
    balanceSheetOnly = false;
    profitAndLossOnly = false;
    currencyFilter = CStringW();
    items.RemoveAll();
}

void AccountSelectionList::AddItem(const CStringW& code) {
    ContCampo item;
    item.SetText(kKeyCode, code);
    items.Add(item);
}

bool AccountSelectionList::IsCostCentreCode(const CStringW& code) {
    if (!code.HasText()) return false;
    const char16_t first = code.GetAt(0);
    return first == u'.' || first == u',' || first == u';';
}

// The blank sorts below '.', ',' and ';', so ordinary codes come before cost centres.
CStringW AccountSelectionList::MakeSortText(const CStringW& code) {
    if (IsCostCentreCode(code)) return code;
    CStringW text(u" ");
    text += code;
    return text;
}

bool AccountSelectionList::Passes(const ODTabDati* table, int row, CStringW& code) const {
    table->GetCellText(row, kAccountColumn, code);
    if (!code.HasText() || code.GetAt(0) == u':') return false;
    CStringW value;
    if (balanceSheetOnly || profitAndLossOnly) {
        table->GetCellText(row, kBClassColumn, value);
        const int bclass = value.ToLong();
        // With both flags set no class passes: 1 and 2 fail the profit-and-loss test, 3 and 4 the
        // balance-sheet one.
        if (balanceSheetOnly && bclass != 1 && bclass != 2) return false;
        if (profitAndLossOnly && bclass != 3 && bclass != 4) return false;
    }
    if (currencyFilter.HasText()) {
        table->GetCellText(row, kCurrencyColumn, value);
        if (value != currencyFilter) return false;
    }
    return true;
}

bool AccountSelectionList::Fill(const ODTabDati* table, int firstChosenRow, int lastChosenRow,
                                const CStringW& currentText, bool tabSeparated) {
    if (!table) return false;
    RowKeyIndex known;
    known.Reserve(items.GetCount() + table->GetRowCount());
    // Walked in order: reaching an item by its index walks the list again.
    items.ForEach([&known](void* element) {
        CStringW code;
        static_cast<const ContCampo*>(element)->GetText(kKeyCode, code);
        // Codes already listed are registered first, so a row whose code is already an item is
        // skipped below.
        if (code.HasText()) known.AddIfAbsent(code, known.GetCount());
    });
    const bool categories = table->GetUnitId() == 101;
    for (int row = 0; row < table->GetRowCount(); ++row) {
        CStringW code;
        // AddIfAbsent both tests and records the code, so a code repeated further down the same
        // table is skipped too.
        if (!Passes(table, row, code) || !known.AddIfAbsent(code, known.GetCount())) continue;

        CStringW value;
        CStringW line(code);
        line += u' ';
        if (tabSeparated) line += u'\t';
        table->GetCellText(row, kDescriptionColumn, value);
        line += value;
        // The order text is the table prefix then the row number, so accounts ("1.") sort before
        // categories ("2.") in SortByTableOrder.
        CStringW order(categories ? u"2." : u"1.");
        CStringW index;
        index.SetInt(row, true);
        order += index;

        ContCampo item;
        item.SetText(kKeyCode, code);
        item.SetText(kKeyLine, line);
        item.SetText(kKeySort, MakeSortText(code));
        item.SetText(kKeyOrder, order);
        // A negative firstChosenRow means no selection; with rows 3 to 5 selected and currentText
        // "1000", rows 3, 4, 5 and the row holding 1000 are marked.
        const bool inRange = firstChosenRow >= 0 && row >= firstChosenRow && row <= lastChosenRow;
        if (inRange || (currentText.HasText() && code == currentText)) item.SetText(kKeyChosen, u"1");
        items.Add(item);
    }
    return true;
}

void AccountSelectionList::SortByCode() {
    items.SortByKey4(true);
}

void AccountSelectionList::SortByTableOrder() {
    StruCampiChiaviSort request;
    request.key[0] = kKeyOrder;
    request.ascending[0] = true;
    items.Sort(request);
}

void AccountSelectionList::ChooseRows(int kind) {
    // Each item is copied out, changed and written back; kind 1 marks the codes that are not cost
    // centres, and any kind other than 0, 1 or 2 clears every mark.
    for (int i = 0; i < items.GetCount(); ++i) {
        ContCampo item;
        items.GetAt(i, item);
        CStringW code;
        item.GetText(kKeyCode, code);
        const bool costCentre = IsCostCentreCode(code);
        const bool chosen = kind == 0 || (kind == 1 && !costCentre) || (kind == 2 && costCentre);
        if (chosen)
            item.SetText(kKeyChosen, u"1");
        else
            item.RemoveKey(kKeyChosen);
        items.SetAt(i, item);
    }
}
