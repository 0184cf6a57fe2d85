#pragma once
// Paints one oscilloscope display list onto an off-screen image, part by part in the order the list
// declares them, over a background of the grid and the axes: the values of the range's quarters
// with the channel's unit along the right edge, the seconds before the newest sample along the
// bottom.

#include "live/trace_layout.h"

#include <QString>

class QImage;

namespace orventa::live::ui {

struct TraceAxes {
    QString unit; // of the channel's values: "ms", "bar"
    bool operator==(const TraceAxes &) const = default;
};

void PaintTracePicture(const TracePicture &picture, QImage &target, const TraceAxes &axes = {});

} // namespace orventa::live::ui
