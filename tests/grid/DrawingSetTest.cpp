/*
 * Checks how DrawingSet picks its font face and builds its fonts, pens, brushes and colours from a
 * painting environment, program settings and a zoom. Each test builds a set from env.Screen() or a
 * printer-style RecordingCanvas and reads the result through its accessors and public members.
 * ScopedFonts swaps in a fixed list of installed families for one case and puts the earlier source
 * back. Recreate rereads the desktop colours, and DestroyResources drops the fonts.
 */
#include "grid/DrawingSet.h"

#include "GridTestSupport.h"

#include <vector>

namespace {

// Installs a FixedFontSource for its lifetime. The destructor restores the previous source, so one
// case's families never leak into the next case or test.
class ScopedFonts {
public:
    explicit ScopedFonts(std::vector<FontFamilyInfo> families) : source_(std::move(families)) {
        previous_ = InstallFontSource(&source_);
    }
    ~ScopedFonts() { InstallFontSource(previous_); }

private:
    FixedFontSource source_;
    const FontSource* previous_ = nullptr;
};

} // namespace

// Case 1: the GUI face is installed, spelled in lower case, so the face is taken as written in the
// settings, with the settings' 0x22 and 7. Case 2: only the cell face exists, but the pitch and
// character set still come from the GUI settings. Cases 3 and 4: the first family in the list
// wins, not the alphabetical first, with its own values. Case 5: with no families the face is
// empty and both values are 0, yet font9 is still made.
TEST(DrawingSet, FaceFallsBackFromGuiFontToFontNameToFirstFamily) {
    ScopedPaintingEnvironment env;
    struct Case {
        const char* gui;
        const char* fontName;
        std::vector<FontFamilyInfo> installed;
        std::u16string face;
        int pitchAndFamily;
        int charSet;
    } cases[] = {
        {"Gui Face", "Cell Face", {{u"Cell Face", 0x12, 0}, {u"gui face", 0x32, 0}}, u"Gui Face", 0x22, 7},
        {"Gui Face", "Cell Face", {{u"Cell Face", 0x12, 0}}, u"Cell Face", 0x22, 7},
        {"Gui Face", "Cell Face", {{u"Zeta", 0x42, 3}, {u"Alpha", 0x12, 0}}, u"Zeta", 0x42, 3},
        {"", "", {{u"Alpha", 0x12, 0}}, u"Alpha", 0x12, 0},
        {"Gui Face", "Cell Face", {}, u"", 0, 0},
    };
    for (const Case& c : cases) {
        const ScopedFonts fonts(c.installed);
        // A copy, so changing the GUI and font names leaves the environment's settings alone for
        // the next case.
        ProgramSettings settings = env.Settings();
        settings.guiFontName = W(c.gui);
        settings.guiFontPitchAndFamily = 0x22;
        settings.guiFontCharSet = 7;
        settings.FontName = W(c.fontName);
        const DrawingSet set(env.Screen(), false, 100, settings);
        EXPECT_EQ(std::u16string(set.Face().Units()), c.face) << c.gui << "/" << c.fontName;
        EXPECT_EQ(set.PitchAndFamily(), c.pitchAndFamily) << c.gui;
        EXPECT_EQ(set.CharSet(), c.charSet) << c.gui;
        ASSERT_TRUE(set.font9);
        EXPECT_EQ(set.font9->Request().face, c.face);
        EXPECT_EQ(set.font9->Request().pitchAndFamily, c.pitchAndFamily);
    }
}

