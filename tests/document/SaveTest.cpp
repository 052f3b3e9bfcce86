#include "DocumentListFixture.h"

#include "core/FileUtils.h"
#include "core/LangString.h"
#include "core/TipoFile.h"
#include "document/DocumentFileUtils.h"
#include "platform/FileSystem.h"
#include "platform/MonotonicClock.h"

#include "tests/support/ClockScope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The names in a folder, without the private data folder of the fixture.
std::set<std::string> Listing(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().filename() != "data") names.insert(entry.path().filename().string());
    return names;
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? mode_t(info.st_mode & 07777) : mode_t(0);
}

// Runs check in a child process (after prepare there), answering its result
// through the exit code; -1 when the child did not end normally.
template <typename Prepare, typename Check> int InChild(Prepare prepare, Check check) {
    const pid_t child = fork();
    if (child == 0) {
        prepare();
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The account of a user without rights, for the checks that need one (root
// may write anywhere).
constexpr uid_t kNobody = 65534;

} // namespace

class SaveTest : public DocumentListFixture {};

TEST_F(SaveTest, SaveWritesTheFileAndTheDocumentFollows) {
    OrvCartella* document = NewTestDocument(5);
    ASSERT_NE(document, nullptr);
    document->SetModified(true);
    const CStringW path = Path("books.qv2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));

    EXPECT_EQ(document->GetFileName(), path);
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(DocumentSaver::HasLock(*document));
    // Nothing but the file is left in the folder.
    EXPECT_EQ(Listing(Folder()), std::set<std::string>{"books.qv2"});
    // The lock keeps other writers out, and the file is a document of the test kind.
    EXPECT_TRUE(IsFileReadOnlyOrLocked(path));
    const std::string bytes = ReadAll(TextToUtf8(path));
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_EQ(uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8, TestKindLogic::kGroup);

    ASSERT_TRUE(list.CloseDocument(document));
    EXPECT_FALSE(IsFileReadOnlyOrLocked(path));
    bool wasOpen = true;
    OrvCartella* reopened = list.OpenDocument(path, nullptr, wasOpen, true, true, true, false);
    ASSERT_NE(reopened, nullptr);
    EXPECT_FALSE(wasOpen);
    EXPECT_EQ(RowCount(reopened), 5);
}

TEST_F(SaveTest, BackupKeepsThePreviousContent) {
    OrvCartella* document = NewTestDocument(2);
    const CStringW path = Path("books.qv2");
    const std::string file = TextToUtf8(path);
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
    EXPECT_FALSE(std::filesystem::exists(file + ".bak"));
    const std::string first = ReadAll(file);

    FillTestKindRows(*document, 3);
    document->SetModified(true);
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
    const std::string second = ReadAll(file);
    EXPECT_NE(second, first);
    EXPECT_EQ(ReadAll(file + ".bak"), first);

    // Without backups (or from a caller that asks for none) the ".bak" stays as it was.
    settings.CreateBackup = false;
    FillTestKindRows(*document, 1);
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
    EXPECT_EQ(ReadAll(file + ".bak"), first);
    settings.CreateBackup = true;
    FillTestKindRows(*document, 1);
    ASSERT_TRUE(DocumentSaver::SaveTo(*document, path, true, false));
    EXPECT_EQ(ReadAll(file + ".bak"), first);
    EXPECT_EQ(CountMessages(DocumentSaver::kBackupFailedText), 0);

    // Save as over a closed file, the document still keeping its own: that
    // file becomes its ".bak", and the document's old file is free.
    const std::string other = Folder() + "/other.qv2";
    std::ofstream(other) << "the other file";
    ASSERT_TRUE(DocumentSaver::HasLock(*document));
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, Utf8ToText(other)));
    EXPECT_EQ(ReadAll(other + ".bak"), "the other file");
    EXPECT_FALSE(IsFileReadOnlyOrLocked(path));
    EXPECT_TRUE(IsFileReadOnlyOrLocked(Utf8ToText(other)));
}

TEST_F(SaveTest, ReplacementKeepsThePermissionBits) {
    OrvCartella* document = NewTestDocument(2);
    const CStringW path = Path("books.qv2");
    const std::string file = TextToUtf8(path);
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    document->SetModified(true);
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
    EXPECT_EQ(ModeOf(file), mode_t(0640));
    EXPECT_EQ(ModeOf(file + ".bak"), mode_t(0640));
}

TEST_F(SaveTest, SavingIntoAReadOnlyFolderKeepsEverything) {
    OrvCartella* document = NewTestDocument(4);
    const std::string folder = Folder() + "/locked";
    std::filesystem::create_directory(folder);
    const CStringW path = Utf8ToText(folder + "/books.qv2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
    const std::string before = ReadAll(TextToUtf8(path));
    FillTestKindRows(*document, 10);
    document->SetModified(true);
    ASSERT_EQ(chmod(Folder().c_str(), 0755), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    ASSERT_EQ(chmod(TextToUtf8(path).c_str(), 0644), 0);

    const auto save = [&] {
        const bool saved = DocumentSaver::SaveToPath(*document, path);
        return !saved && document->GetFileName() == path && document->IsModified() &&
               CountMessages(DocumentSaver::kSaveFailedText) == 1 &&
               SubjectOf(DocumentSaver::kSaveFailedText) == folder + "/books.qv2";
    };
    if (geteuid() == 0) {
        // The super-user writes anywhere: the save runs as a user without rights.
        EXPECT_EQ(InChild([] { (void)!setuid(kNobody); }, save), 0);
    } else {
        EXPECT_TRUE(save());
    }
    EXPECT_EQ(Listing(folder), std::set<std::string>{"books.qv2"});
    EXPECT_EQ(ReadAll(TextToUtf8(path)), before);
}

TEST_F(SaveTest, FailedWriteDeletesOnlyTheTemporaryFile) {
    OrvCartella* document = NewTestDocument(3);
    const CStringW path = Path("books.qv2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
    const std::string before = ReadAll(TextToUtf8(path));
    FillTestKindRows(*document, 2000);
    document->SetModified(true);
    // A file-size limit makes the write fail part-way, as a full disk would.
    const int result = InChild(
        [&] {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rlim_t(before.size() + 4096), rlim_t(before.size() + 4096)};
            setrlimit(RLIMIT_FSIZE, &limit);
        },
        [&] {
            return !DocumentSaver::SaveToPath(*document, path) && document->GetFileName() == path &&
                   document->IsModified() && DocumentSaver::HasLock(*document) &&
                   CountMessages(DocumentSaver::kSaveFailedText) == 1;
        });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Listing(Folder()), std::set<std::string>{"books.qv2"});
    EXPECT_EQ(ReadAll(TextToUtf8(path)), before);
}

TEST_F(SaveTest, TargetThatIsReadOnlyOrKeptByAnotherProgramIsNotReplaced) {
    OrvCartella* first = NewTestDocument(2);
    const CStringW firstPath = Path("first.qv2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*first, firstPath));

    struct Case {
        const char* name;
        bool readOnly;
    };
    for (const Case& c : {Case{"readonly.qv2", true}, Case{"kept.qv2", false}}) {
        SCOPED_TRACE(c.name);
        const std::string target = Folder() + "/" + c.name;
        std::ofstream(target) << "somebody else's";
        TipoFile other(Utf8ToText(target));
        if (c.readOnly)
            ASSERT_EQ(chmod(target.c_str(), 0444), 0);
        else
            ASSERT_TRUE(other.LockAgainstWriters());
        first->SetModified(true);
        messages.Clear(true);
        EXPECT_FALSE(DocumentSaver::SaveToPath(*first, Utf8ToText(target)));
        EXPECT_EQ(SubjectOf(DocumentSaver::kSaveFailedText), target);
        EXPECT_EQ(ReadAll(target), "somebody else's");
        EXPECT_EQ(first->GetFileName(), firstPath);
        EXPECT_TRUE(first->IsModified());
        EXPECT_TRUE(DocumentSaver::HasLock(*first));
        EXPECT_FALSE(std::filesystem::exists(target + ".bak"));
    }
    EXPECT_EQ(Listing(Folder()), (std::set<std::string>{"first.qv2", "readonly.qv2", "kept.qv2"}));
}

TEST_F(SaveTest, SaveAsMovesTheRecentListsAndRefusesNamesOfOpenDocuments) {
    Answering(true);
    OrvCartella* first = NewTestDocument(1);
    OrvCartella* second = NewTestDocument(1);
    const CStringW firstPath = Path("first.qv2");
    const CStringW secondPath = Path("second.qv2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*first, firstPath));
    ASSERT_TRUE(DocumentSaver::SaveToPath(*second, secondPath));
    settings.AddRecentEntry(0, Path("renamed.qv2"));

    // The name of the other open document is refused and asked again.
    prompts.ScriptFile(secondPath);
    prompts.ScriptFile(Path("sub/../renamed.qv2"));
    std::filesystem::create_directory(Folder() + "/sub");
    ASSERT_TRUE(DocumentSaver::CmdSaveAs(*first));
    EXPECT_EQ(CountMessages(DocumentSaver::kNameOfOpenFileText), 1);
    EXPECT_EQ(SubjectOf(DocumentSaver::kNameOfOpenFileText), TextToUtf8(secondPath));
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kFile), 2);
    EXPECT_EQ(first->GetFileName(), Path("renamed.qv2"));
    EXPECT_EQ(settings.LastDirectory, Path(""));
    // The old name is a recent file now; the new one is not.
    EXPECT_EQ(settings.GetRecentEntry(0, 1), firstPath);
    EXPECT_EQ(settings.GetRecentCount(0), 1);
    // The old file is no longer kept by this document.
    EXPECT_FALSE(IsFileReadOnlyOrLocked(firstPath));

    prompts.ScriptFileCancel();
    EXPECT_FALSE(DocumentSaver::CmdSaveAs(*first));
}

TEST_F(SaveTest, SaveCommandAsksForConvertedFilesAndReadOnlyOnesGoToSaveAs) {
    Answering(true);
    OrvCartella* document = NewTestDocument(1);
    const CStringW path = Path("old.qv2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
    document->SetConverted(true);
    document->SetModified(true);

    prompts.ScriptAnswer(PromptService::kNo);
    EXPECT_FALSE(DocumentSaver::CmdSave(*document));
    EXPECT_TRUE(document->IsModified());
    ASSERT_EQ(prompts.Asked().size(), 1u);
    const std::string question = TextToUtf8(prompts.Asked()[0].text);
    EXPECT_EQ(question, TextToUtf8(LoadLangString(DocumentSaver::kReplaceWithNewVersionText)) + "\n" +
                            TextToUtf8(path));

    prompts.ScriptAnswer(PromptService::kYes);
    EXPECT_TRUE(DocumentSaver::CmdSave(*document));
    EXPECT_FALSE(document->IsConverted());
    EXPECT_FALSE(document->IsModified());

    // A read-only document is never saved over its file.
    document->SetReadOnly(true);
    document->SetModified(true);
    prompts.ClearAsked();
    prompts.ScriptFileCancel();
    EXPECT_FALSE(DocumentSaver::CmdSave(*document));
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kFile), 1);
}

// A converted document is read back before its file takes the name: one the
// program would not open again is refused, whether it would replace the old
// file or make a new one, and nothing is written.
TEST_F(SaveTest, AConvertedDocumentThatWouldNotOpenAgainIsNotWritten) {
    OrvCartella* document = NewTestDocument(2);
    const CStringW path = Path("old.qv2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
    const std::string before = ReadAll(TextToUtf8(path));
    document->SetConverted(true);
    document->SetModified(true);
    // Without its table the test kind binds no file it loads.
    ASSERT_TRUE(document->DeleteUnit(TestKindLogic::kTableId));
    for (const CStringW& target : {path, Path("new.qv2")}) {
        SCOPED_TRACE(TextToUtf8(target));
        messages.Clear(true);
        int cause = 0;
        EXPECT_FALSE(DocumentSaver::SaveToPath(*document, target, &cause));
        EXPECT_EQ(cause, DocumentSaver::kConvertedUnreadableText);
        EXPECT_EQ(CountMessages(DocumentSaver::kSaveFailedText), 1);
        EXPECT_EQ(CountMessages(DocumentSaver::kConvertedUnreadableText), 1);
        EXPECT_EQ(SubjectOf(DocumentSaver::kConvertedUnreadableText), TextToUtf8(target));
    }
    EXPECT_EQ(ReadAll(TextToUtf8(path)), before);
    EXPECT_EQ(Listing(Folder()), std::set<std::string>{"old.qv2"});
    EXPECT_EQ(document->GetFileName(), path);
    EXPECT_TRUE(document->IsConverted());
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(DocumentSaver::HasLock(*document));
}

TEST_F(SaveTest, QuestionBeforeClosing) {
    OrvCartella* document = NewTestDocument(1);
    const CStringW path = Path("books.qv2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
    EXPECT_TRUE(DocumentSaver::QuerySaveChanges(*document));
    EXPECT_TRUE(prompts.Asked().empty());

    // Nobody to ask: the document stays open, unsaved.
    document->SetModified(true);
    EXPECT_FALSE(DocumentSaver::QuerySaveChanges(*document));
    EXPECT_TRUE(prompts.Asked().empty());

    Answering(true);
    struct Case {
        int answer;
        bool result;
        bool modifiedAfter;
    };
    for (const Case& c : {Case{PromptService::kCancel, false, true}, Case{PromptService::kNo, true, true},
                          Case{PromptService::kYes, true, false}}) {
        document->SetModified(true);
        prompts.ScriptAnswer(c.answer);
        EXPECT_EQ(DocumentSaver::QuerySaveChanges(*document), c.result) << c.answer;
        EXPECT_EQ(document->IsModified(), c.modifiedAfter) << c.answer;
    }
    ASSERT_FALSE(prompts.Asked().empty());
    EXPECT_EQ(TextToUtf8(prompts.Asked()[0].text),
              "Save changes?:  " + TextToUtf8(document->GetWindowTitle()));
}

TEST_F(SaveTest, AutomaticCopyNames) {
    OrvCartella* named = NewTestDocument(1);
    ASSERT_TRUE(DocumentSaver::SaveToPath(*named, Path("books.qv2")));
    const std::string folder = Folder() + "/";
    EXPECT_EQ(TextToUtf8(DocumentSaver::AutomaticCopyName(*named, 1)), folder + "auto_backup books.qv2");
    EXPECT_EQ(TextToUtf8(DocumentSaver::AutomaticCopyName(*named, 2)), folder + "auto_backup (2) books.qv2");
    EXPECT_EQ(TextToUtf8(DocumentSaver::AutomaticCopyName(*named, 9)), folder + "auto_backup (9) books.qv2");
    EXPECT_FALSE(DocumentSaver::AutomaticCopyName(*named, 10).HasText());
    EXPECT_FALSE(DocumentSaver::AutomaticCopyName(*named, 0).HasText());

    // Unnamed documents: a private folder of the user, never the shared temporary one.
    OrvCartella* unnamed = NewTestDocument(1);
    const std::string privateFolder = Folder() + "/data/orvane/autobackup";
    EXPECT_EQ(TextToUtf8(DocumentSaver::AutomaticCopyName(*unnamed, 1)), privateFolder + "/auto_backup .qv2");
    EXPECT_EQ(TextToUtf8(DocumentSaver::AutomaticCopyName(*unnamed, 3)),
              privateFolder + "/auto_backup (3) .qv2");
    EXPECT_EQ(ModeOf(privateFolder), mode_t(0700));
}

TEST_F(SaveTest, AutomaticCopyLeavesTheDocumentAloneAndGoesWithTheNextSave) {
    OrvCartella* document = NewTestDocument(2);
    const CStringW path = Path("books.qv2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
    const std::string saved = ReadAll(TextToUtf8(path));
    FillTestKindRows(*document, 5);
    document->SetModified(true);

    ASSERT_TRUE(DocumentSaver::MakeAutomaticCopy(*document));
    const CStringW copy = document->GetAutomaticBackupPath();
    EXPECT_EQ(TextToUtf8(copy), Folder() + "/auto_backup books.qv2");
    EXPECT_EQ(settings.GetRecentEntry(1, 1), copy);
    EXPECT_EQ(ModeOf(TextToUtf8(copy)), mode_t(0600));
    EXPECT_EQ(ReadAll(TextToUtf8(path)), saved);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(document->GetFileName(), path);
    EXPECT_TRUE(DocumentSaver::HasLock(*document));

    // The copy is a whole document.
    bool wasOpen = false;
    OrvCartella* opened = list.OpenDocument(copy, nullptr, wasOpen, false, false, false, false);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(RowCount(opened), 7);
    ASSERT_TRUE(list.Close(opened, false));

    // The next copy replaces it under the same name; the next save deletes it.
    ASSERT_TRUE(DocumentSaver::MakeAutomaticCopy(*document));
    EXPECT_EQ(document->GetAutomaticBackupPath(), copy);
    EXPECT_EQ(settings.GetRecentCount(1), 1);
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
    EXPECT_FALSE(document->GetAutomaticBackupPath().HasText());
    EXPECT_FALSE(std::filesystem::exists(TextToUtf8(copy)));
    EXPECT_EQ(settings.GetRecentCount(1), 0);
}

TEST_F(SaveTest, AutomaticCopyTakesTheFirstFreeNameAndGivesUpAfterNine) {
    OrvCartella* document = NewTestDocument(1);
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, Path("books.qv2")));
    document->SetModified(true);
    for (int n = 1; n <= 3; ++n)
        std::ofstream(TextToUtf8(DocumentSaver::AutomaticCopyName(*document, n))) << "taken";
    ASSERT_TRUE(DocumentSaver::MakeAutomaticCopy(*document));
    EXPECT_EQ(TextToUtf8(document->GetAutomaticBackupPath()), Folder() + "/auto_backup (4) books.qv2");
    // A name before it has become free: the next copy takes it, and the
    // previous one goes once the new one is there.
    std::filesystem::remove(TextToUtf8(DocumentSaver::AutomaticCopyName(*document, 1)));
    ASSERT_TRUE(DocumentSaver::MakeAutomaticCopy(*document));
    EXPECT_EQ(TextToUtf8(document->GetAutomaticBackupPath()), Folder() + "/auto_backup books.qv2");
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/auto_backup (4) books.qv2"));
    EXPECT_EQ(settings.GetRecentCount(1), 1);
    EXPECT_EQ(settings.GetRecentEntry(1, 1), document->GetAutomaticBackupPath());
    ASSERT_TRUE(DocumentSaver::DeleteAutomaticCopy(*document));
    std::ofstream(TextToUtf8(DocumentSaver::AutomaticCopyName(*document, 1))) << "taken";
    for (int n = 4; n <= 9; ++n)
        std::ofstream(TextToUtf8(DocumentSaver::AutomaticCopyName(*document, n))) << "taken";
    // All nine taken beside the file: no tenth there; the copy goes to the
    // private folder, and when all nine are taken there too, nowhere.
    messages.Clear(true);
    ASSERT_TRUE(DocumentSaver::MakeAutomaticCopy(*document));
    const std::string privateFolder = TextToUtf8(DocumentSaver::PrivateAutomaticCopyFolder());
    EXPECT_EQ(TextToUtf8(document->GetAutomaticBackupPath()), privateFolder + "auto_backup books.qv2");
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/auto_backup (10) books.qv2"));
    ASSERT_TRUE(DocumentSaver::DeleteAutomaticCopy(*document));
    for (int n = 1; n <= 9; ++n)
        std::ofstream(TextToUtf8(DocumentSaver::AutomaticCopyNameIn(*document, Utf8ToText(privateFolder), n)))
            << "taken";
    EXPECT_FALSE(DocumentSaver::MakeAutomaticCopy(*document));
    EXPECT_EQ(CountMessages(DocumentSaver::kAutomaticCopyFailedText), 1);
    EXPECT_EQ(ReadAll(TextToUtf8(DocumentSaver::AutomaticCopyName(*document, 9))), "taken");
    EXPECT_EQ(ReadAll(privateFolder + "auto_backup (9) books.qv2"), "taken");
}

// The new copy is written whole before the previous one goes: one that
// cannot be written (a file-size limit fails it part-way, as a full disk
// would, in the private folder too) leaves the previous copy as it was and
// still the document's, on the timer's road and at the end.
TEST_F(SaveTest, AnAutomaticCopyThatCannotBeWrittenLeavesThePreviousOne) {
    OrvCartella* document = NewTestDocument(2);
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, Path("books.qv2")));
    FillTestKindRows(*document, 3);
    document->SetModified(true);
    ASSERT_TRUE(DocumentSaver::MakeAutomaticCopy(*document));
    const CStringW copy = document->GetAutomaticBackupPath();
    ASSERT_EQ(TextToUtf8(copy), Folder() + "/auto_backup books.qv2");
    const std::string previous = ReadAll(TextToUtf8(copy));
    FillTestKindRows(*document, 2000);
    const std::string privateFolder = Folder() + "/data/orvane/autobackup";

    struct Road {
        const char* name;
        std::function<bool()> copies;
    };
    for (const Road& road :
         {Road{"timer", [&] { return DocumentSaver::MakeAutomaticCopy(*document); }},
          Road{"end", [&] { return DocumentSaver::KeepAutomaticCopy(*document).HasText(); }}}) {
        SCOPED_TRACE(road.name);
        const int result = InChild(
            [&] {
                signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{rlim_t(previous.size() + 4096), rlim_t(previous.size() + 4096)};
                setrlimit(RLIMIT_FSIZE, &limit);
            },
            [&] {
                return !road.copies() && document->GetAutomaticBackupPath() == copy &&
                       settings.GetRecentEntry(1, 1) == copy;
            });
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(ReadAll(TextToUtf8(copy)) == previous) << "the previous copy is gone or changed";
        EXPECT_EQ(Listing(Folder()), (std::set<std::string>{"books.qv2", "auto_backup books.qv2"}));
        EXPECT_EQ(Listing(privateFolder), std::set<std::string>{});
    }
    // With room again the next copy takes its place.
    ASSERT_TRUE(DocumentSaver::MakeAutomaticCopy(*document));
    EXPECT_EQ(document->GetAutomaticBackupPath(), copy);
    bool wasOpen = false;
    OrvCartella* opened = list.OpenDocument(copy, nullptr, wasOpen, false, false, false, false);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(RowCount(opened), 2005);
}

