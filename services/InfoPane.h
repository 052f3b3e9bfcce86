#pragma once
// The info pane under the data windows, as every file kind's logic sees it.
// The window classes implement it; the logic reaches it only through the
// program-wide pointer below, which is null while no window exists (command
// runs, tests without fakes), and then shows nothing.

#include "core/CStringW.h"

class ContCampo;
class ListaContCampo;

class InfoPane {
public:
    // Modes: the choice list is active, or the pane shows its text entries.
    static constexpr int kModeList = 0;
    static constexpr int kModeText = 1;

    virtual ~InfoPane();

    virtual void Clear() = 0;
    virtual void SetMode(int mode) = 0;
    // Text-mode entries; colour is a colour name ("red", "blue"), empty for the default.
    virtual void AddEntry(int line, int column, int width, const CStringW& text, bool numeric,
                          const CStringW& colour) = 0;
    virtual void AddLinkedEntry(int line, const CStringW& heading, const CStringW& body,
                                const CStringW& colour) = 0;
    // Message entries whose body is the text of stringId: errors red, warnings blue.
    virtual void AddRedEntry(int line, const CStringW& heading, int stringId) = 0;
    virtual void AddBlueEntry(int line, const CStringW& heading, int stringId) = 0;
    virtual void AddRedTextEntry(int line, const CStringW& heading, const CStringW& body) = 0;
    virtual void AddBlueTextEntry(int line, const CStringW& heading, const CStringW& body) = 0;
    // Choice entries: key 5 the text shown, key 7 the text put into the cell, key 8 the sort key.
    virtual void AddChoice(const ContCampo& entry) = 0;
    virtual void SetChoices(const ListaContCampo& entries) = 0;
    // Sorts the choices by key 8 and answers key 7 of the first one (empty when none).
    virtual CStringW SortEntries() = 0;
    // Shows the entries added since the last repaint; a pane without a
    // window has nothing to draw.
    virtual void Repaint() {}
};

// The program-wide pane (not owned); null when there is none.
InfoPane* GetInfoPane();
// Returns the previous one.
InfoPane* SetInfoPane(InfoPane* pane);
