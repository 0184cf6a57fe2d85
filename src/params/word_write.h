#pragma once
// The words a page setter changes, in the order they are sent, each with the pauses of its write
// group; and the one place that stores them into the image and sends them.

#include "link/serial_link.h"
#include "params/parameter_image.h"

#include <cstdint>
#include <vector>

namespace orventa::params {

struct TWordWrite {
    int Index = 0;
    std::int32_t Value = 0;
    int PauseBefore = 10; // before 'K'
    int PauseAfter = 20;  // after 'D'
    bool operator==(const TWordWrite &) const = default;
};

using TWordWrites = std::vector<TWordWrite>;

// For each write in order: the image entry takes the value, then the word goes out (its low 16 bits)
// in its write group with the write's pauses: pause before; 'K' i; 30; 'E' i v; 20; 'D' i v; pause
// after. No reply is read.
void ApplyWordWrites(link::TSerialLink &link, TParameterImage &image, const TWordWrites &writes);

// The image as it is after the writes, without sending anything.
TParameterImage WithWrites(TParameterImage image, const TWordWrites &writes);

} // namespace orventa::params
