// "Export accounting" (5020) with its dialog 5075 worked as a user works it,
// through the scripted prompts: what the dialog opens with, what OK, Browse
// and Cancel store, and the command writing the transactions after OK.
#include "AccountingExportFixture.h"

#include "accounting/AccountingExportLauncher.h"
#include "core/LangString.h"
#include "export/AccountingTextExportLauncher.h"
#include "export/Dlg_EsportaFileModel.h"

#include <algorithm>
#include <functional>

namespace accountingexport {
namespace {

using Model = Dlg_EsportaFileModel;

// Counts LF bytes. This equals the number of lines when every line ends in CR LF and no quoted
// field holds a line end, as with the plain transactions used here.
int PlainLineCount(const fs::path& file) {
    const std::string bytes = ReadAll(file);
    return int(std::count(bytes.begin(), bytes.end(), '\n'));
}

class Dlg_EsportaFileModelTest : public AccountingExportFixture {
protected:
    void SetUp() override {
        AccountingExportFixture::SetUp();
        // The text-export launcher is installed for each test and the one it replaces is kept, so
        // the command reaches launcher_. TearDown puts the old launcher back before the fixture's
        // own teardown runs.
        previousLauncher_ = SetAccountingExportLauncher(&launcher_);
    }
    void TearDown() override {
        SetAccountingExportLauncher(previousLauncher_);
        AccountingExportFixture::TearDown();
    }

    void Store(const char* key, const std::string& value) {
        // Writes one setting under the dialog's settings key and the TIPO104 section, converting
        // both value and key from UTF-8; the tests use it to set what the dialog should open with.
        document->SetParamText(Utf8ToText(value), CStringW(Model::kSettingsKey), CStringW(u"TIPO104"),
                               Utf8ToText(key));
    }
    // The stored value, or "(none)" without the row.
    std::string Stored(const char* key) const {
        CStringW value;
        // GetParamText reports whether the row exists, which separates a missing setting from an
        // empty one.
        if (!document->GetParamText(value, CStringW(Model::kSettingsKey), CStringW(u"TIPO104"),
                                    Utf8ToText(key)))
            return "(none)";
        return TextToUtf8(value);
    }
    // The command run with the dialog worked by script.
    bool RunCommand(ContBase* logic, std::function<bool(Model&)> script) {
        // The script runs in place of the dialog when the command asks for it. Its return value
        // stands for how the dialog was left, and the tests check the command's own result.
        prompts.ScriptAccountingExport(std::move(script));
        return logic->ExecuteCommand(ContBase::kCmdExportAccounting);
    }

private:
    // Lives as long as the fixture, so the pointer handed to SetAccountingExportLauncher stays
    // valid until TearDown restores the previous launcher.
    AccountingTextExportLauncher launcher_;
    AccountingExportLauncher* previousLauncher_ = nullptr;
};

TEST_F(Dlg_EsportaFileModelTest, OpensOnTheTransactionsFormatWithItsStoredChoice) {
    // Each case opens a fresh document, stores the optional name and UTF-8 flag, and expects the
    // dialog to show them; with nothing stored, the name is empty and UTF-8 is off.
    const struct {
        const char* name;
        const char* storedName;
        const char* storedUtf8;
        const char* shownName;
        bool shownUtf8;
    } kCases[] = {
        {"nothing stored", nullptr, nullptr, "", false},
        {"name and UTF-8", "export/all.txt", "1", "export/all.txt", true},
        {"UTF-8 off", "/tmp/x.txt", "0", "/tmp/x.txt", false},
    };
    for (const auto& c : kCases) {
        ContBase* logic = Open(kDoubleEntry);
        ASSERT_NE(logic, nullptr);
        if (c.storedName) Store("FILENAME", c.storedName);
        if (c.storedUtf8) Store("UTF8", c.storedUtf8);
        bool seen = false;
        // The script cancels, so the command returns false; seen proves the dialog was actually
        // shown.
        EXPECT_FALSE(RunCommand(logic, [&](Model& dialog) {
            seen = true;
            EXPECT_EQ(dialog.GetKind(), Model::kKindTransactions) << c.name;
            for (int radio : {Model::kRadioAccounts, Model::kRadioCategories, Model::kRadioAccounting}) {
                EXPECT_FALSE(dialog.IsRadioShown(radio)) << c.name << " " << radio;
                EXPECT_FALSE(dialog.IsRadioChecked(radio)) << c.name << " " << radio;
            }
            EXPECT_TRUE(dialog.IsRadioShown(Model::kRadioTransactions));
            EXPECT_TRUE(dialog.IsRadioChecked(Model::kRadioTransactions));
            EXPECT_EQ(dialog.GetFormatCount(), 1);
            EXPECT_EQ(dialog.GetSelectedFormat(), 0);
            EXPECT_EQ(TextToUtf8(dialog.GetFormatEntryText(0)), "Transactions (text file *.txt)");
            EXPECT_TRUE(dialog.IsFileNameShown());
            EXPECT_TRUE(dialog.IsUtf8Shown());
            EXPECT_EQ(TextToUtf8(dialog.GetFileName()), c.shownName) << c.name;
            EXPECT_EQ(dialog.GetUtf8(), c.shownUtf8) << c.name;
            // ReadControls fills in the format code and filter from the controls, so those two are
            // checked only after it runs.
            dialog.ReadControls();
            EXPECT_EQ(dialog.GetFormatCode(), Model::kFormatTransactionsText);
            EXPECT_EQ(dialog.GetFilter(), LoadLangString(Model::kFilterText));
            return false; // Cancel
        }));
        EXPECT_TRUE(seen) << c.name;
        EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kAccountingExport), 1) << c.name;
        // Closing the document and clearing the recorded prompts keeps each case's prompt count at
        // exactly one.
        list.CloseAllWithoutQuestion();
        prompts.ClearAsked();
    }
}

