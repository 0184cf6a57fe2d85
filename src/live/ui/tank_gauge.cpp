/*
 * Draws a horizontal cylinder with liquid in it up to the gauge's current fraction. The shell,
 * weld seams and level marks are painted separately from the liquid and its highlight, and both
 * passes take their rectangle from the same helper, so the liquid fits the shell at any widget
 * size.
 */
#include "live/ui/tank_gauge.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace orventa::live::ui {

TankGauge::TankGauge(QWidget *parent) : GaugeWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// Height is capped at half the area's width to keep the shape a lying cylinder, and it is centred
// vertically. An area of 170 by 80 gives a body of 162 by 72.
QRectF TankGauge::body(const QRectF &area) const {
    const double h = std::min(area.height() - 8, area.width() * 0.5);
    return {area.left() + 4, area.center().y() - h / 2, area.width() - 8, h};
}

void TankGauge::drawStatic(QPainter &p, const QRectF &area) {
    const QRectF b = body(area);
    if (b.height() < 10)
        return;
    const double radius = b.height() / 2;
    QLinearGradient shell(0, b.top(), 0, b.bottom());
    shell.setColorAt(0.0, QColor(0xf4, 0xf6, 0xf8));
    shell.setColorAt(0.3, QColor(0xcf, 0xd4, 0xdb));
    shell.setColorAt(1.0, QColor(0x7c, 0x84, 0x8f));
    p.setPen(QPen(QColor(0x4a, 0x50, 0x58), 1.2));
    p.setBrush(shell);
    p.drawRoundedRect(b, radius, radius);
    // Weld seams.
    p.setPen(QPen(QColor(0x5a, 0x60, 0x68, 150), 1.0));
    p.drawLine(QPointF(b.left() + radius, b.top() + 1), QPointF(b.left() + radius, b.bottom() - 1));
    p.drawLine(QPointF(b.right() - radius, b.top() + 1), QPointF(b.right() - radius, b.bottom() - 1));
    // Level marks.
    p.setPen(QPen(QColor(0x30, 0x33, 0x38, 160), 1.0));
    for (int i = 1; i < 4; ++i) {
        const double y = b.bottom() - b.height() * i / 4.0;
        p.drawLine(QPointF(b.center().x() - 6, y), QPointF(b.center().x() + 6, y));
    }
}

void TankGauge::drawDynamic(QPainter &p, const QRectF &area) {
    const QRectF b = body(area);
    // Same limit as in drawStatic, so a tiny area shows neither shell nor liquid; it also keeps
    // the inset radius below positive.
    if (b.height() < 10)
        return;
    const double radius = b.height() / 2;
    QPainterPath inside;
    inside.addRoundedRect(b.adjusted(3, 3, -3, -3), radius - 3, radius - 3);
    // The liquid travels within the 3-pixel inset: at fraction 0 it has no visible height, and at
    // 0.5 in a 72-pixel body its surface lies 36 pixels above the bottom.
    const double level = b.bottom() - 3 - (b.height() - 6) * fraction();
    QPainterPath liquid;
    liquid.addRect(QRectF(b.left(), level, b.width(), b.bottom() - level));
    QLinearGradient fill(0, level, 0, b.bottom());
    fill.setColorAt(0.0, QColor(0x4f, 0xc3, 0xf7, 220));
    fill.setColorAt(1.0, QColor(0x01, 0x57, 0x9b, 230));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // Intersecting with the inset outline gives the flat-topped liquid the tank's rounded ends.
    p.drawPath(inside.intersected(liquid));
    // Glass-like highlight along the top.
    QLinearGradient shine(0, b.top(), 0, b.center().y());
    shine.setColorAt(0.0, QColor(255, 255, 255, 90));
    shine.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(shine);
    p.drawRoundedRect(QRectF(b.left() + radius * 0.5, b.top() + 2, b.width() - radius, b.height() * 0.35),
                      radius * 0.3, radius * 0.3);
}

} // namespace orventa::live::ui
