/*
 * Paints a dial in two layers for the base gauge: a cached face with housing, zones, ticks,
 * numbers and texts, and a needle layer redrawn on each paint. A scale value becomes a fraction
 * 0..1, then an angle through angleAt(), then a point through polar(). Both layers and
 * dynamicBounds() start from geometry() and the same rim inset, so they stay aligned. The setters
 * drop the cached face, since a changed text or zone would otherwise not appear. dynamicBounds()
 * has to cover all that moves in drawDynamic(), or the needle leaves traces behind it.
 */
#include "live/ui/dial_gauge.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace orventa::live::ui {

namespace {

// The sine is subtracted because widget y grows downwards while the angle runs counter-clockwise:
// 90 degrees gives a point straight above the centre.
QPointF polar(QPointF centre, double radius, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    return {centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a)};
}

// The tolerance absorbs rounding from the scale division, so a computed 2.9999999999 prints as
// "3"; other values get three significant digits, such as "0.125".
QString scaleLabel(double v) {
    if (std::abs(v - std::round(v)) < 1e-9)
        return QString::number(static_cast<long long>(std::llround(v)));
    return QString::number(v, 'g', 3);
}

} // namespace

// The height-for-width flag agrees with hasHeightForWidth() and has to be set before the policy is
// copied into the widget.
DialGauge::DialGauge(Sweep sweep, QWidget *parent) : GaugeWidget(parent), sweep_(sweep) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Both counts are kept at 1 or more because drawStatic() divides by the steps and takes a
// remainder by the sub-steps.
void DialGauge::setScale(int steps, int subSteps) {
    steps_ = std::max(1, steps);
    subSteps_ = std::max(1, subSteps);
    invalidateStatic();
}

void DialGauge::setUnitText(const QString &text) {
    unit_ = text;
    invalidateStatic();
}

void DialGauge::setSignalName(const QString &text) {
    signal_ = text;
    invalidateStatic();
}

void DialGauge::setScaleNote(const QString &text) {
    note_ = text;
    invalidateStatic();
}

// Zones are kept in scale units and converted only when drawn, so they may be added before the
// range is set. Where zones overlap, the one added later is painted on top.
void DialGauge::addZone(double from, double to, const QColor &colour) {
    zones_.push_back({from, to, colour});
    invalidateStatic();
}

QSize DialGauge::sizeHint() const {
    return sweep_ == Sweep::Deg270 ? QSize(260, 260) : QSize(260, 170);
}

QSize DialGauge::minimumSizeHint() const {
    return sweep_ == Sweep::Deg270 ? QSize(120, 120) : QSize(140, 90);
}

// A half dial is 2 radii wide and 1.32 radii high, hence the factor 0.66: a width of 260 gives a
// height of 171.
int DialGauge::heightForWidth(int width) const {
    return sweep_ == Sweep::Deg270 ? width : static_cast<int>(width * 0.66);
}

double DialGauge::startAngle() const {
    return sweep_ == Sweep::Deg270 ? 225.0 : 180.0;
}
double DialGauge::sweepAngle() const {
    return sweep_ == Sweep::Deg270 ? 270.0 : 180.0;
}
// The sweep is subtracted so that rising values turn clockwise. The middle of the scale points
// straight up on both dials: 225 - 135 = 90 and 180 - 90 = 90.
double DialGauge::angleAt(double fraction) const {
    return startAngle() - sweepAngle() * fraction;
}

// Maps a scale value, not the current reading, onto 0..1. Values beyond the range stop at its
// ends, and an empty or reversed range gives 0 instead of a division by zero.
double DialGauge::toFraction(double value) const {
    const double span = maximum() - minimum();
    return span <= 0 ? 0.0 : std::clamp((value - minimum()) / span, 0.0, 1.0);
}

DialGauge::Geometry DialGauge::geometry(const QRectF &area) const {
    Geometry g;
    if (sweep_ == Sweep::Deg270) {
        g.radius = std::min(area.width(), area.height()) / 2.0 - 2.0;
        g.centre = area.center();
    } else {
        // The half-dial stands on a base strip that carries the texts.
        const double r = std::min(area.width() / 2.0 - 2.0, (area.height() - 4.0) / 1.32);
        // The smaller of the width and height limits wins. An area of 260 by 170 allows 128 by
        // width and about 125.8 by height, so the radius is 125.8 and the centre lies about 127.8
        // below the top.
        g.radius = r;
        g.centre = QPointF(area.center().x(), area.top() + (area.height() - 1.32 * r) / 2.0 + r);
    }
    return g;
}

