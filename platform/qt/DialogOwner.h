#pragma once
// The window a dialog, box or file question of the program belongs to: the
// modal dialog that runs, else the main window. Never merely the active
// window: that may be the help or a print preview, and a dialog made their
// child would go (or be deleted) with them.

class QWidget;

namespace DialogOwner {

// The main window the program shows; null when it goes.
void SetMainWindow(QWidget* window);

// The owner for a dialog opened now; null when there is neither a modal
// dialog nor a main window.
QWidget* Get();

} // namespace DialogOwner
