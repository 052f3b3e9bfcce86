#pragma once
// The cache of the user's regional settings, loaded from the platform's locale
// source at start-up and reloaded when the system settings change. Code that
// finds no cache uses the program's own values ('.', apostrophe, "dd.mm.yy").

#include "core/CStringA.h"
#include "core/CStringW.h"

#include <string>

class LocaleInfo {
public:
    void Load();

    const CStringW& ListSeparator() const { return listSeparator_; }
    const CStringW& ShortDatePattern() const { return shortDatePattern_; }
    const CStringW& ThousandsSeparator() const { return thousandsSeparator_; }
    const CStringW& DecimalSeparator() const { return decimalSeparator_; }
    // The same four as windows-1252 bytes.
    const std::string& ListSeparatorA() const { return listSeparatorA_; }
    const std::string& ShortDatePatternA() const { return shortDatePatternA_; }
    const std::string& ThousandsSeparatorA() const { return thousandsSeparatorA_; }
    const std::string& DecimalSeparatorA() const { return decimalSeparatorA_; }
    char16_t FillChar() const { return u'_'; }
    int CurrencyDigits() const { return currencyDigits_; }

    // First unit of the separators; 0 when the locale gives none.
    char16_t DecimalChar() const { return decimalSeparator_.GetAt(0); }
    char16_t ThousandsChar() const { return thousandsSeparator_.GetAt(0); }
    char16_t ListChar() const { return listSeparator_.GetAt(0); }

private:
    CStringW listSeparator_, shortDatePattern_, thousandsSeparator_, decimalSeparator_;
    std::string listSeparatorA_, shortDatePatternA_, thousandsSeparatorA_, decimalSeparatorA_;
    int currencyDigits_ = 2;
};

// The cache, or null before the core globals exist.
const LocaleInfo* GetLocaleInfoCache();
void CreateLocaleInfoCache();
void ReloadLocaleInfoCache();
void DestroyLocaleInfoCache();

// The user's decimal mark ('.' without the cache or when the locale gives
// none) and thousands mark (the apostrophe without the cache, 0 when the
// locale gives none), as the program shows numbers.
char16_t UserDecimalMark();
char16_t UserThousandsMark();

// The user's short-date pattern in lower case; numericOnly turns "mmm" into
// "mm" and "ddd" into "dd". "dd.mm.yy" without the cache.
CStringW GetShortDatePattern(bool numericOnly);
// The same on the 8-bit pattern; "ddmmyy" without the cache.
CStringA GetShortDatePatternA(bool numericOnly);
