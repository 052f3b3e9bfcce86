/*
 * Reads separators, the short-date pattern and the currency digits through ICU into a
 * LocaleValues, from locales fixed at construction or taken from the environment at each Read.
 * Read resolves one locale per category and hands each to a reader. A reader overwrites fields of
 * v only when ICU returns usable data, and the number and date readers also require that ICU
 * answered from that locale's own language, so a failure leaves the values v started with. The
 * static helpers convert POSIX names and ICU date patterns and take codes out of locale ids.
 */
#include "platform/SystemLocale.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <unicode/ucurr.h>
#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>

namespace {

// ICU answers a locale it does not know from the default locale or its root
// data; such values are not the user's.
bool Known(const std::string& requested, const char* actual, UErrorCode status) {
    // A failure, an empty name or root means ICU fell back. Comparing only language codes still
    // accepts a more general locale of the same language, e.g. de answering for a requested de_AT.
    if (U_FAILURE(status) || !actual || !actual[0] || std::strcmp(actual, "root") == 0) return false;
    return SystemLocale::LanguageCode(actual) == SystemLocale::LanguageCode(requested);
}

std::u16string ToAnsiFriendly(std::u16string text) {
    for (char16_t& c : text) {
        if (c == 0x202F) c = 0x00A0;
        if (c == 0x2019) c = u'\'';
    }
    return text;
}

std::u16string Symbol(const UNumberFormat* format, UNumberFormatSymbol which) {
    UChar buffer[16];
    UErrorCode status = U_ZERO_ERROR;
    // n is the symbol's full length; above 16 the buffer held only part of it, so the symbol
    // counts as absent rather than cut short.
    const int32_t n = unum_getSymbol(format, which, buffer, 16, &status);
    if (U_FAILURE(status) || n <= 0 || n > 16) return std::u16string();
    return ToAnsiFriendly(std::u16string(buffer, buffer + n));
}

void ReadNumbers(const std::string& locale, LocaleValues& v) {
    // The program writes ASCII digits, so the symbols must be those of Latin digits.
    const std::string id = locale + "@numbers=latn";
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UNumberFormat, void (*)(UNumberFormat*)> format(
        unum_open(UNUM_DECIMAL, nullptr, 0, id.c_str(), nullptr, &status), unum_close);
    if (!format || U_FAILURE(status)) return;
    // Reset because ICU calls do nothing when handed a status that already fails.
    status = U_ZERO_ERROR;
    if (!Known(locale, unum_getLocaleByType(format.get(), ULOC_ACTUAL_LOCALE, &status), status)) return;
    const std::u16string decimal = Symbol(format.get(), UNUM_DECIMAL_SEPARATOR_SYMBOL);
    const std::u16string grouping = Symbol(format.get(), UNUM_GROUPING_SEPARATOR_SYMBOL);
    // Without a decimal separator nothing is stored; an empty grouping string, whether ICU gave
    // none or failed, still replaces the thousands separator.
    if (decimal.empty()) return;
    v.decimalSeparator = decimal;
    v.thousandsSeparator = grouping;
    const std::string country = SystemLocale::CountryCode(locale);
    v.listSeparator = decimal == u"," || country == "CH" || country == "LI" ? u";" : u",";
}

void ReadDate(const std::string& locale, LocaleValues& v) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UDateFormat, void (*)(UDateFormat*)> format(
        udat_open(UDAT_NONE, UDAT_SHORT, locale.c_str(), nullptr, 0, nullptr, 0, &status), udat_close);
    if (!format || U_FAILURE(status)) return;
    status = U_ZERO_ERROR;
    if (!Known(locale, udat_getLocaleByType(format.get(), ULOC_ACTUAL_LOCALE, &status), status)) return;
    UChar buffer[128];
    status = U_ZERO_ERROR;
    // false asks for the pattern with its standard, unlocalized letters, which ConvertDatePattern
    // reads; a length above 128 means the buffer held only part of it.
    const int32_t n = udat_toPattern(format.get(), false, buffer, 128, &status);
    if (U_FAILURE(status) || n <= 0 || n > 128) return;
    const std::u16string pattern = SystemLocale::ConvertDatePattern(std::u16string_view(buffer, size_t(n)));
    if (!pattern.empty()) v.shortDatePattern = pattern;
}

