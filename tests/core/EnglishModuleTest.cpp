// The program's own English module: it parses, holds the texts that files,
// exports and the interface depend on exactly as written (blanks, odd
// spellings and separators included), and its menus, keys and dialog texts
// have the shape the code that loads them expects.
#include "core/LangModuleFile.h"
#include "core/LanguageModules.h"
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using MenuItem = LangModuleFile::MenuItem;

const std::string kModulePath = std::string(ORV_SOURCE_DIR) + "/resources/lang/orv5000.enu";

std::u16string Str(const std::u16string* text) {
    return text ? *text : u"<none>";
}

// The text of the first item with that command, searched through every popup.
const std::u16string* FindItemText(const LangModuleFile::Menu& items, int command) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Command && item.command == command) return &item.text;
        if (item.kind == MenuItem::Kind::Popup)
            if (const std::u16string* text = FindItemText(item.items, command)) return text;
    }
    return nullptr;
}

class EnglishModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        english_ = GetProgramModule();
        if (!english_) {
            // Say why: the source file gives the parser's line and reason.
            LangModuleFile file;
            file.LoadFile(kModulePath);
            FAIL() << "the compiled-in English module did not parse: " << file.GetError();
        }
    }
    const LangModuleFile* english_ = nullptr;
};

TEST_F(EnglishModuleTest, TheSourceFileIsTheCompiledInModule) {
    LangModuleFile file;
    ASSERT_TRUE(file.LoadFile(kModulePath)) << file.GetError();
    EXPECT_TRUE(file.GetVersion() == english_->GetVersion());
    EXPECT_EQ(file.CountStrings(), english_->CountStrings());
    // Several hundred texts: a module cut down to its header would still parse.
    EXPECT_GT(english_->CountStrings(), 800u);
}

TEST_F(EnglishModuleTest, TextsAreKeptExactly) {
    const struct {
        int id;
        std::u16string text;
    } texts[] = {
        // Module information.
        {1262, u"English"},
        {1263, u"enu"},
        {1264, u"9"},
        {1265, u"English"},
        {1266, u"1252"},
        // Blanks at the end are part of the text.
        {3108, u"Save changes?:  "},
        {3425, u"auto_backup "},
        {3024, u"Invalid date "},
        {3717, u"HashTotal;Total Hash "},
        // Product name, document extension and the open-file filter.
        {3201, u"Orvane"},
        {3426, u"qv2"},
        {3421, u"Orvane (*.qv2)|*.qv2|All files (*.*)|*.*|"},
        {3140, u"Cannot register the file type: the file-type entries in the user's data folder cannot be written"},
        {3440, u"Files with secure extension (@1)|@2|All files (*.*)|*.*|"},
        // Line breaks, odd spellings and platform words stay as they are.
        {3079,
         u"Language direcrory not found.\n Check your installation you have probably moved the exe file."},
        {3056, u"Field non found"},
        {3601, u"Sytem field: cannot delete"},
        {6046, u"CategoryAmount;Category Amt;Amount registred on the category"},
        {3136,
         u"Warning: the two accounting files are not of exactly the same type. \nData loss is possible. "
         u"Continue anyway?"},
        // Column and table names in their full form, whose parts become XML names and headers.
        {3712, u"Date;Date"},
        {3719, u"FileName;File Name"},
        {3203, u"FileInfo;Info file"},
        {3206, u"Base;Base"},
        {3360, u"Index;Index"},
        {3361, u"SysCod;SysCod"},
        {5095, u"ExpirationDate;Exp. Date;Expiration Date"},
        // Messages with places for values, and run-time menu texts with their keys.
        {3118, u"More recent version on file (@1). Could be some incompatible data."},
        {3314, u"&Undo operation\bCtrl+Z"},
        // Rounding type names, the half-even ones written for this module.
        {3625, u"Statistical (Half even)"},
        {3626, u"Commercial/Arithmetic (Half up)"},
        {3627, u"Statistical (compatible Version 4)"},
        {3628, u"Commercial/Arithmetic (compatible Version 4)"},
        // Command language errors and extraction conditions, loaded by the core.
        {3085, u"File not found"},
        {3092, u"COMMAND ERROR:"},
        {3565, u"= Equal"},
        {3576, u"Not blank"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(Str(english_->FindString(t.id)), t.text) << t.id;
    // A number the texts declare absent stays absent, so its caller's fallback shows.
    EXPECT_EQ(english_->FindString(5315), nullptr);
}

TEST_F(EnglishModuleTest, MonthAndDayNames) {
    const char16_t* months[] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                u"July",    u"August",   u"September", u"October", u"November", u"December"};
    const char16_t* monthAbbreviations[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                            u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(Str(english_->FindString(1010 + i)), monthAbbreviations[i]) << 1010 + i;
        EXPECT_EQ(Str(english_->FindString(1022 + i)), months[i]) << 1022 + i;
    }
    const char16_t* days[] = {u"Monday", u"Tuesday",  u"Wednesday", u"Thursday",
                              u"Friday", u"Saturday", u"Sunday"};
    const char16_t* dayAbbreviations[] = {u"Mon", u"Tue", u"Wed", u"Thur", u"Fri", u"Sat", u"Sun"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Str(english_->FindString(1040 + i)), dayAbbreviations[i]) << 1040 + i;
        EXPECT_EQ(Str(english_->FindString(1047 + i)), days[i]) << 1047 + i;
    }
}

