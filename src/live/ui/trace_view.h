#pragma once
// The drawing area of one oscilloscope trace. A new picture is painted off-screen into the back
// image and then replaces the shown one in one step, so a half-drawn trace is never visible; between
// frames the area keeps showing the last picture.

#include <QImage>
#include <QWidget>

namespace orventa::live::ui {

class TraceView : public QWidget {
    Q_OBJECT
public:
    explicit TraceView(QWidget *parent = nullptr);

    static constexpr int kDesignWidth = 768;
    static constexpr int kDesignHeight = 143;

    // The off-screen image for the next picture, `width` x `height` pixels (reused while the size
    // stays the same).
    QImage &BackImage(int width, int height);
    // Shows the back image and keeps the previous one as the next back image.
    void ShowBackImage();

    const QImage &picture() const { return front_; }
    int picturesShown() const { return shown_; }

    QSize sizeHint() const override { return {kDesignWidth, kDesignHeight}; }
    QSize minimumSizeHint() const override { return {kDesignWidth, 60}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage front_;
    QImage back_;
    int shown_ = 0;
};

} // namespace orventa::live::ui
