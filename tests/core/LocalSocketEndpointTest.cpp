// The command socket's rendezvous: a private folder and socket, one server
// per user settled by the lock, a stale socket replaced, and no server at all
// where the folder could be reached or replaced by someone else.
#include "platform/LocalSocketEndpoint.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Returns the permission bits, set-id and sticky bits included, of the path itself; lstat does not
// follow a symbolic link, so a link reports its own mode.
unsigned ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

} // namespace

// Each test gets a fresh folder made by mkdtemp under the system temporary path; folder_ is a
// child of it that does not exist yet, so Listen has to create it.
class LocalSocketEndpointTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orv-sock-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place, which is why the pattern is a mutable string.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        folder_ = (root_ / "orvane").string();
    }
    void TearDown() override {
        std::error_code ignored;
        // Errors are ignored so that a failed removal cannot fail a test that has already run.
        fs::remove_all(root_, ignored);
    }
    fs::path root_;
    std::string folder_;
};

TEST_F(LocalSocketEndpointTest, FirstServesPrivatelyTheSecondFindsItAndAStaleSocketIsReplaced) {
    std::string why;
    {
        // first lives only in this block, so its destructor has run before the checks after the
        // block.
        LocalSocketEndpoint first(folder_, "Orvane50");
        ASSERT_EQ(first.Listen(why), LocalSocketEndpoint::ListenResult::kListening) << why;
        // Listen made the folder with mode 0700 and the socket with mode 0600.
        EXPECT_EQ(ModeOf(folder_), 0700u);
        EXPECT_EQ(ModeOf(first.GetSocketPath()), 0600u);
        struct stat st {};
        ASSERT_EQ(lstat(first.GetSocketPath().c_str(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));

        LocalSocketEndpoint second(folder_, "Orvane50");
        // The second endpoint finds a live socket at the name and reports another instance instead
        // of taking the name over.
        EXPECT_EQ(second.Listen(why), LocalSocketEndpoint::ListenResult::kOtherInstance);
        // The first one's socket is untouched and answers.
        const int fd = second.Connect(why);
        ASSERT_GE(fd, 0) << why;
        // Both ends of this connection are in this process, so the peer is the same user.
        EXPECT_TRUE(LocalSocketEndpoint::PeerIsSameUser(fd));
        close(fd);
    }
    // Gone with its owner; a socket an ended process left behind is replaced.
    EXPECT_FALSE(fs::exists(fs::path(folder_) / "Orvane50"));
    // A socket bound and then closed without listening leaves a name on disk that no server
    // answers, which is the stale case.
    const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = folder_ + "/Orvane50";
    // The brace initializer zeroed sun_path, so copying the path without its terminator still
    // leaves it terminated.
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(stale);
    LocalSocketEndpoint third(folder_, "Orvane50");
    // Listen replaces the stale name, and the new socket then answers a connection.
    EXPECT_EQ(third.Listen(why), LocalSocketEndpoint::ListenResult::kListening) << why;
    const int fd = third.Connect(why);
    EXPECT_GE(fd, 0) << why;
    if (fd >= 0) close(fd);

    // The folder here was never made, so Connect returns a negative value.
    LocalSocketEndpoint nobody((root_ / "none").string(), "Orvane50");
    EXPECT_LT(nobody.Connect(why), 0);
}

// A server that listens and never accepts: once its queue is full a
// connection waits in the kernel; it gives up at its time-out and says so.
TEST_F(LocalSocketEndpointTest, AConnectionToAServerThatNeverAcceptsEndsAtItsTimeOut) {
    std::string why;
    LocalSocketEndpoint server(folder_, "Orvane50");
    ASSERT_EQ(server.Listen(why), LocalSocketEndpoint::ListenResult::kListening) << why;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    server.GetSocketPath().copy(address.sun_path, server.GetSocketPath().size());
    std::vector<int> queued;
    // Nonblocking connections are queued until the listen backlog is full, and then connect fails
    // instead of waiting; 10000 only bounds the loop in case the backlog never fills.
    while (queued.size() < 10000) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(fd);
            break;
        }
        queued.push_back(fd);
    }
    ASSERT_LT(queued.size(), 10000u) << "the queue never filled";

    LocalSocketEndpoint client(folder_, "Orvane50");
    bool timedOut = false;
    const auto start = std::chrono::steady_clock::now();
    // The three-argument Connect waits up to 300 ms, then returns a negative value, sets timedOut
    // and puts the reason into why.
    EXPECT_LT(client.Connect(300, timedOut, why), 0);
    // At least the whole time-out must have passed before Connect gave up.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_TRUE(timedOut);
    EXPECT_NE(why.find("took no connection within 300 ms"), std::string::npos) << why;

    // Room again: the same call connects at once, and a missing server is
    // an error, not a time-out.
    const int accepted = accept(server.GetListeningDescriptor(), nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    // With a free place the same call connects at once and clears timedOut.
    const int fd = client.Connect(300, timedOut, why);
    EXPECT_GE(fd, 0) << why;
    EXPECT_FALSE(timedOut);
    for (const int open : {fd, accepted})
        if (open >= 0) close(open);
    for (const int open : queued)
        close(open);
    // No socket exists under the name Other, so Connect fails at once, and timedOut stays false.
    LocalSocketEndpoint nobody(folder_, "Other");
    EXPECT_LT(nobody.Connect(300, timedOut, why), 0);
    EXPECT_FALSE(timedOut);
}

