#pragma once
// The injection map chart (Image1): bars of the twelve bands over the injection-time axis, their
// points joined by a line, the limit marks and texts on the zero line. Drawn at the size the page
// gives it, so it stays sharp at any window size; a click sets the band under the pointer to the
// value at that height.

#include "maps/chart_geometry.h"

#include <QWidget>

namespace orventa::maps::ui {

class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(const TMapSet &maps, const text::TDecimalSeparators &separators,
                       QWidget *parent = nullptr);

    // The chart values for the present size (RedrawChart's step 3).
    TChartGeometry Geometry() const;

    QSize sizeHint() const override { return {1280, 450}; }
    QSize minimumSizeHint() const override { return {480, 200}; }

signals:
    // A click at (x, y) in chart pixels.
    void clicked(int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    const TMapSet &maps_;
    const text::TDecimalSeparators &separators_;
    int bandUnderMouse_ = 0;
    int hoverBand_ = -1;
};

} // namespace orventa::maps::ui
