#pragma once
// The user's locale set to fixed values while an object of this lives; the
// previous one comes back when it goes, also when a test stops at a failed
// assertion, so that no later test reads a locale that is gone.

#include "core/LocaleInfo.h"
#include "platform/LocaleSource.h"

class ScopedLocale {
public:
    explicit ScopedLocale(const LocaleValues& values) : source_(values), previous_(InstallLocaleSource(&source_)) {
        ReloadLocaleInfoCache();
    }
    // The default values with these decimal and thousands marks.
    ScopedLocale(const char16_t* decimal, const char16_t* thousands) : ScopedLocale(Marks(decimal, thousands)) {}
    ~ScopedLocale() {
        InstallLocaleSource(previous_);
        ReloadLocaleInfoCache();
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    static LocaleValues Marks(const char16_t* decimal, const char16_t* thousands) {
        LocaleValues values;
        values.decimalSeparator = decimal;
        values.thousandsSeparator = thousands;
        return values;
    }

    FixedLocaleSource source_;
    const LocaleSource* previous_;
};
