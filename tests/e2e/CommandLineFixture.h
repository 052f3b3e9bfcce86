/*
 * Gives each test a fresh temporary root holding work, config, runtime, data and cache folders,
 * copies the two sample documents into work, and builds the environment list that points home and
 * the XDG folders at that root. Run and RunIn start the program with that list, in work or in
 * another folder. The other helpers wrap single commands, each with -cmd_exit=1, and return what
 * the program printed. SetUp must come before any helper, because they all read root_, work_ and
 * environment_; TearDown deletes the whole root.
 */
#pragma once
// The built program run from the command line on copies of the sample
// documents, each test in a private folder with its own settings and data.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

// Both values come from build definitions, so the tests find the program and the samples wherever
// the build puts them.
inline const std::string kProgram = ORV_PROGRAM;
inline const fs::path kSamples = ORV_SAMPLES;

// Reads the whole file as raw bytes, so the CRLF line ends of logs and answers stay as they are; a
// file that cannot be opened gives an empty string.
inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    // Truncates first, so the file holds only the new bytes even when a longer text was written
    // there before.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Lists the top level only, by file name, and sorted, so two listings compare equal whatever order
// the directory gives.
inline std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so pattern becomes the name of the new
        // folder.
        std::string pattern = (fs::temp_directory_path() / "orv-e2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        work_ = root_ / "work";
        for (const char* sub : {"work", "config", "runtime", "data", "cache"})
            fs::create_directory(root_ / sub);
        // The XDG base directory rules expect the runtime folder to be reachable by its owner
        // only.
        fs::permissions(root_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        fs::copy_file(kSamples / "books.qv2", work_ / "books.qv2");
        fs::copy_file(kSamples / "company.qv2", work_ / "company.qv2");
        // LC_ALL is fixed to en_US so numbers come out with a point as the decimal mark; a test
        // that wants another locale swaps this entry.
        environment_ = {"HOME=" + root_.string(),
                        "XDG_CONFIG_HOME=" + (root_ / "config").string(),
                        "XDG_RUNTIME_DIR=" + (root_ / "runtime").string(),
                        "XDG_DATA_HOME=" + (root_ / "data").string(),
                        "XDG_CACHE_HOME=" + (root_ / "cache").string(),
                        "LC_ALL=en_US.UTF-8"};
        // Copies the caller's sanitizer settings, where present, into the list that every run is
        // given.
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* value = std::getenv(name))
                environment_.push_back(std::string(name) + "=" + value);
        // A sanitizer build lists the suppressions it used on standard error.
        environment_.push_back("LSAN_OPTIONS=print_suppressions=0");
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload keeps a folder that cannot be fully removed from throwing out of
        // TearDown.
        fs::remove_all(root_, ignored);
    }

    // Runs in the work folder, where books.qv2 lies.
    ProgramResult Run(const std::vector<std::string>& arguments) const {
        return RunProgram(kProgram, arguments, work_.string(), environment_);
    }
    ProgramResult RunIn(const fs::path& folder, const std::vector<std::string>& arguments) const {
        return RunProgram(kProgram, arguments, folder.string(), environment_);
    }
    // The text imported into books.qv2's Transactions by the command line's
    // import, which logs to work/import.log.
    ProgramResult ImportIntoBooks(const std::string& text) const {
        WriteBytes(work_ / "rows.txt", text);
        return Run({"-cmd=import", "-cmd_file=books.qv2", "-cmd_table=Transactions", "-cmd_p1=rows.txt",
                    "-cmd_exit=1", "-log_file=import.log"});
    }
    std::string TableInfo(const std::string& table, const std::string& file = "books.qv2") const {
        return Run({"-cmd=get_tableinfo", "-cmd_file=" + file, "-cmd_table=" + table, "-cmd_exit=1"}).out;
    }
    std::string Cell(const std::string& table, const std::string& row, const std::string& column) const {
        return Run({"-cmd=get_cell", "-cmd_file=books.qv2", "-cmd_table=" + table, "-cmd_row=" + row,
                    "-cmd_column=" + column, "-cmd_exit=1"})
            .out;
    }
    // Every row of a table, for comparing contents.
    std::string AllLines(const std::string& table) const {
        std::string all;
        // Fetches rows 1 through 10 only; a row number past the end adds nothing, because a
        // missing row prints nothing on standard output.
        for (int row = 1; row <= 10; ++row)
            all += Run({"-cmd=get_line", "-cmd_file=books.qv2", "-cmd_table=" + table,
                        "-cmd_row=" + std::to_string(row), "-cmd_exit=1"})
                       .out;
        return all;
    }

    // The temporary root; the only tree each test writes into, and the one TearDown removes.
    fs::path root_;
    // Holds the copied documents and is the start folder for Run.
    fs::path work_;
    // The complete environment passed to each run of the program.
    std::vector<std::string> environment_;
};

} // namespace e2e
