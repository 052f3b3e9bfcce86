/*
 * Tests DocumentList through a fixture that supplies the list, the message log, a scripted prompt
 * service, the program settings, a temporary folder and document helpers. Most tests save a
 * document of the test kind to disk, close it, and reopen it through the list, then check what the
 * list returned, which messages it logged, which questions it asked and what reached the disk. The
 * prompt service is shared state: tests that install another one with SetPromptService put the
 * fixture's back before they end. Message counts are cleared before each checked step so that they
 * cover only that step.
 */
#include "DocumentListFixture.h"

#include "core/FileUtils.h"
#include "core/LangString.h"
#include "core/LanguageModules.h"
#include "document/DocumentCommandScope.h"
#include "document/StartPageHooks.h"
#include "platform/FileSystem.h"
#include "platform/MonotonicClock.h"

#include "services/SorgenteCopy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Counts the calls the list makes on the start page; RecentListFollowsOpeningAndClosing compares
// the fill count before and after a close.
class CountingStartPage : public StartPageHooks {
public:
    void FillRecentFilesBox() override { ++fills; }
    void RefreshTexts() override { ++retitles; }
    int fills = 0;
    int retitles = 0;
};

// Another process that keeps a file as another instance of the program
// would: denying writers, until the object goes.
class OtherProcessLock {
public:
    // The parent learns the child's result through the pipe before the constructor returns, so the
    // lock is already held when a test checks IsLocked. If pipe fails, child_ stays -1 and locked_
    // stays false, so the test's ASSERT on IsLocked stops it.
    explicit OtherProcessLock(const std::string& path) {
        int ready[2];
        if (pipe(ready) != 0) return;
        child_ = fork();
        // Only the child sees 0; it opens the file denying writers and reports '1' or '0' through
        // the pipe.
        if (child_ == 0) {
            const int handle = FileSystem::OpenDenyWriters(path);
            const char answer = handle >= 0 ? '1' : '0';
            (void)!write(ready[1], &answer, 1);
            // pause keeps the child, and with it the open handle, alive until the destructor's
            // SIGKILL. _exit is reached only if a caught signal ends the pause, and it ends the
            // child without running the copied exit handlers.
            pause();
            _exit(0);
        }
        // The parent closes its write end so that read returns end of file instead of waiting
        // forever if the child dies without writing, or if fork failed.
        close(ready[1]);
        char answer = '0';
        // The file counts as locked only when exactly one byte arrived and it is '1'.
        locked_ = read(ready[0], &answer, 1) == 1 && answer == '1';
        close(ready[0]);
    }
    // Killing and then reaping the child means its handle is closed and no zombie remains once the
    // object's scope ends; AReadOnlyDocumentIsNeverSavedOverItsFile relies on this before it
    // replaces and saves the file.
    ~OtherProcessLock() {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
    }
    // Copying is deleted, since two copies would kill and wait for the same child twice.
    OtherProcessLock(const OtherProcessLock&) = delete;
    OtherProcessLock& operator=(const OtherProcessLock&) = delete;
    bool IsLocked() const { return locked_; }

private:
    // This stays -1 when pipe fails and becomes -1 when fork fails, so the destructor then kills
    // nothing.
    pid_t child_ = -1;
    bool locked_ = false;
};

// A prompt service whose password box starts another opening, as a message
// handled while the box is up could.
class ReenteringPrompts : public PromptService {
public:
    DocumentList* list = nullptr;
    CStringW otherPath;
    // This starts true, so a test sees false only if DoAskPassword ran and the nested open
    // returned null.
    bool otherOpened = true;

protected:
    // The nested open goes through the same list while the outer open is still waiting for its
    // password. Afterwards the answer "secret" is returned, which matches the locked file in
    // OpeningWhileAnotherLoadsGivesNothing.
    bool DoAskPassword(const CStringW&, const CStringW&, int, CStringW& typed) override {
        bool wasOpen = false;
        otherOpened = list->OpenDocumentSimple(otherPath, nullptr, wasOpen, false) != nullptr;
        typed = CStringW(u"secret");
        return true;
    }
};

} // namespace

class DocumentListTest : public DocumentListFixture {
protected:
    // A saved and closed file of the test kind; its path.
    CStringW SavedFile(const std::string& name, int rows = 2, const char16_t* password = nullptr) {
        // The checks use EXPECT rather than ASSERT because gtest's ASSERT macros can be used only
        // in functions that return void. Closing the document leaves the file on disk but not in
        // the list, so the next open really loads it.
        OrvCartella* document = NewTestDocument(rows);
        if (password) document->GetBaseData().SetPassword(CStringW(password));
        const CStringW path = Path(name);
        EXPECT_TRUE(DocumentSaver::SaveToPath(*document, path));
        EXPECT_TRUE(list.Close(document, false));
        return path;
    }

