// Two runs of the program that change the same document at the same time:
// the one that opened the file first keeps it until it ends, also across its
// save; the other one fails and says so, or comes after and adds its rows.
// Nobody's saved rows are lost, and no temporary file is left behind.
#include "CommandLineFixture.h"

#include "platform/FileSystem.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <thread>

namespace e2e {
namespace {

class SharedFileTest : public CommandLineTest {
protected:
    int LineCount() const {
        const std::string info = TableInfo("Transactions");
        const std::string key = "LineCount\t";
        if (info.rfind(key, 0) != 0) return -1;
        return std::atoi(info.c_str() + key.size());
    }
    bool TempFileExists() const {
        for (const std::string& name : Listing(work_))
            if (name.rfind("~orvsave-", 0) == 0) return true;
        return false;
    }
};

TEST_F(SharedFileTest, ASecondWriterNeverSilentlyOverwritesTheFirst) {
    constexpr int kRowsA = 60000;
    std::string rowsA = "Doc\tAmount\n";
    for (int i = 1; i <= kRowsA; ++i)
        rowsA += std::to_string(100000 + i) + "\t1.00\n";
    WriteBytes(work_ / "a.txt", rowsA);
    WriteBytes(work_ / "b.txt", "Doc\tAmount\n1\t2.00\n2\t3.00\n");
    const fs::path original = work_ / "original.qv2";
    fs::copy_file(work_ / "books.qv2", original);
    const int before = LineCount();
    ASSERT_GT(before, 0);

    // Fixed seed: the start of B is spread over A's import and its save.
    std::mt19937 random(22);
    for (int run = 0; run < 6; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        fs::copy_file(original, work_ / "books.qv2", fs::copy_options::overwrite_existing);
        fs::remove(work_ / "books.qv2.bak");
        ProgramResult a;
        std::atomic<bool> aEnded = false;
        std::thread first([&] {
            a = Run({"-cmd=import", "-cmd_file=books.qv2", "-cmd_table=Transactions", "-cmd_p1=a.txt",
                     "-cmd_exit=1"});
            aEnded = true;
        });
        const auto started = std::chrono::steady_clock::now();
        const bool duringSave = run % 3 != 2;
        if (!duringSave) {
            // B starts while A is still importing.
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 800)(random)));
        } else {
            // B starts as soon as A's save has begun, after a short random delay.
            while (!TempFileExists() && !aEnded &&
                   std::chrono::steady_clock::now() - started < std::chrono::seconds(60))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 40)(random)));
        }
        const ProgramResult b = Run({"-cmd=import", "-cmd_file=books.qv2", "-cmd_table=Transactions",
                                     "-cmd_p1=b.txt", "-cmd_exit=1"});
        first.join();

        // Whoever opened the file first holds it; the other one fails loudly.
        // B started during A's save comes second: A's rows are always saved.
        const int after = LineCount();
        ASSERT_TRUE(a.exitCode == 0 || b.exitCode == 0) << a.err << b.err;
        if (duringSave) {
            EXPECT_EQ(a.exitCode, 0) << a.err;
        }
        for (const ProgramResult& run : {std::cref(a), std::cref(b)}) {
            if (run.exitCode != 0) {
                EXPECT_NE(run.err.find("saving to disk not possible"), std::string::npos) << run.err;
            }
        }
        const int expected = before + (a.exitCode == 0 ? kRowsA : 0) + (b.exitCode == 0 ? 2 : 0);
        EXPECT_EQ(after, expected) << "A exit " << a.exitCode << ", B exit " << b.exitCode;
        EXPECT_FALSE(TempFileExists());
    }
}

// The writer that opened the file while another program kept it has it
// read-only: its save fails, and its first line says why, not only that.
TEST_F(SharedFileTest, TheWriterThatCannotSaveNamesTheCauseFirst) {
    const std::string bytes = ReadBytes(work_ / "books.qv2");
    FileSystem::FileInfo info;
    const int kept = FileSystem::OpenShareLock((work_ / "books.qv2").string(), info);
    ASSERT_GE(kept, 0);
    WriteBytes(work_ / "b.txt", "Doc\tAmount\n1\t2.00\n");
    const ProgramResult b = Run({"-cmd=import", "-cmd_file=books.qv2", "-cmd_table=Transactions",
                                 "-cmd_p1=b.txt", "-cmd_exit=1"});
    FileSystem::CloseHandle(kept);
    EXPECT_EQ(b.exitCode, 11) << b.err;
    const std::string first = b.err.substr(0, b.err.find_first_of("\r\n"));
    EXPECT_NE(first.find("File is opened in read only mode"), std::string::npos) << b.err;
    EXPECT_NE(first.find("saving to disk not possible"), std::string::npos) << b.err;
    EXPECT_EQ(ReadBytes(work_ / "books.qv2"), bytes);
}

} // namespace
} // namespace e2e
