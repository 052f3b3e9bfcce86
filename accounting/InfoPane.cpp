/*
 * Keeps one installed info pane and one in-cell editor proposal as file-wide pointers, null until
 * set; each setter stores its argument and returns the previous pointer so a caller can put it
 * back. Nothing is owned or deleted here.
 */
#include "accounting/InfoPane.h"

namespace {
InfoPane* installedPane = nullptr;
CellEditorProposal* installedEditor = nullptr;
} // namespace

InfoPane::~InfoPane() = default;
CellEditorProposal::~CellEditorProposal() = default;

InfoPane* GetInfoPane() {
    return installedPane;
}

InfoPane* SetInfoPane(InfoPane* pane) {
    InfoPane* previous = installedPane;
    installedPane = pane;
    return previous;
}

CellEditorProposal* GetCellEditorProposal() {
    return installedEditor;
}

CellEditorProposal* SetCellEditorProposal(CellEditorProposal* editor) {
    CellEditorProposal* previous = installedEditor;
    installedEditor = editor;
    return previous;
}