// The private folder and the program's folder above it may be links of the
// user's own to folders of the user's own (kept elsewhere, with other
// dotfiles); a link or folder of anybody else is refused.
TEST_F(SaveTest, ThePrivateFolderMayBeALinkOfTheUsersOwn) {
    const std::string data = Folder() + "/data";
    const std::string program = data + "/orvane";
    const std::string elsewhere = Folder() + "/elsewhere";
    enum class Setup {
        kOwnLink,
        kLinkOfOther,
        kLinkToFolderOfOther,
        kLinkToFile,
        kProgramFolderOwnLink,
        kProgramFolderLinkOfOther,
        kFolderOfOther
    };
    struct Case {
        const char* name;
        Setup setup;
        bool used;
        bool needsOtherUser;
    };
    for (const Case& c :
         {Case{"own link", Setup::kOwnLink, true, false},
          Case{"link of another user", Setup::kLinkOfOther, false, true},
          Case{"own link to another user's folder", Setup::kLinkToFolderOfOther, false, true},
          Case{"own link to a file", Setup::kLinkToFile, false, false},
          Case{"program folder an own link", Setup::kProgramFolderOwnLink, true, false},
          Case{"program folder a link of another user", Setup::kProgramFolderLinkOfOther, false, true},
          Case{"folder of another user", Setup::kFolderOfOther, false, true}}) {
        SCOPED_TRACE(c.name);
        if (c.needsOtherUser && geteuid() != 0) continue;
        std::filesystem::remove_all(data);
        std::filesystem::remove_all(elsewhere);
        std::filesystem::create_directories(elsewhere);
        ASSERT_EQ(chmod(elsewhere.c_str(), 0755), 0);
        std::string linkPath = program + "/autobackup";
        std::string copies = elsewhere;
        switch (c.setup) {
        case Setup::kProgramFolderOwnLink:
        case Setup::kProgramFolderLinkOfOther:
            std::filesystem::create_directories(data);
            std::filesystem::create_symlink(elsewhere, program);
            linkPath = program;
            copies = elsewhere + "/autobackup";
            break;
        case Setup::kLinkToFile:
            std::filesystem::create_directories(program);
            std::ofstream(elsewhere + "/file") << "a file";
            std::filesystem::create_symlink(elsewhere + "/file", linkPath);
            break;
        case Setup::kFolderOfOther:
            std::filesystem::create_directories(linkPath);
            ASSERT_EQ(chown(linkPath.c_str(), kNobody, kNobody), 0);
            break;
        default:
            std::filesystem::create_directories(program);
            std::filesystem::create_symlink(elsewhere, linkPath);
            break;
        }
        if (c.setup == Setup::kLinkOfOther || c.setup == Setup::kProgramFolderLinkOfOther) {
            ASSERT_EQ(lchown(linkPath.c_str(), kNobody, kNobody), 0);
        }
        if (c.setup == Setup::kLinkToFolderOfOther) {
            ASSERT_EQ(chown(elsewhere.c_str(), kNobody, kNobody), 0);
        }

        const std::string folder = TextToUtf8(DocumentSaver::PrivateAutomaticCopyFolder());
        if (!c.used) {
            EXPECT_EQ(folder, "");
            continue;
        }
        EXPECT_EQ(folder, program + "/autobackup/");
        EXPECT_EQ(ModeOf(copies), mode_t(0700));
        OrvCartella* document = NewTestDocument(3);
        document->SetModified(true);
        EXPECT_EQ(TextToUtf8(DocumentSaver::KeepAutomaticCopy(*document)), folder + "auto_backup .qv2");
        EXPECT_TRUE(std::filesystem::exists(copies + "/auto_backup .qv2"));
        ASSERT_TRUE(list.CloseDocument(document));
    }
}

