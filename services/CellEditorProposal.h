#pragma once
// The in-cell editor's completion proposal, as a file kind's logic sees it:
// the editor window implements it and installs itself while it exists.

#include "core/CStringW.h"

// Where a completion proposal goes while the user types into a cell.
class CellEditorProposal {
public:
    virtual ~CellEditorProposal();
    virtual void SetProposal(const CStringW& text) = 0;
};

// The program-wide editor (not owned); null when there is none. Returns the previous one.
CellEditorProposal* GetCellEditorProposal();
CellEditorProposal* SetCellEditorProposal(CellEditorProposal* editor);
