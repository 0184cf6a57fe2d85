/*
 * Shows a trace picture through two images: a new picture is painted into the back one, which is
 * then swapped to the front and copied to the widget. Painting waits until a paint event or a
 * caller of picture() needs the result. The cursor line is drawn on the widget alone, so moving it
 * leaves the image untouched.
 */
#include "live/ui/trace_view.h"

#include "live/trace_layout.h"
#include "live/ui/trace_painter.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace orventa::live::ui {

TraceView::TraceView(QWidget *parent) : QWidget(parent) {
    // Qt does not erase the widget first, so paintEvent has to cover every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setFixedWidth(kDesignWidth);
}

void TraceView::ShowPicture(const TracePicture &picture) {
    // Only the address is kept: the picture must stay alive until it is painted. A second call
    // before then replaces the first, which is never drawn.
    pending_ = &picture;
    ++shown_;
    update();
}

const QImage &TraceView::picture() const {
    paintPending();
    return front_;
}

void TraceView::paintPending() const {
    if (!pending_)
        return;
    const TracePicture &picture = *pending_;
    pending_ = nullptr;
    // After a swap the back image is the older front one, or null at first, so its size is checked
    // each time.
    if (back_.width() != picture.Width || back_.height() != picture.Height) {
        back_ = QImage(picture.Width, picture.Height, QImage::Format_RGB32);
        // Point sizes of the labels as on the screen (96 dots per inch).
        back_.setDotsPerMeterX(3780);
        back_.setDotsPerMeterY(3780);
    }
    PaintTracePicture(picture, back_, axes_);
    front_.swap(back_);
}

void TraceView::paintEvent(QPaintEvent *) {
    paintPending();
    QPainter p(this);
    if (front_.isNull()) {
        p.fillRect(rect(), Qt::white);
        p.setPen(QColor(0x90, 0x90, 0x90));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    p.drawImage(0, 0, front_);
    // Fills the strips that a smaller image leaves uncovered.
    if (front_.width() < width())
        p.fillRect(QRect(front_.width(), 0, width() - front_.width(), height()), Qt::white);
    if (front_.height() < height())
        p.fillRect(QRect(0, front_.height(), width(), height() - front_.height()), Qt::white);
    // A negative position hides the cursor.
    if (cursor_ >= 0) {
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1, Qt::DashLine));
        p.drawLine(cursor_, 0, cursor_, height() - 1);
    }
}

void TraceView::SetPointing(bool on) {
    pointing_ = on;
    // Tracking delivers mouse moves without a pressed button.
    setMouseTracking(on);
    setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
}

void TraceView::SetCursorAt(int x) {
    if (x == cursor_)
        return;
    cursor_ = x;
    update();
}

void TraceView::point(int x) {
    // A drag can leave the widget, so x is clamped to a valid sample index.
    if (pointing_)
        emit pointed(std::clamp(x, 0, kTraceSamples - 1));
}

void TraceView::mouseMoveEvent(QMouseEvent *event) {
    point(event->position().toPoint().x());
    QWidget::mouseMoveEvent(event);
}

void TraceView::mousePressEvent(QMouseEvent *event) {
    point(event->position().toPoint().x());
    QWidget::mousePressEvent(event);
}

} // namespace orventa::live::ui
