// Calls between running copies of the program: a call reaches the copy that
// listens for its seller and no other, a socket left by a killed copy
// neither answers nor stands in the way of the next copy, a call nobody
// answers gives up, and another user's call is refused.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/instance_call.h"
#include "platform/program_dir.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace {

// The user "nobody" stands for another user when the tests run as root.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

const platform::Text kShop = "shop";
const platform::Text kOtherShop = platform::GbkFromUtf8("演示小店");

class InstanceCallTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseLockPlace(fs::temp_directory_path() / ("dorvan-call-" + std::to_string(::getpid())));
    }

    void TearDown() override
    {
        platform::StopListeningForCalls();
        platform::SetProgramDirectory("");
        std::error_code ignored;
        fs::remove_all(base_, ignored);
    }

    // The lock place (and with it the sockets) of this test.
    void UseLockPlace(const fs::path& folder)
    {
        if (base_.empty()) base_ = folder;
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
        platform::SetProgramDirectory(folder.native());
    }

    // Listens for `seller`, counting the calls in `calls`.
    static bool CountCallsOf(const platform::Text& seller, std::atomic<int>& calls)
    {
        return platform::ListenForCallsOf(seller, [&calls] { ++calls; });
    }

    fs::path base_;
};

TEST_F(InstanceCallTest, ACallReachesOnlyTheListenerOfItsSeller)
{
    std::atomic<int> shopCalls{0}, otherShopCalls{0};
    ASSERT_TRUE(CountCallsOf(kShop, shopCalls));
    ASSERT_TRUE(CountCallsOf(kOtherShop, otherShopCalls));

    // Without a desktop the call runs on the listening thread before the
    // answer, so it has been counted when the call returns.
    EXPECT_TRUE(platform::CallCopyOf(kShop));
    EXPECT_EQ(shopCalls, 1);
    EXPECT_EQ(otherShopCalls, 0);
    EXPECT_TRUE(platform::CallCopyOf(kOtherShop));
    EXPECT_TRUE(platform::CallCopyOf(kOtherShop));
    EXPECT_EQ(shopCalls, 1);
    EXPECT_EQ(otherShopCalls, 2);
    EXPECT_FALSE(platform::CallCopyOf("nobody's shop"));
    EXPECT_EQ(shopCalls + otherShopCalls, 3);
}

