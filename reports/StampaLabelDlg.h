#pragma once
// Page 7201 "Print" of the label sheet: where the first label starts, the
// copies of each label, selected lines only and the warning for long texts.
// The start is taken anew each time (the page shows 1, 1 and 1).

#include "reports/LabelPageControls.h"

class StruStampaEtichette;

class StampaLabelDlg {
public:
    static constexpr int kDialogId = 7201;
    static constexpr int kHelpTopic = 2321;
    // Controls.
    static constexpr int kVertical = 20;
    static constexpr int kHorizontal = 21;
    static constexpr int kCopies = 22;
    static constexpr int kSetPrinter = 32;
    static constexpr int kSelectedOnly = 33;
    static constexpr int kWarnTooLong = 34;
    // Message 7221: the start lies outside the grid.
    static constexpr int kTextOutsideGrid = 7221;
    // Message 7224: more copies than a layout allows (@1: the most).
    static constexpr int kTextTooManyCopies = 7224;

    // layout outlives the page.
    explicit StampaLabelDlg(StruStampaEtichette& layout) : layout_(layout) {}

    void SetupWindow();
    // Start and copies are read (and kept, copies within their bound); false
    // with message 7224 for more copies than the bound, with message 7221 when
    // the start lies outside the layout's grid.
    bool TransferFromControls();

    LabelPageControls& Controls() { return controls_; }

private:
    StruStampaEtichette& layout_;
    LabelPageControls controls_;
};
