// The three correction-map tables as the system mirrors them: the axis breakpoints of both maps, the
// 7 x 12 RPM+load map and the 12-band injection map. A correction travels and is stored as one byte,
// percent + 100 (115 = +15 %, 75 = -25 %).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orventa::maps {

inline constexpr int kRpmPointCount = 6;   // axis points 0..5: upper RPM limit of columns 1..6
inline constexpr int kTimePointCount = 11; // axis points 6..16: upper injection-time limit of rows 1..11
inline constexpr int kAxisPointCount = 17;
inline constexpr int kFirstTimePoint = 6;
inline constexpr int kMapColumns = 7; // RPM bands, column 6 open above
inline constexpr int kMapRows = 12;   // injection-time bands, row 11 open above
inline constexpr int kMapCellCount = kMapColumns * kMapRows;
inline constexpr int kBandCount = 12;
inline constexpr int kCorrectionOffset = 100;
inline constexpr int kFirstPairWord = 18; // map words 18..59 hold the RPM+load map, two cells a word

inline constexpr int MapCellMin = -25;
inline constexpr int MapCellMax = 50;
inline constexpr int BandMin = -25;
inline constexpr int kBandMaxNormal = 50;
inline constexpr int kBandMaxTurbo = 90;
// The upper limit of an injection-map band: higher with a turbocharged engine.
inline constexpr int BandMaxFor(bool turboEngine) {
    return turboEngine ? kBandMaxTurbo : kBandMaxNormal;
}

// How the axis words are encoded: the ignition type (parameter word 21) for the RPM points and
// FastTimeBase (bit 12 of parameter word 22) for the injection-time points.
struct TAxisEncoding {
    int IgnitionType = 2;
    bool FastTimeBase = false;
};

struct TMapAxisPoints {
    // Unsigned 16-bit words held widened; k = 0..5 RPM ticks, k = 6..16 injection-time ticks.
    std::array<std::uint32_t, kAxisPointCount> Points{};
};

struct TRpmLoadMap {
    // Cell (row r, column c) is byte r * 7 + c.
    std::array<std::uint8_t, kMapCellCount> Cells{};

    std::uint8_t cell(int row, int column) const {
        return Cells[static_cast<std::size_t>(row * kMapColumns + column)];
    }
    void setCell(int row, int column, std::uint8_t value) {
        Cells[static_cast<std::size_t>(row * kMapColumns + column)] = value;
    }
};

struct TInjectionBandMap {
    std::array<std::uint8_t, kBandCount> Bands{};
};

// The axis as texts, the form in which both the map grid's headers and the axis dialog's boxes hold
// it: Rpm[0..5] the six RPM breakpoints, Rpm[6] "+" and Rpm[5]; Time[0..10] the eleven
// injection-time breakpoints in ms, Time[11] "+" and Time[10].
struct TAxisTexts {
    std::array<std::string, kRpmPointCount + 1> Rpm;
    std::array<std::string, kTimePointCount + 1> Time;
};

// Correction percent <-> stored byte. The byte of a percent outside 0..255 - 100 wraps as a byte
// would; every editing path limits the percent first.
inline std::uint8_t CorrectionToByte(int percent) {
    return static_cast<std::uint8_t>(percent + kCorrectionOffset);
}
inline int ByteToCorrection(std::uint8_t byte) {
    return int(byte) - kCorrectionOffset;
}

// Grid cell text: byte - 100 as an integer, "+" in front from 101 up ("0", "-5", "+15").
std::string CellText(std::uint8_t byte);
// Band text: a plain integer ("10", "0", "-5").
std::string BandText(std::uint8_t byte);
// "+" followed by `text`: the header of the band above the last breakpoint.
std::string OpenBandText(const std::string &text);
// Makes Rpm[6] and Time[11] the open-band texts of Rpm[5] and Time[10].
void CompleteOpenBands(TAxisTexts &texts);

// Map word holding cell (r, c) with its partner row: 18 + (12c + r) div 2.
std::uint8_t PairWordIndex(int row, int column);
// The word of that pair from the memory copy: the even row in the high byte, the odd row in the low.
std::uint32_t PairWord(const TRpmLoadMap &map, int row, int column);

// Texts of the axis before anything is read: 1000 .. 6000 rpm and 1.5, 3, 4, 5, 6, 8, 10, 12, 15, 18,
// 20 ms with one decimal and `separator`.
TAxisTexts InitialAxisTexts(char separator);
// Every cell 115 except row 11, columns 1..6, which hold 116.
TRpmLoadMap InitialRpmLoadMap();
// Every band 115.
TInjectionBandMap InitialInjectionBandMap();

} // namespace orventa::maps