// Runs when the base class has to rebuild its pixmap, not on each paint. The order is back to
// front: housing, face, zones, ticks, then texts, so ticks stay visible over the coloured zones.
void DialGauge::drawStatic(QPainter &p, const QRectF &area) {
    const Geometry g = geometry(area);
    const double r = g.radius;
    // Below this radius nothing is drawn; drawDynamic() has the same limit, so no needle appears
    // without a face.
    if (r < 10)
        return;
    const QPointF c = g.centre;

    // Housing: a round bezel for the full dial, a rounded half-disc with a base for the half dial.
    QPainterPath housing;
    if (sweep_ == Sweep::Deg270) {
        housing.addEllipse(c, r, r);
    } else {
        const double base = 0.32 * r;
        housing.moveTo(c.x() - r, c.y() + base);
        housing.lineTo(c.x() - r, c.y());
        // Starts at the left end and sweeps -180 degrees, which in Qt is clockwise over the top,
        // ending where the right side goes down to the base.
        housing.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 180, -180);
        housing.lineTo(c.x() + r, c.y() + base);
        housing.closeSubpath();
    }
    QLinearGradient bezel(c.x(), c.y() - r, c.x(), c.y() + r);
    bezel.setColorAt(0.0, QColor(0xe8, 0xea, 0xee));
    bezel.setColorAt(0.45, QColor(0x8a, 0x90, 0x9a));
    bezel.setColorAt(1.0, QColor(0x3a, 0x3e, 0x45));
    p.setPen(QPen(QColor(0x20, 0x22, 0x26), 1.0));
    p.setBrush(bezel);
    p.drawPath(housing);

    // Face.
    const double inset = std::max(3.0, r * 0.06);
    QPainterPath face;
    // Face radius inside the rim; a radius of 100 gives an inset of 6 and a face radius of 94.
    // dynamicBounds() and drawDynamic() repeat this formula, so a change here has to be made there
    // too.
    const double fr = r - inset;
    if (sweep_ == Sweep::Deg270) {
        face.addEllipse(c, fr, fr);
    } else {
        // The base is shortened by the inset as well, which keeps the rim equally wide along the
        // bottom edge.
        const double base = 0.32 * r - inset;
        face.moveTo(c.x() - fr, c.y() + base);
        face.lineTo(c.x() - fr, c.y());
        face.arcTo(QRectF(c.x() - fr, c.y() - fr, 2 * fr, 2 * fr), 180, -180);
        face.lineTo(c.x() + fr, c.y() + base);
        face.closeSubpath();
    }
    QRadialGradient faceGradient(c.x(), c.y() - fr * 0.3, fr * 1.3);
    faceGradient.setColorAt(0.0, QColor(0x3a, 0x40, 0x4a));
    faceGradient.setColorAt(0.7, QColor(0x1a, 0x1d, 0x23));
    faceGradient.setColorAt(1.0, QColor(0x0c, 0x0d, 0x10));
    p.setPen(QPen(QColor(0, 0, 0, 160), 1.0));
    p.setBrush(faceGradient);
    p.drawPath(face);

    const double tickOuter = fr * 0.93;

    // Coloured zones on the outer track.
    for (const Zone &z : zones_) {
        const double a0 = angleAt(toFraction(z.from));
        const double a1 = angleAt(toFraction(z.to));
        // The pen is centred on this radius and is 0.09 of the face radius wide, so half of it
        // reaches outwards and the band's outer edge meets the outer ends of the ticks.
        const double zr = tickOuter - fr * 0.045;
        QPen pen(z.colour, fr * 0.09, Qt::SolidLine, Qt::FlatCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, positive counter-clockwise. A zone over
        // the last quarter of a 270-degree dial runs from 22.5 to -45 degrees: start 360, span
        // -1080, drawn clockwise.
        p.drawArc(QRectF(c.x() - zr, c.y() - zr, 2 * zr, 2 * zr), static_cast<int>(a0 * 16),
                  static_cast<int>((a1 - a0) * 16));
    }

    // Ticks.
    const int minorCount = steps_ * subSteps_;
    // The end is included so that both ends of the scale get a tick: 8 steps of 2 sub-steps make
    // 17 ticks, with the even ones major.
    for (int i = 0; i <= minorCount; ++i) {
        const bool major = i % subSteps_ == 0;
        const double a = angleAt(static_cast<double>(i) / minorCount);
        const double len = major ? fr * 0.14 : fr * 0.07;
        p.setPen(QPen(QColor(0xf2, 0xf2, 0xf2), major ? std::max(1.5, fr * 0.025) : std::max(1.0, fr * 0.012),
                      Qt::SolidLine, Qt::FlatCap));
        p.drawLine(polar(c, tickOuter, a), polar(c, tickOuter - len, a));
    }
    // Fine ticks between the minor ones for a dense, instrument-like scale.
    const int fineCount = minorCount * 5;
    // Fine ticks need a face radius above 70 pixels; on a smaller dial they would run together.
    // Each fifth position is skipped because a minor or major tick already stands there.
    if (fr > 70) {
        p.setPen(QPen(QColor(0xb0, 0xb4, 0xbc), 1.0));
        for (int i = 0; i <= fineCount; ++i) {
            if (i % 5 == 0)
                continue;
            const double a = angleAt(static_cast<double>(i) / fineCount);
            p.drawLine(polar(c, tickOuter, a), polar(c, tickOuter - fr * 0.035, a));
        }
    }

    // Numbers.
    QFont numbers(QStringLiteral("DejaVu Sans"));
    // Text sizes follow the face radius, with a lower bound that also keeps the pixel size above
    // zero, as Qt requires.
    numbers.setPixelSize(std::max(8, static_cast<int>(fr * 0.15)));
    numbers.setBold(true);
    p.setFont(numbers);
    p.setPen(QColor(0xf5, 0xf5, 0xf5));
    const double labelRadius = tickOuter - fr * 0.27;
    for (int i = 0; i <= steps_; ++i) {
        // Labels stand at major ticks only. A range of 0 to 6 in 4 steps gives 0, 1.5, 3, 4.5 and
        // 6.
        const double v = minimum() + (maximum() - minimum()) * i / steps_;
        const QPointF at = polar(c, labelRadius, angleAt(static_cast<double>(i) / steps_));
        const double w = fr * 0.4;
        const double h = numbers.pixelSize() * 1.3;
        // The box is centred on the label point, so numbers of different lengths stay centred on
        // their tick's direction.
        p.drawText(QRectF(at.x() - w / 2, at.y() - h / 2, w, h), Qt::AlignCenter, scaleLabel(v));
    }

    // Unit, note and signal name.
    QFont unitFont(QStringLiteral("DejaVu Sans"));
    unitFont.setPixelSize(std::max(7, static_cast<int>(fr * 0.11)));
    unitFont.setBold(true);
    QFont signalFont(QStringLiteral("DejaVu Sans"));
    signalFont.setPixelSize(std::max(7, static_cast<int>(fr * 0.095)));
    if (sweep_ == Sweep::Deg270) {
        p.setFont(unitFont);
        p.setPen(QColor(0xff, 0xb3, 0x00));
        p.drawText(QRectF(c.x() - fr, c.y() - fr * 0.48, 2 * fr, fr * 0.16), Qt::AlignCenter, unit_);
        if (!note_.isEmpty()) {
            p.setFont(signalFont);
            p.setPen(QColor(0xa0, 0xa6, 0xb0));
            p.drawText(QRectF(c.x() - fr, c.y() - fr * 0.33, 2 * fr, fr * 0.14), Qt::AlignCenter, note_);
        }
        p.setFont(signalFont);
        p.setPen(QColor(0xc8, 0xcc, 0xd4));
        p.drawText(QRectF(c.x() - fr, c.y() + fr * 0.55, 2 * fr, fr * 0.16), Qt::AlignCenter, signal_);
    } else {
        p.setFont(unitFont);
        p.setPen(QColor(0xff, 0xb3, 0x00));
        p.drawText(QRectF(c.x() - fr, c.y() - fr * 0.45, 2 * fr, fr * 0.16), Qt::AlignCenter, unit_);
        p.setFont(signalFont);
        p.setPen(QColor(0xc8, 0xcc, 0xd4));
        p.drawText(QRectF(c.x() - fr, c.y() + fr * 0.1, 2 * fr, fr * 0.16), Qt::AlignCenter, signal_);
    }

    // Brand line on the face, small.
    QFont brand(QStringLiteral("DejaVu Sans"));
    brand.setPixelSize(std::max(6, static_cast<int>(fr * 0.065)));
    brand.setLetterSpacing(QFont::AbsoluteSpacing, fr * 0.01);
    p.setFont(brand);
    p.setPen(QColor(0x70, 0x76, 0x80));
    // The half dial ends here: the brand line would lie 0.75 of the face radius below the centre,
    // beyond its base strip.
    if (sweep_ != Sweep::Deg270)
        return;
    const double brandY = c.y() + fr * 0.75;
    p.drawText(QRectF(c.x() - fr, brandY, 2 * fr, fr * 0.1), Qt::AlignCenter, QStringLiteral("ORVENTA"));
}