void ReadCurrency(const std::string& locale, LocaleValues& v) {
    // ICU writes a three-letter currency code; the zeroed fourth unit ends it, and a first unit
    // still zero means the locale has no currency.
    UChar code[4] = {};
    UErrorCode status = U_ZERO_ERROR;
    ucurr_forLocale(locale.c_str(), code, 4, &status);
    if (U_FAILURE(status) || code[0] == 0) return;
    status = U_ZERO_ERROR;
    const int32_t digits = ucurr_getDefaultFractionDigits(code, &status);
    if (U_SUCCESS(status) && digits >= 0 && digits <= 9) v.currencyDigits = digits;
}

// Any unquoted ASCII letter is a field, even one FieldOf does not map; such fields are dropped
// rather than copied as text.
bool IsFieldLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// These marks are removed from the output entirely rather than replaced by a blank.
bool IsDirectionMark(char16_t c) {
    return c == 0x200E || c == 0x200F || c == 0x061C || c == 0x200B || c == 0xFEFF;
}

// The program's form of one run of count letters c; empty for a field it does not read.
std::u16string FieldOf(char16_t c, size_t count) {
    // Examples: d gives d, and dd or ddd give dd; M gives m, MMM gives mmm, five M give mmmm; yy
    // gives yy, while y, yyy or yyyy give yyyy. L and the other year letters map like M and y.
    switch (c) {
    case u'd':
        return count >= 2 ? u"dd" : u"d";
    case u'M':
    case u'L':
        return count >= 4 ? u"mmmm" : std::u16string(count, u'm');
    case u'y':
    case u'Y':
    case u'u':
    case u'r':
        return count == 2 ? u"yy" : u"yyyy";
    default:
        return std::u16string();
    }
}

// Case-insensitive. A literal such as Year holds a field letter, and the searches for d, m and y
// at the end of ConvertDatePattern would take it for a field, so the caller drops it.
bool HoldsFieldLetters(std::u16string_view text) {
    for (const char16_t c : text) {
        const char16_t lower = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
        if (lower == u'd' || lower == u'm' || lower == u'y') return true;
    }
    return false;
}

} // namespace

// Names are converted once here, so "C", "POSIX" or a name that fails to convert becomes empty,
// and Read then skips that category.
SystemLocale::SystemLocale(std::string numericLocale, std::string timeLocale, std::string monetaryLocale)
    : fixed_(true), numeric_(PosixToIcu(numericLocale)), time_(PosixToIcu(timeLocale)),
      monetary_(PosixToIcu(monetaryLocale)) {}

LocaleValues SystemLocale::Read() const {
    LocaleValues v;
    // The environment is read again at every call, and each category resolves on its own, so
    // LC_TIME may give de_DE while LC_NUMERIC gives en_US.
    const std::string numeric = fixed_ ? numeric_ : EnvironmentLocale("LC_NUMERIC");
    const std::string time = fixed_ ? time_ : EnvironmentLocale("LC_TIME");
    const std::string monetary = fixed_ ? monetary_ : EnvironmentLocale("LC_MONETARY");
    if (!numeric.empty()) ReadNumbers(numeric, v);
    if (!time.empty()) ReadDate(time, v);
    if (!monetary.empty()) ReadCurrency(monetary, v);
    return v;
}

std::string SystemLocale::EnvironmentLocale(const char* category) {
    // The first non-empty variable decides even when it converts to empty: LC_ALL=C with
    // LANG=de_DE yields empty, not de_DE.
    for (const char* name : {"LC_ALL", category, "LANG"}) {
        const char* value = std::getenv(name);
        if (value && value[0]) return PosixToIcu(value);
    }
    return std::string();
}

