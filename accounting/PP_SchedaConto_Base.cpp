/*
 * Keeps two vectors, lines and selected, that Refill rebuilds from the options' selection list,
 * one entry per list node in list order. Setup, the alphabetic box and the choose buttons re-sort
 * or re-mark the list itself and then refill. Clicks change only selected. CanClose copies the
 * flags back onto the rows by position, so lines must still follow the list order when it runs.
 */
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
    // The current marks go into the rows before sorting, so they travel with their rows and Refill
    // reads them back at the rows' new positions.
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
    // The size is kept, so CanClose still walks and clears every row.
    selected.assign(selected.size(), false);
}

void PP_SchedaConto_Base::SetSelected(int line, bool on) {
    // Out-of-range lines are ignored.
    if (line >= 0 && line < int(selected.size())) selected[size_t(line)] = on;
}

bool PP_SchedaConto_Base::CanClose() {
    options_.alphabeticOrder = alphabetic;
    // Walked node by node: the list has no quick access by index.
    size_t line = 0;
    // Stops at whichever runs out first, the list or the flags.
    for (const ListNode* node = options_.selection.items.GetFirstNode(); node && line < selected.size();
         node = node->GetNext(), ++line) {
        auto* row = static_cast<ContCampo*>(node->GetStorage());
        if (selected[line])
            row->SetText(AccountSelectionList::kKeyChosen, CStringW(u"1"));
        else
            row->RemoveKey(AccountSelectionList::kKeyChosen);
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
    lines.clear();
    selected.clear();
    for (const ListNode* node = options_.selection.items.GetFirstNode(); node; node = node->GetNext()) {
        const auto* row = static_cast<const ContCampo*>(node->GetStorage());
        CStringW line;
        row->GetText(AccountSelectionList::kKeyLine, line);
        lines.push_back(line);
        // Any non-empty text under the chosen key counts as selected.
        selected.push_back(!row->TextEquals(AccountSelectionList::kKeyChosen, CStringW()));
    }
}

void PP_SchedaConto_Base::Choose(int kind) {
    // ChooseRows marks the rows in the list itself, so Refill replaces any line selections not yet
    // written back by CanClose.
    options_.selection.ChooseRows(kind);
    Refill();
}
