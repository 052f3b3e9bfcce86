#pragma once
// Numeric language and locale identifiers (9 English, 7 German, 1031 German
// (Germany), 2055 German (Switzerland) ...) as language modules, settings and
// web queries use them. The identifiers are mapped to locales through ICU; the
// three-letter abbreviations ("ENU", "DEU", "DES") come from a table of our own.

#include "core/CStringW.h"

#include <string>

// The low 16 bits of a locale identifier: its language identifier.
int LanguageIdOfLocale(int lcid);
// The low 10 bits: the primary language, the same for every variant of a language.
int PrimaryLanguageOf(int languageId);

// ICU's locale name of an identifier ("de_CH", "de" for 7); empty when it knows none.
std::string LocaleNameOf(int lcid);
// The identifier of an ICU locale name; 0 when it has none.
int LocaleIdOf(const std::string& localeName);

// Three-letter upper-case abbreviation of the identifier's language and region;
// a neutral identifier gives the abbreviation of its main region (9 gives "ENU").
// A language the table does not know gives its ISO 639 code in upper case; an
// identifier ICU does not know gives the empty text.
CStringW GetLanguageAbbreviation(int lcid);
// The ISO 639 code of the identifier's language ("de"); empty when unknown.
CStringW GetIsoLanguageName(int lcid);
// The language and region named in the user's language ("German (Switzerland)"),
// and the language alone in English ("German"); empty when unknown.
CStringW GetLocaleLanguageName(int lcid);
CStringW GetLocaleEnglishLanguageName(int lcid);

// The identifier of the user's locale, as the environment sets it through ICU's
// default locale; 0 when it has none.
int GetUserLocaleId();
