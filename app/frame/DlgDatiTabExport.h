#pragma once
// "Export rows to txt" (4037): the file, its format, "Selected rows only"
// (enabled only when on at opening), "Visible columns only", the header line
// and the encoding. A thin form over its model; OK stores the controls into
// the dialog's copy of the record, which the caller reads back.

#include "app/frame/OrvDialogWindow.h"
#include "document/DlgDatiTabExportModel.h"

class QCheckBox;
class TLComboBox;
class TLEdit;

class DlgDatiTabExport : public OrvDialogWindow {
    Q_OBJECT
public:
    static constexpr int kDialogId = DlgDatiTabExportModel::kDialogId;
    static constexpr int kHelpTopic = DlgDatiTabExportModel::kHelpTopic;
    static constexpr int kControlFileName = 31;
    static constexpr int kControlFormat = 33;
    static constexpr int kControlBrowse = 34;
    static constexpr int kControlSelectedRows = 35;
    static constexpr int kControlUtf8 = 36;
    static constexpr int kControlHeader = 37;
    static constexpr int kControlVisibleColumns = 38;
    static constexpr int kLabelFileName = 101;
    static constexpr int kLabelFormat = 102;

    DlgDatiTabExport(QWidget* parent, OrvCartella* document, const DefStrutDatiExport& options);

    // The dialog's record, after OK.
    const DefStrutDatiExport& GetOptions() const { return model_.GetOptions(); }

protected:
    void SetupWindow() override;

private:
    void ReadControls();
    void CmBrowse();
    void CmOk();

    DlgDatiTabExportModel model_;
    TLEdit* fileName_;
    TLComboBox* format_;
    QCheckBox* selectedRows_;
    QCheckBox* visibleColumns_;
    QCheckBox* header_;
    QCheckBox* utf8_;
};
