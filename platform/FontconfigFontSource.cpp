/*
 * Lists font families through fontconfig's FcFontList, limited to fonts covering English and, when
 * given, to one family name. It groups the returned fonts under the name ChooseName picks and
 * marks a family fixed only when every font in it is. It then builds the pitch-and-family byte
 * from the spacing and from words in the name, and sorts by ASCII-folded name. The text passes
 * between UTF-8 and UTF-16 through ICU, with U+FFFD standing in for invalid input.
 */
#include "platform/FontconfigFontSource.h"

#include <algorithm>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <map>
#include <memory>
#include <unicode/ustring.h>

namespace {

constexpr int kFixedPitch = 1, kVariablePitch = 2;
constexpr int kRoman = 0x10, kSwiss = 0x20, kModern = 0x30, kScript = 0x40;
// Face names are at most 31 units, as in the program's font records.
constexpr size_t kMaxFaceUnits = 31;

std::u16string FromUtf8(const char* text) {
    std::u16string out(std::strlen(text) + 1, u'\0');
    int32_t n = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), int32_t(out.size()), &n, text, -1, 0xFFFD, nullptr, &status);
    // A failure gives an empty name, which ListFamilies skips.
    if (U_FAILURE(status) || n < 0 || size_t(n) > out.size()) return std::u16string();
    out.resize(size_t(n));
    return out;
}

std::string ToUtf8(const std::u16string& text) {
    // Three bytes per UTF-16 unit always suffice: a surrogate pair is two units and becomes four
    // bytes.
    std::string out(text.size() * 3 + 1, '\0');
    int32_t n = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), int32_t(out.size()), &n, text.data(), int32_t(text.size()), 0xFFFD,
                       nullptr, &status);
    if (U_FAILURE(status) || n < 0 || size_t(n) > out.size()) return std::string();
    out.resize(size_t(n));
    return out;
}

bool Contains(const std::u16string& name, const char16_t* word) {
    return name.find(word) != std::u16string::npos;
}

// A fixed family is modern whatever its name. Otherwise the words are matched with case, and
// "Sans" is tried first, so "PT Sans Serif" is swiss and "Liberation Serif" is roman.
int FamilyClass(const std::u16string& name, bool fixed) {
    if (fixed) return kModern;
    if (Contains(name, u"Sans")) return kSwiss;
    if (Contains(name, u"Serif")) return kRoman;
    if (Contains(name, u"Script")) return kScript;
    return 0;
}

// The family name to show: the one asked for, else the English one, else the first.
std::u16string ChooseName(FcPattern* font, const std::u16string& face) {
    // With a face name given, only a matching family name is returned. A font without one gives
    // empty, because first and english are then never set.
    std::u16string first, english;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        const std::u16string name = FromUtf8(reinterpret_cast<const char*>(value));
        if (!face.empty()) {
            if (FontNamesEqual(name, face)) return name;
            continue;
        }
        if (i == 0) first = name;
        FcChar8* lang = nullptr;
        // The first family name tagged "en" wins.
        if (english.empty() && FcPatternGetString(font, FC_FAMILYLANG, i, &lang) == FcResultMatch &&
            std::strcmp(reinterpret_cast<const char*>(lang), "en") == 0)
            english = name;
    }
    return english.empty() ? first : english;
}

// Ties between names that differ only in ASCII case are broken by raw code units, so "Arial" sorts
// before "arial" and the order stays strict.
bool FoldedLess(const std::u16string& a, const std::u16string& b) {
    auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                   [&](char16_t x, char16_t y) { return fold(x) < fold(y); });
    if (less || !FontNamesEqual(a, b)) return less;
    return a < b;
}

} // namespace

std::vector<FontFamilyInfo> FontconfigFontSource::ListFamilies(const std::u16string& faceName) const {
    // A longer face name is looked up by its first 31 units.
    const std::u16string face = faceName.substr(0, kMaxFaceUnits);
    std::unique_ptr<FcPattern, void (*)(FcPattern*)> pattern(FcPatternCreate(), FcPatternDestroy);
    std::unique_ptr<FcObjectSet, void (*)(FcObjectSet*)> objects(
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_SPACING, nullptr), FcObjectSetDestroy);
    if (!pattern || !objects) return {};
    // Families that can write the Western languages, as the Western character set asks.
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("en"));
    if (!face.empty()) {
        const std::string utf8 = ToUtf8(face);
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.c_str()));
    }
    std::unique_ptr<FcFontSet, void (*)(FcFontSet*)> fonts(FcFontList(nullptr, pattern.get(), objects.get()),
                                                           FcFontSetDestroy);
    if (!fonts) return {};

    struct Family {
        std::u16string name;
        bool allFixed = true;
    };
    // The key is the exact name, so names differing in case form separate entries.
    std::map<std::u16string, Family> byName;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        const std::u16string name = ChooseName(font, face);
        if (name.empty()) continue;
        int spacing = FC_PROPORTIONAL;
        // A font without a spacing value counts as proportional.
        FcPatternGetInteger(font, FC_SPACING, 0, &spacing);
        Family& family = byName[name];
        family.name = name;
        // Dual-width, mono and charcell spacing all count as fixed; one proportional font makes
        // the whole family variable.
        family.allFixed = family.allFixed && spacing >= FC_DUAL;
    }
    std::vector<FontFamilyInfo> out;
    for (const auto& [key, family] : byName) {
        FontFamilyInfo info;
        info.name = family.name;
        info.pitchAndFamily =
            (family.allFixed ? kFixedPitch : kVariablePitch) | FamilyClass(family.name, family.allFixed);
        info.charSet = 0;
        out.push_back(std::move(info));
    }
    // The map is ordered by raw code units, which puts capitals first, so the list is sorted
    // again.
    std::sort(out.begin(), out.end(),
              [](const FontFamilyInfo& a, const FontFamilyInfo& b) { return FoldedLess(a.name, b.name); });
    return out;
}
