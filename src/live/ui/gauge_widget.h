#pragma once
// Base of the instrument widgets: a value on a range, a static layer (face, ticks, labels) kept in
// a pixmap per size, and a dynamic layer (needle, column, bar) drawn over it on each paint. A paint
// is requested only when the drawing would move by a visible step.

#include <QPixmap>
#include <QWidget>

namespace orventa::live::ui {

class GaugeWidget : public QWidget {
    Q_OBJECT
public:
    explicit GaugeWidget(QWidget *parent = nullptr);

    double value() const { return value_; }
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    void setRange(double minimum, double maximum);
    // The position of the value on the range, 0..1 (clamped).
    double fraction() const;

    // The ink of the texts and ticks drawn on the widget's own background (scales): `preferred` on a
    // light palette, lightened until it reads on a dark one.
    QColor ScaleInk(const QColor &preferred = QColor(0x30, 0x33, 0x38)) const;

public slots:
    void setValue(double value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    virtual void drawStatic(QPainter &painter, const QRectF &area) = 0;
    virtual void drawDynamic(QPainter &painter, const QRectF &area) = 0;
    // The part of the widget the dynamic layer covers at a scale position 0..1; a value change
    // repaints only the old and the new part. The whole widget unless a gauge knows better.
    virtual QRectF dynamicBounds(double fraction, const QRectF &area) const;
    // Drops the cached static layer, e.g. after a text or colour of the face changed.
    void invalidateStatic();

private:
    double value_ = 0.0;
    double minimum_ = 0.0;
    double maximum_ = 1.0;
    double drawnFraction_ = 0.0; // the position the last paint showed or the last update asked for
    QPixmap cache_;
    bool cacheValid_ = false;
};

} // namespace orventa::live::ui
