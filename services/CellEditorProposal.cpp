/*
 * Keeps the program-wide editor in one file-local pointer; Set answers the previous one so a
 * caller can put it back.
 */
#include "services/CellEditorProposal.h"

namespace {
CellEditorProposal* installedEditor = nullptr;
} // namespace

CellEditorProposal::~CellEditorProposal() = default;

CellEditorProposal* GetCellEditorProposal() {
    return installedEditor;
}

CellEditorProposal* SetCellEditorProposal(CellEditorProposal* editor) {
    CellEditorProposal* previous = installedEditor;
    installedEditor = editor;
    return previous;
}
