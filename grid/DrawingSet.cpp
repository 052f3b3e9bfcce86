/*
 * Builds and rebuilds one device's drawing resources. The constructor copies the face choices out
 * of the settings and calls CreateResources. CreateResources picks the face, then fills the
 * colours, pens, pointer shapes and fixed fonts. DestroyResources drops the fonts and fitted
 * fonts, and Recreate runs the two in that order. The single screen set lives in a function-local
 * static, reached through GetScreenDrawingSet and SetScreenDrawingSet.
 */
#include "grid/DrawingSet.h"

#include "services/ProgramSettings.h"
#include "document/FontStyle.h"
#include "platform/Canvas.h"
#include "platform/FontSource.h"
#include "platform/SystemColours.h"

namespace {

// The slot is made on first call. It holds the screen set until the set is replaced, or until
// program exit.
std::unique_ptr<DrawingSet>& ScreenSetSlot() {
    static std::unique_ptr<DrawingSet> set;
    return set;
}

bool IsInstalled(const CStringW& face) {
    // An empty face counts as not installed without asking the font source. Otherwise the face is
    // installed when listing families by that name returns any.
    return face.HasText() && !CurrentFontSource().ListFamilies(std::u16string(face.Units())).empty();
}

} // namespace

DrawingSet::DrawingSet(Canvas& device, bool printer, int zoom, const ProgramSettings& settings)
    : printer_(printer), zoom_(zoom), guiFace_(settings.guiFontName),
      guiPitchAndFamily_(settings.guiFontPitchAndFamily), guiCharSet_(settings.guiFontCharSet),
      settingsFace_(settings.FontName) {
    CreateResources(device);
}

void DrawingSet::ChooseFace() {
    if (IsInstalled(guiFace_)) {
        face_ = guiFace_;
        pitchAndFamily_ = guiPitchAndFamily_;
        charSet_ = guiCharSet_;
        return;
    }
    if (IsInstalled(settingsFace_)) {
        face_ = settingsFace_;
        // The settings face borrows the GUI font's pitch-and-family and character set, not values
        // of its own.
        pitchAndFamily_ = guiPitchAndFamily_;
        charSet_ = guiCharSet_;
        return;
    }
    // An empty name asks for every family; the first one listed is taken along with its own pitch
    // and character set.
    const std::vector<FontFamilyInfo> families = CurrentFontSource().ListFamilies(std::u16string());
    if (!families.empty()) {
        face_ = CStringW(families.front().name.c_str());
        pitchAndFamily_ = families.front().pitchAndFamily;
        charSet_ = families.front().charSet;
        return;
    }
    // No family at all: the device's default font.
    face_.Clear();
    pitchAndFamily_ = 0;
    charSet_ = 0;
}

void DrawingSet::CreateResources(Canvas& device) {
    // The face is chosen again on each call, so Recreate notices a face installed or removed since
    // the last choice.
    ChooseFace();
    const SystemColours& system = CurrentSystemColours();
    const Colour black(0, 0, 0);
    const Colour buttonShadow = system.Get(SystemColours::kButtonShadow);

    // A printer gets black text and the fixed highlight and grid colours; the screen takes them
    // from the system colours.
    textColour = printer_ ? black : system.Get(SystemColours::kWindowText);
    highlightTextColour = printer_ ? kPrinterHighlightTextColour : system.Get(SystemColours::kHighlightText);
    negativeColour = kNegativeColour;
    editingPen = Pen(black);
    whitePen = Pen(Colour(255, 255, 255));
    gridPen = Pen(printer_ ? kPrinterGridColour : buttonShadow);
    cursorPen = Pen(system.Get(SystemColours::kDarkShadow3D));
    pageBreakPen = Pen(printer_ ? black : buttonShadow, Pen::kDotted);
    // A copy of the page-break pen, so the copy frame's second pass is dotted in the same colour.
    dottedPen = pageBreakPen;
    faceBrush = system.Get(SystemColours::kButtonFace);
    windowBrush = system.Get(SystemColours::kWindow);
    iBeamCursor = CursorShape::kIBeam;
    arrowCursor = CursorShape::kArrow;
    waitCursor = CursorShape::kWait;
    columnResizeCursor = CursorShape::kColumnResize;

    const int normal = FontRequest::kWeightNormal;
    const int bold = FontRequest::kWeightBold;
    const int light = FontRequest::kWeightLight;
    // Every fixed font uses the zoom given at construction, so Recreate keeps it.
    font10 = CreateFontOf(10, normal, false, false, device, zoom_);
    font9 = CreateFontOf(9, normal, false, false, device, zoom_);
    font9Underline = CreateFontOf(9, normal, false, true, device, zoom_);
    font10Bold = CreateFontOf(10, bold, false, false, device, zoom_);
    font10Light = CreateFontOf(10, light, false, false, device, zoom_);
    font9Light = CreateFontOf(9, light, false, false, device, zoom_);
    font9Bold = CreateFontOf(9, bold, false, false, device, zoom_);
    font11 = CreateFontOf(11, normal, false, false, device, zoom_);
}

void DrawingSet::DestroyResources() {
    // The fitted fonts go together with the fixed fonts, so nothing made for the old face outlives
    // a Recreate.
    fittedFonts.Clear();
    font10.reset();
    font9.reset();
    font9Underline.reset();
    font10Bold.reset();
    font10Light.reset();
    font9Light.reset();
    font9Bold.reset();
    font11.reset();
}

void DrawingSet::Recreate(Canvas& device) {
    DestroyResources();
    CreateResources(device);
}

std::unique_ptr<Font> DrawingSet::CreateFontOf(int points, int weight, bool italic, bool underline,
                                               Canvas& device, int zoom) const {
    FontRequest request;
    request.face = std::u16string(face_.Units());
    // Points become a device height scaled by the zoom.
    request.height = PointSizeToFontHeight(points, &device, zoom);
    request.weight = weight;
    request.italic = italic;
    request.underline = underline;
    request.pitchAndFamily = pitchAndFamily_;
    request.charSet = charSet_;
    return device.CreateFont(request);
}

DrawingSet* GetScreenDrawingSet() {
    // Null until SetScreenDrawingSet has been given a set.
    return ScreenSetSlot().get();
}

void SetScreenDrawingSet(std::unique_ptr<DrawingSet> set) {
    // The previous set, if any, is destroyed here and its destructor releases its fonts.
    ScreenSetSlot() = std::move(set);
}
