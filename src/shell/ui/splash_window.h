#pragma once
// The start-up picture (TForm4): a borderless, stay-on-top 526 x 468 window centred on the screen,
// showing one picture that fills it. The picture is drawn here rather than loaded from a file.

#include <QPixmap>
#include <QWidget>

namespace orventa::shell::ui {

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget *parent = nullptr);

    static constexpr int kWidth = 526;
    static constexpr int kHeight = 468;
    // How long the picture stays after the windows are created.
    static constexpr int kShowMs = 750;

    // The picture itself, also usable without a window.
    static QPixmap SplashPicture(qreal devicePixelRatio = 1.0);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap picture_;
};

} // namespace orventa::shell::ui
