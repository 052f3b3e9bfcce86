// What an import filter wrote for an instance that was killed does not stay in
// the program's temporary folder: the next start removes the output folders
// whose lock file no running instance holds, and nothing else: not a running
// import's folder, not a debugged filter's (no lock file), no other name.
#include "CommandLineFixture.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace e2e;

TEST_F(CommandLineTest, AStartRemovesFilterOutputsNoInstanceHoldsAndNothingElse) {
    const fs::path temp = root_ / "cache/Orvane/Orvane/5.0/temp";
    fs::create_directories(temp);
    fs::permissions(temp, fs::perms::owner_all, fs::perm_options::replace);
    const fs::path leftOver = temp / "~orvfilter-Ab12Cd";
    const fs::path held = temp / "~orvfilter-Ef34Gh";
    const fs::path kept = temp / "~orvfilter-Ij56Kl";
    for (const fs::path& folder : {leftOver, held, kept}) {
        fs::create_directories(folder);
        WriteBytes(folder / "output.txt", "15.03.2024;Sale;100.00;\n");
    }
    // A filter's own file beside its output goes with the folder.
    WriteBytes(leftOver / "output.txt.new", "15.03.2024;Sale;100.00;\n");
    for (const fs::path& folder : {leftOver, held})
        WriteBytes(folder / "~lock", "");
    const std::vector<std::string> others = {"notes.txt", "~orvfilter-Ab12Cd.tmp",
                                             "~orvfilter-Ab12Cd.tmp.txt", "temp123456.tmp"};
    for (const std::string& name : others)
        WriteBytes(temp / name, "keep");
    // A running instance holds its import's lock file as the program does.
    const int hold = open((held / "~lock").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(hold, 0);
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(hold, F_OFD_SETLK, &lock), 0);

    const ProgramResult result =
        Run({"-cmd=get_tableinfo", "-cmd_file=books.qv2", "-cmd_table=Accounts", "-cmd_exit=1"});
    close(hold);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(fs::exists(leftOver));
    EXPECT_TRUE(fs::exists(held / "output.txt")) << "a running instance holds it";
    EXPECT_TRUE(fs::exists(kept / "output.txt")) << "a debugged filter's output stays";
    for (const std::string& name : others)
        EXPECT_TRUE(fs::exists(temp / name)) << name;
}

} // namespace