TEST_F(SaveTest, UnnamedDocumentsAreCopiedIntoThePrivateFolder) {
    OrvCartella* document = NewTestDocument(3);
    document->SetModified(true);
    ASSERT_TRUE(DocumentSaver::MakeAutomaticCopy(*document));
    const std::string copy = TextToUtf8(document->GetAutomaticBackupPath());
    EXPECT_EQ(copy, Folder() + "/data/orvane/autobackup/auto_backup .qv2");
    EXPECT_TRUE(std::filesystem::exists(copy));
    // Closing deletes the copy and its recent entry.
    ASSERT_TRUE(list.CloseDocument(document));
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_EQ(settings.GetRecentCount(1), 0);
}

TEST_F(SaveTest, TheCopyKeptAtTheEndGoesToThePrivateFolderWhenTheDocumentsFolderRefusesIt) {
    OrvCartella* document = NewTestDocument(2);
    const std::string folder = Folder() + "/docs";
    std::filesystem::create_directory(folder);
    const CStringW path = Utf8ToText(folder + "/books.qv2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
    FillTestKindRows(*document, 5);
    document->SetModified(true);

    // Where the folder lets it, the copy is the usual one.
    EXPECT_EQ(TextToUtf8(DocumentSaver::KeepAutomaticCopy(*document)), folder + "/auto_backup books.qv2");
    ASSERT_TRUE(DocumentSaver::DeleteAutomaticCopy(*document));

    // A folder closed to the user: the copy goes to the user's own folder.
    const std::string ownData = Folder() + "/nobody-data";
    std::filesystem::create_directory(ownData);
    ASSERT_EQ(chown(ownData.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chmod(Folder().c_str(), 0755), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    const auto keptPrivately = [&] {
        setenv("XDG_DATA_HOME", ownData.c_str(), 1);
        return TextToUtf8(DocumentSaver::KeepAutomaticCopy(*document)) ==
                   ownData + "/orvane/autobackup/auto_backup books.qv2" &&
               std::filesystem::exists(ownData + "/orvane/autobackup/auto_backup books.qv2") &&
               !std::filesystem::exists(folder + "/auto_backup books.qv2");
    };
    if (geteuid() == 0) {
        EXPECT_EQ(InChild([] { (void)!setuid(kNobody); }, keptPrivately), 0);
    } else {
        EXPECT_TRUE(keptPrivately());
    }
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);

    // The folder gone: the timer's copy and the end's copy go to the private
    // folder, under the same name rules, to the same name, and are listed.
    std::filesystem::rename(folder, Folder() + "/moved");
    messages.Clear(true);
    // The first name there is taken.
    const std::string privateCopy =
        TextToUtf8(DocumentSaver::PrivateAutomaticCopyFolder()) + "auto_backup books.qv2";
    EXPECT_EQ(privateCopy, Folder() + "/data/orvane/autobackup/auto_backup books.qv2");
    std::ofstream(privateCopy) << "taken";
    EXPECT_TRUE(DocumentSaver::MakeAutomaticCopy(*document));
    EXPECT_EQ(TextToUtf8(document->GetAutomaticBackupPath()),
              Folder() + "/data/orvane/autobackup/auto_backup (2) books.qv2");
    const CStringW kept = DocumentSaver::KeepAutomaticCopy(*document);
    EXPECT_EQ(TextToUtf8(kept), Folder() + "/data/orvane/autobackup/auto_backup (2) books.qv2");
    EXPECT_EQ(document->GetAutomaticBackupPath(), kept);
    EXPECT_EQ(settings.GetRecentEntry(1, 1), kept);
    EXPECT_EQ(settings.GetRecentCount(1), 1);
    EXPECT_EQ(messages.GetCount(), 0);
    EXPECT_EQ(ReadAll(privateCopy), "taken");
    bool wasOpen = false;
    OrvCartella* opened = list.OpenDocument(kept, nullptr, wasOpen, false, false, false, false);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(RowCount(opened), 7);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(document->GetFileName(), path);
}

// The timer's copy takes the end's road: with the document's folder closed to
// the user (a shared or removable folder) it lands in the private folder, is
// listed for the next start and opens there. When neither place takes it the
// message window says so at every interval; a copy that succeeds ends that.
TEST_F(SaveTest, TheTimersCopyGoesToThePrivateFolderWhenTheDocumentsFolderRefusesIt) {
    ManualMonotonicClock clock(100 * 60000);
    ClockScope scope(clock);
    settings.SaveAutomatically = true;
    settings.SaveInterval = 1;
    OrvCartella* document = NewTestDocument(2);
    const std::string folder = Folder() + "/docs";
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/books.qv2";
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, Utf8ToText(path)));
    FillTestKindRows(*document, 5);
    // A data folder of the user's, and one that cannot be made (under a file).
    const std::string ownData = Folder() + "/own-data";
    const std::string noData = Folder() + "/a-file/data";
    std::filesystem::create_directory(ownData);
    std::ofstream(Folder() + "/a-file") << "not a folder";
    // Root writes into any folder: the checks run as a user without rights.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(ownData.c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(chmod(Folder().c_str(), 0755), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    messages.Clear(true);

    int64_t minute = 100;
    // A change, then the timer once the interval has passed.
    const auto tick = [&] {
        clock.Set(++minute * 60000);
        document->SetModified(true);
        clock.Set(++minute * 60000);
        list.MakeAutomaticCopies();
    };
    const std::string copy = ownData + "/orvane/autobackup/auto_backup books.qv2";
    const auto failed = [](const char* step) {
        std::fprintf(stderr, "failed: %s\n", step);
        return false;
    };
    const auto check = [&] {
        setenv("XDG_DATA_HOME", ownData.c_str(), 1);
        tick();
        if (TextToUtf8(document->GetAutomaticBackupPath()) != copy || !std::filesystem::exists(copy))
            return failed("the timer's copy is in the private folder");
        if (TextToUtf8(settings.GetRecentEntry(1, 1)) != copy) return failed("the copy is listed");
        if (Listing(folder) != std::set<std::string>{"books.qv2"}) return failed("nothing beside the file");
        if (messages.GetCount() != 0) return failed("a copy made says nothing");
        bool wasOpen = false;
        OrvCartella* opened =
            list.OpenDocument(Utf8ToText(copy), nullptr, wasOpen, false, false, false, false);
        if (RowCount(opened) != 7 || !list.Close(opened, false)) return failed("the copy opens whole");
        // The end's copy of the same document goes to the same place.
        if (TextToUtf8(DocumentSaver::KeepAutomaticCopy(*document)) != copy) return failed("the end's copy");

        setenv("XDG_DATA_HOME", noData.c_str(), 1);
        for (int n = 0; n < 3; ++n)
            tick();
        if (CountMessages(DocumentSaver::kAutomaticCopyFailedText) != 3)
            return failed("told at every interval");
        if (SubjectOf(DocumentSaver::kAutomaticCopyFailedText) != path)
            return failed("the document is named");
        if (TextToUtf8(document->GetAutomaticBackupPath()) != copy) return failed("the previous copy stays");

        setenv("XDG_DATA_HOME", ownData.c_str(), 1);
        tick();
        if (CountMessages(DocumentSaver::kAutomaticCopyFailedText) != 3)
            return failed("a success is not told");
        setenv("XDG_DATA_HOME", noData.c_str(), 1);
        tick();
        tick();
        if (CountMessages(DocumentSaver::kAutomaticCopyFailedText) != 5)
            return failed("told again after a success");
        return true;
    };
    const auto prepare = [] {
        if (geteuid() == 0) (void)!setuid(kNobody);
    };
    EXPECT_EQ(InChild(prepare, check), 0);
}

