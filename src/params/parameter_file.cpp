/*
 * Converts a parameter image and its maps to and from a fixed-size byte layout, and moves that
 * layout between disk, controller and screen. Saving encodes and then writes under a dated name.
 * Loading and viewing both read and decode first, then part ways: one sends the data over the link
 * and reads the parameters again, the other only fills the caller's image and refreshes the pages.
 * In both, the image is set before the maps, because loading the maps takes the image as an
 * argument.
 */
#include "params/parameter_file.h"

#include "platform/atomic_file.h"
#include "platform/regular_file.h"

#include <iomanip>
#include <locale>
#include <sstream>
#include <system_error>

namespace orventa::params {

// The inverse of DecodeParameterFile: byte order and offsets must change in both together, or
// files already saved decode to other values. The buffer starts zeroed, so a byte that no loop
// fills is written as 0.
TParameterFileBytes EncodeParameterFile(const TParameterImage &image, const TMapPayload &maps) {
    TParameterFileBytes bytes{};
    // Parameter words go high byte first: a wire word of 300 (0x012C) is stored as 0x01, 0x2C.
    for (int i = 0; i < kParameterWordCount; ++i) {
        const std::uint16_t w = image.WireWord(i);
        bytes[2 * i] = static_cast<std::uint8_t>(w >> 8);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(w & 0xFF);
    }
    // Axis words use the opposite order, low byte first: 300 is stored as 0x2C, 0x01.
    for (int k = 0; k < kAxisWordCount; ++k) {
        const std::uint16_t w = maps.AxisWords[k];
        bytes[kAxisOffset + 2 * k] = static_cast<std::uint8_t>(w & 0xFF);
        bytes[kAxisOffset + 2 * k + 1] = static_cast<std::uint8_t>(w >> 8);
    }
    for (int c = 0; c < kMapCellCount; ++c)
        bytes[kCellsOffset + c] = maps.Cells[c];
    for (int b = 0; b < kBandCount; ++b)
        bytes[kBandsOffset + b] = maps.Bands[b];
    return bytes;
}

// Input shorter than the full layout gives nullopt before any byte is indexed; bytes past the
// layout are ignored.
std::optional<TParameterFile> DecodeParameterFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kParameterFileSize)
        return std::nullopt;
    TParameterFile file;
    // WidenWord gets the index as well as the 16 bits, so each word must be decoded under its own
    // number.
    for (int i = 0; i < kParameterWordCount; ++i)
        file.Image[i] = WidenWord(i, static_cast<std::uint16_t>(bytes[2 * i] * 256u + bytes[2 * i + 1]));
    for (int k = 0; k < kAxisWordCount; ++k)
        file.Maps.AxisWords[k] =
            static_cast<std::uint16_t>(bytes[kAxisOffset + 2 * k] + bytes[kAxisOffset + 2 * k + 1] * 256u);
    for (int c = 0; c < kMapCellCount; ++c)
        file.Maps.Cells[c] = bytes[kCellsOffset + c];
    for (int b = 0; b < kBandCount; ++b)
        file.Maps.Bands[b] = bytes[kBandsOffset + b];
    return file;
}

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path &file,
                                                       std::size_t maxBytes) {
    const auto data = platform::ReadRegularFile(file, maxBytes);
    if (!data)
        return std::nullopt;
    return std::vector<std::uint8_t>(data->begin(), data->end());
}

bool WriteWholeFile(const std::filesystem::path &file, std::span<const std::uint8_t> bytes,
                    std::string *error) {
    return platform::WriteFileAtomically(file, bytes, error);
}

std::optional<TParameterFile> ReadParameterFile(const std::filesystem::path &file) {
    const auto bytes = ReadFileBytes(file, kParameterFileSize);
    if (!bytes)
        return std::nullopt;
    return DecodeParameterFile(*bytes);
}

// Only the last folder level is created, so workingFolder must already exist. Failures come back
// as nullopt, not as filesystem exceptions.
std::optional<std::filesystem::path> EnsureParameterFolder(const std::filesystem::path &workingFolder) {
    const std::filesystem::path folder = workingFolder / kParameterFolder;
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec))
        return folder;
    // The second directory check accepts a folder that something else created after the first
    // check.
    if (std::filesystem::create_directory(folder, ec) || std::filesystem::is_directory(folder, ec))
        return folder;
    return std::nullopt;
}

