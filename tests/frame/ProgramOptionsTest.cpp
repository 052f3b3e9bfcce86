// The program options dialog: its checks keep it open on out-of-range
// numbers, the extensions are normalised, the language rows begin with the
// default language, autosave drives its interval; in the window the command
// opens it and OK takes effect at once while Cancel changes nothing.
#include "AppWindowFixture.h"
#include "../core/TestEnvironment.h"

#include "app/frame/DlgImpostazioniBase.h"
#include "app/frame/InfoPaneWidget.h"
#include "app/frame/QtPromptService.h"
#include "app/frame/TLComboBox.h"
#include "app/frame/TLEdit.h"
#include "core/LangString.h"
#include "core/LanguageIds.h"
#include "core/LanguageModules.h"
#include "core/ProductConstants.h"
#include "grid/FontCache.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>

namespace {

// Looks up a control by its dialog id and casts it to TLEdit; qobject_cast gives null when the
// widget is of another type, and the callers use the result without checking it.
TLEdit* Edit(OrvDialogWindow& dialog, int id) {
    return qobject_cast<TLEdit*>(dialog.Item(id));
}

// Same lookup for check boxes, null when the id names a widget that is not a QCheckBox.
QCheckBox* Check(OrvDialogWindow& dialog, int id) {
    return qobject_cast<QCheckBox*>(dialog.Item(id));
}

// ASSERT_NE inside a void helper returns only from this helper, not from the calling test; the
// streamed id names the missing button in the failure message.
void Click(OrvDialogWindow& dialog, int id) {
    auto* button = qobject_cast<QAbstractButton*>(dialog.Item(id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

// Each case types one value into one field of a fresh dialog and presses OK; the cases sit on both
// sides of each bound: zoom 20 to 300, undo 0 to 30, info lines up to 20 (21 refused, 0 taken).
TEST(ProgramOptionsDialogTest, OutOfRangeNumbersKeepItOpen) {
    using D = DlgImpostazioniBase;
    const struct {
        int control;
        const char* text;
        bool closes;
    } cases[] = {
        {D::kControlZoom, "19", false},      {D::kControlZoom, "301", false},
        {D::kControlZoom, "20", true},       {D::kControlZoom, "300", true},
        // The undo history keeps at most 30 steps: more is not offered.
        {D::kControlUndo, "31", false},      {D::kControlUndo, "100", false},
        {D::kControlUndo, "30", true},       {D::kControlUndo, "0", true},
        {D::kControlInfoLines, "21", false}, {D::kControlInfoLines, "0", true},
    };
    // A new ProgramSettings and dialog for every case, so the text typed in one case never reaches
    // the next.
    for (const auto& c : cases) {
        // Adds the control id and the typed text to any failure, since the loop body is the same
        // for every case.
        SCOPED_TRACE(std::to_string(c.control) + " " + c.text);
        ProgramSettings settings;
        D dialog(nullptr, settings);
        // The dialog must be shown so that isVisible can tell afterwards whether OK closed it or
        // the check kept it open.
        dialog.show();
        Edit(dialog, c.control)->setText(QString::fromUtf8(c.text));
        Click(dialog, OrvDialogWindow::kIdOk);
        EXPECT_EQ(dialog.isVisible(), !c.closes);
        if (c.closes) {
            // A dialog that closed must have closed as accepted with OK, not by any other button.
            EXPECT_EQ(dialog.result(), OrvDialogWindow::kIdOk);
        }
    }
}

// A stored MaxUndo of 80 exceeds the 30 steps the history keeps: the field shows 30, and OK writes
// 30 back, so the stored value is replaced rather than carried through.
TEST(ProgramOptionsDialogTest, AStoredUndoDepthAboveWhatTheHistoryKeepsShowsAsItsMaximum) {
    ProgramSettings settings;
    settings.MaxUndo = 80;
    DlgImpostazioniBase dialog(nullptr, settings);
    dialog.show();
    EXPECT_EQ(Edit(dialog, DlgImpostazioniBase::kControlUndo)->text(), QStringLiteral("30"));
    Click(dialog, OrvDialogWindow::kIdOk);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.settings.MaxUndo, 30);
}

// With autosave off and an interval of 0 the interval field starts disabled and blank, so 0 shows
// as empty text rather than "0".
TEST(ProgramOptionsDialogTest, AutosaveIntervalIsCheckedOnlyWhenAutosaveIsOn) {
    ProgramSettings settings;
    settings.SaveAutomatically = false;
    settings.SaveInterval = 0;
    DlgImpostazioniBase dialog(nullptr, settings);
    dialog.show();
    TLEdit* interval = Edit(dialog, DlgImpostazioniBase::kControlInterval);
    EXPECT_FALSE(interval->isEnabled());
    EXPECT_EQ(interval->text(), QString());
    // Checking it with an empty interval fills "10"; unchecking disables it.
    Click(dialog, DlgImpostazioniBase::kControlAutosave);
    EXPECT_TRUE(Check(dialog, DlgImpostazioniBase::kControlAutosave)->isChecked());
    EXPECT_TRUE(interval->isEnabled());
    EXPECT_EQ(interval->text(), QStringLiteral("10"));
    // 2001 is out of range: OK keeps the dialog open, and the field then shows "10" again.
    interval->setText(QStringLiteral("2001"));
    Click(dialog, OrvDialogWindow::kIdOk);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(interval->text(), QStringLiteral("10"));
    // Unchecking autosave disables the field; "0" is then accepted because the interval is checked
    // only while autosave is on.
    Click(dialog, DlgImpostazioniBase::kControlAutosave);
    EXPECT_FALSE(interval->isEnabled());
    interval->setText(QStringLiteral("0"));
    Click(dialog, OrvDialogWindow::kIdOk);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.settings.SaveAutomatically);
}

// Seeds the settings, checks that each control shows them, then edits the controls and reads the
// values back after OK.
TEST(ProgramOptionsDialogTest, ControlsAreReadBackOnOk) {
    ProgramSettings settings;
    settings.LangIDProgram = 0;
    settings.LimitSmartFill = 50;
    settings.CheckForProgramUpdate = true;
    // Blanks at its end are not part of the face.
    settings.FontName = Utf8ToText("DejaVu Sans ");
    DlgImpostazioniBase dialog(nullptr, settings);
    dialog.show();
    auto* font = qobject_cast<TLComboBox*>(dialog.Item(DlgImpostazioniBase::kControlFont));
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->count(), 0);
    // rfind(prefix, 0) == 0 is a starts-with test: the search may only match at position 0.
    EXPECT_EQ(TextToUtf8(font->GetText()).rfind("DejaVu Sans", 0), 0u) << TextToUtf8(font->GetText());
    auto* language = qobject_cast<TLComboBox*>(dialog.Item(DlgImpostazioniBase::kControlLanguage));
    ASSERT_NE(language, nullptr);
    // LangIDProgram 0 selects the first row, the default-language row.
    EXPECT_EQ(language->GetCurSel(), 0);
    // The default row names the locale's language when its module is there.
    const std::string first = language->itemText(0).toStdString();
    // The first row begins with language string 3170; the full text with the locale's language in
    // brackets is checked only when that module is installed.
    EXPECT_EQ(first.rfind(TextToUtf8(LoadLangString(3170)), 0), 0u) << first;
    const int localeLanguage = PrimaryLanguageOf(GetUserLocaleId());
    if (GetLanguageModules()->IsAvailable(localeLanguage)) {
        CStringW name;
        GetLanguageModules()->GetDisplayName(name, localeLanguage, true);
        EXPECT_EQ(first, TextToUtf8(LoadLangString(3170)) + " [" + TextToUtf8(name) + "]");
    }
    // The default row plus one module row, which is all the test's module folder holds.
    EXPECT_EQ(language->count(), 2);
    EXPECT_EQ(Edit(dialog, DlgImpostazioniBase::kControlSmartFill)->text(), QStringLiteral("50"));
    EXPECT_EQ(dialog.Item(DlgImpostazioniBase::kControlAssociate)->property("text").toString(),
              QStringLiteral("&Associate '.qv2' files to this program"));
    EXPECT_TRUE(dialog.Item(DlgImpostazioniBase::kControlAssociate)->isEnabled());

    // ".PDF  .Txt" becomes " pdf txt": lower case, each dot turned into a blank, runs of blanks
    // collapsed to one; "-5" in smart fill is stored as 0 and does not block OK.
    Edit(dialog, DlgImpostazioniBase::kControlSecureExtensions)->setText(QStringLiteral(".PDF  .Txt"));
    Edit(dialog, DlgImpostazioniBase::kControlSmartFill)->setText(QStringLiteral("-5"));
    Check(dialog, DlgImpostazioniBase::kControlUpdates)->setChecked(false);
    Click(dialog, OrvDialogWindow::kIdOk);
    // ASSERT so the settings are read only when OK really closed the dialog.
    ASSERT_FALSE(dialog.isVisible());
    EXPECT_EQ(TextToUtf8(dialog.settings.SecureFileExt), " pdf txt");
    EXPECT_EQ(dialog.settings.LimitSmartFill, 0);
    EXPECT_FALSE(dialog.settings.CheckForProgramUpdate);
    // The language row was left alone, so the stored language stays 0.
    EXPECT_EQ(dialog.settings.LangIDProgram, 0);
    EXPECT_EQ(TextToUtf8(dialog.settings.FontName).rfind("DejaVu Sans", 0), 0u);
}

// "Associate" registers the file type for the user at once, in the user's data folder.
TEST(ProgramOptionsDialogTest, AssociateRegistersTheFileTypeForTheUser) {
    // The folder is removed first so files from an earlier run cannot satisfy the checks below.
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "orv-associate-test";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    ScopedEnvironment env;
    // The XDG data and config locations are pointed into the temporary folder, where the test then
    // looks for the written files.
    env.Set("XDG_DATA_HOME", data.string());
    env.Set("XDG_CONFIG_DIRS", (data / "machine").string());
    env.Set("XDG_CONFIG_HOME", (data / "config").string());
    ProgramSettings settings;
    DlgImpostazioniBase dialog(nullptr, settings);
    dialog.show();
    // The click alone registers the type; no OK is pressed, and both the desktop entry and the
    // MIME package file must exist afterwards.
    Click(dialog, DlgImpostazioniBase::kControlAssociate);
    EXPECT_TRUE(std::filesystem::is_regular_file(data / "applications" / "orvane.desktop"));
    EXPECT_TRUE(std::filesystem::is_regular_file(data / "mime" / "packages" / "orvane-mime.xml"));
    std::filesystem::remove_all(data);
}

// Traces of the normalising rule: "doc   xls" collapses to "doc xls", ".." becomes a single blank,
// "a.b" becomes "a b", and empty stays empty.
TEST(ProgramOptionsDialogTest, ExtensionsAreNormalised) {
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {".PDF  .Txt", " pdf txt"}, {"doc   xls", "doc xls"}, {"", ""}, {"..", " "}, {"a.b", "a b"},
    };
    // NormaliseExtensions is static, so no dialog is built for these cases.
    for (const auto& c : cases)
        EXPECT_EQ(TextToUtf8(DlgImpostazioniBase::NormaliseExtensions(Utf8ToText(c.typed))), c.stored)
            << c.typed;
}

