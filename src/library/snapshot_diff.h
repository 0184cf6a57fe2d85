#pragma once
// A recorded parameter image as the pages show it (the parameter table and its maps, axis texts
// included) and the differences between two such images in user units: the one comparison the
// terminal tool's `diff`/`history diff` and the desktop Workshop window print.

#include "library/library_records.h"
#include "maps/map_set.h"
#include "params/parameter_image.h"

#include <optional>
#include <string>
#include <vector>

namespace orventa::library {

struct SnapshotView {
    params::TParameterImage Image;
    maps::TMapSet Maps;
};

// The image and maps of 258 parameter-file bytes, as a file loaded for viewing shows them.
SnapshotView ViewOfSnapshot(const SnapshotBytes &bytes);

// Word i in user units with its unit ("+15 %", "35 degC", "4 Cyl.").
std::string ParameterValueText(const params::TParameterImage &image, int index);

// One line per differing item: parameter words in user units, axis points, map cells and bands.
std::vector<std::string> DiffLines(const SnapshotView &a, const SnapshotView &b, const std::string &aName,
                                   const std::string &bName);

} // namespace orventa::library
