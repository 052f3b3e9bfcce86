/*
 * Loads a naming string-table entry and splits it into an identifier name, an XML name, a header
 * and a description. The constructor loads the entry in the requested language and in English, and
 * FromTexts splits them.
 */
#include "document/NameParts.h"

#include "core/LangString.h"
#include "core/LanguageModules.h"

CStringW LoadTextInLanguage(int stringId, int language) {
    const LanguageModules* modules = GetLanguageModules();
    // A language whose module is the current one goes through LoadLangString, like language 0.
    if (language == 0 || !modules || modules->GetModuleFor(language) == modules->GetCurrentModule())
        return LoadLangString(stringId);
    return LoadLangStringIn(stringId, language);
}

NameParts::NameParts(int stringId, int language) {
    *this = FromTexts(LoadTextInLanguage(stringId, language), LoadTextInLanguage(stringId, kEnglish));
}

NameParts NameParts::FromTexts(const CStringW& text, const CStringW& englishText) {
    const CStringW& entry = text.HasText() ? text : englishText;
    CStringW name;
    NameParts parts;
    entry.GetField(0, u';', name);
    entry.GetField(1, u';', parts.Header);
    entry.GetField(2, u';', parts.Description);
    // An empty header field, as in "Name;;Text", takes the name before it is put into identifier
    // form.
    if (!parts.Header.HasText()) parts.Header = name;
    name.ToIdentifier(parts.Name, false);

    CStringW englishName;
    // The XML name always comes from the English text, even when the language has its own entry.
    englishText.GetField(0, u';', englishName);
    englishName.ToIdentifier(parts.XmlName, false);
    return parts;
}
