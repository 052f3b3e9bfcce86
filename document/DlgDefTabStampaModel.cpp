/*
 * Turns a view's print setup into control texts and boxes, and Store parses them back into the
 * working copy. Margins travel as hundredths of a centimetre in the setup and as centimetre texts
 * in the controls. The zoom is split into an absolute value and a shrink flag, and ZoomFromText
 * joins them again. Texts 1 and 2 are the only print texts the dialog edits.
 */
#include "document/DlgDefTabStampaModel.h"

#include "core/Utf8.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

CStringW Centimetres(int hundredths) {
    CStringW text;
    text.SetCentimetres(hundredths);
    return text;
}

} // namespace

DlgDefTabStampaModel::DlgDefTabStampaModel(const ViewPrintSetup& setup, const CStringW& title)
    : setup_(setup), title_(title) {
    headerLeft = setup_.GetPrintText(1);
    headerRight = setup_.GetPrintText(2);
    marginLeft = Centimetres(setup_.MarginLeft);
    marginRight = Centimetres(setup_.MarginRight);
    marginTop = Centimetres(setup_.MarginTop);
    marginBottom = Centimetres(setup_.MarginBottom);
    for (int flag = 0; flag < ViewPrintSetup::kIncludeFlagCount; ++flag)
        include[flag] = setup_.GetInclude(flag);
    // A stored zoom may be any int; its absolute value must not overflow.
    zoom = Utf8ToText(std::to_string(std::llabs(static_cast<long long>(setup_.Zoom))));
    // A stored zoom of -120 shows "120" with the shrink box checked.
    shrinkToPageWidth = setup_.Zoom < 0;
    landscape = setup_.Landscape;
}

CStringW DlgDefTabStampaModel::Caption(const CStringW& dialogCaption) const {
    CStringW caption = dialogCaption;
    caption += CStringW(u" [");
    caption += title_;
    caption += u']';
    return caption;
}

int DlgDefTabStampaModel::ZoomFromText(const CStringW& text, bool shrink) {
    // A value outside the range is pulled to the nearest bound: "500" gives 300 and "10" gives 30.
    // With shrink set, "150" gives -150.
    const int value = std::clamp(text.ToInt(), kMinZoom, kMaxZoom);
    return shrink ? -value : value;
}

void DlgDefTabStampaModel::Store() {
    setup_.SetPrintText(1, headerLeft);
    setup_.SetPrintText(2, headerRight);
    setup_.MarginLeft = marginLeft.ToHundredths();
    setup_.MarginRight = marginRight.ToHundredths();
    setup_.MarginTop = marginTop.ToHundredths();
    setup_.MarginBottom = marginBottom.ToHundredths();
    for (int flag = 0; flag < ViewPrintSetup::kIncludeFlagCount; ++flag)
        setup_.SetInclude(flag, include[flag]);
    // The sign of the stored zoom comes from the shrink box alone, whatever sign the text had.
    setup_.Zoom = ZoomFromText(zoom, shrinkToPageWidth);
    setup_.Landscape = landscape;
}
