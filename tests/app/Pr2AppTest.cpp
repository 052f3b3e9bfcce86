// The application object without a window: folders, busy state, the
// program-wide objects and a whole command-line run.
#include "app/Pr2App.h"
#include "app/AppDocumentList.h"
#include "app/TabellaSemplice.h"
#include "services/MsgMgr.h"
#include "services/ProgramSettings.h"
#include "services/ProgressIndicator.h"
#include "services/SearchParams.h"
#include "services/StackNotifyChange.h"
#include "core/ProductConstants.h"
#include "core/Utf8.h"
#include "document/DocumentList.h"
#include "document/StartPageHooks.h"
#include "platform/Folders.h"
#include "platform/MonotonicClock.h"
#include "tools/SampleDescription.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary folder, and XDG_DATA_HOME and XDG_CACHE_HOME point inside it,
// so the user folders the application makes land there and not in the real home; TearDown puts
// both variables back and deletes the folder.
class Pr2AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is a writable
        // string and the six X's must stay at its end.
        std::string pattern = (fs::temp_directory_path() / "orv-pr2app-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const char* value = std::getenv(name);
            // The old value is kept as nullopt when the variable was unset, so TearDown can tell
            // "restore it" from "unset it".
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
            // Each variable's name doubles as its folder name, which the folder test relies on
            // when it builds the expected paths; the folder itself is not created here.
            setenv(name, (folder_ / name).c_str(), 1);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    // Writes one.qv2 with table Items, key column Doc and two rows (Doc 1 is 10.00, Doc 2 is
    // 20.00) and returns its path; the command-line test reads row Doc=2 and expects 20.00.
    std::string Sample() {
        // The plain table kind is registered only while the sample is written and is unregistered
        // before the path is returned.
        RegisterTabellaSemplice();
        SampleDescription samples;
        EXPECT_TRUE(samples.Parse("document one.qv2\ntable Items Items\ncolumn Doc string key Doc\n"
                                  "column Amount amount:2 Amount\nrow 1 | 10.00\nrow 2 | 20.00\n"));
        EXPECT_TRUE(samples.WriteAll(folder_.string())) << samples.GetError();
        UnregisterTabellaSemplice();
        return (folder_ / "one.qv2").string();
    }

    // Temporary root of the test; the two XDG folders live under it.
    fs::path folder_;
    // Variable name and its old value, in the order SetUp saved them.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(Pr2AppTest, ProgramFoldersEndWithASlashAndTheUserFoldersAreMade) {
    // ProgramFolder gives no trailing slash; every GetProgramFolder result ends with one.
    const std::string program = Folders::ProgramFolder() + "/";
    EXPECT_EQ(TextToUtf8(Pr2App::GetProgramFolder(Pr2App::kFolderProgram)), program);
    EXPECT_EQ(TextToUtf8(Pr2App::GetProgramFolder(Pr2App::kFolderExamples)), program + "examples/");
    EXPECT_EQ(TextToUtf8(Pr2App::GetProgramFolder(Pr2App::kFolderDoc)), program + "doc/");
    EXPECT_EQ(TextToUtf8(Pr2App::GetProgramFolder(Pr2App::kFolderExternalTools)), program + "ExternalTools/");
    EXPECT_EQ(TextToUtf8(Pr2App::GetProgramFolder(Pr2App::kFolderLanguages)), program + "langdll/");

    // Both user roots add the product path Orvane/Orvane/5.0/ under the XDG folders the fixture
    // set.
    const std::string data = (folder_ / "XDG_DATA_HOME").string() + "/Orvane/Orvane/5.0/";
    const std::string local = (folder_ / "XDG_CACHE_HOME").string() + "/Orvane/Orvane/5.0/";
    const struct {
        int kind;
        std::string path;
    } made[] = {{Pr2App::kFolderUserData, data},
                {Pr2App::kFolderLocalData, local},
                {Pr2App::kFolderPortal, local + "portal/"},
                {Pr2App::kFolderTemp, local + "temp/"}};
    for (const auto& m : made) {
        EXPECT_EQ(TextToUtf8(Pr2App::GetProgramFolder(m.kind)), m.path) << m.kind;
        // Asking for a user folder makes it: each must exist as a directory with owner-only mode
        // 0700.
        struct stat info {};
        ASSERT_EQ(stat(m.path.c_str(), &info), 0) << m.path;
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u) << m.path;
    }
    // Kinds outside the known ones give empty text rather than a path.
    EXPECT_FALSE(Pr2App::GetProgramFolder(9).HasText());
    EXPECT_FALSE(Pr2App::GetProgramFolder(-1).HasText());
}