// The timer's copy is due one interval after the first change that no copy
// holds, however the changes go on, so a person who never pauses is copied at
// every interval. A save takes the changes with it and the count starts at
// the next change. The timer ticks every minute, as the window's does, after
// the change typed at the same second.
TEST_F(SaveTest, AutomaticCopiesComeOneIntervalAfterTheFirstChangeNotCopied) {
    struct Case {
        const char* name;
        bool on;
        int interval;     // SaveInterval: minutes, 10 when not above 0
        int changeEvery;  // seconds between typed cells, the first at changeEvery
        int changesUntil; // the last second a cell may be typed
        int saveAt;       // the second of a save; 0: none
        int runUntil;
        std::vector<int> copiesAt; // the seconds of the ticks that wrote a copy
    };
    const Case cases[] = {
        {"a cell every 20 s", true, 1, 20, 180, 0, 300, {60, 120, 180}},
        {"a cell every 4 s", true, 1, 4, 200, 0, 300, {60, 120, 180, 240}},
        {"the default interval, a cell every 20 s", true, 0, 20, 1800, 0, 1900, {600, 1200, 1800}},
        {"one change, then only reads", true, 1, 20, 20, 0, 300, {60}},
        {"a save just before the copy was due", true, 10, 20, 1800, 590, 1900, {1200, 1800}},
        {"automatic saving off", false, 1, 20, 180, 0, 300, {}},
    };
    constexpr int64_t start = 100 * 60000;
    ManualMonotonicClock clock(start);
    ClockScope scope(clock);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock.Set(start);
        settings.SaveAutomatically = c.on;
        settings.SaveInterval = c.interval;
        OrvCartella* document = NewTestDocument(1);
        const CStringW path = Path("books.qv2");
        ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
        ODTabDati* table = document->GetTable(TestKindLogic::kTableId);
        std::vector<int> copiesAt;
        for (int second = 1; second <= c.runUntil; ++second) {
            clock.Set(start + second * int64_t(1000));
            if (second <= c.changesUntil && second % c.changeEvery == 0) {
                CStringW text(Utf8ToText("typed at " + std::to_string(second)));
                ASSERT_TRUE(table->SetCellText(0, TestKindLogic::kTextColumn, text));
            }
            if (second == c.saveAt) {
                ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
            }
            if (second % 60 != 0) continue;
            list.MakeAutomaticCopies();
            if (!document->GetAutomaticBackupPath().HasText()) continue;
            copiesAt.push_back(second);
            ASSERT_TRUE(DocumentSaver::DeleteAutomaticCopy(*document));
        }
        EXPECT_EQ(copiesAt, c.copiesAt);
        ASSERT_TRUE(list.Close(document, false));
    }
}