namespace {
// The needle of a dial: a tapered blade with a short tail, and the offset of its shadow.
struct Needle {
    // Five corners in widget coordinates, starting at the tip.
    QPolygonF blade;
    QPointF shadowOffset;
    // Unit vector across the blade; the colour gradient follows it.
    QPointF normal;
    // Half the blade's width at the tail, its widest place.
    double half = 0;
    double hub = 0;
};
} // namespace

// Used for both painting and repaint bounds, so the two cannot disagree on the needle's shape.
static Needle needleAt(QPointF c, double fr, double angleDegrees) {
    Needle n;
    const double rad = angleDegrees * std::numbers::pi / 180.0;
    const double length = fr * 0.86;
    const double tail = fr * 0.16;
    n.half = std::max(1.5, fr * 0.035);
    const QPointF dir(std::cos(rad), -std::sin(rad));
    n.normal = QPointF(-dir.y(), dir.x());
    // With a face radius of 100 the tip is 86 from the centre, the shoulders lie at 82.5 and about
    // 1.2 to either side, and the tail corners lie 16 behind the centre and 3.5 to either side.
    n.blade << c + dir * length << c + n.normal * n.half * 0.35 + dir * (length - n.half)
            << c + n.normal * n.half - dir * tail << c - n.normal * n.half - dir * tail
            << c - n.normal * n.half * 0.35 + dir * (length - n.half);
    n.shadowOffset = QPointF(fr * 0.015 + 0.5, fr * 0.02 + 0.5);
    n.hub = std::max(3.0, fr * 0.09);
    return n;
}

