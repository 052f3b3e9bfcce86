#pragma once
// "Export accounting" (5075): the export kinds' radios, the list of formats,
// the file name with Browse and the UTF-8 box. A thin form over the caller's
// model: each click goes to the model and the controls show its state again;
// OK closes the dialog only when the model takes it.

#include "app/frame/OrvDialogWindow.h"
#include "export/Dlg_EsportaFileModel.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TLEdit;
class TLListBox;

class Dlg_EsportaFile : public OrvDialogWindow {
    Q_OBJECT
public:
    using Model = Dlg_EsportaFileModel;
    static constexpr int kDialogId = Model::kDialogId;

    // The model is set up by the caller and outlives the form.
    Dlg_EsportaFile(QWidget* parent, Dlg_EsportaFileModel& model);

protected:
    void SetupWindow() override;

private:
    // The model's state into the controls.
    void ShowModel();
    void ReadControls();
    void CmKind(int radio);
    void CmFormatSelected();
    void CmBrowse();
    void CmOk();

    Dlg_EsportaFileModel& model_;
    QRadioButton* radios_[4];
    TLListBox* formats_;
    QLabel* fileNameLabel_;
    TLEdit* fileName_;
    QPushButton* browse_;
    QCheckBox* utf8_;
    // While the controls are filled, their signals are not the user's.
    bool filling_ = false;
};