// While no copy can be written anywhere, the message window says so again at
// every interval, so a window that a client of the command socket emptied
// meanwhile shows it again; a copy that succeeds ends it and a later failure
// is told again. The steps are one minute apart, the interval two minutes.
TEST_F(SaveTest, ACopyThatCannotBeWrittenIsToldAgainAtEveryInterval) {
    struct Step {
        int minute;
        bool typed;    // a cell typed before the tick
        bool canWrite; // whether the copy has a place
        bool told;     // 9548 said at this tick
        bool copied;
    };
    const Step steps[] = {
        {101, false, false, false, false}, // the first change was at 100
        {102, false, false, true, false},  // due; no place: told
        {103, false, false, false, false}, // the next try is at 104
        {104, true, false, true, false},   // told again
        {105, true, false, false, false},  // changes do not hurry it
        {106, false, false, true, false},  // told again
        {108, false, true, false, true},   // a place again: copied, nothing said
        {109, true, true, false, false},   // the next copy is due at 111
        {110, false, true, false, false},  // not yet
        {111, false, true, false, true},   // copied
        {112, true, false, false, false},  // no place again
        {113, false, false, false, false}, // not due yet
        {114, false, false, true, false},  // told again
        {115, false, false, false, false}, // once an interval
        {116, false, false, true, false},  // told again
    };
    ManualMonotonicClock clock(100 * 60000);
    ClockScope scope(clock);
    settings.SaveAutomatically = true;
    settings.SaveInterval = 2;
    // An unnamed document is copied only into the private folder, which
    // cannot be made under a file (whoever runs the test).
    std::ofstream(Folder() + "/a-file") << "not a folder";
    const std::string noPlace = Folder() + "/a-file/data";
    const std::string place = Folder() + "/data";
    OrvCartella* document = NewTestDocument(1);
    ODTabDati* table = document->GetTable(TestKindLogic::kTableId);
    const auto type = [&] {
        CStringW text(Utf8ToText("typed at " + std::to_string(clock.NowMilliseconds())));
        return table->SetCellText(0, TestKindLogic::kTextColumn, text);
    };
    ASSERT_TRUE(type());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.minute);
        clock.Set(step.minute * int64_t(60000));
        if (step.typed) {
            ASSERT_TRUE(type());
        }
        setenv("XDG_DATA_HOME", (step.canWrite ? place : noPlace).c_str(), 1);
        // As every transaction of a client of the command socket does.
        messages.Clear(false);
        list.MakeAutomaticCopies();
        EXPECT_EQ(CountMessages(DocumentSaver::kAutomaticCopyFailedText), step.told ? 1 : 0);
        EXPECT_EQ(messages.GetCount(), step.told ? 1 : 0);
        const bool copied = document->GetAutomaticBackupPath().HasText();
        EXPECT_EQ(copied, step.copied);
        if (copied) {
            ASSERT_TRUE(DocumentSaver::DeleteAutomaticCopy(*document));
        }
    }
}