TEST_F(EnglishModuleTest, TableWindowMenuBar) {
    const LangModuleFile::Menu* bar = english_->FindMenu(3051);
    ASSERT_NE(bar, nullptr);
    std::vector<std::u16string> popups;
    for (const MenuItem& item : *bar) {
        EXPECT_EQ(item.kind, MenuItem::Kind::Popup);
        popups.push_back(item.text);
    }
    EXPECT_EQ(popups, (std::vector<std::u16string>{u"&File", u"&Edit", u"&Data", u"F&ormat", u"&Tools"}));
    const struct {
        int command;
        std::u16string text;
    } items[] = {
        {2145, u"&Save\bCtrl+S"},
        {24337, u"&Print...\bCtrl+P"},
        {2176, u"&Insert rows...\bCtrl+ +"},
        {2194, u"Go to &original row\bShift+F5"},
        {2215, u"12 &points bold"},
    };
    for (const auto& i : items)
        EXPECT_EQ(Str(FindItemText(*bar, i.command)), i.text) << i.command;
}

TEST_F(EnglishModuleTest, MenuDigestOfTheTableWindowMenuBarIsStable) {
    // The digest of the top-level texts of menu 3051; pinned once computed so
    // that a changed menu bar cannot go unnoticed.
    CStringW digest;
    GetLanguageModules()->GetModuleInfo(digest, 6, english_);
    EXPECT_EQ(TextToUtf8(digest), "F98AF10DD83000158C0D848BD660AE95");
}

TEST_F(EnglishModuleTest, MenusAppendedAsPopupsStartWithTheirPopup) {
    // The window menu builder appends the first popup of each of these menus,
    // titled with its caption text; a menu without one would add nothing.
    const struct {
        int menu;
        int caption;
        int someCommand;
        std::u16string itemText;
    } menus[] = {
        {3052, 3271, 2000, u"&Copyright and Info..."},
        {3053, 3272, 2285, u"&Hide current table"},
        {9010, 9001, 5019, u"&Import to accounting..."},
        {9017, 9002, 5010, u"Re&curring transactions"},
        {6010, 6060, 2260, u"Recalculate &balance and totals\bF9"},
        {6011, 6061, 5000, u"Loc&k transactions..."},
        {6012, 6062, 5019, u"&Import  to accounting..."},
        {6013, 6064, 5016, u"Updat&e opening balances..."},
        {7210, 7211, 7201, u"Print label &2..."},
        {7400, 7410, 5000, u"&Create new exchange rate series"},
    };
    for (const auto& m : menus) {
        const LangModuleFile::Menu* menu = english_->FindMenu(m.menu);
        ASSERT_NE(menu, nullptr) << m.menu;
        ASSERT_FALSE(menu->empty()) << m.menu;
        const MenuItem& first = menu->front();
        EXPECT_EQ(first.kind, MenuItem::Kind::Popup) << m.menu;
        EXPECT_FALSE(first.items.empty()) << m.menu;
        const std::u16string* caption = english_->FindString(m.caption);
        ASSERT_NE(caption, nullptr) << m.caption;
        EXPECT_FALSE(caption->empty()) << m.caption;
        EXPECT_EQ(Str(FindItemText(first.items, m.someCommand)), m.itemText) << m.menu;
    }
    // The double-entry recalculation names group totals, the cash book's balances.
    EXPECT_EQ(Str(FindItemText(*english_->FindMenu(9010), 2260)), u"Recalculate &group totals\bF9");
    // The frame without a document has its own menu, to which Help is appended.
    const LangModuleFile::Menu* frame = english_->FindMenu(3050);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Str(FindItemText(*frame, 2141)), u"&New...");
    EXPECT_EQ(Str(FindItemText(*frame, 2144)), u"Close &all");
}

