#include "platform/FontSource.h"

#include "platform/FontconfigFontSource.h"

#include <atomic>

namespace {

const FontconfigFontSource& SystemFonts() {
    static const FontconfigFontSource source;
    return source;
}

std::atomic<const FontSource*> g_source{nullptr};

char16_t FoldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

} // namespace

const FontSource& CurrentFontSource() {
    const FontSource* s = g_source.load(std::memory_order_acquire);
    return s ? *s : SystemFonts();
}

const FontSource* InstallFontSource(const FontSource* source) {
    return g_source.exchange(source, std::memory_order_acq_rel);
}

bool FontNamesEqual(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

std::vector<FontFamilyInfo> FixedFontSource::ListFamilies(const std::u16string& faceName) const {
    std::vector<FontFamilyInfo> out;
    for (const FontFamilyInfo& f : families_)
        if (faceName.empty() || FontNamesEqual(f.name, faceName)) out.push_back(f);
    return out;
}