    // Discards wasOpen; warnReadOnly defaults to true, so the read-only warning is asked for
    // unless a test passes false.
    OrvCartella* Open(const CStringW& path, const CStringW* password = nullptr, bool warnReadOnly = true) {
        bool wasOpen = false;
        return list.OpenDocumentSimple(path, password, wasOpen, warnReadOnly);
    }
};

TEST_F(DocumentListTest, OpeningTwiceGivesTheOpenDocument) {
    const CStringW path = SavedFile("books.qv2", 4);
    // This starts true so that the EXPECT_FALSE below proves the call wrote it.
    bool wasOpen = true;
    OrvCartella* first = list.OpenDocumentSimple(path, nullptr, wasOpen, true);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(wasOpen);
    EXPECT_EQ(RowCount(first), 4);
    EXPECT_FALSE(first->IsModified());
    EXPECT_FALSE(first->IsReadOnly());
    EXPECT_TRUE(DocumentSaver::HasLock(*first));
    // Other spellings of the same file find it too.
    std::filesystem::create_directory(Folder() + "/sub");
    // The link leads to the test folder itself, so "link/books.qv2" names the same file as
    // Path("books.qv2").
    std::filesystem::create_directory_symlink(Folder(), Folder() + "/link");
    // A "..", a symlink and a "./" each give a different text for one file; each must give back
    // the first document and set wasOpen.
    for (const char* other : {"sub/../books.qv2", "link/books.qv2", "./books.qv2"}) {
        OrvCartella* again = list.OpenDocumentSimple(Path(other), nullptr, wasOpen, true);
        EXPECT_EQ(again, first) << other;
        EXPECT_TRUE(wasOpen) << other;
    }
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(messages.GetCount(), 0);
}

TEST_F(DocumentListTest, FindByPathIsExactOnCanonicalPathsAndPartialAsGiven) {
    const CStringW path = SavedFile("Books.qv2");
    OrvCartella* document = Open(path);
    ASSERT_NE(document, nullptr);
    OrvCartella* unnamed = NewTestDocument(1);
    ASSERT_NE(unnamed, nullptr);

    EXPECT_EQ(list.FindByPath(path, false), document);
    // Names on this system are case-sensitive: only the partial match ignores case.
    EXPECT_EQ(list.FindByPath(Path("books.qv2"), false), nullptr);
    // A bare name with partial matching ignores case; the same name without partial matching (next
    // line) finds nothing.
    EXPECT_EQ(list.FindByPath(CStringW(u"books.QV2"), true), document);
    EXPECT_EQ(list.FindByPath(CStringW(u"books.qv2"), false), nullptr);
    EXPECT_EQ(list.FindByPath(CStringW(u"nothing.qv2"), true), nullptr);
    EXPECT_EQ(list.FindByPath(CStringW(), true), nullptr);

    // A file that does not exist yet: its folder is made canonical, its name kept.
    std::filesystem::create_directory_symlink(Folder(), Folder() + "/link");
    EXPECT_EQ(DocumentSaver::CanonicalPath(Path("link/new.qv2")), Path("new.qv2"));
    // The folder "missing" does not exist, yet "missing/.." still folds away and the result is the
    // same as for link/new.qv2.
    EXPECT_EQ(DocumentSaver::CanonicalPath(Path("link/missing/../new.qv2")), Path("new.qv2"));
    // ".." after a link goes up from where the link leads, as the system resolves it.
    std::filesystem::create_directories(Folder() + "/sub/inner");
    std::filesystem::create_directory_symlink(Folder() + "/sub/inner", Folder() + "/deep");
    // The link deep leads to sub/inner, so deep/.. is sub rather than the test folder, which gives
    // sub/new.qv2.
    EXPECT_EQ(DocumentSaver::CanonicalPath(Path("deep/../new.qv2")), Path("sub/new.qv2"));
    EXPECT_FALSE(DocumentSaver::CanonicalPath(CStringW()).HasText());

    // Index 0 is the oldest.
    EXPECT_EQ(list.GetDocumentAt(0), document);
    EXPECT_EQ(list.GetDocumentAt(1), unnamed);
    EXPECT_EQ(list.GetDocumentAt(2), nullptr);
    EXPECT_EQ(list.GetDocumentAt(-1), nullptr);
}

