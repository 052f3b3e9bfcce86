/*
 * Decides which FontSource answers, either one installed through an atomic pointer or a fontconfig
 * source built on first need. It also holds the name helpers: the default sans-serif family asked
 * of fontconfig, ASCII-case-insensitive name equality, and the filtering of a FixedFontSource.
 */
#include "platform/FontSource.h"

#include "platform/FontconfigFontSource.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <unicode/ustring.h>

namespace {

const FontconfigFontSource& SystemFonts() {
    // The static is built on the first call only, and only when no source is installed. The
    // language makes that first initialisation happen once even with concurrent callers.
    static const FontconfigFontSource source;
    return source;
}

std::atomic<const FontSource*> g_source{nullptr};

char16_t FoldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

} // namespace

const FontSource& CurrentFontSource() {
    // Acquire pairs with the release in exchange, so a source installed on another thread is seen
    // fully built.
    const FontSource* s = g_source.load(std::memory_order_acquire);
    return s ? *s : SystemFonts();
}

const FontSource* InstallFontSource(const FontSource* source) {
    // The caller keeps the installed source alive for as long as it stays installed.
    return g_source.exchange(source, std::memory_order_acq_rel);
}

std::u16string DefaultSansSerifFamily() {
    constexpr size_t kMaxFaceUnits = 31;
    const std::u16string fallback = u"DejaVu Sans";
    std::unique_ptr<FcPattern, void (*)(FcPattern*)> pattern(
        FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif")), FcPatternDestroy);
    if (!pattern) return fallback;
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, void (*)(FcPattern*)> match(FcFontMatch(nullptr, pattern.get(), &result),
                                                           FcPatternDestroy);
    FcChar8* family = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch || !family)
        return fallback;
    const char* utf8 = reinterpret_cast<const char*>(family);
    // Never more UTF-16 units than UTF-8 bytes, plus one for the terminator.
    std::u16string name(std::strlen(utf8) + 1, u'\0');
    int32_t n = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(name.data(), int32_t(name.size()), &n, utf8, -1, 0xFFFD, nullptr, &status);
    if (U_FAILURE(status) || n <= 0 || size_t(n) > name.size()) return fallback;
    size_t keep = std::min(size_t(n), kMaxFaceUnits);
    // Never keep half of a surrogate pair.
    if (keep < size_t(n) && name[keep - 1] >= 0xD800 && name[keep - 1] <= 0xDBFF) --keep;
    name.resize(keep);
    return name;
}

bool FontNamesEqual(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    // Only A–Z are folded; every other unit must match exactly.
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

std::vector<FontFamilyInfo> FixedFontSource::ListFamilies(const std::u16string& faceName) const {
    std::vector<FontFamilyInfo> out;
    // An empty face name returns every family, in the order given.
    for (const FontFamilyInfo& f : families_)
        if (faceName.empty() || FontNamesEqual(f.name, faceName)) out.push_back(f);
    return out;
}
