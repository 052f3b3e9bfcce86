/*
 * Converts numeric locale identifiers to and from ICU locale names, and derives abbreviations, ISO
 * codes and display names from them. The public functions go through LocaleNameOf first. The part
 * readers treat any ICU failure, or a result that filled its buffer without a terminator, as
 * empty, so callers get an empty text or 0 rather than an error.
 */
#include "core/LanguageIds.h"

#include <unicode/uloc.h>

#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// Abbreviations by language and region. ICU knows the identifiers but not
// these names, so the program keeps the ones it can meet in a table.
struct Abbreviation {
    const char* locale;
    const char16_t* abbreviation;
};

// Searched linearly with a "language_COUNTRY" key; nb_NO and no_NO share "NOR", so an abbreviation
// does not lead back to one locale.
constexpr Abbreviation kAbbreviations[] = {
    {"af_ZA", u"AFK"}, {"ar_SA", u"ARA"}, {"be_BY", u"BEL"}, {"bg_BG", u"BGR"}, {"ca_ES", u"CAT"},
    {"cs_CZ", u"CSY"}, {"cy_GB", u"CYM"}, {"da_DK", u"DAN"}, {"de_AT", u"DEA"}, {"de_CH", u"DES"},
    {"de_DE", u"DEU"}, {"de_LI", u"DEC"}, {"de_LU", u"DEL"}, {"el_GR", u"ELL"}, {"en_AU", u"ENA"},
    {"en_CA", u"ENC"}, {"en_GB", u"ENG"}, {"en_IE", u"ENI"}, {"en_IN", u"ENN"}, {"en_JM", u"ENJ"},
    {"en_MY", u"ENM"}, {"en_NZ", u"ENZ"}, {"en_PH", u"ENP"}, {"en_SG", u"ENE"}, {"en_US", u"ENU"},
    {"en_ZA", u"ENS"}, {"es_AR", u"ESS"}, {"es_CL", u"ESL"}, {"es_CO", u"ESO"}, {"es_ES", u"ESN"},
    {"es_MX", u"ESM"}, {"es_PE", u"ESR"}, {"es_US", u"EST"}, {"es_VE", u"ESV"}, {"et_EE", u"ETI"},
    {"eu_ES", u"EUQ"}, {"fa_IR", u"FAR"}, {"fi_FI", u"FIN"}, {"fo_FO", u"FOS"}, {"fr_BE", u"FRB"},
    {"fr_CA", u"FRC"}, {"fr_CH", u"FRS"}, {"fr_FR", u"FRA"}, {"fr_LU", u"FRL"}, {"fr_MC", u"FRM"},
    {"ga_IE", u"IRE"}, {"gl_ES", u"GLC"}, {"he_IL", u"HEB"}, {"hi_IN", u"HIN"}, {"hr_HR", u"HRV"},
    {"hu_HU", u"HUN"}, {"hy_AM", u"HYE"}, {"id_ID", u"IND"}, {"is_IS", u"ISL"}, {"it_CH", u"ITS"},
    {"it_IT", u"ITA"}, {"ja_JP", u"JPN"}, {"ka_GE", u"KAT"}, {"kk_KZ", u"KKZ"}, {"ko_KR", u"KOR"},
    {"lb_LU", u"LBX"}, {"lt_LT", u"LTH"}, {"lv_LV", u"LVI"}, {"mk_MK", u"MKI"}, {"ms_MY", u"MSL"},
    {"mt_MT", u"MLT"}, {"nb_NO", u"NOR"}, {"nl_BE", u"NLB"}, {"nl_NL", u"NLD"}, {"nn_NO", u"NON"},
    {"no_NO", u"NOR"}, {"pl_PL", u"PLK"}, {"pt_BR", u"PTB"}, {"pt_PT", u"PTG"}, {"rm_CH", u"RMC"},
    {"ro_RO", u"ROM"}, {"ru_RU", u"RUS"}, {"sk_SK", u"SKY"}, {"sl_SI", u"SLV"}, {"sq_AL", u"SQI"},
    {"sv_FI", u"SVF"}, {"sv_SE", u"SVE"}, {"sw_KE", u"SWK"}, {"th_TH", u"THA"}, {"tr_TR", u"TRK"},
    {"uk_UA", u"UKR"}, {"ur_PK", u"URD"}, {"vi_VN", u"VIT"}, {"zh_CN", u"CHS"}, {"zh_HK", u"ZHH"},
    {"zh_MO", u"ZHM"}, {"zh_SG", u"ZHI"}, {"zh_TW", u"CHT"},
};

// Spanish with the traditional sort has a name of its own; ICU maps it to es_ES
// with a collation keyword.
constexpr int kSpanishTraditional = 1034;

