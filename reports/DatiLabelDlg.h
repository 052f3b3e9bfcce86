#pragma once
// Page 7200 "Page settings" of the label sheet: the sheet's and the labels'
// margins (centimetres), the grid, landscape, centring and the font sizes.

#include "reports/LabelPageControls.h"

class StruStampaEtichette;

class DatiLabelDlg {
public:
    static constexpr int kDialogId = 7200;
    static constexpr int kHelpTopic = 2322;
    // Controls.
    static constexpr int kPageLeft = 10;
    static constexpr int kPageRight = 15;
    static constexpr int kPageTop = 20;
    static constexpr int kPageBottom = 25;
    static constexpr int kAcross = 30;
    static constexpr int kDown = 35;
    static constexpr int kLandscape = 91;
    static constexpr int kLabelLeft = 40;
    static constexpr int kLabelRight = 45;
    static constexpr int kLabelTop = 50;
    static constexpr int kLabelBottom = 55;
    static constexpr int kCentreHorizontally = 70;
    static constexpr int kCentreVertically = 75;
    static constexpr int kBaseSize = 85;
    static constexpr int kReduceToFit = 80;
    static constexpr int kMinimumSize = 81;
    // Texts of the groups: the page's measures, the label's, the font size.
    static constexpr int kGroupPage = 100;
    static constexpr int kGroupLabel = 101;
    static constexpr int kGroupFontSize = 102;

    // layout outlives the page.
    explicit DatiLabelDlg(StruStampaEtichette& layout) : layout_(layout) {}

    void SetupWindow();
    // Check box 80 clicked: edit 81 follows it.
    void CmReduceToFit();
    // Every control read back with its lower limit; always true.
    bool TransferFromControls();

    LabelPageControls& Controls() { return controls_; }

private:
    StruStampaEtichette& layout_;
    LabelPageControls controls_;
};
