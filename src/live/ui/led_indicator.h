#pragma once
// An indicator lamp with its caption to the right: lit or dark, optionally flashing at 4 Hz. It is
// a button: a click (or Space when focused) emits clicked().

#include <QAbstractButton>
#include <QColor>
#include <QTimer>

namespace orventa::live::ui {

class LedIndicator : public QAbstractButton {
    Q_OBJECT
public:
    explicit LedIndicator(QWidget *parent = nullptr);

    // Status 1 (on) or 0 (off).
    void setStatus(bool on);
    bool status() const { return on_; }
    void setFlashing(bool flashing);
    bool flashing() const { return flashTimer_.isActive(); }
    // Whether the lamp is lit in this instant (an on lamp is dark in the off half of its flash).
    bool litNow() const { return on_ && (!flashTimer_.isActive() || phase_); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kFlashHalfPeriodMs = 125; // 4 flashes a second

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool on_ = false;
    bool phase_ = true;
    QColor onColour_{0xff, 0x20, 0x10};
    QTimer flashTimer_;
};

} // namespace orventa::live::ui