TEST_F(DocumentListTest, FileKeptByAnotherProcessOpensReadOnly) {
    const CStringW path = SavedFile("shared.qv2");
    // other lives until the end of the test, so the file stays locked for every open below,
    // including the one after the close.
    OtherProcessLock other(TextToUtf8(path));
    ASSERT_TRUE(other.IsLocked());

    OrvCartella* document = Open(path);
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->IsReadOnly());
    EXPECT_FALSE(DocumentSaver::HasLock(*document));
    EXPECT_EQ(CountMessages(DocumentList::kReadOnlyText), 1);
    EXPECT_EQ(SubjectOf(DocumentList::kReadOnlyText), TextToUtf8(path));
    EXPECT_NE(TextToUtf8(document->GetWindowTitle()).find("[Read only]"), std::string::npos);

    // Already open: no second warning. Without the warning asked for: none.
    EXPECT_EQ(Open(path), document);
    EXPECT_EQ(CountMessages(DocumentList::kReadOnlyText), 1);
    ASSERT_TRUE(list.CloseDocument(document));
    // The file is still locked, so this reopen is read-only again; with warnReadOnly false the
    // count stays at 1.
    ASSERT_NE(Open(path, nullptr, false), nullptr);
    EXPECT_EQ(CountMessages(DocumentList::kReadOnlyText), 1);
}

// The first program saves and ends after the second one opened the file
// read-only: the second one's save never replaces the file, whether the first
// one changed it or not.
TEST_F(DocumentListTest, AReadOnlyDocumentIsNeverSavedOverItsFile) {
    // Both cases reuse the same file name; the file is removed at the end of each pass so that
    // SavedFile starts fresh.
    for (const bool replacedMeanwhile : {false, true}) {
        SCOPED_TRACE(replacedMeanwhile ? "replaced" : "unchanged");
        const CStringW path = SavedFile("shared.qv2", 3);
        const std::string file = TextToUtf8(path);
        OrvCartella* document = nullptr;
        {
            // The lock exists only in this block, so the save below runs after the other process
            // has ended, while the document stays read-only.
            OtherProcessLock other(file);
            ASSERT_TRUE(other.IsLocked());
            document = Open(path, nullptr, false);
            ASSERT_NE(document, nullptr);
            ASSERT_TRUE(document->IsReadOnly());
        }
        if (replacedMeanwhile) {
            // The text is written to a temporary file that is then renamed over the path, so the
            // path holds other content, as another program's save by rename would leave it.
            std::ofstream(Folder() + "/theirs.tmp") << "the first program's rows";
            ASSERT_EQ(std::rename((Folder() + "/theirs.tmp").c_str(), file.c_str()), 0);
        }
        // Size and time are taken after any replacement, so the comparisons after the save check
        // only what the failed save did.
        const auto sizeBefore = std::filesystem::file_size(file);
        const auto timeBefore = std::filesystem::last_write_time(file);
        document->SetModified(true);
        messages.Clear(true);

        EXPECT_FALSE(DocumentSaver::SaveToPath(*document, path));
        EXPECT_EQ(CountMessages(DocumentSaver::kSaveFailedText), 1);
        // A replaced file must be reported as changed by another program; an unchanged one only as
        // read-only.
        const int reason =
            replacedMeanwhile ? DocumentSaver::kChangedByOtherProgramText : DocumentList::kReadOnlyText;
        EXPECT_EQ(SubjectOf(reason), file);
        EXPECT_EQ(std::filesystem::file_size(file), sizeBefore);
        EXPECT_EQ(std::filesystem::last_write_time(file), timeBefore);
        EXPECT_TRUE(document->IsReadOnly());
        EXPECT_TRUE(document->IsModified());
        ASSERT_TRUE(list.Close(document, false));
        std::filesystem::remove(file);
    }
}

TEST_F(DocumentListTest, OpenFileIsKeptAgainstOtherWriters) {
    const CStringW path = SavedFile("books.qv2");
    // The check follows the lock that the open document holds: free before the open, kept while it
    // is open, free again after the close.
    EXPECT_FALSE(IsFileReadOnlyOrLocked(path));
    OrvCartella* document = Open(path);
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(IsFileReadOnlyOrLocked(path));
    ASSERT_TRUE(list.CloseDocument(document));
    EXPECT_FALSE(IsFileReadOnlyOrLocked(path));
}

