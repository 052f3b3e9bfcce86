#pragma once
// Page 7210 "Compose label" of the label sheet: the table's columns and the
// three dividers are appended to the label arrangement, which is shown line
// by line.

#include "document/ColonnaList.h"
#include "reports/LabelPageControls.h"

class StruStampaEtichette;

class DisponiCampiLabelDlg {
public:
    static constexpr int kDialogId = 7210;
    static constexpr int kHelpTopic = 2323;
    // Controls.
    static constexpr int kFieldList = 10;
    static constexpr int kArrangementList = 20;
    static constexpr int kDividerList = 30;
    static constexpr int kDeleteLast = 40;
    static constexpr int kDeleteAll = 50;
    static constexpr int kAddField = 60;
    static constexpr int kAddDivider = 70;
    // Texts of the dividers.
    static constexpr int kTextSpace = 7216;
    static constexpr int kTextReturn = 7217;
    static constexpr int kTextAlwaysReturn = 7218;

    // columns and layout outlive the page.
    DisponiCampiLabelDlg(const ColonnaList& columns, StruStampaEtichette& layout)
        : columns_(columns), layout_(layout) {}

    void SetupWindow();
    void ShowArrangement();
    void CmAddField();
    void CmAddDivider();
    void CmDeleteLast();
    void CmDeleteAll();
    // Nothing to transfer.
    bool TransferFromControls() { return true; }

    LabelPageControls& Controls() { return controls_; }

private:
    const ColonnaList& columns_;
    StruStampaEtichette& layout_;
    LabelPageControls controls_;
};
