// What fails says so: a save that cannot be written, an import of something
// that is not a table of rows, and a document that exists but cannot be
// opened each end with an error code, a first log line naming the cause, and
// the files as they were.
#include "CommandLineFixture.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

using namespace e2e;

// The user whose rights the read-only cases need when the tests run as the super-user.
constexpr int kNobody = 65534;

// Adds a read-only folder "ro" holding a copy of books.qv2 and an empty folder "afolder" inside
// work_. Under the super-user, ownership is handed to user 65534 so that the checks of file rights
// apply to the runs.
class FailureReportTest : public CommandLineTest {
protected:
    void SetUp() override {
        CommandLineTest::SetUp();
        fs::create_directory(root_ / "ro");
        fs::copy_file(work_ / "books.qv2", root_ / "ro" / "books.qv2");
        fs::create_directory(work_ / "afolder");
        // The super-user passes every permission check, so the files go to the limited user and
        // RunLimited runs the program as that user.
        if (geteuid() == 0) {
            // Everything belongs to the user the program runs as; only the
            // read-only folder keeps it out.
            for (const auto& entry : fs::recursive_directory_iterator(root_))
                ASSERT_EQ(lchown(entry.path().c_str(), kNobody, kNobody), 0);
            // The recursive iterator does not visit root_ itself, so root_ is changed here
            // separately.
            ASSERT_EQ(chown(root_.c_str(), kNobody, kNobody), 0);
        }
        // Mode 0711: others may pass through root_ but not list it.
        fs::permissions(root_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        // Mode 0500: even the owner may read and enter but neither create nor write there, which
        // makes every save into "ro" fail.
        fs::permissions(root_ / "ro", fs::perms::owner_read | fs::perms::owner_exec,
                        fs::perm_options::replace);
    }
    void TearDown() override {
        // Write rights come back, so the base TearDown can remove the folder.
        fs::permissions(root_ / "ro", fs::perms::owner_all, fs::perm_options::replace);
        CommandLineTest::TearDown();
    }

    // A run whose rights are a plain user's, also under the super-user.
    ProgramResult RunLimited(const std::vector<std::string>& arguments) const {
        if (geteuid() == 0)
            return RunProgramAs(kNobody, kNobody, kProgram, arguments, work_.string(), environment_);
        return Run(arguments);
    }
    // Under the super-user, a file made by the test goes to the user the program runs as.
    static bool GiveToLimitedUser(const fs::path& path) {
        // True without the super-user, since the file then already belongs to the user who runs
        // the program.
        return geteuid() != 0 || chown(path.c_str(), kNobody, kNobody) == 0;
    }
    // The log's lines.
    std::vector<std::string> LogLines() const {
        // Reads root_/log.txt, where each run's "-log_file=../log.txt" from work_ leads. It splits
        // on CRLF: "a\r\nb" gives ["a", "b"], a final CRLF adds no empty line, and an empty log
        // gives no lines.
        std::vector<std::string> lines;
        const std::string log = ReadBytes(root_ / "log.txt");
        for (size_t start = 0; start < log.size();) {
            const size_t end = log.find("\r\n", start);
            lines.push_back(log.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 2;
        }
        return lines;
    }
    std::string Full(const fs::path& path) const { return path.string(); }
};

// rows.txt goes to the limited user, so the import below can read it.
TEST_F(FailureReportTest, SavesThatCannotBeWrittenExitElevenAndKeepTheFile) {
    WriteBytes(work_ / "rows.txt", "Doc\tAmount\n90\t1.00\n");
    ASSERT_TRUE(GiveToLimitedUser(work_ / "rows.txt"));
    const std::string ro = Full(root_ / "ro" / "books.qv2");
    struct Case {
        std::vector<std::string> arguments;
        std::string firstLine;
    };
    // Each failed save reports code 011 and the target. The target is given as passed for save-as,
    // and as the full path when the document is saved in place.
    const std::string failed = "011: COMMAND ERROR:Error: saving to disk not possible: ";
    const std::vector<Case> cases = {
        {{"-cmd=file_saveas", "-cmd_file=books.qv2", "-cmd_p1=nofolder/copy.qv2"},
         failed + "nofolder/copy.qv2"},
        {{"-cmd=file_saveas", "-cmd_file=books.qv2", "-cmd_p1=afolder"}, failed + "afolder"},
        {{"-cmd=file_saveas", "-cmd_file=books.qv2", "-cmd_p1=../ro/copy.qv2"}, failed + "../ro/copy.qv2"},
        {{"-cmd=file_save", "-cmd_file=../ro/books.qv2"}, failed + ro},
        {{"-cmd=import", "-cmd_file=../ro/books.qv2", "-cmd_table=Transactions",
          "-cmd_p1=" + Full(work_ / "rows.txt")},
         failed + ro},
        {{"-cmd=deletelines", "-cmd_file=../ro/books.qv2", "-cmd_table=Transactions", "-cmd_p1=1",
          "-cmd_p2=2"},
         failed + ro},
    };
    // Snapshots taken before any case, so the checks after the loop see what all the cases
    // together left behind.
    const std::string books = ReadBytes(work_ / "books.qv2");
    const std::string roBytes = ReadBytes(root_ / "ro" / "books.qv2");
    const std::set<std::string> workFiles = Listing(work_);
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        // The log path is relative to work_, the working folder of every run.
        arguments.insert(arguments.end(), {"-cmd_exit=1", "-log_file=../log.txt"});
        const ProgramResult result = RunLimited(arguments);
        EXPECT_EQ(result.exitCode, 11) << c.arguments[0] << " " << c.arguments.back() << "\n" << result.err;
        const std::vector<std::string> lines = LogLines();
        ASSERT_FALSE(lines.empty()) << c.arguments.back();
        EXPECT_EQ(lines.front(), c.firstLine);
        // The saver's own message stays in the log.
        EXPECT_TRUE(std::any_of(lines.begin() + 1, lines.end(), [](const std::string& line) {
            return line.find("Error: saving to disk not possible") != std::string::npos;
        })) << c.arguments.back();
    }
    EXPECT_EQ(ReadBytes(work_ / "books.qv2"), books);
    EXPECT_EQ(ReadBytes(root_ / "ro" / "books.qv2"), roBytes);
    // No copy or temporary file was created in "ro", in work_ or inside afolder.
    EXPECT_EQ(Listing(root_ / "ro"), std::set<std::string>{"books.qv2"});
    EXPECT_EQ(Listing(work_), workFiles);
    EXPECT_TRUE(fs::is_empty(work_ / "afolder"));
}

TEST_F(FailureReportTest, AReadmeAndABinaryFileImportNothing) {
    // The header line's single field is "# Orvane", which names no column.
    WriteBytes(work_ / "README.md", "# Orvane\n\nA desktop accounting program.\n\n## Two commands\n\n"
                                    "    scripts/run\n\nRun it\tand see.\n");
    // A document is no text: NUL bytes and invalid UTF-8.
    fs::copy_file(work_ / "company.qv2", work_ / "data.qv2");
    const std::string bytes = ReadBytes(work_ / "books.qv2");
    const std::string before = AllLines("Transactions");
    struct Case {
        std::string file;
        int exitCode;
        std::string firstLine;
        std::string secondLine;
    };
    // A file of text with no known column gives 11; a file that is not text gives 13.
    const Case cases[] = {
        {"README.md", 11,
         "011: COMMAND ERROR:Nothing imported: no field of the header line names a column of the table "
         "Transactions",
         "\"# Orvane\" Field non found"},
        {"data.qv2", 13,
         "013: COMMAND ERROR:The import file cannot be read: " + Full(work_ / "data.qv2"),
         "\"" + Full(work_ / "data.qv2") + "\" Not a text: the file holds a NUL byte or invalid UTF-8"},
    };
    for (const Case& c : cases) {
        const ProgramResult result = Run({"-cmd=import", "-cmd_file=books.qv2", "-cmd_table=Transactions",
                                          "-cmd_p1=" + c.file, "-cmd_exit=1", "-log_file=../log.txt"});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.file;
        const std::vector<std::string> lines = LogLines();
        ASSERT_GE(lines.size(), 2u) << c.file;
        EXPECT_EQ(lines[0], c.firstLine);
        EXPECT_EQ(lines[1], c.secondLine);
        EXPECT_EQ(ReadBytes(work_ / "books.qv2"), bytes) << c.file << ": neither changed nor saved";
    }
    EXPECT_EQ(AllLines("Transactions"), before);

    // Beside a known column the unknown ones are reported and a line whose
    // known field is empty adds no row.
    WriteBytes(work_ / "mixed.txt", "Doc\tRemark\n90\tfirst\n\tsecond\n");
    const ProgramResult mixed = Run({"-cmd=import", "-cmd_file=books.qv2", "-cmd_table=Transactions",
                                     "-cmd_p1=mixed.txt", "-cmd_exit=1", "-log_file=../log.txt"});
    EXPECT_EQ(mixed.exitCode, 0) << mixed.err;
    // The log holds exactly one line: only the unknown column is reported.
    EXPECT_EQ(LogLines(), std::vector<std::string>{"\"Remark\" Field non found"});
    EXPECT_EQ(TableInfo("Transactions").substr(0, 13), "LineCount\t6\r\n");
}

TEST_F(FailureReportTest, FilesThatExistButAreNoDocumentAreNotCalledMissing) {
    // Not a document of any kind.
    WriteBytes(work_ / "garbage.qv2", std::string(300, '\x7f'));
    const std::string sample = ReadBytes(work_ / "books.qv2");
    // Half of a valid document, cut off in the middle.
    WriteBytes(work_ / "cut.qv2", sample.substr(0, sample.size() / 2));
    WriteBytes(work_ / "empty.qv2", "");
    fs::copy_file(work_ / "books.qv2", work_ / "locked.qv2");
    // No rights at all on an existing file, and a folder whose name looks like a document.
    fs::permissions(work_ / "locked.qv2", fs::perms::none, fs::perm_options::replace);
    fs::create_directory(work_ / "folder.qv2");
    // A document that exists in a folder nobody may enter.
    fs::create_directory(work_ / "sealed");
    fs::copy_file(work_ / "books.qv2", work_ / "sealed" / "books.qv2");
    // Ownership is handed over before "sealed" loses its rights below.
    for (const char* name :
         {"garbage.qv2", "cut.qv2", "empty.qv2", "locked.qv2", "folder.qv2", "sealed", "sealed/books.qv2"})
        ASSERT_TRUE(GiveToLimitedUser(work_ / name));
    fs::permissions(work_ / "sealed", fs::perms::none, fs::perm_options::replace);
    const std::string invalid = "Invalid file format";
    struct Case {
        std::string file;
        std::string firstLine;
        std::string message;
    };
    // Every case ends with code 004, but only the missing file lacks a path in the first line.
    const Case cases[] = {
        {"nothere.qv2", "004: COMMAND ERROR:File not found", "File not found: cannot load"},
        {"folder.qv2", "004: COMMAND ERROR:Not a file but a folder: " + Full(work_ / "folder.qv2"),
         "Not a file but a folder"},
        {"locked.qv2", "004: COMMAND ERROR:File not available: " + Full(work_ / "locked.qv2"),
         "File not available"},
        {"sealed/books.qv2", "004: COMMAND ERROR:File not available: " + Full(work_ / "sealed" / "books.qv2"),
         "File not available"},
        {"garbage.qv2", "004: COMMAND ERROR:" + invalid + ": " + Full(work_ / "garbage.qv2"), invalid},
        {"cut.qv2", "004: COMMAND ERROR:" + invalid + ": " + Full(work_ / "cut.qv2"), invalid},
        {"empty.qv2", "004: COMMAND ERROR:" + invalid + ": " + Full(work_ / "empty.qv2"), invalid},
    };
    for (const Case& c : cases) {
        const ProgramResult result =
            RunLimited({"-cmd=get_tableinfo", "-cmd_file=" + c.file, "-cmd_table=Accounts", "-cmd_exit=1",
                        "-log_file=../log.txt"});
        EXPECT_EQ(result.exitCode, 4) << c.file;
        // A failed open prints nothing on standard output.
        EXPECT_EQ(result.out, "");
        const std::vector<std::string> lines = LogLines();
        ASSERT_GE(lines.size(), 2u) << c.file;
        EXPECT_EQ(lines[0], c.firstLine);
        // The open road's message names the file too.
        EXPECT_EQ(lines[1], "\"" + Full(work_ / c.file) + "\" " + c.message);
    }
    EXPECT_EQ(ReadBytes(work_ / "books.qv2"), sample);
    // Rights are restored, so TearDown can enter and remove the folder.
    fs::permissions(work_ / "sealed", fs::perms::owner_all, fs::perm_options::replace);
}

// A small file system of its own, filled to the last block, in a mount
// namespace of this test's process (the programs it starts share it), so
// that nothing stays mounted whatever happens to the test.
class FullDiskTest : public FailureReportTest {
protected:
    // Any of the three steps failing skips the test; GTEST_SKIP in SetUp keeps the test body from
    // running.
    void SetUp() override {
        FailureReportTest::SetUp();
        full_ = root_ / "full";
        fs::create_directory(full_);
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", full_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0777") != 0) {
            GTEST_SKIP() << "no small file system can be mounted here (needs the super-user): "
                         << std::strerror(errno);
        }
        // Set only after the mount has succeeded, so TearDown never unmounts what was not mounted.
        mounted_ = true;
        const int fd = open((full_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'x');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        // errno is saved before close, which could change it.
        const int error = errno;
        close(fd);
        // ENOSPC shows the file system really is full, not that writing failed for another reason.
        ASSERT_EQ(error, ENOSPC);
    }
    void TearDown() override {
        // MNT_DETACH unmounts even while something still uses the mount.
        if (mounted_) umount2(full_.c_str(), MNT_DETACH);
        FailureReportTest::TearDown();
    }
    fs::path full_;
    bool mounted_ = false;
};

