#pragma once
// The field data dialog (4073): name, XML name, data type, lengths, bounds,
// decimals and "All caps" of one column. A thin form over its model; a
// refused name shows message 3093 and keeps the dialog open.

#include "app/frame/OrvDialogWindow.h"
#include "grid/DlgColDefDatiModel.h"

class QCheckBox;
class TLComboBox;
class TLEdit;
class TLStatic;

class DlgColDefDati : public OrvDialogWindow {
    Q_OBJECT
public:
    static constexpr int kDialogId = 4073;
    static constexpr int kHelpTopic = 2221;
    static constexpr int kControlName = 11;
    static constexpr int kControlType = 12;
    static constexpr int kControlMaxLength = 15;
    static constexpr int kControlMinLength = 17;
    static constexpr int kControlMaxValue = 19;
    static constexpr int kControlMinValue = 21;
    static constexpr int kControlDecimals = 23;
    static constexpr int kControlAllCaps = 24;
    static constexpr int kControlNumber = 25;
    static constexpr int kControlXmlName = 26;
    static constexpr int kRefusedText = 3093;
    static constexpr int kErrorCaption = 3615;

    DlgColDefDati(QWidget* parent, const ColumnRecord& column, const ColonnaList& otherFields,
                  bool isNewField);

    const ColumnRecord& GetColumn() const { return model_.GetColumn(); }

protected:
    void SetupWindow() override;

private:
    void CmOk();

    DlgColDefDatiModel model_;
    TLEdit* edits_[7];
    TLComboBox* type_;
    TLStatic* number_;
    QCheckBox* allCaps_;
};
