/*
 * Moves the label sheet layout into the page's controls and back again. SetupWindow writes the
 * margins as centimetre texts, the counts and sizes as integers and the flags as checks.
 * TransferFromControls reads the same fields back into the layout with lower limits. The minimum
 * size edit is enabled only while reduce-to-fit is checked, both at setup and when the box is
 * clicked.
 */
#include "reports/DatiLabelDlg.h"

#include "reports/StruStampaEtichette.h"

#include <algorithm>
#include <cmath>

namespace {

CStringW Centimetres(double tenthsMm) {
    CStringW text;
    // Margins are tenths of a millimetre held as doubles. A NaN or infinite value shows as 0, and
    // a finite one is clamped to the int range before the truncating conversion, which would
    // otherwise be undefined for out-of-range values.
    const double clamped = std::isfinite(tenthsMm) ? std::clamp(tenthsMm, -2147483647.0, 2147483647.0) : 0;
    text.SetCentimetres(int(clamped));
    return text;
}

CStringW Integer(int value) {
    CStringW text;
    text.SetInt(value, false);
    return text;
}

} // namespace

void DatiLabelDlg::SetupWindow() {
    const StruStampaEtichette& l = layout_;
    const std::pair<int, double> measures[] = {
        {kPageLeft, l.pageMarginLeft},   {kPageRight, l.pageMarginRight},
        {kPageTop, l.pageMarginTop},     {kPageBottom, l.pageMarginBottom},
        {kLabelLeft, l.labelMarginLeft}, {kLabelRight, l.labelMarginRight},
        {kLabelTop, l.labelMarginTop},   {kLabelBottom, l.labelMarginBottom},
    };
    for (const auto& [id, value] : measures)
        controls_.SetText(id, Centimetres(value));
    controls_.SetText(kAcross, Integer(l.labelsAcross));
    controls_.SetText(kDown, Integer(l.labelsDown));
    controls_.SetText(kBaseSize, Integer(l.baseSize));
    controls_.SetText(kMinimumSize, Integer(l.minimumSize));
    controls_.SetChecked(kLandscape, l.landscape);
    controls_.SetChecked(kCentreHorizontally, l.centreHorizontally);
    controls_.SetChecked(kCentreVertically, l.centreVertically);
    controls_.SetChecked(kReduceToFit, l.reduceToFit);
    // This is set from the stored flag, so the page opens with the edit matching the check box
    // before any click.
    controls_.Enable(kMinimumSize, l.reduceToFit);
}

void DatiLabelDlg::CmReduceToFit() {
    controls_.Enable(kMinimumSize, controls_.IsChecked(kReduceToFit));
}

bool DatiLabelDlg::TransferFromControls() {
    StruStampaEtichette& l = layout_;
    const std::pair<int, double*> measures[] = {
        {kPageLeft, &l.pageMarginLeft},   {kPageRight, &l.pageMarginRight},
        {kPageTop, &l.pageMarginTop},     {kPageBottom, &l.pageMarginBottom},
        {kLabelLeft, &l.labelMarginLeft}, {kLabelRight, &l.labelMarginRight},
        {kLabelTop, &l.labelMarginTop},   {kLabelBottom, &l.labelMarginBottom},
    };
    // Hundredths of a centimetre are tenths of a millimetre.
    for (const auto& [id, field] : measures)
        *field = controls_.GetText(id).ToHundredths();
    // A count or size typed below 1, such as 0 or -3, is stored as 1. The minimum size may be 0
    // but no lower, and it is read even while its edit is disabled.
    l.labelsAcross = std::max(1, controls_.GetText(kAcross).ToInt());
    l.labelsDown = std::max(1, controls_.GetText(kDown).ToInt());
    l.baseSize = std::max(1, controls_.GetText(kBaseSize).ToInt());
    l.minimumSize = std::max(0, controls_.GetText(kMinimumSize).ToInt());
    l.landscape = controls_.IsChecked(kLandscape);
    l.centreHorizontally = controls_.IsChecked(kCentreHorizontally);
    l.centreVertically = controls_.IsChecked(kCentreVertically);
    l.reduceToFit = controls_.IsChecked(kReduceToFit);
    return true;
}
