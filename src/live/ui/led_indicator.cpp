/*
 * Draws a lamp with its caption and makes it flash by a timer that flips a phase flag. Status and
 * flashing are set independently, and litNow() combines them with the phase to decide how
 * paintEvent() colours the lamp. Both setters return early when nothing changes, so repeating the
 * same state costs no repaint.
 */
#include "live/ui/led_indicator.h"

#include <QPainter>
#include <QRadialGradient>

namespace orventa::live::ui {

LedIndicator::LedIndicator(QWidget *parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    flashTimer_.setInterval(kFlashHalfPeriodMs);
    // Two flips of 125 ms make one flash of 250 ms. The phase keeps turning while the lamp is off,
    // but without a repaint, as a dark lamp looks the same in both halves.
    connect(&flashTimer_, &QTimer::timeout, this, [this] {
        phase_ = !phase_;
        if (on_)
            update();
    });
}

void LedIndicator::setStatus(bool on) {
    if (on == on_)
        return;
    on_ = on;
    update();
}

void LedIndicator::setFlashing(bool flashing) {
    if (flashing == flashTimer_.isActive())
        return;
    // Starting from the lit phase makes an on lamp begin its flashing lit.
    phase_ = true;
    if (flashing)
        flashTimer_.start();
    else
        flashTimer_.stop();
    update();
}

QSize LedIndicator::sizeHint() const {
    const QFontMetrics fm(font());
    // A font height of 16 gives a lamp of 22 and a hint height of 26.
    const int lamp = fm.height() + 6;
    return {lamp + 6 + fm.horizontalAdvance(text()) + 4, lamp + 4};
}

void LedIndicator::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm(font());
    // A low widget shrinks the lamp, keeping 2 pixels free above and below.
    const double d = std::min<double>(height() - 4, fm.height() + 6);
    const QRectF lamp(2, (height() - d) / 2, d, d);
    const QPointF c = lamp.center();
    const double r = d / 2;

    // Bezel.
    QLinearGradient bezel(lamp.topLeft(), lamp.bottomRight());
    bezel.setColorAt(0.0, QColor(0xf0, 0xf0, 0xf0));
    bezel.setColorAt(1.0, QColor(0x50, 0x54, 0x5a));
    p.setPen(Qt::NoPen);
    p.setBrush(bezel);
    p.drawEllipse(c, r, r);

    const bool lit = litNow();
    // A factor of 420 divides the brightness by 4.2, so the dark lamp keeps a trace of its colour.
    const QColor base = lit ? onColour_ : onColour_.darker(420);
    if (lit) {
        QRadialGradient glow(c, r * 1.0);
        glow.setColorAt(0.0, QColor(onColour_.red(), onColour_.green(), onColour_.blue(), 120));
        glow.setColorAt(1.0, QColor(onColour_.red(), onColour_.green(), onColour_.blue(), 0));
        p.setBrush(glow);
        p.drawEllipse(c, r, r);
    }
    QRadialGradient body(c - QPointF(r * 0.3, r * 0.3), r * 0.95);
    body.setColorAt(0.0, lit ? QColor(0xff, 0xe0, 0xd0) : base.lighter(180));
    body.setColorAt(0.35, base);
    body.setColorAt(1.0, base.darker(170));
    p.setBrush(body);
    p.drawEllipse(c, r * 0.78, r * 0.78);
    // Specular spot.
    p.setBrush(QColor(255, 255, 255, lit ? 170 : 80));
    p.drawEllipse(c - QPointF(r * 0.28, r * 0.3), r * 0.2, r * 0.14);

    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1.0, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // Reduced by one pixel because the outline would otherwise fall outside the right and
        // bottom edges.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRectF(lamp.right() + 6, 0, width() - lamp.right() - 6, height()),
               Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace orventa::live::ui
