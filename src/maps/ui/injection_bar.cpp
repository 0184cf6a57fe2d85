/*
 * Paints a horizontal gauge on black, the bar scaled to value_ over maximum_ and the value written
 * over it at the right; the setters ask for a repaint only when something changed.
 */
#include "maps/ui/injection_bar.h"

#include "text/decimal_separator.h"
#include "text/format_fixed.h"

#include <QLinearGradient>
#include <QPainter>

namespace orventa::maps::ui {

InjectionBar::InjectionBar(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AbBar1"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(26);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QString InjectionBar::valueText() const {
    // With the separator the rest of the screen uses: "6,3 ms".
    return QString::fromStdString(
               text::FormatFixed(value_, 4, 1, text::ProgramDecimalSeparators().UiDecimalSeparator)) +
           QStringLiteral(" ms");
}

void InjectionBar::setValue(double ms) {
    if (ms == value_)
        return;
    value_ = ms;
    update();
}

void InjectionBar::setMaximum(double maximum) {
    if (maximum == maximum_)
        return;
    maximum_ = maximum;
    update();
}

void InjectionBar::setBarColour(const QColor &colour) {
    if (colour == colour_)
        return;
    colour_ = colour;
    update();
}

void InjectionBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, Qt::black);
    // A maximum of zero or below gives an empty bar instead of a division by zero. Only the bar is
    // clamped: 30 of 22 fills it, while the text is still made from 30.
    const double fraction = maximum_ > 0 ? std::clamp(value_ / maximum_, 0.0, 1.0) : 0.0;
    // Two pixels stay free on each side: 5.5 of 22 in a widget 804 wide gives 0.25 * 800, a bar of
    // 200 pixels.
    const int w = static_cast<int>(fraction * (r.width() - 4));
    if (w > 0) {
        const QRect bar(2, 2, w, r.height() - 4);
        QLinearGradient g(bar.topLeft(), bar.bottomLeft());
        g.setColorAt(0, colour_.lighter(130));
        g.setColorAt(0.5, colour_);
        g.setColorAt(1, colour_.darker(140));
        p.fillRect(bar, g);
    }
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r.adjusted(0, 0, -8, 0), Qt::AlignRight | Qt::AlignVCenter, valueText());
}

} // namespace orventa::maps::ui
