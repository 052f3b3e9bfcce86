/*
 * Checks the style word helpers. The low bits carry the size in tenths of a point, with 0 read as
 * the default 10 points; 0x400 marks bold and 0x800 italic. Point sizes become negative character
 * heights scaled by the device's resolution and the zoom.
 */
#include "document/FontStyle.h"

#include "core/Utf8.h"
#include "platform/test/RecordingCanvas.h"

#include <gtest/gtest.h>

TEST(FontStyle, WordsAreBuiltReadAndNamed) {
    struct Case {
        int size;
        bool bold, italic;
        int word;
        int points;
        const char* name;
    } cases[] = {
        {0, false, false, 0, 10, ""},
        {100, false, false, 100, 10, "s10"},
        {0, true, false, 0x400, 10, "s0b"},
        {120, false, true, 120 | 0x800, 12, "s12i"},
        {120, true, false, 120 | 0x400, 12, "s12b"},
        {80, true, true, 80 | 0xC00, 8, "s8bi"},
        {140, false, false, 140, 14, "s14"},
        {90, false, false, 0, 10, ""},
        {90, true, false, 0x400, 10, "s0b"},
        {-100, false, true, 0x800, 10, "s0i"},
    };
    // Sizes of 90 and -100 are not kept and read back as 10 points. A word of 0 names as the empty
    // text, while bold or italic alone names with size 0.
    for (const Case& c : cases) {
        const int word = MakeFontStyle(c.size, c.bold, c.italic);
        EXPECT_EQ(word, c.word) << c.size;
        EXPECT_EQ(IsFontStyleBold(word), c.bold) << c.size;
        EXPECT_EQ(IsFontStyleItalic(word), c.italic) << c.size;
        EXPECT_EQ(FontStylePointSize(word), c.points) << c.size;
        EXPECT_EQ(TextToUtf8(FontStyleToText(word)), c.name) << c.size;
    }
    EXPECT_EQ(BoldFontStyle(), 1024);
    EXPECT_EQ(FontStyleSizePercent(120 | 0xC00), 120);
}

TEST(FontStyle, NormalizingDropsForeignBits) {
    // With 0x1000 set, the size goes along with that bit and only bold remains; a word without it
    // comes back unchanged.
    EXPECT_EQ(NormalizeFontStyle(0x1000 | 120 | 0x400), 0x400);
    EXPECT_EQ(NormalizeFontStyle(140 | 0x800), 140 | 0x800);
    EXPECT_EQ(TextToUtf8(FontStyleToText(0x1000)), "");
}

TEST(FontStyle, PointSizesBecomeCharacterHeightsOfTheDevice) {
    RecordingCanvas screen(96);
    RecordingCanvas printer(600, true);
    RecordingCanvas noResolution(0);
    struct Case {
        int points;
        Canvas* device;
        int zoom;
        int height;
    } cases[] = {
        {10, &screen, 100, -13}, // 96 * 10 / 72 = 13.33
        {9, &screen, 100, -12},       {10, &screen, 150, -20},
        {10, &screen, 0, -13}, // no zoom
        {10, &screen, -50, -13},      {9, &printer, 100, -75},
        {14, &printer, 80, -93}, // 600 * 14 * 0.8 / 72 = 93.33
        {10, &noResolution, 100, 10}, {10, nullptr, 100, 10},
    };
    // A device with no resolution, or no device, returns the points unchanged and positive. A zoom
    // of 0 or below counts as 100, and 9 points on the 600-dpi printer is 600 * 9 / 72 = 75.
    for (const Case& c : cases)
        EXPECT_EQ(PointSizeToFontHeight(c.points, c.device, c.zoom), c.height) << c.points << " " << c.zoom;

    // The screen variant measures on the installed screen canvas, here the printer. With none
    // installed it returns the points, and the previous canvas is put back at the end.
    Canvas* previous = InstallScreenCanvas(&printer);
    EXPECT_EQ(PointSizeToScreenFontHeight(9, 100), -75);
    InstallScreenCanvas(nullptr);
    EXPECT_EQ(PointSizeToScreenFontHeight(9, 100), 9);
    InstallScreenCanvas(previous);
}
