/*
 * Checks the pseudo-terminal helper: its optional symbolic link, which gives the slave a fixed
 * path, and its master side while nobody uses the slave. A pair must be open before it is linked,
 * and closing or destroying it removes the link as long as the link still points to its own slave.
 * The link tests work in a temporary folder of their own.
 */
#include "platform/pty.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <poll.h>
#include <unistd.h>

namespace orventa::platform {
namespace {

namespace fs = std::filesystem;

class PtyLink : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("orventa_pty_" + std::to_string(::getpid()));
        // Cleared before the test as well as after it, because an aborted run with the same
        // process id could have left files behind.
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(PtyLink, LinkIsCreatedWithItsFoldersAndRemovedOnClose) {
    const auto link = dir / "sub" / "ttyV0";
    PseudoTerminal pty;
    ASSERT_TRUE(pty.open()) << pty.lastError();
    // rfind() with position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(pty.slavePath().rfind("/dev/pts/", 0), 0u) << pty.slavePath();
    ASSERT_TRUE(pty.link(link.string())) << pty.lastError();
    EXPECT_EQ(fs::read_symlink(link), pty.slavePath());
    pty.close();
    // symlink_status() looks at the link itself. Plain exists() would follow it and report false
    // for a link left behind with a dead target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

TEST_F(PtyLink, ReplacesAStaleLinkButNeverARealFile) {
    fs::create_directories(dir);
    const auto link = dir / "ttyV0";
    // The target does not exist, which imitates a link left by a program that ended without
    // cleaning up.
    fs::create_symlink("/dev/pts/nonexistent", link);
    {
        PseudoTerminal pty;
        ASSERT_TRUE(pty.open());
        ASSERT_TRUE(pty.link(link.string())) << pty.lastError();
        EXPECT_EQ(fs::read_symlink(link), pty.slavePath());
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(link))); // destructor removed it

    const auto file = dir / "real";
    std::ofstream(file) << "keep";
    PseudoTerminal pty;
    ASSERT_TRUE(pty.open());
    EXPECT_FALSE(pty.link(file.string()));
    EXPECT_NE(pty.lastError().find("not a symbolic link"), std::string::npos);
    pty.close();
    EXPECT_TRUE(fs::is_regular_file(file));
}

TEST_F(PtyLink, ClosingLeavesALinkAnotherPairHasTakenOver) {
    const auto link = dir / "ttyV0";
    PseudoTerminal first, second;
    ASSERT_TRUE(first.open());
    ASSERT_TRUE(second.open());
    ASSERT_TRUE(first.link(link.string()));
    ASSERT_TRUE(second.link(link.string()));
    // The link now points to the second slave, so the first pair has to compare the target before
    // removing anything.
    first.close();
    EXPECT_EQ(fs::read_symlink(link), second.slavePath());
}

TEST(Pty, MasterNeitherFailsNorHangsUpWhileNoClientHasTheSlaveOpen) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.open());
    std::uint8_t buf[8];
    EXPECT_EQ(pty.readMaster(buf, sizeof buf), 0u);
    pollfd p{pty.masterFd(), POLLIN, 0};
    ASSERT_GE(::poll(&p, 1, 0), 0);
    // poll() reports POLLHUP and POLLERR even when they are not requested, so asking for POLLIN is
    // enough to catch a hang-up.
    EXPECT_EQ(p.revents & (POLLHUP | POLLERR), 0);
    const std::uint8_t hello[] = {'I', 1, 2};
    EXPECT_TRUE(pty.writeAllMaster(hello, sizeof hello));
}

} // namespace
} // namespace orventa::platform
