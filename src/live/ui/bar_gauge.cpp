/*
 * Paints a linear gauge, upright with an optional labelled scale or lying flat without one.
 * drawStatic paints the well, tenth marks and labels, and drawDynamic paints the coloured bar over
 * them; both take their geometry from track(), so bar and scale stay aligned. Longer bars are
 * copied from fullBar_, a cached picture of the full bar that drawDynamic rebuilds when its size,
 * the pixel ratio or the colour changes.
 */
#include "live/ui/bar_gauge.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace orventa::live::ui {

BarGauge::BarGauge(Qt::Orientation orientation, QWidget *parent)
    : GaugeWidget(parent), orientation_(orientation) {
    if (orientation_ == Qt::Vertical) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    } else {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        showScale_ = false;
    }
}

void BarGauge::setBarColour(const QColor &colour) {
    if (colour == colour_)
        return;
    // The cached bar needs no reset here: drawDynamic compares fullBarColour_ with this colour and
    // repaints it.
    colour_ = colour;
    update();
}

QSize BarGauge::sizeHint() const {
    return orientation_ == Qt::Vertical ? QSize(70, 200) : QSize(120, 16);
}
QSize BarGauge::minimumSizeHint() const {
    return orientation_ == Qt::Vertical ? QSize(40, 80) : QSize(50, 12);
}

QRectF BarGauge::track(const QRectF &area) const {
    if (orientation_ == Qt::Vertical) {
        // The width is a share of the area within fixed limits: an area 70 wide gives 22.4, placed
        // 6 from the right edge when the scale needs the room on the left.
        const double w = std::clamp(area.width() * 0.32, 10.0, 26.0);
        const double x = showScale_ ? area.right() - w - 6 : area.center().x() - w / 2;
        return {x, area.top() + 6, w, area.height() - 12};
    }
    return area.adjusted(1, 1, -1, -1);
}

void BarGauge::drawStatic(QPainter &p, const QRectF &area) {
    const QRectF t = track(area);
    if (t.width() < 4 || t.height() < 4)
        return;
    // The shading runs across the thickness of the track, hence left to right for an upright gauge
    // and top to bottom for a flat one.
    QLinearGradient well = orientation_ == Qt::Vertical ? QLinearGradient(t.left(), 0, t.right(), 0)
                                                        : QLinearGradient(0, t.top(), 0, t.bottom());
    well.setColorAt(0.0, QColor(0x0e, 0x10, 0x13));
    well.setColorAt(0.5, QColor(0x25, 0x29, 0x30));
    well.setColorAt(1.0, QColor(0x0e, 0x10, 0x13));
    p.setPen(QPen(QColor(0x55, 0x5a, 0x62), 1.0));
    p.setBrush(well);
    p.drawRoundedRect(t, 3, 3);

    // Tenth marks inside the track.
    p.setPen(QPen(QColor(255, 255, 255, 40), 1.0));
    for (int i = 1; i < 10; ++i) {
        if (orientation_ == Qt::Vertical) {
            const double y = t.bottom() - t.height() * i / 10.0;
            p.drawLine(QPointF(t.left() + 2, y), QPointF(t.right() - 2, y));
        } else {
            const double x = t.left() + t.width() * i / 10.0;
            p.drawLine(QPointF(x, t.top() + 2), QPointF(x, t.bottom() - 2));
        }
    }

    if (orientation_ != Qt::Vertical || !showScale_)
        return;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::clamp(static_cast<int>(area.width() * 0.15), 8, 11));
    p.setFont(font);
    p.setPen(ScaleInk());
    // Labels at a round step that gives four to eight of them.
    const double span = maximum() - minimum();
    if (span <= 0)
        return;
    double step = 1.0;
    // Takes the first step that divides the span into at most eight parts: a span of 4 stops at
    // 0.5. A span above 80 passes every candidate and keeps the last, 10.
    for (double candidate : {0.1, 0.2, 0.25, 0.5, 1.0, 2.0, 5.0, 10.0}) {
        step = candidate;
        if (span / candidate <= 8.0)
            break;
    }
    // Steps 0.1 and 0.2 need one decimal, 0.25 and 0.5 are written with two, whole steps with
    // none.
    const int decimals = step < 0.25 ? 1 : step < 1.0 ? 2 : 0;
    // Starts at the first multiple of the step not below the minimum, so a minimum of 0.3 with
    // step 0.2 starts at 0.4. The small tolerances keep rounding errors from dropping the label at
    // either end.
    for (double v = std::ceil(minimum() / step - 1e-9) * step; v <= maximum() + 1e-9; v += step) {
        const double y = t.bottom() - t.height() * (v - minimum()) / span;
        p.drawLine(QPointF(t.left() - 5, y), QPointF(t.left() - 1, y));
        // The text box is centred on the tick and ends 2 pixels before it. A value within rounding
        // error of zero is printed as plain zero, without a minus sign.
        p.drawText(QRectF(area.left(), y - 7, t.left() - 7 - area.left(), 14),
                   Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(std::abs(v) < 1e-9 ? 0.0 : v, 'f', decimals));
    }
}

