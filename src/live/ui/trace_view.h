#pragma once
// The drawing area of one oscilloscope trace. A new picture is painted off-screen into the back
// image and then replaces the shown one in one step, so a half-drawn trace is never visible; between
// frames the area keeps showing the last picture. The painting waits until the area is painted on
// screen or its picture is asked for: a page out of view, or a minimised window, costs nothing.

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

    QSize sizeHint() const override { return {kDesignWidth, kDesignHeight}; }
    QSize minimumSizeHint() const override { return {kDesignWidth, 60}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintPending() const;

    mutable QImage front_;
    mutable QImage back_;
    mutable const TracePicture *pending_ = nullptr;
    int shown_ = 0;
};

} // namespace orventa::live::ui
