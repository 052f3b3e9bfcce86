#include "accounting/PP_SchedaConto_Base.h"

#include "accounting/SchedaConto_Parametri.h"
#include "core/ContCampo.h"

PP_SchedaConto_Base::PP_SchedaConto_Base(SchedaConto_Parametri& options) : options_(options) {}

void PP_SchedaConto_Base::Setup() {
    alphabetic = options_.alphabeticOrder;
    Sort();
    Refill();
}

void PP_SchedaConto_Base::ClickAlphabetic(bool checked) {
    alphabetic = checked;
    CanClose();
    Sort();
    Refill();
}

void PP_SchedaConto_Base::SelectAll() {
    Choose(0);
}

void PP_SchedaConto_Base::SelectAccounts() {
    Choose(1);
}

void PP_SchedaConto_Base::SelectCostCentres() {
    Choose(2);
}

void PP_SchedaConto_Base::DeselectAll() {
    selected.assign(selected.size(), false);
}

void PP_SchedaConto_Base::SetSelected(int line, bool on) {
    if (line >= 0 && line < int(selected.size())) selected[size_t(line)] = on;
}

bool PP_SchedaConto_Base::CanClose() {
    options_.alphabeticOrder = alphabetic;
    ListaContCampo& items = options_.selection.items;
    // Rows whose mark does not change are left alone.
    for (int i = 0; i < items.GetCount() && i < int(selected.size()); ++i) {
        ContCampo row;
        if (!items.GetAt(i, row)) continue;
        const bool was = !row.TextEquals(AccountSelectionList::kKeyChosen, CStringW());
        if (was == selected[size_t(i)]) continue;
        if (selected[size_t(i)])
            row.SetText(AccountSelectionList::kKeyChosen, CStringW(u"1"));
        else
            row.RemoveKey(AccountSelectionList::kKeyChosen);
        items.SetAt(i, row);
    }
    return true;
}

void PP_SchedaConto_Base::Sort() {
    if (alphabetic)
        options_.selection.SortByCode();
    else
        options_.selection.SortByTableOrder();
}

void PP_SchedaConto_Base::Refill() {
    const ListaContCampo& items = options_.selection.items;
    const int count = items.GetCount();
    lines.assign(size_t(count), CStringW());
    selected.assign(size_t(count), false);
    for (int i = 0; i < count; ++i) {
        ContCampo row;
        if (!items.GetAt(i, row)) continue;
        row.GetText(AccountSelectionList::kKeyLine, lines[size_t(i)]);
        selected[size_t(i)] = !row.TextEquals(AccountSelectionList::kKeyChosen, CStringW());
    }
}

void PP_SchedaConto_Base::Choose(int kind) {
    options_.selection.ChooseRows(kind);
    Refill();
}
