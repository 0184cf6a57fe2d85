#pragma once
// Paints one oscilloscope display list onto an off-screen image, part by part in the order the list
// declares them, over a background of the grid and the axes: the values of the range's quarters
// with the channel's unit along the right edge, the seconds before the newest sample along the
// bottom.

#include "live/trace_layout.h"

#include <QRect>
#include <QString>
#include <array>

class QImage;

namespace orventa::live::ui {

struct TraceAxes {
    QString unit; // of the channel's values: "ms", "bar"
    bool operator==(const TraceAxes &) const = default;
};

void PaintTracePicture(const TracePicture &picture, QImage &target, const TraceAxes &axes = {});

// Where the four value labels (largest, smallest, reference, newest, in this order) are drawn on
// `target`: at the places the picture gives them, each moved up or down as little as needed so that
// no two overlap, none covers a value of the axis along the right edge, and none reaches into the
// band of the time axis along the bottom. A label without text has an empty box.
std::array<QRect, 4> TraceLabelBoxes(const TracePicture &picture, const QImage &target,
                                     const TraceAxes &axes = {});
// The band along the bottom that the time axis takes on `target`.
int TraceTimeAxisHeight(const QImage &target);

} // namespace orventa::live::ui
