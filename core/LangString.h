#pragma once
// Program texts by number. LoadLangString asks the installed text source; at
// core start-up that is the current language module (GetModuleTextSource), and
// tests may install fixed texts instead. The other loaders read modules
// directly: a given module, or the module of a given language.
//
// An entry is at most 1023 units long (a longer one is cut) and ends at its
// first zero unit; a number no module holds gives the empty text.

#include "core/CStringA.h"
#include "core/CStringW.h"

class LangModuleFile;
class TextSource;

// module null: the current language's module, else the program's own module.
// language is accepted for the callers' sake; a module holds one language.
CStringW LoadStringResource(const LangModuleFile* module, int id, int language);
CStringW LoadLangString(int id);
// The text in a given language (0 = current), e.g. English column names.
CStringW LoadLangStringIn(int id, int languageId);

// The 8-bit forms, in the ANSI code page: a text that needs more than 511 bytes
// gives the empty text.
CStringA LoadStringResourceA(const LangModuleFile* module, int id, int language);
CStringA LoadLangStringA(int id);
CStringA LoadLangStringAIn(int id, int languageId);

// The caption of a dialog's control as a label names it: the current
// language's dialog text, else the program's own, its '&' mnemonics removed
// ("&&" keeps one '&'); empty when neither module has it.
CStringW LoadDialogControlCaption(int dialogId, int controlId);

// The source that answers from the current language module.
const TextSource& GetModuleTextSource();