// FindLanguageFile rewrites the bare name it is given into a full path, trying doc/enu/<name>
// before <name> in the program folder.
TEST_F(Pr2AppTest, LanguageFilesAreFoundUnderTheLanguageCodeFirst) {
    // A name no other test uses, in the doc folder beside the test program.
    const std::string name = "orv-test-" + folder_.filename().string() + ".txt";
    const fs::path docFile = fs::path(Folders::ProgramFolder()) / "doc" / "enu" / name;
    const fs::path plainFile = fs::path(Folders::ProgramFolder()) / name;
    CStringW path = Utf8ToText(name);
    // Neither file exists yet, so the lookup fails.
    EXPECT_FALSE(Pr2App::FindLanguageFile(path));
    std::ofstream(plainFile) << "x";
    // The name is reset before each lookup because a successful call replaced it with a full path.
    path = Utf8ToText(name);
    EXPECT_TRUE(Pr2App::FindLanguageFile(path));
    EXPECT_EQ(TextToUtf8(path), plainFile.string());
    fs::create_directories(docFile.parent_path());
    std::ofstream(docFile) << "x";
    path = Utf8ToText(name);
    // With both files present, the one under doc/enu wins.
    EXPECT_TRUE(Pr2App::FindLanguageFile(path));
    EXPECT_EQ(TextToUtf8(path), docFile.string());
    // The checks above are EXPECTs, so these removals run even when one fails; the files sit
    // beside the test program, outside folder_.
    fs::remove(docFile);
    fs::remove(plainFile);
    // The build puts the help beside the test program, as the install does.
    CStringW help;
    EXPECT_TRUE(Pr2App::GetLanguageFileName(Pr2App::kFileHelp, help));
    EXPECT_EQ(TextToUtf8(help), (fs::path(Folders::ProgramFolder()) / "doc" / "enu" / "orvane.html").string());
}

// The manual clock starts at 1000, so MarkBusy stamps 1000: after kBusyMilliseconds the app is
// still busy, one millisecond more and it is not, so the end of the window is inclusive.
TEST_F(Pr2AppTest, BusyForFourSecondsAfterTheSignal) {
    ManualMonotonicClock clock(1000);
    // The previous clock is handed back and put back in place at the end, so later tests see it
    // again.
    const MonotonicClock* previous = InstallMonotonicClock(&clock);
    const char* argv[] = {"orvane"};
    Pr2App app(1, argv, false);
    EXPECT_FALSE(app.IsBusy());
    app.MarkBusy();
    clock.Advance(Pr2App::kBusyMilliseconds);
    EXPECT_TRUE(app.IsBusy());
    clock.Advance(1);
    EXPECT_FALSE(app.IsBusy());
    // Cleared: going back in time does not revive it.
    clock.Set(2000);
    EXPECT_FALSE(app.IsBusy());
    // ClearBusy ends the busy state at once, without waiting for the window to run out.
    app.MarkBusy();
    app.ClearBusy();
    EXPECT_FALSE(app.IsBusy());
    InstallMonotonicClock(previous);
}

// The inner scope ends the application, and the checks after the brace show that its end clears
// every program-wide accessor.
TEST_F(Pr2AppTest, ProgramWideObjectsLiveAsLongAsTheApplication) {
    {
        // The bare names a.qv2 and b.qv2 are the plain arguments, and MaxKey 2 below is checked
        // against them; the -cmd options are read into the request's own fields.
        const char* argv[] = {"/opt/orvane/orvane", "a.qv2", "-cmd=calc_all", "-cmd_file=a.qv2", "b.qv2"};
        Pr2App app(5, argv, false);
        EXPECT_EQ(TextToUtf8(app.GetProgramPath()), "/opt/orvane/orvane");
        EXPECT_EQ(TextToUtf8(app.GetStartupRequest().cmd), "calc_all");
        EXPECT_EQ(app.GetStartupRequest().plainArguments.MaxKey(), 2);
        // Constructing the application registers nothing; InitInstance does.
        EXPECT_EQ(GetApplication(), nullptr);
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(GetApplication(), &app);
        EXPECT_EQ(GetDocumentList(), app.GetDocuments());
        EXPECT_NE(GetMsgMgr(), nullptr);
        // The message manager resolves its targets through the application's document list.
        EXPECT_EQ(GetMsgMgr()->GetTargetResolver(), app.GetDocuments());
        EXPECT_NE(GetStackNotifyChange(), nullptr);
        EXPECT_NE(GetProgressIndicator(), nullptr);
        EXPECT_NE(app.GetSearchParams(), nullptr);
        EXPECT_EQ(GetKeptSearchParams(), app.GetSearchParams());
        EXPECT_NE(app.GetCopiedRows(), nullptr);
        ASSERT_NE(app.GetSettings(), nullptr);
        // The settings are keyed by product constant 5, the same key the next test uses to read
        // back the stored recent files.
        EXPECT_EQ(app.GetSettings()->GetBaseKey(), GetProductConstant(5));
        EXPECT_EQ(&CurrentProgramSettings(), app.GetSettings());
    }
    EXPECT_EQ(GetApplication(), nullptr);
    EXPECT_EQ(GetDocumentList(), nullptr);
    EXPECT_EQ(GetMsgMgr(), nullptr);
    EXPECT_EQ(GetStackNotifyChange(), nullptr);
    EXPECT_EQ(GetProgressIndicator(), nullptr);
    EXPECT_EQ(GetKeptSearchParams(), nullptr);
}

