#pragma once
// The user's regional settings read from the C locale environment through ICU:
// separators from LC_NUMERIC, the short-date pattern from LC_TIME and the
// currency digits from LC_MONETARY (each LC_ALL, else LC_<category>, else
// LANG). A locale that is unset, "C" or "POSIX", or one ICU does not know,
// leaves the program's own values in place.
//
// ICU knows no list separator; it is ';' where the decimal separator is ','
// and in Switzerland and Liechtenstein, else ','. Separators outside the ANSI
// code page are replaced by their nearest form inside it (narrow no-break space
// by no-break space, right single quotation mark by apostrophe), since the
// locale cache keeps an 8-bit copy of each.

#include "platform/LocaleSource.h"

#include <cstdint>
#include <string>
#include <string_view>

class SystemLocale : public LocaleSource {
public:
    // Follows the environment at every Read.
    SystemLocale() = default;
    // Fixed locales (POSIX or ICU names), e.g. for values of another country.
    SystemLocale(std::string numericLocale, std::string timeLocale, std::string monetaryLocale);

    LocaleValues Read() const override;

    // The ICU locale id in force for a category ("LC_NUMERIC", "LC_TIME",
    // "LC_MONETARY", "LC_MESSAGES", ...); empty for none, "C" and "POSIX".
    static std::string EnvironmentLocale(const char* category);
    // "de_CH.UTF-8@euro" -> "de_CH"; empty for "", "C" and "POSIX".
    static std::string PosixToIcu(std::string_view posix);
    // An ICU date pattern ("dd.MM.y", "M/d/yy") in the program's form: runs of
    // d, m and y only ("dd.mm.yyyy", "m/d/yy"); fields the program does not
    // read (era, weekday) and literal text holding those letters are left out.
    // Empty when the result lacks the day, the month or the year.
    static std::u16string ConvertDatePattern(std::u16string_view icuPattern);
    // The ICU locale id of a numeric locale identifier (1031 -> "de_DE"); empty when unknown.
    static std::string LocaleForLcid(uint32_t lcid);
    // The two-letter country and language codes of an ICU locale id; empty when it has none.
    static std::string CountryCode(const std::string& icuLocale);
    static std::string LanguageCode(const std::string& icuLocale);

private:
    bool fixed_ = false;
    std::string numeric_, time_, monetary_;
};
