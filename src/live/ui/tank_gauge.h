#pragma once
// The LPG tank: a cylinder seen from the side, filled to its level.

#include "live/ui/gauge_widget.h"

namespace orventa::live::ui {

class TankGauge : public GaugeWidget {
    Q_OBJECT
public:
    explicit TankGauge(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {170, 80}; }
    QSize minimumSizeHint() const override { return {90, 44}; }

protected:
    void drawStatic(QPainter &painter, const QRectF &area) override;
    void drawDynamic(QPainter &painter, const QRectF &area) override;

private:
    QRectF body(const QRectF &area) const;
};

} // namespace orventa::live::ui