TEST_F(SaveTest, BackupThatCannotBeMadeIsReportedAndTheSaveGoesOn) {
    OrvCartella* document = NewTestDocument(1);
    const CStringW path = Path("books.qv2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
    // A folder under the backup name cannot be replaced by the old file.
    std::filesystem::create_directories(Folder() + "/books.qv2.bak/inside");
    FillTestKindRows(*document, 4);
    document->SetModified(true);
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
    EXPECT_EQ(SubjectOf(DocumentSaver::kBackupFailedText), Folder() + "/books.qv2.bak");
    EXPECT_FALSE(document->IsModified());
    bool wasOpen = false;
    list.CloseDocument(document);
    OrvCartella* reopened = list.OpenDocument(path, nullptr, wasOpen, false, false, false, false);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(RowCount(reopened), 5);
}

TEST_F(SaveTest, AutomaticCopyThatCannotBeDeletedStays) {
    OrvCartella* document = NewTestDocument(1);
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, Path("books.qv2")));
    document->SetModified(true);
    ASSERT_TRUE(DocumentSaver::MakeAutomaticCopy(*document));
    const CStringW first = document->GetAutomaticBackupPath();
    // Something that cannot be deleted now stands where the copy was.
    std::filesystem::remove(TextToUtf8(first));
    std::filesystem::create_directories(TextToUtf8(first) + "/inside");

    EXPECT_FALSE(DocumentSaver::DeleteAutomaticCopy(*document));
    EXPECT_EQ(document->GetAutomaticBackupPath(), first);
    EXPECT_EQ(settings.GetRecentEntry(1, 1), first);

    ASSERT_TRUE(DocumentSaver::MakeAutomaticCopy(*document));
    EXPECT_EQ(TextToUtf8(document->GetAutomaticBackupPath()), Folder() + "/auto_backup (2) books.qv2");
    EXPECT_EQ(settings.GetRecentCount(1), 2);
}