// The folder chooser is replaced by a lambda that records the folder it was offered and answers
// "/home/books"; returning true means a folder was chosen.
TEST(ProgramOptionsDialogTest, BrowseTakesTheChosenFolder) {
    ProgramSettings settings;
    settings.DirAtStart = Utf8ToText("/start");
    DlgImpostazioniBase dialog(nullptr, settings);
    CStringW offered;
    dialog.SetFolderChooser([&](CStringW& folder) {
        offered = folder;
        folder = Utf8ToText("/home/books");
        return true;
    });
    dialog.show();
    Click(dialog, DlgImpostazioniBase::kControlBrowse);
    // The chooser is offered the stored start folder, and the folder field then shows the chosen
    // one.
    EXPECT_EQ(TextToUtf8(offered), "/start");
    EXPECT_EQ(Edit(dialog, DlgImpostazioniBase::kControlFolder)->text(), QStringLiteral("/home/books"));
}

class ProgramOptionsInTheWindowTest : public AppWindowFixture {
protected:
    // Puts the fixture's prompts_ back before the base tear-down, so dialogs_ is not left
    // installed after a test that stopped early.
    void TearDown() override {
        SetPromptService(&prompts_);
        AppWindowFixture::TearDown();
    }
    // Runs the command with the real dialog, answered by `answer`.
    void RunOptions(const std::function<void(DlgImpostazioniBase&)>& answer) {
        // The real Qt prompt service is installed for the run so the command opens the actual
        // dialog.
        SetPromptService(&dialogs_);
        bool seen = false;
        // A zero-delay single shot fires once the command's modal loop is running; the lambda
        // finds the dialog as the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<DlgImpostazioniBase*>(QApplication::activeModalWidget());
            // A failed ASSERT here leaves only the lambda, and seen stays false for the check
            // after the command.
            ASSERT_NE(dialog, nullptr);
            seen = true;
            // Confirms the command opened the program options dialog by its dialog id.
            EXPECT_EQ(dialog->GetDialogId(), 4055);
            answer(*dialog);
            // Closes the dialog if the answer left it open, so the modal loop ends and RunCommand
            // returns.
            if (dialog->isVisible()) dialog->close();
        });
        // RunCommand returns only after the modal dialog has ended.
        EXPECT_TRUE(Frame().RunCommand(ShBaseClient::kCmdProgramOptions));
        EXPECT_TRUE(seen);
        SetPromptService(&prompts_);
    }
    QtPromptService dialogs_;
};

