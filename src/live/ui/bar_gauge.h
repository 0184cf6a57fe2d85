#pragma once
// A bar instrument, vertical or horizontal: a recessed track with a scale and a glossy bar.

#include "live/ui/gauge_widget.h"

#include <QColor>
#include <QPixmap>

namespace orventa::live::ui {

class BarGauge : public GaugeWidget {
    Q_OBJECT
public:
    explicit BarGauge(Qt::Orientation orientation, QWidget *parent = nullptr);

    void setBarColour(const QColor &colour);
    QColor barColour() const { return colour_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void drawStatic(QPainter &painter, const QRectF &area) override;
    void drawDynamic(QPainter &painter, const QRectF &area) override;
    QRectF dynamicBounds(double fraction, const QRectF &area) const override;

private:
    QRectF track(const QRectF &area) const;
    // The glossy bar filling `bar`, its ends rounded.
    void paintBar(QPainter &painter, const QRectF &bar) const;

    Qt::Orientation orientation_;
    QColor colour_{0x00, 0xb0, 0x50};
    bool showScale_ = true;
    // The bar at full length, for the track's size and the bar's colour.
    QPixmap fullBar_;
    QColor fullBarColour_;
};

} // namespace orventa::live::ui
