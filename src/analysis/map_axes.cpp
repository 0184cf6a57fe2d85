/*
 * Turns a map's axis words into numeric limits by formatting them as header texts and parsing
 * those back, then uses the limits to find the cell of an engine speed and injection time. Two
 * helpers gather the same map fields from a parameter file or from the program's own image and map
 * set.
 */
#include "analysis/map_axes.h"

#include "maps/axis_encoding.h"
#include "maps/map_edit.h"
#include "text/decimal_separator.h"

namespace orventa::analysis {

namespace {

// TimeHeaderText is asked for a point below, so the parser must be given the same decimal sign.
constexpr text::TDecimalSeparators kDot{'.', ','};

} // namespace

TMapAxes::TMapAxes(const datalog::TDatalogMap &map, const live::LiveSettings &settings) {
    const maps::TAxisEncoding encoding{settings.IgnitionType, settings.FastTimeBase};
    for (std::size_t k = 0; k < rpm_.size(); ++k)
        rpm_[k] = text::ParseUserFloat(maps::RpmHeaderText(map.Axis[k], encoding), kDot);
    // The time limits follow the six RPM words: j = 10 reads word 16.
    for (std::size_t j = 0; j < ms_.size(); ++j)
        ms_[j] = text::ParseUserFloat(maps::TimeHeaderText(map.Axis[6 + j], encoding, '.'), kDot);
}

TCell TMapAxes::Find(int rpm, float injectionMs, TCell previous) const {
    TCell cell;
    // FindBand counts bands from 1 and cells count from 0: previous column 3 goes in as 4, and an
    // answer of 4 comes back as 3.
    cell.Column = maps::FindBand(rpm_, static_cast<float>(rpm), previous.Column + 1) - 1;
    cell.Row = maps::FindBand(ms_, injectionMs, previous.Row + 1) - 1;
    return cell;
}

datalog::TDatalogMap MapOfParameterFile(const params::TParameterFile &file) {
    datalog::TDatalogMap map;
    for (std::size_t k = 0; k < map.Axis.size(); ++k)
        map.Axis[k] = file.Maps.AxisWords[k];
    map.Cells = file.Maps.Cells;
    map.Bands = file.Maps.Bands;
    map.Kind = static_cast<int>(file.Image.MapKind());
    // Keeps the low 16 bits, so -1 would be stored as 65535.
    map.Word1 = static_cast<std::uint32_t>(file.Image[params::word::GasEnrichment]) & 0xFFFFu;
    return map;
}

datalog::TDatalogMap MapOf(const params::TParameterImage &image, const maps::TMapSet &set) {
    datalog::TDatalogMap map;
    for (std::size_t k = 0; k < map.Axis.size(); ++k)
        map.Axis[k] = set.Axis.Points[k] & 0xFFFFu;
    map.Cells = set.Map.Cells;
    map.Bands = set.Bands.Bands;
    map.Kind = static_cast<int>(image.MapKind());
    map.Word1 = static_cast<std::uint32_t>(image[params::word::GasEnrichment]) & 0xFFFFu;
    return map;
}

} // namespace orventa::analysis
