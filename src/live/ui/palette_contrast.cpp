/*
 * Turns sRGB channels into relative luminance, compares two colours by it, and searches in small
 * blending steps for the first text colour that contrasts enough with its background.
 */
#include "live/ui/palette_contrast.h"

#include <algorithm>
#include <cmath>

namespace orventa::live::ui {

namespace {

double channel(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c) {
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

QColor mix(const QColor &from, const QColor &to, double t) {
    return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * t),
                            static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * t),
                            static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * t));
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isDark(const QColor &background) {
    // At luminance 0.18 white gives 1.05 / 0.23 = 4.57 and black 0.23 / 0.05 = 4.6, so the end
    // colour chosen from this test reaches the default minimum of 4.5.
    return luminance(background) < 0.18;
}

QColor readableOn(const QColor &colour, const QColor &background, double minimum) {
    if (contrastRatio(colour, background) >= minimum)
        return colour;
    const QColor target = isDark(background) ? QColor(Qt::white) : QColor(Qt::black);
    for (int step = 1; step <= 20; ++step) {
        const QColor c = mix(colour, target, step / 20.0);
        if (contrastRatio(c, background) >= minimum)
            return c;
    }
    // A minimum above what white or black can give, such as 21 on mid grey, still ends here.
    return target;
}

} // namespace orventa::live::ui
