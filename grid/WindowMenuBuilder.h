#pragma once
// The menu bars of the main window, built from the menus of the current
// language module as plain menu trees (the window layer turns a tree into its
// widgets): the bar without a document (menu 3050 and the Help popup), the bar
// of a table window (menu 3051, the popups of the document's file kind,
// "&Window" and "&Help"), and the recent-file items of the File menu.
//
// A menu the current module lacks comes from the program's own module, so a
// partly translated module never leaves the window without a menu bar.

#include "core/LangModuleFile.h"

#include <string_view>

#include <vector>

class OrvAction;

class WindowMenuBuilder {
public:
    using Menu = LangModuleFile::Menu;
    using MenuItem = LangModuleFile::MenuItem;

    static constexpr int kFrameMenu = 3050;
    static constexpr int kTableMenu = 3051;
    static constexpr int kHelpMenu = 3052;
    static constexpr int kWindowMenu = 3053;
    static constexpr int kHelpTitle = 3271;
    static constexpr int kWindowTitle = 3272;
    // Popups a file kind may add to the table window's bar.
    static constexpr int kMaxKindPopups = 10;

    // The Exit item; the recent files go before it.
    static constexpr int kExitCommand = 24310;
    // The separator above Exit carries this command so that it can be found again.
    static constexpr int kRecentSeparator = 2163;
    static constexpr int kMaxRecentItems = 5;
    static constexpr int kRecentPathLength = 60;

    // The menu of the current language module, else of the program's module;
    // null when neither has it.
    static const Menu* LoadMenu(int id);

    // Menu 3050 with menu 3052's first popup appended as "&Help"; false (out
    // empty) when menu 3050 is missing.
    static bool BuildFrameMenu(Menu& out);
    // Menu 3051, then for each popup index of the kind (logic may be null)
    // with both a menu and a caption the first popup of that menu under the
    // caption's text, then "&Window" (menu 3053) and "&Help" (menu 3052).
    // False (out empty) when menu 3051 is missing.
    static bool BuildTableMenu(OrvAction* logic, Menu& out);

    // The popup of the bar that holds Exit, searched depth first; null when none.
    static Menu* FindExitPopup(Menu& bar);
    // Removes the recent-file items 2164 to 2168 and their separator 2163
    // (stopping at the first number missing), then, with the setting
    // RecentUsedFileList on, inserts before Exit up to five items for the
    // entries of recent-file list 0, "&1 path" ..., and a separator above Exit
    // when at least one was inserted. False when popup holds no Exit item.
    static bool RebuildRecentFileItems(Menu& popup);

    // A command's text as a menu item outside the bar (context menus): the
    // item's text in the table, frame, window or help menu without its "&",
    // accelerator part and trailing dots, else the command's string, else its
    // item in any other menu of the module (the file kinds' popups).
    static CStringW CommandText(int commandId);
    // A menu item's text without its "&", accelerator part and trailing dots.
    static CStringW PlainItemText(std::u16string_view text);

private:
    static bool AppendFirstPopup(Menu& bar, int menuId, int titleId);
};
