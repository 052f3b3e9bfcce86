/*
 * Turns the accelerator entries of a language module into Qt key sequences. KeyOf maps a key name
 * to a Qt key code: single letters, digits and ASCII punctuation, F1 to F24, then a fixed table of
 * named keys; anything else maps to 0. ToKeySequence adds the modifier flags, and Load takes the
 * table from the current module, falling back to the program's module, keeping only the entries
 * whose key is known.
 */
#include "app/frame/AcceleratorKeys.h"

#include "core/LanguageModules.h"

#include <string_view>

namespace {

struct NamedKey {
    std::u16string_view name;
    int key;
};

constexpr NamedKey kNamedKeys[] = {
    {u"Enter", Qt::Key_Return},
    {u"Tab", Qt::Key_Tab},
    {u"Esc", Qt::Key_Escape},
    {u"Space", Qt::Key_Space},
    {u"Backspace", Qt::Key_Backspace},
    {u"Ins", Qt::Key_Insert},
    {u"Del", Qt::Key_Delete},
    {u"Home", Qt::Key_Home},
    {u"End", Qt::Key_End},
    {u"PgUp", Qt::Key_PageUp},
    {u"PgDown", Qt::Key_PageDown},
    {u"Left", Qt::Key_Left},
    {u"Right", Qt::Key_Right},
    {u"Up", Qt::Key_Up},
    {u"Down", Qt::Key_Down},
    {u"NumAdd", Qt::Key_Plus},
    {u"NumSub", Qt::Key_Minus},
    {u"Menu", Qt::Key_Menu},
};

int KeyOf(const std::u16string& name) {
    if (name.size() == 1) {
        const char16_t c = name[0];
        // Letters must be uppercase. A lowercase letter falls through to the ASCII rule, which
        // gives its own character code.
        if (c >= u'A' && c <= u'Z') return Qt::Key_A + (c - u'A');
        if (c >= u'0' && c <= u'9') return Qt::Key_0 + (c - u'0');
        // The punctuation keys' Qt codes are their Latin-1 characters.
        return c < 0x80 ? int(c) : 0;
    }
    // "F12" gives n = 12 and Key_F1 + 11. "F25", "F1x" and "F" followed by '0' all give 0. A lone
    // "F" is handled above as the letter F.
    if (name.size() >= 2 && name[0] == u'F' && name[1] >= u'1' && name[1] <= u'9') {
        int n = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            if (name[i] < u'0' || name[i] > u'9') return 0;
            n = n * 10 + (name[i] - u'0');
        }
        return n >= 1 && n <= 24 ? Qt::Key_F1 + (n - 1) : 0;
    }
    // Names are compared exactly, with case.
    for (const NamedKey& named : kNamedKeys)
        if (named.name == name) return named.key;
    return 0;
}

} // namespace

QKeySequence AcceleratorKeys::ToKeySequence(const LangModuleFile::Accelerator& accelerator) {
    const int key = KeyOf(accelerator.key);
    // An unknown key gives an empty sequence, which Load drops.
    if (key == 0) return QKeySequence();
    Qt::KeyboardModifiers modifiers;
    if (accelerator.modifiers & LangModuleFile::kCtrl) modifiers |= Qt::ControlModifier;
    if (accelerator.modifiers & LangModuleFile::kShift) modifiers |= Qt::ShiftModifier;
    if (accelerator.modifiers & LangModuleFile::kAlt) modifiers |= Qt::AltModifier;
    // The keypad's plus and minus are keys of their own.
    if (accelerator.key == u"NumAdd" || accelerator.key == u"NumSub") modifiers |= Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)));
}

std::vector<std::pair<int, QKeySequence>> AcceleratorKeys::Load(int tableId) {
    const std::vector<LangModuleFile::Accelerator>* table = nullptr;
    // The current module's table is tried first. The program's own module is consulted only when
    // no table with that id is found there.
    if (const LanguageModules* modules = GetLanguageModules())
        if (const LangModuleFile* current = modules->GetCurrentModule())
            table = current->FindAccelerators(tableId);
    if (!table)
        if (const LangModuleFile* own = GetProgramModule()) table = own->FindAccelerators(tableId);
    std::vector<std::pair<int, QKeySequence>> keys;
    if (!table) return keys;
    for (const LangModuleFile::Accelerator& accelerator : *table) {
        const QKeySequence sequence = ToKeySequence(accelerator);
        // Entries whose key is unknown are left out, so the result may be shorter than the table.
        if (!sequence.isEmpty()) keys.emplace_back(accelerator.command, sequence);
    }
    return keys;
}