TEST_F(DocumentListTest, GivenPasswords) {
    // "Secret" is given as the password of the locked file; the open file has no password.
    const CStringW locked = SavedFile("locked.qv2", 2, u"Secret");
    const CStringW open = SavedFile("open.qv2");
    struct Case {
        const CStringW* path;
        const char16_t* given;
        bool opens;
    };
    const Case cases[] = {
        {&locked, u"SECRET", true}, // any case
        {&locked, u"wrong", false},
        {&locked, u"", false}, // nobody to ask in a command run
        {&open, u"", true},
        {&open, u"something", false}, // a password for a file that has none is wrong too
    };
    for (const Case& c : cases) {
        const std::string trace = TextToUtf8(*c.path) + " / " + TextToUtf8(CStringW(c.given));
        // Each case starts with an empty log, and the GetCount check proves that an opened
        // document was closed again.
        messages.Clear(true);
        const CStringW given(c.given);
        OrvCartella* document = Open(*c.path, &given);
        EXPECT_EQ(document != nullptr, c.opens) << trace;
        EXPECT_EQ(CountMessages(DocumentList::kInvalidPasswordText), c.opens ? 0 : 1) << trace;
        EXPECT_EQ(CountMessages(DocumentList::kTooManyAttemptsText), 0) << trace;
        if (document) list.CloseDocument(document);
        EXPECT_EQ(list.GetCount(), 0) << trace;
    }
    // An empty list of questions proves that none of the cases fell back to a prompt.
    EXPECT_TRUE(prompts.Asked().empty());
}

// Each case scripts a fresh prompt service and restores the fixture's at the end. Case two: four
// wrong answers give three wrong-password messages, four prompts and one too-many-attempts
// message, and "secret" is never read. Case three: one wrong answer and then Cancel give one
// message, two prompts and no document.
TEST_F(DocumentListTest, PasswordBoxAsksFourTimes) {
    const CStringW path = SavedFile("locked.qv2", 2, u"Secret");
    Answering(true);
    struct Case {
        std::vector<const char16_t*> typed; // null: Cancel
        bool opens;
        int wrongMessages;
        int asked;
    };
    const Case cases[] = {
        {{u"one", u"two", u"three", u"secret"}, true, 3, 4},
        {{u"one", u"two", u"three", u"four", u"secret"}, false, 3, 4},
        {{u"one", nullptr, u"secret"}, false, 1, 2},
        {{u"Secret"}, true, 0, 1},
    };
    for (const Case& c : cases) {
        PromptService script;
        SetPromptService(&script);
        // A null entry scripts a Cancel of the password box.
        for (const char16_t* typed : c.typed) {
            if (typed)
                script.ScriptPassword(CStringW(typed));
            else
                script.ScriptPasswordCancel();
        }
        messages.Clear(true);
        OrvCartella* document = Open(path);
        EXPECT_EQ(document != nullptr, c.opens);
        EXPECT_EQ(CountMessages(DocumentList::kInvalidPasswordText), c.wrongMessages);
        EXPECT_EQ(CountMessages(DocumentList::kTooManyAttemptsText), c.opens ? 0 : 1);
        ASSERT_EQ(script.CountAsked(PromptService::Kind::kPassword), c.asked);
        // The first prompt carries the enter-password text, only the file name as its detail, and
        // the password help topic.
        EXPECT_EQ(TextToUtf8(script.Asked()[0].text),
                  TextToUtf8(LoadLangString(DocumentList::kEnterPasswordText)));
        EXPECT_EQ(TextToUtf8(script.Asked()[0].detail), "locked.qv2");
        EXPECT_EQ(script.Asked()[0].helpTopic, DocumentList::kPasswordHelpTopic);
        if (document) list.CloseDocument(document);
        SetPromptService(&prompts);
    }
}

TEST_F(DocumentListTest, OpeningWhileAnotherLoadsGivesNothing) {
    const CStringW locked = SavedFile("locked.qv2", 2, u"secret");
    const CStringW other = SavedFile("other.qv2");
    Answering(true);
    ReenteringPrompts reentering;
    reentering.list = &list;
    reentering.otherPath = other;
    SetPromptService(&reentering);
    messages.Clear(true);
    // During the password prompt, ReenteringPrompts tries to open other.qv2 through the same list.
    // That nested open must return null without logging anything, and the outer open still gets
    // "secret" and succeeds, leaving one document in the list.
    OrvCartella* document = Open(locked);
    SetPromptService(&prompts);
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(reentering.otherOpened);
    EXPECT_EQ(messages.GetCount(), 0);
    EXPECT_EQ(list.GetCount(), 1);
    // Once done, opening works again.
    EXPECT_NE(Open(other), nullptr);
}

