#pragma once
// The user's regional settings as the program reads them: separators, the
// short-date pattern and the currency digits. The locale cache of the core is
// loaded from the installed source.

#include <string>

struct LocaleValues {
    std::u16string listSeparator = u";";
    std::u16string shortDatePattern = u"dd.mm.yy";
    std::u16string thousandsSeparator = u"'";
    std::u16string decimalSeparator = u".";
    int currencyDigits = 2;
};

class LocaleSource {
public:
    virtual ~LocaleSource() = default;
    virtual LocaleValues Read() const = 0;
};

// The source in use; by default the program's own values ('.', apostrophe, "dd.mm.yy").
const LocaleSource& CurrentLocaleSource();
// Installs a source (not owned); returns the one it replaces (null when none was installed); null restores the default.
const LocaleSource* InstallLocaleSource(const LocaleSource* source);

class FixedLocaleSource : public LocaleSource {
public:
    FixedLocaleSource() = default;
    explicit FixedLocaleSource(const LocaleValues& values) : values_(values) {}
    LocaleValues Read() const override { return values_; }

private:
    LocaleValues values_;
};
