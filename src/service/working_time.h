#pragma once
// The controller's working-time counters: seconds run on petrol (parameter words 35 high, 36 low)
// and on gas (37 high, 38 low), split into days, hours, minutes and seconds, with each fuel's
// share, as the text of an information box.

#include "link/serial_link.h"
#include "params/parameter_image.h"
#include "text/message_table.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orventa::service {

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

// The two totals from the image (only the low 16 bits of each entry count).
TWorkingTime WorkingTimeFromImage(const params::TParameterImage &image);

// days = T div 86400, then hours, minutes and seconds of the rest.
TDuration SplitSeconds(std::uint32_t totalSeconds);

// The message text. A total of 0 is taken as 1 second so that both shares exist; the shares are
// written with 2 decimals and `decimalSeparator`.
std::string WorkingTimeText(TWorkingTime time, const text::TMessageTable &messages, char decimalSeparator);

// Pause 10 ms, then read words 35, 36, 38 and 37 with 'd'. Each accepted reply replaces its word
// in the image; a failed one leaves the word as it was and is told to `unanswered` (when given).
// Returns the totals the image now holds.
TWorkingTime ReadWorkingTime(link::TSerialLink &link, params::TParameterImage &image,
                             const std::function<void(int word)> &unanswered = {});

} // namespace orventa::service
