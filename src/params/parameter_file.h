#pragma once
// Parameter files (*.secp): 258 bytes without header, version or checksum: the 64 parameter words
// high byte first, the 17 map axis words low byte first, the 84 correction-map cells and the 12
// injection-map bands. Saving appends the short date to the chosen name; loading can program the
// controller with the file or only show it.

#include "params/map_payload.h"
#include "params/parameter_image.h"
#include "params/parameter_transfer.h"
#include "params/transfer_steps.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orventa::params {

inline constexpr std::size_t kParameterFileSize = 258;
inline constexpr std::size_t kAxisOffset = 128;
inline constexpr std::size_t kCellsOffset = 162;
inline constexpr std::size_t kBandsOffset = 246;

inline constexpr std::string_view kParameterFolder = "parametry";
inline constexpr std::string_view kParameterFileExtension = "secp";

using TParameterFileBytes = std::array<std::uint8_t, kParameterFileSize>;

struct TParameterFile {
    TParameterImage Image;
    TMapPayload Maps;
};

// The 258 bytes of an image and its maps (each word the low 16 bits of its entry).
TParameterFileBytes EncodeParameterFile(const TParameterImage &image, const TMapPayload &maps);
// The image (signed words sign-extended) and maps of a file's bytes; nullopt for fewer than 258
// bytes. Bytes beyond the 258th are ignored; no value is validated.
std::optional<TParameterFile> DecodeParameterFile(std::span<const std::uint8_t> bytes);

// At most `maxBytes` bytes from the start of a file; nullopt when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path &file,
                                                       std::size_t maxBytes);
// Creates or replaces the file with exactly these bytes, through a synced temporary file renamed over
// it; false (with the reason in `error` when given) when that did not succeed, the old file intact.
bool WriteWholeFile(const std::filesystem::path &file, std::span<const std::uint8_t> bytes,
                    std::string *error = nullptr);
// A parameter file from disk; nullopt when it cannot be read or holds fewer than 258 bytes.
std::optional<TParameterFile> ReadParameterFile(const std::filesystem::path &file);

// The folder "parametry" of the working folder, created when missing; nullopt when it cannot be.
std::optional<std::filesystem::path> EnsureParameterFolder(const std::filesystem::path &workingFolder);

// The short date as the user's locale writes it (the C locale's when the user's cannot be had).
std::string LocaleShortDate(std::time_t when);
// The date text with every character that would change the path or is not allowed in a file name
// ('/', '\\', ':', '*', '?', '"', '<', '>', '|' and control characters) replaced by '-'.
std::string FileSafeDate(std::string_view shortDate);
// The name the save dialog gives: ".secp" added when the chosen name has no extension.
std::filesystem::path WithParameterExtension(const std::filesystem::path &chosen);
// The file actually created: the chosen full name followed directly by the (file-safe) date,
// "auto1.secp" and "2005-03-07" giving "auto1.secp2005-03-07".
std::filesystem::path DatedParameterFileName(const std::filesystem::path &chosen, std::string_view shortDate);

enum class FileStatus {
    Ok,
    FileError, // show MsgFileError; nothing was changed (load) or written (save)
};

// Saves the image and the maps as they are in memory now under DatedParameterFileName; an existing
// file of that name is replaced.
FileStatus SaveParameterFile(const std::filesystem::path &chosen, std::string_view shortDate,
                             const TParameterImage &image, const TMapPayload &maps);

// Loads a file and programs the controller with it: the image and maps replaced, the maps written
// (axis, bands, cells, axis), the whole table written, then ReadAllParameters. A file that cannot be
// read or is too short is rejected before anything changes.
FileStatus LoadParameterFileIntoController(const std::filesystem::path &file, TTransferContext &context);
void LoadIntoController(const TParameterFile &file, TTransferContext &context);

// Loads a file only to show it: image and maps replaced, nothing sent, then RefreshFromFile.
FileStatus ViewParameterFile(const std::filesystem::path &file, TParameterImage &image, RefreshSteps &steps,
                             MapSteps &maps);
void ShowForViewing(const TParameterFile &file, TParameterImage &image, RefreshSteps &steps, MapSteps &maps);

// The display after a load for viewing: ShowParameters first portion; "Mapa 1" and the grid's last
// headers; "Mapa 2" and the injection map page; ShowParameters second and third portions.
void RefreshFromFile(const TParameterImage &image, RefreshSteps &steps, MapSteps &maps);

} // namespace orventa::params
