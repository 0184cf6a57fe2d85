/*
 * Builds and runs a small search window: a status field with a close button, and below them two
 * optional lines that change the window's height. It holds no connection state of its own; one
 * callback tells it whether a controller has answered and the other stops the search. Closing the
 * visible window leads through QDialog's reject into done, which calls the stop callback before
 * the window hides. The answer timer starts in the constructor and keeps ticking while the window
 * is hidden, so its handler tests visibility first.
 */
#include "link/ui/connect_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orventa::link::ui {

ConnectWindow::ConnectWindow(std::function<bool()> controllerAnswered, std::function<void()> stopSearch,
                             QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                          Qt::WindowCloseButtonHint),
      controllerAnswered_(std::move(controllerAnswered)), stopSearch_(std::move(stopSearch)) {
    setObjectName(QStringLiteral("TForm13"));
    setWindowTitle(QStringLiteral("Łączenie"));
    setModal(false);

    label_ = new QLabel(QStringLiteral("Łączenie"), this);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setProperty("languageName", QStringLiteral("LabLaczenie"));
    QFont bold(QStringLiteral("Arial"));
    bold.setPixelSize(21); // 16 points at 96 dpi
    bold.setBold(true);
    label_->setFont(bold);

    statusField_ = new QLineEdit(this);
    statusField_->setObjectName(QStringLiteral("EditStatus2"));
    statusField_->setReadOnly(true);
    statusField_->setMinimumWidth(130);
    statusField_->setAlignment(Qt::AlignCenter);
    label_->setBuddy(statusField_);

    cancelButton_ = new QPushButton(QStringLiteral("Zamknij"), this);
    cancelButton_->setObjectName(QStringLiteral("ZamknijBtn"));
    connect(cancelButton_, &QPushButton::clicked, this, &ConnectWindow::StopSearchAndClose);

    tryingLabel_ = new QLabel(this);
    tryingLabel_->setObjectName(QStringLiteral("LabelProba"));
    tryingLabel_->hide();
    hintLabel_ = new QLabel(this);
    hintLabel_->setObjectName(QStringLiteral("LabelPodpowiedz"));
    hintLabel_->setWordWrap(true);
    hintLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse); // the command can be copied
    hintLabel_->hide();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 6, 10, 6);
    column->setSpacing(4);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label_);
    row->addWidget(statusField_, 1);
    row->addWidget(cancelButton_);
    column->addLayout(row);
    column->addWidget(tryingLabel_);
    column->addWidget(hintLabel_);
    // Both calls need the finished layout, and the height is worked out from the width, so the
    // width comes first.
    fitWidth();
    fitHeight();

    answerTimer_.setObjectName(QStringLiteral("Timer1"));
    answerTimer_.setInterval(kTimerIntervalMs);
    connect(&answerTimer_, &QTimer::timeout, this, &ConnectWindow::CloseWhenAnswered);
    answerTimer_.start();
}

// Item 0 is the row with caption, field and button, so that row must stay first in the column; 20
// is the left and right margin of 10 each. A row needing 400 pixels gives 420, one needing 300
// leaves 404.
void ConnectWindow::fitWidth() {
    // The hint wraps: it never widens the window.
    setFixedWidth(std::max(kClientWidth, layout()->itemAt(0)->minimumSize().width() + 20));
}

void ConnectWindow::fitHeight() {
    // Brings the layout up to date after a line was shown or hidden, before its height is asked
    // for.
    layout()->activate();
    setFixedHeight(std::max(kClientHeight, layout()->heightForWidth(width())));
}

void ConnectWindow::setSearchText(const QString &trying, const QString &hint) {
    if (tryingLabel_->text() != trying)
        tryingLabel_->setText(trying);
    if (hintLabel_->text() != hint)
        hintLabel_->setText(hint);
    // Must be worked out before setVisible changes the flags. isHidden reads the label's own flag,
    // so the test also holds while the window is not shown.
    const bool changed =
        tryingLabel_->isHidden() != trying.isEmpty() || hintLabel_->isHidden() != hint.isEmpty();
    tryingLabel_->setVisible(!trying.isEmpty());
    hintLabel_->setVisible(!hint.isEmpty());
    if (changed)
        fitHeight();
}

QString ConnectWindow::SearchText() const {
    return tryingLabel_->text();
}

QString ConnectWindow::HintText() const {
    return hintLabel_->text();
}

void ConnectWindow::changeEvent(QEvent *event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        fitWidth();
        fitHeight();
    }
}

void ConnectWindow::setStatusText(const QString &text) {
    if (statusField_->text() != text)
        statusField_->setText(text);
}

void ConnectWindow::showCentredOn(QWidget *owner) {
    if (owner) {
        const QRect frame = owner->frameGeometry();
        // The constructor has already fixed the size, so this works before the first show: a 404
        // by 56 window starts 202 left of and 28 above the centre.
        move(frame.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
}

void ConnectWindow::StopSearchAndClose() {
    // For a visible window close() leads to a second call through done, so the callback must
    // tolerate being repeated.
    if (stopSearch_)
        stopSearch_();
    close();
}

void ConnectWindow::CloseWhenAnswered() {
    if (isVisible() && controllerAnswered_ && controllerAnswered_())
        close();
}

void ConnectWindow::done(int result) {
    whenClosed();
    QDialog::done(result);
}

void ConnectWindow::whenClosed() {
    if (!answerTimer_.isActive())
        answerTimer_.start();
    if (stopSearch_)
        stopSearch_();
}

} // namespace orventa::link::ui