TEST_F(InstanceCallTest, TheSocketLiesInTheLockPlaceUnderAShortNameOnlyItsOwnerCanUse)
{
    std::atomic<int> calls{0};
    ASSERT_TRUE(CountCallsOf(kOtherShop, calls));
    const fs::path socket = platform::CallSocketPath(kOtherShop);
    EXPECT_EQ(socket.parent_path(), base_);
    EXPECT_EQ(socket.filename().string().size(), std::string("call-").size() + 16);
    EXPECT_NE(platform::CallSocketPath(kShop), socket.native());
    EXPECT_EQ(fs::status(socket).type(), fs::file_type::socket);
    EXPECT_EQ(fs::status(socket).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    platform::StopListeningForCalls();
    EXPECT_FALSE(fs::exists(socket));
    EXPECT_FALSE(platform::CallCopyOf(kOtherShop));
    EXPECT_EQ(calls, 0);
}

TEST_F(InstanceCallTest, ASocketLeftByAKilledCopyNeitherAnswersNorBlocksTheNextListener)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t copy = ::fork();
    ASSERT_GE(copy, 0);
    if (copy == 0) {
        ::close(ready[0]);
        const char listening = platform::ListenForCallsOf(kShop, [] {}) ? 'y' : 'n';
        if (::write(ready[1], &listening, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char listening = 0;
    ASSERT_EQ(::read(ready[0], &listening, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(listening, 'y');
    ASSERT_TRUE(platform::CallCopyOf(kShop));  // the live copy answers
    ASSERT_EQ(::kill(copy, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(copy, &status, 0), copy);

    const fs::path socket = platform::CallSocketPath(kShop);
    ASSERT_TRUE(fs::exists(fs::symlink_status(socket)));  // left behind
    EXPECT_FALSE(platform::CallCopyOf(kShop));

    std::atomic<int> calls{0};
    ASSERT_TRUE(CountCallsOf(kShop, calls));
    EXPECT_TRUE(platform::CallCopyOf(kShop));
    EXPECT_EQ(calls, 1);
}

// What a call finds at the seller's socket path when nobody answers there.
TEST_F(InstanceCallTest, ACallNobodyAnswersReturnsFalse)
{
    const fs::path socket = platform::CallSocketPath(kShop);
    const struct {
        const char* what;
        std::function<int()> leave;  // leaves it, giving a descriptor to close afterwards or -1
    } cases[] = {
        {"no file", [] { return -1; }},
        {"a file that is no socket",
         [&] {
             std::ofstream(socket) << "x";
             return -1;
         }},
        {"a socket nobody listens on",
         [&] {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             socket.native().copy(address.sun_path, sizeof address.sun_path - 1);
             if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ADD_FAILURE();
             return fd;
         }},
        {"a copy that listens but never answers (frozen)",
         [&] {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             socket.native().copy(address.sun_path, sizeof address.sun_path - 1);
             if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                 ::listen(fd, 1) != 0)
                 ADD_FAILURE();
             return fd;
         }},
    };
    for (const auto& c : cases) {
        fs::remove(socket);
        const int fd = c.leave();
        EXPECT_FALSE(platform::CallCopyOf(kShop)) << c.what;
        if (fd >= 0) ::close(fd);
    }
}

TEST_F(InstanceCallTest, ListeningAgainForTheSameSellerReplacesTheEarlierListener)
{
    std::atomic<int> earlier{0}, later{0};
    ASSERT_TRUE(CountCallsOf(kShop, earlier));
    ASSERT_TRUE(CountCallsOf(kShop, later));
    EXPECT_TRUE(platform::CallCopyOf(kShop));
    EXPECT_EQ(earlier, 0);
    EXPECT_EQ(later, 1);
}

// A home folder so deep that the socket's path is longer than a socket
// address can hold.
TEST_F(InstanceCallTest, ALockPlaceWithAPathTooLongForASocketAddressStillWorks)
{
    fs::path deep = base_;
    for (int i = 0; i < 8; ++i) deep /= std::string(20, static_cast<char>('a' + i));
    UseLockPlace(deep);
    ASSERT_GT(platform::CallSocketPath(kShop).size(), sizeof(sockaddr_un::sun_path));

    std::atomic<int> calls{0};
    ASSERT_TRUE(CountCallsOf(kShop, calls));
    EXPECT_TRUE(fs::exists(fs::symlink_status(platform::CallSocketPath(kShop))));
    EXPECT_TRUE(platform::CallCopyOf(kShop));
    EXPECT_EQ(calls, 1);
}

// Even where the lock place is a folder others can enter (a program
// directory pointed at a shared folder), and even should the socket file be
// opened to everyone: the listener itself asks who calls.
TEST_F(InstanceCallTest, AnotherUsersCallIsRefused)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to call as another user";
    fs::permissions(base_, fs::perms::all, fs::perm_options::replace);
    std::atomic<int> calls{0};
    ASSERT_TRUE(CountCallsOf(kShop, calls));
    const fs::path socket = platform::CallSocketPath(kShop);

    for (const bool openToAll : {false, true}) {
        if (openToAll) fs::permissions(socket, fs::perms::all, fs::perm_options::replace);
        const pid_t other = ::fork();
        ASSERT_GE(other, 0);
        if (other == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherGroup) != 0 || ::setuid(kOtherUser) != 0)
                ::_exit(3);
            ::_exit(platform::CallCopyOf(kShop) ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(other, &status, 0), other);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user's call was answered; open to all: " << openToAll;
        EXPECT_EQ(calls, 0);
    }
    // This user's call still is.
    EXPECT_TRUE(platform::CallCopyOf(kShop));
    EXPECT_EQ(calls, 1);
}

}  // namespace
