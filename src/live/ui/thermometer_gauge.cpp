/*
 * Draws a thermometer in two layers that share one geometry. drawStatic paints the glass, the
 * empty bore, the filled bulb and the scale; drawDynamic paints only the coloured column and
 * relies on the rest being there. Both work out their coordinates from the area they are given,
 * which keeps the top of the column in line with the ticks.
 */
#include "live/ui/thermometer_gauge.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace orventa::live::ui {

ThermometerGauge::ThermometerGauge(QWidget *parent) : GaugeWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

// The sizes follow from the bore width, 14 % of the area's width held between 5 and 12 pixels. An
// area of 70 by 200 at the origin gives a bore of 9.8, a bulb radius of 12.25, the bulb's centre
// at y 183.75 and a scale from y 10 down to 167.5. The tube runs on to the bulb's centre, so no
// gap shows between them.
ThermometerGauge::Geometry ThermometerGauge::geometry(const QRectF &area) const {
    Geometry g;
    const double h = area.height();
    const double boreWidth = std::clamp(area.width() * 0.14, 5.0, 12.0);
    g.bulbRadius = boreWidth * 1.25;
    const double x = area.left() + area.width() * 0.62;
    g.bulb = QPointF(x, area.bottom() - g.bulbRadius - 4);
    g.top = area.top() + 10;
    g.bottom = g.bulb.y() - g.bulbRadius - 4;
    g.tube = QRectF(x - boreWidth / 2, g.top - 4, boreWidth, g.bulb.y() - g.top + 4);
    (void)h;
    return g;
}

void ThermometerGauge::drawStatic(QPainter &p, const QRectF &area) {
    const Geometry g = geometry(area);
    // Too short for a readable scale. drawDynamic makes the same test, so neither layer appears
    // without the other.
    if (g.bottom - g.top < 20)
        return;

    // Glass: tube and bulb in one outline, with a light gradient across.
    const double glassPad = g.tube.width() * 0.45;
    QPainterPath glass;
    glass.addRoundedRect(g.tube.adjusted(-glassPad, -glassPad, glassPad, 0), g.tube.width(), g.tube.width());
    glass.addEllipse(g.bulb, g.bulbRadius + glassPad, g.bulbRadius + glassPad);
    // The outlines of tube and bulb overlap, and the default odd-even rule would leave the overlap
    // as a hole.
    glass.setFillRule(Qt::WindingFill);
    QLinearGradient glassGradient(g.tube.left() - glassPad, 0, g.tube.right() + glassPad, 0);
    glassGradient.setColorAt(0.0, QColor(0xd8, 0xdc, 0xe2));
    glassGradient.setColorAt(0.35, QColor(0xff, 0xff, 0xff));
    glassGradient.setColorAt(1.0, QColor(0xa8, 0xae, 0xb8));
    p.setPen(QPen(QColor(0x70, 0x76, 0x80), 1.0));
    p.setBrush(glassGradient);
    p.drawPath(glass.simplified());

    // Empty bore.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xee, 0xf0, 0xf3));
    p.drawRoundedRect(g.tube, g.tube.width() / 2, g.tube.width() / 2);

    // Bulb, always filled.
    QRadialGradient bulb(g.bulb - QPointF(g.bulbRadius * 0.35, g.bulbRadius * 0.35), g.bulbRadius * 1.3);
    bulb.setColorAt(0.0, colour_.lighter(170));
    bulb.setColorAt(0.5, colour_);
    bulb.setColorAt(1.0, colour_.darker(160));
    p.setBrush(bulb);
    p.drawEllipse(g.bulb, g.bulbRadius, g.bulbRadius);

    // Scale on the left of the tube.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::clamp(static_cast<int>(area.width() * 0.16), 8, 11));
    p.setFont(font);
    const double span = maximum() - minimum();
    if (span <= 0)
        return;
    // The first multiple of the step at or above the minimum: -15 with a step of 10 starts at -10.
    const double first = std::ceil(minimum() / step_) * step_;
    const double tickRight = g.tube.left() - glassPad - 2;
    // The small margin keeps the tick at the maximum when repeated addition rounds slightly above
    // it.
    for (double v = first; v <= maximum() + 1e-9; v += step_) {
        const double y = g.bottom - (v - minimum()) / span * (g.bottom - g.top);
        p.setPen(QPen(ScaleInk(), 1.2));
        p.drawLine(QPointF(tickRight - 6, y), QPointF(tickRight, y));
        p.drawText(QRectF(area.left(), y - 7, tickRight - 8 - area.left(), 14),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(static_cast<int>(std::lround(v))));
        const double half = v + step_ / 2;
        if (half < maximum()) {
            const double yh = g.bottom - (half - minimum()) / span * (g.bottom - g.top);
            p.setPen(QPen(ScaleInk(QColor(0x60, 0x64, 0x6a)), 1.0));
            p.drawLine(QPointF(tickRight - 3, yh), QPointF(tickRight, yh));
        }
    }
}

void ThermometerGauge::drawDynamic(QPainter &p, const QRectF &area) {
    const Geometry g = geometry(area);
    if (g.bottom - g.top < 20)
        return;
    const double y = g.bottom - fraction() * (g.bottom - g.top);
    // The column ends at the bulb's centre, below the scale minimum, so at fraction 0 a short stub
    // still joins the bulb.
    QRectF column(g.tube.left(), y, g.tube.width(), g.bulb.y() - y);
    QLinearGradient gradient(column.left(), 0, column.right(), 0);
    gradient.setColorAt(0.0, colour_.darker(130));
    gradient.setColorAt(0.4, colour_.lighter(140));
    gradient.setColorAt(1.0, colour_.darker(150));
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawRoundedRect(column, g.tube.width() / 2, g.tube.width() / 2);
}

} // namespace orventa::live::ui
