/*
 * Keeps one process-wide LocaleInfo, loaded from the platform's locale source, and derives from it
 * the marks and date patterns the program shows. Until CreateLocaleInfoCache runs, and after
 * DestroyLocaleInfoCache, every reader answers its built-in default. Load overwrites all fields,
 * so ReloadLocaleInfoCache refreshes values without changing the pointer readers get.
 */
#include "core/LocaleInfo.h"

#include "core/CodePage.h"
#include "platform/LocaleSource.h"

#include <memory>

namespace {

std::unique_ptr<LocaleInfo> g_cache;

// The fields have fixed sizes, terminator included: 2 units for a separator, 20 for the pattern.
CStringW Field(const std::u16string& value, size_t size) {
    CStringW t;
    // Keeps at most size - 1 units: a separator ", " becomes ","; shorter values pass unchanged.
    const std::u16string cut = value.substr(0, size - 1);
    t.SetText(cut.c_str(), unsigned(cut.size()));
    return t;
}

std::string FieldA(const std::u16string& value, size_t size) {
    std::string bytes;
    Utf16ToBytes(kCodePageAnsi, value, bytes);
    // Converts first and cuts afterwards, so the limit counts bytes of the converted text.
    return bytes.substr(0, size - 1);
}

} // namespace

void LocaleInfo::Load() {
    const LocaleValues v = CurrentLocaleSource().Read();
    listSeparator_ = Field(v.listSeparator, 2);
    shortDatePattern_ = Field(v.shortDatePattern, 20);
    thousandsSeparator_ = Field(v.thousandsSeparator, 2);
    decimalSeparator_ = Field(v.decimalSeparator, 2);
    listSeparatorA_ = FieldA(v.listSeparator, 2);
    shortDatePatternA_ = FieldA(v.shortDatePattern, 20);
    thousandsSeparatorA_ = FieldA(v.thousandsSeparator, 2);
    decimalSeparatorA_ = FieldA(v.decimalSeparator, 2);
    currencyDigits_ = v.currencyDigits;
}

const LocaleInfo* GetLocaleInfoCache() { return g_cache.get(); }

void CreateLocaleInfoCache() {
    // Repeated calls keep the loaded values; only Reload reads the source again.
    if (g_cache) return;
    g_cache = std::make_unique<LocaleInfo>();
    g_cache->Load();
}

void ReloadLocaleInfoCache() {
    if (g_cache) g_cache->Load();
}

void DestroyLocaleInfoCache() { g_cache.reset(); }

char16_t UserDecimalMark() {
    const LocaleInfo* cache = GetLocaleInfoCache();
    const char16_t c = cache ? cache->DecimalChar() : u'.';
    // A locale whose decimal separator is empty also gives '.'.
    return c ? c : u'.';
}

char16_t UserThousandsMark() {
    const LocaleInfo* cache = GetLocaleInfoCache();
    return cache ? cache->ThousandsChar() : u'\'';
}

CStringW GetShortDatePattern(bool numericOnly) {
    const LocaleInfo* cache = GetLocaleInfoCache();
    if (!cache) return CStringW(u"dd.mm.yy");
    CStringW pattern = cache->ShortDatePattern();
    pattern.MakeLower();
    if (numericOnly) {
        const CStringW mmm(u"mmm"), mm(u"mm"), ddd(u"ddd"), dd(u"dd");
        // Lowering first also catches "MMM"; each pass shortens one run by one unit, so "mmmm"
        // becomes "mmm" then "mm", and "dd-mmm-yy" becomes "dd-mm-yy".
        while (pattern.ReplaceFirst(mmm, mm)) {
        }
        while (pattern.ReplaceFirst(ddd, dd)) {
        }
    }
    return pattern;
}

CStringA GetShortDatePatternA(bool numericOnly) {
    const LocaleInfo* cache = GetLocaleInfoCache();
    if (!cache) return CStringA("ddmmyy");
    CStringA pattern;
    const std::string& bytes = cache->ShortDatePatternA();
    pattern.SetText(bytes.data(), unsigned(bytes.size()));
    pattern.MakeLower();
    if (numericOnly) {
        const CStringA mmm("mmm"), mm("mm"), ddd("ddd"), dd("dd");
        while (pattern.ReplaceFirst(mmm, mm)) {
        }
        while (pattern.ReplaceFirst(ddd, dd)) {
        }
    }
    return pattern;
}
