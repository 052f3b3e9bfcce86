#pragma once
// The page set-up dialog (4046) of a view: header texts, margins in
// centimetres, what goes into the printout, zoom or shrink to the page
// width, and landscape. A thin form over its model; the caption names the
// view. The zoom edit stays enabled whatever the shrink box says.

#include "app/frame/OrvDialogWindow.h"
#include "document/DlgDefTabStampaModel.h"

class QCheckBox;
class TLEdit;

class DlgDefTabStampa : public OrvDialogWindow {
    Q_OBJECT
public:
    static constexpr int kDialogId = DlgDefTabStampaModel::kDialogId;
    static constexpr int kHelpTopic = DlgDefTabStampaModel::kHelpTopic;
    static constexpr int kControlHeaderLeft = 11;
    static constexpr int kControlHeaderRight = 13;
    static constexpr int kControlMargins = 14;
    static constexpr int kControlMarginLeft = 16;
    static constexpr int kControlMarginRight = 18;
    static constexpr int kControlMarginTop = 20;
    static constexpr int kControlMarginBottom = 30;
    static constexpr int kControlLandscape = 43;
    static constexpr int kControlZoom = 45;
    static constexpr int kControlShrink = 46;
    // The include boxes in the order of ViewPrintSetup::IncludeFlag.
    static constexpr int kIncludeControls[ViewPrintSetup::kIncludeFlagCount] = {32, 34, 35, 36, 38,
                                                                                39, 40, 41, 42, 47};

    DlgDefTabStampa(QWidget* parent, const ViewPrintSetup& setup, const CStringW& title);

    // The edited setup, after OK.
    const ViewPrintSetup& GetSetup() const { return model_.GetSetup(); }

protected:
    void SetupWindow() override;

private:
    // The edits in the order of Edits().
    static constexpr int kEditCount = 7;
    CStringW* Edits(int index);
    void CmOk();

    DlgDefTabStampaModel model_;
    TLEdit* edits_[kEditCount];
    QCheckBox* include_[ViewPrintSetup::kIncludeFlagCount];
    QCheckBox* landscape_;
    QCheckBox* shrink_;
};
