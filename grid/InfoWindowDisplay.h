#pragma once
// The info pane's window as its content (InfoWindow) drives it: the list box
// of choice mode, the pane's repainting and the keyboard focus. The window
// layer implements it.

#include "core/CStringW.h"

class InfoWindowDisplay {
public:
    virtual ~InfoWindowDisplay() = default;

    // Repaints the pane (text entries, or the choices' list).
    virtual void Repaint() = 0;
    virtual void ClearList() = 0;
    virtual void AddListLine(const CStringW& text) = 0;
    // Choice mode: the list box shown and the pane taking input; text mode:
    // the list box hidden and the pane disabled.
    virtual void ShowList(bool show) = 0;
    // Moves the keyboard focus to the list box and selects its first line.
    virtual void FocusList() = 0;
    // The list box's selected line; -1 when none.
    virtual int GetSelectedIndex() const = 0;
    virtual void SelectLine(int index) = 0;
    // The text of a line of the list box; empty outside the list.
    virtual CStringW GetLineText(int index) const = 0;
};
