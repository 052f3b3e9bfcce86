#pragma once
// The rows-text export dialog (4037) without its window: besides the shared
// controls, "Selected rows only", which can only be cleared (it is enabled
// when it was on at opening, that is when the grid's selection covers more
// than one cell), and "Visible columns only". Its chooser saves: it starts on
// the edit's file in the document's folder, asks nothing about an existing
// file (the export does) and gives back a name relative to that folder when
// the file lies in it.

#include "document/DlgDatiTabModel.h"

class DlgDatiTabExportModel : public DlgDatiTabModel {
public:
    static constexpr int kDialogId = 4037;
    static constexpr int kHelpTopic = 2222;

    DlgDatiTabExportModel(OrvCartella* document, const DefStrutDatiExport& options);

    bool GetSelectedRowsOnly() const { return selectedRowsOnly_; }
    bool IsSelectedRowsOnlyEnabled() const { return selectedRowsOnlyEnabled_; }
    void SetSelectedRowsOnly(bool on);
    bool GetVisibleColumnsOnly() const { return visibleColumnsOnly_; }
    void SetVisibleColumnsOnly(bool on) { visibleColumnsOnly_ = on; }

    // A chosen name without extension gets ".txt", as typed into the chooser.
    bool Browse() override;
    void SaveToOptions() override;

private:
    bool selectedRowsOnly_;
    bool selectedRowsOnlyEnabled_;
    bool visibleColumnsOnly_;
};
