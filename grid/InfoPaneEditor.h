#pragma once
// The open cell editor as the info pane sees it: a chosen value replaces the
// editor's text and ends the edit or runs as a cell command. The in-cell
// editor implements it and links itself to the pane while it edits.

#include "core/CStringW.h"

class InfoPaneEditor {
public:
    virtual ~InfoPaneEditor() = default;
    virtual void ReplaceText(const CStringW& text) = 0;
    virtual void EndEdit() = 0;
    // Offers the editor's text to its view as cell command 1; false when the
    // view does not take it.
    virtual bool ExecuteCellCommand() = 0;
    // The keyboard focus back to the data window of the editor's view.
    virtual void ReturnFocus() = 0;
};
