#pragma once
// Text colours that stay readable on the palette in use: the contrast of two colours as the ratio of
// their relative luminances, and a colour moved toward white or black until it reads on a background.

#include <QColor>

namespace orventa::live::ui {

// (L1 + 0.05) / (L2 + 0.05) of the lighter and the darker colour's relative luminance: 1 to 21.
double contrastRatio(const QColor &a, const QColor &b);

// `colour` itself when it reads on `background` with at least `minimum` contrast; otherwise the same
// hue mixed toward white (on a dark background) or black (on a light one) until it does.
QColor readableOn(const QColor &colour, const QColor &background, double minimum = 4.5);

// Whether a palette's base (the fields' background) is dark.
bool isDark(const QColor &background);

} // namespace orventa::live::ui
