/*
 * Builds the rows of a language list: an optional first row for the default language, then one row
 * per language whose module is available, then the current language if it was not among those.
 * Each row sets key 1, text 3 and sort text 4, and the sort text equals the shown text except on
 * the default row.
 */
#include "app/frame/FillLanguageList.h"

#include "core/ContCampo.h"
#include "core/LangString.h"
#include "core/LanguageModules.h"
#include "core/ListaContCampo.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kKey = 1;
constexpr int kText = 3;
constexpr int kSort = 4;
constexpr int kDefaultLanguageText = 3170;

void AddLanguage(ListaContCampo& rows, const LanguageModules& modules, int language, bool withEnglishName) {
    CStringW name;
    modules.GetDisplayName(name, language, withEnglishName);
    ContCampo row;
    row.SetInt(kKey, language);
    row.SetText(kText, name);
    row.SetText(kSort, name);
    rows.Add(row);
}

} // namespace

void FillLanguageList(ListaContCampo& rows, int defaultLanguage, int currentLanguage, bool withEnglishName) {
    const LanguageModules* modules = GetLanguageModules();
    // The default row's key is the text "0" rather than a language id. The module's display name
    // is appended as " [name]" only when the module is available and gives a non-empty name.
    if (defaultLanguage > 0) {
        CStringW text = LoadLangString(kDefaultLanguageText);
        CStringW name;
        if (modules && modules->IsAvailable(defaultLanguage))
            modules->GetDisplayName(name, defaultLanguage, withEnglishName);
        if (name.HasText()) {
            text += CStringW(u" [");
            text += name;
            text += u']';
        }
        ContCampo row;
        row.SetText(kKey, CStringW(u"0"));
        row.SetText(kText, text);
        // The blank in front sorts this row first.
        CStringW sort(u" ");
        sort += text;
        row.SetText(kSort, sort);
        rows.Add(row);
    }
    // Without modules only the default row can appear; currentLanguage is then not added either.
    if (!modules) return;
    std::vector<int> available;
    modules->GetAvailableLanguages(available);
    for (const int language : available)
        AddLanguage(rows, *modules, language, withEnglishName);
    // The current language is added once even when no module lists it, and GetDisplayName is still
    // asked for its name.
    if (currentLanguage > 0 &&
        std::find(available.begin(), available.end(), currentLanguage) == available.end())
        AddLanguage(rows, *modules, currentLanguage, withEnglishName);
}
