/*
 * Judges by file type whether a name may be read or replaced, and reads regular files up to a
 * limit. kindOf() turns a mode into words, where an empty string means a regular file, and
 * refusal() builds the message from them. The reading helpers use stat() and so judge what a link
 * points to; SaveDestination() uses lstat() and follows links one by one, because it needs the
 * final name. A reason is stored only if the caller passed an error pointer.
 */
#include "platform/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orventa::platform {

namespace {

constexpr int kMaxLinks = 40; // as the kernel allows in one path

void setError(std::string *error, std::string text) {
    if (error)
        *error = std::move(text);
}

std::string kindOf(mode_t mode) {
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

std::string refusal(const std::filesystem::path &path, const std::string &kind) {
    return path.string() + " is " + kind + ", not a regular file";
}

} // namespace

std::string NonRegularKind(const std::filesystem::path &path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return kindOf(st.st_mode);
}

bool IsReadableRegularFile(const std::filesystem::path &path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

std::optional<std::filesystem::path> SaveDestination(const std::filesystem::path &target,
                                                     std::string *error) {
    std::filesystem::path at = target;
    // Hop 0 looks at the target itself, so a chain of 40 links still reaches its file, while a
    // 41st link ends in the loop message.
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0)
            return at; // nothing there yet: the save creates it
        if (!S_ISLNK(st.st_mode)) {
            const std::string kind = kindOf(st.st_mode);
            if (kind.empty())
                return at;
            setError(error, refusal(target, kind));
            return std::nullopt;
        }
        std::error_code ec;
        const std::filesystem::path next = std::filesystem::read_symlink(at, ec);
        if (ec) {
            setError(error, "cannot follow the link " + at.string() + ": " + ec.message());
            return std::nullopt;
        }
        // A relative link counts from the folder that holds it, not from the working directory:
        // /a/link pointing to ../b/r.pdf becomes /a/../b/r.pdf.
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    setError(error, target.string() + " is a loop of symbolic links");
    return std::nullopt;
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path &path, std::size_t maxBytes,
                                           std::string *error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        setError(error, "cannot read " + path.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    // Tested before open(), since merely opening a device or a FIFO can have effects of its own.
    if (!S_ISREG(st.st_mode)) {
        setError(error, refusal(path, kindOf(st.st_mode)));
        return std::nullopt;
    }
    // O_NONBLOCK: should the name have been swapped for a FIFO since the look, open() still
    // returns at once; the check on the open file below then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        setError(error, "cannot read " + path.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::string data;
    // The caller's message is complete before this runs, so close() cannot disturb the errno it
    // was made from.
    auto fail = [&](const std::string &why) {
        ::close(fd);
        setError(error, why);
        return std::nullopt;
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return fail(refusal(path, kindOf(st.st_mode)));
    // The size is only a first guess that the loop corrects. A 10-byte file with maxBytes 100
    // fills 10 bytes, the buffer grows to 100, the next read gives 0 and the final resize cuts it
    // back to 10. With maxBytes 4 the first 4 bytes are returned, with no sign that more exist.
    data.resize(std::min(maxBytes, static_cast<std::size_t>(st.st_size)));
    std::size_t done = 0;
    for (;;) {
        if (done == data.size()) {
            // The file may have grown since fstat: read on, up to the limit.
            if (data.size() >= maxBytes)
                break;
            data.resize(std::min(maxBytes, data.size() + 4096));
        }
        const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail("cannot read " + path.string() + ": " + std::strerror(errno));
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    data.resize(done);
    return data;
}

} // namespace orventa::platform
