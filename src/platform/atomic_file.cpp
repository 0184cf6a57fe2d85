/*
 * Replaces a file in one step, or tests beforehand that this can be started. Both public functions
 * resolve the target with SaveDestination and make a temporary file beside the result. A save then
 * writes, syncs, closes, renames and syncs the folder, in that order; the check removes its
 * temporary file at once. The destination itself is changed by the rename alone.
 */
#include "platform/atomic_file.h"

#include "platform/regular_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace orventa::platform {

namespace {

void setError(std::string *error, const std::string &what, int err) {
    if (error)
        *error = what + ": " + std::strerror(err);
}

std::filesystem::path folderOf(const std::filesystem::path &target) {
    const auto parent = target.parent_path();
    // A bare name such as "a.txt" has an empty parent, which could not be opened as a folder.
    return parent.empty() ? std::filesystem::path(".") : parent;
}

// A new, empty temporary file beside `target`; -1 with errno set when none can be made.
int makeTemporary(const std::filesystem::path &target, std::string &name) {
    // For "dir/a.txt" this is "dir/.a.txt.tmp-XXXXXX"; mkstemp puts the real name into `name`.
    // Staying in the same folder keeps the rename within one file system.
    name = (folderOf(target) / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return -1;
    // mkstemp makes the file private. A file that replaces another keeps its permissions (a private
    // file stays private); a new one gets the permissions any new file would get.
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        ::fchmod(fd, existing.st_mode & 07777);
        return fd;
    }
    // umask can be read only by setting it, so it is put back at once. With a mask of 022 the new
    // file gets 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, static_cast<mode_t>(0666 & ~mask));
    return fd;
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, but the caller builds its message from it.
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable. A failure is not reported: the new file is already in place.
void syncFolder(const std::filesystem::path &target) {
    const int dir = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace

bool WriteFileAtomically(const std::filesystem::path &target, std::span<const std::uint8_t> bytes,
                         std::string *error) {
    const auto destination = SaveDestination(target, error);
    if (!destination)
        return false;
    std::string temporary;
    const int fd = makeTemporary(*destination, temporary);
    if (fd < 0) {
        setError(error, "cannot create a file in " + folderOf(*destination).string(), errno);
        return false;
    }
    auto fail = [&](const std::string &what) {
        // Taken first, because close and unlink may overwrite errno.
        const int err = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        setError(error, what, err);
        return false;
    };
    if (!writeAll(fd, bytes))
        return fail("cannot write " + target.string());
    // Must come before the rename, or a crash could leave the target's name on data that never
    // reached the disk.
    if (::fsync(fd) != 0)
        return fail("cannot write " + target.string());
    // Does not go through fail(), which would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temporary.c_str());
        setError(error, "cannot write " + target.string(), err);
        return false;
    }
    if (::rename(temporary.c_str(), destination->c_str()) != 0) {
        const int err = errno;
        ::unlink(temporary.c_str());
        setError(error, "cannot replace " + target.string(), err);
        return false;
    }
    syncFolder(*destination);
    return true;
}

bool CanSaveTo(const std::filesystem::path &target, std::string *error) {
    const auto destination = SaveDestination(target, error);
    if (!destination)
        return false;
    std::string temporary;
    const int fd = makeTemporary(*destination, temporary);
    if (fd < 0) {
        setError(error, "cannot create a file in " + folderOf(*destination).string(), errno);
        return false;
    }
    ::close(fd);
    ::unlink(temporary.c_str());
    return true;
}

} // namespace orventa::platform
