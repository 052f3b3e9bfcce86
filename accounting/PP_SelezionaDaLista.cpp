/*
 * Builds lines and selected from listRows, parallel to the rows in list order, and keeps
 * currentLine as the line last touched. The click handlers change only these fields and set
 * changed. CanClose writes the marks back onto the rows by position. Without multipleSelection it
 * also takes the value key of the current row.
 */
#include "accounting/PP_SelezionaDaLista.h"

#include "core/ContCampo.h"

void PP_SelezionaDaLista::SetTabStop(int index, int stop) {
    if (index >= 0 && index < kTabStopCount) tabStops[size_t(index)] = stop;
}

void PP_SelezionaDaLista::Setup() {
    lines.clear();
    selected.clear();
    // Any earlier state is dropped, so calling Setup again starts fresh from the rows.
    currentLine = -1;
    changed = false;
    // Walked node by node: the list has no quick access by index.
    int line = 0;
    for (const ListNode* node = listRows.GetFirstNode(); node; node = node->GetNext(), ++line) {
        const auto* row = static_cast<const ContCampo*>(node->GetStorage());
        CStringW text;
        row->GetText(kKeyText, text);
        lines.push_back(text);
        selected.push_back(!row->TextEquals(kKeyChosen, CStringW()));
        // Only the first row whose value key equals value becomes current; later rows with the
        // same value are ignored.
        if (!multipleSelection && currentLine < 0 && row->TextEquals(kKeyValue, value)) currentLine = line;
    }
    // In single mode a matching row overrides the stored marks and stands alone. With no match,
    // the marks stay as read and may be several.
    if (!multipleSelection && currentLine >= 0) {
        selected.assign(selected.size(), false);
        selected[size_t(currentLine)] = true;
    }
}

void PP_SelezionaDaLista::Click(int line) {
    if (line < 0 || line >= int(selected.size())) return;
    currentLine = line;
    if (multipleSelection) {
        selected[size_t(line)] = !selected[size_t(line)];
    } else {
        selected.assign(selected.size(), false);
        selected[size_t(line)] = true;
    }
    changed = true;
}

void PP_SelezionaDaLista::SetSelected(int line, bool on) {
    if (line < 0 || line >= int(selected.size())) return;
    // In single mode, turning a line on clears the others, but turning it off leaves none
    // selected. Either way it becomes current.
    if (!multipleSelection && on) selected.assign(selected.size(), false);
    selected[size_t(line)] = on;
    currentLine = line;
    changed = true;
}

void PP_SelezionaDaLista::DoubleClick(int line) {
    if (line < 0 || line >= int(selected.size())) return;
    // Unlike Click, this never toggles: in multiple mode the line is added to the selection.
    if (!multipleSelection) selected.assign(selected.size(), false);
    selected[size_t(line)] = true;
    currentLine = line;
    changed = true;
}

bool PP_SelezionaDaLista::CanClose() {
    size_t line = 0;
    CStringW chosen;
    for (const ListNode* node = listRows.GetFirstNode(); node && line < selected.size();
         node = node->GetNext(), ++line) {
        auto* row = static_cast<ContCampo*>(node->GetStorage());
        if (selected[line])
            row->SetText(kKeyChosen, CStringW(u"1"));
        else
            row->RemoveKey(kKeyChosen);
        // With currentLine at -1 nothing matches, so in single mode value ends up empty.
        if (int(line) == currentLine) row->GetText(kKeyValue, chosen);
    }
    if (!multipleSelection) value = chosen;
    return true;
}

int PP_SelezionaDaLista::ValueAsInt() const {
    // An empty value gives 0 without being parsed.
    return value.HasText() ? int(value.ToLong()) : 0;
}