TEST_F(Dlg_EsportaFileModelTest, KindsWithoutFormatsHideTheFileControls) {
    ContBase* logic = Open(kDoubleEntry);
    ASSERT_NE(logic, nullptr);
    // The model is used directly, without the command, so the kinds can be switched by hand after
    // SetupWindow.
    Model dialog(logic);
    dialog.SetupWindow();
    for (int radio : {Model::kRadioAccounts, Model::kRadioCategories, Model::kRadioAccounting}) {
        dialog.ChooseKind(radio);
        EXPECT_TRUE(dialog.IsRadioChecked(radio));
        EXPECT_FALSE(dialog.IsRadioChecked(Model::kRadioTransactions));
        // Accounts, categories and accounting have no formats: the list is empty, the selection is
        // -1, and the file name and UTF-8 controls are hidden.
        EXPECT_EQ(dialog.GetFormatCount(), 0) << radio;
        EXPECT_EQ(dialog.GetSelectedFormat(), -1);
        EXPECT_FALSE(dialog.IsFileNameShown());
        EXPECT_FALSE(dialog.IsUtf8Shown());
        dialog.SetFileName(CStringW(u"typed.txt"));
        // OK gives no format: the command writes nothing.
        EXPECT_TRUE(dialog.ReadControls());
        EXPECT_EQ(dialog.GetFormatCode(), 0);
    }
    // Returning to transactions selects its single format again and shows the file name.
    dialog.ChooseKind(Model::kRadioTransactions);
    EXPECT_EQ(dialog.GetSelectedFormat(), 0);
    EXPECT_TRUE(dialog.IsFileNameShown());
}

TEST_F(Dlg_EsportaFileModelTest, OkStoresTheChoiceAndWritesTheFile) {
    // Three typed names: a bare one, one inside the document folder and one in a subfolder. The
    // flag alternates, so both stored values, 1 and 0, are seen.
    const struct {
        const char* name;
        std::function<std::string(const fs::path&)> typed;
        bool utf8;
        const char* storedUtf8;
    } kCases[] = {
        {"bare name", [](const fs::path&) { return std::string("out.txt"); }, true, "1"},
        {"inside the folder", [](const fs::path& f) { return (f / "out.txt").string(); }, false, "0"},
        {"below the folder", [](const fs::path& f) { return (f / "sub" / "out.txt").string(); }, true, "1"},
    };
    for (const auto& c : kCases) {
        ContBase* logic = Open(kDoubleEntry);
        ASSERT_NE(logic, nullptr);
        // The subfolder is created before each case because writing below the folder needs it, and
        // it is removed again at the end of the case.
        fs::create_directory(File("sub"));
        const std::string typed = c.typed(Folder());
        EXPECT_TRUE(RunCommand(logic, [&](Model& dialog) {
            dialog.SetFileName(Utf8ToText(typed));
            dialog.SetUtf8(c.utf8);
            return dialog.CmOk();
        })) << c.name;
        const std::string relative =
            typed.rfind(Folder().string() + "/", 0) == 0 ? typed.substr(Folder().string().size() + 1) : typed;
        EXPECT_EQ(Stored("FILENAME"), relative) << c.name;
        EXPECT_EQ(Stored("UTF8"), c.storedUtf8) << c.name;
        // Storing a new choice marks the document modified.
        EXPECT_TRUE(document->IsModified()) << c.name;
        const fs::path written = Folder() / relative;
        // Resolving the stored name against the folder finds the written file, and the three
        // transactions give it three CR LF lines.
        EXPECT_EQ(PlainLineCount(written), 3) << c.name;

        // The same choice again: the file is written, the document stays unmodified.
        document->SetModified(false);
        // The file is removed so that finding it after the second run proves it was written again.
        fs::remove(written);
        EXPECT_TRUE(RunCommand(logic, [&](Model& dialog) {
            // The dialog reopens with the stored relative name and flag, not with the absolute
            // path typed before.
            EXPECT_EQ(TextToUtf8(dialog.GetFileName()), relative) << c.name;
            EXPECT_EQ(dialog.GetUtf8(), c.utf8) << c.name;
            return dialog.CmOk();
        })) << c.name;
        EXPECT_FALSE(document->IsModified()) << c.name;
        EXPECT_TRUE(fs::exists(written)) << c.name;
        list.CloseAllWithoutQuestion();
        // Removing the subfolder and the bare file keeps the next case from finding them already
        // there.
        fs::remove_all(File("sub"));
        fs::remove(File("out.txt"));
    }
}

