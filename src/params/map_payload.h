#pragma once
// The correction-map data as a parameter file carries it behind the 64 parameter words: the 17 axis
// words, the 84 correction-map cells (row x 7 + column) and the 12 injection-map bands, each cell and
// band being percent + 100. The map tables themselves live with the maps; this is their payload.

#include <array>
#include <cstdint>

namespace orventa::params {

inline constexpr int kAxisWordCount = 17;
inline constexpr int kMapCellCount = 84;
inline constexpr int kBandCount = 12;

struct TMapPayload {
    std::array<std::uint16_t, kAxisWordCount> AxisWords{};
    std::array<std::uint8_t, kMapCellCount> Cells{};
    std::array<std::uint8_t, kBandCount> Bands{};

    bool operator==(const TMapPayload &) const = default;
};

} // namespace orventa::params
