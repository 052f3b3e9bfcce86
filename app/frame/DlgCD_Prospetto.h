#pragma once
// The dialog "External accounting report" (9016): the remembered report
// items of a double-entry file, the grouping column and the options of the
// shown item. A thin form over its model (ProspettoItems): each handler
// reads the controls into the model, presses the model's handler and shows
// the model again.

#include "app/frame/OrvDialogWindow.h"

class ProspettoItems;
class QCheckBox;
class TLComboBox;

class DlgCD_Prospetto : public OrvDialogWindow {
    Q_OBJECT
public:
    static constexpr int kDialogId = 9016;
    static constexpr int kHelpTopic = 2296;
    static constexpr int kControlReportFile = 20;
    static constexpr int kControlGroupingColumn = 21;
    static constexpr int kControlBrowse = 22;
    static constexpr int kControlZeroBalance = 23;
    static constexpr int kControlNoTransactions = 24;
    static constexpr int kControlTotalsOnly = 25;
    static constexpr int kControlSignalMissing = 26;
    static constexpr int kControlRemoveItem = 27;
    static constexpr int kControlAddItem = 28;
    static constexpr int kLabelReportFile = 101;
    static constexpr int kLabelGroupingColumn = 102;
    static constexpr int kGroupOptions = 103;

    // model: set up by the caller; it outlives the dialog.
    DlgCD_Prospetto(QWidget* parent, ProspettoItems& model);

protected:
    void SetupWindow() override;

private:
    void ReadControls();
    void ShowModel();

    ProspettoItems& model_;
    TLComboBox* reportFile_;
    TLComboBox* groupingColumn_;
    QCheckBox* zeroBalance_;
    QCheckBox* noTransactions_;
    QCheckBox* totalsOnly_;
    QCheckBox* signalMissing_;
    // The item whose path the edit field shows.
    int shownIndex_ = -1;
};
