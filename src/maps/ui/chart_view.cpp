/*
 * Paints the correction chart from a map set and turns pointer positions into bands and values.
 * The paint and mouse handlers each work out the geometry afresh from the present widget size and
 * maps, so what is drawn and what is pointed at agree. The map set and separators are held by
 * reference: they must outlive the widget, and whoever changes the maps has to request a repaint.
 * A left click changes no map value here; it goes out as a signal with its pixel position.
 */
#include "maps/ui/chart_view.h"

#include "maps/map_edit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace orventa::maps::ui {

namespace {
QColor toQColor(const TRgb &c) {
    return QColor(c.Red, c.Green, c.Blue);
}
// The corners may come in either order, so they are sorted first. A QRect built from two points
// includes both: Left 20 and Right 10 give columns 10 to 20, 11 pixels.
QRect toQRect(const TPixelRect &r) {
    return QRect(QPoint(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom)),
                 QPoint(std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)));
}
} // namespace

ChartView::ChartView(const TMapSet &maps, const text::TDecimalSeparators &separators, QWidget *parent)
    : QWidget(parent), maps_(maps), separators_(separators) {
    setObjectName(QStringLiteral("Image1"));
    // Without tracking, moves arrive just while a button is held, and shading and tooltip would
    // not follow the pointer.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // Qt then does not clear the widget before painting, so paintEvent has to cover the whole
    // area; its white fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

TChartGeometry ChartView::Geometry() const {
    return ChartGeometryFor(maps_, width(), height(), separators_);
}

void ChartView::paintEvent(QPaintEvent *) {
    const TChartGeometry g = Geometry();
    const TChartDrawing d = ChartDrawing(g, BandPercents(maps_.Bands));
    const int w = width();
    const int h = height();

    QPainter p(this);
    // 1. White with a 2-pixel grey border.
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 2));
    p.setBrush(Qt::NoBrush);
    // The pen is centred on the outline, hence the inset of 1: at a width of 480 the right edge
    // lies at 479 and its stroke fills pixels 478 and 479.
    p.drawRect(QRectF(1, 1, w - 2, h - 2));

    // A light grid every 10 % helps reading the heights; it lies under everything else.
    p.setPen(QPen(QColor(0xee, 0xf1, 0xf4), 1));
    for (int percent = -20; percent <= maps_.BandMax; percent += 10) {
        if (percent == 0)
            continue;
        const int y = PixelOf(BandY(g, percent));
        p.drawLine(2, y, w - 3, y);
    }

    // 2. The zero line.
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.drawLine(0, d.ZeroLineY, w, d.ZeroLineY);

    // The band under the pointer is lightly shaded.
    if (hoverBand_ >= 0 && hoverBand_ < kBandCount) {
        const TPixelRect &bar = d.Bars[static_cast<std::size_t>(hoverBand_)];
        p.fillRect(QRect(QPoint(bar.Left, 2), QPoint(bar.Right, h - 3)), QColor(0x2f, 0x80, 0xed, 18));
    }

    // 4. Bars: silver edges, filled with the colour of their value.
    p.setPen(QPen(QColor(0xc0, 0xc0, 0xc0), 2));
    for (int i = 0; i < kBandCount; ++i) {
        p.setBrush(toQColor(CorrectionColour(d.BarPercent[static_cast<std::size_t>(i)])));
        p.drawRect(toQRect(d.Bars[static_cast<std::size_t>(i)]));
    }

    p.setRenderHint(QPainter::Antialiasing, true);
    // 6. The line through the points (drawn before the points so that they sit on top).
    QPainterPath line;
    for (std::size_t k = 0; k < d.Line.size(); ++k) {
        const QPointF at(d.Line[k].X, d.Line[k].Y);
        if (k == 0)
            line.moveTo(at);
        else
            line.lineTo(at);
    }
    p.setPen(QPen(QColor(255, 0, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    // 5. Points: red circles of radius 4.
    p.setPen(QPen(QColor(255, 0, 0), 1));
    p.setBrush(QColor(255, 0, 0));
    for (const TPixelPoint &pt : d.Points)
        p.drawEllipse(QPointF(pt.X, pt.Y), 4, 4);
    p.setRenderHint(QPainter::Antialiasing, false);

    // 7. Limit marks.
    p.setPen(QPen(QColor(255, 0, 0), 5));
    p.setBrush(QColor(255, 0, 0));
    for (const TPixelRect &m : d.Marks)
        p.drawRect(toQRect(m));

    // 8. Limit texts on a white background.
    p.setPen(QColor(0x20, 0x24, 0x28));
    p.setBackground(Qt::white);
    // Makes drawText fill the area behind each text with white. It has to be reset after the loop,
    // or the scale texts further down would paint solid white over their translucent veil.
    p.setBackgroundMode(Qt::OpaqueMode);
    const QFontMetrics fm(font());
    for (int j = 0; j < kTimePointCount; ++j) {
        const TPixelPoint &at = d.LabelAt[static_cast<std::size_t>(j)];
        p.drawText(QPoint(at.X, at.Y + fm.ascent()),
                   QString::fromStdString(maps_.Headers.Time[static_cast<std::size_t>(j)]));
    }
    p.setBackgroundMode(Qt::TransparentMode);

    // The value scale at the left edge, on a veil so that it stays readable over the bars.
    for (int percent = -20; percent <= maps_.BandMax; percent += 10) {
        if (percent == 0)
            continue;
        const int y = PixelOf(BandY(g, percent));
        const QString text = QStringLiteral("%1%2 %").arg(percent > 0 ? "+" : "").arg(percent);
        // The box ends just above its grid line: with y at 100 and a font height of 15 it covers
        // rows 85 to 99.
        const QRect box(4, y - fm.height(), fm.horizontalAdvance(text) + 6, fm.height());
        p.fillRect(box, QColor(255, 255, 255, 190));
        p.setPen(QColor(0x6b, 0x76, 0x82));
        p.drawText(box, Qt::AlignCenter, text);
    }
}

void ChartView::mouseMoveEvent(QMouseEvent *event) {
    const QPoint at = event->position().toPoint();
    const TChartGeometry g = Geometry();
    bandUnderMouse_ = BandUnderPointer(g, at.x(), bandUnderMouse_);
    const int value = std::clamp(ClickValue(g, at.y()), BandMin, maps_.BandMax);
    // The shading is the one thing drawn that depends on the pointer, so moves within a band
    // update just the tooltip.
    if (hoverBand_ != bandUnderMouse_) {
        hoverBand_ = bandUnderMouse_;
        update();
    }
    // Bands count from 0 in the code and from 1 for the user: band 0 at 5 reads "1: +5 %".
    QToolTip::showText(
        event->globalPosition().toPoint(),
        QStringLiteral("%1: %2%3 %").arg(bandUnderMouse_ + 1).arg(value > 0 ? "+" : "").arg(value), this);
}

void ChartView::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    bandUnderMouse_ = BandUnderPointer(Geometry(), at.x(), bandUnderMouse_);
    emit clicked(at.x(), at.y());
}

void ChartView::leaveEvent(QEvent *) {
    // Ends the shading only; bandUnderMouse_ stays, as the next BandUnderPointer call takes it as
    // input.
    hoverBand_ = -1;
    update();
}

} // namespace orventa::maps::ui
