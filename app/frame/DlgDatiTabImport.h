#pragma once
// "Import rows" (4038): the file, its format, "Import data from clipboard"
// (which disables the file name, Browse and the encoding), "Autocomplete
// values", the header line and the encoding. A thin form over its model; OK
// stores the controls into the dialog's copy of the record.

#include "app/frame/OrvDialogWindow.h"
#include "document/DlgDatiTabImportModel.h"

class QCheckBox;
class QPushButton;
class TLComboBox;
class TLEdit;

class DlgDatiTabImport : public OrvDialogWindow {
    Q_OBJECT
public:
    static constexpr int kDialogId = DlgDatiTabImportModel::kDialogId;
    static constexpr int kHelpTopic = DlgDatiTabImportModel::kHelpTopic;
    static constexpr int kControlFileName = 31;
    static constexpr int kControlFormat = 33;
    static constexpr int kControlBrowse = 34;
    static constexpr int kControlUtf8 = 36;
    static constexpr int kControlHeader = 37;
    static constexpr int kControlClipboard = 39;
    static constexpr int kControlAutocomplete = 40;
    static constexpr int kLabelFileName = 101;
    static constexpr int kLabelFormat = 102;

    DlgDatiTabImport(QWidget* parent, OrvCartella* document, const DefStrutDatiExport& options);

    // The dialog's record, after OK.
    const DefStrutDatiExport& GetOptions() const { return model_.GetOptions(); }

protected:
    void SetupWindow() override;

private:
    void ReadControls();
    void ShowEnabling();
    void CmBrowse();
    void CmClipboard();
    void CmOk();

    DlgDatiTabImportModel model_;
    TLEdit* fileName_;
    QPushButton* browse_;
    TLComboBox* format_;
    QCheckBox* clipboard_;
    QCheckBox* autocomplete_;
    QCheckBox* header_;
    QCheckBox* utf8_;
};
