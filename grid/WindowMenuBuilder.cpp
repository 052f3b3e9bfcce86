/*
 * Builds menu bars as copies of menus from the current language module, falling back to the
 * program's own module. Both bars also take the first popup of other menus, under titles from
 * language strings. It rebuilds the recent-file list inside the popup that holds the exit command.
 * It also turns menu item text into plain command names for other uses.
 */
#include "grid/WindowMenuBuilder.h"

#include "services/ProgramSettings.h"
#include "core/FileUtils.h"
#include "core/LangString.h"
#include "core/LanguageModules.h"
#include "document/DocumentHost.h"
#include "document/DocumentList.h"
#include "document/OrvAction.h"

#include <algorithm>
#include <string>

namespace {

using Menu = WindowMenuBuilder::Menu;
using MenuItem = WindowMenuBuilder::MenuItem;

const MenuItem* FirstPopup(const Menu& menu) {
    for (const MenuItem& item : menu)
        if (item.kind == MenuItem::Kind::Popup) return &item;
    return nullptr;
}

// Exit is an item of this popup itself.
bool HoldsExit(const Menu& popup) {
    return std::any_of(popup.begin(), popup.end(), [](const MenuItem& item) {
        return item.kind != MenuItem::Kind::Popup && item.command == WindowMenuBuilder::kExitCommand;
    });
}

// Removes only the first item that matches.
bool RemoveCommand(Menu& popup, int command) {
    const auto it = std::find_if(popup.begin(), popup.end(), [command](const MenuItem& item) {
        return item.kind != MenuItem::Kind::Popup && item.command == command;
    });
    if (it == popup.end()) return false;
    popup.erase(it);
    return true;
}

std::u16string ToText(const CStringW& text) {
    return std::u16string(text.Characters());
}

} // namespace

// A menu is taken from the current language module first, and from the program module only when
// that one lacks it.
const WindowMenuBuilder::Menu* WindowMenuBuilder::LoadMenu(int id) {
    if (const LanguageModules* modules = GetLanguageModules())
        if (const LangModuleFile* current = modules->GetCurrentModule())
            if (const Menu* menu = current->FindMenu(id)) return menu;
    if (const LangModuleFile* own = GetProgramModule()) return own->FindMenu(id);
    return nullptr;
}

// Only the menu's first popup is copied, with its caption replaced by the language string.
bool WindowMenuBuilder::AppendFirstPopup(Menu& bar, int menuId, int titleId) {
    const Menu* menu = LoadMenu(menuId);
    const MenuItem* popup = menu ? FirstPopup(*menu) : nullptr;
    if (!popup) return false;
    MenuItem copy = *popup;
    copy.text = ToText(LoadLangString(titleId));
    bar.push_back(std::move(copy));
    return true;
}

bool WindowMenuBuilder::BuildFrameMenu(Menu& out) {
    out.clear();
    const Menu* frame = LoadMenu(kFrameMenu);
    if (!frame) return false;
    out = *frame;
    AppendFirstPopup(out, kHelpMenu, kHelpTitle);
    return true;
}

bool WindowMenuBuilder::BuildTableMenu(OrvAction* logic, Menu& out) {
    out.clear();
    const Menu* table = LoadMenu(kTableMenu);
    if (!table) return false;
    out = *table;
    // Each of the document logic's popups needs both a menu and a caption; a zero in either skips
    // it. Window and Help come after them, so Help is always last.
    for (int i = 0; logic && i < kMaxKindPopups; ++i) {
        const int menuId = logic->GetMenuResource(i);
        const int captionId = logic->GetMenuCaption(i);
        if (menuId != 0 && captionId != 0) AppendFirstPopup(out, menuId, captionId);
    }
    AppendFirstPopup(out, kWindowMenu, kWindowTitle);
    AppendFirstPopup(out, kHelpMenu, kHelpTitle);
    return true;
}

// Depth first: the first popup whose own items hold exit wins before its nested popups are
// searched.
WindowMenuBuilder::Menu* WindowMenuBuilder::FindExitPopup(Menu& bar) {
    for (MenuItem& item : bar) {
        if (item.kind != MenuItem::Kind::Popup) continue;
        if (HoldsExit(item.items)) return &item.items;
        if (Menu* inner = FindExitPopup(item.items)) return inner;
    }
    return nullptr;
}

