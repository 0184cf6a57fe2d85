#pragma once
// A push button whose face is painted in a colour the program sets: the fuel-mode buttons show the
// fuel in use by their face colours.

#include <QColor>
#include <QPushButton>

namespace orventa::live::ui {

class ColourButton : public QPushButton {
    Q_OBJECT
public:
    explicit ColourButton(const QString &text, QWidget *parent = nullptr);

    // Both ends of the face gradient.
    void setFaceColour(const QColor &colour);
    QColor faceColour() const { return face_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor face_;
};

} // namespace orventa::live::ui