// Cancel with a changed zoom must leave the live settings as before; OK with zoom 250 and 12 info
// lines must change the settings, the screen fonts and the info pane at once.
TEST_F(ProgramOptionsInTheWindowTest, OkTakesEffectAndCancelChangesNothing) {
    Start();
    EXPECT_TRUE(Frame().QueryCommand(ShBaseClient::kCmdProgramOptions).enabled);
    ProgramSettings& settings = *app_->GetSettings();
    // A copy taken before the first run, to compare against after Cancel.
    const ProgramSettings before = settings;
    RunOptions([](DlgImpostazioniBase& dialog) {
        Edit(dialog, DlgImpostazioniBase::kControlZoom)->setText(QStringLiteral("250"));
        Click(dialog, OrvDialogWindow::kIdCancel);
    });
    EXPECT_EQ(settings.Zoom, before.Zoom);
    EXPECT_EQ(TextToUtf8(settings.SecureFileExt), TextToUtf8(before.SecureFileExt));

    const FontCacheEntry* font = GetScreenFont(0);
    ASSERT_NE(font, nullptr);
    const int lineHeightBefore = font->LineHeight();
    InfoPaneWidget* pane = Frame().GetInfoPane();
    ASSERT_NE(pane, nullptr);
    const int paneBefore = pane->height();
    RunOptions([](DlgImpostazioniBase& dialog) {
        Edit(dialog, DlgImpostazioniBase::kControlZoom)->setText(QStringLiteral("250"));
        Edit(dialog, DlgImpostazioniBase::kControlInfoLines)->setText(QStringLiteral("12"));
        Click(dialog, OrvDialogWindow::kIdOk);
    });
    EXPECT_EQ(settings.Zoom, 250);
    EXPECT_EQ(settings.LinesInfoWin, 12);
    // The screen fonts are made again at the new zoom.
    font = GetScreenFont(0);
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->LineHeight(), lineHeightBefore);
    // More info lines make the pane taller without reopening the window.
    EXPECT_GT(pane->height(), paneBefore);
}

