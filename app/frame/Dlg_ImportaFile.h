#pragma once
// "Import to accounting" (5070): what is imported, the format, the file or
// the clipboard. A thin form over Dlg_ImportaFileModel.

#include "accounting/Dlg_ImportaFileModel.h"
#include "app/frame/OrvDialogWindow.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TLEdit;
class TLListBox;

class Dlg_ImportaFile : public OrvDialogWindow {
    Q_OBJECT
public:
    Dlg_ImportaFile(QWidget* parent, ContBase& owner, const ImportFileChoice& choice);

    const ImportFileChoice& GetChoice() const { return model_.GetChoice(); }

protected:
    void SetupWindow() override;

private:
    void ShowList();
    void ShowSelection();
    void CmOk();

    Dlg_ImportaFileModel model_;
    TLListBox* formats_;
    TLEdit* fileName_;
    QLabel* fileLabel_;
    QPushButton* browse_;
    QCheckBox* utf8_;
    QCheckBox* clipboard_;
    QRadioButton* kinds_[4];
};
