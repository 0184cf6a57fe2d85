#pragma once
// The injection-time bar gauge AbBar1 under the chart: a horizontal bar on black, the value in ms
// with one decimal ("##0.0 ms"), the bar lime at first, then green on gas and red on petrol.

#include <QColor>
#include <QWidget>

namespace orventa::maps::ui {

class InjectionBar : public QWidget {
    Q_OBJECT
public:
    explicit InjectionBar(QWidget *parent = nullptr);

    double value() const { return value_; }
    double maximum() const { return maximum_; }
    QColor barColour() const { return colour_; }
    QString valueText() const;

    void setValue(double ms);
    void setMaximum(double maximum);
    void setBarColour(const QColor &colour);

    QSize sizeHint() const override { return {1280, 26}; }
    QSize minimumSizeHint() const override { return {200, 22}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double value_ = 0.0;
    double maximum_ = 22.0;
    QColor colour_{0x00, 0xff, 0x00};
};

} // namespace orventa::maps::ui
