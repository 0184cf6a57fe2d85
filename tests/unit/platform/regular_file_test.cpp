// Reading start-up and data files: only a regular, readable file gives content; a folder, a FIFO
// or a device is refused at once (a FIFO with no writer must not block the reader).
#include "platform/regular_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace orventa;
namespace fs = std::filesystem;

TEST(RegularFile, OnlyARegularReadableFileIsRead) {
    const auto folder = fs::temp_directory_path() / ("orventa-regular-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "folder");
    // Temporary streams close at the end of their statement, so the content is on disk before the
    // reads begin.
    std::ofstream(folder / "plain", std::ios::binary) << "abcdef";
    fs::create_symlink("plain", folder / "link");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    // Creating a device node usually needs extra privileges; where it fails, the "null" row is
    // skipped.
    const bool device = ::mknod((folder / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
    std::ofstream(folder / "locked") << "x";
    fs::permissions(folder / "locked", fs::perms::none);
    // Root is not bound by the permission bits, so for root the locked file is expected to be
    // read.
    const bool rootReadsAnything = ::geteuid() == 0;

    // A limit below the file size shortens the content: 3 of "abcdef" gives "abc" and no error. An
    // empty optional marks a row that must fail, and its reason must appear in the message.
    const struct {
        const char *name;
        std::size_t max;
        std::optional<std::string> content;
        const char *reason;
    } cases[] = {
        {"plain", 100, "abcdef", ""},
        {"plain", 3, "abc", ""}, // the first bytes of a larger file
        {"link", 100, "abcdef", ""},
        {"missing", 100, std::nullopt, "No such file"},
        {"folder", 100, std::nullopt, "is a folder, not a regular file"},
        {"fifo", 100, std::nullopt, "is a FIFO, not a regular file"},
        {"null", 100, std::nullopt, "is a character device, not a regular file"},
        {"locked", 100, rootReadsAnything ? std::optional<std::string>("x") : std::nullopt, "Permission"},
    };
    for (const auto &c : cases) {
        if (std::string(c.name) == "null" && !device)
            continue;
        std::string error;
        const auto read = platform::ReadRegularFile(folder / c.name, c.max, &error);
        EXPECT_EQ(read, c.content) << c.name;
        if (!c.content) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        }
    }
    EXPECT_EQ(platform::NonRegularKind(folder / "fifo"), "a FIFO");
    // The link is judged by its target. An empty answer does not prove that the path exists, since
    // a missing path gives one too.
    EXPECT_EQ(platform::NonRegularKind(folder / "link"), "");
    EXPECT_EQ(platform::NonRegularKind(folder / "missing"), "");
    // Deleting the locked file needs write permission on its folder, not on the file.
    fs::remove_all(folder);
}