// Gives false and changes nothing in a popup without exit.
bool WindowMenuBuilder::RebuildRecentFileItems(Menu& popup) {
    if (!HoldsExit(popup)) return false;
    // Removes the separator and then items 1, 2 and so on, stopping at the first missing command.
    for (int command = kRecentSeparator; command <= kRecentSeparator + kMaxRecentItems; ++command)
        if (!RemoveCommand(popup, command)) break;

    // With the setting off, the old list stays removed and no new one is added.
    if (!CurrentProgramSettings().RecentUsedFileList) return true;

    Menu items;
    for (int i = 1; i <= kMaxRecentItems; ++i) {
        const CStringW path = GetRecentFile(0, i);
        // The list ends at the first empty entry.
        if (!path.HasText()) break;
        CStringW shown;
        ShortenPathForDisplay(shown, path, kRecentPathLength);
        MenuItem item;
        item.command = kRecentSeparator + i;
        // Appended piece by piece: the concatenation form trips a false -Wrestrict of GCC 12 at -O2.
        item.text = u"&";
        // Item 2 reads "&2 " followed by its shortened path, so its digit is the mnemonic.
        item.text.push_back(char16_t(u'0' + i));
        item.text.push_back(u' ');
        item.text.append(ToText(shown));
        items.push_back(std::move(item));
    }
    if (items.empty()) return true;
    // The separator goes last, between the files and exit.
    MenuItem separator;
    separator.kind = MenuItem::Kind::Separator;
    separator.command = kRecentSeparator;
    items.push_back(std::move(separator));

    const auto exit = std::find_if(popup.begin(), popup.end(), [](const MenuItem& item) {
        return item.kind != MenuItem::Kind::Popup && item.command == kExitCommand;
    });
    // The list is inserted just before the exit item.
    popup.insert(exit, items.begin(), items.end());
    return true;
}

namespace {

const WindowMenuBuilder::MenuItem* FindCommandItem(const WindowMenuBuilder::Menu& menu, int command) {
    using Kind = WindowMenuBuilder::MenuItem::Kind;
    for (const WindowMenuBuilder::MenuItem& item : menu) {
        if (item.kind == Kind::Popup) {
            if (const auto* inner = FindCommandItem(item.items, command)) return inner;
        } else if (item.kind == Kind::Command && item.command == command) {
            return &item;
        }
    }
    return nullptr;
}

} // namespace

// Example: "Save &As...\tCtrl+S" gives "Save As". Text after a tab or \b is cut, a single & is
// dropped, && becomes &, and trailing dots and spaces go.
CStringW WindowMenuBuilder::PlainItemText(std::u16string_view text) {
    std::u16string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\b' || text[i] == u'\t') break;
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') plain += u'&', ++i;
            continue;
        }
        plain += text[i];
    }
    while (!plain.empty() && (plain.back() == u'.' || plain.back() == u' '))
        plain.pop_back();
    return CStringW(plain.c_str());
}

CStringW WindowMenuBuilder::CommandText(int commandId) {
    // The four main menus are searched first, in this order, and the first match gives the name.
    for (const int id : {kTableMenu, kFrameMenu, kWindowMenu, kHelpMenu})
        if (const Menu* menu = LoadMenu(id))
            if (const MenuItem* item = FindCommandItem(*menu, commandId)) return PlainItemText(item->text);
    // Next comes the command's own language string.
    CStringW text = LoadLangString(commandId);
    if (text.HasText()) return text;
    // A command of the file kinds' popups only (the recalculation) is named
    // by its first popup item, so that a toolbar button never goes nameless.
    const LanguageModules* modules = GetLanguageModules();
    // Last, every menu of the current and program modules is searched. When nothing is found, the
    // empty string is returned.
    for (const LangModuleFile* module :
         {modules ? modules->GetCurrentModule() : nullptr, GetProgramModule()}) {
        if (!module) continue;
        for (const int id : module->MenuIds())
            if (const MenuItem* item = FindCommandItem(*module->FindMenu(id), commandId))
                return PlainItemText(item->text);
    }
    return text;
}
