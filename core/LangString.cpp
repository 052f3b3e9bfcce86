/*
 * Looks up program texts by number in language modules and returns them as wide or ANSI strings. A
 * lookup with no module given goes to the manager's current module, else the program module. Once
 * a module is chosen, a missing entry gives the empty text and no other module is tried. Dialog
 * captions differ: they try the current module, then the program module.
 */
#include "core/LangString.h"

#include "core/CodePage.h"
#include "core/LangModuleFile.h"
#include "core/LanguageModules.h"
#include "platform/TextSource.h"

#include <string>
#include <string_view>

namespace {

// An entry of 1500 units comes back as its first 1023 units.
constexpr unsigned kMaxEntryUnits = 1023;
// An ANSI form over 511 bytes is dropped whole rather than cut, so the caller gets the empty text.
constexpr unsigned kMaxAnsiBytes = 511;

CStringA ToAnsiBounded(const CStringW& text) {
    CStringA result;
    result.SetFromWide(text, kCodePageAnsi);
    if (result.GetLength() > kMaxAnsiBytes) result.Clear();
    return result;
}

class ModuleTextSource : public TextSource {
public:
    // Asks LoadStringResource with no module, so each call follows whatever language is current at
    // that moment.
    std::u16string Text(int id) const override {
        const CStringW text = LoadStringResource(nullptr, id, 0);
        return text.HasText() ? std::u16string(text.GetData(), text.GetLength()) : std::u16string();
    }
};

const ModuleTextSource g_moduleTextSource;

} // namespace

CStringW LoadStringResource(const LangModuleFile* module, int id, int /*language*/) {
    if (!module) {
        const LanguageModules* manager = GetLanguageModules();
        module = manager ? manager->GetCurrentModule() : nullptr;
        if (!module) module = GetProgramModule();
    }
    CStringW result;
    const std::u16string* entry = module ? module->FindString(id) : nullptr;
    if (!entry) return result;
    std::u16string_view text(*entry);
    text = text.substr(0, kMaxEntryUnits);
    // find gives npos when there is no zero unit, and substr(0, npos) keeps everything; "ab\0c"
    // gives "ab".
    text = text.substr(0, text.find(u'\0'));
    if (!text.empty()) result.SetText(text.data(), unsigned(text.size()));
    return result;
}

CStringW LoadLangString(int id) {
    const std::u16string text = CurrentTextSource().Text(id);
    CStringW result;
    if (!text.empty()) result.SetText(text.data(), unsigned(text.size()));
    return result;
}

CStringW LoadLangStringIn(int id, int languageId) {
    const LanguageModules* manager = GetLanguageModules();
    return LoadStringResource(manager ? manager->GetModuleFor(languageId) : nullptr, id, 0);
}

CStringA LoadStringResourceA(const LangModuleFile* module, int id, int language) {
    return ToAnsiBounded(LoadStringResource(module, id, language));
}

CStringA LoadLangStringA(int id) {
    return ToAnsiBounded(LoadLangString(id));
}

CStringA LoadLangStringAIn(int id, int languageId) {
    return ToAnsiBounded(LoadLangStringIn(id, languageId));
}

const TextSource& GetModuleTextSource() {
    return g_moduleTextSource;
}

namespace {

const std::u16string* FindDialogText(const LangModuleFile* module, int dialogId, int controlId) {
    const LangModuleFile::DialogTexts* texts = module ? module->FindDialog(dialogId) : nullptr;
    if (!texts) return nullptr;
    const auto found = texts->find(controlId);
    return found == texts->end() ? nullptr : &found->second;
}

} // namespace

CStringW LoadDialogControlCaption(int dialogId, int controlId) {
    const LanguageModules* manager = GetLanguageModules();
    const std::u16string* text = FindDialogText(manager ? manager->GetCurrentModule() : nullptr, dialogId, controlId);
    if (!text) text = FindDialogText(GetProgramModule(), dialogId, controlId);
    if (!text) return CStringW();
    std::u16string caption;
    caption.reserve(text->size());
    // An '&' followed by a unit is dropped and that unit kept, even when it is '&': "Save &As"
    // becomes "Save As", "A&&B" becomes "A&B", and a final lone '&' is dropped.
    for (size_t i = 0; i < text->size(); ++i) {
        if ((*text)[i] == u'&' && i + 1 < text->size()) ++i;
        else if ((*text)[i] == u'&') continue;
        caption.push_back((*text)[i]);
    }
    CStringW result;
    result.SetText(caption.data(), unsigned(caption.size()));
    return result;
}