void BarGauge::paintBar(QPainter &p, const QRectF &bar) const {
    QLinearGradient gloss = orientation_ == Qt::Vertical ? QLinearGradient(bar.left(), 0, bar.right(), 0)
                                                         : QLinearGradient(0, bar.top(), 0, bar.bottom());
    gloss.setColorAt(0.0, colour_.darker(140));
    gloss.setColorAt(0.35, colour_.lighter(145));
    gloss.setColorAt(1.0, colour_.darker(160));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawRoundedRect(bar, 2, 2);
}

// The value is ignored: the whole track encloses the bar at every length.
QRectF BarGauge::dynamicBounds(double, const QRectF &area) const {
    return track(area);
}

void BarGauge::drawDynamic(QPainter &p, const QRectF &area) {
    // The inset keeps the bar off the outline of the well.
    const QRectF t = track(area).adjusted(2, 2, -2, -2);
    if (t.width() < 2 || t.height() < 2)
        return;
    const double f = fraction();
    if (f <= 0)
        return;
    const bool vertical = orientation_ == Qt::Vertical;
    // Whole pixels, so that the pieces copied below meet without a gap or overlap.
    const QRect whole(qRound(t.left()), qRound(t.top()), qRound(t.width()), qRound(t.height()));
    const int length = vertical ? whole.height() : whole.width();
    const int shown = static_cast<int>(std::lround(length * f));
    // Cut from the picture of the full bar: its rounded far end, then as much of its base as the
    // value reaches. Two copies cost far less than filling the rounded, graded shape on every frame.
    constexpr int kEnd = 3;
    // A bar this short has no room for a separate end piece, so it is painted directly at its
    // exact length.
    if (shown <= 2 * kEnd) {
        paintBar(p, vertical ? QRectF(t.left(), t.bottom() - t.height() * f, t.width(), t.height() * f)
                             : QRectF(t.left(), t.top(), t.width() * f, t.height()));
        return;
    }
    const qreal dpr = devicePixelRatioF();
    if (fullBar_.size() != whole.size() * dpr || fullBarColour_ != colour_) {
        fullBar_ = QPixmap(whole.size() * dpr);
        // Set before the painter is opened, so that paintBar can work in the widget's logical
        // coordinates.
        fullBar_.setDevicePixelRatio(dpr);
        fullBar_.fill(Qt::transparent);
        QPainter bar(&fullBar_);
        bar.setRenderHint(QPainter::Antialiasing);
        paintBar(bar, QRectF(QPointF(0, 0), QSizeF(whole.size())));
        fullBarColour_ = colour_;
    }
    // Targets are in logical coordinates but the source rectangle is in the pixmap's own pixels,
    // hence the scaling by dpr.
    const auto piece = [&](const QRect &target, const QRect &source) {
        p.drawPixmap(target, fullBar_,
                     QRectF(source.x() * dpr, source.y() * dpr, source.width() * dpr, source.height() * dpr));
    };
    const int base = shown - kEnd;
    if (vertical) {
        // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge.
        // With length 184 and shown 92, the base is 89 rows taken from source row 95 on, under the
        // 3-row end.
        const int top = whole.bottom() + 1 - shown;
        piece(QRect(whole.left(), top, whole.width(), kEnd), QRect(0, 0, whole.width(), kEnd));
        piece(QRect(whole.left(), top + kEnd, whole.width(), base),
              QRect(0, length - base, whole.width(), base));
    } else {
        // Here the far end is on the right: with length 116 and shown 58, columns 113 to 115 land
        // at offset 55, after the first 55 columns of the base.
        piece(QRect(whole.left() + base, whole.top(), kEnd, whole.height()),
              QRect(length - kEnd, 0, kEnd, whole.height()));
        piece(QRect(whole.left(), whole.top(), base, whole.height()), QRect(0, 0, base, whole.height()));
    }
}

} // namespace orventa::live::ui
