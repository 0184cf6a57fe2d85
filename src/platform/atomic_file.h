#pragma once
// Saving a file so that a failure never costs the previous copy: the bytes go to a temporary file in
// the target's own folder, which is flushed and synced and then renamed over the target. A full disk,
// a file size limit or an interruption at any byte leaves the old file as it was and no temporary
// file behind. A symbolic link stays a link: the file it points to is the one replaced. A target
// that is no regular file (a folder, a FIFO, a device, a socket) is refused and left untouched.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace orventa::platform {

// Creates or replaces `target` with exactly `bytes`. False with the reason in `error` (when given)
// if that did not succeed (or the target is no regular file); the target is then unchanged.
bool WriteFileAtomically(const std::filesystem::path &target, std::span<const std::uint8_t> bytes,
                         std::string *error = nullptr);

// Whether the target may be saved: it is a regular file or missing, and a file can be created in
// its folder (a temporary one is made and removed again); false with the reason in `error`. For checks before
// long work whose result is to be saved there.
bool CanSaveTo(const std::filesystem::path &target, std::string *error = nullptr);

} // namespace orventa::platform
