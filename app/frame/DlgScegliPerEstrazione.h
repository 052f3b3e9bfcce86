#pragma once
// The extraction dialog (4067): "All rows", and the "Selection" group of
// field, condition, comparison text and "Upper = lower case", then "Invert
// result". A thin form over its model.

#include "app/frame/OrvDialogWindow.h"
#include "grid/DlgScegliPerEstrazioneModel.h"

class QCheckBox;
class QGroupBox;
class TLComboBox;
class TLEdit;

class DlgScegliPerEstrazione : public OrvDialogWindow {
    Q_OBJECT
public:
    static constexpr int kDialogId = 4067;
    static constexpr int kHelpTopic = 2242;
    static constexpr int kControlSelection = 20;
    static constexpr int kControlField = 22;
    static constexpr int kControlCondition = 24;
    static constexpr int kControlText = 26;
    static constexpr int kControlIgnoreCase = 27;
    static constexpr int kControlAllRows = 29;
    static constexpr int kControlInvert = 30;

    DlgScegliPerEstrazione(QWidget* parent, const ColonnaList& columns, const ExtractionCondition& condition,
                           bool selectionsTable, int language);

    // The edited condition, after OK.
    const ExtractionCondition& GetCondition() const { return model_.GetCondition(); }

protected:
    void SetupWindow() override;

private:
    void ShowEnabling();
    void CmOk();

    DlgScegliPerEstrazioneModel model_;
    QCheckBox* allRows_;
    QGroupBox* selection_;
    TLComboBox* field_;
    TLComboBox* condition_;
    TLEdit* text_;
    QCheckBox* ignoreCase_;
    QCheckBox* invert_;
};
