#pragma once
// Fonts of row and cell styles, one per normalised style word and device,
// created on first use and kept: painting a cell never creates a font. The
// program-wide screen cache serves the grid; each printout has its own.
// Entries are listed newest first; a pointer to an entry stays valid until
// that style is removed or the cache is cleared (after a zoom change).

#include "core/CStringW.h"
#include "platform/Font.h"

#include <memory>
#include <vector>

class Canvas;

class FontCacheEntry {
public:
    // The style's font on the device: its point size at the zoom, weight 700
    // when bold else 400, italic from the style, the face given, variable
    // pitch of the Swiss family, the default character set.
    FontCacheEntry(Canvas& device, int style, const CStringW& face, int zoom);

    // Text height plus external leading plus 2.
    void MeasureLineHeight();

    int Style() const { return style_; }
    int LineHeight() const { return lineHeight_; }
    const Font& GetFont() const { return *font_; }

private:
    int style_;
    int lineHeight_ = 0;
    std::unique_ptr<Font> font_;
};

class FontCache {
public:
    FontCache() = default;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache() { Clear(); }

    // The entry of the normalised style; null when there is none.
    FontCacheEntry* Find(int style) const;
    // A new entry for the normalised style, replacing one of that style, first in the list.
    FontCacheEntry* Add(Canvas& device, int style, const CStringW& face, int zoom);
    bool Remove(int style);
    void Clear();
    int Count() const { return int(entries_.size()); }
    // The entry at a list position (0 is the newest); null outside the list.
    const FontCacheEntry* At(int index) const;

private:
    std::vector<std::unique_ptr<FontCacheEntry>> entries_;
};

// The program-wide screen cache.
FontCache& ScreenFontCache();
// The face and zoom GetScreenFont creates missing styles with: the program's
// "FontName" and "Zoom" settings, set at start-up and when they change.
void SetScreenFontSettings(const CStringW& face, int zoom);
// The screen cache's entry of a style, created on the screen device
// (CurrentScreenCanvas) when missing; null when there is no screen device.
const FontCacheEntry* GetScreenFont(int style);
