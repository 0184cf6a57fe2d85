// The correction maps as plain text lines, for the command-line tool's `show`: the axis, the 7 x 12
// RPM+load map as a grid under its headers, and the twelve bands of the injection map.
#pragma once

#include "maps/map_set.h"

#include <string>
#include <vector>

namespace orventa::maps {

std::vector<std::string> MapSetLines(const TMapSet &maps);

} // namespace orventa::maps
