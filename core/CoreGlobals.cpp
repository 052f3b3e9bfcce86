/*
 * Creates the string globals before the font bag, locale cache and language modules, and destroys
 * them after all three.
 */
#include "core/CoreGlobals.h"

#include "core/CStringRef.h"
#include "core/LanguageModules.h"
#include "core/LocaleInfo.h"
#include "core/SystemHelpers.h"

void InitCoreGlobals() {
    InitStringGlobals();
    CreateFontBag();
    CreateLocaleInfoCache();
    CreateLanguageModules();
}

void DestroyCoreGlobals() {
    DestroyLocaleInfoCache();
    DestroyLanguageModules();
    DestroyFontBag();
    DestroyStringGlobals();
}
