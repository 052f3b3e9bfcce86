#pragma once
// The list page of the accounting command sheets (dialog 5020), without a
// window: one line per choice row, the lines selected, and the value of the
// chosen row. The form over it shows the lines and forwards the clicks;
// CanClose writes the marks back into the rows and the value.

#include "core/CStringW.h"
#include "core/ListaContCampo.h"

#include <array>
#include <vector>

class PP_SelezionaDaLista {
public:
    static constexpr int kDialogId = 5020;
    static constexpr int kTitleText = 5310;
    static constexpr int kSortFieldsText = 5314;
    // Row keys: the value, the text shown, "1" for a chosen row.
    static constexpr int kKeyValue = 1;
    static constexpr int kKeyText = 3;
    static constexpr int kKeyChosen = 6;
    static constexpr int kTabStopCount = 5;

    // Index 0-4; other indexes are ignored.
    void SetTabStop(int index, int stop);

    // Lines and their selection from the rows (SetupWindow).
    void Setup();
    // A click on a line: the only selected line, or toggled with
    // multipleSelection.
    void Click(int line);
    void SetSelected(int line, bool on);
    // A double click: the line is taken and the sheet's OK is to be pressed.
    void DoubleClick(int line);
    // The marks into the rows and, without multipleSelection, the value of
    // the current line; always true.
    bool CanClose();

    // The value as an integer ("None" and other empty values give 0).
    int ValueAsInt() const;

    ListaContCampo listRows;
    CStringW value;
    CStringW helpText;
    CStringW title;
    std::array<int, kTabStopCount> tabStops{};
    bool multipleSelection = false;
    bool showValueEntry = false;
    int helpTopic = 0;

    std::vector<CStringW> lines;
    std::vector<bool> selected;
    int currentLine = -1;
    // A selection changed since the set-up.
    bool changed = false;
};
