#pragma once
// Paints one oscilloscope display list onto an off-screen image, part by part in the order the list
// declares them.

#include "live/trace_layout.h"

class QImage;

namespace orventa::live::ui {

void PaintTracePicture(const TracePicture &picture, QImage &target);

} // namespace orventa::live::ui
