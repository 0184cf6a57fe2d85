#pragma once
// Files the program reads and writes are regular files. A name may stand for a folder, a FIFO, a
// device or a socket instead: reading one could block for good or throw, writing over one would
// replace a device node or feed a pipe. These helpers look before they touch.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace orventa::platform {

// What stands at `path` when it is not a regular file, for messages ("a folder", "a FIFO", "a
// character device", ...); empty when nothing is there or a regular file is (symbolic links are
// followed).
std::string NonRegularKind(const std::filesystem::path &path);

// The file a save to `target` replaces: `target` itself, or for a symbolic link the name it finally
// points to (which need not exist yet), so that the link stays a link. A save replaces nothing but
// a regular file: for a folder, a FIFO, a device or a socket there (or a loop of links) nullopt,
// with "<target> is a FIFO, not a regular file" or the like in `error`.
std::optional<std::filesystem::path> SaveDestination(const std::filesystem::path &target,
                                                     std::string *error = nullptr);

// The content of `path` (its first `maxBytes` bytes) when it is a regular file that can be read.
// Anything else (missing, a folder, a FIFO, a device, unreadable) gives nullopt with the
// reason in `error`; a FIFO is never opened for reading and nothing here blocks or throws.
std::optional<std::string> ReadRegularFile(const std::filesystem::path &path, std::size_t maxBytes,
                                           std::string *error = nullptr);

// Whether `path` is a regular file (through symbolic links) this process may read.
bool IsReadableRegularFile(const std::filesystem::path &path);

} // namespace orventa::platform
