#pragma once
// What the virtual controller keeps in its memory: the 64 parameter words, the 64 record words
// (car record, serial number), the map word table (17 axis points, word 17 unused, then the
// RPM+load correction map packed two cells a word), the 12 injection-map bands, the injector
// mask and the error words. Factory contents are those a freshly programmed controller holds.

#include <array>
#include <cstdint>
#include <string>

namespace orventa::sim {

inline constexpr std::uint16_t kProgrammedMarker = 0xAAAA;
inline constexpr int kMapRows = 12;
inline constexpr int kMapColumns = 7;
inline constexpr int kAxisPoints = 17;
inline constexpr int kFirstCellWord = 18;
inline constexpr int kMapWordCount = 60; // words 0..59
inline constexpr int kBandCount = 12;

// The map word that holds cell (row, column), and whether the cell is its high byte.
inline constexpr int cellWord(int row, int column) {
    return kFirstCellWord + (12 * column + row) / 2;
}
inline constexpr bool cellIsHighByte(int row) {
    return row % 2 == 0;
}

struct MemoryOptions {
    // Word 0 does not carry the programmed marker (a controller never written by the system).
    bool unprogrammed = false;
    // The car record was never saved: the record memory is erased (every word 0xFFFF), so the
    // saved marker (low byte of record word 63) reads 255.
    bool carUnsaved = false;
    // The registration the car record holds (12 bytes, any bytes: a hostile controller's text too).
    std::string carRegistration = "WX 4711K";
    std::uint32_t petrolSeconds = 183245; // working-time counters, words 35/36 and 37/38
    std::uint32_t gasSeconds = 1024371;
    std::uint16_t serialNumber = 266; // record word 61
};

struct ControllerMemory {
    std::array<std::uint16_t, 64> params{};
    std::array<std::uint16_t, 64> records{};
    std::array<std::uint16_t, kMapWordCount> mapWords{};
    std::array<std::uint16_t, kBandCount> bands{};
    std::uint16_t injectorMask = 0; // bit k set: gas injector k+1 switched off
    std::uint16_t storedErrors = 0;

    std::uint8_t cell(int row, int column) const;
    void setCell(int row, int column, std::uint8_t value);

    std::uint32_t petrolSeconds() const { return std::uint32_t(params[35]) << 16 | params[36]; }
    std::uint32_t gasSeconds() const { return std::uint32_t(params[37]) << 16 | params[38]; }
    void setPetrolSeconds(std::uint32_t s);
    void setGasSeconds(std::uint32_t s);

    static ControllerMemory factory(const MemoryOptions &options = {});
};

} // namespace orventa::sim