std::string SystemLocale::PosixToIcu(std::string_view posix) {
    // The codeset follows the first '.' and the modifier the first '@'; without either, npos keeps
    // the whole string.
    const size_t end = posix.find_first_of(".@");
    const std::string_view base = posix.substr(0, end);
    if (base.empty() || base == "C" || base == "POSIX") return std::string();
    char id[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    const std::string text(base);
    const int32_t n = uloc_canonicalize(text.c_str(), id, sizeof id, &status);
    // A length at or above the capacity means the id did not fit with its terminator, so it is
    // rejected.
    if (U_FAILURE(status) || n <= 0 || n >= int32_t(sizeof id)) return std::string();
    return std::string(id, size_t(n));
}

std::u16string SystemLocale::ConvertDatePattern(std::u16string_view icu) {
    std::u16string out;
    // droppedBeforeFirst says a field was dropped before any was kept; droppedAfterLast says the
    // last field seen was dropped. Both drive the trimming after the loop.
    bool droppedBeforeFirst = false, droppedAfterLast = false, keptAny = false;
    for (size_t i = 0; i < icu.size();) {
        const char16_t c = icu[i];
        if (c == u'\'') {
            // Quoted literal; '' is one apostrophe.
            std::u16string literal;
            size_t j = i + 1;
            // Two apostrophes in a row outside a quote stand for one apostrophe.
            if (j < icu.size() && icu[j] == u'\'') {
                literal = u"'";
                j += 1;
            } else {
                for (; j < icu.size(); ++j) {
                    if (icu[j] == u'\'') {
                        // Inside a quote a doubled apostrophe is one apostrophe and does not end
                        // the literal; a quote that is never closed runs to the end of the
                        // pattern.
                        if (j + 1 < icu.size() && icu[j + 1] == u'\'') {
                            literal += u'\'';
                            ++j;
                            continue;
                        }
                        ++j;
                        break;
                    }
                    literal += icu[j];
                }
            }
            // Example: in "d 'de' MMMM" the literal de is dropped and both blanks stay, giving "d
            // mmmm".
            if (!HoldsFieldLetters(literal)) out += literal;
            i = j;
            continue;
        }
        if (IsFieldLetter(c)) {
            size_t j = i;
            // A run is consecutive equal letters only, so yyMM makes two runs.
            while (j < icu.size() && icu[j] == c)
                ++j;
            const std::u16string field = FieldOf(c, j - i);
            if (field.empty()) {
                // Example: for "EEE, d MMM y" the EEE run comes before any kept field, so the ", "
                // copied after it is removed below.
                if (!keptAny) droppedBeforeFirst = true;
                droppedAfterLast = true;
            } else {
                out += field;
                keptAny = true;
                droppedAfterLast = false;
            }
            i = j;
            continue;
        }
        // Blanks the ANSI code page lacks become plain ones.
        if (!IsDirectionMark(c)) out += c == 0x202F || c == 0x00A0 ? u' ' : c;
        ++i;
    }
    // What stood between a dropped field and the first or last kept one goes too.
    if (droppedBeforeFirst) {
        // Since literals holding d, m or y are dropped, every d, m or y in out comes from a field.
        // When no field was kept, first is npos and everything goes.
        const size_t first = out.find_first_of(u"dmy");
        out.erase(0, first == std::u16string::npos ? out.size() : first);
    }
    if (droppedAfterLast) {
        const size_t last = out.find_last_of(u"dmy");
        // Everything after the last kept field goes; with none kept, the erase starts at 0 and
        // empties out.
        out.erase(last == std::u16string::npos ? 0 : last + 1);
    }
    // Blanks left at either end are trimmed; a result of blanks only becomes empty.
    const size_t begin = out.find_first_not_of(u' ');
    out = begin == std::u16string::npos ? std::u16string()
                                        : out.substr(begin, out.find_last_not_of(u' ') - begin + 1);
    // Example: "MMMM y" converts to "mmmm yyyy", which lacks d, so the result is empty and
    // ReadDate keeps the pattern v had.
    if (out.find(u'd') == std::u16string::npos || out.find(u'm') == std::u16string::npos ||
        out.find(u'y') == std::u16string::npos)
        return std::u16string();
    return out;
}

std::string SystemLocale::LocaleForLcid(uint32_t lcid) {
    char id[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = uloc_getLocaleForLCID(lcid, id, sizeof id, &status);
    if (U_FAILURE(status) || n <= 0 || n >= int32_t(sizeof id)) return std::string();
    const std::string locale(id, size_t(n));
    // ICU may answer an unknown id with root, which counts as unknown here.
    return locale == "root" ? std::string() : locale;
}

std::string SystemLocale::CountryCode(const std::string& icuLocale) {
    char country[ULOC_COUNTRY_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = uloc_getCountry(icuLocale.c_str(), country, sizeof country, &status);
    // A length at or above the capacity is taken as truncated; an id without that part, such as de
    // for the country, gives empty.
    if (U_FAILURE(status) || n <= 0 || n >= int32_t(sizeof country)) return std::string();
    return std::string(country, size_t(n));
}

std::string SystemLocale::LanguageCode(const std::string& icuLocale) {
    char language[ULOC_LANG_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = uloc_getLanguage(icuLocale.c_str(), language, sizeof language, &status);
    if (U_FAILURE(status) || n <= 0 || n >= int32_t(sizeof language)) return std::string();
    return std::string(language, size_t(n));
}