TEST_F(FullDiskTest, ExportsAndSavesOntoAFullDiskNameTheirTarget) {
    const std::string books = ReadBytes(work_ / "books.qv2");
    const std::string failed = "011: COMMAND ERROR:Error: saving to disk not possible: ";
    const struct {
        std::vector<std::string> arguments;
        std::string target;
    } cases[] = {
        {{"-cmd=export", "-cmd_table=Transactions", "-cmd_p2=html"}, Full(full_ / "t.html")},
        {{"-cmd=export", "-cmd_p2=xml"}, Full(full_ / "books.xml")},
        {{"-cmd=export", "-cmd_table=Accounts", "-cmd_p2=excel"}, Full(full_ / "a.xml")},
        {{"-cmd=file_saveas"}, Full(full_ / "copy.qv2")},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        // The document and a full-path target on the full disk go with every case.
        arguments.insert(arguments.end(), {"-cmd_file=books.qv2", "-cmd_p1=" + c.target, "-cmd_exit=1",
                                           "-log_file=../log.txt"});
        const ProgramResult result = Run(arguments);
        EXPECT_EQ(result.exitCode, 11) << c.target << "\n" << result.err;
        const std::vector<std::string> lines = LogLines();
        ASSERT_FALSE(lines.empty()) << c.target;
        EXPECT_EQ(lines.front(), failed + c.target);
    }
    // Nothing half written is left behind, and the document is as it was.
    EXPECT_EQ(Listing(full_), std::set<std::string>{"filler"});
    EXPECT_EQ(ReadBytes(work_ / "books.qv2"), books);
}

} // namespace