TEST(DrawingSet, FontsOfTheSet) {
    ScopedPaintingEnvironment env;
    const DrawingSet set(env.Screen(), false, 150, env.Settings());
    struct Case {
        const Font* font;
        int points;
        int weight;
        bool underline;
    } cases[] = {
        {set.font10.get(), 10, 400, false},       {set.font9.get(), 9, 400, false},
        {set.font9Underline.get(), 9, 400, true}, {set.font10Bold.get(), 10, 700, false},
        {set.font10Light.get(), 10, 300, false},  {set.font9Light.get(), 9, 300, false},
        {set.font9Bold.get(), 9, 700, false},     {set.font11.get(), 11, 400, false},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.font, nullptr);
        // Height is -(96 * points * zoom / 7200). At zoom 150, 10 points gives -(144000 / 7200) =
        // -20 and 9 points gives -18.
        EXPECT_EQ(c.font->Request().height, -(96 * c.points * 150 / 7200)) << c.points;
        EXPECT_EQ(c.font->Request().weight, c.weight) << c.points;
        EXPECT_EQ(c.font->Request().underline, c.underline) << c.points;
        EXPECT_FALSE(c.font->Request().italic);
        EXPECT_EQ(c.font->Request().face, u"Test Sans");
    }
    EXPECT_EQ(set.Zoom(), 150);
}

TEST(DrawingSet, ScreenAndPrinterColours) {
    ScopedPaintingEnvironment env;
    const SystemColours& sys = CurrentSystemColours();
    const DrawingSet screen(env.Screen(), false, 100, env.Settings());
    // A 600-resolution printing canvas. Its 9-point font is -(600 * 9 * 100 / 7200) = -75, the
    // same formula with 600 in place of 96.
    RecordingCanvas printerDevice(600, true);
    const DrawingSet printer(printerDevice, true, 100, env.Settings());

    // Screen text and highlight colours follow the desktop, while the printer set uses fixed
    // colours.
    EXPECT_EQ(screen.textColour, sys.Get(SystemColours::kWindowText));
    EXPECT_EQ(printer.textColour, Colour(0, 0, 0));
    EXPECT_EQ(screen.highlightTextColour, sys.Get(SystemColours::kHighlightText));
    EXPECT_EQ(printer.highlightTextColour, Colour(60, 60, 250));
    for (const DrawingSet* set : {&screen, &printer}) {
        EXPECT_EQ(set->negativeColour, Colour(255, 0, 0));
        EXPECT_EQ(set->editingPen, Pen(Colour(0, 0, 0)));
        EXPECT_EQ(set->whitePen, Pen(Colour(255, 255, 255)));
        EXPECT_EQ(set->cursorPen, Pen(sys.Get(SystemColours::kDarkShadow3D)));
        EXPECT_EQ(set->dottedPen, set->pageBreakPen);
        EXPECT_EQ(set->faceBrush, sys.Get(SystemColours::kButtonFace));
        EXPECT_EQ(set->windowBrush, sys.Get(SystemColours::kWindow));
        EXPECT_EQ(set->columnResizeCursor, CursorShape::kColumnResize);
    }
    EXPECT_EQ(screen.gridPen, Pen(sys.Get(SystemColours::kButtonShadow)));
    EXPECT_EQ(printer.gridPen, Pen(Colour(84, 84, 84)));
    EXPECT_EQ(screen.pageBreakPen, Pen(sys.Get(SystemColours::kButtonShadow), Pen::kDotted));
    EXPECT_EQ(printer.pageBreakPen, Pen(Colour(0, 0, 0), Pen::kDotted));
    EXPECT_EQ(printer.font9->Request().height, -75);
}

// The colours are changed after the set is built. faceBrush keeps the old value until Recreate
// rereads them, while zoom and fonts survive Recreate.
TEST(DrawingSet, RecreateTakesTheNewDesktopColours) {
    ScopedPaintingEnvironment env;
    DrawingSet set(env.Screen(), false, 100, env.Settings());
    env.Colours().Set(SystemColours::kButtonFace, Colour(10, 20, 30));
    env.Colours().Set(SystemColours::kButtonShadow, Colour(1, 2, 3));
    EXPECT_NE(set.faceBrush, Colour(10, 20, 30));
    set.Recreate(env.Screen());
    EXPECT_EQ(set.faceBrush, Colour(10, 20, 30));
    EXPECT_EQ(set.gridPen.colour, Colour(1, 2, 3));
    EXPECT_EQ(set.Zoom(), 100);
    ASSERT_TRUE(set.font10Bold);

    // DestroyResources leaves the font pointers empty.
    set.DestroyResources();
    EXPECT_FALSE(set.font9);
    EXPECT_FALSE(set.font11);
}
