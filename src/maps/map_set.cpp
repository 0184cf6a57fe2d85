/*
 * Builds the starting maps. The header texts come first because the axis points are encoded from
 * them; if that yields no points, the axis stays all zero.
 */
#include "maps/map_set.h"

#include "maps/axis_encoding.h"

namespace orventa::maps {

TMapSet InitialMapSet(const TAxisEncoding &encoding, const text::TDecimalSeparators &separators) {
    TMapSet maps;
    maps.Headers = InitialAxisTexts(separators.UiDecimalSeparator);
    maps.AxisDialog = maps.Headers;
    if (const auto parsed = AxisPointsFromTexts(maps.Headers, encoding, separators); parsed.Points)
        maps.Axis = *parsed.Points;
    maps.Map = InitialRpmLoadMap();
    maps.Bands = InitialInjectionBandMap();
    return maps;
}

} // namespace orventa::maps
