// A save killed at any moment leaves the old or the new file whole: a child
// process saves a large document and is killed after a random delay, again
// and again; after each kill the file must load completely as one of the two.

#include "DocumentListFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kRounds = 20;
constexpr int kBaseRows = 12000;

int64_t ElapsedMicroseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - since)
        .count();
}

// Temporary files of killed saves, removed; their number.
int RemoveLeftovers(const std::string& folder) {
    int n = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().filename().string().rfind("~orvsave-", 0) == 0) {
            std::filesystem::remove(entry.path(), error);
            ++n;
        }
    return n;
}

std::string LastKey(const OrvCartella* document) {
    const ODTabDati* table = document->GetTable(TestKindLogic::kTableId);
    CStringW key;
    table->GetCellText(table->GetRows().GetCount() - 1, TestKindLogic::kKeyColumn, key);
    return TextToUtf8(key);
}

} // namespace

class SaveCrashTest : public DocumentListFixture {};

TEST_F(SaveCrashTest, KilledSaveLeavesTheOldOrTheNewFileWhole) {
    OrvCartella* document = NewTestDocument(kBaseRows);
    ASSERT_NE(document, nullptr);
    const CStringW path = Path("large.qv2");
    ASSERT_TRUE(DocumentSaver::SaveToPath(*document, path));
    // The children save over the file: this process must neither keep it
    // locked nor find it open when it loads the file back.
    DocumentSaver::ReleaseLock(*document);
    document->SetFileName(CStringW());
    const auto saveInChild = [&](int added) {
        const pid_t child = fork();
        if (child == 0) {
            FillTestKindRows(*document, added);
            document->SetModified(true);
            _exit(DocumentSaver::SaveToPath(*document, path) ? 0 : 1);
        }
        return child;
    };
    const auto load = [&] {
        bool wasOpen = true;
        OrvCartella* loaded = list.OpenDocument(path, nullptr, wasOpen, false, false, false, false);
        EXPECT_FALSE(wasOpen);
        return loaded;
    };

    // A save left alone completes: the children really write. It also
    // measures how long a child takes, so that the kills fall all over a save.
    int64_t saveTime = 0;
    {
        const auto started = std::chrono::steady_clock::now();
        const pid_t child = saveInChild(500);
        ASSERT_GE(child, 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        saveTime = ElapsedMicroseconds(started);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        OrvCartella* loaded = load();
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(RowCount(loaded), kBaseRows + 500);
        EXPECT_EQ(LastKey(loaded), "K499");
        ASSERT_TRUE(list.Close(loaded, false));
    }

    std::mt19937 random(20261214);
    int onDisk = kBaseRows + 500;
    std::string onDiskLastKey = "K499";
    int killedOld = 0;
    int killedNew = 0;
    int finished = 0;
    int leftovers = 0;
    for (int round = 0; round < kRounds; ++round) {
        const int added = 1000 + round;
        const pid_t child = saveInChild(added);
        ASSERT_GE(child, 0);
        // From before the child starts writing to well after a save ends.
        std::uniform_int_distribution<int64_t> delay(0, saveTime + saveTime / 2);
        usleep(useconds_t(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0) << "round " << round;
            ++finished;
        }
        leftovers += RemoveLeftovers(Folder());

        OrvCartella* loaded = load();
        ASSERT_NE(loaded, nullptr) << "round " << round;
        const int rows = RowCount(loaded);
        const int expectedNew = kBaseRows + added;
        // Each child's rows are numbered from 0 again: the last key tells the versions apart too.
        if (rows == expectedNew) {
            EXPECT_EQ(LastKey(loaded), "K" + std::to_string(added - 1)) << "round " << round;
            onDisk = rows;
            onDiskLastKey = LastKey(loaded);
            if (!WIFEXITED(status)) ++killedNew;
        } else {
            EXPECT_EQ(rows, onDisk) << "round " << round;
            EXPECT_EQ(LastKey(loaded), onDiskLastKey) << "round " << round;
            ++killedOld;
        }
        ASSERT_TRUE(list.Close(loaded, false));
    }
    EXPECT_EQ(killedOld + killedNew + finished, kRounds);
    std::printf("file %lld bytes, save %lld us; killed with the old file %d, killed after the rename %d, "
                "finished %d; "
                "temporary files left by killed saves %d\n",
                static_cast<long long>(std::filesystem::file_size(TextToUtf8(path))),
                static_cast<long long>(saveTime), killedOld, killedNew, finished, leftovers);
}