TEST_F(Dlg_EsportaFileModelTest, EmptyNameAndCancelWriteNothing) {
    // An empty name refused by OK and a plain Cancel must both leave no setting, no modification
    // and no file.
    const struct {
        const char* name;
        std::function<bool(Model&)> script;
    } kCases[] = {
        {"OK with an empty name stays open",
         [](Model& dialog) {
             dialog.SetFileName(CStringW());
             // OK with an empty name returns false and keeps the dialog open instead of closing it
             // with OK.
             EXPECT_FALSE(dialog.CmOk());
             EXPECT_FALSE(dialog.IsClosedWithOk());
             // Left open by the script: as if cancelled.
             return true;
         }},
        {"Cancel",
         [](Model& dialog) {
             // Values set before Cancel must not be stored.
             dialog.SetFileName(CStringW(u"cancelled.txt"));
             dialog.SetUtf8(true);
             return false;
         }},
    };
    for (const auto& c : kCases) {
        ContBase* logic = Open(kDoubleEntry);
        ASSERT_NE(logic, nullptr);
        EXPECT_FALSE(RunCommand(logic, c.script)) << c.name;
        EXPECT_EQ(Stored("FILENAME"), "(none)") << c.name;
        EXPECT_EQ(Stored("UTF8"), "(none)") << c.name;
        EXPECT_FALSE(document->IsModified()) << c.name;
        EXPECT_EQ(OtherFiles(), 0) << c.name;
        list.CloseAllWithoutQuestion();
    }
}

TEST_F(Dlg_EsportaFileModelTest, BrowseOffersTheTextFilterAndGivesNamesInTheFolderRelative) {
    // Browse shows a name chosen inside or below the folder relative to it and one outside it in
    // full; after a cancelled choice it keeps the typed name.
    const struct {
        const char* name;
        std::function<std::string(const fs::path&)> chosen;
        std::function<std::string(const fs::path&)> shown;
    } kCases[] = {
        {"inside", [](const fs::path& f) { return (f / "chosen.txt").string(); },
         [](const fs::path&) { return std::string("chosen.txt"); }},
        {"below", [](const fs::path& f) { return (f / "a" / "chosen.txt").string(); },
         [](const fs::path&) { return std::string("a/chosen.txt"); }},
        {"outside", [](const fs::path&) { return std::string("/var/tmp/chosen.txt"); },
         [](const fs::path&) { return std::string("/var/tmp/chosen.txt"); }},
        {"cancelled", nullptr, [](const fs::path&) { return std::string("typed.txt"); }},
    };
    ContBase* logic = Open(kDoubleEntry);
    ASSERT_NE(logic, nullptr);
    for (const auto& c : kCases) {
        Model dialog(logic);
        dialog.SetupWindow();
        dialog.SetFileName(CStringW(u"typed.txt"));
        // Clearing the recorded file dialogs lets each case check the single one that Browse
        // opens.
        prompts.fileDialogs.clear();
        if (c.chosen)
            prompts.ScriptFile(Utf8ToText(c.chosen(Folder())));
        else
            prompts.ScriptFileCancel();
        // Browse returns true only when a file was chosen.
        EXPECT_EQ(dialog.Browse(), c.chosen != nullptr) << c.name;
        EXPECT_EQ(TextToUtf8(dialog.GetFileName()), c.shown(Folder())) << c.name;
        ASSERT_EQ(prompts.fileDialogs.size(), 1u) << c.name;
        const PromptService::FileChoice& asked = prompts.fileDialogs[0];
        EXPECT_TRUE(asked.save);
        EXPECT_EQ(asked.filter, LoadLangString(Model::kFilterText));
        EXPECT_EQ(TextToUtf8(asked.defaultExtension), "txt");
        // The typed bare name is offered resolved against the document folder, in a save dialog
        // with the text filter and the txt extension.
        EXPECT_EQ(TextToUtf8(asked.initialFile), (Folder() / "typed.txt").string());
    }
    // Browse stores nothing.
    EXPECT_EQ(Stored("FILENAME"), "(none)");
}

TEST_F(Dlg_EsportaFileModelTest, NothingIsAskedWithoutAWindowOrWhileSilent) {
    ContBase* logic = Open(kDoubleEntry);
    ASSERT_NE(logic, nullptr);
    bool asked = false;
    const auto script = [&](Model& dialog) {
        asked = true;
        dialog.SetFileName(CStringW(u"out.txt"));
        return dialog.CmOk();
    };
    // Without a message window, and then also without an active document window, the command must
    // fail before asking: the script never runs and no file appears.
    messages.SetWindow(nullptr);
    EXPECT_FALSE(RunCommand(logic, script));
    document->SetActiveWindow(nullptr);
    EXPECT_FALSE(RunCommand(logic, script));
    EXPECT_FALSE(asked);
    EXPECT_FALSE(fs::exists(File("out.txt")));
}

} // namespace
} // namespace accountingexport
