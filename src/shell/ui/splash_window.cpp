/*
 * Paints the start-up picture into a pixmap and shows it in a frameless window. SplashPicture
 * works from back to front, background, gauge, texts, then frame, because later steps paint over
 * earlier ones. The constructor renders the picture once for the window's pixel ratio and keeps
 * it; paintEvent only copies it. Coordinates are logical pixels of the 526 x 468 area, whatever
 * the ratio.
 */
#include "shell/ui/splash_window.h"

#include <QBrush>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>
#include <cmath>
#include <numbers>

namespace orventa::shell::ui {

namespace {

// Angles run counterclockwise from three o'clock, as QPainter::drawArc counts them. The sine is
// subtracted because y grows downwards: 90 degrees gives the point r above c.
QPointF polar(QPointF c, double r, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    return {c.x() + r * std::cos(a), c.y() - r * std::sin(a)};
}

void drawGaugeArc(QPainter &p, QPointF c, double r) {
    // Track.
    p.setPen(QPen(QColor(255, 255, 255, 28), r * 0.075, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    // Arc angles are in sixteenths of a degree and a negative span runs clockwise: from 225
    // degrees, lower left, over the top to -45, lower right.
    p.drawArc(box, 225 * 16, -270 * 16);
    // Lit part of the arc: cyan to amber to red.
    QConicalGradient sweep(c, 225);
    sweep.setColorAt(0.0, QColor(0x00, 0xc8, 0xff));
    sweep.setColorAt(0.35, QColor(0x00, 0xe6, 0x9a));
    sweep.setColorAt(0.55, QColor(0xff, 0xc1, 0x07));
    sweep.setColorAt(0.75, QColor(0xff, 0x45, 0x20));
    sweep.setColorAt(1.0, QColor(0x00, 0xc8, 0xff));
    QPen lit(QBrush(sweep), r * 0.075, Qt::SolidLine, Qt::FlatCap);
    p.setPen(lit);
    // Ends at 225 - 200 = 25 degrees, the angle the needle is built from below; the two have to
    // change together.
    p.drawArc(box, 225 * 16, -200 * 16);
    // Ticks.
    for (int i = 0; i <= 40; ++i) {
        const double a = 225.0 - 270.0 * i / 40.0;
        const bool major = i % 5 == 0;
        p.setPen(
            QPen(QColor(255, 255, 255, major ? 200 : 90), major ? 2.0 : 1.0, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(polar(c, r * 0.86, a), polar(c, r * (major ? 0.74 : 0.80), a));
    }
    // Needle.
    const double a = 225.0 - 200.0;
    const double rad = a * std::numbers::pi / 180.0;
    const QPointF dir(std::cos(rad), -std::sin(rad));
    const QPointF n(-dir.y(), dir.x());
    QPolygonF needle;
    // The tip lies 0.82 r out and the 7 pixel wide base 0.12 r behind the centre, so the hub drawn
    // afterwards covers the pivot.
    needle << c + dir * r * 0.82 << c + n * 3.5 - dir * r * 0.12 << c - n * 3.5 - dir * r * 0.12;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0x45, 0x20));
    p.drawPolygon(needle);
    QRadialGradient hub(c, r * 0.1);
    hub.setColorAt(0.0, QColor(0xe0, 0xe4, 0xea));
    hub.setColorAt(1.0, QColor(0x40, 0x44, 0x4c));
    p.setBrush(hub);
    p.drawEllipse(c, r * 0.07, r * 0.07);
}

} // namespace

QPixmap SplashWindow::SplashPicture(qreal dpr) {
    QPixmap pixmap(QSize(kWidth, kHeight) * dpr);
    // Set before the painter is opened, so that drawing stays in logical units. A ratio of 1.5
    // gives 789 x 702 real pixels.
    pixmap.setDevicePixelRatio(dpr);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area(0, 0, kWidth, kHeight);

    // Background: a deep blue-black gradient with a soft light behind the gauge.
    QLinearGradient bg(0, 0, 0, kHeight);
    bg.setColorAt(0.0, QColor(0x12, 0x18, 0x24));
    bg.setColorAt(1.0, QColor(0x05, 0x07, 0x0b));
    p.fillRect(area, bg);
    const QPointF gaugeCentre(kWidth / 2.0, 190);
    QRadialGradient halo(gaugeCentre, 230);
    halo.setColorAt(0.0, QColor(0x1e, 0x5a, 0x8c, 120));
    halo.setColorAt(1.0, QColor(0x1e, 0x5a, 0x8c, 0));
    p.fillRect(area, halo);
    // Fine diagonal lines for texture.
    p.setPen(QPen(QColor(255, 255, 255, 7), 1.0));
    // Starts left of the picture because each line climbs kHeight pixels to the right; starting at
    // 0 would leave the upper left triangle bare.
    for (int x = -kHeight; x < kWidth; x += 9)
        p.drawLine(QPointF(x, kHeight), QPointF(x + kHeight, 0));

    drawGaugeArc(p, gaugeCentre, 130);

    // Name.
    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(52);
    name.setBold(true);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 9);
    p.setFont(name);
    QLinearGradient chrome(0, 330, 0, 385);
    chrome.setColorAt(0.0, QColor(0xff, 0xff, 0xff));
    chrome.setColorAt(0.55, QColor(0xc9, 0xd3, 0xdf));
    chrome.setColorAt(1.0, QColor(0x8a, 0x96, 0xa6));
    p.setPen(QPen(QBrush(chrome), 1));
    p.drawText(QRectF(0, 322, kWidth, 66), Qt::AlignCenter, QStringLiteral("ORVENTA"));

    // Accent rule and subtitle.
    QLinearGradient rule(120, 0, kWidth - 120, 0);
    rule.setColorAt(0.0, QColor(0x00, 0xc8, 0xff, 0));
    rule.setColorAt(0.5, QColor(0x00, 0xc8, 0xff, 220));
    rule.setColorAt(1.0, QColor(0x00, 0xc8, 0xff, 0));
    p.fillRect(QRectF(120, 392, kWidth - 240, 2), rule);
    QFont service(QStringLiteral("DejaVu Sans"));
    service.setPixelSize(20);
    service.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    p.setFont(service);
    p.setPen(QColor(0x9f, 0xd8, 0xf0));
    p.drawText(QRectF(0, 398, kWidth, 30), Qt::AlignCenter, QStringLiteral("Service"));

    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(12);
    p.setFont(small);
    p.setPen(QColor(0x80, 0x8a, 0x98));
    p.drawText(QRectF(0, kHeight - 30, kWidth - 18, 20), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("V 0.92"));
    p.drawText(QRectF(18, kHeight - 30, kWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("LPG / CNG sequential injection"));

    // Thin frame.
    p.setPen(QPen(QColor(0x2c, 0x3a, 0x4e), 1.0));
    // The hub's gradient is still the brush here, and drawRect would fill the whole picture with
    // it.
    p.setBrush(Qt::NoBrush);
    // At ratio 1, half a pixel inwards puts the 1 pixel pen wholly on the outermost pixels instead
    // of straddling the edge.
    p.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    return pixmap;
}

SplashWindow::SplashWindow(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TForm4"));
    setFixedSize(kWidth, kHeight);
    picture_ = SplashPicture(devicePixelRatioF());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // A 1920 x 1080 area at the origin has its centre at 959, 539, which puts the window at
        // 696, 305.
        move(available.center() - QPoint(kWidth / 2, kHeight / 2));
    }
}

void SplashWindow::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.drawPixmap(0, 0, picture_);
}

} // namespace orventa::shell::ui
