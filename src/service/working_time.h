#pragma once
// The controller's working-time counters: seconds run on petrol (parameter words 35 high, 36 low)
// and on gas (37 high, 38 low), split into days, hours, minutes and seconds, with each fuel's
// share, as the text of an information box.

#include "link/serial_link.h"
#include "shell/message_table.h"

#include <array>
#include <cstdint>
#include <string>

namespace orventa::service {

// The 64 entries of the parameter image, each the 16-bit word widened to 32 bits.
using ParameterWords = std::array<std::int32_t, 64>;

inline constexpr int kPetrolTimeHighWord = 35;
inline constexpr int kPetrolTimeLowWord = 36;
inline constexpr int kGasTimeHighWord = 37;
inline constexpr int kGasTimeLowWord = 38;

struct TWorkingTime {
    std::uint32_t PetrolSeconds = 0;
    std::uint32_t GasSeconds = 0;
};

struct TDuration {
    std::uint32_t Days = 0;
    std::uint32_t Hours = 0;
    std::uint32_t Minutes = 0;
    std::uint32_t Seconds = 0;

    bool operator==(const TDuration &) const = default;
};

// The two totals from the image words (only the low 16 bits of each entry count).
TWorkingTime WorkingTimeFromWords(const ParameterWords &words);

// days = T div 86400, then hours, minutes and seconds of the rest.
TDuration SplitSeconds(std::uint32_t totalSeconds);

// The message text. A total of 0 is taken as 1 second so that both shares exist; the shares are
// written with 2 decimals and `decimalSeparator`.
std::string WorkingTimeText(TWorkingTime time, const shell::TMessageTable &messages, char decimalSeparator);

// Pause 10 ms, then read words 35, 36, 38 and 37 with 'd'. Each accepted reply replaces its word
// in `words`; a failed one leaves the word as it was. Returns the totals the words now hold.
TWorkingTime ReadWorkingTime(link::TSerialLink &link, ParameterWords &words);

} // namespace orventa::service
