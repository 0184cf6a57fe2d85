#pragma once
// The drawing area of one oscilloscope trace. It keeps the last picture it was given and shows it;
// a new picture replaces the old one in one copy, so a half-drawn trace is never visible.

#include <QImage>
#include <QWidget>

namespace orventa::live::ui {

class TraceView : public QWidget {
    Q_OBJECT
public:
    explicit TraceView(QWidget *parent = nullptr);

    static constexpr int kDesignWidth = 768;
    static constexpr int kDesignHeight = 143;

    void showPicture(QImage picture);
    const QImage &picture() const { return picture_; }
    int picturesShown() const { return shown_; }

    QSize sizeHint() const override { return {kDesignWidth, kDesignHeight}; }
    QSize minimumSizeHint() const override { return {kDesignWidth, 100}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage picture_;
    int shown_ = 0;
};

} // namespace orventa::live::ui