TEST_F(LocalSocketEndpointTest, AFolderOthersCouldUseServesNothingAndSaysWhy) {
    using Refusal = LocalSocketEndpoint::Refusal;
    // A private folder outside folder_; the link cases point into it, and the loop checks that no
    // socket ever appears there.
    const fs::path target = root_ / "elsewhere";
    fs::create_directory(target);
    chmod(target.c_str(), 0700);
    const std::string socket = folder_ + "/Orvane50";
    // Makes folder_ as a proper private folder, so that the socket's name is the only thing wrong.
    auto privateFolder = [&] {
        fs::create_directory(folder_);
        chmod(folder_.c_str(), 0700);
    };
    // Creates an empty regular file at the path.
    auto plainFile = [](const std::string& path) {
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fclose(f);
    };
    // Each case prepares what stands at the folder's or the socket's name, then gives the Refusal
    // cause, the path it concerns and the exact message Listen must give.
    const struct {
        const char* name;
        std::function<void()> prepare;
        Refusal cause;
        std::string path;
        std::string why;
    } cases[] = {
        {"mode 0755",
         [&] {
             fs::create_directory(folder_);
             chmod(folder_.c_str(), 0755);
         },
         Refusal::kFolderOpenToOthers, folder_, "the socket folder " + folder_ + " has mode 0755, not 0700"},
        {"a symbolic link to a private folder", [&] { fs::create_directory_symlink(target, folder_); },
         Refusal::kFolderIsLink, folder_, "the socket folder " + folder_ + " is a symbolic link"},
        {"a plain file", [&] { plainFile(folder_); }, Refusal::kFolderNotAFolder, folder_,
         "the socket folder " + folder_ + " is not a folder"},
        {"the socket's name is a plain file",
         [&] {
             privateFolder();
             plainFile(socket);
         },
         Refusal::kSocketNameNotASocket, socket, socket + " is not a socket"},
        {"the socket's name is a symbolic link",
         [&] {
             privateFolder();
             fs::create_symlink(target / "Orvane50", socket);
         },
         Refusal::kSocketNameIsLink, socket, socket + " is a symbolic link, not a socket"},
    };
    for (const auto& c : cases) {
        std::error_code ignored;
        // Each case starts with nothing at the folder's name; remove_all removes a symbolic link
        // itself, not what it points to.
        fs::remove_all(folder_, ignored);
        c.prepare();
        LocalSocketEndpoint endpoint(folder_, "Orvane50");
        std::string why;
        EXPECT_EQ(endpoint.Listen(why), LocalSocketEndpoint::ListenResult::kFailed) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
        EXPECT_EQ(endpoint.GetRefused().cause, c.cause) << c.name;
        EXPECT_EQ(endpoint.GetRefused().path, c.path) << c.name;
        // No case may have made a socket through a link into target.
        EXPECT_FALSE(fs::exists(target / "Orvane50")) << c.name;
        // A refused endpoint also makes no connection.
        EXPECT_LT(endpoint.Connect(why), 0) << c.name;
    }
    // What stood at the socket's name is left as it was.
    EXPECT_TRUE(fs::is_symlink(socket));
}

TEST_F(LocalSocketEndpointTest, AFolderOfAnotherOwnerServesNothingAndAnotherUsersPeerIsKnown) {
    // Both chown to another user and setuid in the child need the superuser.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    constexpr uid_t kOther = 65534;
    fs::create_directory(folder_);
    chmod(folder_.c_str(), 0700);
    // The folder has the right mode but another owner.
    ASSERT_EQ(chown(folder_.c_str(), kOther, kOther), 0);
    std::string why;
    {
        LocalSocketEndpoint endpoint(folder_, "Orvane50");
        EXPECT_EQ(endpoint.Listen(why), LocalSocketEndpoint::ListenResult::kFailed);
        EXPECT_EQ(endpoint.GetRefused().cause, LocalSocketEndpoint::Refusal::kFolderOfOtherUser);
        // The refusal's detail carries the owner's user number as text.
        EXPECT_EQ(endpoint.GetRefused().detail, "65534");
        EXPECT_EQ(why, "the socket folder " + folder_ + " belongs to user 65534, not to this user");
    }
    // The folder goes back to root, the user this process runs as, so that Listen can succeed in
    // it below.
    ASSERT_EQ(chown(folder_.c_str(), 0, 0), 0);

    // A peer running as another user is told apart from one of our own.
    int pair[2];
    // Both ends belong to this process, so the peer is the same user.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(LocalSocketEndpoint::PeerIsSameUser(pair[0]));
    close(pair[0]);
    close(pair[1]);
    LocalSocketEndpoint endpoint(folder_, "Orvane50");
    ASSERT_EQ(endpoint.Listen(why), LocalSocketEndpoint::ListenResult::kListening) << why;
    // The other user reaches the socket only because the test opens the way.
    chmod(root_.c_str(), 0711);
    chmod(folder_.c_str(), 0711);
    chmod(endpoint.GetSocketPath().c_str(), 0666);
    const pid_t child = fork();
    if (child == 0) {
        // The group is changed first because after setuid the child could no longer change it;
        // exit code 2 means the change of user failed, 3 that connect failed.
        if (setgid(kOther) != 0 || setuid(kOther) != 0) _exit(2);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        endpoint.GetSocketPath().copy(address.sun_path, endpoint.GetSocketPath().size());
        _exit(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ? 0 : 3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The child's connection waits in the backlog after the child has exited, so accept still
    // returns it, and PeerIsSameUser must tell it apart from one of our own.
    const int accepted = accept(endpoint.GetListeningDescriptor(), nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    EXPECT_FALSE(LocalSocketEndpoint::PeerIsSameUser(accepted));
    close(accepted);
    chmod(folder_.c_str(), 0700);
}