TEST_F(ProgramOptionsInTheWindowTest, ANewLanguageRetitlesTheMenus) {
    Start();
    // A language folder with the English module and a small German one.
    const std::filesystem::path langs = folder_ / "langdll";
    std::filesystem::create_directories(langs);
    // The English module is copied in beside the hand-written German one.
    std::filesystem::copy_file(std::filesystem::path(ORV_SOURCE_DIR) / "resources/lang/orv5000.enu",
                               langs / "orv5000.enu");
    {
        std::ofstream german(langs / "orv5000.deu");
        // The module header carries the running program's version text, followed by a few strings
        // and two menu sections.
        german << "orvlang 1\nversion " << TextToUtf8(GetProgramVersionText()) << "\n\n[strings]\n"
               << "1262 Deutsch\n1263 deu\n1264 7\n1265 German\n1266 1252\n3200 Meldungen\n3271 &Hilfe\n"
               << "\n[menu 3050]\npopup &Datei\n    item 24310 &Beenden\nend\n"
               << "\n[menu 3052]\npopup &Hilfe\n    item 2000 &Info...\nend\n\n[end]\n";
    }
    LanguageModules* modules = GetLanguageModules();
    const CStringW installed = modules->GetFolder();
    // The language folder is set with a trailing separator.
    modules->SetFolder(Utf8ToText(langs.string() + "/"));
    RunOptions([](DlgImpostazioniBase& dialog) {
        auto* language = qobject_cast<TLComboBox*>(dialog.Item(DlgImpostazioniBase::kControlLanguage));
        // The row is found by its start, since a row may carry more text after the language name.
        const int german = language->findText(QStringLiteral("Deutsch"), Qt::MatchStartsWith);
        ASSERT_GE(german, 0);
        language->setCurrentIndex(german);
        Click(dialog, OrvDialogWindow::kIdOk);
    });
    EXPECT_EQ(app_->GetSettings()->LangIDProgram, 7);
    // After OK the menu bar shows the German module's menu titles.
    EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"&Datei", "&Hilfe"}));
    // Restores the installed folder and sets language 9 so later tests do not run with the test
    // module.
    modules->SetFolder(installed);
    modules->SetCurrentLanguage(9);
}

} // namespace