TEST_F(SaveTest, AFileThatAnotherProgramReplacedIsNotOverwritten) {
    OrvCartella* document = NewTestDocument(3);
    const CStringW path = Path("books.qv2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
    // Another program writes its own version and renames it into place, as a
    // save does; the lock of the old file does not stop a rename.
    const std::string file = TextToUtf8(path);
    std::ofstream(Folder() + "/theirs.tmp") << "another program's rows";
    ASSERT_EQ(std::rename((Folder() + "/theirs.tmp").c_str(), file.c_str()), 0);

    FillTestKindRows(*document, 10);
    document->SetModified(true);
    messages.Clear(true);
    EXPECT_FALSE(DocumentSaver::SaveToPath(*document, path));
    EXPECT_EQ(SubjectOf(DocumentSaver::kChangedByOtherProgramText), file);
    EXPECT_EQ(CountMessages(DocumentSaver::kSaveFailedText), 1);
    EXPECT_EQ(ReadAll(file), "another program's rows");
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(Listing(Folder()), std::set<std::string>{"books.qv2"});

    // Saved under another name, the document goes on from there.
    const CStringW other = Path("mine.qv2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, other));
    document->SetModified(true);
    EXPECT_TRUE(DocumentSaver::SaveToPath(*document, other));
}

// Only a temporary file the program itself names ("~orvsave-" six letters or
// digits ".tmp"), of this user, over a minute old and held by nobody is taken
// for the left-over of a killed save; anything else in the folder stays.
TEST_F(SaveTest, TemporaryFilesOfKilledSavesGoWithTheNextSaveOrOpen) {
    struct Case {
        const char* name;
        int ageSeconds;
        bool removed;
    } const cases[] = {
        {"~orvsave-Ab3xY9.tmp", 120, true},
        {"~orvsave-000000.tmp", 61 * 60, true},
        {"~orvsave-Ab3xY8.tmp", 5, false},       // a save may still be writing it
        {"~orvsave-notes.txt", 120, false},      // the user's own file
        {"~orvsave-Ab3xY.tmp", 120, false},      // five letters
        {"~orvsave-Ab3xY9Z.tmp", 120, false},    // seven letters
        {"~orvsave-Ab3-Y9.tmp", 120, false},     // not a letter or digit
        {"~orvsave-Ab3xY9.tmp.txt", 120, false}, // renamed by the user
        {"~orvsave-Ab3xY9.TMP", 120, false},
        {"~ORVSAVE-Ab3xY9.tmp", 120, false},
        {"orvsave-Ab3xY9.tmp", 120, false},
    };
    for (const bool byOpen : {false, true}) {
        SCOPED_TRACE(byOpen ? "open" : "save");
        OrvCartella* document = NewTestDocument(2);
        const CStringW path = Path("books.qv2");
        for (const char* name : {"books.qv2", "books.qv2.bak"})
            std::filesystem::remove(Folder() + "/" + name);
        if (byOpen) {
            ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
            ASSERT_TRUE(list.CloseDocument(document));
        }
        const auto make = [&](const std::string& name, int ageSeconds) {
            const std::string file = Folder() + "/" + name;
            std::ofstream(file) << "half a document";
            const timespec times[2] = {{time(nullptr) - ageSeconds, 0}, {time(nullptr) - ageSeconds, 0}};
            utimensat(AT_FDCWD, file.c_str(), times, 0);
            return file;
        };
        std::set<std::string> kept{"books.qv2"};
        for (const Case& c : cases) {
            make(c.name, c.ageSeconds);
            if (!c.removed) kept.insert(c.name);
        }
        // A save still running in another process keeps its file locked.
        const std::string held = make("~orvsave-Held00.tmp", 120);
        kept.insert("~orvsave-Held00.tmp");
        TipoFile running(Utf8ToText(held));
        ASSERT_TRUE(running.LockAgainstWriters());
        // A link of our form leads elsewhere: neither it nor its target goes.
        make("target.qv2", 120);
        std::filesystem::create_symlink(Folder() + "/target.qv2", Folder() + "/~orvsave-Link00.tmp");
        kept.insert({"target.qv2", "~orvsave-Link00.tmp"});
        // Another user's file in a shared folder is not ours to delete.
        if (geteuid() == 0) {
            const std::string foreign = make("~orvsave-Other0.tmp", 120);
            ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
            kept.insert("~orvsave-Other0.tmp");
        }

        if (byOpen) {
            bool wasOpen = false;
            document = list.OpenDocument(path, nullptr, wasOpen, true, false, true, true);
            ASSERT_NE(document, nullptr);
            EXPECT_FALSE(document->IsReadOnly());
        } else {
            ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
        }
        EXPECT_EQ(Listing(Folder()), kept);
        ASSERT_TRUE(list.CloseDocument(document));
        running.ReleaseShareLock();
        for (const std::string& name : kept)
            if (name != "books.qv2") std::filesystem::remove(Folder() + "/" + name);
    }
}

// Another instance of the program that tries to open the document while it is
// saved again and again: at no moment of a save (not between the old file's
// lock and the new file's) can it take the file, and no save fails for it.
TEST_F(SaveTest, NoOtherOpenerTakesTheDocumentWhileItIsSaved) {
    OrvCartella* document = NewTestDocument(2);
    const CStringW path = Path("books.qv2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
    const std::string file = TextToUtf8(path);

    std::atomic<bool> done = false;
    std::atomic<int> attempts = 0;
    std::atomic<int> taken = 0;
    std::thread other([&] {
        while (!done) {
            FileSystem::FileInfo info;
            const int handle = FileSystem::OpenShareLock(file, info);
            if (handle >= 0) ++taken;
            FileSystem::CloseHandle(handle);
            ++attempts;
        }
    });
    int failed = 0;
    for (int i = 0; i < 100; ++i) {
        document->SetModified(true);
        if (!DocumentSaver::SaveToPath(*document, path)) ++failed;
    }
    done = true;
    other.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(taken.load(), 0);
    EXPECT_GT(attempts.load(), 0);
    EXPECT_TRUE(DocumentSaver::HasLock(*document));
}

// Two instances opening one file: only the first keeps it; the second reads it
// read-only and its save never replaces the file.
TEST_F(SaveTest, OnlyTheFirstOfTwoOpenersKeepsTheFile) {
    OrvCartella* document = NewTestDocument(2);
    const CStringW path = Path("books.qv2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
    ASSERT_TRUE(list.CloseDocument(document));

    FileSystem::FileInfo info;
    std::unique_ptr<TipoFile> first = DocumentSaver::TakeShareLock(path, info);
    ASSERT_NE(first, nullptr);
    struct stat onDisk {};
    ASSERT_EQ(stat(TextToUtf8(path).c_str(), &onDisk), 0);
    EXPECT_EQ(info.inode, uint64_t(onDisk.st_ino));
    EXPECT_EQ(DocumentSaver::TakeShareLock(path, info), nullptr);

    bool wasOpen = false;
    document = list.OpenDocument(path, nullptr, wasOpen, true, false, true, true);
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->IsReadOnly());
    EXPECT_FALSE(DocumentSaver::HasLock(*document));
    const std::string before = ReadAll(TextToUtf8(path));
    FillTestKindRows(*document, 4);
    document->SetModified(true);
    EXPECT_FALSE(DocumentSaver::SaveToPath(*document, path));
    EXPECT_EQ(ReadAll(TextToUtf8(path)), before);
}
