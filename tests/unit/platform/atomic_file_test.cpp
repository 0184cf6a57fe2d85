// Atomic saves: a save cut off at any byte (here by the file size limit) leaves the previous file as
// it was and no temporary file behind; a good save replaces it. Only regular files are replaced,
// through symbolic links.
#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orventa;
namespace fs = std::filesystem;

namespace {

// Builds the folder name from the process id and the running test's name, so tests in parallel
// processes do not share a folder. It has to be called from inside a running test, because
// current_test_info() is null outside one. Removing the folder first clears what an aborted run
// with the same process id may have left.
fs::path freshFolder() {
    const auto d =
        fs::temp_directory_path() / ("orventa-atomic-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

std::vector<std::uint8_t> contents(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Saves in a child process whose files may grow to `limit` bytes only; the child's exit status is 0
// when the save reported success.
int saveWithSizeLimit(const fs::path &target, const std::vector<std::uint8_t> &bytes, rlim_t limit) {
    // The limit is set after the fork because it lasts as long as the process: set in the parent,
    // it would also cut off every later save and file write of the test program.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // By default SIGXFSZ ends the process at the first write past the limit. Ignored, the
        // write fails with an error instead, so the save code gets to handle the failure and
        // report it.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &r);
        ::_exit(platform::WriteFileAtomically(target, bytes) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, which is neither 0 (saved) nor 1 (refused), so a crash
    // during the save cannot pass for an orderly failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(AtomicFile, SaveCutOffAtAnyByteKeepsThePreviousFile) {
    const auto folder = freshFolder();
    const auto target = folder / "auto.secp";
    const std::vector<std::uint8_t> previous(258, 0x11);
    ASSERT_TRUE(platform::WriteFileAtomically(target, previous));
    // The new content has the same length as the old but counts 0 to 255 and then 0, 1, while the
    // old is 0x11 throughout. The two differ from the first byte on, so a partly overwritten file
    // shows up in the comparison.
    std::vector<std::uint8_t> next(258);
    for (std::size_t i = 0; i < next.size(); ++i)
        next[i] = static_cast<std::uint8_t>(i);
    // The limits run from 0 to 257, so each one is at least a byte short of the 258 needed. The
    // limit of 258 further down is the first under which the whole file fits.
    for (rlim_t limit = 0; limit < next.size(); ++limit) {
        EXPECT_EQ(saveWithSizeLimit(target, next, limit), 1) << "cut at byte " << limit;
        // An assertion rather than an expectation: once the old content is lost, the remaining
        // rounds would compare against a file that is already wrong.
        ASSERT_EQ(contents(target), previous) << "cut at byte " << limit;
    }
    // After 258 failed saves the folder holds one entry, the target itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1); // no leftovers
    EXPECT_EQ(saveWithSizeLimit(target, next, next.size()), 0);
    EXPECT_EQ(contents(target), next);
    fs::remove_all(folder);
}

TEST(AtomicFile, UnwritableFolderIsReportedAndChecksFailBeforeWork) {
    const auto folder = freshFolder();
    std::string error;
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    // The parent folder does not exist, and the save is expected to report that rather than create
    // it.
    EXPECT_FALSE(platform::WriteFileAtomically(folder / "missing" / "a.secp", bytes, &error));
    EXPECT_NE(error.find("cannot create a file in"), std::string::npos) << error;
    EXPECT_FALSE(platform::CanSaveTo(folder / "missing" / "a.secp", &error));
    EXPECT_FALSE(platform::CanSaveTo(folder, &error)); // a folder is no file
    EXPECT_TRUE(platform::CanSaveTo(folder / "a.secp", &error));
    // The check said yes just before, so this shows that asking leaves neither the target nor, by
    // the count below, any other file behind.
    EXPECT_FALSE(fs::exists(folder / "a.secp"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 0);
    fs::remove_all(folder);
}

namespace {

// A character device made like /dev/null; empty when this user may not make device nodes.
fs::path makeCharacterDevice(const fs::path &at) {
    // Making a device node usually needs extra rights. The empty path lets the caller leave that
    // case out instead of failing the test for an ordinary user.
    if (::mknod(at.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
        return {};
    return at;
}

} // namespace

TEST(AtomicFile, ATargetThatIsNoRegularFileIsRefusedAndLeftAsItWas) {
    const auto folder = freshFolder();
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    fs::create_directory(folder / "folder");
    // The link's own target is relative and leads to the FIFO beside it, so the refusal has to
    // look at what the link points to and not at the link.
    fs::create_symlink("fifo", folder / "link-to-fifo");
    struct Case {
        fs::path target;
        const char *kind;
    };
    std::vector<Case> cases = {
        {folder / "fifo", "a FIFO"}, {folder / "folder", "a folder"}, {folder / "link-to-fifo", "a FIFO"}};
    if (const auto device = makeCharacterDevice(folder / "null"); !device.empty())
        cases.push_back({device, "a character device"});
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    for (const Case &c : cases) {
        // Uses lstat, not stat, so that for link-to-fifo the link's own inode and mode are
        // compared. With stat, a link replaced by another one to the same FIFO would look
        // unchanged.
        struct stat before {};
        ASSERT_EQ(::lstat(c.target.c_str(), &before), 0);
        // The early check and the save itself must refuse with the same message, so a user hears
        // the same reason at either moment.
        for (const bool early : {false, true}) {
            std::string error;
            EXPECT_FALSE(early ? platform::CanSaveTo(c.target, &error)
                               : platform::WriteFileAtomically(c.target, bytes, &error))
                << c.target;
            // The message names the path as it was given but the kind of what lies behind it: for
            // the link it is the path of link-to-fifo followed by "is a FIFO, not a regular file".
            EXPECT_EQ(error, c.target.string() + " is " + c.kind + ", not a regular file");
        }
        struct stat after {};
        ASSERT_EQ(::lstat(c.target.c_str(), &after), 0);
        // A file renamed over the target would bring another inode. The mode also carries the file
        // type, so it covers a change of kind as well as of permissions.
        EXPECT_EQ(after.st_ino, before.st_ino) << c.target;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.target;
    }
    // One entry per case: no temporary file left behind.
    EXPECT_EQ(
        static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator())),
        cases.size());
    fs::remove_all(folder);
}

TEST(AtomicFile, ASymbolicLinkStaysALinkAndItsFileIsReplaced) {
    const auto folder = freshFolder();
    fs::create_directory(folder / "real");
    ASSERT_TRUE(platform::WriteFileAtomically(folder / "real" / "auto.secp", std::vector<std::uint8_t>{1}));
    // A relative link target counts from the folder that holds the link, not from the working
    // folder, so this leads to real/auto.secp inside the test folder.
    fs::create_symlink("real/auto.secp", folder / "relative");
    // Two hops, the first absolute and the second relative: following only one of them would
    // replace the link called relative instead of the file.
    fs::create_symlink(folder / "relative", folder / "chain");
    // The file behind this link does not exist yet. The save has to create real/new.secp and keep
    // the link.
    fs::create_symlink("real/new.secp", folder / "dangling");
    const std::vector<std::uint8_t> bytes{7, 8, 9};
    for (const char *name : {"relative", "chain", "dangling"}) {
        ASSERT_TRUE(platform::CanSaveTo(folder / name)) << name;
        std::string error;
        ASSERT_TRUE(platform::WriteFileAtomically(folder / name, bytes, &error)) << name << ": " << error;
        EXPECT_TRUE(fs::is_symlink(folder / name)) << name;
        EXPECT_EQ(contents(folder / name), bytes) << name;
    }
    EXPECT_EQ(contents(folder / "real" / "auto.secp"), bytes);
    EXPECT_EQ(contents(folder / "real" / "new.secp"), bytes);
    // Two links that point at each other never reach a file, so the save must give up with an
    // error that mentions the loop.
    fs::create_symlink("loop-b", folder / "loop-a");
    fs::create_symlink("loop-a", folder / "loop-b");
    std::string error;
    EXPECT_FALSE(platform::WriteFileAtomically(folder / "loop-a", bytes, &error));
    EXPECT_NE(error.find("loop"), std::string::npos) << error;
    fs::remove_all(folder);
}

// A save replaces the file's content, not its permissions: a private file stays private.
TEST(AtomicFile, AReplacedFileKeepsItsPermissions) {
    const auto dir = freshFolder();
    const std::vector<std::uint8_t> bytes(258, 7);
    for (const auto mode : {fs::perms::owner_read | fs::perms::owner_write,
                            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read}) {
        const auto file = dir / "kept.secp";
        std::ofstream(file) << "old";
        // The mode is set explicitly, so the umask of the test run has no say in it. The second
        // round reuses the file and changes it from 0600 to 0640.
        fs::permissions(file, mode);
        ASSERT_TRUE(platform::WriteFileAtomically(file, bytes));
        EXPECT_EQ(fs::status(file).permissions(), mode);
        EXPECT_EQ(contents(file), bytes);
    }
    // A new file has no earlier permissions to keep, so the umask decides: 0666 without the bits
    // of 022 is 0644, as expected below. The umask belongs to the whole process, so the old value
    // is put back.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(platform::WriteFileAtomically(dir / "new.secp", bytes));
    ::umask(mask);
    EXPECT_EQ(fs::status(dir / "new.secp").permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                              fs::perms::group_read | fs::perms::others_read);
    fs::remove_all(dir);
}
