#pragma once
// The correction map's grid as the controller looks a moment up in it: its own axis words turned
// into the header texts the map grid shows (RPM as an integer, injection time in ms with one
// decimal), and a moment's engine speed and petrol injection time of cylinder 1 matched against
// those, the last true band test winning and the previous cell kept when none is true - the rule
// of the live map point, so a drive's cells are the cells the fitter saw highlighted.

#include "datalog/datalog_format.h"
#include "live/live_data.h"
#include "maps/map_set.h"
#include "params/parameter_file.h"

#include <array>
#include <optional>

namespace orventa::analysis {

inline constexpr int kRows = 12;   // injection-time bands, row 11 open above
inline constexpr int kColumns = 7; // RPM bands, column 6 open above
inline constexpr int kCells = kRows * kColumns;

struct TCell {
    int Row = 0;    // 0..11
    int Column = 0; // 0..6
    int Index() const { return Row * kColumns + Column; }
    bool operator==(const TCell &) const = default;
};

class TMapAxes {
public:
    TMapAxes() = default;
    // The axis words of `map` read with the ignition type and time base of `settings`.
    TMapAxes(const datalog::TDatalogMap &map, const live::LiveSettings &settings);

    // The header values: six RPM limits and eleven injection-time limits in ms; nothing for a
    // header that is no number.
    const std::array<std::optional<float>, 6> &RpmLimits() const { return rpm_; }
    const std::array<std::optional<float>, 11> &TimeLimits() const { return ms_; }

    // The cell of a moment; `previous` is kept in a direction where no band test holds.
    TCell Find(int rpm, float injectionMs, TCell previous) const;

private:
    std::array<std::optional<float>, 6> rpm_{};
    std::array<std::optional<float>, 11> ms_{};
};

// The map part of a parameter file, as a datalog carries it: the axis words, cells and bands, the
// map kind of word 47 and the flat correction of word 1.
datalog::TDatalogMap MapOfParameterFile(const params::TParameterFile &file);
// The same of the program's own copies, as a recording puts them in its header.
datalog::TDatalogMap MapOf(const params::TParameterImage &image, const maps::TMapSet &maps);

} // namespace orventa::analysis