// RunWithoutWindow writes the answer to out and errors to err, and returns the exit code.
TEST_F(Pr2AppTest, RunWithoutWindowPrintsTheAnswerAndEndsWithTheErrorCode) {
    const std::string file = Sample();
    {
        const std::string fileArgument = "-cmd_file=" + file;
        const char* argv[] = {"orvane",           "-cmd=get_cell",  fileArgument.c_str(),
                              "-cmd_table=Items", "-cmd_row=Doc=2", "-cmd_column=Amount"};
        Pr2App app(6, argv, false);
        std::ostringstream out, err;
        EXPECT_EQ(app.RunWithoutWindow(out, err), 0);
        EXPECT_EQ(out.str(), "20.00");
        EXPECT_EQ(err.str(), "");
        // Nothing stays open; the closed file heads the recent-file list.
        EXPECT_EQ(app.GetDocuments()->GetCount(), 0);
    }
    // A fresh settings object with the same base key loads what the run stored, so this checks the
    // closed file was written to the recent-file list.
    ProgramSettings saved;
    saved.SetBaseKey(GetProductConstant(5));
    saved.LoadSettings();
    EXPECT_EQ(TextToUtf8(saved.GetRecentEntry(0, 1)), file);
    {
        const std::string fileArgument = "-cmd_file=" + file;
        // Row 5 does not exist, so the command fails; with -cmd_exit=1 the run returns the error
        // number, 7, which err also shows padded to three digits.
        const char* argv[] = {"orvane",     "-cmd=get_cell",      fileArgument.c_str(), "-cmd_table=Items",
                              "-cmd_row=5", "-cmd_column=Amount", "-cmd_exit=1"};
        Pr2App app(7, argv, false);
        std::ostringstream out, err;
        EXPECT_EQ(app.RunWithoutWindow(out, err), 7);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), "007: COMMAND ERROR:Row not found\n");
    }
}

// A language change reaches the start page once: through the window's
// refresh when the window reacts, else from the list itself.
TEST(AppDocumentListTest, ALanguageChangeRetitlesTheStartPageOnce) {
    // Counts RefreshTexts calls; the recent-files box is not part of this check.
    class CountingStartPage : public StartPageHooks {
    public:
        void FillRecentFilesBox() override {}
        void RefreshTexts() override { ++retitles; }
        int retitles = 0;
    };
    // The using declarations make the protected RefreshForLanguage callable from the test.
    class Documents : public AppDocumentList {
    public:
        using AppDocumentList::AppDocumentList;
        using AppDocumentList::RefreshForLanguage;
    };
    for (const bool window : {true, false}) {
        SCOPED_TRACE(window ? "with the window" : "without");
        ProgramSettings settings;
        Documents documents(&settings);
        CountingStartPage page;
        documents.SetStartPage(&page);
        AppDocumentList::WindowReactions reactions;
        // With the window, the reaction is the page's only route; without it, the list must call
        // the page itself. One count either way shows the list does not also call the page when
        // the window reacts.
        if (window) reactions.refreshForLanguage = [&page] { page.RefreshTexts(); };
        documents.SetWindowReactions(std::move(reactions));
        documents.RefreshForLanguage();
        EXPECT_EQ(page.retitles, 1);
    }
}

} // namespace
