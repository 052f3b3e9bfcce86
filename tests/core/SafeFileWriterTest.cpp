// The safe writer on a file larger than the steps in which it starts the disk
// on what was written: every byte arrives, in order, and the target is only
// replaced by the commit.
#include "core/SafeFileWriter.h"
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SafeFileWriterTest, ALargeFileArrivesWholeAndReplacesTheTargetOnlyAtCommit) {
    char pattern[] = "/tmp/orv-safewriter-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    const fs::path target = folder / "large.txt";
    std::ofstream(target, std::ios::binary) << "previous";

    SafeFileWriter file(Utf8ToText(target.string()));
    ASSERT_TRUE(file.Open());
    std::string expected;
    // Pieces of uneven size as text and as bytes, about 20 MiB in all.
    std::u16string text;
    for (int i = 0; expected.size() < (size_t(20) << 20); ++i) {
        text.assign(size_t(1000 + i % 7919), char16_t(u'a' + i % 26));
        text += u"\u00E9\u20AC";
        ASSERT_TRUE(file.WriteText(text));
        expected += std::string(text.size() - 2, char('a' + i % 26)) + "\xC3\xA9\xE2\x82\xAC";
        const std::string bytes = "row " + std::to_string(i) + "\r\n";
        ASSERT_TRUE(file.WriteBytes(bytes));
        expected += bytes;
    }
    EXPECT_EQ(ReadAll(target), "previous");
    ASSERT_TRUE(file.Commit());
    const std::string written = ReadAll(target);
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++entries;
    EXPECT_EQ(entries, 1u) << "no temporary file is left";
    fs::remove_all(folder);
}

} // namespace
