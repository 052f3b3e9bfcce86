#pragma once
// The rows-text import dialog (4038) without its window: besides the shared
// controls, "Import data from clipboard" and "Autocomplete values". While the
// record says the clipboard is read, the file name edit, its Browse button
// and the encoding box are disabled; a click of the clipboard box stores the
// controls first, so the enabling follows the box at once. Its chooser opens
// an existing file and gives back its full path.

#include "document/DlgDatiTabModel.h"

class DlgDatiTabImportModel : public DlgDatiTabModel {
public:
    static constexpr int kDialogId = 4038;
    static constexpr int kHelpTopic = 2223;

    DlgDatiTabImportModel(OrvCartella* document, const DefStrutDatiExport& options);

    bool GetFromClipboard() const { return fromClipboard_; }
    // The clipboard box's click: the controls into the record, then the enabling.
    void SetFromClipboard(bool on);
    bool GetAutocomplete() const { return autocomplete_; }
    void SetAutocomplete(bool on) { autocomplete_ = on; }
    // The file name, Browse and the encoding box.
    bool AreFileControlsEnabled() const { return !options_.importFromClipboard; }

    bool Browse() override;
    void SaveToOptions() override;

private:
    bool fromClipboard_;
    bool autocomplete_;
};
