#pragma once
// A glass thermometer: a tube with a scale in degrees and a coloured column rising from its bulb.

#include "live/ui/gauge_widget.h"

#include <QColor>

namespace orventa::live::ui {

class ThermometerGauge : public GaugeWidget {
    Q_OBJECT
public:
    explicit ThermometerGauge(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {70, 200}; }
    QSize minimumSizeHint() const override { return {44, 100}; }

protected:
    void drawStatic(QPainter &painter, const QRectF &area) override;
    void drawDynamic(QPainter &painter, const QRectF &area) override;

private:
    struct Geometry {
        QRectF tube;  // the inner bore
        QPointF bulb; // centre of the bulb
        double bulbRadius = 0;
        double top = 0;    // y of the scale maximum
        double bottom = 0; // y of the scale minimum
    };
    Geometry geometry(const QRectF &area) const;

    QColor colour_{0xd3, 0x1f, 0x1f};
    double step_ = 10.0;
};

} // namespace orventa::live::ui