TEST_F(DocumentListTest, FilesThatCannotBeOpened) {
    const CStringW path = SavedFile("books.qv2");
    // 200 bytes of 'x' are not a valid file of the test kind, which gives the invalid-format case.
    std::ofstream(Folder() + "/garbage.qv2") << std::string(200, 'x');
    struct Case {
        CStringW path;
        int textId;
    };
    const Case cases[] = {
        {Path("missing.qv2"), DocumentList::kFileNotFoundText},
        {Path("garbage.qv2"), DocumentList::kInvalidFormatText},
    };
    for (const Case& c : cases) {
        messages.Clear(true);
        EXPECT_EQ(Open(c.path), nullptr);
        EXPECT_EQ(SubjectOf(c.textId), TextToUtf8(c.path));
        // The quiet opening of the accounting engine reports nothing.
        messages.Clear(true);
        bool wasOpen = false;
        EXPECT_EQ(list.OpenDocument(c.path, nullptr, wasOpen, true, false, true, true), nullptr);
        EXPECT_EQ(messages.GetCount(), 0);
    }

    // One changed byte of the header makes the file invalid; the zero fill after it is not checked.
    const std::string valid = ReadAll(TextToUtf8(path));
    // XOR with 0x21 always changes the byte. Each offset below 80 must be refused with one
    // invalid-format message; offsets 85 and 99 lie past it and open. For example, offset 79 is
    // refused and offset 85 opens.
    for (const int offset : {0, 9, 13, 20, 40, 70, 76, 79, 85, 99}) {
        std::string bytes = valid;
        bytes[size_t(offset)] = char(bytes[size_t(offset)] ^ 0x21);
        // Each changed copy gets its own name that includes the offset, so a failing case names
        // the file it came from.
        const std::string changed = Folder() + "/changed" + std::to_string(offset) + ".qv2";
        std::ofstream(changed, std::ios::binary) << bytes;
        messages.Clear(true);
        OrvCartella* document = Open(Utf8ToText(changed));
        EXPECT_EQ(document != nullptr, offset >= 80) << offset;
        EXPECT_EQ(CountMessages(DocumentList::kInvalidFormatText), offset >= 80 ? 0 : 1) << offset;
        if (document) list.CloseDocument(document);
    }

    // A kind without logic is refused, whatever the caller.
    UnregisterFileKindLogic(TestKindLogic::kGroup, TestKindLogic::kKind);
    bool wasOpen = false;
    messages.Clear(true);
    EXPECT_EQ(list.OpenDocument(path, nullptr, wasOpen, true, false, true, true), nullptr);
    EXPECT_EQ(CountMessages(DocumentList::kCannotOpenKindText), 1);
    EXPECT_EQ(list.GetCount(), 0);
    // The registration lasts for the rest of the test, so the same file opens again.
    TestKindRegistration again;
    EXPECT_NE(Open(path), nullptr);
}

TEST_F(DocumentListTest, FileForANewerProgramAsksFirst) {
    OrvCartella* made = NewTestDocument(1);
    // The minimum version is set above the running program, which makes the open ask whether to
    // update first.
    made->GetVersions().minToOpen = CStringW(u"99.0.0");
    const CStringW path = Path("future.qv2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*made, path));
    ASSERT_TRUE(list.Close(made, false));

    // Nobody to ask: refused.
    EXPECT_EQ(Open(path), nullptr);
    Answering(true);
    prompts.ScriptAnswer(PromptService::kNo);
    // A No answer refuses the file after one yes/no question that uses the update-program text.
    EXPECT_EQ(Open(path), nullptr);
    ASSERT_EQ(prompts.CountAsked(PromptService::Kind::kYesNo), 1);
    EXPECT_EQ(prompts.Asked()[0].text, LoadLangString(DocumentList::kUpdateProgramQuestion));
    prompts.ScriptAnswer(PromptService::kYes);
    EXPECT_NE(Open(path), nullptr);
    // Opening without messages does not ask.
    list.CloseAllWithoutQuestion();
    bool wasOpen = false;
    EXPECT_NE(list.OpenDocument(path, nullptr, wasOpen, true, false, true, true), nullptr);
    // The count stays at the two questions answered No and Yes: the quiet open asked nothing.
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kYesNo), 2);
}