// Takes the fraction as an argument because the base class asks for the old position as well as
// the new one. A dial too small to draw reports the whole area.
QRectF DialGauge::dynamicBounds(double fraction, const QRectF &area) const {
    const Geometry g = geometry(area);
    if (g.radius < 10)
        return area;
    const double fr = g.radius - std::max(3.0, g.radius * 0.06);
    const Needle n = needleAt(g.centre, fr, angleAt(fraction));
    // One extra pixel on each side leaves room for the hub's outline.
    const QRectF hub(g.centre - QPointF(n.hub + 1, n.hub + 1), g.centre + QPointF(n.hub + 1, n.hub + 1));
    // The shadow is shifted away from the blade, so its own rectangle has to be included or its
    // edge would remain after a move.
    return n.blade.boundingRect().united(n.blade.translated(n.shadowOffset).boundingRect()).united(hub);
}

void DialGauge::drawDynamic(QPainter &p, const QRectF &area) {
    const Geometry g = geometry(area);
    const double r = g.radius;
    if (r < 10)
        return;
    const QPointF c = g.centre;
    const double fr = r - std::max(3.0, r * 0.06);
    // Needle: a tapered blade with a short tail, its shadow offset down-right.
    const Needle n = needleAt(c, fr, angleAt(fraction()));
    const QPolygonF &needle = n.blade;
    const QPointF &normal = n.normal;
    const double half = n.half;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawPolygon(needle.translated(n.shadowOffset));
    // The gradient runs from one long edge of the blade to the other, so the shading turns with
    // the needle.
    QLinearGradient blade(c + normal * half, c - normal * half);
    blade.setColorAt(0.0, QColor(0xff, 0x6e, 0x5a));
    blade.setColorAt(0.5, QColor(0xe5, 0x28, 0x1e));
    blade.setColorAt(1.0, QColor(0xa8, 0x12, 0x0c));
    p.setBrush(blade);
    p.drawPolygon(needle);

    // Hub.
    const double hub = n.hub;
    QRadialGradient hubGradient(c - QPointF(hub * 0.3, hub * 0.3), hub * 1.4);
    hubGradient.setColorAt(0.0, QColor(0xf0, 0xf0, 0xf0));
    hubGradient.setColorAt(0.6, QColor(0x6a, 0x70, 0x78));
    hubGradient.setColorAt(1.0, QColor(0x20, 0x22, 0x26));
    p.setBrush(hubGradient);
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), 1.0));
    p.drawEllipse(c, hub, hub);

    // Glass reflection over the upper face.
    QPainterPath glass;
    // Painted last so that the shine also covers the needle. It does not move with the value, so
    // dynamicBounds() leaves it out.
    glass.addEllipse(QRectF(c.x() - fr * 0.8, c.y() - fr * 0.95, fr * 1.6, fr * 0.9));
    QLinearGradient shine(c.x(), c.y() - fr, c.x(), c.y() - fr * 0.1);
    shine.setColorAt(0.0, QColor(255, 255, 255, 38));
    shine.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawPath(glass);
}

} // namespace orventa::live::ui
