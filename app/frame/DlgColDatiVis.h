#pragma once
// The column display dialog (4070): headers, description, format, width,
// style, alignment, wrap, protection and visibility of one column. A thin
// form over its model; OK always closes.

#include "app/frame/OrvDialogWindow.h"
#include "grid/DlgColDatiVisModel.h"

class QCheckBox;
class TLComboBox;
class TLEdit;

class DlgColDatiVis : public OrvDialogWindow {
    Q_OBJECT
public:
    static constexpr int kDialogId = 4070;
    static constexpr int kHelpTopic = 2220;
    static constexpr int kControlName = 11;
    static constexpr int kControlXmlName = 12;
    static constexpr int kControlHeader1 = 13;
    static constexpr int kControlHeader2 = 14;
    static constexpr int kControlDescription = 15;
    static constexpr int kControlFormat = 17;
    static constexpr int kControlWidth = 19;
    static constexpr int kControlAlignment = 21;
    static constexpr int kControlWrap = 22;
    static constexpr int kControlProtected = 23;
    static constexpr int kControlVisible = 24;
    static constexpr int kControlStyle = 25;

    DlgColDatiVis(QWidget* parent, const ColumnRecord& column);

    // The edited column, after OK.
    const ColumnRecord& GetColumn() const { return model_.GetColumn(); }

protected:
    void SetupWindow() override;

private:
    void CmOk();

    DlgColDatiVisModel model_;
    TLEdit* edits_[7];
    TLComboBox* style_;
    TLComboBox* alignment_;
    QCheckBox* wrap_;
    QCheckBox* protected_;
    QCheckBox* visible_;
};
