/*
 * Checks the font cache. Entries are keyed by a style word reduced to its bold, italic and size
 * bits, and the newest entry sits at index 0. Adding a style that is already present replaces the
 * older entry. Each entry builds its font request and line height from the style, face, zoom and
 * device resolution. The screen cache needs an installed screen canvas and yields no font without
 * one.
 */
#include "grid/FontCache.h"

#include "GridTestSupport.h"
#include "document/FontStyle.h"

TEST(FontCache, OneEntryPerNormalisedStyleNewestFirst) {
    RecordingCanvas screen(96);
    FontCache cache;
    FontCacheEntry* plain = cache.Add(screen, 0, W("Test Sans"), 100);
    FontCacheEntry* bold = cache.Add(screen, 120 | kFontStyleBold, W("Test Sans"), 100);
    ASSERT_EQ(cache.Count(), 2);
    EXPECT_EQ(cache.At(0), bold);
    EXPECT_EQ(cache.At(1), plain);
    EXPECT_EQ(cache.At(2), nullptr);

    EXPECT_EQ(cache.Find(120 | kFontStyleBold), bold);
    EXPECT_EQ(cache.Find(120), nullptr);
    // A size the style word cannot hold is the default size.
    EXPECT_EQ(cache.Find(90), plain);
    EXPECT_EQ(bold->Style(), 120 | kFontStyleBold);

    // Adding a style again replaces its entry and puts it first.
    FontCacheEntry* again = cache.Add(screen, 0x2000, W("Other Serif"), 100);
    // Style 0x2000 is reduced to 0, so it replaces the plain entry instead of adding a third one.
    EXPECT_EQ(cache.Count(), 2);
    EXPECT_EQ(cache.At(0), again);
    EXPECT_EQ(cache.Find(0), again);
    EXPECT_EQ(again->GetFont().Request().face, u"Other Serif");

    EXPECT_TRUE(cache.Remove(120 | kFontStyleBold));
    EXPECT_FALSE(cache.Remove(120 | kFontStyleBold));
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(cache.Find(0), nullptr);
}

TEST(FontCache, EntryFontFollowsStyleAndDevice) {
    RecordingCanvas screen(96);
    const FontCacheEntry entry(screen, 140 | kFontStyleBold | kFontStyleItalic, W("Test Sans"), 150);
    const FontRequest& request = entry.GetFont().Request();
    EXPECT_EQ(request.face, u"Test Sans");
    EXPECT_EQ(request.height, -(96 * 14 * 150 / 7200)); // -28
    // The bold bit maps to weight 700, and a plain style gives 400.
    EXPECT_EQ(request.weight, 700);
    EXPECT_TRUE(request.italic);
    EXPECT_FALSE(request.underline);
    EXPECT_EQ(request.pitchAndFamily, 0x22);
    EXPECT_EQ(request.charSet, 1);
    // Recording metrics of a 28-pixel character: height 35, external leading 3.
    EXPECT_EQ(entry.LineHeight(), 35 + 3 + 2);

    const FontCacheEntry plain(screen, 0, W("Test Sans"), 100);
    EXPECT_EQ(plain.GetFont().Request().weight, 400);
    EXPECT_EQ(plain.LineHeight(), 16 + 1 + 2);
}

TEST(FontCache, ScreenFontsAreMadeOnceOnTheScreenDevice) {
    ScopedPaintingEnvironment env;
    SetScreenFontSettings(W("Other Serif"), 200);
    const FontCacheEntry* first = GetScreenFont(kFontStyleBold);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetFont().Request().face, u"Other Serif");
    // Bold alone keeps the default 10 points; at zoom 200 on the screen this gives 26, twice the
    // -13 seen at zoom 100 below.
    EXPECT_EQ(first->GetFont().Request().height, -26);
    // The 0x1000 bit is dropped when the style is reduced, so the same entry comes back and the
    // cache still holds one font.
    EXPECT_EQ(GetScreenFont(kFontStyleBold | 0x1000), first);
    EXPECT_EQ(ScreenFontCache().Count(), 1);

    // A zoom change empties the cache; fonts come back at the new zoom.
    ScreenFontCache().Clear();
    SetScreenFontSettings(W("Test Sans"), 100);
    EXPECT_EQ(GetScreenFont(kFontStyleBold)->GetFont().Request().height, -13);

    ScreenFontCache().Clear();
    // With no screen canvas no font can be made, so nothing is returned or cached.
    InstallScreenCanvas(nullptr);
    EXPECT_EQ(GetScreenFont(0), nullptr);
    EXPECT_EQ(ScreenFontCache().Count(), 0);
}
