#pragma once
// The language rows of the options, new-file and file-properties dialogs and
// of the first start's language question: key 1 the language id, key 3 the
// text shown, key 4 the sort text.

class ListaContCampo;

// defaultLanguage > 0 adds a first row "0" naming it; currentLanguage > 0 is
// added when its module is missing, so a file's language is always offered.
void FillLanguageList(ListaContCampo& rows, int defaultLanguage, int currentLanguage, bool withEnglishName);
