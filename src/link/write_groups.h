#pragma once
// Commands that change stored values go out in fixed groups with fixed pauses between them.
// Writes are never acknowledged; these pauses are the only pacing.

#include "link/serial_link.h"

#include <array>
#include <cstdint>
#include <functional>

namespace orventa::link {

inline constexpr std::uint32_t kProgrammedMarker = 0xAAAA;

// One parameter word: pause `pauseBefore`; 'K' i; 30; 'E' i v; 20; 'D' i v; pause `pauseAfter`.
void WriteParameterWordGroup(TSerialLink &link, std::uint8_t index, std::uint32_t value, int pauseBefore = 10,
                             int pauseAfter = 20);

// The whole table: words 63 down to 1 with their values, then word 0 with the programmed marker.
// `progress` (optional) is called after each word with the number of words written so far (1..64).
void WriteAllParameterWordsGroup(TSerialLink &link, const std::array<std::int32_t, 64> &words,
                                 const std::function<void(int)> &progress = {});

// One map word (axis point): ']' j v; 10; '>' j; 20; '_' j v; 30.
void WriteMapWordGroup(TSerialLink &link, std::uint8_t index, std::uint32_t value);

// One correction-map cell: 'F' a b value; 10; '>' k; 20; '_' k pairWord; 20.
void WriteMapCellGroup(TSerialLink &link, std::uint8_t a, std::uint8_t b, std::uint8_t value, std::uint8_t k,
                       std::uint32_t pairWord);

// One injection-map band: '!' k v; 10; '4' k; 30; '7' k v; 10.
void WriteBandGroup(TSerialLink &link, std::uint8_t index, std::uint8_t value);

// Record words 62 and 63: 10; 'M' 62; 30; 'U' 62 v62; 10; 'M' 63; 30; 'U' 63 v63; 10.
void WriteRecordWords6263Group(TSerialLink &link, std::uint32_t word62, std::uint32_t word63);

// One record word of the car record: 30; 'M' i; 30; 'U' i v.
void WriteRecordWordGroup(TSerialLink &link, std::uint8_t index, std::uint32_t value);

} // namespace orventa::link
