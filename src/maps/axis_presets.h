// The axis dialog's four presets and the two ways a new axis reaches the grid, the chart and the
// controller: "Zapisz" in the dialog, and the RPM re-encoding after an ignition-type change.
#pragma once

#include "link/serial_link.h"
#include "maps/map_set.h"
#include "maps/map_transfer.h"

#include <string>
#include <string_view>

namespace orventa::maps {

enum class TAxisPreset { Standard, LongInjection, HighRevving, LowRevving };
inline constexpr std::array<TAxisPreset, 4> kAxisPresets{TAxisPreset::Standard, TAxisPreset::LongInjection,
                                                         TAxisPreset::HighRevving, TAxisPreset::LowRevving};

// Caption of the preset's button ("Standard (18 ms, 6000 rpm)", ...).
std::string_view PresetCaption(TAxisPreset preset);
// The texts a preset puts into the dialog boxes; 1.5 and 4.5 with one decimal and `separator`, the
// other breakpoints plain integers, each last text "+" and the one before.
TAxisTexts PresetAxisTexts(TAxisPreset preset, char separator);

// Step 1 of EditAxis: the dialog boxes filled from the grid headers.
TAxisTexts AxisDialogFromHeaders(const TAxisTexts &headers);

struct TAxisEditResult {
    bool Applied = false;
    std::string Error; // the conversion message when a box holds no number
};

// "Zapisz" in the axis dialog with the boxes `dialog` (Rpm[0..5] = Edit13 .. Edit18, Time[0..10] =
// Edit1 .. Edit11; the "+" boxes are rebuilt). Every box is converted first: a box that holds no
// number changes nothing and is reported. Otherwise the grid headers, the chart labels and the
// remembered dialog texts take the new axis, the 17 points are encoded with `encoding`, stored and
// written k = 0..16 by WriteAxisPoint. The map cells keep their values. "Anuluj" calls nothing.
TAxisEditResult ApplyAxisDialog(link::TSerialLink &link, TMapSet &maps, const TAxisTexts &dialog,
                                const TAxisEncoding &encoding, const text::TDecimalSeparators &separators,
                                const TMapProgress &progress = {});

// After parameter word 21 (the ignition type) is written: the RPM headers are set again from the
// remembered dialog texts (column 7 = "+" and column 6), encoded with the new ignition type in
// `encoding` and points 0..5 written with the ignition-change pauses. A remembered text that is no
// number changes nothing and is reported.
TAxisEditResult ReencodeRpmAxis(link::TSerialLink &link, TMapSet &maps, const TAxisEncoding &encoding,
                                const text::TDecimalSeparators &separators);

} // namespace orventa::maps