TEST_F(DocumentListTest, RecentListFollowsOpeningAndClosing) {
    CountingStartPage page;
    list.SetStartPage(&page);
    const CStringW path = SavedFile("books.qv2");
    OrvCartella* document = Open(path);
    ASSERT_NE(document, nullptr);
    // While the file is open it is not among the recent entries.
    EXPECT_EQ(settings.GetRecentCount(0), 0);
    const int fillsBefore = page.fills;
    ASSERT_TRUE(list.CloseDocument(document));
    // After the close the path is entry 1, the newest, and the start page was asked to refill its
    // box; a second close of the same pointer fails because it is no longer in the list.
    EXPECT_EQ(settings.GetRecentEntry(0, 1), path);
    EXPECT_GT(page.fills, fillsBefore);
    EXPECT_FALSE(list.CloseDocument(document));

    document = Open(path);
    ASSERT_NE(document, nullptr);
    // Reopening takes the path out of the recent list again, as the count of 0 shows.
    EXPECT_EQ(settings.GetRecentCount(0), 0);
    // A caller that had the file open already keeps it open.
    EXPECT_TRUE(list.CloseUnlessWasOpen(document, true));
    EXPECT_EQ(list.GetCount(), 1);
    // This close, with both flags false, removes the document but adds no recent entry.
    EXPECT_TRUE(list.CloseUnlessWasOpenEx(document, false, false));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(settings.GetRecentCount(0), 0);
    // The page is a local object, so the list is detached from it before the page goes away.
    list.SetStartPage(nullptr);
}

TEST_F(DocumentListTest, ClosingEverything) {
    Answering(true);
    OrvCartella* oldest = NewTestDocument(1);
    OrvCartella* middle = NewTestDocument(1);
    OrvCartella* newest = NewTestDocument(1);
    ASSERT_TRUE(DocumentSaver::SaveToPath(*oldest, Path("a.qv2")));
    ASSERT_TRUE(DocumentSaver::SaveToPath(*middle, Path("b.qv2")));
    ASSERT_TRUE(DocumentSaver::SaveToPath(*newest, Path("c.qv2")));
    // All three are marked modified, so each close asks the yes/no/cancel question.
    for (OrvCartella* document : {oldest, middle, newest})
        document->SetModified(true);
    EXPECT_TRUE(list.AnyModified());

    // Newest first; the first Cancel stops, the rest are not asked.
    prompts.ScriptAnswer(PromptService::kNo);
    prompts.ScriptAnswer(PromptService::kCancel);
    // The No for the newest document closes nothing either: after the Cancel all three are still
    // in the list.
    EXPECT_FALSE(list.CloseAll());
    EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kYesNoCancel), 2);
    EXPECT_EQ(list.GetCount(), 3);

    prompts.ClearAsked();
    for (int i = 0; i < 3; ++i)
        prompts.ScriptAnswer(PromptService::kNo);
    EXPECT_TRUE(list.CloseAll());
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(settings.GetRecentCount(0), 3);
    // Closed newest first, so the oldest is the newest recent entry.
    EXPECT_EQ(settings.GetRecentEntry(0, 1), Path("a.qv2"));
}

// A close asked while commands run on the document waits for the last of
// them; the user's close asks its save question only then (Cancel keeps the
// document), a close without question wins, and nothing closes everything
// meanwhile.
TEST_F(DocumentListTest, ACloseUnderARunningCommandWaitsForItsEnd) {
    // answer 0 means nothing is scripted, for the cases that ask no question.
    struct Case {
        const char* name;
        bool userClose;      // the save question first
        bool alsoPlainClose; // the command language closes it too
        int answer;          // to the save question
        bool closed;
        int questions;
    } const cases[] = {
        {"plain close", false, false, 0, true, 0},
        {"user close, No", true, false, PromptService::kNo, true, 1},
        {"user close, Cancel", true, false, PromptService::kCancel, false, 1},
        {"user close, then a plain one", true, true, 0, true, 0},
    };
    Answering(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvCartella* document = NewTestDocument(2);
        document->SetModified(true);
        prompts.ClearAsked();
        if (c.answer) prompts.ScriptAnswer(c.answer);
        {
            // Two nested scopes: when the inner one ends the outer one still runs, so the close
            // must stay deferred at the checks after the inner block.
            DocumentCommandScope command(document);
            {
                DocumentCommandScope nested(document);
                if (c.userClose) {
                    // While a command runs, the user's close returns false and asks nothing yet;
                    // the count stays at 0 until the outer scope ends.
                    EXPECT_FALSE(list.CloseAfterQuestion(document));
                } else {
                    EXPECT_TRUE(list.CloseDocument(document));
                }
                if (c.alsoPlainClose) {
                    // A plain close after the user's close takes its place, so in that case no
                    // question is asked at all.
                    EXPECT_TRUE(list.CloseDocument(document));
                }
            }
            EXPECT_TRUE(list.Contains(document)) << "one command still runs";
            EXPECT_TRUE(list.IsCloseDeferred(document));
            EXPECT_FALSE(list.CloseAll()) << "nothing closes all while a command runs";
            EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kYesNoCancel), 0);
            EXPECT_EQ(RowCount(document), 2);
        }
        // When the outer scope ends the deferred close runs: a user close then asks its question,
        // and Cancel keeps the document.
        EXPECT_EQ(list.Contains(document), !c.closed);
        EXPECT_EQ(prompts.CountAsked(PromptService::Kind::kYesNoCancel), c.questions);
        EXPECT_FALSE(list.IsCloseDeferred(document));
        if (!c.closed) {
            // Marked unmodified so that this close needs no question.
            document->SetModified(false);
            EXPECT_TRUE(list.CloseDocument(document)) << "with no command the close is at once";
            EXPECT_FALSE(list.Contains(document));
        }
    }
}

