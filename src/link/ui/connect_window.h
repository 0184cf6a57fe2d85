#pragma once
// The connect window (TForm13): a small stay-on-top tool window that shows the progress of the
// port search. Its own timer closes it as soon as a controller has answered; closing it by any path
// stops the search.

#include <QDialog>
#include <QTimer>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orventa::link::ui {

class ConnectWindow : public QDialog {
    Q_OBJECT
public:
    // `controllerAnswered` reads the connection state; `stopSearch` disables TimerAutoconnect.
    ConnectWindow(std::function<bool()> controllerAnswered, std::function<void()> stopSearch,
                  QWidget *parent = nullptr);

    static constexpr int kClientWidth = 404;
    static constexpr int kClientHeight = 56;
    static constexpr int kTimerIntervalMs = 100;

    void setStatusText(const QString &text);
    // The line under the status: which port the search tries and, after a whole round without an
    // answer, what to check. Empty texts hide their lines.
    void setSearchText(const QString &trying, const QString &hint);
    QString SearchText() const;
    QString HintText() const;
    QTimer &timer() { return answerTimer_; }
    // Shows the window centred on `owner` (or where it is when there is none).
    void showCentredOn(QWidget *owner);

public slots:
    void StopSearchAndClose();
    void CloseWhenAnswered();

    // Every way of closing the window (close button, Escape, close()) ends here.
    void done(int result) override;

protected:
    // A language switch: the window widens where the new caption needs it.
    void changeEvent(QEvent *event) override;

private:
    // The design width, or more where the caption and the buttons need it.
    void fitWidth();
    // The design height, or more while the search lines show.
    void fitHeight();
    void whenClosed();

    std::function<bool()> controllerAnswered_;
    std::function<void()> stopSearch_;
    QLabel *label_ = nullptr;
    QLineEdit *statusField_ = nullptr;
    QPushButton *cancelButton_ = nullptr;
    QLabel *tryingLabel_ = nullptr;
    QLabel *hintLabel_ = nullptr;
    QTimer answerTimer_;
};

} // namespace orventa::link::ui
