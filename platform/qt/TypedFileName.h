#pragma once
// The name a user typed into a file dialog that saves. Qt's own file dialog
// reads a name with double quotes as a list of quoted names and answers one
// of them; such a name is taken as it was typed instead, in the dialog's
// folder, with the default extension when it has none.

class QFileDialog;
class QString;

namespace TypedFileName {

// `selected` is what the dialog answered (its first selected file).
QString Of(const QFileDialog& dialog, const QString& selected);

} // namespace TypedFileName