std::string LocaleShortDate(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    std::ostringstream text;
    // std::locale("") throws when the environment names a locale the system lacks; the classic
    // locale then gives month/day/year, such as 03/09/24.
    try {
        text.imbue(std::locale(""));
    } catch (const std::exception &) {
        text.imbue(std::locale::classic());
    }
    text << std::put_time(&local, "%x");
    return text.str();
}

// Replaces separators, reserved characters and control codes one for one, so 03/09/24 becomes
// 03-09-24 and the length stays the same.
std::string FileSafeDate(std::string_view shortDate) {
    std::string safe(shortDate);
    for (char &c : safe) {
        // Without the unsigned cast, UTF-8 bytes from 0x80 up could be negative where char is
        // signed, and would pass the test for control codes.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
            c = '-';
    }
    return safe;
}

// Anything that std::filesystem takes for an extension is kept, so "car.v2" comes back unchanged.
std::filesystem::path WithParameterExtension(const std::filesystem::path &chosen) {
    if (chosen.has_extension())
        return chosen;
    std::filesystem::path named = chosen;
    named += ".";
    named += kParameterFileExtension;
    return named;
}

std::filesystem::path DatedParameterFileName(const std::filesystem::path &chosen,
                                             std::string_view shortDate) {
    // += joins the date directly to the last character, whereas / would make it a separate path
    // component.
    std::filesystem::path name = chosen;
    name += FileSafeDate(shortDate);
    return name;
}

FileStatus SaveParameterFile(const std::filesystem::path &chosen, std::string_view shortDate,
                             const TParameterImage &image, const TMapPayload &maps) {
    const auto bytes = EncodeParameterFile(image, maps);
    return WriteWholeFile(DatedParameterFileName(chosen, shortDate), bytes) ? FileStatus::Ok
                                                                            : FileStatus::FileError;
}

// The closing read replaces reliance on the file's values with a fresh pass over the controller's
// parameters.
void LoadIntoController(const TParameterFile &file, TTransferContext &context) {
    context.Image = file.Image;
    context.Maps.LoadMaps(file.Maps, context.Image);
    context.Maps.WriteMapSet(context.Link, context.Image, context.Steps);
    WriteAllParameters(context.Link, context.Image, context.Steps);
    ReadAllParameters(context);
}

// Ok means the file was read and decoded; the result of the transfer is not part of the status.
FileStatus LoadParameterFileIntoController(const std::filesystem::path &file, TTransferContext &context) {
    const auto loaded = ReadParameterFile(file);
    if (!loaded)
        return FileStatus::FileError;
    LoadIntoController(*loaded, context);
    return FileStatus::Ok;
}

// The three portions must run in this order, since a later one may read what an earlier one
// showed.
void RefreshFromFile(const TParameterImage &image, RefreshSteps &steps, MapSteps &maps) {
    steps.ShowParametersFirst(image);
    steps.ShowStatus("Mapa 1");
    maps.CompleteGridHeaders();
    steps.ShowStatus("Mapa 2");
    maps.ShowInjectionMapPage(image);
    steps.ShowParametersSecond(image);
    steps.ShowParametersThird(image);
}

void ShowForViewing(const TParameterFile &file, TParameterImage &image, RefreshSteps &steps, MapSteps &maps) {
    image = file.Image;
    maps.LoadMaps(file.Maps, image);
    RefreshFromFile(image, steps, maps);
}

// On FileError the caller's image and the pages stay as they were, because nothing is assigned
// before decoding succeeds.
FileStatus ViewParameterFile(const std::filesystem::path &file, TParameterImage &image, RefreshSteps &steps,
                             MapSteps &maps) {
    const auto loaded = ReadParameterFile(file);
    if (!loaded)
        return FileStatus::FileError;
    ShowForViewing(*loaded, image, steps, maps);
    return FileStatus::Ok;
}

} // namespace orventa::params