TEST_F(DocumentListTest, SaveAllSavesTheModifiedOnes) {
    OrvCartella* first = NewTestDocument(1);
    OrvCartella* second = NewTestDocument(1);
    ASSERT_TRUE(DocumentSaver::SaveToPath(*first, Path("a.qv2")));
    ASSERT_TRUE(DocumentSaver::SaveToPath(*second, Path("b.qv2")));
    const std::string before = ReadAll(Folder() + "/b.qv2");
    // Only the first document gets new rows and the modified mark; the second has to stay byte for
    // byte as it was.
    FillTestKindRows(*first, 3);
    first->SetModified(true);
    list.SaveAll();
    EXPECT_FALSE(list.AnyModified());
    EXPECT_EQ(ReadAll(Folder() + "/b.qv2"), before);
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/b.qv2.bak"));
    // Only the saved file gets a .bak copy: a.qv2 has one and b.qv2 has none.
    EXPECT_TRUE(std::filesystem::exists(Folder() + "/a.qv2.bak"));
}

TEST_F(DocumentListTest, NewDocumentsAndTheNewFileCommand) {
    // With the settings asked for, their answer becomes the program's defaults.
    Answering(true);
    // The callback sets four decimals and another file type. The decimals reach both the settings
    // and the document, while the document keeps the kind's own file type.
    prompts.ScriptNewFileSettings([](NewFileDescriptor& descriptor) {
        descriptor.amountDecimals = 4;
        descriptor.fileType.Set(1, 2, 3);
        return true;
    });
    OrvCartella* document = list.NewDocument(TestKindDescriptor(), true);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(settings.DecimalAmount, 4);
    EXPECT_EQ(document->GetFileType(), FileTypeTriple(990, 100, 100));
    EXPECT_EQ(document->GetBaseData().amountFormat.decimals, 4);
    EXPECT_FALSE(document->IsModified());
    EXPECT_NE(document->GetTable(TestKindLogic::kTableId), nullptr);

    // The new-file command: a blank file of a kind.
    prompts.ScriptNewFile({FileTypeTriple(990, 100, 100), CStringW()});
    // With no template the new file has no name but gets a positive new-file number.
    OrvCartella* blank = list.NewFileInteractive();
    ASSERT_NE(blank, nullptr);
    EXPECT_FALSE(blank->GetFileName().HasText());
    EXPECT_GT(blank->GetBaseData().newFileNumber, 0);

    // From a template: opened, then an unnamed new file that lets the template go.
    const CStringW templatePath = SavedFile("template.qv2", 6);
    // The template path is padded with spaces on both sides, and the file still opens, which shows
    // that the path is trimmed.
    prompts.ScriptNewFile({FileTypeTriple(990, 100, 100), CStringW(u"  ") + templatePath + CStringW(u" ")});
    OrvCartella* fromTemplate = list.NewFileInteractive();
    ASSERT_NE(fromTemplate, nullptr);
    EXPECT_FALSE(fromTemplate->GetFileName().HasText());
    EXPECT_EQ(RowCount(fromTemplate), 6);
    EXPECT_GT(fromTemplate->GetBaseData().newFileNumber, blank->GetBaseData().newFileNumber);
    // After the copy the template is neither locked nor in the list, and the new document has its
    // six rows and a higher number than the blank one.
    EXPECT_FALSE(IsFileReadOnlyOrLocked(templatePath));
    EXPECT_EQ(list.FindByPath(templatePath, false), nullptr);

    // A kind without logic: 3057, then 3058.
    messages.Clear(true);
    // No logic is registered for this kind, so both the cannot-open-kind message and the
    // no-new-file message are logged.
    prompts.ScriptNewFile({FileTypeTriple(410, 100, 100), CStringW()});
    EXPECT_EQ(list.NewFileInteractive(), nullptr);
    EXPECT_EQ(CountMessages(DocumentList::kCannotOpenKindText), 1);
    EXPECT_EQ(CountMessages(DocumentList::kNoNewFileText), 1);
    // Cancel.
    EXPECT_EQ(list.NewFileInteractive(), nullptr);
}

