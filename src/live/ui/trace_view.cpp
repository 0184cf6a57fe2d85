#include "live/ui/trace_view.h"

#include <QPainter>

namespace orventa::live::ui {

TraceView::TraceView(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setFixedWidth(kDesignWidth);
}

void TraceView::showPicture(QImage picture) {
    picture_ = std::move(picture);
    ++shown_;
    update();
}

void TraceView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    if (picture_.isNull()) {
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    p.drawImage(0, 0, picture_);
    if (picture_.height() < height() || picture_.width() < width()) {
        // The area grew since the last frame: the rest stays blank until the next one.
        p.fillRect(QRect(picture_.width(), 0, width() - picture_.width(), height()), Qt::white);
        p.fillRect(QRect(0, picture_.height(), width(), height() - picture_.height()), Qt::white);
    }
}

} // namespace orventa::live::ui
