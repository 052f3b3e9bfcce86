#pragma once
// One language module: the texts of one language in the program's own module
// format (resources/lang/FORMAT.md): a version stamp, a string table, menus,
// accelerator tables and dialog texts, each with its own numbering.
//
// A module is read whole or not at all. The reader treats the file as hostile:
// strict UTF-8, bounded sizes, every line checked; the first fault ends the
// reading with the line and reason in GetError, and the module stays empty.

#include "core/VersionNumber.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

class LangModuleFile {
public:
    struct MenuItem {
        enum class Kind { Command, Popup, Separator };
        Kind kind = Kind::Command;
        int command = 0;
        // Mnemonics marked with '&'; an accelerator text follows unit 8 ("\b").
        std::u16string text;
        std::vector<MenuItem> items;
    };

    enum Modifier { kCtrl = 1, kShift = 2, kAlt = 4 };
    struct Accelerator {
        int command = 0;
        unsigned modifiers = 0;
        // Canonical key name: "N", "F5", "Del", "PgUp" ...
        std::u16string key;
    };

    using Menu = std::vector<MenuItem>;
    using DialogTexts = std::map<int, std::u16string>;

    static constexpr size_t kMaxFileBytes = 8u << 20;
    static constexpr size_t kMaxLineUnits = 65536;
    static constexpr int kMaxMenuDepth = 8;

    // Parses a whole module; false (module empty, error set) when the text
    // breaks any rule of the format.
    bool Parse(std::string_view bytes);
    // Reads and parses a file (path in UTF-8).
    bool LoadFile(const std::string& path);
    // Reads only the format line and the version stamp of a module file; false
    // when the file cannot be read or does not start like a module.
    static bool ReadFileVersion(const std::string& path, VersionNumber& out);

    const VersionNumber& GetVersion() const { return version_; }
    // Null when the table has no entry of that number.
    const std::u16string* FindString(int id) const;
    const Menu* FindMenu(int id) const;
    // The numbers of the module's menus, ascending.
    std::vector<int> MenuIds() const;
    const std::vector<Accelerator>* FindAccelerators(int id) const;
    const DialogTexts* FindDialog(int id) const;
    size_t CountStrings() const { return strings_.size(); }

    // "line N: reason" of the fault that stopped Parse or LoadFile.
    const std::string& GetError() const { return error_; }

private:
    enum class Section { Header, Strings, Menu, Accelerators, Dialog, End };

    bool ParseLine(std::u16string_view line);
    bool ParseHeaderLine(std::u16string_view line);
    bool ParseSectionHeader(std::u16string_view line);
    bool ParseStringLine(std::u16string_view line);
    bool ParseMenuLine(std::u16string_view line);
    bool ParseAcceleratorLine(std::u16string_view line);
    bool ParseDialogLine(std::u16string_view line);
    bool CloseSection();
    bool CheckModuleInformation();
    bool Fail(const std::string& reason);
    void Reset();

    VersionNumber version_;
    std::map<int, std::u16string> strings_;
    std::map<int, Menu> menus_;
    std::map<int, std::vector<Accelerator>> accelerators_;
    std::map<int, DialogTexts> dialogs_;
    std::string error_;

    // Reading state.
    Section section_ = Section::Header;
    int sectionId_ = 0;
    bool formatSeen_ = false;
    size_t lineNumber_ = 0;
    std::vector<Menu*> menuStack_;
};
