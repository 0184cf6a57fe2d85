#pragma once
// A round dial instrument: 270 degrees (tachometer) or 180 degrees (manometer), a scale of major
// steps with sub-steps, a unit text and a signal name on the face, coloured zones, a needle.

#include "live/ui/gauge_widget.h"

#include <QColor>
#include <QString>
#include <vector>

namespace orventa::live::ui {

class DialGauge : public GaugeWidget {
    Q_OBJECT
public:
    enum class Sweep { Deg270, Deg180 };

    explicit DialGauge(Sweep sweep, QWidget *parent = nullptr);

    // `steps` major divisions, each split into `subSteps`.
    void setScale(int steps, int subSteps);
    void setUnitText(const QString &text);
    void setSignalName(const QString &text);
    // A multiplier shown under the unit ("x1000"); empty for none.
    void setScaleNote(const QString &text);
    void addZone(double from, double to, const QColor &colour);

    QString unitText() const { return unit_; }
    QString signalName() const { return signal_; }
    Sweep sweep() const { return sweep_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void drawStatic(QPainter &painter, const QRectF &area) override;
    void drawDynamic(QPainter &painter, const QRectF &area) override;
    QRectF dynamicBounds(double fraction, const QRectF &area) const override;

private:
    struct Geometry {
        QPointF centre;
        double radius = 0;
    };
    struct Zone {
        double from;
        double to;
        QColor colour;
    };
    Geometry geometry(const QRectF &area) const;
    // Angle in degrees (mathematical, counter-clockwise from +x) of a fraction 0..1 of the scale.
    double angleAt(double fraction) const;
    double startAngle() const;
    double sweepAngle() const;
    double toFraction(double value) const;

    Sweep sweep_;
    int steps_ = 8;
    int subSteps_ = 2;
    QString unit_;
    QString signal_;
    QString note_;
    std::vector<Zone> zones_;
};

} // namespace orventa::live::ui
