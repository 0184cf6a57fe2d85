#include "live/ui/trace_view.h"

#include <QPainter>

namespace orventa::live::ui {

TraceView::TraceView(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setFixedWidth(kDesignWidth);
}

QImage &TraceView::BackImage(int width, int height) {
    if (back_.width() != width || back_.height() != height) {
        back_ = QImage(width, height, QImage::Format_RGB32);
        // Point sizes of the labels as on the screen (96 dots per inch).
        back_.setDotsPerMeterX(3780);
        back_.setDotsPerMeterY(3780);
    }
    return back_;
}

void TraceView::ShowBackImage() {
    front_.swap(back_);
    ++shown_;
    update();
}

void TraceView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    if (front_.isNull()) {
        p.fillRect(rect(), Qt::white);
        p.setPen(QColor(0x90, 0x90, 0x90));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    p.drawImage(0, 0, front_);
    if (front_.width() < width())
        p.fillRect(QRect(front_.width(), 0, width() - front_.width(), height()), Qt::white);
    if (front_.height() < height())
        p.fillRect(QRect(0, front_.height(), width(), height() - front_.height()), Qt::white);
}

} // namespace orventa::live::ui
