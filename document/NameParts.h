#pragma once
// The texts of one string-table entry that names a column, a view or a table:
// "name;header;description". The name is kept in identifier form; the XML name
// comes from the English text so that exports and the command language name
// the thing the same way in every language.

#include "core/CStringW.h"

class NameParts {
public:
    static constexpr int kEnglish = 9;

    NameParts() = default;
    // The entry in a language (0: the current one); an entry the language lacks
    // is taken whole from English.
    NameParts(int stringId, int language);

    // The same from the two texts: the entry in the language and in English.
    static NameParts FromTexts(const CStringW& text, const CStringW& englishText);

    CStringW Name;
    CStringW XmlName;
    CStringW Header;
    CStringW Description;
};

// The text of a string in a language (0: the current one). The current
// language is answered by the installed text source, so that fixed texts
// installed by tests or the command line take part; other languages come from
// their modules.
CStringW LoadTextInLanguage(int stringId, int language);
