// The first-run language choice and the window after a change of language:
// the choice is offered only with more than one module and only when the
// stored state asks for it; a change rebuilds the menus from the new module.
#include "AppWindowFixture.h"

#include "app/CCmdExecute.h"
#include "app/frame/Pr2MDIChild.h"
#include "services/CmdExecute_param.h"
#include "core/LangString.h"
#include "core/LanguageModules.h"

#include <QMenu>

#include <fstream>

namespace {

class LanguageChoiceTest : public AppWindowFixture {
protected:
    // A language folder holding the English module and a small German one
    // whose menus carry German titles.
    CStringW FolderWithGerman() {
        const std::filesystem::path langs = folder_ / "langdll";
        std::filesystem::create_directories(langs);
        std::filesystem::copy_file(std::filesystem::path(ORV_SOURCE_DIR) / "resources/lang/orv5000.enu",
                                   langs / "orv5000.enu");
        std::ofstream german(langs / "orv5000.deu");
        german << "orvlang 1\nversion " << TextToUtf8(GetProgramVersionText()) << "\n\n[strings]\n"
               << "1262 Deutsch\n1263 deu\n1264 7\n1265 German\n1266 1252\n3200 Meldungen\n3271 &Hilfe\n"
               << "\n[menu 3050]\npopup &Datei\n    item 24310 &Beenden\nend\n"
               << "\n[menu 3052]\npopup &Hilfe\n    item 2000 &Info...\nend\n\n[end]\n";
        return Utf8ToText(langs.string() + "/");
    }
};

TEST_F(LanguageChoiceTest, OfferedOnlyWithSeveralModulesAndWhenTheStoredStateAsks) {
    Start();
    LanguageModules* modules = GetLanguageModules();
    const CStringW installed = modules->GetFolder();
    ProgramSettings& settings = *app_->GetSettings();
    // The build tree holds English only.
    EXPECT_FALSE(Pr2AppWindow::ShouldChooseLanguage());

    modules->SetFolder(FolderWithGerman());
    ASSERT_TRUE(modules->IsAvailable(7));
    struct Case {
        const char16_t* versionStarted;
        int language;
        bool asks;
    };
    const Case cases[] = {
        // A later start of this version: asked only when the chosen module is gone.
        {u"5.0.12", 0, false},
        {u"5.0.12", 7, false},
        {u"5.0.12", 1036, true},
    };
    for (const Case& c : cases) {
        settings.ProgramVersionStarted = CStringW(c.versionStarted);
        settings.LangIDProgram = c.language;
        EXPECT_EQ(Pr2AppWindow::ShouldChooseLanguage(), c.asks) << c.language;
    }
    modules->SetFolder(installed);
}

TEST_F(LanguageChoiceTest, AChangeOfLanguageRebuildsMenusAndCaptions) {
    Start();
    LanguageModules* modules = GetLanguageModules();
    const CStringW installed = modules->GetFolder();
    modules->SetFolder(FolderWithGerman());
    ASSERT_EQ(modules->SetCurrentLanguage(7), 7);
    Frame().RefreshAfterLanguageChange();
    EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"&Datei", "&Hilfe"}));
    ASSERT_NE(Client().GetMessageChild(), nullptr);
    EXPECT_EQ(TextToUtf8(Client().GetMessageChild()->GetWindowCaption()), "Meldungen");

    modules->SetCurrentLanguage(9);
    Frame().RefreshAfterLanguageChange();
    EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"&File", "&Window", "&Help"}));
    EXPECT_EQ(TextToUtf8(Client().GetMessageChild()->GetWindowCaption()), "Messages");
    modules->SetFolder(installed);
}

// "set_language" sent to the running window: the menus, the toolbar's texts
// and the captions follow the new language, and come back with the old one.
TEST_F(LanguageChoiceTest, SetLanguageSentToTheWindowRebuildsMenusAndCaptions) {
    Start();
    LanguageModules* modules = GetLanguageModules();
    const CStringW installed = modules->GetFolder();
    modules->SetFolder(FolderWithGerman());
    const auto send = [this](const char* command) {
        CmdExecute_param request;
        request.ReadCommandString(Utf8ToText(command));
        app_->GetExecutor().Execute(request);
        EXPECT_TRUE(request.handled) << command;
    };
    QAction* print = Frame().FindToolbarAction(24337);
    ASSERT_NE(print, nullptr);
    const QString englishPrint = print->text();

    send("cmd=set_language cmd_p1=DE");
    EXPECT_EQ(modules->GetCurrentLanguage(), 7);
    EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"&Datei", "&Hilfe"}));
    ASSERT_NE(Client().GetMessageChild(), nullptr);
    EXPECT_EQ(TextToUtf8(Client().GetMessageChild()->GetWindowCaption()), "Meldungen");

    send("cmd=set_language cmd_p1=en");
    EXPECT_EQ(modules->GetCurrentLanguage(), 9);
    EXPECT_EQ(MenuTitles(), (std::vector<std::string>{"&File", "&Window", "&Help"}));
    EXPECT_EQ(TextToUtf8(Client().GetMessageChild()->GetWindowCaption()), "Messages");
    EXPECT_EQ(print->text(), englishPrint);
    modules->SetFolder(installed);
}

} // namespace
