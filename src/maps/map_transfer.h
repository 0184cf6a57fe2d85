// Moving the correction maps between the memory copy and the controller. Writes are never
// acknowledged and are paced by fixed pauses; reads validate each reply and, in the full read,
// ask once more before giving an item up.
#pragma once

#include "link/serial_link.h"
#include "maps/map_set.h"

#include <functional>
#include <optional>
#include <string>

namespace orventa::maps {

// Where a long transfer reports itself; every member is optional.
struct TMapProgress {
    std::function<void(const std::string &)> Status;     // the status text EditStatus
    std::function<void(int maximum)> Start;              // ProgressBar1: position 0, this maximum, step 1
    std::function<void()> Step;                          // ProgressBar1 one step on
    std::function<void()> ChartChanged;                  // the injection chart is to be redrawn
    std::function<void()> GridChanged;                   // the map grid is to be repainted
    std::function<void(const std::string &)> Unanswered; // an item kept its value: no valid reply
    std::function<bool()> Stop;                          // the fitter stopped the read: ask no more
};

// 'F' r c byte; 10; '>' w; 20; '_' w pair; 20 with w = 18 + (12c + r) div 2 and the pair word built
// from the memory copy, so the partner cell is rewritten with its present value too.
void WriteMapCell(link::TSerialLink &link, const TRpmLoadMap &map, int row, int column);
// ']' k word; 10; '>' k; 20; '_' k word; 30.
void WriteAxisPoint(link::TSerialLink &link, const TMapAxisPoints &axis, int k);
// The RPM point rewrite after an ignition-type change: 10; ']' k word; 10; '>' k; 20; '_' k word; 20.
void WriteRpmAxisPointAfterIgnitionChange(link::TSerialLink &link, const TMapAxisPoints &axis, int k);
// '!' i i byte; 10; '4' i; 30; '7' i byte; 10.
void WriteBand(link::TSerialLink &link, const TInjectionBandMap &bands, int band);

// One '}' k exchange, one attempt. On success the point and its header text are replaced and the
// point is returned; otherwise both stay as they were.
std::optional<std::uint32_t> ReadAxisPoint(link::TSerialLink &link, TMapSet &maps, int k,
                                           const TAxisEncoding &encoding, char separator);

// The map part of the full read: the 17 axis points ("Mapa 1"), the 84 cells ("Mapa 1p"), the 12
// bands ("Mapa 2"), each item asked once more on a bad reply and left as it was after a second.
// `turboEngine` (bit 14 of parameter word 47) sets BandMax.
void ReadMapSet(link::TSerialLink &link, TMapSet &maps, const TAxisEncoding &encoding, bool turboEngine,
                char separator, const TMapProgress &progress = {});

// After a parameter file load: axis points, bands, all cells (column 6..0, row 11..0), axis points again.
void WriteMapSet(link::TSerialLink &link, const TMapSet &maps, const TMapProgress &progress = {});

// The map part of the controller memory reset: every cell +15 %, the "Standard" axis, every band
// written as +15 %. The bands in memory keep their values: the read-back that follows shows the
// controller's. The axis is encoded with `encoding`.
void ResetMapSet(link::TSerialLink &link, TMapSet &maps, const TAxisEncoding &encoding,
                 const text::TDecimalSeparators &separators, const TMapProgress &progress = {});

// The maximum of the injection-time bar gauge: the eleventh limit in ms + 2, truncated to an integer
// first when `truncate` (after the axis dialog) and not after a read. nullopt when the eleventh
// limit text is no number.
std::optional<float> InjectionBarMaximum(const TMapSet &maps, const text::TDecimalSeparators &separators,
                                         bool truncate);

} // namespace orventa::maps
