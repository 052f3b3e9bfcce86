/*
 * Looks up a control's text by dialog and control number, first in the current language module and
 * then in the program's own module. The found UTF-16 text is turned into a QString.
 */
#include "app/frame/DialogText.h"

#include "core/LangModuleFile.h"
#include "core/LanguageModules.h"

namespace {

// Null when there is no module, when the module has no table for the dialog, or when the table has
// no entry for the control.
const std::u16string* FindText(const LangModuleFile* module, int dialogId, int controlId) {
    if (!module) return nullptr;
    const LangModuleFile::DialogTexts* texts = module->FindDialog(dialogId);
    if (!texts) return nullptr;
    const auto found = texts->find(controlId);
    return found == texts->end() ? nullptr : &found->second;
}

} // namespace

QString DialogText::Get(int dialogId, int controlId) {
    const LanguageModules* modules = GetLanguageModules();
    const std::u16string* text =
        FindText(modules ? modules->GetCurrentModule() : nullptr, dialogId, controlId);
    // The program module is asked only when the current module gives nothing, including when no
    // language modules exist at all.
    if (!text) text = FindText(GetProgramModule(), dialogId, controlId);
    return text ? QString::fromStdU16String(*text) : QString();
}
