/*
 * Creates fonts per normalised style word and keeps them in a list of owned entries. GetScreenFont
 * is the usual path. It looks in the program-wide cache, and when the style is missing it builds
 * an entry on the current screen canvas with the face and zoom last passed to
 * SetScreenFontSettings. Styles are compared after normalising, so style words that normalise
 * alike share one entry.
 */
#include "grid/FontCache.h"

#include "document/FontStyle.h"
#include "platform/Canvas.h"

namespace {

struct ScreenFontSettings {
    CStringW face;
    // Until SetScreenFontSettings runs, missing styles are created with an empty face at 100.
    int zoom = 100;
};

ScreenFontSettings& ScreenSettings() {
    static ScreenFontSettings settings;
    return settings;
}

} // namespace

FontCacheEntry::FontCacheEntry(Canvas& device, int style, const CStringW& face, int zoom)
    : style_(NormalizeFontStyle(style)) {
    FontRequest request;
    request.face = std::u16string(face.Units());
    request.height = PointSizeToFontHeight(FontStylePointSize(style_), &device, zoom);
    request.weight = IsFontStyleBold(style_) ? FontRequest::kWeightBold : FontRequest::kWeightNormal;
    request.italic = IsFontStyleItalic(style_);
    request.pitchAndFamily = FontRequest::kVariablePitch | FontRequest::kFamilySwiss;
    request.charSet = FontRequest::kDefaultCharSet;
    font_ = device.CreateFont(request);
    MeasureLineHeight();
}

void FontCacheEntry::MeasureLineHeight() {
    const TextMetrics& m = font_->Metrics();
    // For example, height 16 and external leading 2 give a line height of 20.
    lineHeight_ = m.height + m.externalLeading + 2;
}

FontCacheEntry* FontCache::Find(int style) const {
    const int normal = NormalizeFontStyle(style);
    for (const auto& entry : entries_)
        if (entry->Style() == normal) return entry.get();
    return nullptr;
}

FontCacheEntry* FontCache::Add(Canvas& device, int style, const CStringW& face, int zoom) {
    // Removing first keeps at most one entry per normalised style; pointers to the replaced entry
    // become invalid.
    Remove(style);
    // Inserted at the front, so At(0) is the newest entry.
    entries_.insert(entries_.begin(), std::make_unique<FontCacheEntry>(device, style, face, zoom));
    return entries_.front().get();
}

bool FontCache::Remove(int style) {
    const int normal = NormalizeFontStyle(style);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if ((*it)->Style() == normal) {
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

void FontCache::Clear() {
    entries_.clear();
}

const FontCacheEntry* FontCache::At(int index) const {
    return index >= 0 && index < Count() ? entries_[size_t(index)].get() : nullptr;
}

FontCache& ScreenFontCache() {
    static FontCache cache;
    return cache;
}

void SetScreenFontSettings(const CStringW& face, int zoom) {
    ScreenSettings().face = face;
    ScreenSettings().zoom = zoom;
}

const FontCacheEntry* GetScreenFont(int style) {
    FontCache& cache = ScreenFontCache();
    // A hit needs no canvas.
    if (const FontCacheEntry* entry = cache.Find(style)) return entry;
    Canvas* screen = CurrentScreenCanvas();
    // Without a screen canvas nothing is cached, so a later call tries again.
    if (!screen) return nullptr;
    return cache.Add(*screen, style, ScreenSettings().face, ScreenSettings().zoom);
}