TEST_F(EnglishModuleTest, AcceleratorTables) {
    using A = LangModuleFile;
    const struct {
        int table;
        int command;
        unsigned modifiers;
        std::u16string key;
    } keys[] = {
        {2500, 2145, A::kCtrl, u"S"},
        {2500, 2194, A::kShift, u"F5"},
        {2500, 2537, 0, u"Enter"},
        {2500, 2537, 0, u"Tab"},
        {2500, 2149, A::kShift, u"Ins"},
        {2500, 2169, A::kAlt, u"Backspace"},
        {2500, 2575, A::kCtrl | A::kShift, u"Enter"},
        {2500, 2260, 0, u"F9"},
        {2501, 2141, A::kCtrl, u"N"},
        {2502, 2553, 0, u"F6"},
        {2539, 2532, 0, u"Tab"},
        {2539, 2531, A::kShift, u"Tab"},
        {3029, 24337, 0, u"P"},
        {3029, 3025, 0, u"Esc"},
    };
    for (const auto& k : keys) {
        const std::vector<A::Accelerator>* table = english_->FindAccelerators(k.table);
        ASSERT_NE(table, nullptr) << k.table;
        bool found = false;
        for (const A::Accelerator& a : *table)
            found = found || (a.command == k.command && a.modifiers == k.modifiers && a.key == k.key);
        EXPECT_TRUE(found) << k.table << " " << k.command;
    }
    // One key, one command: a key bound twice in a table would shadow a command.
    for (const int id : {2500, 2501, 2502, 2539, 3029}) {
        const std::vector<A::Accelerator>& table = *english_->FindAccelerators(id);
        for (size_t i = 0; i < table.size(); ++i)
            for (size_t j = i + 1; j < table.size(); ++j)
                EXPECT_FALSE(table[i].modifiers == table[j].modifiers && table[i].key == table[j].key)
                    << id << ": commands " << table[i].command << " and " << table[j].command;
    }
}

TEST_F(EnglishModuleTest, DialogTexts) {
    const struct {
        int dialog;
        int control;
        std::u16string text;
    } texts[] = {
        {4049, 0, u"Search"},
        {4049, 14, u"Search tex&t:"},
        {4052, 0, u"Replace"},
        {4055, 35, u"&Associate '.@1' files to this program"},
        {4070, 22, u" Wrap &text"},
        {4061, 10, u"Field& list "},
        {5001, 0, u"VAT/Sales tax "},
        {5080, 27, u"&Don\u2019t import transactions with already existing date and amount"},
        {4088, 104, u"Now printing Page %d"},
        {9008, 25, u"By Semes&ter"},
    };
    for (const auto& t : texts) {
        const LangModuleFile::DialogTexts* dialog = english_->FindDialog(t.dialog);
        ASSERT_NE(dialog, nullptr) << t.dialog;
        const auto it = dialog->find(t.control);
        EXPECT_EQ(it == dialog->end() ? std::u16string(u"<none>") : it->second, t.text)
            << t.dialog << "/" << t.control;
    }
}

} // namespace
