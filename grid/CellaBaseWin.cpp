/*
 * Gives the screen painters their tab drawing: a raised frame in the current system button
 * colours, and a font and text colour chosen by the inactive flag. The fonts and the smaller
 * fitted sizes come from the owning view's drawing set.
 */
#include "grid/CellaBaseWin.h"

#include "grid/DrawingSet.h"
#include "platform/Canvas.h"
#include "platform/SystemColours.h"

void CellaBaseWin::DrawTabFrame(Canvas& dc, const PixelRect& frame) const {
    const SystemColours& system = CurrentSystemColours();
    const Pen shadow(system.Get(SystemColours::kButtonShadow));
    const Pen highlight(system.Get(SystemColours::kButtonHighlight));
    dc.DrawLine(frame.left, frame.top, frame.right - 1, frame.top, highlight);
    dc.DrawLine(frame.left, frame.top, frame.left, frame.bottom - 1, highlight);
    dc.DrawLine(frame.left, frame.bottom - 1, frame.right, frame.bottom - 1, shadow);
    dc.DrawLine(frame.right - 1, frame.top, frame.right - 1, frame.bottom - 1, shadow);
}

const Font* CellaBaseWin::TabFont() const {
    const DrawingSet& set = view_.GetDrawingSet();
    return inactive ? set.font9Light.get() : set.font9Bold.get();
}

// Points into the view's drawing set, so it is not null here.
FittedFonts* CellaBaseWin::FittingFonts() const {
    return &view_.GetDrawingSet().fittedFonts;
}

Colour CellaBaseWin::TabTextColour() const {
    return CurrentSystemColours().Get(inactive ? SystemColours::kButtonText : SystemColours::kCaptionText);
}
