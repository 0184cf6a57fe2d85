/*
 * Paints a push button entirely by itself in a settable face colour, without the platform style.
 * paintEvent derives the outline, sheen, focus ring and text colour from that one colour and the
 * button's state, so setFaceColour needs only to store it and ask for a repaint.
 */
#include "live/ui/colour_button.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStyleOptionButton>

namespace orventa::live::ui {

ColourButton::ColourButton(const QString &text, QWidget *parent) : QPushButton(text, parent) {
    face_ = palette().color(QPalette::Button);
    setCursor(Qt::PointingHandCursor);
}

void ColourButton::setFaceColour(const QColor &colour) {
    if (colour == face_)
        return;
    face_ = colour;
    update();
}

void ColourButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-pixel outline on whole pixels, which keeps it sharp and
    // inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool down = isDown();
    // Works on a copy, so the lightening for a disabled or hovered button does not build up in
    // face_ from one paint to the next.
    QColor face = face_;
    if (!isEnabled())
        face = face.lighter(115);
    else if (underMouse() && !down)
        face = face.lighter(108);
    p.setPen(QPen(face.darker(down ? 200 : 160), 1.0));
    p.setBrush(face);
    p.drawRoundedRect(r, 3, 3);
    // A soft sheen over the upper half; the face colour itself stays flat.
    QLinearGradient sheen(0, r.top(), 0, r.center().y());
    sheen.setColorAt(0.0, QColor(255, 255, 255, down ? 20 : 80));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -r.height() / 2), 2, 2);
    if (hasFocus()) {
        p.setPen(QPen(face.lightness() > 128 ? QColor(0, 0, 0, 120) : QColor(255, 255, 255, 150), 1.0,
                      Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(2.5, 2.5, -2.5, -2.5), 2, 2);
    }
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    // Chosen from the adjusted face, so the text stays readable in each state: dark above a
    // lightness of 140, white otherwise.
    p.setPen(face.lightness() > 140 ? QColor(0x10, 0x10, 0x10) : QColor(0xff, 0xff, 0xff));
    p.drawText(rect().translated(down ? 1 : 0, down ? 1 : 0), Qt::AlignCenter, text());
}

} // namespace orventa::live::ui
