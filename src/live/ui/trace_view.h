#pragma once
// The drawing area of one oscilloscope trace. A new picture is painted off-screen into the back
// image and then replaces the shown one in one step, so a half-drawn trace is never visible; between
// frames the area keeps showing the last picture. The painting waits until the area is painted on
// screen or its picture is asked for: a page out of view, or a minimised window, costs nothing.
// While the traces are paused the area can be pointed at: the mouse reports the sample under it
// and a cursor line is drawn over the picture there.

#include "live/ui/trace_painter.h"

#include <QImage>
#include <QWidget>

namespace orventa::live {
struct TracePicture;
}

namespace orventa::live::ui {

class TraceView : public QWidget {
    Q_OBJECT
public:
    explicit TraceView(QWidget *parent = nullptr);

    static constexpr int kDesignWidth = 768;
    static constexpr int kDesignHeight = 143;

    // Shows `picture` (kept by the caller, and read when it is painted: its latest content shows).
    void ShowPicture(const TracePicture &picture);

    // The picture as shown, painted now if it was not yet.
    const QImage &picture() const;
    int picturesShown() const { return shown_; }

    // The axes under the pictures shown from now on.
    void SetAxes(const TraceAxes &axes) { axes_ = axes; }
    const TraceAxes &Axes() const { return axes_; }

    // While on, a mouse move or press over the area reports the sample under it (x = its index).
    void SetPointing(bool on);
    // The cursor line at sample `x`; -1 draws none.
    void SetCursorAt(int x);
    int CursorAt() const { return cursor_; }

    QSize sizeHint() const override { return {kDesignWidth, kDesignHeight}; }
    QSize minimumSizeHint() const override { return {kDesignWidth, 60}; }

signals:
    void pointed(int x);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void paintPending() const;
    void point(int x);

    mutable QImage front_;
    mutable QImage back_;
    mutable const TracePicture *pending_ = nullptr;
    int shown_ = 0;
    TraceAxes axes_;
    bool pointing_ = false;
    int cursor_ = -1;
};

} // namespace orventa::live::ui
