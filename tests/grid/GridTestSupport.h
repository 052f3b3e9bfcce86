#pragma once
// What the painting tests share: a fixed locale, fixed texts, a fixed font
// list and palette, a recording screen device, and small owners for the cell
// painters (a grid view and a table printout reduced to what painters ask).

#include "services/ProgramSettings.h"
#include "core/LocaleInfo.h"
#include "core/Utf8.h"
#include "grid/CellPainterPrintout.h"
#include "grid/CellPainterView.h"
#include "grid/DrawingSet.h"
#include "grid/FontCache.h"
#include "platform/FontSource.h"
#include "platform/LocaleSource.h"
#include "platform/SystemColours.h"
#include "platform/TextSource.h"
#include "platform/test/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline std::u16string U(const char* ascii) {
    std::u16string out;
    for (const char* p = ascii; *p; ++p)
        out += char16_t(static_cast<unsigned char>(*p));
    return out;
}

inline CStringW W(const char* utf8) {
    return Utf8ToText(utf8);
}

// Installs fixed platform sources for one test and puts the previous ones back.
class ScopedPaintingEnvironment {
public:
    ScopedPaintingEnvironment()
        : fonts_({{u"Test Sans", 0x22, 0}, {u"Other Serif", 0x12, 0}}), texts_({{3450, u"Yes"}}),
          screen_(96) {
        LocaleValues v;
        v.decimalSeparator = u".";
        v.thousandsSeparator = u"'";
        v.shortDatePattern = u"dd.mm.yyyy";
        locale_ = FixedLocaleSource(v);
        previousLocale_ = InstallLocaleSource(&locale_);
        ReloadLocaleInfoCache();
        previousTexts_ = InstallTextSource(&texts_);
        previousFonts_ = InstallFontSource(&fonts_);
        previousColours_ = InstallSystemColours(&colours_);
        previousScreen_ = InstallScreenCanvas(&screen_);
    }
    ~ScopedPaintingEnvironment() {
        ScreenFontCache().Clear();
        InstallScreenCanvas(previousScreen_);
        InstallSystemColours(previousColours_);
        InstallFontSource(previousFonts_);
        InstallTextSource(previousTexts_);
        InstallLocaleSource(previousLocale_);
        ReloadLocaleInfoCache();
    }

    ProgramSettings Settings() const {
        ProgramSettings s;
        s.guiFontName = W("Test Sans");
        s.guiFontPitchAndFamily = 0x22;
        s.guiFontCharSet = 0;
        s.FontName = W("Test Sans");
        return s;
    }

    RecordingCanvas& Screen() { return screen_; }
    FixedSystemColours& Colours() { return colours_; }

private:
    FixedLocaleSource locale_;
    FixedFontSource fonts_;
    MapTextSource texts_;
    FixedSystemColours colours_;
    RecordingCanvas screen_;
    const LocaleSource* previousLocale_ = nullptr;
    const TextSource* previousTexts_ = nullptr;
    const FontSource* previousFonts_ = nullptr;
    const SystemColours* previousColours_ = nullptr;
    Canvas* previousScreen_ = nullptr;
};

// The grid view as the screen painters see it: fonts from a cache on the
// screen device, the screen drawing set, language 0.
class TestPainterView : public CellPainterView {
public:
    TestPainterView(Canvas& screen, const ProgramSettings& settings)
        : screen_(screen), set_(screen, false, 100, settings) {}
    const FontCacheEntry* FontForStyle(int style) override {
        if (const FontCacheEntry* e = cache_.Find(style)) return e;
        return cache_.Add(screen_, style, CStringW(u"Test Sans"), 100);
    }
    const DrawingSet& GetDrawingSet() const override { return set_; }
    int FormattingLanguage() const override { return 0; }
    DrawingSet& Set() { return set_; }

private:
    Canvas& screen_;
    DrawingSet set_;
    FontCache cache_;
};

// The table printout as the print painters see it: a printer at 72 dpi (a
// 10-point font is then 10 pixels high), its own set and cache, and the
// screen set's 9-point font for titles.
class TestPainterPrintout : public CellPainterPrintout {
public:
    TestPainterPrintout(const ProgramSettings& settings, const DrawingSet& screenSet, int dpi = 72)
        : printer_(dpi, true), set_(printer_, true, 100, settings), screenSet_(screenSet) {}
    const FontCacheEntry* GetFont(int style) override {
        if (const FontCacheEntry* e = cache_.Find(style)) return e;
        return cache_.Add(printer_, style, CStringW(u"Test Sans"), 100);
    }
    Pen GridPen() const override { return set_.gridPen; }
    Colour TextColour() const override { return set_.textColour; }
    const Font* TitleFont() const override { return screenSet_.font9.get(); }
    int FormattingLanguage() const override { return 0; }
    FittedFonts* GetFittedFonts() override { return &set_.fittedFonts; }
    RecordingCanvas& Printer() { return printer_; }

private:
    RecordingCanvas printer_;
    DrawingSet set_;
    const DrawingSet& screenSet_;
    FontCache cache_;
};