TEST_F(DocumentListTest, OpenCommandStartsInTheLastFolder) {
    const CStringW path = SavedFile("books.qv2");
    settings.LastDirectory = CStringW(u"/nowhere/");
    Answering(true);
    bool wasOpen = true;
    // No file is scripted, so the dialog returns nothing; its detail shows the folder from
    // LastDirectory.
    EXPECT_EQ(list.OpenFileInteractive(wasOpen, true, CStringW(u"Open")), nullptr);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(TextToUtf8(prompts.Asked()[0].detail), "/nowhere/");

    prompts.ScriptFile(path);
    OrvCartella* document = list.OpenFileInteractive(wasOpen, true, CStringW(u"Open"));
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(wasOpen);
    // Choosing a file stores its folder as the new LastDirectory.
    EXPECT_EQ(settings.LastDirectory, Path(""));

    prompts.ScriptFile(path);
    // The proposed name is shown as the dialog's detail, and the chosen file is already open, so
    // the same document comes back with wasOpen set.
    EXPECT_EQ(list.OpenFileInteractiveWithName(CStringW(u"proposed.qv2"), wasOpen, true, CStringW()),
              document);
    EXPECT_TRUE(wasOpen);
    EXPECT_EQ(TextToUtf8(prompts.Asked().back().detail), "proposed.qv2");
}

TEST_F(DocumentListTest, AppliedSettingsReachTheDocuments) {
    OrvCartella* document = NewTestDocument(1);
    ProgramSettings changed = settings;
    changed.MaxUndo = 7;
    // When language modules exist, the language is set to the one in use.
    if (const LanguageModules* modules = GetLanguageModules())
        changed.LangIDProgram = modules->GetCurrentLanguage();
    changed.SaveAutomatically = !settings.SaveAutomatically;
    ASSERT_EQ(document->GetLastAutomaticCopyMinute(), 0);
    // The clock stands at 42 × 60000 ms, that is 2,520,000 ms or minute 42, which ApplySettings
    // records as the document's last automatic copy. The previous clock is put back right after
    // the call.
    ManualMonotonicClock clock(42 * 60000);
    const MonotonicClock* previous = InstallMonotonicClock(&clock);
    list.ApplySettings(changed);
    InstallMonotonicClock(previous);
    EXPECT_EQ(settings.MaxUndo, 7);
    EXPECT_EQ(document->GetUndoHistory().GetMaximum(), 7);
    EXPECT_EQ(document->GetLastAutomaticCopyMinute(), 42);

    // The options command applies only what was confirmed.
    Answering(true);
    // Nothing is scripted, so nothing is confirmed and MaxUndo stays at 7.
    list.ProgramOptions();
    EXPECT_EQ(settings.MaxUndo, 7);
    prompts.ScriptProgramOptions([](ProgramSettings& working) {
        working.MaxUndo = 3;
        return true;
    });
    // The confirmed change to 3 reaches the open document's undo history.
    list.ProgramOptions();
    EXPECT_EQ(document->GetUndoHistory().GetMaximum(), 3);
}

namespace {

// Counts Release calls so that the test can check that the copy source is released exactly once.
class CountingCopySource : public SorgenteCopy {
public:
    void Release() override { ++releases; }
    int releases = 0;
};

} // namespace

TEST_F(DocumentListTest, CloseAllAndSaveAllReleaseTheCopySourceOnce) {
    NewTestDocument(1);
    CountingCopySource source;
    SetCopySource(&source);
    // SaveAll releases the source and clears the global, so it is released once and GetCopySource
    // gives null.
    list.SaveAll();
    EXPECT_EQ(source.releases, 1);
    EXPECT_EQ(GetCopySource(), nullptr);

    CountingCopySource second;
    SetCopySource(&second);
    // CloseAll releases the second source; the SaveAll that follows finds no source to release,
    // and the first source is not touched again.
    EXPECT_TRUE(list.CloseAll());
    list.SaveAll();
    EXPECT_EQ(second.releases, 1);
    EXPECT_EQ(source.releases, 1);
}
