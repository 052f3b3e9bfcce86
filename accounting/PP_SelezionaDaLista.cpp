#include "accounting/PP_SelezionaDaLista.h"

#include "core/ContCampo.h"

void PP_SelezionaDaLista::SetTabStop(int index, int stop) {
    if (index >= 0 && index < kTabStopCount) tabStops[size_t(index)] = stop;
}

void PP_SelezionaDaLista::Setup() {
    const int count = listRows.GetCount();
    lines.assign(size_t(count), CStringW());
    selected.assign(size_t(count), false);
    currentLine = -1;
    changed = false;
    for (int i = 0; i < count; ++i) {
        ContCampo row;
        if (!listRows.GetAt(i, row)) continue;
        row.GetText(kKeyText, lines[size_t(i)]);
        CStringW mark;
        row.GetText(kKeyChosen, mark);
        selected[size_t(i)] = mark.HasText();
        if (!multipleSelection && currentLine < 0 && row.TextEquals(kKeyValue, value)) currentLine = i;
    }
    if (!multipleSelection && currentLine >= 0) {
        selected.assign(size_t(count), false);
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
    if (!multipleSelection && on) selected.assign(selected.size(), false);
    selected[size_t(line)] = on;
    currentLine = line;
    changed = true;
}

void PP_SelezionaDaLista::DoubleClick(int line) {
    if (line < 0 || line >= int(selected.size())) return;
    if (!multipleSelection) selected.assign(selected.size(), false);
    selected[size_t(line)] = true;
    currentLine = line;
    changed = true;
}

bool PP_SelezionaDaLista::CanClose() {
    for (int i = 0; i < listRows.GetCount() && i < int(selected.size()); ++i) {
        ContCampo row;
        if (!listRows.GetAt(i, row)) continue;
        if (selected[size_t(i)])
            row.SetText(kKeyChosen, CStringW(u"1"));
        else
            row.RemoveKey(kKeyChosen);
        listRows.SetAt(i, row);
    }
    if (!multipleSelection) {
        CStringW chosen;
        ContCampo row;
        if (currentLine >= 0 && listRows.GetAt(currentLine, row)) row.GetText(kKeyValue, chosen);
        value = chosen;
    }
    return true;
}

int PP_SelezionaDaLista::ValueAsInt() const {
    return value.HasText() ? int(value.ToLong()) : 0;
}
