#pragma once
// The sort keys dialog (4064): three keys, each a field, a direction and a
// "Number" box, and "Sort selected rows only". A thin form over its model:
// every change goes to the model, which decides what is checked and enabled.

#include "app/frame/OrvDialogWindow.h"
#include "grid/DlgScegliCampiPerSortModel.h"

class QCheckBox;
class QRadioButton;
class TLComboBox;

class DlgScegliCampiPerSort : public OrvDialogWindow {
    Q_OBJECT
public:
    static constexpr int kDialogId = 4064;
    static constexpr int kHelpTopic = 2241;
    static constexpr int kControlFirstCombo = 14;      // 14..16
    static constexpr int kControlFirstAscending = 17;  // 17..19
    static constexpr int kControlFirstDescending = 20; // 20..22
    static constexpr int kControlSelectedOnly = 23;
    static constexpr int kControlFirstNumber = 25; // 25..27
    static constexpr int kControlFirstGroup = 101; // 101..103

    DlgScegliCampiPerSort(QWidget* parent, const ColonnaList& columns, const StruCampiChiaviSort& request);

    // The edited request, after OK.
    const StruCampiChiaviSort& GetSortRequest() const { return model_.GetSortRequest(); }

protected:
    void SetupWindow() override;

private:
    void ShowModel();
    void CmOk();

    DlgScegliCampiPerSortModel model_;
    TLComboBox* fields_[DlgScegliCampiPerSortModel::kKeys];
    QRadioButton* ascending_[DlgScegliCampiPerSortModel::kKeys];
    QRadioButton* descending_[DlgScegliCampiPerSortModel::kKeys];
    QCheckBox* number_[DlgScegliCampiPerSortModel::kKeys];
    QCheckBox* selectedOnly_;
};