// ICU's language part of a locale name, "de_CH" giving "de"; empty when ICU fails or finds none.
std::string LanguageOf(const std::string& locale) {
    char part[ULOC_LANG_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = uloc_getLanguage(locale.c_str(), part, sizeof part, &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || n <= 0) return {};
    return std::string(part, size_t(n));
}

std::string CountryOf(const std::string& locale) {
    char part[ULOC_COUNTRY_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = uloc_getCountry(locale.c_str(), part, sizeof part, &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || n <= 0) return {};
    return std::string(part, size_t(n));
}

// The region a locale without one most likely means ("de" -> "DE").
std::string LikelyCountryOf(const std::string& locale) {
    char full[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    // Adds script and region, so "de" grows to a full name such as "de_Latn_DE", whose country
    // part is then read.
    const int32_t n = uloc_addLikelySubtags(locale.c_str(), full, sizeof full, &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || n <= 0) return {};
    return CountryOf(std::string(full, size_t(n)));
}

// A length of zero or less gives the empty text.
CStringW ToText(const UChar* units, int32_t n) {
    CStringW text;
    if (n > 0) text.SetText(units, unsigned(n));
    return text;
}

// Widens byte by byte, so bytes above 127 become U+0080..U+00FF instead of being decoded as UTF-8.
CStringW AsciiToText(std::string_view ascii) {
    CStringW text;
    for (const char c : ascii)
        text += char16_t(static_cast<unsigned char>(c));
    return text;
}

} // namespace

int LanguageIdOfLocale(int lcid) {
    // 2055 (0x0807) stays 2055; any bits above bit 15 are cut off.
    return lcid & 0xFFFF;
}

int PrimaryLanguageOf(int languageId) {
    // 2055 (0x807) and 1031 (0x407) both give 7.
    return languageId & 0x3FF;
}

std::string LocaleNameOf(int lcid) {
    // Zero and negative identifiers never reach ICU.
    if (lcid <= 0) return {};
    char name[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = uloc_getLocaleForLCID(uint32_t(lcid), name, sizeof name, &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || n <= 0) return {};
    return std::string(name, size_t(n));
}

int LocaleIdOf(const std::string& localeName) {
    if (localeName.empty()) return 0;
    const uint32_t id = uloc_getLCID(localeName.c_str());
    // uloc_getLCID gives 0 for names it does not know; a value that does not fit in int also gives
    // 0.
    return id > 0x7FFFFFFF ? 0 : int(id);
}

CStringW GetLanguageAbbreviation(int lcid) {
    // Only the low 16 bits are tested, so 1034 with any higher bits gives "ESP" before ICU is
    // asked.
    if (LanguageIdOfLocale(lcid) == kSpanishTraditional) return CStringW(u"ESP");
    const std::string locale = LocaleNameOf(lcid);
    const std::string language = LanguageOf(locale);
    if (language.empty()) return CStringW();
    std::string country = CountryOf(locale);
    // A neutral identifier has no country: 9 gives "en", its likely region "US", the key "en_US",
    // and so "ENU".
    if (country.empty()) country = LikelyCountryOf(locale);
    const std::string key = language + "_" + country;
    for (const auto& entry : kAbbreviations)
        if (key == entry.locale) return CStringW(entry.abbreviation);
    // A key the table lacks gives the language code in upper case, e.g. "sw_TZ" gives "SW".
    CStringW fallback = AsciiToText(language);
    fallback.MakeUpper();
    return fallback;
}

CStringW GetIsoLanguageName(int lcid) {
    return AsciiToText(LanguageOf(LocaleNameOf(lcid)));
}

CStringW GetLocaleLanguageName(int lcid) {
    const std::string locale = LocaleNameOf(lcid);
    if (locale.empty()) return CStringW();
    UChar name[256];
    UErrorCode status = U_ZERO_ERROR;
    // Named in ICU's default locale; a name longer than the 256-unit buffer fails with an overflow
    // status and gives the empty text.
    const int32_t n = uloc_getDisplayName(locale.c_str(), uloc_getDefault(), name, 256, &status);
    if (U_FAILURE(status) || n > 256) return CStringW();
    return ToText(name, n);
}

CStringW GetLocaleEnglishLanguageName(int lcid) {
    const std::string locale = LocaleNameOf(lcid);
    if (locale.empty()) return CStringW();
    UChar name[256];
    UErrorCode status = U_ZERO_ERROR;
    // Only the language part, named in English, so 2055 gives the same text as 1031.
    const int32_t n = uloc_getDisplayLanguage(locale.c_str(), "en", name, 256, &status);
    if (U_FAILURE(status) || n > 256) return CStringW();
    return ToText(name, n);
}

int GetUserLocaleId() {
    // uloc_getDefault follows the environment; a default locale with no identifier gives 0.
    return LocaleIdOf(uloc_getDefault());
}
