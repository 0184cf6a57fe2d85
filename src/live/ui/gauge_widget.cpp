/*
 * Keeps a value on a range and paints it in two layers: drawStatic fills a pixmap that is reused
 * until its pixel size changes or cacheValid_ is cleared, and drawDynamic runs over it at every
 * paint. setValue compares the new position with drawnFraction_, which setRange and paintEvent
 * also write, to decide whether and where to repaint.
 */
#include "live/ui/gauge_widget.h"

#include "live/ui/palette_contrast.h"

#include "live/ui/readout_field.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace orventa::live::ui {

GaugeWidget::GaugeWidget(QWidget *parent) : QWidget(parent) {
    // Opaque, so a moving needle repaints the gauge alone and not the group box behind it.
    fillLikeParent(this, parent);
}

void GaugeWidget::setRange(double minimum, double maximum) {
    if (minimum == minimum_ && maximum == maximum_)
        return;
    minimum_ = minimum;
    maximum_ = maximum;
    drawnFraction_ = fraction();
    invalidateStatic();
}

double GaugeWidget::fraction() const {
    const double span = maximum_ - minimum_;
    // An empty or reversed range puts every value at 0 instead of dividing by zero or by a
    // negative span.
    if (span <= 0.0)
        return 0.0;
    return std::clamp((value_ - minimum_) / span, 0.0, 1.0);
}

void GaugeWidget::setValue(double value) {
    if (value == value_)
        return;
    value_ = value;
    // A change too small to move the drawing by a visible step (a quarter pixel along the widget's
    // longer side) is kept, and shows with the next paint, but asks for none.
    const double now = fraction();
    // On a 200 by 100 widget this is 800 steps: the fractions 0.5000 and 0.5005 both round to step
    // 400, so no repaint is asked for.
    const double steps = 4.0 * std::max(width(), height());
    if (std::lround(now * steps) == std::lround(drawnFraction_ * steps))
        return;
    const QRectF area(rect());
    update(dynamicBounds(drawnFraction_, area)
               .united(dynamicBounds(now, area))
               .toAlignedRect()
               .adjusted(-2, -2, 2, 2));
    // Left alone on the early return above, so small changes add up against the old position until
    // together they cross a step.
    drawnFraction_ = now;
}

QRectF GaugeWidget::dynamicBounds(double, const QRectF &area) const {
    return area;
}

void GaugeWidget::invalidateStatic() {
    cacheValid_ = false;
    update();
}

void GaugeWidget::changeEvent(QEvent *event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::EnabledChange)
        cacheValid_ = false;
    QWidget::changeEvent(event);
}

void GaugeWidget::paintEvent(QPaintEvent *) {
    const qreal dpr = devicePixelRatioF();
    // At a ratio of 1.5 a 200 by 100 widget gets a 300 by 150 pixmap, while drawStatic keeps
    // working in logical coordinates.
    const QSize pixelSize = size() * dpr;
    if (!cacheValid_ || cache_.size() != pixelSize) {
        cache_ = QPixmap(pixelSize);
        cache_.setDevicePixelRatio(dpr);
        cache_.fill(Qt::transparent);
        QPainter layer(&cache_);
        layer.setRenderHint(QPainter::Antialiasing);
        layer.setRenderHint(QPainter::TextAntialiasing);
        drawStatic(layer, QRectF(QPointF(0, 0), QSizeF(size())));
        cacheValid_ = true;
    }
    drawnFraction_ = fraction();
    QPainter painter(this);
    painter.drawPixmap(0, 0, cache_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawDynamic(painter, QRectF(rect()));
}

QColor GaugeWidget::ScaleInk(const QColor &preferred) const {
    const QColor background = palette().color(QPalette::Window);
    return isDark(background) ? readableOn(preferred, background) : preferred;
}

} // namespace orventa::live::ui
